// Text meshes as textures: rendered with SDL2_ttf in the game's font at the pixel size the screen
// needs, wrapped at a width, in white (the drawer tints them, so fades reuse one texture), and
// kept while the same text is drawn at the same size. SDL2_ttf is loaded and started at the first
// text, and stays started while the cache holds fonts.
#pragma once

#include <map>
#include <string>
#include <tuple>

#include "frontend/sdl/sdl_handles.hpp"
#include "platform/core/engine.hpp"

namespace bake {

struct TextPicture {
  SDL_Texture* texture = nullptr;
  int width = 0;  // texture pixels
  int height = 0;
  int linePixels = 0;  // the height of one line as rendered
};

enum class TextAlign { Left, Center, Right };

class TextCache {
 public:
  TextCache(SDL_Renderer* renderer, Engine& engine) : renderer_(renderer), engine_(&engine) {}
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // `text` with lines about `linePixels` high, wrapped at `wrapPixels` (0: only at '\n').
  // Empty text, or no font on this machine (reported once), gives no texture.
  TextPicture get(const std::string& text, float linePixels, float wrapPixels, TextAlign align,
                  bool bold);

  // The family of the font in use ("Andika", or the fallback), empty when there is none.
  std::string family(bool bold);

 private:
  struct Face {
    bool looked = false;
    std::string file;
    std::string family;
    float lineSkipPerPoint = 0.0f;
    std::map<int, FontPtr> sizes;  // point size -> font
  };
  bool started();  // SDL2_ttf loaded and started (a failure is reported once)
  Face& face(bool bold);
  TTF_Font* font(Face& f, int points);
  void report(const std::string& key, const std::string& text);

  using Key = std::tuple<std::string, int, int, int, bool>;  // text, line px, wrap px, align, bold
  struct Entry {
    TexturePtr texture;
    int width = 0, height = 0, linePixels = 0;
  };

  SDL_Renderer* renderer_;
  Engine* engine_;
  enum class Ttf { NotYet, Started, Failed } ttf_ = Ttf::NotYet;
  Face faces_[2];
  std::map<Key, Entry> entries_;
  std::map<Key, bool> failed_;  // texts that could not be rendered, reported once
};

}  // namespace bake
