// The game's window: SDL video, the renderer, sound, input and the frame loop.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include <SDL.h>

#include "frontend/sdl/image_library.hpp"
#include "frontend/sdl/mixer_audio.hpp"
#include "frontend/sdl/picture_workers.hpp"
#include "frontend/sdl/scene_drawer.hpp"
#include "frontend/sdl/sdl_frontend.hpp"
#include "frontend/sdl/sdl_handles.hpp"
#include "frontend/sdl/sdl_input.hpp"
#include "frontend/sdl/text_library.hpp"
#include "platform/services/app.hpp"
#include "platform/services/store_link.hpp"

namespace bake {

// Made at build time (cmake/desktop_identity.cmake): the desktop entry's id and the game's icon.
std::string_view desktopId();
std::string_view windowIconSvg();

namespace {

constexpr float kMaxFrameSeconds = 0.1f;

// A dock ties the window to the desktop entry by the window's X11 class and Wayland app id, which
// SDL takes from these variables when its video starts; a class the user set is kept.
void nameWindowClass() {
  const std::string id(desktopId());
  setenv("SDL_VIDEO_X11_WMCLASS", id.c_str(), 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", id.c_str(), 0);
}

// The game's icon on the window (the desktop's task switcher and title bar), drawn from its SVG.
void setWindowIcon(SDL_Window* window, Log& log) {
  constexpr int kIconSize = 128;
  const std::string_view svg = windowIconSvg();
  std::string error;
  const ImageLibrary* image = ImageLibrary::get(error);
  if (!image) {
    log.info("no window icon: " + error);
    return;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  SurfacePtr icon(rw ? image->LoadSizedSVG_RW(rw, kIconSize, kIconSize) : nullptr);
  if (rw) SDL_RWclose(rw);
  if (!icon) {
    log.info(std::string("no window icon: ") + SDL_GetError());
    return;
  }
  SDL_SetWindowIcon(window, icon.get());
}

// An environment variable set to anything but "" or "0".
bool envFlag(const char* name) {
  const char* env = std::getenv(name);
  return env && std::strcmp(env, "") != 0 && std::strcmp(env, "0") != 0;
}

bool exitAfterFirstFrameWanted(const WindowOptions& options) {
  return options.exitAfterFirstFrame || envFlag("BAKE_EXIT_AFTER_FIRST_FRAME");
}

// Start-up marks for bench/startup_time: with BAKE_STARTUP_MARKS=1, each step on the way to the
// first frame writes "startup mark NAME NS" (steady-clock nanoseconds) to stdout.
class StartupMarks {
 public:
  explicit StartupMarks(bool on) : on_(on) {}
  void mark(const char* name) const {
    if (!on_) return;
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count();
    std::printf("startup mark %s %lld\n", name, static_cast<long long>(ns));
  }

 private:
  bool on_;
};

// Work on a thread of its own, started once; wait() joins it and passes on what it threw.
class Beside {
 public:
  Beside() = default;
  ~Beside() {
    if (thread_.joinable()) thread_.join();
  }
  Beside(const Beside&) = delete;
  Beside& operator=(const Beside&) = delete;
  void start(std::function<void()> work) {
    thread_ = std::thread([this, work = std::move(work)] {
      try {
        work();
      } catch (...) {
        thrown_ = std::current_exception();
      }
    });
  }
  bool started() const { return thread_.joinable(); }
  void wait() {
    if (thread_.joinable()) thread_.join();
    if (thrown_) std::rethrow_exception(std::exchange(thrown_, nullptr));
  }

 private:
  std::thread thread_;
  std::exception_ptr thrown_;
};

// Video stays up while the window exists, sound while the mixer device is installed. The X11
// EGL choice is a hint SDL reads when its video starts, so it is set before.
class VideoUse {
 public:
  explicit VideoUse(bool egl) {
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, egl ? "1" : "0");
    ok_ = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
  }
  ~VideoUse() {
    if (ok_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
  VideoUse(const VideoUse&) = delete;
  VideoUse& operator=(const VideoUse&) = delete;
  bool ok() const { return ok_; }

 private:
  bool ok_ = false;
};

// Puts the engine back as it was (silent sound, no store opener) when the window closes, so
// sound sources that go away later do not reach a closed mixer.
class Installed {
 public:
  Installed(Engine& engine) : engine_(&engine) {
    if (auto audio = MixerAudio::open(engine)) {
      audio->takeOver();
      engine.addService<AudioDevice>(std::move(audio));
      mixer_ = true;
    }
    if (auto* link = engine.findService<StoreLink>()) {
      link->setOpener([e = &engine](const std::string& url) {
        if (SDL_OpenURL(url.c_str()) != 0)
          e->log().error("cannot open \"" + url + "\": " + SDL_GetError());
      });
    }
  }
  ~Installed() {
    if (mixer_) engine_->addService<AudioDevice>(std::make_shared<AudioDevice>());
    if (auto* link = engine_->findService<StoreLink>()) link->setOpener(nullptr);
  }
  Installed(const Installed&) = delete;
  Installed& operator=(const Installed&) = delete;

 private:
  Engine* engine_;
  bool mixer_ = false;
};

// The window with its renderer, and the video subsystem under both (members go in reverse order).
struct Screen {
  std::optional<VideoUse> video;
  WindowPtr window;
  RendererPtr renderer;

  void close() {
    renderer.reset();
    window.reset();
    video.reset();
  }
};

// Opens video, the window and a renderer. On X11, OpenGL through EGL starts markedly faster than
// through GLX, so EGL is asked for first; a machine without it starts video again with GLX, and
// one without accelerated OpenGL draws with the software renderer. The window is made for OpenGL
// from the start: otherwise the OpenGL renderer makes it again. `windowOpened` is called once a
// window is made, before its renderer. False, with the error logged, when there is no window at
// all.
bool openScreen(Screen& screen, int width, int height, bool fullscreen,
                const std::function<Log&()>& log, const StartupMarks& marks,
                const std::function<void()>& windowOpened) {
  constexpr Uint32 kAccelerated = SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC;
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  const auto open = [&](bool egl, Uint32 windowFlags) {
    screen.close();
    screen.video.emplace(egl);
    if (!screen.video->ok()) return false;
    marks.mark("video_started");
    screen.window.reset(SDL_CreateWindow("Bake Shop", SDL_WINDOWPOS_CENTERED,
                                         SDL_WINDOWPOS_CENTERED, width, height, windowFlags));
    if (screen.window) marks.mark("window_opened");
    if (screen.window && windowOpened) windowOpened();
    return screen.window != nullptr;
  };
  for (const bool egl : {true, false}) {
    if (!open(egl, flags | SDL_WINDOW_OPENGL)) continue;
    screen.renderer.reset(SDL_CreateRenderer(screen.window.get(), -1, kAccelerated));
    if (screen.renderer) return true;
  }
  const std::string why = SDL_GetError();
  if (!open(false, flags)) {
    log().error(screen.video->ok() ? "cannot open the window: " + std::string(SDL_GetError())
                                   : "cannot start SDL video: " + std::string(SDL_GetError()));
    return false;
  }
  log().info("no accelerated renderer (" + why + "); drawing with the software renderer");
  screen.renderer.reset(SDL_CreateRenderer(screen.window.get(), -1, SDL_RENDERER_SOFTWARE));
  if (!screen.renderer) {
    log().error(std::string("cannot draw in the window: ") + SDL_GetError());
    return false;
  }
  return true;
}

void toggleFullscreen(SDL_Window* window) {
  const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace

int runWindow(Engine& engine, const WindowOptions& options, const FrameDriver& driver) {
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // fingers come as finger events only
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  nameWindowClass();

  const bool exitAfterFirst = exitAfterFirstFrameWanted(options);
  const StartupMarks marks(envFlag("BAKE_STARTUP_MARKS"));
  marks.mark("window_entered");
  int width = options.width, height = options.height;
  if (width < 1 || height < 1) {
    engine.log().error("window size " + std::to_string(width) + "x" + std::to_string(height) +
                       " is not a size; opening 1280x720");
    width = 1280;
    height = 720;
  }
  // The picture workers start once the window is made (a process with more threads pays more for
  // the libraries SDL's video loads) and, at the window's size, get the running scene's pictures
  // ready while the renderer is set up (a full screen's size is known only with its renderer).
  std::unique_ptr<PictureWorkers> workers;
  const auto startWorkers = [&] {
    if (!options.backgroundPictures || workers) return;
    if (!options.fullscreen)
      engine.setScreenSize({static_cast<float>(width), static_cast<float>(height)});
    workers = PictureCache::windowWorkers(engine, !options.fullscreen, options.shippedPictures);
  };
  // The game's launch runs beside the renderer's set-up, on a thread that then starts the
  // workers; the engine is that thread's alone until it is joined. (Beside SDL's video start
  // instead, a second thread made video 5 ms slower to start even on four processors.)
  bool launched = !options.launch;
  Beside launch;
  const auto windowOpened = [&] {
    if (!options.launch) return startWorkers();
    if (launch.started()) return;
    launch.start([&] {
      launched = options.launch(engine);
      if (launched) startWorkers();
    });
  };
  const auto log = [&]() -> Log& {
    launch.wait();
    return engine.log();
  };
  Screen screen;
  const bool opened =
      openScreen(screen, width, height, options.fullscreen, log, marks, windowOpened);
  if (opened) marks.mark("renderer_made");
  launch.wait();
  if (!opened || !launched) return 1;
  startWorkers();  // when the software renderer had to make the window again
  SDL_Window* const window = screen.window.get();
  SDL_Renderer* const renderer = screen.renderer.get();
  SDL_SetWindowMinimumSize(window, 320, 180);

  // Sound and the store link are installed after the first frame is on the screen: opening the
  // sound device and loading the clips that are already playing can wait a frame. So do the
  // window's icon (an SVG to rasterise), loading the text library (so the first text does not
  // wait for it) and the warm-up of the other scenes' pictures.
  std::optional<Installed> installed;
  SceneDrawer drawer(renderer, engine);
  drawer.setProgressive(true);
  if (workers) drawer.pictures().startInWindow(std::move(workers));
  InputTranslator translator;
  auto* app = engine.findService<App>();

  // Without working vsync (some X servers) frames are paced to the display's rate.
  SDL_DisplayMode mode;
  const int rate = SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0
                       ? mode.refresh_rate
                       : 60;
  const double frameTarget = 1.0 / rate;
  const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 last = SDL_GetPerformanceCounter();
  bool first = true;
  bool cursorShown = true;
  SDL_ShowCursor(SDL_ENABLE);

  const auto syncSizes = [&] {
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    if (SDL_GetRendererOutputSize(renderer, &pw, &ph) != 0 || pw <= 0 || ph <= 0) {
      pw = ww;
      ph = wh;
    }
    const Vec2 pixels{static_cast<float>(pw), static_cast<float>(ph)};
    translator.setSizes({static_cast<float>(ww), static_cast<float>(wh)}, pixels);
    engine.setScreenSize(pixels);
  };

  for (;;) {
    syncSizes();
    bool closed = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) {
        closed = true;
      } else if (event.type == SDL_KEYDOWN && event.key.keysym.scancode == SDL_SCANCODE_F11) {
        if (!event.key.repeat) toggleFullscreen(window);
      } else {
        translator.handle(event, engine.input());
      }
    }
    if (closed) break;

    const Uint64 now = SDL_GetPerformanceCounter();
    float dt = first ? static_cast<float>(frameTarget)
                     : static_cast<float>(static_cast<double>(now - last) / ticks);
    last = now;
    if (!(dt >= 0.0f)) dt = 0.0f;
    if (dt > kMaxFrameSeconds) dt = kMaxFrameSeconds;

    if (driver && !driver(engine)) break;
    engine.step(dt, dt);
    if (app && app->quitRequested()) break;

    if (engine.input().cursorVisible() != cursorShown) {
      cursorShown = engine.input().cursorVisible();
      SDL_ShowCursor(cursorShown ? SDL_ENABLE : SDL_DISABLE);
    }
    syncSizes();
    if (first) marks.mark("engine_stepped");
    drawer.draw();
    if (first) marks.mark("drawn");
    SDL_RenderPresent(renderer);
    if (options.onPresented)
      options.onPresented({drawer.pictures().previewsThisFrame(), drawer.pictures().textureBytes(),
                           drawer.pictures().warmUpStarted()});
    if (first && exitAfterFirst) {
      std::fputs("first frame presented\n", stdout);
      std::fflush(stdout);
      break;
    }
    if (first) {
      installed.emplace(engine);
      setWindowIcon(window, engine.log());
      std::string textLibraryError;  // reported by the text cache if a text is ever drawn
      TextLibrary::get(textLibraryError);
      if (options.backgroundPictures && options.warmUpPictures) drawer.pictures().warmUp();
    }
    first = false;

    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / ticks;
    if (spent < frameTarget * 0.9) SDL_Delay(static_cast<Uint32>((frameTarget - spent) * 1000.0));
  }
  SDL_ShowCursor(SDL_ENABLE);
  return 0;
}

}  // namespace bake
