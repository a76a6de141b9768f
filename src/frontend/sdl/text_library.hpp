// SDL2_ttf and fontconfig, loaded when the game first draws a text (or right after the first
// frame) rather than when the program starts: with freetype, harfbuzz, glib and the rest they
// bring, they are a third of what the dynamic linker would otherwise load and relocate before the
// first frame, and the main menu's first frame shows no text.
#pragma once

#include <string>

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

namespace bake {

// The functions of SDL_ttf and fontconfig the text cache and the font finder use.
struct TextLibrary {
  decltype(&TTF_Init) Init = nullptr;
  decltype(&TTF_Quit) Quit = nullptr;
  decltype(&TTF_OpenFont) OpenFont = nullptr;
  decltype(&TTF_CloseFont) CloseFont = nullptr;
  decltype(&TTF_FontLineSkip) FontLineSkip = nullptr;
  decltype(&TTF_SetFontWrappedAlign) SetFontWrappedAlign = nullptr;
  decltype(&TTF_RenderUTF8_Blended_Wrapped) RenderUTF8_Blended_Wrapped = nullptr;

  decltype(&FcInitLoadConfigAndFonts) InitLoadConfigAndFonts = nullptr;
  decltype(&FcConfigDestroy) ConfigDestroy = nullptr;
  decltype(&FcPatternCreate) PatternCreate = nullptr;
  decltype(&FcPatternDestroy) PatternDestroy = nullptr;
  decltype(&FcPatternAddString) PatternAddString = nullptr;
  decltype(&FcPatternAddInteger) PatternAddInteger = nullptr;
  decltype(&FcPatternAddBool) PatternAddBool = nullptr;
  decltype(&FcPatternGetString) PatternGetString = nullptr;
  decltype(&FcConfigSubstitute) ConfigSubstitute = nullptr;
  decltype(&FcDefaultSubstitute) DefaultSubstitute = nullptr;
  decltype(&FcFontMatch) FontMatch = nullptr;

  // Both libraries, loaded on the first call (from any thread) and kept for the run; null with
  // `error` set when one of them or one of their functions is missing.
  static const TextLibrary* get(std::string& error);
};

}  // namespace bake
