// The grown-ups' texts in the family's language: the main menu's grown-ups' question, its corner
// and the corner's second question (the exit dialog has pictures only), played in each language the
// game ships a catalogue for (assets/locale/LANG.po). Each text a grown-up reads is the
// catalogue's translation; a text the catalogue lacks is shown in English, never as nothing.
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "gate_checks.hpp"
#include "platform/content/engine_setup.hpp"
#include "platform/services/translations.hpp"
#include "scene_checks.hpp"

namespace bake {
namespace {

namespace fs = std::filesystem;

const fs::path kLocale = fs::path(BAKE_ASSET_DIR) / "locale";
const std::string kPrivacy =
    "This game collects no personal data and needs no network.\n"
    "It only remembers, on this device, which levels are unlocked.\n"
    "There are no purchases and no accounts.";

// A catalogue file read as the game reads it.
Translations readCatalogue(const fs::path& file) {
  std::ifstream in(file);
  std::ostringstream text;
  text << in.rdbuf();
  std::string error;
  auto t = Translations::parsePo(text.str(), error);
  EXPECT_TRUE(t.has_value()) << file << ": " << error;
  return t ? *t : Translations();
}

// The English texts (msgid) of a catalogue, header left out.
std::set<std::string> englishTexts(const fs::path& file) {
  std::set<std::string> out;
  std::ifstream in(file);
  std::string line, id;
  bool inId = false;
  const auto unquote = [](const std::string& s) {
    std::string out;
    for (std::size_t i = s.find('"') + 1; i + 1 < s.size(); ++i)
      out += s[i] == '\\' ? (s[++i] == 'n' ? '\n' : s[i]) : s[i];
    return out;
  };
  while (std::getline(in, line)) {
    if (line.rfind("msgid ", 0) == 0) {
      inId = true;
      id = unquote(line);
    } else if (inId && line.rfind("\"", 0) == 0) {
      id += unquote(line);
    } else if (line.rfind("msgstr", 0) == 0) {
      if (!id.empty()) out.insert(id);
      inId = false;
    }
  }
  return out;
}

// What the front ends draw for an object's text.
std::string drawn(TestPlayer& p, const std::string& name) {
  return shownText(p.engine(), shownText(p, name));
}

class Language : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    useLanguage(p.engine(), kLocale, GetParam());
    ASSERT_NE(p.engine().findService<Translations>(), nullptr) << GetParam();
    catalogue = readCatalogue(kLocale / (GetParam() + ".po"));
  }
  // The object shows the catalogue's translation of `english`, which is not English.
  void expectTranslated(const std::string& name, const std::string& english) {
    SCOPED_TRACE(name);
    EXPECT_EQ(shownText(p, name), english);
    EXPECT_TRUE(catalogue.has(english)) << "the catalogue lacks \"" << english << "\"";
    EXPECT_EQ(drawn(p, name), catalogue.translate(english));
    EXPECT_NE(drawn(p, name), english);
  }
  TestPlayer p;
  Translations catalogue;
};

TEST_P(Language, TheCornerAndTheQuestionsSpeakTheFamilysLanguage) {
  ASSERT_TRUE(p.load("mainmenu"));
  p.wait(6.0);
  // The exit dialog speaks in pictures alone: nothing in it to translate.
  ASSERT_TRUE(p.back());
  p.wait(0.4);
  ASSERT_TRUE(at(p, "ExitDialog", 0.0f, 0.0f));
  std::function<void(const GameObject&)> noText = [&](const GameObject& o) {
    EXPECT_EQ(o.get<TextMesh>(), nullptr) << o.name();
    for (const GameObject* child : o.children()) noText(*child);
  };
  noText(*p.find("ExitDialog"));
  ASSERT_TRUE(press(p, "BtnNo"));
  p.wait(0.4);

  // The corner: its heading, the privacy notice and the switches, as they change.
  ASSERT_TRUE(press(p, "privacybtn"));
  expectTranslated("gate_heading", "Ask a grown-up");
  ASSERT_TRUE(answerGate(p));
  expectTranslated("privacy_heading", "For grown-ups");
  expectTranslated("privacy_text", kPrivacy);
  expectTranslated("label_music", "Music on");
  expectTranslated("label_sounds", "Sounds on");
  expectTranslated("label_restart", "Start again");
  ASSERT_TRUE(press(p, "switch_music"));
  ASSERT_TRUE(press(p, "switch_sounds"));
  expectTranslated("label_music", "Music off");
  expectTranslated("label_sounds", "Sounds off");
  ASSERT_TRUE(press(p, "switch_restart"));
  expectTranslated("restart_heading", "Start again?");
  expectTranslated("restart_text", "Levels 2 and 3 will be locked again.");
  ASSERT_TRUE(press(p, "restart_yes"));
  expectTranslated("label_restart", "Levels 2 and 3 locked");
  EXPECT_FALSE(p.hasError(""));
}

