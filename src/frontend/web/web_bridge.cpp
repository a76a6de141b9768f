/*
 * Holds both halves of each call into the page: an EM_JS function whose body is JavaScript, and a
 * C++ wrapper that the rest of the front end calls. Only numbers and pointers cross between them,
 * so text goes over as a pointer to zero-terminated UTF-8 and bools go as 0 or 1. Text coming back
 * is allocated in the module's memory and freed by takeString.
 */
#include "frontend/web/web_bridge.hpp"

#include <emscripten.h>

#include <cstdlib>

// Each EM_JS body runs in the page and calls the BakeWeb object of web/bakeshop-page.js.
// clang-format off
EM_JS(int, bake_js_canvas_width, (), { return BakeWeb.canvasWidth(); });
EM_JS(int, bake_js_canvas_height, (), { return BakeWeb.canvasHeight(); });
// The frame's commands are read in place from the module's memory (no view made per frame).
EM_JS(void, bake_js_draw, (const float* commands, int count), {
  BakeWeb.draw(HEAPF32, commands >> 2, count);
});
EM_JS(int, bake_js_picture, (const char* path, int w, int h), {
  return BakeWeb.picture(UTF8ToString(path), w, h);
});
EM_JS(int, bake_js_pending_pictures, (), { return BakeWeb.pendingPictures(); });
// The result is a fresh block owned by the caller. lengthBytesUTF8 does not count the terminating
// zero, hence the + 1; without it stringToUTF8 would cut off the end of the text.
EM_JS(char*, bake_js_picture_failure, (), {
  const v = BakeWeb.takePictureFailure();
  const n = lengthBytesUTF8(v) + 1;
  const p = _malloc(n);
  stringToUTF8(v, p, n);
  return p;
});
// `size` must point to three ints. HEAP32 is indexed in 4-byte steps, so the byte address is
// shifted right by 2: address 4096 is element 1024. When there is nothing to draw, the function
// returns before writing, and the caller's values stay as they were.
EM_JS(int, bake_js_text, (const char* text, int line, int wrap, int align, int bold, float r,
                          float g, float b, int* size), {
  const t = BakeWeb.text(UTF8ToString(text), line, wrap, align, bold != 0, r, g, b);
  if (!t) return -1;
  HEAP32[size >> 2] = t.width;
  HEAP32[(size >> 2) + 1] = t.height;
  HEAP32[(size >> 2) + 2] = t.linePixels;
  return t.handle;
});
EM_JS(void, bake_js_clear_texts, (), { BakeWeb.clearTexts(); });
// `loop != 0` and `streamed != 0` turn the ints back into real JavaScript booleans for the page.
EM_JS(void, bake_js_sound_play, (int source, const char* path, float volume, int loop,
                                 int streamed), {
  BakeWeb.soundPlay(source, UTF8ToString(path), volume, loop != 0, streamed != 0);
});
EM_JS(void, bake_js_sound_one_shot, (int source, const char* path, float volume), {
  BakeWeb.soundOneShot(source, UTF8ToString(path), volume);
});
EM_JS(void, bake_js_sound_stop, (int source), { BakeWeb.soundStop(source); });
EM_JS(void, bake_js_sound_gone, (int source), { BakeWeb.soundGone(source); });
// FS is Emscripten's virtual file system object, passed along so that the page's code can write
// the files where the game's ordinary file calls find them.
EM_JS(void, bake_js_restore_folder, (const char* prefix, const char* folder), {
  BakeWeb.restoreFolder(FS, UTF8ToString(prefix), UTF8ToString(folder));
});
EM_JS(void, bake_js_keep_begin, (), { BakeWeb.keepBegin(); });
// slice copies the bytes out of the module's memory. The page's copy therefore stays valid after
// the C++ string is freed or the memory grows.
EM_JS(void, bake_js_keep_file, (const char* name, const char* bytes, int size), {
  BakeWeb.keepFile(UTF8ToString(name), HEAPU8.slice(bytes, bytes + size));
});
EM_JS(int, bake_js_keep_end, (const char* prefix), {
  return BakeWeb.keepEnd(UTF8ToString(prefix)) ? 1 : 0;
});
EM_JS(char*, bake_js_query, (const char* name), {
  const v = BakeWeb.query(UTF8ToString(name));
  const n = lengthBytesUTF8(v) + 1;
  const p = _malloc(n);
  stringToUTF8(v, p, n);
  return p;
});
// A script path that is undefined or null becomes an empty text, so the length and copy calls
// below get a string.
EM_JS(char*, bake_js_fetched_script, (), {
  const v = BakeWeb.fetchedScript || "";
  const n = lengthBytesUTF8(v) + 1;
  const p = _malloc(n);
  stringToUTF8(v, p, n);
  return p;
});
// The languages the browser asks for, most wanted first ("de-AT,de,en").
EM_JS(char*, bake_js_browser_languages, (), {
  const v = (navigator.languages && navigator.languages.length ? navigator.languages
                                                                : [navigator.language || ""])
                .join(",");
  const n = lengthBytesUTF8(v) + 1;
  const p = _malloc(n);
  stringToUTF8(v, p, n);
  return p;
});
// The words of one of the page's covers (its element's <div>).
EM_JS(void, bake_js_cover_text, (const char* id, const char* text), {
  const words = document.querySelector("#" + UTF8ToString(id) + " > div");
  if (words) words.textContent = UTF8ToString(text);
});
EM_JS(void, bake_js_open_link, (const char* url), { BakeWeb.openLink(UTF8ToString(url)); });
EM_JS(void, bake_js_trace, (const char* json), { BakeWeb.trace(UTF8ToString(json)); });
EM_JS(void, bake_js_log, (int error, const char* text), {
  BakeWeb.log(error != 0, UTF8ToString(text));
});
EM_JS(void, bake_js_state, (const char* state), { BakeWeb.setState(UTF8ToString(state)); });
EM_JS(void, bake_js_capture, (const char* name), { BakeWeb.capture(UTF8ToString(name)); });
EM_JS(void, bake_js_frame_scene, (const char* scene), {
  BakeWeb.frameScene(UTF8ToString(scene));
});
EM_JS(void, bake_js_frame_time, (double stepMs, double drawMs), {
  BakeWeb.frameTime(stepMs, drawMs);
});
EM_JS(double, bake_js_random, (), { return BakeWeb.random(); });
// The typeof test allows for a page that defines no BakeApp, where naming it directly would throw.
// No BakeApp, or a `persisted` of null, gives -1; otherwise a true value gives 1 and a false one
// 0.
EM_JS(int, bake_js_progress_kept, (), {
  const p = typeof BakeApp === "undefined" ? null : BakeApp.persisted;
  return p === null ? -1 : (p ? 1 : 0);
});
// clang-format on

