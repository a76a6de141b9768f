// The page in headless Chromium against the native build: the same script played from the main
// menu through level 1's batter station gives the same trace (scene loads, sounds, particles,
// ads, settings and log lines, frame by frame) as `bakeshop --headless`, the main menu looks like
// the native reference picture, and saved progress the page cannot read is kept aside, not lost.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { execFileSync } from "node:child_process";
import { repo, pageDir, serve, launch, openPage, settled, difference, MAX_MEAN, MAX_DIFFERING } from "./harness.mjs";

const native = process.env.BAKE_NATIVE || path.join(repo, "build/debug/bakeshop");
const work = fs.mkdtempSync(path.join(os.tmpdir(), "bakeshop-web-test-"));
let server;
let browser;

// The events both front ends must agree on; probes and screenshots are the script's own.
const compared = new Set(["scene", "log", "sound", "sound_stop", "particles", "particles_stop",
                          "ad", "setting", "store", "quit"]);
function comparable(events) {
  return events.filter((e) => compared.has(e.event)).map((e) => JSON.stringify(e));
}

// Plays a script with `bakeshop --headless` (seed 1); `data` is its data folder (a new one when
// not given), `start` the start scene, and `steps` adds the trace's "step" events.
function nativeTrace(scriptFile, { data, start, steps } = {}) {
  const trace = path.join(work, path.basename(scriptFile) + ".jsonl");
  const shots = fs.mkdtempSync(path.join(work, "shots-"));
  const args = ["--headless", "--script", scriptFile, "--trace", trace, "--seed", "1",
                "--data-dir", data || fs.mkdtempSync(path.join(work, "data-")),
                "--screenshot-dir", shots];
  if (start) args.push("--start-scene", start);
  if (steps) args.push("--trace-steps");
  execFileSync(native, args, {
    stdio: ["ignore", "ignore", "pipe"],
    maxBuffer: 64 << 20,
    env: { ...process.env, SDL_AUDIODRIVER: "dummy", SDL_VIDEODRIVER: "offscreen" },
  });
  return fs.readFileSync(trace, "utf8").split("\n").filter(Boolean).map((l) => JSON.parse(l));
}

function expectSameTrace(expected, got, what) {
  const first = expected.findIndex((e, i) => e !== got[i]);
  assert.ok(first < 0 && got.length === expected.length,
            `${what}: the traces part at event ${first}: native ${expected[first]}, page ${got[first]}` +
            ` (${expected.length} native events, ${got.length} in the page)`);
}

// Plays `scriptFile` (served from the test's folder, or a path under assets/) in a new page of
// `context` (a new browser context when not given), fast; returns its trace, screenshots, console
// lines and the files of its saved-progress folder (name -> array of bytes). `init` runs in the
// page before its own scripts.
async function pageRun(scriptFile, { query = "", context, init, timeoutMs = 240000 } = {}) {
  const ctx = context || await browser.createBrowserContext();
  try {
    const script = scriptFile.startsWith("assets/") ? scriptFile : "extra/" + path.basename(scriptFile);
    const { page, lines } = await openPage(ctx, `${server.url}?script=${script}&fast=1${query}`, { init });
    const state = await settled(page, timeoutMs);
    assert.equal(state, "done", `the page ended "${state}":\n${lines.slice(-20).join("\n")}`);
    const run = await page.evaluate(() => ({
      trace: window.bakeTrace,
      shots: window.bakeScreenshots,
      data: Object.fromEntries(FS.readdir("/data").filter((n) => n !== "." && n !== "..")
        .map((n) => [n, Array.from(FS.readFile("/data/" + n))])),
    }));
    run.lines = lines;
    await page.close();
    return run;
  } finally {
    if (!context) await ctx.close();
  }
}

// The page's origin in `context`: `act` runs there (to set up or read localStorage).
async function atOrigin(context, act, ...args) {
  const page = await context.newPage();
  try {
    await page.goto(server.url + "extra/");
    return await page.evaluate(act, ...args);
  } finally {
    await page.close();
  }
}
const storageOf = (context) => atOrigin(context, () => Object.fromEntries(
  Object.keys(localStorage).map((k) => [k, localStorage.getItem(k)])));