INSTANTIATE_TEST_SUITE_P(Shipped, Language, ::testing::ValuesIn(availableLanguages(kLocale)),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return info.param;
                         });

// A catalogue that lacks a text, or leaves it untranslated, shows that text in English.
TEST(Languages, ATextTheCatalogueLacksIsShownInEnglish) {
  const fs::path folder = fs::temp_directory_path() / "bakeshop-languages-test";
  fs::create_directories(folder);
  std::ofstream(folder / "de.po") << "msgid \"For grown-ups\"\nmsgstr \"Für Erwachsene\"\n\n"
                                     "msgid \"Music on\"\nmsgstr \"\"\n";
  TestPlayer p;
  turnGateOff(p);
  useLanguage(p.engine(), folder, "de_DE.UTF-8");
  fs::remove_all(folder);
  ASSERT_TRUE(p.load("mainmenu"));
  p.wait(6.0);
  ASSERT_TRUE(p.tap("privacybtn"));
  p.wait(0.25);
  EXPECT_EQ(drawn(p, "privacy_heading"), "Für Erwachsene");
  EXPECT_EQ(drawn(p, "label_music"), "Music on");
  EXPECT_EQ(drawn(p, "privacy_text"), kPrivacy);
}

// A catalogue that cannot be read is named in the log, and the texts stay English.
TEST(Languages, AMalformedCatalogueIsNamedAndTheTextsStayEnglish) {
  const fs::path folder = fs::temp_directory_path() / "bakeshop-languages-bad";
  fs::create_directories(folder);
  std::ofstream(folder / "fr.po") << "msgid \"For grown-ups\"\nmsgstr Pour les adultes\n";
  TestPlayer p;
  useLanguage(p.engine(), folder, "fr");
  fs::remove_all(folder);
  EXPECT_EQ(p.engine().findService<Translations>(), nullptr);
  EXPECT_TRUE(p.hasError((folder / "fr.po").string() + ": line 2: expected a quoted string"));
}

// Every catalogue shipped translates every text of the template, and the template lists every
// text the main menu and the party show a grown-up.
TEST(Languages, EveryCatalogueTranslatesEveryTextOfTheTemplate) {
  const std::set<std::string> english = englishTexts(kLocale / "bakeshop.pot");
  for (const char* scene : {"mainmenu", "finalscene"}) {
    std::ifstream in(fs::path(BAKE_ASSET_DIR) / "scenes" / (std::string(scene) + ".json"));
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& o) {
      for (const auto& c : o.value("components", nlohmann::json::array()))
        if (c.value("type", "") == "TextMesh" && !c.value("text", "").empty()) {
          EXPECT_TRUE(english.count(c["text"])) << scene << ": " << c["text"];
        }
      for (const auto& child : o.value("children", nlohmann::json::array())) walk(child);
    };
    const nlohmann::json document = nlohmann::json::parse(in);
    for (const auto& o : document["objects"]) walk(o);
  }
  // The page's cover, which the page's module translates once it starts.
  std::ifstream page(fs::path(BAKE_ASSET_DIR) / ".." / "web" / "index.html");
  const std::string html((std::istreambuf_iterator<char>(page)), std::istreambuf_iterator<char>());
  for (const std::string& text : {std::string("Turn your device sideways to play!")}) {
    EXPECT_NE(html.find("<div>" + text + "</div>"), std::string::npos) << text;
    EXPECT_TRUE(english.count(text)) << text;
  }
  const std::vector<std::string> languages = availableLanguages(kLocale);
  EXPECT_EQ(languages, (std::vector<std::string>{"de", "es", "fr", "it", "nl", "pl", "pt"}));
  for (const std::string& language : languages) {
    SCOPED_TRACE(language);
    const fs::path file = kLocale / (language + ".po");
    EXPECT_EQ(englishTexts(file), english);
    const Translations t = readCatalogue(file);
    for (const std::string& text : english) EXPECT_TRUE(t.has(text)) << text;
  }
}

}  // namespace
}  // namespace bake
