// The page's sound: Web Audio buffers per clip, long loops streamed from an audio element, and
// sound held back until the player first touches the page where the browser asks for that. No
// sound starts before the game's first frame is on the screen (begin()): the audio device and
// the music's stream take a while to set up, and the first frame does not wait for them.
"use strict";

const BakeSound = (() => {
  let audio = null;
  let begun = false;
  let unlocked = false;
  const buffers = new Map(); // path -> Promise of an AudioBuffer (null when it cannot decode)
  const playing = new Map(); // source -> { node, gain } or { element }
  const shots = new Map(); // source -> Set of one-shot nodes
  const waiting = new Map(); // source -> loop asked for before sound was allowed
  const streams = new Map(); // path -> object URL

  function context() {
    if (!audio) {
      try {
        audio = new (window.AudioContext || window.webkitAudioContext)();
      } catch (e) {
        audio = null;
      }
    }
    return audio;
  }
  function bytesOf(path) {
    try { return FS.readFile(path); } catch (e) { return null; }
  }
  function bufferOf(path) {
    if (!buffers.has(path)) {
      const bytes = bytesOf(path);
      const a = context();
      buffers.set(path, !bytes || !a ? Promise.resolve(null)
        : a.decodeAudioData(bytes.slice().buffer).catch((e) => {
          console.error(`[error] sound "${path}" cannot be decoded: ${e}`);
          return null;
        }));
    }
    return buffers.get(path);
  }
  function startBuffer(source, path, volume, loop, oneShot) {
    const token = { node: null };
    if (!oneShot) playing.set(source, token);
    bufferOf(path).then((buffer) => {
      if (!buffer || !unlocked) return;
      if (!oneShot && playing.get(source) !== token) return; // stopped meanwhile
      const a = context();
      const node = a.createBufferSource();
      node.buffer = buffer;
      node.loop = loop;
      const gain = a.createGain();
      gain.gain.value = Math.max(0, Math.min(1, volume));
      node.connect(gain).connect(a.destination);
      node.start();
      token.node = node;
      if (oneShot) {
        if (!shots.has(source)) shots.set(source, new Set());
        shots.get(source).add(node);
        node.onended = () => shots.get(source) && shots.get(source).delete(node);
      } else {
        node.onended = () => { if (playing.get(source) === token) playing.delete(source); };
      }
    });
  }
  function startStream(source, path, volume) {
    if (!streams.has(path)) {
      const bytes = bytesOf(path);
      if (!bytes) return;
      streams.set(path, URL.createObjectURL(new Blob([bytes], { type: "audio/ogg" })));
    }
    const element = new Audio(streams.get(path));
    element.loop = true;
    element.volume = Math.max(0, Math.min(1, volume));
    element.play().catch(() => {});
    playing.set(source, { element });
  }
  function start(source, path, volume, loop, streamed) {
    if (streamed) startStream(source, path, volume);
    else startBuffer(source, path, volume, loop, false);
  }
  function soundStop(source) {
    waiting.delete(source);
    const p = playing.get(source);
    if (!p) return;
    playing.delete(source);
    if (p.element) p.element.pause();
    if (p.node) { try { p.node.stop(); } catch (e) { /* already ended */ } }
  }
  // Sound may start once the player has touched the page (or at once where the browser allows).
  function startWaiting() {
    for (const [source, w] of waiting) start(source, w.path, w.volume, true, w.streamed);
    waiting.clear();
  }
  function unlock() {
    if (unlocked) return;
    const a = context();
    if (!a) return;
    a.resume();
    unlocked = true;
    if (begun) startWaiting();
  }
  function stopAllSound() {
    for (const source of [...playing.keys()]) soundStop(source);
    for (const set of shots.values()) for (const n of set) { try { n.stop(); } catch (e) { /* ended */ } }
    shots.clear();
  }
  // After the first frame: sound may play at once where the browser allows it without a touch.
  function begin() {
    if (begun) return;
    begun = true;
    const a = context();
    if (a && a.state === "running") unlocked = true;
    if (unlocked) startWaiting();
  }

  return {
    unlock,
    begin,
    stopAll: stopAllSound,
    play(source, path, volume, loop, streamed) {
      soundStop(source);
      if (!begun || !unlocked) {
        if (loop) waiting.set(source, { path, volume, streamed });
        return;
      }
      start(source, path, volume, loop, streamed);
    },
    oneShot(source, path, volume) {
      if (begun && unlocked) startBuffer(source, path, volume, false, true);
    },
    stop: soundStop,
    gone(source) {
      soundStop(source);
      const set = shots.get(source);
      if (set) for (const n of set) { try { n.stop(); } catch (e) { /* ended */ } }
      shots.delete(source);
    },
  };
})();
