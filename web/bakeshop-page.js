// The page side of Bake Shop in a browser, last of its parts (web/page/*.js before it; the build
// joins them in order into page.js, which index.html loads): the BakeWeb object the game (bakeshop.js + bakeshop.wasm) calls, over the canvas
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
    frameScene: BakePage.frameScene,
    frameTime: BakePage.frameTime,
  };

  // The game's assets, fetched while the game's module loads: one file, a first line listing
  // each file and its size (JSON), then their bytes in that order (web/assets_package.cmake).
  const assets = fetch("bakeshop.data").then((r) => {
    if (!r.ok) throw new Error(`bakeshop.data: ${r.status} ${r.statusText}`);
    return r.arrayBuffer();
  });
  // Puts the files under /assets, each file's bytes a view of the one buffer.
  function unpack(buffer) {
    const bytes = new Uint8Array(buffer);
    const end = bytes.indexOf(10);
    if (end < 0) throw new Error("bakeshop.data: no list of files");
    const files = JSON.parse(new TextDecoder().decode(bytes.subarray(0, end)));
    const folders = new Map();
    const folder = (path) => {
      let node = folders.get(path);
      if (!node) {
        FS.mkdirTree(path);
        node = FS.lookupPath(path).node;
        folders.set(path, node);
      }
      return node;
    };
    let at = end + 1;
    for (const [name, size] of files) {
      if (at + size > bytes.length) throw new Error(`bakeshop.data: ${name} is cut short`);
      const slash = name.lastIndexOf("/");
      const dir = "/assets" + (slash < 0 ? "" : "/" + name.slice(0, slash));
      const base = name.slice(slash + 1);
      const data = bytes.subarray(at, at + size);
      at += size;
      // The file system's own node, made without its path calls (there are hundreds of files).
      if (typeof MEMFS !== "undefined" && MEMFS.createNode) {
        const node = MEMFS.createNode(folder(dir), base, 0o100444, 0);
        node.contents = data;
        node.usedBytes = size;
      } else {
        folder(dir);
        FS.writeFile(dir + "/" + base, data);
      }
    }
  }

  // Before the game starts: its assets, the font (text is measured with it) and a script named
  // by the address that is not one of the page's own assets.
  function preRun() {
    const depend = Module.addRunDependency || addRunDependency;
    const done = Module.removeRunDependency || removeRunDependency;
    depend("bake-assets");
    assets.then(unpack)
      .catch((e) => {
        console.error("[error] the game's files cannot be loaded: " + e.message);
        api.setState("failed: the game's files cannot be loaded (" + e.message + ")");
      })
      .finally(() => done("bake-assets"));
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
