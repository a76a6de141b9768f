// Drawing the benchmark sprites with SDL alone: textures made once, then per frame a clear, one
// SDL_RenderCopyExF per sprite with its tint, a one-pixel read-back (so the GPU's work is inside
// the frame's time) and the present. What the front end is measured against.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include "bench_sprites.hpp"

namespace benchsprites {

// A window and renderer for drawing benchmarks: the default video driver (an X server when
// there is one, else SDL's offscreen driver), the default renderer, no vsync.
class BenchWindow {
 public:
  BenchWindow() {
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      std::fprintf(stderr, "no SDL video: %s\n", SDL_GetError());
      return;
    }
    window_ = SDL_CreateWindow("bench", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kScreenW,
                               kScreenH, 0);
    if (window_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_ && window_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) std::fprintf(stderr, "no renderer: %s\n", SDL_GetError());
  }
  ~BenchWindow() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  BenchWindow(const BenchWindow&) = delete;
  BenchWindow& operator=(const BenchWindow&) = delete;
  SDL_Renderer* renderer() const { return renderer_; }
  std::string describe() const {
    SDL_RendererInfo info;
    if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0) return "none";
    return std::string(SDL_GetCurrentVideoDriver()) + " video, " + info.name + " renderer";
  }

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

// Ends a frame the same way in both benchmarks.
inline void finishFrame(SDL_Renderer* r) {
  Uint32 pixel = 0;
  const SDL_Rect one{0, 0, 1, 1};
  SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
  SDL_RenderPresent(r);
}

class BareScene {
 public:
  BareScene(SDL_Renderer* r, const std::string& spriteFolder, int count)
      : renderer_(r), sprites_(makeSprites(count)) {
    for (const BenchPicture& p : kPictures) {
      SDL_RWops* rw = SDL_RWFromFile((spriteFolder + "/" + p.file).c_str(), "rb");
      SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, kTextureSide, kTextureSide) : nullptr;
      if (rw) SDL_RWclose(rw);
      SDL_Texture* t = s ? SDL_CreateTextureFromSurface(r, s) : nullptr;
      if (s) SDL_FreeSurface(s);
      if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
      if (!t) std::fprintf(stderr, "no texture for %s: %s\n", p.file, SDL_GetError());
      textures_.push_back(t);
    }
  }
  ~BareScene() {
    for (SDL_Texture* t : textures_)
      if (t) SDL_DestroyTexture(t);
  }
  BareScene(const BareScene&) = delete;
  BareScene& operator=(const BareScene&) = delete;

  bool ok() const {
    for (SDL_Texture* t : textures_)
      if (!t) return false;
    return renderer_ != nullptr;
  }

  void drawFrame() {
    drawUnpresented();
    finishFrame(renderer_);
  }

  void drawUnpresented() {
    SDL_SetRenderDrawColor(renderer_, 250, 237, 217, 255);
    SDL_RenderClear(renderer_);
    const auto channel = [](float v) { return static_cast<Uint8>(std::lround(v * 255.0f)); };
    for (const BenchSprite& s : sprites_) {
      SDL_Texture* t = textures_[s.picture];
      SDL_SetTextureColorMod(t, channel(s.r), channel(s.g), channel(s.b));
      SDL_SetTextureAlphaMod(t, channel(s.a));
      const float cx = kScreenW * 0.5f + s.x * kPixelsPerUnit;
      const float cy = kScreenH * 0.5f - s.y * kPixelsPerUnit;
      const SDL_FRect dst{cx - s.pixels * 0.5f, cy - s.pixels * 0.5f, s.pixels, s.pixels};
      SDL_RenderCopyExF(renderer_, t, nullptr, &dst, -s.degrees, nullptr, SDL_FLIP_NONE);
    }
  }

 private:
  SDL_Renderer* renderer_;
  std::vector<BenchSprite> sprites_;
  std::vector<SDL_Texture*> textures_;
};

}  // namespace benchsprites