before(async () => {
  assert.ok(fs.existsSync(path.join(pageDir, "bakeshop.wasm")), `no page built in ${pageDir}`);
  assert.ok(fs.existsSync(native), `no native binary ${native}`);
  server = await serve(pageDir, work);
  browser = await launch();
});

after(async () => {
  if (browser) await browser.close();
  if (server) await server.close();
  fs.rmSync(work, { recursive: true, force: true });
});

test("the main menu and level 1's batter station play as natively, and look like the reference", async () => {
  // The whole-game script up to the fridge, with a picture of the main menu after its intro.
  const whole = fs.readFileSync(path.join(repo, "assets/demo/whole-game.script"), "utf8");
  const cut = whole.indexOf("# The fridge");
  assert.ok(cut > 0, "the whole-game script has no fridge part to stop at");
  const script = whole.slice(0, cut).replace("wait 6.0\n", "wait 6.0\nscreenshot mainmenu.png\n");
  const file = path.join(work, "batter.script");
  fs.writeFileSync(file, script);

  const expected = comparable(nativeTrace(file));
  const run = await pageRun(file);
  assert.ok(expected.some((e) => e.includes('"name":"fridgescene"')), "the native run never reached the fridge");
  expectSameTrace(expected, comparable(run.trace), "batter station");

  const reference = "data:image/png;base64," +
    fs.readFileSync(path.join(repo, "tests/frontend/reference/mainmenu.png")).toString("base64");
  assert.ok(run.shots["mainmenu.png"], "the page took no picture of the main menu");
  const d = await difference(browser, run.shots["mainmenu.png"], reference);
  assert.ok(d.sameSize, `the page's picture is not 1280x720: ${d.size}`);
  // Two rasterisers (the browser's and the window's) smooth edges differently; a missing or
  // misplaced picture, a wrong draw order or a wrong colour moves these far past the limits.
  assert.ok(d.mean <= MAX_MEAN && d.differing <= MAX_DIFFERING,
            `main menu: mean difference ${d.mean.toFixed(3)} per channel, ${d.differing} pixels off`);
});


// The level scripts the native game tests play, one after the other on one saved progress: in
// the page each is a new load of the page, so level 2 and 3 open only if the page kept what the
// last one saved. Probes (positions, colours, which buttons are live) and the steps the game runs
// by message are compared too.
test("the three level scripts play as natively, one page load after the other", async () => {
  const data = fs.mkdtempSync(path.join(work, "levels-"));
  const context = await browser.createBrowserContext();
  try {
    for (const level of ["level1", "level2", "level3"]) {
      const file = path.join(repo, "assets/demo", level + ".script");
      const expected = nativeTrace(file, { data, start: "selection", steps: true })
        .map((e) => JSON.stringify(e));
      assert.ok(expected.some((e) => e.startsWith('{"event":"step"')), `${level}: no step events`);
      const run = await pageRun(`assets/demo/${level}.script`,
                                { query: "&start-scene=selection&steps=1", context });
      expectSameTrace(expected, run.trace.map((e) => JSON.stringify(e)), level);
    }
  } finally {
    await context.close();
  }
});

test("the whole-game script plays as natively", async () => {
  const file = path.join(repo, "assets/demo/whole-game.script");
  const expected = comparable(nativeTrace(file));
  const run = await pageRun("assets/demo/whole-game.script");
  assert.ok(expected.some((e) => e.includes('"name":"finalscene"')), "the native run never reached the party");
  expectSameTrace(expected, comparable(run.trace), "whole game");
});

// Saved progress the page cannot read is reported and kept under a new name, as the native store
// keeps an unreadable file; the game starts with the levels locked.
test("unreadable saved progress is kept aside, not lost", async () => {
  const file = path.join(work, "short.script");
  fs.writeFileSync(file, "wait 0.5\nprobe l2d\n");
  const context = await browser.createBrowserContext();
  try {
    const setup = await context.newPage();
    await setup.goto(server.url + "extra/short.script");
    await setup.evaluate(() => localStorage.setItem("bakeshop-script/settings.json", '{"level2_saves": 1,'));
    await setup.close();
    const run = await pageRun(file, { query: "&start-scene=selection", context });
    const errors = run.trace.filter((e) => e.event === "log" && e.level === "error");
    assert.ok(errors.some((e) => e.text.includes("settings.json")), `no report of the file: ${JSON.stringify(errors)}`);
    const lock = run.trace.find((e) => e.event === "probe" && e.name === "l2d");
    assert.equal(lock.color[3], 1, "level 2 shows open on progress that could not be read");
    const check = await context.newPage();
    await check.goto(server.url + "extra/short.script");
    const kept = await check.evaluate(() => Object.fromEntries(
      Object.keys(localStorage).map((k) => [k, localStorage.getItem(k)])));
    assert.deepEqual(kept, { "bakeshop-script/settings.json.unreadable-1": '{"level2_saves": 1,' });
  } finally {
    await context.close();
  }
});

