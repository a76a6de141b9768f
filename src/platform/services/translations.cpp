/*
 * Turns the text of a PO catalogue into a lookup from English text to its translation, and picks
 * which catalogue suits the user's language list. Parsing runs line by line, gathering one entry
 * at a time and storing it once the next entry, a comment or the end of the text closes it.
 * Lookups fall back to the English text itself, so a missing entry or a missing catalogue needs no
 * special case in callers. The language choice works on a plain preference string, which can come
 * from the environment variables read at the end.
 */
#include "platform/services/translations.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/core/engine.hpp"

namespace bake {

namespace {

// One quoted PO string ("..." with C escapes) at the start of `line`; false when it is not one.
bool readQuoted(std::string_view line, std::string& out, std::string& error) {
  // The length check keeps a lone quote character from counting as both the opening and the
  // closing quote.
  if (line.size() < 2 || line.front() != '"' || line.back() != '"') {
    error = "expected a quoted string";
    return false;
  }
  for (std::size_t i = 1; i + 1 < line.size(); ++i) {
    char c = line[i];
    if (c == '"') {
      error = "a quote inside a string needs a backslash";
      return false;
    }
    if (c == '\\') {
      // The last character is the closing quote, so a backslash just before it has nothing to
      // escape: in "a\" the backslash is at index 2 of 4, and 2 + 2 reaches the size.
      if (i + 2 >= line.size()) {
        error = "a string ends with a lone backslash";
        return false;
      }
      switch (line[++i]) {
        case 'n':
          c = '\n';
          break;
        case 't':
          c = '\t';
          break;
        case '"':
          c = '"';
          break;
        case '\\':
          c = '\\';
          break;
        default:
          error = "unknown escape \\" + std::string(1, line[i]);
          return false;
      }
    }
    // Appends rather than assigns, which is how a text continued over several quoted lines is
    // joined.
    out += c;
  }
  return true;
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

}  // namespace

std::optional<Translations> Translations::parsePo(std::string_view text, std::string& error) {
  Translations t;
  enum class Part { None, Context, Id, Str } part = Part::None;
  std::string id, str;
  bool fuzzy = false, haveId = false, haveStr = false;
  // Stores the gathered entry, then resets the state. An empty id (the PO header), an empty
  // translation and a fuzzy entry are dropped, so those texts stay English. A repeated id keeps
  // its last translation.
  auto finish = [&] {
    if (haveId && haveStr && !id.empty() && !str.empty() && !fuzzy) t.texts_[id] = str;
    id.clear();
    str.clear();
    fuzzy = haveId = haveStr = false;
    part = Part::None;
  };
  int lineNumber = 0;
  std::size_t start = 0;
  // With `<=`, a last line without a newline is still read; `start` then becomes size + 1, which
  // ends the loop.
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = trimmed(text.substr(start, end - start));
    start = end + 1;
    ++lineNumber;
    const auto fail = [&](const std::string& why) {
      error = "line " + std::to_string(lineNumber) + ": " + why;
      return std::nullopt;
    };
    std::string problem;
    if (line.empty()) continue;
    if (line.front() == '#') {
      // The finished entry must be closed before the flag is read, since `finish` clears `fuzzy`
      // and the flag belongs to the entry that follows.
      if (haveStr) finish();
      if (line.rfind("#,", 0) == 0 && line.find("fuzzy") != std::string_view::npos) fuzzy = true;
      continue;
    }
    // The word must be followed by white space, so "msgid_plural" and "msgstr[0]" are not taken
    // for the plain keywords and end in the error below.
    const auto keyword = [&](std::string_view word) {
      return line.rfind(word, 0) == 0 && line.size() > word.size() &&
             std::isspace(static_cast<unsigned char>(line[word.size()]));
    };
    std::string* into = nullptr;
    std::string_view rest = line;
    if (keyword("msgctxt")) {
      if (haveStr) finish();
      part = Part::Context;
      rest = trimmed(line.substr(7));
      std::string ignored;
      if (!readQuoted(rest, ignored, problem)) return fail(problem);
      // A text in a context is another text than the one without: this game gives none.
      fuzzy = true;
      continue;
    } else if (keyword("msgid")) {
      if (haveStr) finish();
      if (haveId) return fail("a msgid with no msgstr before it");
      part = Part::Id;
      haveId = true;
      into = &id;
      rest = trimmed(line.substr(5));
    } else if (keyword("msgstr")) {
      if (!haveId) return fail("a msgstr with no msgid");
      if (haveStr) return fail("a second msgstr for one msgid");
      part = Part::Str;
      haveStr = true;
      into = &str;
      rest = trimmed(line.substr(6));
    } else if (line.front() == '"') {
      if (part == Part::Context) continue;
      if (part == Part::None) return fail("a string that belongs to no msgid or msgstr");
      into = part == Part::Id ? &id : &str;
    } else {
      return fail("expected msgid, msgstr, a string or a comment");
    }
    if (!readQuoted(rest, *into, problem)) return fail(problem);
  }
  if (haveId && !haveStr) {
    error = "the last msgid has no msgstr";
    return std::nullopt;
  }
  // No later line closes the last entry, so it is stored here.
  finish();
  return t;
}

// The result refers either to the stored translation or to the argument itself, so it must not
// outlive `english`.
const std::string& Translations::translate(const std::string& english) const {
  const auto it = texts_.find(english);
  return it == texts_.end() ? english : it->second;
}

const std::string& shownText(const Engine& engine, const std::string& english) {
  const auto* translations = engine.findService<Translations>();
  return translations ? translations->translate(english) : english;
}

std::string chooseLanguage(std::string_view preferences,
                           const std::vector<std::string>& available) {
  auto findCatalogue = [&](const std::string& wanted) -> std::string {
    for (const std::string& a : available) {
      std::string lower = a;
      std::transform(lower.begin(), lower.end(), lower.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      // Compared in lower case but returned as spelled in `available`.
      if (lower == wanted) return a;
    }
    return "";
  };
  std::size_t start = 0;
  while (start <= preferences.size()) {
    std::size_t end = preferences.find_first_of(":,", start);
    if (end == std::string_view::npos) end = preferences.size();
    std::string item(trimmed(preferences.substr(start, end - start)));
    start = end + 1;
    // "de_AT.UTF-8@euro" and "de-AT;q=0.8" name the language "de_at".
    item = item.substr(0, item.find_first_of(".@;"));
    std::transform(item.begin(), item.end(), item.begin(), [](unsigned char c) {
      return c == '-' ? '_' : static_cast<char>(std::tolower(c));
    });
    if (item.empty()) continue;
    const std::string language = item.substr(0, item.find('_'));
    // English needs no catalogue, so it ends the search even when later preferences have one:
    // "en:de" gives an empty result.
    if (item == "c" || item == "posix" || language == "en") return "";
    if (std::string found = findCatalogue(item); !found.empty()) return found;
    // The full name is tried before the bare language, so "de_at" falls back to "de" before the
    // next preference is looked at.
    if (std::string found = findCatalogue(language); !found.empty()) return found;
  }
  return "";
}

std::string systemLanguagePreferences() {
  std::string out;
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (!value || !*value) continue;
    if (!out.empty()) out += ':';
    out += value;
  }
  return out;
}

}  // namespace bake