namespace bake::web {

namespace {
// Takes ownership of a block that an EM_JS function got from _malloc: it copies the text, then
// frees the block. Use it once per returned pointer, and only on such blocks. Null gives an empty
// string, and free accepts null.
std::string takeString(char* p) {
  std::string s = p ? p : "";
  std::free(p);
  return s;
}
}  // namespace

int canvasWidth() {
  return bake_js_canvas_width();
}
int canvasHeight() {
  return bake_js_canvas_height();
}
void drawCommands(const float* commands, int count) {
  bake_js_draw(commands, count);
}
int pictureHandle(const std::string& path, int width, int height) {
  return bake_js_picture(path.c_str(), width, height);
}
int pendingPictures() {
  return bake_js_pending_pictures();
}
std::string takePictureFailure() {
  return takeString(bake_js_picture_failure());
}
int textHandle(const std::string& text, int linePixels, int wrapPixels, int align, bool bold,
               float r, float g, float b, TextSize& size) {
  // The zeros are what the caller sees as the size when the handle is -1. The order is width,
  // height, line pixels, and must match both the writes in bake_js_text and the fields of
  // TextSize.
  int out[3] = {0, 0, 0};
  const int h =
      bake_js_text(text.c_str(), linePixels, wrapPixels, align, bold ? 1 : 0, r, g, b, out);
  size = {out[0], out[1], out[2]};
  return h;
}
void clearTexts() {
  bake_js_clear_texts();
}
void soundPlay(int source, const std::string& path, float volume, bool loop, bool streamed) {
  bake_js_sound_play(source, path.c_str(), volume, loop ? 1 : 0, streamed ? 1 : 0);
}
void soundOneShot(int source, const std::string& path, float volume) {
  bake_js_sound_one_shot(source, path.c_str(), volume);
}
void soundStop(int source) {
  bake_js_sound_stop(source);
}
void soundGone(int source) {
  bake_js_sound_gone(source);
}
void restoreFolder(const std::string& prefix, const std::string& folder) {
  bake_js_restore_folder(prefix.c_str(), folder.c_str());
}
bool keepFolder(const std::string& prefix,
                const std::vector<std::pair<std::string, std::string>>& files) {
  // The three calls form one transaction: begin, then each file, then end with the prefix, whose
  // answer is the result. An empty list still runs begin and end.
  bake_js_keep_begin();
  // The contents go with their size, so they may hold zero bytes. The name goes as a C string and
  // would end at its first zero.
  for (const auto& [name, bytes] : files)
    bake_js_keep_file(name.c_str(), bytes.data(), static_cast<int>(bytes.size()));
  return bake_js_keep_end(prefix.c_str()) != 0;
}
std::string queryParameter(const std::string& name) {
  return takeString(bake_js_query(name.c_str()));
}
std::string browserLanguages() {
  return takeString(bake_js_browser_languages());
}
void setCoverText(const std::string& cover, const std::string& text) {
  bake_js_cover_text(cover.c_str(), text.c_str());
}
std::string fetchedScriptPath() {
  return takeString(bake_js_fetched_script());
}
void openLink(const std::string& url) {
  bake_js_open_link(url.c_str());
}
void traceLine(const std::string& json) {
  bake_js_trace(json.c_str());
}
void logLine(bool error, const std::string& text) {
  bake_js_log(error ? 1 : 0, text.c_str());
}
void setState(const std::string& state) {
  bake_js_state(state.c_str());
}
void captureCanvas(const std::string& name) {
  bake_js_capture(name.c_str());
}
void frameTime(const std::string& scene, double stepMs, double drawMs) {
  // The scene's name crosses to the page only when it changes: a frame's record is two numbers.
  static std::string last;
  // `last` starts empty and lives for the whole run, so an empty scene name before any other is
  // not sent. The name has to go ahead of the times, so that the page can tell which scene they
  // belong to.
  if (scene != last) {
    last = scene;
    bake_js_frame_scene(scene.c_str());
  }
  bake_js_frame_time(stepMs, drawMs);
}
int progressKept() {
  return bake_js_progress_kept();
}
unsigned long long randomSeed() {
  // Two draws of 32 bits each.
  const auto hi = static_cast<unsigned long long>(bake_js_random() * 4294967296.0);
  // A draw from 0 up to but not including 1, times 2^32, fits in 32 bits: 0.5 becomes 2147483648.
  const auto lo = static_cast<unsigned long long>(bake_js_random() * 4294967296.0);
  // The halves share no bits after the shift, so the xor simply joins them: hi 1 and lo 2 give
  // 4294967298.
  return (hi << 32) ^ lo;
}

}  // namespace bake::web