// A script that turns the music off in the grown-ups' corner, so that a setting is written: the
// corner is behind the grown-ups' question, whose right answer (drawn from the seed) a native
// run with the same seed shows.
let musicOff;
function musicOffScript() {
  if (musicOff) return musicOff;
  const look = path.join(work, "gate.script");
  fs.writeFileSync(look, "wait 6.5\ntap privacybtn\nwait 1.0\nprobe gate_sum\n" +
                   [1, 2, 3].map((i) => `probe gate_number${i}\n`).join(""));
  const probes = nativeTrace(look).filter((e) => e.event === "probe");
  const text = (name) => probes.find((e) => e.name === name).text;
  const [a, b] = text("gate_sum").match(/\d+/g).map(Number);
  const right = [1, 2, 3].find((i) => text(`gate_number${i}`) === String(a + b));
  assert.ok(right, `no button shows the sum: ${JSON.stringify(probes)}`);
  musicOff = path.join(work, "music-off.script");
  fs.writeFileSync(musicOff, `wait 6.5\ntap privacybtn\nwait 1.0\ntap gate_answer${right}\n` +
                   "wait 1.0\ntap switch_music\nwait 0.5\n");
  return musicOff;
}
const errorsOf = (run) => run.trace.filter((e) => e.event === "log" && e.level === "error");
const text = (bytes) => new TextDecoder().decode(new Uint8Array(bytes));

// Where the browser blocks site data, localStorage throws: the game starts all the same, keeps
// its progress in memory (the setting is written and the game goes on) and tells the grown-up
// once, in the console.
test("with the browser's storage blocked the game plays on and says so once", async () => {
  const blocked = () => {
    Object.defineProperty(window, "localStorage", {
      get() { throw new DOMException("The operation is insecure.", "SecurityError"); },
    });
  };
  const run = await pageRun(musicOffScript(), { init: blocked, timeoutMs: 60000 });
  const told = run.lines.filter((l) => l.includes("the browser does not let the page keep"));
  assert.equal(told.length, 1, `told ${told.length} times:\n${run.lines.join("\n")}`);
  assert.ok(run.trace.some((e) => e.event === "setting" && e.key === "music" && e.value === 0),
            "the music setting was never written");
  assert.deepEqual(errorsOf(run), []);
  assert.match(text(run.data["settings.json"]), /"music": 0/);
});

// A damaged settings file of 3 MB in a storage that is otherwise full: the game moves it aside
// and saves the player's progress all the same. Of the kept-aside copy, what fits is kept (here
// its start), and the grown-up is told once.
test("a damaged settings file that fills the storage never stops progress being saved", async () => {
  const context = await browser.createBrowserContext();
  try {
    const damaged = '{"level2_saves": 1, "notes": "' + "crumbs ".repeat((3 << 20) / 7);
    await atOrigin(context, (damaged) => {
      localStorage.setItem("bakeshop-script/settings.json", damaged);
      // Another page of the site takes the rest of the quota, but for a few characters.
      let lo = 0, hi = 8 << 20;
      while (lo < hi) {
        const mid = (lo + hi + 1) >> 1;
        try {
          localStorage.setItem("other-page/notes", "n".repeat(mid));
          lo = mid;
        } catch (e) {
          hi = mid - 1;
        }
      }
      localStorage.setItem("other-page/notes", "n".repeat(Math.max(0, lo - 16)));
    }, damaged);
    const first = await pageRun(musicOffScript(), { context });
    assert.deepEqual(errorsOf(first).filter((e) => !e.text.includes("cannot be read")), []);
    const short = first.lines.filter((l) => l.includes("does not fit in the browser's storage"));
    assert.equal(short.length, 1, first.lines.join("\n"));
    let kept = await storageOf(context);
    assert.deepEqual(JSON.parse(kept["bakeshop-script/settings.json"]), { music: 0 });
    const part = kept["bakeshop-script/settings.json.unreadable-1"];
    assert.equal(part, damaged.slice(0, 64 * 1024));
    assert.equal(kept["other-page/notes"].length > 1 << 20, true, "the other page's notes went");

    // The next launch reads the saved setting, and keeps what it kept.
    const file = path.join(work, "look.script");
    fs.writeFileSync(file, "wait 0.5\n");
    const second = await pageRun(file, { context });
    assert.deepEqual(errorsOf(second), []);
    assert.deepEqual(JSON.parse(text(second.data["settings.json"])), { music: 0 });
    kept = await storageOf(context);
    assert.equal(kept["bakeshop-script/settings.json.unreadable-1"], part);
  } finally {
    await context.close();
  }
});

