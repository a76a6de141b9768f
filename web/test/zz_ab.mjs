import { serve, launch } from "./harness.mjs";
const dirs = process.argv.slice(2);
const servers = await Promise.all(dirs.map((d) => serve(d)));
const browser = await launch();
const res = dirs.map(() => []);
for (let i = 0; i < 9; i++) for (let k = 0; k < dirs.length; k++) {
  const ctx = await browser.createBrowserContext();
  const page = await ctx.newPage();
  await page.setViewport({ width: 1280, height: 720, deviceScaleFactor: 1 });
  const cdp = await page.createCDPSession();
  await cdp.send("Emulation.setCPUThrottlingRate", { rate: 4 });
  await page.goto(servers[k].url + "?seed=1", { waitUntil: "load" });
  await page.waitForFunction(() => window.bakeFirstFrameMs !== undefined, { timeout: 30000 });
  res[k].push(await page.evaluate(() => window.bakeFirstFrameMs));
  await ctx.close();
}
for (let k = 0; k < dirs.length; k++) { const s = res[k].sort((a,b)=>a-b); console.log(dirs[k], "median", s[4].toFixed(0), s.map(x=>x.toFixed(0)).join(" ")); }
await browser.close();
for (const s of servers) await s.close();
