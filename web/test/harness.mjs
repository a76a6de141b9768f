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
};

// Serves `root` at / and `extra` (when given) at /extra/. Resolves to { url, close }.
export function serve(root, extra) {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, "http://127.0.0.1");
    let base = root;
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
      resolve({ url: `http://127.0.0.1:${port}/`, close: () => new Promise((r) => server.close(r)) });
    });
  });
}

export function chromiumPath() {
  for (const p of [process.env.BAKE_CHROMIUM, "/usr/bin/chromium", "/usr/bin/chromium-browser"])
    if (p && fs.existsSync(p)) return p;
  throw new Error("no Chromium found (install the Debian package chromium, or set BAKE_CHROMIUM)");
}

export async function launch() {
  return puppeteer.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: ["--no-sandbox", "--autoplay-policy=no-user-gesture-required", "--mute-audio",
           "--enable-features=WebAssemblyTailCall"],
  });
}

// A new page of 1280 x 720 CSS pixels at one device pixel each, with the page's console lines
// collected in `lines`; `init` (a function) runs in the page before any of its own scripts.
export async function openPage(browser, url, { init } = {}) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 720, deviceScaleFactor: 1 });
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