// Stored files come back byte for byte: text with characters above U+00FF (an unreadable file is
// kept aside as it was, and its kept copy is the same text), and entries the page stored one
// character per byte before (UTF-8 bytes and bytes that are no UTF-8), which keep their bytes
// through later launches, with the player's progress.
test("stored files come back byte for byte, old entries too", async () => {
  const file = path.join(work, "short-l2.script");
  fs.writeFileSync(file, "wait 0.5\nprobe l2d\n");
  const bytesOf = (s) => Array.from(s, (c) => c.charCodeAt(0));
  const utf8 = (s) => Array.from(new TextEncoder().encode(s));
  const wide = '{"name": "Zoë ☃ 🍩 ÿĀ", "level2_saves": 1,';
  // Level 2 open and already shown open once, so its padlock is simply gone.
  const old = { "settings.json": '{"level2_saves": 1, "level2_shown": 1}',
                "settings.json.unreadable-1": '{"name": "Zo\xc3\xab",', // UTF-8, a byte a character
                "settings.json.unreadable-2": "\xff\xfe\x00\x80 crumbs" }; // no UTF-8
  const cases = [
    { what: "damaged text above U+00FF", stored: { "settings.json": wide },
      files: { "settings.json.unreadable-1": utf8(wide) },
      kept: { "settings.json.unreadable-1": wide }, open: false },
    { what: "entries stored a character per byte", stored: old,
      files: Object.fromEntries(Object.entries(old).map(([n, v]) => [n, bytesOf(v)])),
      kept: { "settings.json.unreadable-2": old["settings.json.unreadable-2"] }, open: true },
  ];
  for (const c of cases) {
    const context = await browser.createBrowserContext();
    try {
      await atOrigin(context, (stored) => {
        for (const [name, value] of Object.entries(stored))
          localStorage.setItem("bakeshop-script/" + name, value);
      }, c.stored);
      for (const launch of [1, 2]) {
        const run = await pageRun(file, { query: "&start-scene=selection", context });
        for (const [name, bytes] of Object.entries(c.files))
          assert.deepEqual(run.data[name], bytes, `${c.what}, launch ${launch}: ${name}`);
        const lock = run.trace.find((e) => e.event === "probe" && e.name === "l2d");
        assert.equal(lock.color[3], c.open ? 0 : 1, `${c.what}, launch ${launch}: level 2's padlock`);
      }
      const kept = await storageOf(context);
      for (const [name, value] of Object.entries(c.kept))
        assert.equal(kept["bakeshop-script/" + name], value, `${c.what}: ${name} as stored`);
    } finally {
      await context.close();
    }
  }
});

