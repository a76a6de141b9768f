// The game's window: SDL video, the renderer, sound, input and the frame loop.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <SDL.h>

#include "platform/frontend/sdl/mixer_audio.hpp"
#include "platform/frontend/sdl/scene_drawer.hpp"
#include "platform/frontend/sdl/sdl_frontend.hpp"
#include "platform/frontend/sdl/sdl_input.hpp"
#include "platform/services/app.hpp"
#include "platform/services/store_link.hpp"

namespace bake {

namespace {

// Longest step handed to the game: after a stall of two seconds it still moves on by 0.1 only.
constexpr float kMaxFrameSeconds = 0.1f;

bool exitAfterFirstFrameWanted(const WindowOptions& options) {
  if (options.exitAfterFirstFrame) return true;
  const char* env = std::getenv("BAKE_EXIT_AFTER_FIRST_FRAME");
  // An unset, empty or "0" variable means no; any other text means yes.
  return env && std::strcmp(env, "") != 0 && std::strcmp(env, "0") != 0;
}

// Video stays up while the window exists, sound while the mixer device is installed.
class VideoUse {
 public:
  // SDL counts users of a subsystem, so only a successful start is matched by a quit.
  VideoUse() : ok_(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) {}
  ~VideoUse() {
    if (ok_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
  VideoUse(const VideoUse&) = delete;
  VideoUse& operator=(const VideoUse&) = delete;
  bool ok() const { return ok_; }

 private:
  bool ok_;
};

// Puts the engine back as it was (silent sound, no store opener) when the window closes, so
// sound sources that go away later do not reach a closed mixer.
class Installed {
 public:
  Installed(Engine& engine) : engine_(&engine) {
    // If the mixer cannot open, the engine keeps the audio device it has. takeOver has to come
    // first, as the move below leaves `audio` null.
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
    // A plain AudioDevice goes in only where the mixer was put; the opener is cleared in either
    // case.
    if (mixer_) engine_->addService<AudioDevice>(std::make_shared<AudioDevice>());
    if (auto* link = engine_->findService<StoreLink>()) link->setOpener(nullptr);
  }
  Installed(const Installed&) = delete;
  Installed& operator=(const Installed&) = delete;

 private:
  Engine* engine_;
  bool mixer_ = false;
};

// Tries up to three renderers in turn, accelerated with the EGL hint, accelerated without it, then
// software, and returns null only when the last fails too.
RendererPtr makeRenderer(SDL_Window* window, Log& log) {
  constexpr Uint32 kAccelerated = SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC;
  // On X11, OpenGL through EGL starts markedly faster than through GLX; a machine without EGL
  // gets GLX on the second try.
  SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
  RendererPtr r(SDL_CreateRenderer(window, -1, kAccelerated));
  if (r) return r;
  SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "0");
  r.reset(SDL_CreateRenderer(window, -1, kAccelerated));
  if (r) return r;
  log.info(std::string("no accelerated renderer (") + SDL_GetError() +
           "); drawing with the software renderer");
  r.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE));
  return r;
}

void toggleFullscreen(SDL_Window* window) {
  const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace

// Opens the window and runs frames until it is closed, the driver returns false, the App asks to
// quit or the first-frame exit applies; these return 0, a failed start of video, window or
// renderer returns 1. A frame goes: sizes, events, driver, engine step, sizes again, draw,
// present, wait.
int runWindow(Engine& engine, const WindowOptions& options, const FrameDriver& driver) {
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // fingers come as finger events only
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // SDL reads this when the renderer is made and the next one when a texture is made, so both are
  // set before either exists.
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");

  // The locals from here on are destroyed in reverse: the drawer's textures before the renderer,
  // the renderer before the window, and video last.
  VideoUse video;
  if (!video.ok()) {
    engine.log().error(std::string("cannot start SDL video: ") + SDL_GetError());
    return 1;
  }
  int width = options.width, height = options.height;
  if (width < 1 || height < 1) {
    engine.log().error("window size " + std::to_string(width) + "x" + std::to_string(height) +
                       " is not a size; opening 1280x720");
    width = 1280;
    height = 720;
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  WindowPtr window(SDL_CreateWindow("Bake Shop", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    width, height, flags));
  if (!window) {
    engine.log().error(std::string("cannot open the window: ") + SDL_GetError());
    return 1;
  }
  SDL_SetWindowMinimumSize(window.get(), 320, 180);
  RendererPtr renderer = makeRenderer(window.get(), engine.log());
  if (!renderer) {
    engine.log().error(std::string("cannot draw in the window: ") + SDL_GetError());
    return 1;
  }

  Installed installed(engine);
  SceneDrawer drawer(renderer.get(), engine);
  drawer.setProgressive(true);
  if (options.backgroundPictures) drawer.pictures().startInWindow(options.warmUpPictures);
  InputTranslator translator;
  auto* app = engine.findService<App>();
  const bool exitAfterFirst = exitAfterFirstFrameWanted(options);

  // Without working vsync (some X servers) frames are paced to the display's rate.
  SDL_DisplayMode mode;
  // A refresh rate of 0 means that the display does not tell it; 60 is used then.
  const int rate = SDL_GetWindowDisplayMode(window.get(), &mode) == 0 && mode.refresh_rate > 0
                       ? mode.refresh_rate
                       : 60;
  const double frameTarget = 1.0 / rate;
  const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 last = SDL_GetPerformanceCounter();
  bool first = true;
  bool cursorShown = true;
  SDL_ShowCursor(SDL_ENABLE);

  // On a high-DPI screen a 1280x720 window can have 2560x1440 pixels. The translator gets both
  // sizes, the engine only pixels. If the renderer gives no usable size, window units stand in for
  // pixels.
  const auto syncSizes = [&] {
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window.get(), &ww, &wh);
    if (SDL_GetRendererOutputSize(renderer.get(), &pw, &ph) != 0 || pw <= 0 || ph <= 0) {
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
        // Key repeats are swallowed, or holding F11 would flip the window back and forth.
        if (!event.key.repeat) toggleFullscreen(window.get());
      } else {
        translator.handle(event, engine.input());
      }
    }
    if (closed) break;

    const Uint64 now = SDL_GetPerformanceCounter();
    // The first frame has no predecessor to measure from, so it takes one display period.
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
    // Events or the step may have changed the window since the first call, and the picture must
    // fit the present size.
    syncSizes();
    drawer.draw();
    SDL_RenderPresent(renderer.get());
    if (options.onPresented)
      options.onPresented(
          {drawer.pictures().previewsThisFrame(), drawer.pictures().textureBytes()});
    if (first && exitAfterFirst) {
      std::fputs("first frame presented\n", stdout);
      std::fflush(stdout);
      break;
    }
    first = false;

    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / ticks;
    // At 60 Hz a frame that took 4 ms waits 12 ms, the fraction being cut off. When vsync has
    // already held the present, the time spent is near the full period and no wait is added.
    if (spent < frameTarget * 0.9) SDL_Delay(static_cast<Uint32>((frameTarget - spent) * 1000.0));
  }
  // The game may have hidden the cursor when the loop ended.
  SDL_ShowCursor(SDL_ENABLE);
  return 0;
}

}  // namespace bake
