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
import { repo, pageDir, serve, launch, openPage, settled } from "./harness.mjs";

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
// `context` (a new browser context when not given), fast; returns its trace and screenshots.
async function pageRun(scriptFile, { query = "", context } = {}) {
  const ctx = context || await browser.createBrowserContext();
  try {
    const script = scriptFile.startsWith("assets/") ? scriptFile : "extra/" + path.basename(scriptFile);
    const { page, lines } = await openPage(ctx, `${server.url}?script=${script}&fast=1${query}`);
    const state = await settled(page, 240000);
    assert.equal(state, "done", `the page ended "${state}":\n${lines.slice(-20).join("\n")}`);
    const run = await page.evaluate(() => ({ trace: window.bakeTrace, shots: window.bakeScreenshots }));
    await page.close();
    return run;
  } finally {
    if (!context) await ctx.close();
  }
}

// How far apart two pictures (PNG data URLs) are, computed by the browser: the mean absolute
// difference per channel (0-255), and the pixels that differ by more than 48 in a channel from
// every pixel around the same place in the other picture (within one pixel), so that edges the
// two rasterisers smooth a little differently do not count, but a missing, misplaced or
// wrongly coloured picture does.
async function difference(a, b) {
  const ctx = await browser.createBrowserContext();
  try {
    const page = await ctx.newPage();
    return await page.evaluate(async (a, b) => {
      const pixels = async (url) => {
        const img = new Image();
        img.src = url;
        await img.decode();
        const c = document.createElement("canvas");
        c.width = img.width;
        c.height = img.height;
        const g = c.getContext("2d");
        g.drawImage(img, 0, 0);
        return g.getImageData(0, 0, c.width, c.height);
      };
      const [p, q] = [await pixels(a), await pixels(b)];
      if (p.width !== q.width || p.height !== q.height)
        return { sameSize: false, size: [p.width, p.height, q.width, q.height] };
      const w = p.width, h = p.height;
      let total = 0;
      for (let i = 0; i < p.data.length; i++) total += Math.abs(p.data[i] - q.data[i]);
      const near = (x, y) => {
        const i = (y * w + x) * 4;
        for (let dy = -1; dy <= 1; dy++) {
          for (let dx = -1; dx <= 1; dx++) {
            const nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
            const j = (ny * w + nx) * 4;
            let worst = 0;
            for (let k = 0; k < 4; k++) worst = Math.max(worst, Math.abs(p.data[i + k] - q.data[j + k]));
            if (worst <= 48) return true;
          }
        }
        return false;
      };
      let differing = 0;
      for (let y = 0; y < h; y++) for (let x = 0; x < w; x++) if (!near(x, y)) differing++;
      return { sameSize: true, mean: total / p.data.length, differing };
    }, a, b);
  } finally {
    await ctx.close();
  }
}

// A picture off by this much fails: a missing sprite of one world unit (about 120 x 120 pixels
// at 720p) is over 10000 pixels; the two rasterisers differ on about 1600 edge pixels.
const MAX_MEAN = 3.0;
const MAX_DIFFERING = 4000;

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
  const d = await difference(run.shots["mainmenu.png"], reference);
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
