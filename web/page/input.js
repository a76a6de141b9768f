// The page's input: pointer events (mouse, touch, pen) and keys to the game, in canvas pixels
// from the bottom-left corner; a page that hides or loses focus cancels the press; the browser's
// back button is the game's back key.
"use strict";

(() => {
  const { canvas } = BakePage;

  function send(phase, e) {
    if (!Module._bake_web_pointer) return;
    const r = canvas.getBoundingClientRect();
    const x = (e.clientX - r.left) * canvas.width / r.width;
    const y = canvas.height - (e.clientY - r.top) * canvas.height / r.height;
    Module._bake_web_pointer(phase, e.pointerId, e.pointerType === "mouse" ? 1 : 0, x, y);
  }
  canvas.addEventListener("pointerdown", (e) => {
    BakeSound.unlock();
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
    BakeSound.unlock();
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
})();
