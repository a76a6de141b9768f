// The page side of Bake Shop in a browser, last of its parts (web/page/*.js, loaded before it by
// index.html): the BakeWeb object the game (bakeshop.js + bakeshop.wasm) calls, over the canvas
// and state (page/state.js), text (page/text.js), pictures and the frame (page/pictures.js),
// sound (page/sound.js), input (page/input.js) and saved progress (page/storage.js). This file
// must load before the game, since it also sets up the emscripten Module.
"use strict";

const BakeWeb = (() => {
  const { params, canvas } = BakePage;

  const api = {
    canvasWidth: () => canvas.width,
    canvasHeight: () => canvas.height,
    draw: BakePictures.draw,
    picture: BakePictures.picture,
    pendingPictures: BakePictures.pending,
    stats: BakePictures.stats,
    takePictureFailure: BakePictures.takeFailure,
    text: BakeText.text,
    clearTexts: BakeText.clear,
    soundPlay: BakeSound.play,
    soundOneShot: BakeSound.oneShot,
    soundStop: BakeSound.stop,
    soundGone: BakeSound.gone,
    restoreFolder: BakeStorage.restoreFolder,
    keepBegin: BakeStorage.keepBegin,
    keepFile: BakeStorage.keepFile,
    keepEnd: BakeStorage.keepEnd,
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
        if (!BakePage.firstFrame) return; // the loading cover stays until the first whole frame
      }
      document.body.dataset.state = state.startsWith("failed") ? "failed" : state;
      if (state.startsWith("failed"))
        document.getElementById("failed-text").textContent = state.slice("failed: ".length);
      if (state === "goodbye") BakeSound.stopAll();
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