// The page's own input: a mouse click and a finger's tap reach the Play button through the
// page's pointer events and the game's hit-testing, and Escape is the back key (the level
// selection goes back to the main menu on it).
test("mouse, touch and the Escape key reach the game through the page", async () => {
  const play = [440, 495]; // the Play button's centre on a 1280 x 720 page, after the intro
  for (const how of ["mouse", "touch"]) {
    const ctx = await browser.createBrowserContext();
    try {
      const { page } = await openPage(ctx, `${server.url}?trace=1&seed=1`);
      const trace = () => page.evaluate(() => window.bakeTrace);
      const scenes = async () => (await trace()).filter((e) => e.event === "scene").map((e) => e.name);
      const until = async (what, check, act) => {
        for (let i = 0; i < 240; i++) {
          if (check(await trace())) return;
          if (act) await act();
          await new Promise((r) => setTimeout(r, 500));
        }
        assert.fail(`${how}: ${what} never came; scenes ${JSON.stringify(await scenes())}`);
      };
      const hasScene = (name) => (t) => t.some((e) => e.event === "scene" && e.name === name);
      // Play takes presses once its intro has brought it in; until then a press does nothing.
      // Its click sound says it took one.
      await until("Play's click", (t) => t.some((e) => e.event === "sound" && e.source === "Play"),
                  () => (how === "mouse" ? page.mouse.click(...play) : page.touchscreen.tap(...play)));
      await until("the level selection", hasScene("selection"));
      await page.keyboard.press("Escape");
      await until("the main menu again", (t) => t.filter((e) => e.event === "scene").length >= 3);
      assert.deepEqual(await scenes(), ["mainmenu", "selection", "mainmenu"]);
    } finally {
      await ctx.close();
    }
  }
});

// The page hidden, or the window losing focus, while the mouse holds Play: the press ends there,
// as a release outside anything, so the button lifted afterwards, back on Play, opens nothing;
// the next click does.
test("a press held while the page hides or loses focus ends without a click", async () => {
  const play = [440, 495]; // the Play button's centre on a 1280 x 720 page, after the intro
  const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
  const ways = {
    "focus lost": () => window.dispatchEvent(new Event("blur")),
    "page hidden": () => {
      Object.defineProperty(document, "hidden", { configurable: true, get: () => true });
      document.dispatchEvent(new Event("visibilitychange"));
      delete document.hidden;
    },
  };
  // The two ways side by side, each in a page of its own.
  await Promise.all(Object.entries(ways).map(async ([how, hide]) => {
    const ctx = await browser.createBrowserContext();
    try {
      const { page } = await openPage(ctx, `${server.url}?trace=1&seed=1`);
      const trace = () => page.evaluate(() => window.bakeTrace);
      const scenes = async () => (await trace()).filter((e) => e.event === "scene").map((e) => e.name);
      const pressed = async () =>
        (await trace()).some((e) => e.event === "sound" && e.source === "Play");
      // Play takes presses once its intro has brought it in; its click sound says it took one.
      let held = false;
      await page.mouse.move(...play);
      for (let i = 0; i < 60 && !held; i++) {
        await page.mouse.down();
        for (let j = 0; j < 10 && !held; j++) {
          await sleep(100);
          held = await pressed();
        }
        if (!held) await page.mouse.up();
      }
      assert.ok(held, `${how}: Play never took the press`);
      await page.evaluate(hide);
      await sleep(300);
      await page.mouse.up();
      // A click on Play opens the level selection 3.4 s later.
      await sleep(4500);
      assert.deepEqual(await scenes(), ["mainmenu"], `${how}: the cancelled press clicked Play`);
      await page.mouse.click(...play);
      for (let i = 0; i < 40 && !(await scenes()).includes("selection"); i++) await sleep(250);
      assert.deepEqual(await scenes(), ["mainmenu", "selection"], `${how}: the next click`);
    } finally {
      await ctx.close();
    }
  }));
});

// The grown-ups' two switches for children who need them work in the page as in the window: with
// "tap_to_move" and "calm" on, level 1 played with taps only gives the native run's trace.
test("tap to move and calm play level 1 in the page as natively", async () => {
  const settings = '{"level2_saves": 0, "tap_to_move": 1, "calm": 1}';
  const data = fs.mkdtempSync(path.join(work, "switches-"));
  fs.writeFileSync(path.join(data, "settings.json"), settings);
  const script = path.join(work, "taps-level1.script");
  fs.copyFileSync(path.join(repo, "tests/fixtures/scripts/taps/level1.script"), script);
  const expected = comparable(nativeTrace(script, { data, start: "selection" }));
  assert.ok(expected.some((e) => e.includes('"key":"level2_saves","value":1')),
            "the native taps-only run did not finish level 1");
  const context = await browser.createBrowserContext();
  try {
    await atOrigin(context, (text) => localStorage.setItem("bakeshop-script/settings.json", text), settings);
    const run = await pageRun(script, { query: "&start-scene=selection", context });
    expectSameTrace(expected, comparable(run.trace), "taps-only level 1");
  } finally {
    await context.close();
  }
});

