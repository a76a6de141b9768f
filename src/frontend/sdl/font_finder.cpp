/*
 * Asks fontconfig for the best match to a family name and accepts the answer only when the family
 * that comes back is the one asked for. The lookup for the game's own font puts two families
 * through that test in turn and keeps the result for each weight. A refusal travels back as an
 * empty file with the reason in `error`.
 */
#include "frontend/sdl/font_finder.hpp"

#include <strings.h>

#include "frontend/sdl/text_library.hpp"

namespace bake {

FontChoice findFontFamily(const std::string& family, bool bold) {
  FontChoice choice;
  const TextLibrary* fc = TextLibrary::get(choice.error);
  if (!fc) return choice;
  FcConfig* config = fc->InitLoadConfigAndFonts();
  if (!config) {
    choice.error = "fontconfig cannot load its configuration";
    return choice;
  }
  FcPattern* pattern = fc->PatternCreate();
  fc->PatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  fc->PatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  fc->PatternAddBool(pattern, FC_SCALABLE, FcTrue);
  // Both substitutions must follow the pattern's own values and precede FontMatch, which expects a
  // pattern already completed by the configuration's rules and the defaults.
  fc->ConfigSubstitute(config, pattern, FcMatchPattern);
  fc->DefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = fc->FontMatch(config, pattern, &result);
  if (match) {
    FcChar8* file = nullptr;
    FcChar8* found = nullptr;
    // The two strings belong to `match`, so they are copied into the choice before PatternDestroy
    // frees them.
    if (fc->PatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
        fc->PatternGetString(match, FC_FAMILY, 0, &found) == FcResultMatch) {
      choice.family = reinterpret_cast<const char*>(found);
      // Case is ignored: "andika" accepts "Andika", but "DejaVu Sans" offered for "Andika" leaves
      // `file` empty.
      if (strcasecmp(choice.family.c_str(), family.c_str()) == 0) {
        choice.file = reinterpret_cast<const char*>(file);
      } else {
        choice.error = "font family \"" + family + "\" is not installed (fontconfig offers \"" +
                       choice.family + "\")";
      }
    } else {
      choice.error = "fontconfig gave no file for \"" + family + "\"";
    }
    fc->PatternDestroy(match);
  } else {
    choice.error = "fontconfig found no font for \"" + family + "\"";
  }
  fc->PatternDestroy(pattern);
  fc->ConfigDestroy(config);
  return choice;
}

namespace {
FontChoice findGameFontUncached(bool bold) {
  FontChoice first = findFontFamily("Andika", bold);
  if (!first.file.empty()) return first;
  FontChoice second = findFontFamily("DejaVu Sans", bold);
  if (!second.file.empty()) return second;
  second.error = first.error + "; " + second.error;
  return second;
}
}  // namespace

FontChoice findGameFont(bool bold) {
  // Asking fontconfig loads its whole cache; the answer does not change during a run.
  static FontChoice found[2];
  static bool asked[2] = {false, false};
  const int i = bold ? 1 : 0;
  // A failed search is kept as well, so a missing font is not looked up again.
  if (!asked[i]) {
    found[i] = findGameFontUncached(bold);
    asked[i] = true;
  }
  return found[i];
}

}  // namespace bake
