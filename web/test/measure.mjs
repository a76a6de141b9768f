// The page's figures, measured in headless Chromium on this machine (scripts/web --measure):
// page weight (gzip -9), time from navigation to the first whole frame, the frame time (stepping
// plus drawing, in the page) of every frame while the whole-game script plays (over all of it,
// and the busiest frames of each level), and the tab's memory at the end of it. Prints one JSON
// object.
//   --throttle N   slows the page's CPU N times (Chromium's emulation; 4 is a cheap phone)
//   --quick        fewer first-frame runs and only the script's first part (for CI)
//   --json FILE    writes the JSON object to FILE instead of printing it
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import { execFileSync } from "node:child_process";
import { repo, pageDir, serve, launch, openPage, settled } from "./harness.mjs";

function usage(problem) {
  process.stderr.write(`measure: ${problem}\nusage: node measure.mjs [--throttle N] [--quick] [--json FILE]\n`);
  process.exit(2);
}
let throttle = 1;
let quick = false;
let jsonFile = null;
for (let i = 2; i < process.argv.length; i++) {
  const arg = process.argv[i];
  if (arg === "--quick") {
    quick = true;
  } else if (arg === "--throttle") {
    const value = process.argv[++i];
    throttle = Number(value);
    if (!(throttle >= 1 && throttle <= 100)) usage(`--throttle needs a rate from 1 to 100, not "${value}"`);
  } else if (arg === "--json" && i + 1 < process.argv.length) {
    jsonFile = path.resolve(process.env.BAKE_CALLER_DIR || process.cwd(), process.argv[++i]);
  } else {
    usage(`unknown option "${arg}"`);
  }
}
const firstFrameRuns = quick ? 3 : 9;
// The quick run plays the whole-game script's first game seconds (the main menu, the level
// selection and most of the first scene of level 1).
const quickSeconds = 40;

const levels = {
  menu: ["mainmenu", "selection"],
  level1: ["donutmixing", "fridgescene", "donutcutting", "donutbaking", "donutdecoration"],
  level2: ["cupmixing", "mouldingcup", "cupbaking", "cupdecoration"],
  level3: ["cashcounter", "finalscene"],
};

function files(dir) {
  return fs.readdirSync(dir, { withFileTypes: true }).flatMap((e) =>
    e.isDirectory() ? files(path.join(dir, e.name)) : [path.join(dir, e.name)]);
}

function weight() {
  const out = { files: {}, raw: 0, gzip: 0 };
  for (const f of files(pageDir)) {
    const bytes = fs.readFileSync(f);
    const gz = zlib.gzipSync(bytes, { level: 9 }).length;
    out.files[path.relative(pageDir, f)] = { raw: bytes.length, gzip: gz };
    out.raw += bytes.length;
    out.gzip += gz;
  }
  return out;
}

function rssOfRenderers(browser) {
  // The renderer processes are children of the browser process.
  const root = browser.process().pid;
  let total = 0;
  for (const pid of fs.readdirSync("/proc").filter((p) => /^\d+$/.test(p))) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, "utf8");
      const ppid = Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
      const cmd = fs.readFileSync(`/proc/${pid}/cmdline`, "utf8");
      if (ppid !== root && !cmd.includes("--type=renderer")) continue;
      if (!cmd.includes("--type=renderer")) continue;
      const m = fs.readFileSync(`/proc/${pid}/status`, "utf8").match(/VmRSS:\s+(\d+) kB/);
      if (m) total += Number(m[1]) * 1024;
    } catch (e) { /* gone */ }
  }
  return total;
}

function summary(frames) {
  if (frames.length === 0) return null;
  const times = frames.map(([, s, d]) => s + d).sort((a, b) => a - b);
  const q = (p) => times[Math.min(times.length - 1, Math.floor(p * times.length))];
  let worst = frames[0];
  for (const f of frames) if (f[1] + f[2] > worst[1] + worst[2]) worst = f;
  return { frames: times.length, median: q(0.5), p99: q(0.99), max: q(1),
           busiest: { scene: worst[0], stepMs: worst[1], drawMs: worst[2] } };
}

// Every frame of the run at once; a scene's first frame (the step that loads it) is counted
// apart, since a scene switch is measured by the native benchmarks.
function overall(frames) {
  const budget = 1000 / 60;
  const times = frames.map(([, s, d]) => s + d);
  const sorted = [...times].sort((a, b) => a - b);
  const q = (p) => sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
  let worst = 0;
  let over = 0;
  let overAfterFirst = 0;
  for (let i = 0; i < frames.length; i++) {
    if (times[i] > times[worst]) worst = i;
    if (times[i] <= budget) continue;
    over++;
    if (i > 0 && frames[i][0] === frames[i - 1][0]) overAfterFirst++;
  }
  return { count: frames.length, median: q(0.5), p99: q(0.99), worst: times[worst],
           worstScene: frames.length ? frames[worst][0] : "", over16_7: over,
           over16_7AfterFirst: overAfterFirst };
}