// The first frame waits for nothing it does not show: the page opens the audio device, names its
// manifest and tab icon only after it, and then the main menu's music starts (the browser here
// lets sound play without a touch).
test("sound and the app's icons wait for the first frame, then the menu's music plays", async () => {
  const ctx = await browser.createBrowserContext();
  try {
    const init = () => {
      window.soundMoments = { context: [], play: [] };
      const Real = window.AudioContext;
      window.AudioContext = function (...args) {
        window.soundMoments.context.push(performance.now());
        return new Real(...args);
      };
      const play = HTMLMediaElement.prototype.play;
      HTMLMediaElement.prototype.play = function () {
        window.soundMoments.play.push(performance.now());
        return play.call(this);
      };
    };
    const { page } = await openPage(ctx, `${server.url}?seed=1`, { init });
    await page.waitForFunction(() => window.soundMoments.play.length > 0, { timeout: 30000 });
    const seen = await page.evaluate(() => ({
      first: window.bakeFirstFrameMs,
      ...window.soundMoments,
      manifest: !!document.querySelector('link[rel="manifest"]'),
      icon: !!document.querySelector('link[rel="icon"]'),
    }));
    assert.ok(seen.first > 0, "no first frame");
    assert.equal(seen.context.length, 1, "one audio device");
    assert.ok(seen.context[0] >= seen.first, `the audio device opened before the first frame`);
    assert.ok(seen.play[0] >= seen.first, `the music started before the first frame`);
    assert.ok(seen.manifest && seen.icon, "the manifest and icon are named after the first frame");
  } finally {
    await ctx.close();
  }
});

