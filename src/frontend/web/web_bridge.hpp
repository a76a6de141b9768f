// The calls from the game into its page (web/bakeshop-page.js, the `BakeWeb` object): the canvas,
// pictures, text, sound, storage and the page's own controls. Only the web front end includes
// this; every call goes straight to the browser on the one main thread.
#pragma once

#include <string>
#include <vector>

namespace bake::web {

// ---- the canvas ----
// The canvas's size in device pixels (it fills the page).
int canvasWidth();
int canvasHeight();
// Runs a frame's drawing commands (see DrawCommand in web_drawer.hpp).
void drawCommands(const float* commands, int count);

// ---- pictures: SVG files rasterised by the browser at a pixel size ----
// A handle for the picture of the SVG file `path` (in the virtual file system) fitted into a box
// of width x height device pixels. The browser decodes the file once; until it has, the handle
// is pending and draws nothing.
int pictureHandle(const std::string& path, int width, int height);
// Pictures whose files are still being decoded.
int pendingPictures();
// The file of a picture the browser could not draw since the last call; empty when none.
std::string takePictureFailure();

// ---- text in the game's font ----
struct TextSize {
  int width = 0;
  int height = 0;
  int linePixels = 0;
};
// A handle for `text` in lines `linePixels` high, wrapped at `wrapPixels` (0: only at '\n'),
// aligned 0 left, 1 centre, 2 right, in colour r g b (0..1). -1: nothing to draw.
int textHandle(const std::string& text, int linePixels, int wrapPixels, int align, bool bold,
               float r, float g, float b, TextSize& size);
// Forgets every text picture (a page that has shown very many texts starts afresh).
void clearTexts();

// ---- sound ----
void soundPlay(int source, const std::string& path, float volume, bool loop, bool streamed);
void soundOneShot(int source, const std::string& path, float volume);
void soundStop(int source);
void soundGone(int source);

// ---- storage and the page ----
// Writes every file kept in the page's storage under `prefix` into `folder`.
void restoreFolder(const std::string& prefix, const std::string& folder);
// Keeps `files` (name and bytes) in the page's storage under `prefix`, dropping the others kept
// there; false (and nothing lost in memory) when the storage refuses.
bool keepFolder(const std::string& prefix,
                const std::vector<std::pair<std::string, std::string>>& files);
// A query parameter of the page's address; empty when it has none.
std::string queryParameter(const std::string& name);
// The languages the browser asks for, most wanted first, separated by commas.
std::string browserLanguages();
// Puts `text` as the words of the page's cover with the element id `cover` ("turn").
void setCoverText(const std::string& cover, const std::string& text);
// Where the page put the script it fetched (empty: none was fetched).
std::string fetchedScriptPath();
void openLink(const std::string& url);
// One trace event (a JSON object) to the console and window.bakeTrace.
void traceLine(const std::string& json);
void logLine(bool error, const std::string& text);
// The page's state, for people and tests: "running", "done", "failed: ...", "goodbye".
void setState(const std::string& state);
// Hands a PNG of the canvas as it is now to the page (window.bakeScreenshots[name]).
void captureCanvas(const std::string& name);
// One frame's time of stepping and drawing, in milliseconds (window.bakeFrames).
void frameTime(const std::string& scene, double stepMs, double drawMs);
// Whether the browser agreed to keep the page's storage: 1 yes, 0 no, -1 not known (yet).
int progressKept();
// A fresh seed from the browser's random source.
unsigned long long randomSeed();

}  // namespace bake::web
