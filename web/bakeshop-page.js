// The page side of Bake Shop in a browser: the canvas, SVG pictures rasterised by the browser,
// text in the game's font, Web Audio, saved progress in localStorage, pointer and key events, and
// the trace. The game (bakeshop.js + bakeshop.wasm) calls the BakeWeb object below; this file
// must load first, since it also sets up the emscripten Module.
"use strict";

const BakeWeb = (() => {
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

  // ---- pictures: an SVG file rasterised once per pixel size ----
  // Each handle is one file at one size: the file's root gets that width and height, the browser
  // decodes it as an image, and it is drawn once into a canvas of its own.
  const rasters = [];
  const rasterIndex = new Map(); // "path w h" -> handle
  const svgTexts = new Map(); // path -> text, or null when the file cannot be read
  const failures = [];
  let pending = 0;

  function svgText(path) {
    if (svgTexts.has(path)) return svgTexts.get(path);
    let text = null;
    try {
      text = new TextDecoder().decode(FS.readFile(path));
    } catch (e) {
      text = null;
    }
    svgTexts.set(path, text);
    return text;
  }

  function number(attrs, name) {
    const m = attrs.match(new RegExp("\\s" + name + "\\s*=\\s*[\"']\\s*([0-9.]+)(px)?\\s*[\"']"));
    return m ? parseFloat(m[1]) : NaN;
  }

  // The SVG with its root sized to fit w x h pixels, keeping the picture's own aspect; null when
  // the root says neither its viewBox nor its size.
  function sizedSvg(text, w, h) {
    const start = text.indexOf("<svg");
    if (start < 0) return null;
    const end = text.indexOf(">", start);
    if (end < 0) return null;
    let attrs = text.slice(start + 4, end);
    let vw = NaN, vh = NaN;
    const vb = attrs.match(/\sviewBox\s*=\s*["']([^"']*)["']/);
    if (vb) {
      const v = vb[1].trim().split(/[\s,]+/).map(parseFloat);
      if (v.length === 4 && v[2] > 0 && v[3] > 0) { vw = v[2]; vh = v[3]; }
    }
    if (!(vw > 0 && vh > 0)) {
      vw = number(attrs, "width");
      vh = number(attrs, "height");
      if (!(vw > 0 && vh > 0)) return null;
      attrs += ` viewBox="0 0 ${vw} ${vh}"`;
    }
    const k = Math.min(w / vw, h / vh);
    const fw = Math.max(1, Math.ceil(vw * k - 1e-6));
    const fh = Math.max(1, Math.ceil(vh * k - 1e-6));
    attrs = attrs.replace(/\s(width|height)\s*=\s*["'][^"']*["']/g, "");
    return {
      text: text.slice(0, start) + `<svg width="${fw}" height="${fh}" preserveAspectRatio="none"` +
            attrs + text.slice(end),
      width: fw,
      height: fh,
    };
  }

  function fail(r) {
    r.state = 2;
    failures.push(r.path);
  }

  // Decodes the picture of a handle (again, after it was let go).
  function load(r) {
    const text = svgText(r.path);
    const sized = text === null ? null : sizedSvg(text, r.w, r.h);
    if (!sized) {
      fail(r);
      return;
    }
    r.state = 0;
    pending++;
    const url = URL.createObjectURL(new Blob([sized.text], { type: "image/svg+xml" }));
    const img = new Image(sized.width, sized.height);
    img.src = url;
    img.decode().then(() => {
      const c = document.createElement("canvas");
      c.width = sized.width;
      c.height = sized.height;
      c.getContext("2d").drawImage(img, 0, 0, sized.width, sized.height);
      r.canvas = c;
      r.state = 1;
      kept += c.width * c.height;
    }, () => fail(r)).finally(() => {
      pending--;
      URL.revokeObjectURL(url);
    });
  }

  function picture(path, w, h) {
    const key = path + " " + w + " " + h;
    if (rasterIndex.has(key)) return rasterIndex.get(key);
    const r = { path, w, h, state: 0, canvas: null, tinted: new Map(), used: frame };
    const handle = rasters.length;
    rasters.push(r);
    rasterIndex.set(key, handle);
    load(r);
    return handle;
  }

  // Pictures are kept while they fit in a budget of pixels (a phone's tab has little memory);
  // past it, those drawn longest ago are let go, and decoded again if they are drawn again.
  const keptBudget = 24e6;
  let kept = 0; // pixels of the pictures and tinted copies kept
  let frame = 0;
  function letGo(r) {
    kept -= r.canvas.width * r.canvas.height;
    for (const c of r.tinted.values()) kept -= c.width * c.height;
    r.tinted.clear();
    r.canvas = null;
    r.state = 3;
  }
  function trim() {
    if (kept <= keptBudget) return;
    const old = rasters.filter((r) => r.state === 1 && r.used < frame).sort((a, b) => a.used - b.used);
    for (const r of old) {
      if (kept <= keptBudget * 0.75) break;
      letGo(r);
    }
  }

  // A magenta and white checker in place of a missing picture.
  const placeholder = (() => {
    const c = document.createElement("canvas");
    c.width = c.height = 64;
    const g = c.getContext("2d");
    for (let y = 0; y < 8; y++)
      for (let x = 0; x < 8; x++) {
        g.fillStyle = (x + y) % 2 === 0 ? "#ff00ff" : "#ffffff";
        g.fillRect(x * 8, y * 8, 8, 8);
      }
    return c;
  })();

  function css(r, g, b) {
    return `rgb(${Math.round(r * 255)},${Math.round(g * 255)},${Math.round(b * 255)})`;
  }

  // The picture multiplied by a colour, as the window's colour modulation does; kept per colour.
  function tinted(r, source, cr, cg, cb) {
    const key = Math.round(cr * 255) << 16 | Math.round(cg * 255) << 8 | Math.round(cb * 255);
    let c = r.tinted.get(key);
    if (c) return c;
    if (r.tinted.size > 16) {
      for (const t of r.tinted.values()) kept -= t.width * t.height;
      r.tinted.clear();
    }
    c = document.createElement("canvas");
    c.width = source.width;
    c.height = source.height;
    const g = c.getContext("2d");
    g.drawImage(source, 0, 0);
    g.globalCompositeOperation = "multiply";
    g.fillStyle = css(cr, cg, cb);
    g.fillRect(0, 0, c.width, c.height);
    g.globalCompositeOperation = "destination-in";
    g.drawImage(source, 0, 0);
    r.tinted.set(key, c);
    kept += c.width * c.height;
    return c;
  }

  // ---- text in the game's font ----
  const texts = [];
  const lineSkip = {}; // line height per pixel of font size, by weight
  function fontOf(bold, px) {
    return `${bold ? "bold " : ""}${px}px Andika, sans-serif`;
  }
  function skipOf(bold) {
    const k = bold ? "bold" : "normal";
    if (!lineSkip[k]) {
      ctx.font = fontOf(bold, 100);
      const m = ctx.measureText("Hg");
      lineSkip[k] = {
        skip: (m.fontBoundingBoxAscent + m.fontBoundingBoxDescent) / 100 || 1.2,
        ascent: m.fontBoundingBoxAscent / 100 || 0.9,
      };
    }
    return lineSkip[k];
  }
  function wrapLines(g, text, wrap) {
    const out = [];
    for (const para of text.split("\n")) {
      if (!wrap) { out.push(para); continue; }
      let line = "";
      for (const word of para.split(" ")) {
        const next = line ? line + " " + word : word;
        if (line && g.measureText(next).width > wrap) {
          out.push(line);
          line = word;
        } else {
          line = next;
        }
      }
      out.push(line);
    }
    return out;
  }
  function text(str, line, wrap, align, bold, r, g, b) {
    const m = skipOf(bold);
    const px = line / m.skip;
    const c = document.createElement("canvas");
    const t = c.getContext("2d");
    t.font = fontOf(bold, px);
    const lines = wrapLines(t, str, wrap);
    const width = Math.max(1, Math.ceil(Math.max(...lines.map((l) => t.measureText(l).width))));
    const height = Math.max(1, lines.length * line);
    c.width = width;
    c.height = height;
    t.font = fontOf(bold, px);
    t.fillStyle = css(r, g, b);
    t.textBaseline = "alphabetic";
    t.textAlign = align === 0 ? "left" : align === 2 ? "right" : "center";
    const x = align === 0 ? 0 : align === 2 ? width : width / 2;
    lines.forEach((l, i) => t.fillText(l, x, i * line + m.ascent * px));
    texts.push(c);
    return { handle: texts.length - 1, width, height, linePixels: line };
  }

  // ---- the frame ----
  let firstFrame = false;
  const measuring = params.get("measure") === "1";
  function draw(cmd) {
    frame++;
    for (let i = 0; i < cmd.length; i += 18) {
      const kind = cmd[i];
      if (kind === 0) {
        ctx.setTransform(1, 0, 0, 1, 0, 0);
        ctx.globalAlpha = 1;
        ctx.fillStyle = css(cmd[i + 15], cmd[i + 16], cmd[i + 17]);
        ctx.fillRect(0, 0, canvas.width, canvas.height);
        continue;
      }
      const dw = cmd[i + 6], dh = cmd[i + 7];
      ctx.setTransform(cmd[i + 8], cmd[i + 9], cmd[i + 10], cmd[i + 11], cmd[i + 12], cmd[i + 13]);
      ctx.globalAlpha = cmd[i + 14];
      const handle = cmd[i + 1];
      if (kind === 3) {
        ctx.fillStyle = css(cmd[i + 15], cmd[i + 16], cmd[i + 17]);
        ctx.fillRect(-dw / 2, -dh / 2, dw, dh);
        continue;
      }
      let src = null;
      if (kind === 2) {
        src = texts[handle];
        if (src) ctx.drawImage(src, -dw / 2, -dh / 2, dw, dh);
        continue;
      }
      const r = handle >= 0 ? rasters[handle] : null;
      if (r) {
        r.used = frame;
        if (r.state === 3) load(r);
        if (r.state === 0) continue; // still decoding
      }
      src = r && r.state === 1 ? r.canvas : placeholder;
      const cr = cmd[i + 15], cg = cmd[i + 16], cb = cmd[i + 17];
      if (src !== placeholder && (cr < 1 || cg < 1 || cb < 1)) src = tinted(r, src, cr, cg, cb);
      const tw = src.width, th = src.height;
      const left = Math.round(cmd[i + 2] * tw), right = Math.round((cmd[i + 2] + cmd[i + 4]) * tw);
      const top = Math.round(cmd[i + 3] * th), bottom = Math.round((cmd[i + 3] + cmd[i + 5]) * th);
      if (right <= left || bottom <= top) continue;
      ctx.drawImage(src, left, top, right - left, bottom - top, -dw / 2, -dh / 2, dw, dh);
    }
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    trim();
    // A measured run waits for the canvas to be painted, so each frame's time includes it.
    if (measuring) ctx.getImageData(0, 0, 1, 1);
    if (!firstFrame && pending === 0) {
      firstFrame = true;
      window.bakeFirstFrameMs = performance.now();
      performance.mark("bake-first-frame");
      if (typeof BakeApp !== "undefined") BakeApp.firstFrame();
      if (document.body.dataset.state === "loading") document.body.dataset.state = "running";
    }
  }

  // ---- sound ----
  let audio = null;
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
  function unlock() {
    if (unlocked) return;
    const a = context();
    if (!a) return;
    a.resume();
    unlocked = true;
    for (const [source, w] of waiting) start(source, w.path, w.volume, true, w.streamed);
    waiting.clear();
  }
  function stopAllSound() {
    for (const source of [...playing.keys()]) soundStop(source);
    for (const set of shots.values()) for (const n of set) { try { n.stop(); } catch (e) { /* ended */ } }
    shots.clear();
  }
  {
    const a = context();
    if (a && a.state === "running") unlocked = true;
  }

  // ---- input ----
  function send(phase, e) {
    if (!Module._bake_web_pointer) return;
    const r = canvas.getBoundingClientRect();
    const x = (e.clientX - r.left) * canvas.width / r.width;
    const y = canvas.height - (e.clientY - r.top) * canvas.height / r.height;
    Module._bake_web_pointer(phase, e.pointerId, e.pointerType === "mouse" ? 1 : 0, x, y);
  }
  canvas.addEventListener("pointerdown", (e) => {
    unlock();
    if (e.pointerType === "mouse" && e.button !== 0) return;
    canvas.focus();
    try { canvas.setPointerCapture(e.pointerId); } catch (err) { /* not capturable */ }
    send(0, e);
    e.preventDefault();
  });
  canvas.addEventListener("pointermove", (e) => send(1, e));
  canvas.addEventListener("pointerup", (e) => {
    if (e.pointerType === "mouse" && e.button !== 0) return;
    send(2, e);
  });
  canvas.addEventListener("pointercancel", (e) => send(3, e));
  canvas.addEventListener("contextmenu", (e) => e.preventDefault());
  window.addEventListener("keydown", (e) => {
    unlock();
    if (e.key !== "Escape" || !Module._bake_web_back) return;
    if (!e.repeat) Module._bake_web_back(1);
    e.preventDefault();
  });
  window.addEventListener("keyup", (e) => {
    if (e.key === "Escape" && Module._bake_web_back) Module._bake_web_back(0);
  });
  // A page that hides or loses focus never hears the button or the finger lifted: the game
  // ends the press there, as a release outside anything.
  function cancelPointer() {
    if (Module._bake_web_cancel) Module._bake_web_cancel();
  }
  document.addEventListener("visibilitychange", () => { if (document.hidden) cancelPointer(); });
  window.addEventListener("blur", cancelPointer);
  window.addEventListener("pagehide", cancelPointer);
  // The browser's (or the phone's) back button is the game's back key while the game runs.
  history.pushState({ bakeshop: true }, "");
  window.addEventListener("popstate", () => {
    if (document.body.dataset.state !== "running" || !Module._bake_web_back) return;
    Module._bake_web_back(1);
    Module._bake_web_back(0);
    history.pushState({ bakeshop: true }, "");
  });

  // ---- saved progress: files of a folder, one localStorage key each ----
  // A file is kept as its text when its bytes are UTF-8, so what a grown-up sees in the browser's
  // storage is the file; other bytes are kept one character per byte (U+0000 to U+00FF), which
  // is also how the page always kept files before. A stored value is read back by what it holds:
  // one that starts with `textMark` is UTF-8 text after the mark; any other holding a character
  // above U+00FF is text (no byte-per-character value has one); the rest are a character per
  // byte, which is also what plain ASCII text is. Text with characters from U+0080 to U+00FF only
  // would read as bytes, so it gets the mark (a noncharacter, never part of real text).
  const textMark = "\uFDD0";
  const strictUtf8 = new TextDecoder("utf-8", { fatal: true, ignoreBOM: true });
  function binary(bytes) {
    let s = "";
    for (let i = 0; i < bytes.length; i += 0x8000)
      s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return s;
  }
  function storedValue(bytes) {
    let text;
    try {
      text = strictUtf8.decode(bytes);
    } catch (e) {
      return binary(bytes);
    }
    if (/^[\0-\x7f]*$/.test(text)) return text;
    if (/[^\0-\xff]/.test(text) && !text.startsWith(textMark)) return text;
    return textMark + text;
  }
  function storedBytes(value) {
    if (value.startsWith(textMark)) return new TextEncoder().encode(value.slice(textMark.length));
    if (/[^\0-\xff]/.test(value)) return new TextEncoder().encode(value);
    const bytes = new Uint8Array(value.length);
    for (let j = 0; j < value.length; j++) bytes[j] = value.charCodeAt(j);
    return bytes;
  }

  // Where the browser blocks the page's storage (site data turned off: localStorage throws), the
  // game plays on with its progress in memory, and says so once.
  let storageBlocked = false;
  function blockStorage(e) {
    if (storageBlocked) return;
    storageBlocked = true;
    console.error(`[error] saved progress: the browser does not let the page keep anything ` +
                  `(${e && e.name ? e.name : e}); progress is kept only until the page closes`);
  }

  // Copies of unreadable files the settings store moved aside ("NAME.unreadable-N") are kept
  // while they fit: the settings the game reads are written first, and a copy that does not fit
  // next to them is kept in part (its first `keptPart` bytes), or not at all, so it never stops
  // real progress from being kept.
  const keptPart = 64 * 1024;
  const shortened = new Set(); // copies told about (once each)
  function isAside(name) {
    return /\.unreadable-\d+$/.test(name);
  }
  function tryStore(key, value) {
    try {
      localStorage.setItem(key, value);
      return true;
    } catch (e) {
      return false;
    }
  }
  function keepAside(key, name, bytes) {
    if (tryStore(key, storedValue(bytes))) return;
    const part = bytes.length > keptPart && tryStore(key, storedValue(bytes.subarray(0, keptPart)));
    if (!part) localStorage.removeItem(key);
    if (shortened.has(name)) return;
    shortened.add(name);
    console.error(`[error] saved progress: the copy ${name} of an unreadable file (${bytes.length} ` +
                  `bytes) does not fit in the browser's storage; ` +
                  (part ? `only its first ${keptPart} bytes are kept` : `it is not kept`));
  }
  let keeping = [];

  // ---- the trace, the page's state, screenshots and frame times ----
  window.bakeTrace = [];
  window.bakeScreenshots = {};
  window.bakeFrames = [];
  window.bakeState = "loading";

  const api = {
    canvasWidth: () => canvas.width,
    canvasHeight: () => canvas.height,
    draw,
    picture,
    pendingPictures: () => pending,
    // What the page keeps drawn: pictures (and their pixels) and tinted copies, texts.
    stats() {
      let pixels = 0, tints = 0;
      for (const r of rasters) {
        if (r.canvas) pixels += r.canvas.width * r.canvas.height;
        for (const c of r.tinted.values()) { tints++; pixels += c.width * c.height; }
      }
      return { pictures: rasters.length, tints, texts: texts.length, pixels, kept };
    },
    takePictureFailure: () => failures.shift() || "",
    text,
    clearTexts: () => { texts.length = 0; },
    soundPlay(source, path, volume, loop, streamed) {
      soundStop(source);
      if (!unlocked) {
        if (loop) waiting.set(source, { path, volume, streamed });
        return;
      }
      start(source, path, volume, loop, streamed);
    },
    soundOneShot(source, path, volume) {
      if (unlocked) startBuffer(source, path, volume, false, true);
    },
    soundStop,
    soundGone(source) {
      soundStop(source);
      const set = shots.get(source);
      if (set) for (const n of set) { try { n.stop(); } catch (e) { /* ended */ } }
      shots.delete(source);
    },
    restoreFolder(fs, prefix, folder) {
      const lead = prefix + "/";
      let files = [];
      try {
        for (let i = 0; i < localStorage.length; i++) {
          const key = localStorage.key(i);
          if (!key || !key.startsWith(lead)) continue;
          const name = key.slice(lead.length);
          if (!name || name.includes("/")) continue;
          files.push([name, storedBytes(localStorage.getItem(key) || "")]);
        }
      } catch (e) {
        blockStorage(e);
        files = [];
      }
      for (const [name, bytes] of files) fs.writeFile(folder + "/" + name, bytes);
    },
    keepBegin() { keeping = []; },
    keepFile(name, bytes) { keeping.push([name, bytes]); },
    keepEnd(prefix) {
      if (storageBlocked) return true; // told once; progress stays in memory
      const lead = prefix + "/";
      try {
        const names = new Set(keeping.map(([n]) => n));
        const stale = [];
        for (let i = 0; i < localStorage.length; i++) {
          const key = localStorage.key(i);
          if (key && key.startsWith(lead) && !names.has(key.slice(lead.length))) stale.push(key);
        }
        const real = keeping.filter(([n]) => !isAside(n));
        const aside = keeping.filter(([n]) => isAside(n));
        // What is no longer a file, then the real settings, making room from the copies
        // if need be; the copies last, in what room is left.
        for (const key of stale) localStorage.removeItem(key);
        for (const [name, bytes] of real) {
          const value = storedValue(bytes);
          if (tryStore(lead + name, value)) continue;
          for (const [n] of aside) localStorage.removeItem(lead + n);
          localStorage.setItem(lead + name, value);
        }
        for (const [name, bytes] of aside) keepAside(lead + name, name, bytes);
        const settings = real.find(([n]) => n === "settings.json");
        if (settings && typeof BakeApp !== "undefined")
          BakeApp.progressKept(new TextDecoder().decode(settings[1]));
        return true;
      } catch (e) {
        if (e && e.name === "SecurityError") {
          blockStorage(e);
          return true;
        }
        return false;
      }
    },
    query: (name) => params.get(name) || "",
    fetchedScript: "",
    openLink(url) {
      window.open(url, "_blank", "noopener");
    },
    trace(line) {
      console.log(line);
      try { window.bakeTrace.push(JSON.parse(line)); } catch (e) { window.bakeTrace.push({ line }); }
    },
    log(error, text) {
      if (error) console.error("[error] " + text);
      else console.log("[info] " + text);
    },
    setState(state) {
      window.bakeState = state;
      if (state === "running") {
        if (!firstFrame) return; // the loading cover stays until the first whole frame
      }
      document.body.dataset.state = state.startsWith("failed") ? "failed" : state;
      if (state.startsWith("failed"))
        document.getElementById("failed-text").textContent = state.slice("failed: ".length);
      if (state === "goodbye") stopAllSound();
    },
    capture(name) {
      window.bakeScreenshots[name] = canvas.toDataURL("image/png");
    },
    random() {
      return crypto.getRandomValues(new Uint32Array(1))[0] / 4294967296;
    },
    frameTime(scene, stepMs, drawMs) {
      window.bakeFrames.push([scene, stepMs, drawMs]);
    },
  };

  // Before the game starts: the font (text is measured with it) and a script named by the
  // address that is not one of the page's own assets.
  function preRun() {
    const depend = Module.addRunDependency || addRunDependency;
    const done = Module.removeRunDependency || removeRunDependency;
    depend("bake-fonts");
    Promise.all([document.fonts.load("32px Andika"), document.fonts.load("bold 32px Andika")])
      .catch(() => console.error("[error] the game's font Andika cannot be loaded"))
      .finally(() => done("bake-fonts"));
    const script = params.get("script");
    if (script && !script.startsWith("assets/")) {
      depend("bake-script");
      fetch(script).then((r) => (r.ok ? r.text() : Promise.reject(new Error(r.status))))
        .then((t) => {
          FS.mkdirTree("/fetched");
          const path = "/fetched/" + (script.split("/").pop() || "script");
          FS.writeFile(path, t);
          api.fetchedScript = path;
        }, () => {})
        .finally(() => done("bake-script"));
    }
  }

  window.Module = {
    canvas,
    preRun: [preRun],
    print: (t) => console.log(t),
    printErr: (t) => console.error(t),
  };
  return api;
})();