// The page's drawing of pictures at the size drawn, on the page's scripts alone (no game): a
// background larger than the canvas, a mirrored sprite, a large sprite reaching past the
// canvas' edge and a tinted one are drawn frame after frame as the game asks, and once their
// copies are made the canvas holds exactly what drawing each picture once at its size and
// copying it would give. Large copies are made over several frames, and the frames in between
// look the same within the filtering of a scaled draw. The second scene moves the background
// (a copy for another place) and takes over the first scene's canvases.
test("pictures are drawn from copies at their size, made over several frames, pixel for pixel", async () => {
  // Thin stripes between whole pixels and a round shape with an outline: what filtering shows.
  const art = (w, h, opaque) => {
    const stripe = (i) => `<rect x="${(i * w) / 24}" y="0" width="${w / 70}" height="${h}" ` +
                          `fill="#${(i * 0x0a1b2c + 0x305070).toString(16).slice(-6)}"/>`;
    return `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 ${w} ${h}">` +
           (opaque ? `<rect width="${w}" height="${h}" fill="#f3c98b"/>` : "") +
           Array.from({ length: 24 }, (_, i) => stripe(i)).join("") +
           `<circle cx="${w / 2}" cy="${h / 2}" r="${Math.min(w, h) / 2.2}" fill="#d2557a" ` +
           `stroke="#5a3a26" stroke-width="${w / 60}"/></svg>`;
  };
  const svgs = { "/bg.svg": art(448, 256, true), "/sprite.svg": art(64, 48, false),
                 "/wide.svg": art(256, 128, false) };
  fs.writeFileSync(path.join(work, "copies.html"),
                   '<!doctype html><html><body style="margin:0"><canvas id="game"></canvas>' +
                   '<script src="/page.js"></script></body></html>');
  const ctx = await browser.createBrowserContext();
  try {
    const { page, lines } = await openPage(ctx, server.url + "extra/copies.html");
    const result = await page.evaluate(async (svgs) => {
      window.FS = { readFile: (p) => new TextEncoder().encode(svgs[p]) };
      const canvas = document.getElementById("game");
      const W = canvas.width, H = canvas.height;
      const sizes = { "/bg.svg": [1792, 1024], "/sprite.svg": [256, 192],
                      "/wide.svg": [1024, 512] };
      const handles = {};
      for (const [p, [w, h]] of Object.entries(sizes)) handles[p] = BakePictures.picture(p, w, h);
      while (BakePictures.pending() > 0) await new Promise((r) => setTimeout(r, 20));
      // The same rasters, to draw the expected picture from.
      const rasters = {};
      for (const [p, [w, h]] of Object.entries(sizes)) {
        const img = new Image(w, h);
        img.src = URL.createObjectURL(new Blob([svgs[p].replace("<svg",
          `<svg width="${w}" height="${h}" preserveAspectRatio="none"`)], { type: "image/svg+xml" }));
        await img.decode();
        const c = document.createElement("canvas");
        c.width = w;
        c.height = h;
        c.getContext("2d").drawImage(img, 0, 0, w, h);
        rasters[p] = c;
      }
      const clear = [0.5, 0.75, 1];
      // Each sprite: picture, size drawn, centre, mirrored or not, tint (the game's command).
      const scenes = [
        [{ p: "/bg.svg", w: 1680, h: 960, x: 640, y: 360 },
         { p: "/sprite.svg", w: 150, h: 112, x: 300, y: 200, fx: -1 },
         { p: "/wide.svg", w: 1100, h: 520, x: 1100, y: 500 }],
        [{ p: "/bg.svg", w: 1680, h: 960, x: 690, y: 400 },
         { p: "/sprite.svg", w: 150, h: 112, x: 900, y: 150, tint: [1, 0.5, 0.25] },
         { p: "/wide.svg", w: 1100, h: 520, x: 100, y: 650 }],
      ];
      const commands = (sprites) => {
        const cmd = [0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 1, ...clear];
        for (const s of sprites)
          cmd.push(1, handles[s.p], 0, 0, 1, 1, s.w, s.h, s.fx || 1, 0, 0, 1, s.x, s.y, 1,
                   ...(s.tint || [1, 1, 1]));
        return cmd;
      };
      // What a copy of each picture made at once, at its size, gives.
      const expected = (sprites) => {
        const c = document.createElement("canvas");
        c.width = W;
        c.height = H;
        const g = c.getContext("2d", { alpha: false });
        const css = (r, gr, b) => `rgb(${r * 255},${gr * 255},${b * 255})`;
        g.fillStyle = css(...clear);
        g.fillRect(0, 0, W, H);
        sprites.forEach((s, i) => {
          let src = rasters[s.p];
          if (s.tint) {
            const t = document.createElement("canvas");
            t.width = src.width;
            t.height = src.height;
            const tg = t.getContext("2d");
            tg.drawImage(src, 0, 0);
            tg.globalCompositeOperation = "multiply";
            tg.fillStyle = css(...s.tint);
            tg.fillRect(0, 0, t.width, t.height);
            tg.globalCompositeOperation = "destination-in";
            tg.drawImage(src, 0, 0);
            src = t;
          }
          const k = document.createElement("canvas");
          k.width = s.w;
          k.height = s.h;
          const kg = k.getContext("2d", { alpha: i > 0 });
          if (i === 0) {
            kg.fillStyle = css(...clear);
            kg.fillRect(0, 0, s.w, s.h);
          }
          const fx = s.fx || 1;
          kg.setTransform(fx, 0, 0, 1, fx < 0 ? s.w : 0, 0);
          kg.drawImage(src, 0, 0, src.width, src.height, 0, 0, s.w, s.h);
          g.drawImage(k, Math.round(s.x - s.w / 2), Math.round(s.y - s.h / 2));
        });
        return g.getImageData(0, 0, W, H).data;
      };
      const shown = () => canvas.getContext("2d").getImageData(0, 0, W, H).data;
      const apart = (a, b) => {
        let worst = 0, total = 0;
        for (let i = 0; i < a.length; i++) {
          const d = Math.abs(a[i] - b[i]);
          total += d;
          if (d > worst) worst = d;
        }
        return { worst, mean: total / a.length };
      };
      const out = [];
      // Scene 2's background and sprite take over scene 1's canvases of the same size and kind;
      // the wide sprite's two places are two copies.
      const wholeCopiesAfter = [3, 4];
      for (const [n, sprites] of scenes.entries()) {
        const wholeCopies = wholeCopiesAfter[n];
        const cmd = commands(sprites);
        const want = expected(sprites);
        let frames = 0, between = { worst: 0, mean: 0 };
        do {
          BakePictures.draw(cmd);
          frames++;
          const { copies, making } = BakePictures.stats();
          const d = apart(shown(), want);
          if (making > 0 && d.mean > between.mean) between = d;
          if (copies - making === wholeCopies) break;
        } while (frames < 100);
        BakePictures.draw(cmd);
        out.push({ frames, between, done: apart(shown(), want), stats: BakePictures.stats() });
      }
      return { out, W, H };
    }, svgs);
    // The page's scripts alone fetch the game's files in vain here; nothing else goes wrong.
    assert.deepEqual(lines.filter((l) => l.includes("rror") && !l.includes("bakeshop.data")), []);
    const { out, W, H } = result;
    assert.equal(W * H, 1280 * 720);
    out.forEach((o, i) => {
      const what = `scene ${i + 1}`;
      // The background's copy is the canvas' size, made in bands of a quarter of it at most.
      assert.ok(o.frames >= 5 && o.frames < 20, `${what}: copies made in ${o.frames} frames`);
      assert.equal(o.stats.making, 0, `${what}: copies still being made`);
      assert.deepEqual(o.done, { worst: 0, mean: 0 }, `${what}: the canvas from the copies`);
      assert.ok(o.between.mean < 1,
                `${what}: frames while the copies are made: ${JSON.stringify(o.between)}`);
    });
    // The large pictures are copied where the canvas shows them (the background at the canvas'
    // size, the wide sprite's 730 x 480 inside it).
    assert.equal(out[0].stats.copyPixels, W * H + 150 * 112 + 730 * 480,
                 JSON.stringify(out[0].stats));
  } finally {
    await ctx.close();
  }
});

