// The page's pictures and its frame: each SVG rasterised by the browser once per pixel size,
// tinted copies, the pictures kept within a budget, and the frame's commands from the game run
// on the canvas.
"use strict";

const BakePictures = (() => {
  const { canvas, ctx, css, release } = BakePage;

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
    const r = { path, w, h, state: 0, canvas: null, tinted: new Map(), copies: [], asked: [],
                used: frame };
    const handle = rasters.length;
    rasters.push(r);
    rasterIndex.set(key, handle);
    load(r);
    return handle;
  }

  // Pictures are kept while they fit in a budget of pixels (a phone's tab has little memory);
  // past it, those drawn longest ago are let go, and decoded again if they are drawn again.
  const keptBudget = 24e6;
  let kept = 0; // pixels of the pictures, tinted copies and copies at the size drawn kept
  let frame = 0;
  function letGo(r) {
    kept -= r.canvas.width * r.canvas.height;
    dropTints(r);
    release(r.canvas);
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

  // Lets go of a picture's tinted copies, and its copies at the size drawn (some may be of them).
  function dropTints(r) {
    dropCopies(r);
    for (const t of r.tinted.values()) {
      kept -= t.width * t.height;
      release(t);
    }
    r.tinted.clear();
  }

  // The picture multiplied by a colour, as the window's colour modulation does; kept per colour.
  function tinted(r, source, cr, cg, cb) {
    const key = Math.round(cr * 255) << 16 | Math.round(cg * 255) << 8 | Math.round(cb * 255);
    let c = r.tinted.get(key);
    if (c) return c;
    if (r.tinted.size > 16) dropTints(r);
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

  // ---- copies at the size drawn ----
  // A canvas in software draws a picture that is scaled, or placed between pixels, by filtering
  // every pixel it covers, about ten times the cost of copying them. So a picture drawn unturned
  // (mirrored or not) is drawn from a copy of it made at the whole-pixel size it is drawn at, put
  // at whole pixels. A copy is made once the same draw was asked for in two frames running: a
  // tween that changes the size every frame draws scaled and makes no copies. A picture that is
  // the first thing drawn after the clear and covers the whole canvas (a scene's background) is
  // copied onto the clear colour, into a canvas without alpha, which the canvas draws faster
  // still. A large picture (over half the canvas) that reaches past the canvas' edges is copied
  // only where the canvas shows it (a background is larger than the screen), so that copy is
  // for that place only. Making a copy costs about twice a scaled draw of it, and a new canvas
  // as much again, so a frame makes at most a quarter of the canvas' pixels of copies: a larger
  // copy is made in bands of rows over several frames, each band drawn through a clip of whole
  // rows (the same pixels as drawing it whole), and the picture is drawn scaled until its copy
  // is whole. A new copy takes over the canvas of one of the same size no longer drawn (the last
  // scene's background).
  const maxCopies = 3; // per picture, the ones drawn last kept
  const maxAsked = 4;
  const noUnder = -1;
  const minBand = 16; // rows: a thinner band waits for the next frame (unless it is the last)
  let copyShare = 0; // pixels of copies a frame may make: a quarter of the canvas
  let copyRoom = 0; // pixels of copies this frame may still make
  // Whether this frame has room for a band of copy rows `cw` wide; a frame with all its room
  // makes one, however small the canvas.
  const bandRoom = (cw) => copyRoom >= cw * minBand || (copyRoom === copyShare && copyRoom >= cw);
  // The draw being looked up, filled in place to keep the frame free of garbage: the source
  // rectangle, the size drawn and its mirroring, the colour under it (or none), and the part of
  // it copied (offset into the drawn rectangle and size).
  const want = { src: null, sx: 0, sy: 0, sw: 0, sh: 0, w: 0, h: 0, fx: 1, fy: 1, under: noUnder,
                 ox: 0, oy: 0, cw: 0, ch: 0 };

  const allCopies = []; // every picture's copies, each with its `owner`

  function forget(e) {
    kept -= e.cw * e.ch;
    e.owner.copies.splice(e.owner.copies.indexOf(e), 1);
    allCopies.splice(allCopies.indexOf(e), 1);
    return e.canvas;
  }
  function dropCopies(r) {
    while (r.copies.length) release(forget(r.copies[0]));
    r.asked.length = 0;
  }
  function sameDraw(e) {
    return e.src === want.src && e.sx === want.sx && e.sy === want.sy && e.sw === want.sw &&
           e.sh === want.sh && e.w === want.w && e.h === want.h && e.fx === want.fx &&
           e.fy === want.fy && e.under === want.under && e.ox === want.ox && e.oy === want.oy &&
           e.cw === want.cw && e.ch === want.ch;
  }
  // A canvas for the copy in `want`: one of the same size and kind no longer drawn, or a new one.
  function copyCanvas() {
    const { cw, ch } = want;
    const alpha = want.under === noUnder;
    for (const e of allCopies) {
      if (e.cw !== cw || e.ch !== ch || (e.under === noUnder) !== alpha || e.used >= frame - 1)
        continue;
      return forget(e);
    }
    const c = document.createElement("canvas");
    c.width = cw;
    c.height = ch;
    return c;
  }
  // Draws rows top to bottom of copy e.
  function paint(e, top, bottom) {
    const alpha = e.under === noUnder;
    const g = e.canvas.getContext("2d", { alpha });
    const whole = top === 0 && bottom === e.ch;
    g.save();
    g.setTransform(1, 0, 0, 1, 0, 0);
    if (!whole) {
      g.beginPath();
      g.rect(0, top, e.cw, bottom - top);
      g.clip();
    }
    if (alpha) {
      g.clearRect(0, top, e.cw, bottom - top);
    } else {
      g.fillStyle = `rgb(${e.under >> 16},${(e.under >> 8) & 255},${e.under & 255})`;
      g.fillRect(0, top, e.cw, bottom - top);
    }
    g.setTransform(e.fx, 0, 0, e.fy, (e.fx < 0 ? e.w : 0) - e.ox, (e.fy < 0 ? e.h : 0) - e.oy);
    g.drawImage(e.src, e.sx, e.sy, e.sw, e.sh, 0, 0, e.w, e.h);
    g.restore();
  }
  // Makes the next rows of copy e that this frame has room for; whether it is whole.
  function grow(e) {
    const left = e.ch - e.rows;
    const rows = Math.min(left, Math.floor(copyRoom / e.cw));
    if (rows < left && !bandRoom(e.cw)) return false;
    paint(e, e.rows, e.rows + rows);
    e.rows += rows;
    copyRoom -= rows * e.cw;
    return e.rows === e.ch;
  }
  // The copy of picture r for the draw in `want`; null while there is none yet, or it is not
  // whole yet.
  function copyOf(r) {
    for (const c of r.copies) {
      if (!sameDraw(c)) continue;
      c.used = frame;
      return c.rows === c.ch || grow(c) ? c.canvas : null;
    }
    const pixels = want.cw * want.ch;
    let asked = null;
    for (const a of r.asked) if (sameDraw(a)) asked = a;
    const ready = asked && asked.frame === frame - 1;
    // A copy that fits in the room left is made whole; one larger than a frame's room is begun
    // in the first frame with room for a band.
    const fits = pixels <= copyRoom || (pixels > copyShare && bandRoom(want.cw));
    if (!ready || !fits) {
      if (asked) {
        asked.frame = frame;
      } else {
        if (r.asked.length >= maxAsked) r.asked.shift();
        r.asked.push({ ...want, frame });
      }
      return null;
    }
    r.asked.splice(r.asked.indexOf(asked), 1);
    if (r.copies.length >= maxCopies) {
      let old = r.copies[0];
      for (const e of r.copies) if (e.used < old.used) old = e;
      release(forget(old));
    }
    const e = { ...want, canvas: copyCanvas(), used: frame, owner: r, rows: 0 };
    r.copies.push(e);
    allCopies.push(e);
    kept += pixels;
    return grow(e) ? e.canvas : null;
  }

  // Whether the command at i turns its picture (only mirrors and moves it otherwise); the game
  // puts the matrix together from a sine and cosine, which are exact at no turn.
  function unturned(cmd, i) {
    return cmd[i + 9] === 0 && cmd[i + 10] === 0 && Math.abs(cmd[i + 8]) === 1 &&
           Math.abs(cmd[i + 11]) === 1;
  }

  // ---- the frame ----
  const measuring = BakePage.params.get("measure") === "1";
  const byte = (v) => Math.round(v * 255);
  // Draws the frame's commands, `count` numbers of `cmd` from `first` (18 to a command).
  function draw(cmd, first = 0, count = cmd.length) {
    frame++;
    copyShare = Math.floor(canvas.width * canvas.height / 4);
    copyRoom = copyShare;
    let under = noUnder; // the clear colour while nothing is drawn over it yet
    for (let i = first, end = first + count; i < end; i += 18) {
      const kind = cmd[i];
      if (kind === 0) {
        ctx.setTransform(1, 0, 0, 1, 0, 0);
        ctx.globalAlpha = 1;
        ctx.fillStyle = css(cmd[i + 15], cmd[i + 16], cmd[i + 17]);
        ctx.fillRect(0, 0, canvas.width, canvas.height);
        under = byte(cmd[i + 15]) << 16 | byte(cmd[i + 16]) << 8 | byte(cmd[i + 17]);
        continue;
      }
      const below = under;
      under = noUnder;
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
        src = BakeText.get(handle);
        if (!src) continue;
        // A text is drawn into a canvas of the size it is shown at: at whole pixels, it is copied.
        if (unturned(cmd, i) && cmd[i + 8] === 1 && cmd[i + 11] === 1 &&
            Math.abs(dw - src.width) <= 1 && Math.abs(dh - src.height) <= 1) {
          ctx.setTransform(1, 0, 0, 1, 0, 0);
          ctx.drawImage(src, Math.round(cmd[i + 12] - dw / 2), Math.round(cmd[i + 13] - dh / 2));
        } else {
          ctx.drawImage(src, -dw / 2, -dh / 2, dw, dh);
        }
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
      const w = Math.round(dw), h = Math.round(dh);
      const x = Math.round(cmd[i + 12] - dw / 2), y = Math.round(cmd[i + 13] - dh / 2);
      let copy = null;
      if (src !== placeholder && w > 0 && h > 0 && unturned(cmd, i)) {
        const covers = x <= 0 && y <= 0 && x + w >= canvas.width && y + h >= canvas.height;
        want.src = src;
        want.sx = left;
        want.sy = top;
        want.sw = right - left;
        want.sh = bottom - top;
        want.w = w;
        want.h = h;
        want.fx = cmd[i + 8];
        want.fy = cmd[i + 11];
        want.under = covers && cmd[i + 14] === 1 ? below : noUnder;
        // A large picture reaching past the canvas is copied where the canvas shows it.
        let ox = 0, oy = 0, cw = w, ch = h;
        if (2 * w * h > canvas.width * canvas.height) {
          ox = Math.max(0, -x);
          oy = Math.max(0, -y);
          cw = Math.min(w, canvas.width - x) - ox;
          ch = Math.min(h, canvas.height - y) - oy;
        }
        want.ox = ox;
        want.oy = oy;
        want.cw = cw;
        want.ch = ch;
        if (cw > 0 && ch > 0) copy = copyOf(r);
        want.src = null;
      }
      if (copy) {
        ctx.setTransform(1, 0, 0, 1, 0, 0);
        ctx.drawImage(copy, x + want.ox, y + want.oy);
      } else {
        ctx.drawImage(src, left, top, right - left, bottom - top, -dw / 2, -dh / 2, dw, dh);
      }
    }
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    trim();
    // A measured run waits for the canvas to be painted, so each frame's time includes it.
    if (measuring) ctx.getImageData(0, 0, 1, 1);
    if (!BakePage.firstFrame && pending === 0) {
      BakePage.firstFrame = true;
      window.bakeFirstFrameMs = performance.now();
      performance.mark("bake-first-frame");
      setTimeout(BakeSound.begin, 0);
      if (typeof BakeApp !== "undefined") BakeApp.firstFrame();
      if (document.body.dataset.state === "loading") document.body.dataset.state = "running";
    }
  }

  return {
    draw,
    picture,
    pending: () => pending,
    // What the page keeps drawn: pictures (and their pixels), tinted copies, copies at the size
    // drawn (and those still being made, and their pixels), texts.
    stats() {
      let pixels = 0, tints = 0;
      let copies = 0, making = 0, copyPixels = 0;
      for (const r of rasters) {
        if (r.canvas) pixels += r.canvas.width * r.canvas.height;
        for (const c of r.tinted.values()) { tints++; pixels += c.width * c.height; }
        for (const c of r.copies) {
          copies++;
          if (c.rows < c.ch) making++;
          copyPixels += c.cw * c.ch;
        }
      }
      pixels += copyPixels;
      return { pictures: rasters.length, tints, copies, making, copyPixels, texts: BakeText.count(),
               pixels, kept };
    },
    takeFailure: () => failures.shift() || "",
  };
})();
