// The real game window (SDL2): drawing, sound, mouse/touch/back-key input, the store link and the
// preferences folder. Also the offscreen renderer that makes screenshots in headless runs.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.hpp"

namespace bake {

// What the window tells a benchmark after each present.
struct PresentedFrame {
  int previews = 0;              // pictures drawn as a preview in the frame
  std::size_t textureBytes = 0;  // pixels of the picture textures held
  bool warmUpStarted = false;    // the other scenes' pictures are being put on disk
};

struct WindowOptions {
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  std::string screenshotDir;  // where the script's `screenshot` command writes; empty: off
  // The pictures shipped with the game (findShippedPictures), read where the user's picture
  // cache has none; empty: none.
  std::filesystem::path shippedPictures;
  // Closes the window as soon as the first frame is on the screen, after writing
  // "first frame presented" to stdout (start-up measurements). The environment variable
  // BAKE_EXIT_AFTER_FIRST_FRAME=1 does the same.
  bool exitAfterFirstFrame = false;
  // Pictures made on worker threads and kept in the user's cache folder between runs (off: on the
  // render thread alone, a band of rows per frame), and every scene's pictures put on disk ahead
  // of need, from the second frame on.
  bool backgroundPictures = true;
  bool warmUpPictures = true;
  // Called after every present (benchmarks).
  std::function<void(const PresentedFrame&)> onPresented;
  // The game's launch (set-up and first scene), run on a thread of its own once the window is
  // made, beside the renderer's set-up, and waited for before anything else reads the engine.
  // False: the window closes and runWindow returns 1. Empty: the engine is launched already.
  std::function<bool(Engine&)> launch;
};

// Called once per frame before the engine steps, with the engine; returns false when the script
// is over (the window then closes). Empty: the player plays.
using FrameDriver = std::function<bool(Engine&)>;

// Opens the window, installs the SDL audio device and store-link opener into the engine, and runs
// frames at the display's pace until the game quits or the window is closed. Returns the process
// exit code.
int runWindow(Engine& engine, const WindowOptions& options, const FrameDriver& driver);

// The folder for the game's settings, made if missing: $XDG_DATA_HOME/bakeshop/bakeshop (when
// absolute), else $HOME/.local/share/bakeshop/bakeshop, else what SDL_GetPrefPath gives.
struct PreferencesFolder {
  std::string folder;                 // empty: none could be made or written to
  std::vector<std::string> problems;  // each place that could not be used, and why
};
PreferencesFolder preferencesFolder();

// Draws the engine's current frame offscreen (no window, no X server) and writes PNG files, at its
// own size whatever the engine's screen size is. It also works while a window is open.
class ScreenshotRenderer {
 public:
  virtual ~ScreenshotRenderer() = default;
  // width x height pixels; `software` forces SDL's software renderer (same pixels everywhere).
  static std::unique_ptr<ScreenshotRenderer> create(Engine& engine, int width, int height,
                                                    bool software, std::string& error);
  virtual bool save(const std::string& pngPath, std::string& error) = 0;
};

}  // namespace bake
