// The page's texts: each text the game shows, drawn once in the game's font into a canvas.
"use strict";

const BakeText = (() => {
  const { ctx, css } = BakePage;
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

  return {
    text,
    get: (handle) => texts[handle],
    count: () => texts.length,
    clear: () => {
      for (const c of texts) BakePage.release(c);
      texts.length = 0;
    },
  };
})();
