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
  window.bakeFrames = [];
  window.bakeState = "loading";

  function css(r, g, b) {
    return `rgb(${Math.round(r * 255)},${Math.round(g * 255)},${Math.round(b * 255)})`;
  }

  return {
    params,
    canvas,
    ctx,
    css,
    firstFrame: false, // set once a whole frame is on the canvas
  };
})();
