// What the browser tests and the measurements share: a static server on 127.0.0.1 for the built
// page (and a folder of extra files, such as scripts written by a test), and headless Chromium
// driven through puppeteer-core (the system's Chromium; nothing is downloaded).
import http from "node:http";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import puppeteer from "puppeteer-core";

export const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
export const pageDir = process.env.BAKE_WEB_PAGE || path.join(repo, "build/web/page");

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript",
  ".mjs": "text/javascript",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".ttf": "font/ttf",
  ".png": "image/png",
  ".script": "text/plain; charset=utf-8",
  ".svg": "image/svg+xml",
  ".webmanifest": "application/manifest+json",
};

// Serves `root` at / and `extra` (when given) at /extra/. Resolves to { url, close, server }.
// `root` may be a function, asked at each request (a test that swaps one version of the page for
// another); `seen`, when given, gets the path of every request.
export function serve(root, extra, seen) {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, "http://127.0.0.1");
    if (seen) seen(url.pathname);
    let base = typeof root === "function" ? root() : root;
    let rel = decodeURIComponent(url.pathname);
    if (extra && rel.startsWith("/extra/")) {
      base = extra;
      rel = rel.slice("/extra".length);
    }
    if (rel.endsWith("/")) rel += "index.html";
    const file = path.join(base, path.normalize(rel));
    if (!file.startsWith(base) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end("not found");
      return;
    }
    res.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => {
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      // Closing also ends the browser's kept-alive connections, so a test can take the server
      // away while a page is open.
      const close = () => new Promise((r) => { server.close(r); server.closeAllConnections(); });
      resolve({ url: `http://127.0.0.1:${port}/`, close });
    });
  });
}

export function chromiumPath() {
  for (const p of [process.env.BAKE_CHROMIUM, "/usr/bin/chromium", "/usr/bin/chromium-browser"])
    if (p && fs.existsSync(p)) return p;
  throw new Error("no Chromium found (install the Debian package chromium, or set BAKE_CHROMIUM)");
}

// `args` are further Chromium switches.
export async function launch(args = []) {
  return puppeteer.launch({
    executablePath: chromiumPath(),
    headless: true,
    // Chromium's sandbox cannot start as root (CI's machines); anyone else keeps it.
    args: [...(process.getuid?.() === 0 ? ["--no-sandbox"] : []),
           "--autoplay-policy=no-user-gesture-required", "--mute-audio", ...args],
  });
}

// A new page of 1280 x 720 CSS pixels at one device pixel each, with the page's console lines
// collected in `lines`; `init` (a function) runs in the page before any of its own scripts, and
// `throttle` slows the page's CPU that many times (Chromium's emulation of a slower device).
export async function openPage(browser, url, { init, throttle } = {}) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 720, deviceScaleFactor: 1 });
  if (throttle && throttle !== 1) {
    const cdp = await page.createCDPSession();
    await cdp.send("Emulation.setCPUThrottlingRate", { rate: throttle });
  }
  if (init) await page.evaluateOnNewDocument(init);
  const lines = [];
  page.on("console", (m) => lines.push(m.text()));
  page.on("pageerror", (e) => lines.push("pageerror: " + e.message));
  await page.goto(url, { waitUntil: "load" });
  return { page, lines };
}

// Waits until the page's state is no longer "loading" or "running"; returns the state.
export async function settled(page, timeoutMs) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const state = await page.evaluate(() => window.bakeState);
    if (state && state !== "loading" && state !== "running") return state;
    if (Date.now() > end) throw new Error(`the page is still "${state}" after ${timeoutMs} ms`);
    await new Promise((r) => setTimeout(r, 250));
  }
}

// How far apart two pictures (PNG data URLs) are, computed by the browser: the mean absolute
// difference per channel (0-255), and the pixels that differ by more than 48 in a channel from
// every pixel around the same place in the other picture (within one pixel), so that edges the
// two rasterisers smooth a little differently do not count, but a missing, misplaced or
// wrongly coloured picture does.
export async function difference(browser, a, b) {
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
export const MAX_MEAN = 3.0;
export const MAX_DIFFERING = 4000;
