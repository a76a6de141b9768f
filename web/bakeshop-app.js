// The page as an app on a family tablet: it keeps itself for offline play (the service worker,
// sw.js, which the web build writes), asks the browser to keep saved progress safe once the game
// is installed or a level is done, and goes full screen in landscape at the first touch where the
// browser lets it (elsewhere the "turn your device" cover stays as it is). It also tells which
// version of the page runs (`window.bakeVersion`, the service worker's version).
"use strict";

const BakeApp = (() => {
  const params = new URLSearchParams(location.search);
  const app = {
    // Whether the browser keeps this page's storage until the user clears it: null while unknown.
    persisted: null,
  };
  window.bakeVersion = "";

  // ---- offline: the service worker ----
  function askVersion() {
    const worker = navigator.serviceWorker.controller;
    if (!worker) return;
    const channel = new MessageChannel();
    channel.port1.onmessage = (e) => { window.bakeVersion = String(e.data); };
    worker.postMessage("version", [channel.port2]);
  }
  if ("serviceWorker" in navigator) {
    navigator.serviceWorker.addEventListener("controllerchange", askVersion);
    askVersion();
  }
  // Once the game's first frame is on the screen, the page names its manifest and the tab's icon
  // (the browser fetches and parses the icons they name, SVGs, which would otherwise take time
  // from the game's start) and registers the worker: its install fetches every file of the page,
  // which would otherwise compete with the page's own first load.
  let registered = false;
  function link(rel, href, type) {
    const e = document.createElement("link");
    e.rel = rel;
    e.href = href;
    if (type) e.type = type;
    document.head.appendChild(e);
  }
  app.firstFrame = () => {
    if (registered) return;
    registered = true;
    link("manifest", "manifest.webmanifest");
    link("icon", "icons/bakeshop.svg", "image/svg+xml");
    if (!("serviceWorker" in navigator)) return;
    setTimeout(() => {
      navigator.serviceWorker.register("sw.js").catch((e) => {
        console.error("[error] the page cannot be kept for playing offline: " + e.message);
      });
    }, 0);
  };

  // ---- saved progress that stays ----
  const storage = navigator.storage;
  const installed = () =>
    matchMedia("(display-mode: standalone), (display-mode: fullscreen)").matches ||
    navigator.standalone === true;
  let asked = false;
  async function keepSafe() {
    if (asked || !storage || !storage.persist) return;
    asked = true;
    try {
      app.persisted = (await storage.persisted()) || (await storage.persist());
    } catch (e) {
      app.persisted = false;
    }
  }
  if (storage && storage.persisted)
    storage.persisted().then((p) => { if (app.persisted === null) app.persisted = p; }, () => {});
  if (installed()) keepSafe();
  // The page calls this after it has stored the game's files: the first level done ("level2_saves"
  // is 1 in the settings) is when progress becomes worth keeping.
  app.progressKept = (settingsText) => {
    if (/"level2_saves"\s*:\s*1\b/.test(settingsText || "")) keepSafe();
  };

  // ---- full screen and landscape at the first touch ----
  function firstTouch() {
    window.removeEventListener("pointerdown", firstTouch, true);
    // A scripted page (tests, demos) keeps the window as it is.
    if (params.has("script") || document.fullscreenElement || !document.fullscreenEnabled) return;
    document.documentElement.requestFullscreen({ navigationUI: "hide" })
      .then(() => (screen.orientation && screen.orientation.lock
        ? screen.orientation.lock("landscape") : undefined))
      .catch(() => { /* not allowed here: the page plays on as it is */ });
  }
  window.addEventListener("pointerdown", firstTouch, true);

  return app;
})();
