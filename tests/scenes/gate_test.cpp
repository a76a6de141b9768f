// The grown-ups' question in front of every way out of the game (the rate buttons of the main
// menu, of its exit dialog and of the party at the end) and of the grown-ups' corner, and the
// corner's switches: music, sounds and start again. Played with real taps, as a grown-up (who
// reads the sum and taps its answer) or a child (who taps anything) would.
#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "gate_checks.hpp"
#include "platform/audio/sound_source.hpp"
#include "platform/content/engine_setup.hpp"
#include "platform/core/play_options.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/services/app.hpp"
#include "platform/services/settings_store.hpp"
#include "scene_checks.hpp"
#include "shell/exit_dialog.hpp"
#include "shell/game_manager.hpp"

namespace bake {
namespace {

constexpr const char* kStoreId = "id=com.bakeshop.kids";

// Lets the intro bring every button of the main menu into place.
void intro(TestPlayer& p) {
  p.wait(6.0);
}

// The party at the end, fed as a child feeds it, until its end buttons have landed.
void feedTheParty(TestPlayer& p) {
  struct Turn {
    const char* treat;
    Vec2 mouth;
  };
  constexpr Turn kTurns[] = {{"cupo1", {2.818045f, 0.2f}},
                             {"cupo2", {1.317688f, 0.03f}},
                             {"donuto1", {-1.641287f, 0.15f}},
                             {"donuto2", {-3.205602f, 0.03f}}};
  for (const Turn& t : kTurns) {
    ASSERT_TRUE(p.press(t.treat));
    ASSERT_TRUE(p.moveTo(t.mouth.x, t.mouth.y, 0.4));
    ASSERT_TRUE(p.release());
    p.wait(0.3);
  }
  p.wait(4.5);
  ASSERT_TRUE(at(p, "rateus", -0.01817775f, 0.22f, 1e-3f)) << "the end buttons have not landed";
}

bool questionShown(TestPlayer& p) {
  return p.find("gate") != nullptr;
}

// ---- the three rate buttons ----------------------------------------------------------------

enum class Road { MenuRate, PartyRate };
enum class Ending { RightAnswer, WrongAnswer, CloseButton, BackKey };

// Opens the road's scene and presses its rate button, which asks the question.
void pressRate(TestPlayer& p, Road road) {
  switch (road) {
    case Road::MenuRate:
      ASSERT_TRUE(p.load("mainmenu"));
      intro(p);
      ASSERT_TRUE(press(p, "rate"));
      break;
    case Road::PartyRate:
      ASSERT_TRUE(p.load("finalscene"));
      feedTheParty(p);
      ASSERT_TRUE(press(p, "rateus"));
      break;
  }
}

class RateGate : public ::testing::TestWithParam<std::tuple<Road, Ending>> {};

TEST_P(RateGate, OnlyTheRightAnswerOpensTheStorePageAndTheSceneStays) {
  const auto [road, ending] = GetParam();
  TestPlayer p;
  ASSERT_NO_FATAL_FAILURE(pressRate(p, road));
  const std::string scene = p.engine().sceneName();
  const std::size_t mark = p.mark();
  ASSERT_TRUE(questionShown(p));
  EXPECT_EQ(p.count("store"), 0);
  const auto q = readGate(p);
  ASSERT_TRUE(q.has_value());
  for (int n : {q->a, q->b}) {
    EXPECT_GE(n, 5);
    EXPECT_LE(n, 9);
  }
  EXPECT_NE(q->buttonShowing(q->a + q->b), 0) << "no button shows the sum";

  switch (ending) {
    case Ending::RightAnswer:
      ASSERT_TRUE(answerGate(p, true));
      break;
    case Ending::WrongAnswer:
      ASSERT_TRUE(answerGate(p, false));
      break;
    case Ending::CloseButton:
      ASSERT_TRUE(press(p, "gate_close"));
      break;
    case Ending::BackKey:
      ASSERT_TRUE(p.back());
      break;
  }
  p.wait(0.5);
  EXPECT_FALSE(questionShown(p));
  const bool right = ending == Ending::RightAnswer;
  EXPECT_EQ(gateStatesSince(p, mark), (std::vector<std::string>{right ? "passed" : "closed"}));
  const auto stores = p.events("store");
  ASSERT_EQ(stores.size(), right ? 1u : 0u);
  if (right) {
    EXPECT_NE(stores[0]["url"].get<std::string>().find(kStoreId), std::string::npos);
  }
  EXPECT_EQ(p.engine().sceneName(), scene);
  if (road != Road::PartyRate) {
    // The back key was the question's: the exit dialog stays away, and the menu's buttons are
    // on again.
    EXPECT_TRUE(at(p, "ExitDialog", 14.0f, 0.0f));
    for (const char* b : {"Play", "rate", "privacybtn"}) EXPECT_TRUE(buttonEnabled(p, b)) << b;
    // The next back key is the menu's again.
    ASSERT_TRUE(p.back());
    p.wait(0.4);
    EXPECT_TRUE(at(p, "ExitDialog", 0.0f, 0.0f));
  }
  EXPECT_FALSE(p.hasError(""));
}

std::string caseName(const ::testing::TestParamInfo<std::tuple<Road, Ending>>& info) {
  static const char* const kRoads[] = {"MenuRate", "PartyRate"};
  static const char* const kEndings[] = {"RightAnswer", "WrongAnswer", "CloseButton", "BackKey"};
  return std::string(kRoads[static_cast<int>(std::get<0>(info.param))]) + "_" +
         kEndings[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(
    EveryRateButton, RateGate,
    ::testing::Combine(::testing::Values(Road::MenuRate, Road::PartyRate),
                       ::testing::Values(Ending::RightAnswer, Ending::WrongAnswer,
                                         Ending::CloseButton, Ending::BackKey)),
    caseName);

// The game's main menu with the question's holder first or last among the scene's objects, so
// that it runs before or after the exit dialog in a frame.
std::string mainMenuWithGateFirst(bool first) {
  std::ifstream in(EngineConfig{}.assetFolder / "scenes" / "mainmenu.json");
  nlohmann::json scene = nlohmann::json::parse(in);
  auto& objects = scene["objects"];
  auto holder = std::find_if(objects.begin(), objects.end(),
                             [](const nlohmann::json& o) { return o["name"] == "Gate"; });
  EXPECT_NE(holder, objects.end());
  nlohmann::json gate = *holder;
  objects.erase(holder);
  if (first) {
    objects.insert(objects.begin(), gate);
  } else {
    objects.push_back(gate);
  }
  return scene.dump();
}

// The game's main menu without one of the question's texts.
std::string mainMenuWithout(const std::string& name) {
  std::ifstream in(EngineConfig{}.assetFolder / "scenes" / "mainmenu.json");
  nlohmann::json scene = nlohmann::json::parse(in);
  std::function<bool(nlohmann::json&)> drop = [&](nlohmann::json& objects) {
    for (auto it = objects.begin(); it != objects.end(); ++it) {
      if ((*it)["name"] == name) {
        objects.erase(it);
        return true;
      }
      if (it->contains("children") && drop((*it)["children"])) return true;
    }
    return false;
  };
  EXPECT_TRUE(drop(scene["objects"])) << name;
  return scene.dump();
}

// A panel missing a text shows nothing: the error names what is missing, nothing opens, and the
// menu stays as it was, its buttons live.
TEST(Gate, APanelMissingATextOpensNothingAndLeavesTheMenuUsable) {
  for (const char* missing : {"gate_sum", "gate_number2"}) {
    SCOPED_TRACE(missing);
    TestPlayer p;
    ASSERT_TRUE(p.loadText(mainMenuWithout(missing), "mainmenu"));
    intro(p);
    ASSERT_TRUE(press(p, "rate"));
    EXPECT_TRUE(p.hasError(missing));
    EXPECT_FALSE(questionShown(p));
    EXPECT_EQ(p.count("gate"), 0);
    EXPECT_EQ(p.count("store"), 0);
    ASSERT_TRUE(press(p, "Play"));
    EXPECT_TRUE(p.object("Loading")->activeSelf());
  }
}

class BackKeyOrder : public ::testing::TestWithParam<bool> {};

TEST_P(BackKeyOrder, TheBackKeyClosesTheQuestionAndOpensNothingElse) {
  TestPlayer p;
  ASSERT_TRUE(p.loadText(mainMenuWithGateFirst(GetParam()), "mainmenu"));
  intro(p);
  ASSERT_TRUE(press(p, "rate"));
  ASSERT_TRUE(questionShown(p));
  ASSERT_TRUE(p.back());
  p.wait(0.4);
  EXPECT_FALSE(questionShown(p));
  EXPECT_TRUE(at(p, "ExitDialog", 14.0f, 0.0f));
  EXPECT_EQ(p.count("store"), 0);
}

INSTANTIATE_TEST_SUITE_P(WhereverTheGateStands, BackKeyOrder, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "GateFirst" : "GateLast";
                         });

TEST(Gate, WhileTheQuestionIsUpNothingBehindItTakesAPress) {
  TestPlayer p;
  ASSERT_TRUE(p.load("mainmenu"));
  intro(p);
  ASSERT_TRUE(press(p, "rate"));
  ASSERT_TRUE(questionShown(p));
  // The privacy button lies outside the card, under the question's shade.
  ASSERT_TRUE(press(p, "privacybtn"));
  EXPECT_FALSE(p.object("privacy")->activeSelf());
  EXPECT_EQ(p.count("gate"), 1);    // pressing again behind it asks nothing new
  ASSERT_TRUE(p.tap(4.6f, -2.6f));  // a corner of the screen, on the shade
  p.wait(0.25);
  EXPECT_TRUE(questionShown(p));
  EXPECT_FALSE(p.object("Loading")->activeSelf());
  ASSERT_TRUE(answerGate(p));
  EXPECT_EQ(p.count("store"), 1);
}

// A hurried hand in the main menu: a second button tapped right behind the one that asks the
// question (its press began before the question came up) starts nothing behind the question: the
// bar stays empty and no second question opens. The right answer then runs what was asked for.
TEST(Gate, AButtonTappedRightBehindTheOneThatAsksStartsNothing) {
  struct Case {
    const char* first;
    const char* then;
    double behind;
  };
  const Case cases[] = {
      {"rate", "Play", 0.03},       {"rate", "Play", 0.06},       {"rate", "privacybtn", 0.05},
      {"privacybtn", "Play", 0.03}, {"privacybtn", "Play", 0.06}, {"privacybtn", "rate", 0.05},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first) + ", then " + c.then + " " + std::to_string(c.behind) +
                 " s later");
    TestPlayer p;
    ASSERT_TRUE(p.load("mainmenu"));
    intro(p);
    ASSERT_TRUE(p.tap(c.first));
    p.wait(c.behind);
    ASSERT_TRUE(p.tap(c.then));
    p.wait(0.5);
    ASSERT_TRUE(questionShown(p));
    EXPECT_FALSE(p.object("Loading")->activeSelf()) << "the bar started behind the question";
    ASSERT_TRUE(answerGate(p));
    EXPECT_EQ(gateStatesSince(p, 0), (std::vector<std::string>{"open", "passed"}));
    const bool rate = c.first == std::string("rate");
    EXPECT_EQ(p.count("store"), rate ? 1 : 0);
    EXPECT_EQ(p.object("privacy")->activeSelf(), !rate);
    p.wait(4.0);
    EXPECT_EQ(p.engine().sceneName(), "mainmenu");
    EXPECT_FALSE(p.hasError(""));
  }
}

// A question still open when its scene goes (here the level selection loaded from under it)
// goes with the menu, closed, and nothing opens.
TEST(Gate, AQuestionStillOpenWhenItsSceneGoesClosesWithIt) {
  TestPlayer p;
  ASSERT_TRUE(p.load("mainmenu"));
  intro(p);
  ASSERT_TRUE(press(p, "privacybtn"));
  ASSERT_TRUE(questionShown(p));
  p.engine().loadScene("selection");
  p.frames(2);
  ASSERT_EQ(p.engine().sceneName(), "selection");
  EXPECT_EQ(gateStatesSince(p, 0), (std::vector<std::string>{"open", "closed"}));
  EXPECT_EQ(p.count("store"), 0);
  EXPECT_FALSE(p.hasError(""));
}

TEST(Gate, EachQuestionIsNewAndEveryButtonIsBigEnoughForAFinger) {
  TestPlayer p;
  ASSERT_TRUE(p.load("mainmenu"));
  intro(p);
  std::vector<std::vector<int>> seen;
  for (int round = 0; round < 6; ++round) {
    ASSERT_TRUE(press(p, "rate"));
    const auto q = readGate(p);
    ASSERT_TRUE(q.has_value());
    // One right answer, two near misses, all different.
    std::vector<int> shown = q->answers;
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(std::adjacent_find(shown.begin(), shown.end()), shown.end());
    for (int n : q->answers) EXPECT_LE(std::abs(n - (q->a + q->b)), 2);
    seen.push_back({q->a, q->b, q->answers[0], q->answers[1], q->answers[2]});
    for (const char* b : {"gate_answer1", "gate_answer2", "gate_answer3", "gate_close"}) {
      const Vec3 size = p.find(b)->require<BoxCollider>().size;
      EXPECT_GE(std::min(size.x, size.y), 0.8f) << b;
    }
    ASSERT_TRUE(press(p, "gate_close"));
  }
  std::sort(seen.begin(), seen.end());
  EXPECT_GT(std::unique(seen.begin(), seen.end()) - seen.begin(), 1) << "always the same sum";
}

TEST(Gate, AskingNeverChangesWhatTheShopsCustomersOrder) {
  auto order = [](bool askFirst) {
    TestPlayer p;
    EXPECT_TRUE(p.load("mainmenu"));
    intro(p);
    if (askFirst) {
      EXPECT_TRUE(press(p, "rate"));
      EXPECT_TRUE(answerGate(p, false));
      EXPECT_TRUE(press(p, "privacybtn"));
      EXPECT_TRUE(answerGate(p, true));
      EXPECT_TRUE(press(p, "okBtn"));
    }
    EXPECT_TRUE(p.load("cashcounter"));
    const GameManager& gm = GameManager::Instance();
    return std::vector<int>{gm.sellcup, gm.selldonut, gm.totalbill};
  };
  EXPECT_EQ(order(true), order(false));
}

TEST(Gate, SwitchedOffTheStorePageAndTheCornerOpenAtOnce) {
  TestPlayer p;
  turnGateOff(p);
  ASSERT_TRUE(p.load("mainmenu"));
  intro(p);
  ASSERT_TRUE(press(p, "rate"));
  EXPECT_EQ(p.count("store"), 1);
  ASSERT_TRUE(press(p, "privacybtn"));
  EXPECT_TRUE(p.object("privacy")->activeSelf());
  EXPECT_EQ(p.count("gate"), 0);
  EXPECT_FALSE(questionShown(p));
}

// ---- the grown-ups' corner -----------------------------------------------------------------

// What the game sent to the sound card.
struct RecordingDevice : AudioDevice {
  struct Sent {
    std::string call;  // "play", "once", "stop"
    std::string source;
    std::string clip;
    float volume = 0.0f;
  };
  void play(SoundSource& s, const ClipInfo& c, float volume, bool /*loop*/) override {
    sent.push_back({"play", s.gameObject().name(), c.name, volume});
  }
  void playOneShot(SoundSource& s, const ClipInfo& c, float /*volume*/) override {
    sent.push_back({"once", s.gameObject().name(), c.name});
  }
  void stop(SoundSource& s) override { sent.push_back({"stop", s.gameObject().name(), ""}); }
  int count(const std::string& call, const std::string& clip = "") const {
    return static_cast<int>(std::count_if(sent.begin(), sent.end(), [&](const Sent& s) {
      return s.call == call && (clip.empty() || s.clip == clip);
    }));
  }
  std::vector<Sent> sent;
};

class Corner : public ::testing::Test {
 protected:
  // A launch of the game on the test's data folder, with a sound card that records.
  void launch() {
    device = std::make_shared<RecordingDevice>();
    p.engine().addService<AudioDevice>(device);
    ASSERT_TRUE(p.load("mainmenu"));
    intro(p);
  }
  void openCorner() {
    ASSERT_TRUE(press(p, "privacybtn"));
    ASSERT_TRUE(answerGate(p));
    ASSERT_TRUE(p.object("privacy")->activeSelf());
  }
  std::string picture(const std::string& name) { return p.find(name)->require<Sprite>().sprite; }
  std::string label(const std::string& name) { return shownText(p, name); }
  // The "sound" events since `mark`: whether each was muted.
  std::vector<bool> mutedSince(std::size_t mark, const std::string& clip) {
    std::vector<bool> out;
    for (const auto& e : p.since(mark))
      if (e["event"] == "sound" && e["clip"] == clip) out.push_back(e.value("muted", false));
    return out;
  }
  TestPlayer p;
  std::shared_ptr<RecordingDevice> device;
};

TEST_F(Corner, OnlyAGrownUpGetsInAndItShowsThePrivacyNoticeAndTheSwitches) {
  launch();
  ASSERT_TRUE(press(p, "privacybtn"));
  ASSERT_TRUE(answerGate(p, false));
  EXPECT_FALSE(p.object("privacy")->activeSelf());
  EXPECT_TRUE(ExitDialog::exitcheck);
  ASSERT_NO_FATAL_FAILURE(openCorner());
  EXPECT_FALSE(ExitDialog::exitcheck);
  EXPECT_NE(label("privacy_text").find("no personal data"), std::string::npos);
  EXPECT_EQ(picture("switch_music"), "switch_music_on");
  EXPECT_EQ(picture("switch_sounds"), "switch_sounds_on");
  EXPECT_EQ(label("label_music"), "Music on");
  EXPECT_EQ(label("label_sounds"), "Sounds on");
  for (const char* b :
       {"switch_music", "switch_sounds", "switch_calm", "switch_tap", "switch_restart", "okBtn"}) {
    const Vec3 size = p.find(b)->require<BoxCollider>().size;
    EXPECT_GE(std::min(size.x, size.y), 0.8f) << b;
  }
  ASSERT_TRUE(press(p, "okBtn"));
  EXPECT_FALSE(p.object("privacy")->activeSelf());
  for (const char* b : {"Play", "rate", "privacybtn"}) EXPECT_TRUE(buttonEnabled(p, b)) << b;
  EXPECT_TRUE(ExitDialog::exitcheck);
}

// Where the front end knows whether saved progress is kept safe (the page asks the browser), the
// corner says so each time it opens; where it does not (the window), the note stays empty.
TEST_F(Corner, SaysWhetherTheBrowserKeepsTheProgressSafe) {
  launch();
  ProgressKeeping keeping = ProgressKeeping::Unknown;
  p.engine().service<App>().setProgressKeeping([&] { return keeping; });
  const std::pair<ProgressKeeping, const char*> cases[] = {
      {ProgressKeeping::Unknown, ""},
      {ProgressKeeping::MayBeCleared, "may clear the progress"},
      {ProgressKeeping::KeptSafe, "keeps the progress safe"},
  };
  for (const auto& [state, words] : cases) {
    keeping = state;
    ASSERT_NO_FATAL_FAILURE(openCorner());
    const std::string note = label("storage_note");
    if (*words == '\0') {
      EXPECT_EQ(note, "");
    } else {
      EXPECT_NE(note.find(words), std::string::npos) << note;
    }
    ASSERT_TRUE(press(p, "okBtn"));
  }
}

TEST_F(Corner, SwitchesSilenceAtOnceAndStaySoAtTheNextLaunch) {
  launch();
  EXPECT_EQ(device->count("play", "music"), 1);
  ASSERT_NO_FATAL_FAILURE(openCorner());

  // Music off: the loop stops at once.
  ASSERT_TRUE(press(p, "switch_music"));
  EXPECT_EQ(device->count("stop"), 1);
  EXPECT_EQ(p.count("sound_stop"), 1);
  EXPECT_EQ(picture("switch_music"), "switch_music_off");
  EXPECT_EQ(label("label_music"), "Music off");
  // Sounds off: the buttons' clicks still play in the game, but reach no sound card.
  ASSERT_TRUE(press(p, "switch_sounds"));
  EXPECT_EQ(picture("switch_sounds"), "switch_sounds_off");
  const std::size_t mark = p.mark();
  const int shotsBefore = device->count("once");
  ASSERT_TRUE(press(p, "okBtn"));
  EXPECT_EQ(mutedSince(mark, "click"), std::vector<bool>{true});
  EXPECT_EQ(device->count("once"), shotsBefore);
  EXPECT_EQ(p.engine().service<SettingsStore>().getInt("music", 1), 0);
  EXPECT_EQ(p.engine().service<SettingsStore>().getInt("sounds", 1), 0);

  // A second launch on the same data folder.
  p.restart();
  launch();
  EXPECT_EQ(mutedSince(0, "music"), std::vector<bool>{true});
  EXPECT_EQ(device->count("play"), 0);
  ASSERT_NO_FATAL_FAILURE(openCorner());
  EXPECT_TRUE(device->sent.empty()) << "the menu's clicks reached the sound card";
  EXPECT_EQ(picture("switch_music"), "switch_music_off");
  EXPECT_EQ(picture("switch_sounds"), "switch_sounds_off");
  // Both on again: the music starts again, the clicks are heard.
  ASSERT_TRUE(press(p, "switch_music"));
  EXPECT_EQ(device->count("play", "music"), 1);
  ASSERT_TRUE(press(p, "switch_sounds"));
  const std::size_t on = p.mark();
  ASSERT_TRUE(press(p, "okBtn"));
  EXPECT_EQ(mutedSince(on, "click"), std::vector<bool>{false});
  EXPECT_EQ(device->count("once", "click"), 1);
  EXPECT_EQ(p.engine().service<SettingsStore>().getInt("music", 0), 1);
  EXPECT_FALSE(p.hasError(""));
}

// Calm mode and tap to move start off, switch at once and stay so at the next launch; calm mode
// plays the music on at its softer volume straight away.
TEST_F(Corner, CalmAndTapToMoveSwitchAtOnceAndStaySoAtTheNextLaunch) {
  struct Switch {
    const char* object;
    const char* label;
    const char* picture;
    const char* words;
    const char* key;
    bool PlayOptions::*option;
  };
  const Switch kSwitches[] = {
      {"switch_calm", "label_calm", "switch_calm", "Calm", "calm", &PlayOptions::calm},
      {"switch_tap", "label_tap", "switch_tap", "Tap to move", "tap_to_move",
       &PlayOptions::tapToMove},
  };
  auto musicVolume = [&] {
    for (auto it = device->sent.rbegin(); it != device->sent.rend(); ++it)
      if (it->call == "play" && it->clip == "music") return it->volume;
    return -1.0f;
  };
  launch();
  const float usual = musicVolume();
  ASSERT_GT(usual, 0.0f);
  ASSERT_NO_FATAL_FAILURE(openCorner());
  auto& store = p.engine().service<SettingsStore>();
  for (bool on : {true, false, true}) {
    for (const Switch& s : kSwitches) {
      SCOPED_TRACE(std::string(s.object) + (on ? " on" : " off"));
      EXPECT_EQ(picture(s.object), std::string(s.picture) + (on ? "_off" : "_on"));
      ASSERT_TRUE(press(p, s.object));
      EXPECT_EQ(picture(s.object), std::string(s.picture) + (on ? "_on" : "_off"));
      EXPECT_EQ(label(s.label), std::string(s.words) + (on ? " on" : " off"));
      EXPECT_EQ(p.engine().service<PlayOptions>().*s.option, on);
      EXPECT_EQ(store.getInt(s.key, -1), on ? 1 : 0);
    }
    EXPECT_FLOAT_EQ(musicVolume(), AudioMix::sentVolume(SoundChannel::Music, usual, on));
  }
  ASSERT_TRUE(press(p, "okBtn"));

  p.restart();
  launch();
  EXPECT_FLOAT_EQ(musicVolume(), AudioMix::sentVolume(SoundChannel::Music, usual, true));
  ASSERT_NO_FATAL_FAILURE(openCorner());
  for (const Switch& s : kSwitches) {
    EXPECT_TRUE(p.engine().service<PlayOptions>().*s.option) << s.object;
    EXPECT_EQ(picture(s.object), std::string(s.picture) + "_on");
  }
  EXPECT_FALSE(p.hasError(""));
}

TEST_F(Corner, StartAgainAsksOnceMoreThenLocksLevelsTwoAndThree) {
  auto& store = p.engine().service<SettingsStore>();
  store.setInt("level2_saves", 1);
  store.setInt("level3_saves", 1);
  launch();
  ASSERT_NO_FATAL_FAILURE(openCorner());
  // "No" keeps the progress.
  ASSERT_TRUE(press(p, "switch_restart"));
  ASSERT_NE(p.find("restart_confirm"), nullptr);
  ASSERT_TRUE(press(p, "restart_no"));
  EXPECT_EQ(p.find("restart_confirm"), nullptr);
  EXPECT_EQ(store.getInt("level2_saves"), 1);
  // While the second question is up, the switches behind it take no press.
  ASSERT_TRUE(press(p, "switch_restart"));
  // Where the music switch is, under the second question.
  const Vec3 music = p.find("switch_music")->position();
  ASSERT_TRUE(p.tap(music.x, music.y));
  p.wait(0.25);
  EXPECT_EQ(picture("switch_music"), "switch_music_on");
  ASSERT_TRUE(press(p, "restart_yes"));
  EXPECT_EQ(p.find("restart_confirm"), nullptr);
  EXPECT_EQ(store.getInt("level2_saves", 1), 0);
  EXPECT_EQ(store.getInt("level3_saves", 1), 0);
  EXPECT_EQ(label("label_restart"), "Levels 2 and 3 locked");
  ASSERT_TRUE(press(p, "okBtn"));

  // The level selection shows the locks, now and at the next launch.
  for (int launchNo = 1; launchNo <= 2; ++launchNo) {
    SCOPED_TRACE("launch " + std::to_string(launchNo));
    if (launchNo == 2) {
      p.restart();
      launch();
    }
    ASSERT_TRUE(press(p, "Play"));
    ASSERT_TRUE(p.waitUntil([&] { return p.engine().sceneName() == "selection"; }, 5.0));
    p.frame();
    EXPECT_FLOAT_EQ(alphaOf(p, "l2d"), 1.0f);
    EXPECT_FLOAT_EQ(alphaOf(p, "l3d"), 1.0f);
    EXPECT_FALSE(buttonEnabled(p, "l2"));
    EXPECT_FALSE(buttonEnabled(p, "l3"));
  }
}

}  // namespace
}  // namespace bake
