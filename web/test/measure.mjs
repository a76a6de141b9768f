// The page's figures, measured in headless Chromium on this machine (scripts/web --measure):
// page weight (gzip -9), time from navigation to the first whole frame, the frame time (stepping
// plus drawing, in the page) of the busiest frames of each level while the whole-game script
// plays, and the tab's memory at the end of it. Prints one JSON object.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import { execFileSync } from "node:child_process";
import { repo, pageDir, serve, launch, openPage, settled } from "./harness.mjs";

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
  const times = frames.map(([, s, d]) => s + d).sort((a, b) => a - b);
  const q = (p) => times[Math.min(times.length - 1, Math.floor(p * times.length))];
  let worst = frames[0];
  for (const f of frames) if (f[1] + f[2] > worst[1] + worst[2]) worst = f;
  return { frames: times.length, median: q(0.5), p99: q(0.99), max: q(1),
           busiest: { scene: worst[0], stepMs: worst[1], drawMs: worst[2] } };
}

const server = await serve(pageDir);
const browser = await launch();
const result = { machine: `${os.cpus().length} cores, ${os.cpus()[0].model}`, weight: weight() };

const note = (text) => process.stderr.write(`measure: ${text}\n`);
note("first frames");
// Navigation to the first frame drawn with all its pictures, in a fresh context each time.
const firsts = [];
for (let i = 0; i < 5; i++) {
  const ctx = await browser.createBrowserContext();
  const { page } = await openPage(ctx, server.url + "?seed=1");
  await page.waitForFunction(() => window.bakeFirstFrameMs !== undefined, { timeout: 30000 });
  firsts.push(await page.evaluate(() => window.bakeFirstFrameMs));
  await ctx.close();
}
firsts.sort((a, b) => a - b);
result.firstFrameMs = { median: firsts[2], all: firsts };

// The whole game with every frame drawn and timed.
note("the whole game, every frame drawn");
{
  const { page } = await openPage(browser, server.url + "?script=assets/demo/whole-game.script&fast=1&measure=1");
  const state = await settled(page, 600000);
  const frames = await page.evaluate(() => window.bakeFrames);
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
    for (let i = 0; i < 5; i++) {
      const s = process.hrtime.bigint();
      execFileSync(process.env.BAKE_NATIVE, ["--seed", "1"],
                   { env: { ...env, BAKE_EXIT_AFTER_FIRST_FRAME: "1" }, stdio: "ignore", timeout: 30000 });
      starts.push(Number(process.hrtime.bigint() - s) / 1e6);
    }
    starts.sort((a, b) => a - b);
    native.windowFirstFrameMs = { median: starts[2], all: starts };
  } catch (e) {
    native.windowFirstFrameMs = `not measured: ${e.message}`;
  }
  result.native = native;
}

await browser.close();
await server.close();
console.log(JSON.stringify(result, null, 2));
