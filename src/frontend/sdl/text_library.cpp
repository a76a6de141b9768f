/*
 * Loads SDL_ttf and fontconfig at run time and binds their functions into one TextLibrary, which
 * the text code calls through instead of linking to either library. Both are required, with every
 * function listed here; otherwise loading fails. The font deleter goes through the same table.
 */
#include "frontend/sdl/text_library.hpp"

#include "frontend/sdl/loaded_library.hpp"
#include "frontend/sdl/sdl_handles.hpp"

namespace bake {

const TextLibrary* TextLibrary::get(std::string& error) {
  return loadedOnce<TextLibrary>(error, [](TextLibrary& t, std::string& e) -> bool {
    void* ttf = openLibrary(
        {"libSDL2_ttf-2.0.so.0", "libSDL2_ttf.so", "libSDL2_ttf-2.0.0.dylib", "SDL2_ttf.dll"},
        "SDL_ttf", e);
    // Tried only once SDL_ttf is open, so a missing SDL_ttf is the failure that gets reported.
    void* fc = ttf ? openLibrary({"libfontconfig.so.1", "libfontconfig.so", "libfontconfig.1.dylib",
                                  "libfontconfig-1.dll"},
                                 "fontconfig", e)
                   : nullptr;
    if (!fc) return false;
    int missing = 0;
    const auto need = [&](void* object, const char* what, const char* name, auto& to) {
      // Binding goes on after a miss, but a single one makes the loader return false, so a
      // successful load means each pointer was bound.
      if (!bindFunction(object, name, what, to, e)) ++missing;
    };
    need(ttf, "SDL_ttf", "TTF_Init", t.Init);
    need(ttf, "SDL_ttf", "TTF_Quit", t.Quit);
    need(ttf, "SDL_ttf", "TTF_OpenFont", t.OpenFont);
    need(ttf, "SDL_ttf", "TTF_CloseFont", t.CloseFont);
    need(ttf, "SDL_ttf", "TTF_FontLineSkip", t.FontLineSkip);
    need(ttf, "SDL_ttf", "TTF_SetFontWrappedAlign", t.SetFontWrappedAlign);
    need(ttf, "SDL_ttf", "TTF_RenderUTF8_Blended_Wrapped", t.RenderUTF8_Blended_Wrapped);
    need(fc, "fontconfig", "FcInitLoadConfigAndFonts", t.InitLoadConfigAndFonts);
    need(fc, "fontconfig", "FcConfigDestroy", t.ConfigDestroy);
    need(fc, "fontconfig", "FcPatternCreate", t.PatternCreate);
    need(fc, "fontconfig", "FcPatternDestroy", t.PatternDestroy);
    need(fc, "fontconfig", "FcPatternAddString", t.PatternAddString);
    need(fc, "fontconfig", "FcPatternAddInteger", t.PatternAddInteger);
    need(fc, "fontconfig", "FcPatternAddBool", t.PatternAddBool);
    need(fc, "fontconfig", "FcPatternGetString", t.PatternGetString);
    need(fc, "fontconfig", "FcConfigSubstitute", t.ConfigSubstitute);
    need(fc, "fontconfig", "FcDefaultSubstitute", t.DefaultSubstitute);
    need(fc, "fontconfig", "FcFontMatch", t.FontMatch);
    return missing == 0;
  });
}

void SdlDeleter::operator()(TTF_Font* f) const {
  // A font exists only once the library is loaded.
  std::string error;
  // SDL_ttf requires fonts to be closed before TTF_Quit, so whoever holds a FontPtr must release
  // it before stopping the library, as ~TextCache does.
  if (const TextLibrary* ttf = TextLibrary::get(error)) ttf->CloseFont(f);
}

}  // namespace bake
