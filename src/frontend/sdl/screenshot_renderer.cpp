// Screenshots: the engine's current frame drawn offscreen by the same SceneDrawer as the window.
// The software renderer draws straight into a memory surface (no video driver, no window: the same
// pixels on every machine); the default renderer draws into a target texture of a hidden window
// on SDL's offscreen video driver, and falls back to software when that cannot start.
#include <SDL.h>

#include "frontend/sdl/png_file.hpp"
#include "frontend/sdl/scene_drawer.hpp"
#include "frontend/sdl/sdl_frontend.hpp"

namespace bake {

namespace {

// One of the two start methods must succeed before save() is called, since they make the drawer.
// After that save() can be called repeatedly, each time drawing the engine's frame of that moment.
class OffscreenShots : public ScreenshotRenderer {
 public:
  OffscreenShots(Engine& engine, int width, int height)
      : engine_(&engine), width_(width), height_(height) {}
  // The order matters: the drawer's textures and the target need a living renderer, and the
  // renderer needs its window. surface_ is freed after this body as a member, so it outlives the
  // software renderer that draws into it.
  ~OffscreenShots() override {
    drawer_.reset();
    target_.reset();
    renderer_.reset();
    window_.reset();
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  OffscreenShots(const OffscreenShots&) = delete;
  OffscreenShots& operator=(const OffscreenShots&) = delete;

  bool startSoftware(std::string& error) {
    surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32));
    if (surface_) renderer_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
    if (!renderer_) {
      error = std::string("no software renderer for screenshots: ") + SDL_GetError();
      return false;
    }
    // The drawer is left without progressive mode, so its copies are drawn at once and never held
    // back.
    drawer_ = std::make_unique<SceneDrawer>(renderer_.get(), *engine_);
    return true;
  }

  bool startAccelerated(std::string& error) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
      // No display is wanted: the offscreen driver needs no X server.
      SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
      const bool ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
      // The hint is needed only while video starts; left in place, it would also send a game
      // window opened later to the offscreen driver.
      SDL_ResetHint(SDL_HINT_VIDEODRIVER);
      if (!ok) {
        error = std::string("no offscreen video driver: ") + SDL_GetError();
        return false;
      }
    } else {
      // SDL counts the users of a subsystem. This adds one, so the matching quit leaves the video
      // of an already open window running.
      SDL_InitSubSystem(SDL_INIT_VIDEO);
    }
    // Set before the steps that can still fail, so that reset() or the destructor gives the video
    // back.
    videoStarted_ = true;
    window_.reset(
        SDL_CreateWindow("bakeshop screenshots", 0, 0, width_, height_, SDL_WINDOW_HIDDEN));
    if (window_)
      renderer_.reset(SDL_CreateRenderer(window_.get(), -1,
                                         SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE));
    if (renderer_)
      target_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGBA32,
                                      SDL_TEXTUREACCESS_TARGET, width_, height_));
    // One test covers three failures: without a window there is no renderer, and without a
    // renderer no target.
    if (!target_) {
      error = std::string("no accelerated offscreen renderer: ") + SDL_GetError();
      return false;
    }
    drawer_ = std::make_unique<SceneDrawer>(renderer_.get(), *engine_);
    return true;
  }

  // Undoes a failed accelerated start, so the software renderer can take over.
  void reset() {
    drawer_.reset();
    target_.reset();
    renderer_.reset();
    window_.reset();
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // Keeps the destructor from quitting the video subsystem a second time.
    videoStarted_ = false;
  }

  // Lends the engine the picture's size for one draw, so that the scene is laid out for the
  // screenshot and not for the window.
  bool save(const std::string& pngPath, std::string& error) override {
    SurfacePtr shot(SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32));
    if (!shot) {
      error = std::string("no memory for a screenshot: ") + SDL_GetError();
      return false;
    }
    const Vec2 screen = engine_->screenSize();
    engine_->setScreenSize({static_cast<float>(width_), static_cast<float>(height_)});
    // Only the accelerated start has a target; the software renderer already draws into surface_.
    if (target_) SDL_SetRenderTarget(renderer_.get(), target_.get());
    drawer_->draw();
    const bool read = SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_RGBA32,
                                           shot->pixels, shot->pitch) == 0;
    // Put back before the read result is checked, so a failed read also leaves the engine with its
    // former size.
    engine_->setScreenSize(screen);
    if (!read) {
      error = std::string("cannot read the screenshot's pixels: ") + SDL_GetError();
      return false;
    }
    return writePngFile(shot.get(), pngPath, error);
  }

 private:
  Engine* engine_;
  int width_;
  int height_;
  bool videoStarted_ = false;
  SurfacePtr surface_;
  WindowPtr window_;
  RendererPtr renderer_;
  TexturePtr target_;
  std::unique_ptr<SceneDrawer> drawer_;
};

}  // namespace

// Returns null with `error` set for a bad size or when the software renderer can't start. A failed
// accelerated start is only logged, and the same object then tries software.
std::unique_ptr<ScreenshotRenderer> ScreenshotRenderer::create(Engine& engine, int width,
                                                               int height, bool software,
                                                               std::string& error) {
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
    error = "screenshot size " + std::to_string(width) + "x" + std::to_string(height) +
            " is not a picture size (1 to 16384 pixels a side)";
    return nullptr;
  }
  auto shots = std::make_unique<OffscreenShots>(engine, width, height);
  if (!software) {
    std::string why;
    if (shots->startAccelerated(why)) return shots;
    // Clears the half-made renderer and window first, because startSoftware() fills the same
    // renderer_ and save() would draw into a leftover target_.
    shots->reset();
    engine.log().info(why + "; screenshots use the software renderer");
  }
  if (!shots->startSoftware(error)) return nullptr;
  return shots;
}

}  // namespace bake
