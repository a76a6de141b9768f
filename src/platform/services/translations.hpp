// The grown-ups' texts in the family's language. The scenes and the code write every text in
// English; a catalogue in gettext's PO form (assets/locale/LANG.po, one per language, the form
// translators work in) gives each English text its translation, and the front ends draw the
// translation. A text the catalogue lacks, or leaves untranslated, is drawn in English. What the
// game does and traces stays in English, so a game plays and traces alike in every language.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace bake {

class Translations {
 public:
  // Reads a PO catalogue: entries of `msgid` and `msgstr` strings (C escapes, a string continued
  // on the lines after it); comments, the header entry, fuzzy entries and empty translations are
  // left out. Nullopt with "line L: ..." in `error` for text that is not such a catalogue.
  static std::optional<Translations> parsePo(std::string_view text, std::string& error);

  // The translation of `english`, or `english` itself when there is none.
  const std::string& translate(const std::string& english) const;
  bool has(const std::string& english) const { return texts_.count(english) > 0; }
  std::size_t size() const { return texts_.size(); }

 private:
  std::unordered_map<std::string, std::string> texts_;
};

class Engine;

// What the front ends draw for a text: its translation when the engine has Translations.
const std::string& shownText(const Engine& engine, const std::string& english);

// The first language of `preferences` that `available` has a catalogue for, as that catalogue's
// name ("de", "pt_BR"); "" for English or none. `preferences` lists languages most wanted first,
// separated by ':' or ',', each as a locale ("de_AT.UTF-8", "fr_FR@euro") or a browser language
// ("de-AT", "pt-BR"): a catalogue for the language and country is taken first, then one for the
// language alone. English ("en", "C", "POSIX") ends the search: English is the game's own.
std::string chooseLanguage(std::string_view preferences, const std::vector<std::string>& available);

// What the system asks for in the window: $LANGUAGE, $LC_ALL, $LC_MESSAGES and $LANG, in the
// order gettext reads them.
std::string systemLanguagePreferences();

}  // namespace bake