// The first `seconds` of a script's waits, cut at a line.
function scriptPart(text, seconds) {
  const kept = [];
  let waited = 0;
  for (const line of text.split("\n")) {
    const wait = line.match(/^\s*wait\s+([0-9.]+)/);
    if (wait) waited += Number(wait[1]);
    if (waited > seconds) break;
    kept.push(line);
  }
  return kept.join("\n") + "\n";
}

const extra = fs.mkdtempSync(path.join(os.tmpdir(), "bakeshop-measure-"));
const wholeGame = "assets/demo/whole-game.script";
let script = wholeGame;
if (quick) {
  fs.writeFileSync(path.join(extra, "quick.script"),
                   scriptPart(fs.readFileSync(path.join(repo, wholeGame), "utf8"), quickSeconds));
  script = "extra/quick.script";
}
const server = await serve(pageDir, extra);
const browser = await launch();
const result = { machine: `${os.cpus().length} cores, ${os.cpus()[0].model}`, throttle, quick,
                 weight: weight() };

const note = (text) => process.stderr.write(`measure: ${text}\n`);
note("first frames");
// Navigation to the first frame drawn with all its pictures, in a fresh context each time.
const firsts = [];
for (let i = 0; i < firstFrameRuns; i++) {
  const ctx = await browser.createBrowserContext();
  const { page } = await openPage(ctx, server.url + "?seed=1", { throttle });
  await page.waitForFunction(() => window.bakeFirstFrameMs !== undefined, { timeout: 30000 });
  firsts.push(await page.evaluate(() => window.bakeFirstFrameMs));
  await ctx.close();
}
firsts.sort((a, b) => a - b);
result.firstFrameMs = { median: firsts[Math.floor(firsts.length / 2)], all: firsts };

// The whole game with every frame drawn and timed.
note(quick ? `the whole game's first ${quickSeconds} s, every frame drawn` : "the whole game, every frame drawn");
{
  const { page } = await openPage(browser, `${server.url}?script=${script}&fast=1&measure=1`, { throttle });
  const state = await settled(page, 3600000);
  const frames = await page.evaluate(() => window.bakeFrames);
  result.frames = overall(frames);
  result.frameMs = { state };
  for (const [name, scenes] of Object.entries(levels))
    result.frameMs[name] = summary(frames.filter(([s]) => scenes.includes(s)));
  const metrics = await page.metrics();
  result.memory = {
    jsHeapUsed: metrics.JSHeapUsedSize,
    jsHeapTotal: metrics.JSHeapTotalSize,
    wasmMemory: await page.evaluate(() => (typeof wasmMemory !== "undefined" ? wasmMemory.buffer.byteLength : 0)),
    rendererRss: rssOfRenderers(browser),
  };
}

// The native build beside it: the headless run of the same script (no drawing), and the
// window's start to its first presented frame on SDL's offscreen driver.
if (process.env.BAKE_NATIVE && fs.existsSync(process.env.BAKE_NATIVE)) {
  note("the native build");
  const env = { ...process.env, SDL_AUDIODRIVER: "dummy", SDL_VIDEODRIVER: "offscreen" };
  const t0 = process.hrtime.bigint();
  execFileSync(process.env.BAKE_NATIVE, ["--headless", "--script", path.join(repo, "assets/demo/whole-game.script")],
               { env, stdio: "ignore" });
  const t1 = process.hrtime.bigint();
  const native = { headlessWholeGameMs: Number(t1 - t0) / 1e6 };
  try {
    const starts = [];
    for (let i = 0; i < firstFrameRuns; i++) {
      const s = process.hrtime.bigint();
      execFileSync(process.env.BAKE_NATIVE, ["--seed", "1"],
                   { env: { ...env, BAKE_EXIT_AFTER_FIRST_FRAME: "1" }, stdio: "ignore", timeout: 30000 });
      starts.push(Number(process.hrtime.bigint() - s) / 1e6);
    }
    starts.sort((a, b) => a - b);
    native.windowFirstFrameMs = { median: starts[Math.floor(starts.length / 2)], all: starts };
  } catch (e) {
    native.windowFirstFrameMs = `not measured: ${e.message}`;
  }
  result.native = native;
}

await browser.close();
await server.close();
fs.rmSync(extra, { recursive: true, force: true });
if (jsonFile) fs.writeFileSync(jsonFile, JSON.stringify(result, null, 2) + "\n");
else console.log(JSON.stringify(result, null, 2));
