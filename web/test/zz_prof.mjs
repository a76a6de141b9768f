import fs from "node:fs";
import { pageDir, serve, launch } from "./harness.mjs";
const server = await serve(pageDir);
const browser = await launch();
const agg = new Map();
let total = 0;
for (let run = 0; run < 3; run++) {
  const ctx = await browser.createBrowserContext();
  const page = await ctx.newPage();
  await page.setViewport({ width: 1280, height: 720, deviceScaleFactor: 1 });
  const cdp = await page.createCDPSession();
  await cdp.send("Emulation.setCPUThrottlingRate", { rate: 4 });
  await cdp.send("Profiler.enable");
  await cdp.send("Profiler.setSamplingInterval", { interval: 200 });
  await cdp.send("Profiler.start");
  await page.goto(server.url + "?seed=1", { waitUntil: "load" });
  await page.waitForFunction(() => window.bakeFirstFrameMs !== undefined, { timeout: 30000 });
  const ff = await page.evaluate(() => window.bakeFirstFrameMs);
  const { profile } = await cdp.send("Profiler.stop");
  console.log("first frame", ff);
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  const dt = profile.timeDeltas;
  const self = new Map();
  profile.samples.forEach((id, i) => self.set(id, (self.get(id) || 0) + (dt[i] || 0)));
  for (const [id, us] of self) {
    const n = byId.get(id);
    const name = `${n.callFrame.functionName || "(anon)"} ${n.callFrame.url.split("/").pop()}`;
    agg.set(name, (agg.get(name) || 0) + us / 1000 / 3);
    total += us / 1000 / 3;
  }
  await ctx.close();
}
console.log("total ms", total.toFixed(0));
[...agg].sort((a, b) => b[1] - a[1]).slice(0, 45).forEach(([k, v]) => console.log(v.toFixed(1), k));
await browser.close();
await server.close();
