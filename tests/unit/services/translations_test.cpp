/*
 * Checks that gettext PO text is parsed into a lookup table and that a catalogue is picked from a
 * list of wanted languages. Parsing yields an empty optional and fills the caller's error string
 * when the text is malformed, while a lookup without a usable translation gives back the English
 * text it was asked for.
 */
#include <gtest/gtest.h>

#include "platform/services/translations.hpp"

namespace bake::test {
namespace {

TEST(Translations, ReadsACatalogueAsGettextWritesIt) {
  // The literals join into one string whose last line has no newline, so the final entry must be
  // complete at the end of input. The space after one msgstr and the indent before its
  // continuation must not matter, nor must the missing blank line before msgctxt.
  const char* po =
      "# a translator's comment\n"
      "msgid \"\"\n"
      "msgstr \"\"\n"
      "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
      "\n"
      "#. where it is shown\n"
      "msgid \"Music on\"\n"
      "msgstr \"Musik an\"\n"
      "\n"
      "msgid \"\"\n"
      "\"Two lines,\\n\"\n"
      "\"one \\\"quoted\\\"\"\n"
      "msgstr \"Zwei Zeilen,\\n\" \n"
      "  \"eine \\\"zitiert\\\"\"\n"
      "\n"
      "#, fuzzy\n"
      "msgid \"Start again\"\n"
      "msgstr \"Nochmal?\"\n"
      "\n"
      "msgid \"Sounds on\"\n"
      "msgstr \"\"\n"
      "msgctxt \"elsewhere\"\n"
      "msgid \"Loading...\"\n"
      "msgstr \"Lädt\"";
  std::string error;
  const auto t = Translations::parsePo(po, error);
  ASSERT_TRUE(t.has_value()) << error;
  EXPECT_EQ(t->translate("Music on"), "Musik an");
  EXPECT_EQ(t->translate("Two lines,\none \"quoted\""), "Zwei Zeilen,\neine \"zitiert\"");
  // A fuzzy entry, an empty translation, a text in a context and one not listed stay English;
  // the header is no text of the game's.
  for (const char* english : {"Start again", "Sounds on", "Loading...", "Not listed", ""})
    EXPECT_EQ(t->translate(english), english) << english;
  // Six entries are read, header included, and only the two translated above count.
  EXPECT_EQ(t->size(), 2u);
}

TEST(Translations, AMalformedCatalogueNamesTheLineAndTheProblem) {
  // Messages are compared whole. The last case carries no line number, as the missing msgstr shows
  // only once the input ends.
  const struct {
    const char* po;
    const char* error;
  } cases[] = {
      {"msgid \"a\"\nmsgstr \"b\n", "line 2: expected a quoted string"},
      {"msgstr \"b\"\n", "line 1: a msgstr with no msgid"},
      {"msgid \"a\"\nmsgid \"b\"\n", "line 2: a msgid with no msgstr before it"},
      {"msgid \"a\"\nmsgstr \"b\"\nmsgstr \"c\"\n", "line 3: a second msgstr for one msgid"},
      {"\"stray\"\n", "line 1: a string that belongs to no msgid or msgstr"},
      {"msgid \"a\\q\"\nmsgstr \"b\"\n", "line 1: unknown escape \\q"},
      {"msgid \"a\"b\"\nmsgstr \"b\"\n", "line 1: a quote inside a string needs a backslash"},
      {"hello\n", "line 1: expected msgid, msgstr, a string or a comment"},
      {"msgid \"a\"\n", "the last msgid has no msgstr"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(Translations::parsePo(c.po, error).has_value()) << c.po;
    EXPECT_EQ(error, c.error) << c.po;
  }
}

TEST(Translations, TakesTheFirstWantedLanguageThatHasACatalogue) {
  // Having both pt and pt_BR shows that an exact region wins, while pt_PT falls back to pt.
  const std::vector<std::string> available = {"de", "fr", "pt", "pt_BR"};
  const struct {
    const char* wanted;
    const char* chosen;
  } cases[] = {
      {"de_DE.UTF-8", "de"},
      {"fr_CA.UTF-8@euro", "fr"},
      {"pt-BR,pt;q=0.9", "pt_BR"},
      {"pt_PT", "pt"},
      {"it:fr:de", "fr"},      // LANGUAGE lists several
      {"nl-NL, de-AT", "de"},  // a browser's languages
      {"en-GB,de", ""},        // English first: the game's own texts
      {"C.UTF-8:de_DE.UTF-8", ""},
      {"ja_JP.UTF-8", ""},
      {"", ""},
      {"::,,", ""},
  };
  // An empty result means no catalogue: C ends the search as English does, even with German listed
  // after it.
  for (const auto& c : cases) EXPECT_EQ(chooseLanguage(c.wanted, available), c.chosen) << c.wanted;
}

}  // namespace
}  // namespace bake::test
