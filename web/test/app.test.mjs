// The page as an installable app: Chromium finds nothing missing to install it, the manifest says
// what it was written to say, the page plays with the server gone (its service worker keeps every
// file), a new version takes over whole and fetches only the files that changed, and the module
// needs no WebAssembly tail calls (browsers without them start the game).
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { execFileSync } from "node:child_process";
import { repo, pageDir, serve, launch, settled, difference, MAX_MEAN, MAX_DIFFERING } from "./harness.mjs";

const work = fs.mkdtempSync(path.join(os.tmpdir(), "bakeshop-app-test-"));
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

before(() => {
  assert.ok(fs.existsSync(path.join(pageDir, "sw.js")), `no page with its service worker in ${pageDir}`);
});
after(() => fs.rmSync(work, { recursive: true, force: true }));

// Waits until `check` (run in the page) gives a true value; returns it.
async function until(page, what, check, timeoutMs = 30000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const v = await page.evaluate(check).catch(() => null);
    if (v) return v;
    if (Date.now() > end) throw new Error(`${what}: not within ${timeoutMs} ms`);
    await sleep(200);
  }
}

// A browser of its own (a profile of its own, so its service workers are its own), and a page of
// 1280 x 720 on it.
async function freshBrowser() {
  const browser = await launch();
  return browser;
}
async function newPage(browser) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 720, deviceScaleFactor: 1 });
  return page;
}
// Runs `body(server, browser)` with the page served and a browser of its own, both closed after
// (the server may already be closed by the body).
async function withPageServed(body) {
  const server = await serve(pageDir);
  const browser = await freshBrowser();
  try {
    return await body(server, browser);
  } finally {
    await browser.close();
    await server.close().catch(() => {});
  }
}
const controlled = () => navigator.serviceWorker.controller && window.bakeVersion;

test("Chromium can install the page, and the manifest says what it should", async () => {
  await withPageServed(async (server, browser) => {
    const page = await newPage(browser);
    await page.goto(server.url, { waitUntil: "load" });
    await until(page, "the service worker", controlled);
    const cdp = await page.createCDPSession();
    const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
    assert.deepEqual(installabilityErrors, []);
    const { errors, data } = await cdp.send("Page.getAppManifest");
    assert.deepEqual(errors, []);
    const m = JSON.parse(data);
    assert.equal(m.name, "Bake Shop");
    assert.equal(m.short_name, "Bake Shop");
    assert.equal(m.start_url, "./");
    assert.equal(m.scope, "./");
    assert.equal(m.display, "fullscreen");
    assert.deepEqual(m.display_override, ["fullscreen", "standalone"]);
    assert.equal(m.orientation, "landscape");
    assert.deepEqual(m.categories, ["games", "kids"]);
    assert.equal(m.background_color, "#f9edd9");
    const theme = await page.$eval('meta[name="theme-color"]', (e) => e.content);
    assert.equal(m.theme_color, theme);
    // Every icon the manifest names is served, at the size it says; one is maskable.
    for (const icon of m.icons) {
      const file = path.join(pageDir, icon.src);
      assert.ok(fs.existsSync(file), `the manifest names ${icon.src}, which the page lacks`);
      if (icon.type === "image/png") {
        const png = fs.readFileSync(file);
        const [w, h] = [png.readUInt32BE(16), png.readUInt32BE(20)];
        assert.equal(`${w}x${h}`, icon.sizes, icon.src);
      }
    }
    assert.ok(m.icons.some((i) => i.purpose === "maskable" && i.sizes === "512x512"));
    const touch = await page.$eval('link[rel="apple-touch-icon"]', (e) => e.getAttribute("href"));
    assert.ok(fs.existsSync(path.join(pageDir, touch)), touch);
  });
});

test("once loaded, the page plays with the server gone", async () => {
  await withPageServed(async (server, browser) => {
    const page = await newPage(browser);
    await page.goto(server.url + "?seed=1", { waitUntil: "load" });
    await until(page, "the service worker", controlled);
    // Level 1 played once with the server there, for the trace to compare with.
    const level1 = "?script=assets/demo/level1.script&start-scene=selection&fast=1";
    const play = async () => {
      await page.goto(server.url + level1, { waitUntil: "load" });
      assert.equal(await settled(page, 240000), "done");
      return page.evaluate(() => JSON.stringify(window.bakeTrace));
    };
    const online = await play();
    await page.evaluate(() => localStorage.clear());
    await server.close();

    // The main menu after its intro, drawn from the cached files alone.
    const shot = encodeURIComponent("wait 6.0\nscreenshot mainmenu.png\n");
    await page.goto(`${server.url}?script=data:text/plain,${shot}&fast=1`, { waitUntil: "load" });
    assert.equal(await settled(page, 60000), "done");
    const picture = await page.evaluate(() => window.bakeScreenshots["mainmenu.png"]);
    const reference = "data:image/png;base64," +
      fs.readFileSync(path.join(repo, "tests/frontend/reference/mainmenu.png")).toString("base64");
    const d = await difference(browser, picture, reference);
    assert.ok(d.sameSize && d.mean <= MAX_MEAN && d.differing <= MAX_DIFFERING,
              `offline main menu: ${JSON.stringify(d)}`);

    await page.evaluate(() => localStorage.clear());
    assert.equal(await play(), online, "level 1 played offline differs from the online run");
  });
});

