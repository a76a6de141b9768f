// The page of Bake Shop in a browser, first of its parts (loaded in order by index.html, before
// the game): the address's parameters, the canvas filling the page, and what the page shows
// the tests and the grown-ups (the trace, the state, screenshots, frame times).
"use strict";

const BakePage = (() => {
  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById("game");
  const ctx = canvas.getContext("2d", { alpha: false });

  // ---- the canvas fills the page, in device pixels ----
  function fit() {
    const dpr = Math.min(window.devicePixelRatio || 1, 2);
    const w = Math.max(1, Math.round(window.innerWidth * dpr));
    const h = Math.max(1, Math.round(window.innerHeight * dpr));
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
    }
  }
  fit();
  window.addEventListener("resize", fit);

  // ---- the trace, the page's state, screenshots and frame times ----
  window.bakeTrace = [];
  window.bakeScreenshots = {};
  // A measured run's frame times (window.bakeFrames: [scene, stepMs, drawMs] per frame), kept in
  // typed arrays that grow by doubling, with each scene's name kept once: recording a frame
  // makes no garbage, so the measurement does not bring on the collections it would then time.
  const frameLog = { count: 0, scene: 0, names: [], scenes: new Uint16Array(1 << 12),
                     times: new Float64Array(1 << 13) };
  function frameScene(name) {
    const at = frameLog.names.indexOf(name);
    frameLog.scene = at >= 0 ? at : frameLog.names.push(name) - 1;
  }
  function frameTime(stepMs, drawMs) {
    const log = frameLog;
    if (log.count === log.scenes.length) {
      const scenes = new Uint16Array(2 * log.count), times = new Float64Array(4 * log.count);
      scenes.set(log.scenes);
      times.set(log.times);
      log.scenes = scenes;
      log.times = times;
    }
    log.scenes[log.count] = log.scene;
    log.times[2 * log.count] = stepMs;
    log.times[2 * log.count + 1] = drawMs;
    log.count++;
  }
  Object.defineProperty(window, "bakeFrames", {
    get() {
      const out = [];
      for (let i = 0; i < frameLog.count; i++)
        out.push([frameLog.names[frameLog.scenes[i]], frameLog.times[2 * i], frameLog.times[2 * i + 1]]);
      return out;
    },
  });
  window.bakeState = "loading";

  // A colour's CSS text; the last few are kept, so a frame that fills with the same colours
  // as the last makes no new strings.
  const cssKept = new Map();
  function css(r, g, b) {
    const key = Math.round(r * 255) << 16 | Math.round(g * 255) << 8 | Math.round(b * 255);
    let text = cssKept.get(key);
    if (text === undefined) {
      if (cssKept.size >= 64) cssKept.clear();
      text = `rgb(${key >> 16},${(key >> 8) & 255},${key & 255})`;
      cssKept.set(key, text);
    }
    return text;
  }

  // Lets go of a canvas no longer drawn: it is sized to nothing, so its pixels go then rather
  // than at the next full garbage collection (the browser counts a canvas' pixels towards the
  // memory that sets when the script's heap is collected in full, so dropped canvases would
  // bring on collections). Sizing a canvas to nothing costs about 0.2 ms (a large one 1 ms), and
  // a scene's new pictures can let go of 40 old ones at once, so the canvases wait in a queue
  // that is emptied between frames, in the browser's idle time, a few at a time.
  const toRelease = [];
  let releasing = false;
  const idle = window.requestIdleCallback
    ? (f) => window.requestIdleCallback(f, { timeout: 250 })
    : (f) => setTimeout(() => f({ timeRemaining: () => 0, didTimeout: true }), 0);
  function releaseSome(deadline) {
    // Called late (no idle time came), it takes 2 ms; so the queue empties all the same.
    const end = performance.now() + 2;
    const more = () => (deadline.didTimeout ? performance.now() < end : deadline.timeRemaining() > 1);
    do {
      const c = toRelease.pop();
      c.width = 0;
      c.height = 0;
    } while (toRelease.length && more());
    if (toRelease.length) idle(releaseSome);
    else releasing = false;
  }
  function release(c) {
    toRelease.push(c);
    if (!releasing) {
      releasing = true;
      idle(releaseSome);
    }
  }

  return {
    params,
    release,
    canvas,
    ctx,
    css,
    frameScene,
    frameTime,
    firstFrame: false, // set once a whole frame is on the canvas
  };
})();