test("pictures let go of past the budget are sized to nothing after the frame, not in it", async () => {
  // Twenty pictures of 1792 x 1024 are past the budget of pictures kept; a frame that draws one
  // of them lets go of the ones drawn longest ago. Sizing a canvas to nothing takes a while, so
  // that is done after the frame.
  const svg = '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 448 256">' +
              '<rect width="448" height="256" fill="#f3c98b"/></svg>';
  fs.writeFileSync(path.join(work, "letgo.html"),
                   '<!doctype html><html><body style="margin:0"><canvas id="game"></canvas>' +
                   '<script src="/page.js"></script></body></html>');
  const ctx = await browser.createBrowserContext();
  try {
    const { page } = await openPage(ctx, server.url + "extra/letgo.html");
    const result = await page.evaluate(async (svg) => {
      window.FS = { readFile: () => new TextEncoder().encode(svg) };
      const made = [];
      const createElement = document.createElement.bind(document);
      document.createElement = (name) => {
        const e = createElement(name);
        if (name === "canvas") made.push(e);
        return e;
      };
      const handles = [];
      for (let i = 0; i < 20; i++) handles.push(BakePictures.picture(`/p${i}.svg`, 1792, 1024));
      while (BakePictures.pending() > 0) await new Promise((r) => setTimeout(r, 20));
      const empty = () => made.filter((c) => c.width === 0 && c.height === 0).length;
      const kept = BakePictures.stats().pixels;
      BakePictures.draw([0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 1, 1, 1,
                         1, handles[19], 0, 0, 1, 1, 448, 256, 1, 0, 0, 1, 640, 360, 1, 1, 1, 1]);
      const inFrame = empty();
      const letGo = kept - BakePictures.stats().pixels;
      const end = performance.now() + 5000;
      while (empty() * 1792 * 1024 < letGo && performance.now() < end)
        await new Promise((r) => setTimeout(r, 20));
      return { made: made.length, inFrame, letGo: letGo / (1792 * 1024), after: empty() };
    }, svg);
    assert.equal(result.made, 20, JSON.stringify(result));
    assert.ok(result.letGo >= 5, `pictures let go of: ${JSON.stringify(result)}`);
    assert.equal(result.inFrame, 0, `canvases sized to nothing in the frame: ${JSON.stringify(result)}`);
    assert.equal(result.after, result.letGo, `canvases sized to nothing after it: ${JSON.stringify(result)}`);
  } finally {
    await ctx.close();
  }
});