// A copy of the page with one file changed, and its service worker written for it.
function changedPage() {
  const copy = path.join(work, "v2");
  fs.cpSync(pageDir, copy, { recursive: true });
  fs.appendFileSync(path.join(copy, "bakeshop-app.js"), '\nwindow.bakeMarker = "second version";\n');
  execFileSync("cmake", [`-DPAGE=${copy}`, `-DTEMPLATE=${path.join(repo, "web/service-worker.js.in")}`,
                         "-P", path.join(repo, "web/service_worker.cmake")]);
  return copy;
}

test("a new version takes over whole, once the old one is closed, and fetches only what changed", async () => {
  const second = changedPage();
  let root = pageDir;
  const seen = [];
  const server = await serve(() => root, null, (p) => seen.push(p));
  const browser = await freshBrowser();
  try {
    let page = await newPage(browser);
    await page.goto(server.url, { waitUntil: "load" });
    const first = await until(page, "the first version's worker", controlled);
    await page.close();

    // The server now has the second version. The next visit still runs the first, whole (its
    // worker serves every file), while the browser installs the second beside it.
    root = second;
    seen.length = 0;
    page = await newPage(browser);
    await page.goto(server.url, { waitUntil: "load" });
    assert.equal(await until(page, "the worker", controlled), first);
    assert.equal(await page.evaluate(() => window.bakeMarker), undefined);
    await until(page, "the second version waiting",
                async () => !!(await navigator.serviceWorker.getRegistration()).waiting, 60000);
    await page.close();

    // With no page of the first version open, the second takes over: all its files are its own,
    // the first version's cache is gone, and only the changed file (and the worker) came over
    // the network.
    page = await newPage(browser);
    let version = "";
    for (let i = 0; i < 50 && (!version || version === first); i++) {
      await page.goto(server.url, { waitUntil: "load" });
      version = await until(page, "a worker", controlled);
      if (version === first) await sleep(200);
    }
    assert.notEqual(version, first, "the second version never took over");
    assert.equal(await page.evaluate(() => window.bakeMarker), "second version");
    assert.deepEqual(await page.evaluate(() => caches.keys()), ["bakeshop-" + version]);
    const fetched = [...new Set(seen)].sort();
    assert.deepEqual(fetched.filter((p) => p !== "/sw.js"), ["/bakeshop-app.js"],
                     `fetched for the update: ${fetched.join(" ")}`);
  } finally {
    await browser.close();
    await server.close();
  }
});

// Chromium has tail calls and no switch to turn them off any more; node's V8 still has one, so the
// built module is validated by an engine without them (which refuses a module that uses them).
test("the game's module needs no WebAssembly tail calls", () => {
  const check = `
    const fs = require("fs");
    const tail = new Uint8Array([0,97,115,109,1,0,0,0,1,4,1,96,0,0,3,2,1,0,10,6,1,4,0,0x12,0,11]);
    if (WebAssembly.validate(tail)) throw new Error("this engine still takes tail calls");
    process.stdout.write(String(WebAssembly.validate(fs.readFileSync(process.argv[1]))));`;
  const out = execFileSync(process.execPath, ["--no-experimental-wasm-return-call", "-e", check,
                                              path.join(pageDir, "bakeshop.wasm")]);
  assert.equal(String(out), "true", "the module does not validate without tail calls");
});

// The browser is asked to keep the page's storage once a level is done (level 2 unlocked), not
// before, and only once.
test("the first level done asks the browser to keep the progress", async () => {
  await withPageServed(async (server, browser) => {
    const page = await newPage(browser);
    await page.evaluateOnNewDocument(() => {
      window.persistAsked = 0;
      const persist = navigator.storage.persist.bind(navigator.storage);
      navigator.storage.persist = () => { window.persistAsked++; return persist(); };
    });
    await page.goto(server.url + "?script=assets/demo/level1.script&start-scene=selection&fast=1",
                    { waitUntil: "load" });
    await until(page, "level 1 begun", () => window.bakeTrace.some((e) => e.event === "scene" && e.name === "donutmixing"));
    assert.equal(await page.evaluate(() => window.persistAsked), 0, "asked before any level was done");
    assert.equal(await settled(page, 240000), "done");
    assert.equal(await page.evaluate(() => window.persistAsked), 1);
    assert.notEqual(await page.evaluate(() => BakeApp.persisted), null);
  });
});

// Fingers as the page gets them from a tablet, through Chromium's touch events: each point is
// [id, x, y] in CSS pixels; a start or a move gives every finger down, an end the fingers lifted.
async function touch(cdp, type, points) {
  await cdp.send("Input.dispatchTouchEvent", {
    type,
    touchPoints: points.map(([id, x, y]) => ({ id, x, y, radiusX: 4, radiusY: 4, force: 1 })),
  });
}
const traced = (page, check) => page.evaluate(check);

