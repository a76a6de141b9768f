// Finds the game's font through fontconfig: "Andika", made for early readers, else "DejaVu Sans".
// fontconfig answers every question with some font, so the family it returns is checked.
#pragma once

#include <string>

namespace bake {

struct FontChoice {
  std::string file;    // empty when neither family is installed
  std::string family;  // the family fontconfig returned for `file`
  std::string error;   // why `file` is empty
};

FontChoice findGameFont(bool bold);

// One family, or an empty file when fontconfig would hand back another family in its place.
FontChoice findFontFamily(const std::string& family, bool bold);

}  // namespace bake