// A hand resting on the tablet's rim must not block the child: with a palm down at the left edge,
// a finger's tap on Play still opens the level selection.
test("a hand resting on the screen's edge does not block the finger", async () => {
  await withPageServed(async (server, browser) => {
    const page = await newPage(browser);
    await page.goto(server.url + "?trace=1&seed=1", { waitUntil: "load" });
    const cdp = await page.createCDPSession();
    const palm = [1, 6, 420];
    const play = [2, 440, 495]; // the Play button, after the menu's intro
    // The palm comes down once the game runs (before, the page has no game to give it to).
    await until(page, "the main menu", () => window.bakeState === "running" && window.bakeTrace.length > 0);
    await sleep(300);
    await touch(cdp, "touchStart", [palm]);
    let clicked = false;
    for (let i = 0; i < 60 && !clicked; i++) {
      await touch(cdp, "touchStart", [palm, play]);
      await sleep(120);
      await touch(cdp, "touchEnd", [play]);
      await sleep(400);
      clicked = await traced(page, () =>
        window.bakeTrace.some((e) => e.event === "sound" && e.source === "Play"));
    }
    assert.ok(clicked, "the finger's taps on Play never reached it past the resting palm");
    await until(page, "the level selection",
                () => window.bakeTrace.some((e) => e.event === "scene" && e.name === "selection"));
    await touch(cdp, "touchEnd", [palm]);
  });
});

// A second finger that comes down on the milk while the salt is dragged neither ends the salt's
// drag nor starts one of its own: the salt goes into the bowl once, the milk stays.
test("a second finger during a drag neither breaks it nor starts another", async () => {
  await withPageServed(async (server, browser) => {
    const page = await newPage(browser);
    await page.goto(server.url + "?start-scene=donutmixing&trace=1&steps=1&seed=1", { waitUntil: "load" });
    const cdp = await page.createCDPSession();
    await until(page, "the kitchen", () => window.bakeTrace.some((e) => e.event === "scene"));
    await sleep(2500); // the salt has come in
    const px = (x, y) => [(x + 16 / 3) * 120, (3 - y) * 120];
    const salt = [1, ...px(2.244511, -1.671394)];
    const milk = [2, ...px(2.316915, -0.947359)];
    const bowl = px(-0.35, -0.4);
    await touch(cdp, "touchStart", [salt]);
    for (let k = 1; k <= 10; k++) {
      const at = [1, salt[1] + (bowl[0] - salt[1]) * k / 20, salt[2] + (bowl[1] - salt[2]) * k / 20];
      await touch(cdp, "touchMove", [at]);
      await sleep(30);
    }
    const half = [1, (salt[1] + bowl[0]) / 2, (salt[2] + bowl[1]) / 2];
    await touch(cdp, "touchStart", [half, milk]); // the second finger, on the milk
    for (let k = 11; k <= 20; k++) {
      const at = [1, salt[1] + (bowl[0] - salt[1]) * k / 20, salt[2] + (bowl[1] - salt[2]) * k / 20];
      const moved = [2, milk[1] - k * 8, milk[2] + k * 4];
      await touch(cdp, "touchMove", [at, moved]);
      await sleep(30);
    }
    await touch(cdp, "touchEnd", [[2, milk[1] - 160, milk[2] + 80]]);
    await sleep(100);
    await touch(cdp, "touchEnd", [[1, bowl[0], bowl[1]]]);
    await until(page, "the salt in the bowl",
                () => window.bakeTrace.some((e) => e.event === "step" && e.name === "saltwork"));
    await sleep(500);
    const steps = await traced(page, () => window.bakeTrace.filter((e) => e.event === "step").map((e) => e.name));
    assert.deepEqual(steps.filter((n) => n === "saltwork"), ["saltwork"], steps.join(" "));
    assert.ok(!steps.includes("milkwork"), `the second finger poured the milk: ${steps.join(" ")}`);
  });
});

// The first touch asks for full screen and a landscape lock, once; a scripted page never does.
test("the first touch asks for full screen in landscape", async () => {
  await withPageServed(async (server, browser) => {
    for (const [query, asked] of [["?seed=1", 1], ["?script=assets/demo/level1.script", 0]]) {
      const page = await newPage(browser);
      await page.evaluateOnNewDocument(() => {
        window.asked = { fullscreen: 0, lock: [] };
        Element.prototype.requestFullscreen = function () {
          window.asked.fullscreen++;
          return Promise.resolve();
        };
        if (screen.orientation)
          screen.orientation.lock = (o) => { window.asked.lock.push(o); return Promise.resolve(); };
      });
      await page.goto(server.url + query, { waitUntil: "load" });
      await until(page, "the game", () => window.bakeTrace.length > 0 || window.bakeState === "running");
      await page.touchscreen.tap(640, 100);
      await page.touchscreen.tap(640, 100);
      await sleep(200);
      const got = await page.evaluate(() => window.asked);
      assert.equal(got.fullscreen, asked, query);
      assert.deepEqual(got.lock, asked ? ["landscape"] : [], query);
      await page.close();
    }
  });
});
