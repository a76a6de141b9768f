// The main menu played as a child (and a parent) would: the intro, Play and the loading bar, the
// privacy notice, the rate button, the exit dialog and the music keeper. The notice and the store
// page wait for the grown-ups' question, which a parent answers here (its own tests are in
// gate_test.cpp).
#include <algorithm>
#include <fstream>
#include <memory>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "gate_checks.hpp"
#include "platform/audio/sound_source.hpp"
#include "platform/content/engine_setup.hpp"
#include "platform/core/input.hpp"
#include "platform/render/sprite.hpp"
#include "scene_checks.hpp"
#include "shell/bg_sound_controller.hpp"
#include "shell/exit_dialog.hpp"

namespace bake {
namespace {

class MainMenu : public StationTest {
 protected:
  void SetUp() override { ASSERT_TRUE(p.load("mainmenu")); }
  // Plays the intro until every button is in place.
  void intro() { p.wait(6.0); }
  float barWidth() {
    GameObject* fill = p.object("fill");
    EXPECT_NE(fill, nullptr) << "the main menu is gone";
    return fill ? fill->require<ClippedSprite>().clip.w : -1.0f;
  }
  bool interstitialShown(int placement) {
    for (const auto& e : p.events("ad"))
      if (e["call"] == "interstitial" && e["placement"] == placement) return true;
    return false;
  }
};

TEST_F(MainMenu, IntroBringsCashierTitlePlayAndRateInThatOrder) {
  EXPECT_FALSE(p.engine().input().multiTouchEnabled());
  const auto init = p.events("ad");
  ASSERT_FALSE(init.empty());
  EXPECT_EQ(init[0]["call"], "init");
  EXPECT_EQ(init[0]["consent"], true);
  EXPECT_EQ(init[0]["child_directed"], true);

  const double casher = secondsUntil(
      p, [&] { return at(p, "casher", 2.17132f, -2.882723f, 1e-4f); }, 3);
  const double title = casher + secondsUntil(
                                    p, [&] { return at(p, "title", -2.24f, 0.9f, 1e-4f); }, 3);
  const double play = title + secondsUntil(
                                  p, [&] { return at(p, "Play", -1.653849f, -1.15f, 1e-4f); }, 3);
  const double rate = play + secondsUntil(
                                 p, [&] { return at(p, "rate", -0.12f, -2.31f, 1e-4f); }, 3);
  // The cashier lands after 0.2 + 1.5 s; the title 1.2 s later, Play at 3 s and rate at 4 s.
  EXPECT_NEAR(casher, 1.7, 0.05);
  EXPECT_NEAR(title, 2.9, 0.05);
  EXPECT_NEAR(play, 4.7, 0.05);
  EXPECT_NEAR(rate, 5.7, 0.05);
  // The title and Play pulse, rate rocks.
  const Vec3 s = p.object("Play")->localScale();
  p.wait(0.2);
  EXPECT_NE(p.object("Play")->localScale().x, s.x);
  EXPECT_NE(p.object("rate")->rotation(), 0.0f);
}

TEST_F(MainMenu, PlayFillsTheBarThenShowsTheInterstitialAndLoadsSelection) {
  intro();
  EXPECT_FALSE(p.object("Loading")->activeSelf());
  ASSERT_TRUE(press("Play"));
  const double t0 = p.engine().time().game - 0.25;
  EXPECT_TRUE(p.object("Loading")->activeSelf());
  for (const char* b : {"Play", "rate", "privacybtn"}) EXPECT_FALSE(buttonEnabled(p, b)) << b;
  EXPECT_FALSE(ExitDialog::exitcheck);
  ASSERT_TRUE(p.waitUntil([&] { return interstitialShown(1); }, 5.0));
  // The button takes about 0.1 s (its press animation), the bar 10 / 3 s.
  EXPECT_NEAR(p.engine().time().game - t0, 10.0 / 3.0 + 0.1, 0.08);
  // The selection loads at the end of the frame that showed the interstitial.
  EXPECT_EQ(p.engine().sceneName(), "selection");
}

// A hurried child while the bar fills: Play again, the privacy and rate buttons, the back key,
// the exit dialog's No where it would stand, each at moments around the fill (a press that starts
// before Play's own message arrives, too). The menu is on its way out: nothing opens (no question,
// no notice, no dialog, no store page), the bar fills once at its pace and the level selection
// loads, exactly as after a single tap on Play.
TEST_F(MainMenu, TapsAndTheBackKeyWhileTheBarFillsStartNothingElse) {
  constexpr const char* kBack = "back";
  constexpr const char* kNoSpot = "where No stands";
  struct Tap {
    double after;  // seconds after the tap on Play
    const char* what;
  };
  struct Case {
    const char* what;
    std::vector<Tap> taps;
  };
  const Case cases[] = {
      {"Play again", {{0.1, "Play"}, {0.4, "Play"}, {0.8, "Play"}}},
      {"the privacy button", {{0.3, "privacybtn"}, {1.0, "privacybtn"}, {2.5, "privacybtn"}}},
      {"rate right behind Play", {{0.05, "rate"}, {0.5, "rate"}}},
      {"privacy right behind Play", {{0.05, "privacybtn"}}},
      {"the back key", {{0.5, kBack}, {2.0, kBack}}},
      {"back, No, then Play and rate",
       {{0.5, kBack}, {0.9, kNoSpot}, {1.2, "Play"}, {1.5, "rate"}}},
      {"every button",
       {{0.2, "Play"},
        {0.4, "rate"},
        {0.6, "privacybtn"},
        {0.8, kBack},
        {1.0, kNoSpot},
        {1.2, "Play"},
        {1.4, "rate"},
        {1.6, "privacybtn"},
        {2.0, kBack},
        {2.4, "rate"},
        {2.8, "privacybtn"},
        {3.2, "Play"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestPlayer q;
    ASSERT_TRUE(q.load("mainmenu"));
    q.wait(6.0);
    ASSERT_TRUE(q.tap("Play"));
    const double t0 = q.engine().time().game;
    double dialogX = 10.0;
    for (const Tap& t : c.taps) {
      while (q.engine().time().game - t0 < t.after) {
        q.frame();
        dialogX = std::min(dialogX, static_cast<double>(where(q, "ExitDialog").x));
      }
      if (t.what == std::string(kBack)) {
        ASSERT_TRUE(q.back());
      } else if (t.what == std::string(kNoSpot)) {
        ASSERT_TRUE(q.tap(0.0f, -1.45f));
      } else {
        ASSERT_TRUE(q.tap(t.what));
      }
    }
    ASSERT_TRUE(q.waitUntil(
        [&] {
          if (q.engine().sceneName() != "mainmenu") return true;
          dialogX = std::min(dialogX, static_cast<double>(where(q, "ExitDialog").x));
          return false;
        },
        5.0));
    // Play's press animation takes about 0.1 s, the bar 10 / 3 s.
    EXPECT_NEAR(q.engine().time().game - t0, 10.0 / 3.0 + 0.1, 0.08);
    EXPECT_EQ(q.engine().sceneName(), "selection");
    EXPECT_EQ(q.count("gate"), 0) << "a grown-ups' question opened";
    EXPECT_EQ(q.count("store"), 0);
    EXPECT_EQ(q.count("quit"), 0);
    EXPECT_GT(dialogX, 9.9) << "the exit dialog came in";
    int interstitials = 0;
    for (const auto& e : q.events("ad")) interstitials += e["call"] == "interstitial";
    EXPECT_EQ(interstitials, 1);
    EXPECT_FALSE(q.hasError(""));
  }
}

TEST_F(MainMenu, BarEndsTheFrameAfterALongStepAndHoldsWhenTimeStops) {
  intro();
  ASSERT_TRUE(press("Play"));
  p.wait(0.5);
  p.engine().setTimeScale(0.0f);
  const float held = barWidth();
  p.frames(30);
  EXPECT_EQ(barWidth(), held);
  EXPECT_FALSE(interstitialShown(1));
  p.engine().setTimeScale(1.0f);
  p.engine().step(5.0f, 5.0f);  // one long frame pushes the width well past 1
  EXPECT_GT(barWidth(), 1.5f);
  EXPECT_FALSE(interstitialShown(1));
  // The pulses were attached once for the whole fill.
  int effects = 0;
  for (const auto& c : p.object("tload")->components())
    effects += c->typeName() == "ScaleBtnEffect";
  EXPECT_EQ(effects, 1);
  p.frame();
  EXPECT_TRUE(interstitialShown(1));
}

TEST_F(MainMenu, RateOpensTheStorePageAndStaysInTheMenu) {
  intro();
  ASSERT_TRUE(press("rate"));
  EXPECT_EQ(p.count("store"), 0);  // not before a grown-up has answered
  ASSERT_TRUE(answerGate(p));
  const auto store = p.events("store");
  ASSERT_EQ(store.size(), 1u);
  EXPECT_NE(store[0]["url"].get<std::string>().find("id=com.bakeshop.kids"), std::string::npos);
  p.wait(0.5);
  EXPECT_EQ(p.engine().sceneName(), "mainmenu");
  EXPECT_TRUE(buttonEnabled(p, "Play"));
}

TEST_F(MainMenu, BackKeyOpensTheExitDialogOnPressAndNoGivesTheButtonsBack) {
  intro();
  EXPECT_TRUE(at(p, "ExitDialog", 14.0f, 0.0f));
  ASSERT_TRUE(p.backDown());
  p.wait(0.4);
  EXPECT_TRUE(at(p, "ExitDialog", 0.0f, 0.0f));
  for (const char* b : {"Play", "rate", "privacybtn"}) EXPECT_FALSE(buttonEnabled(p, b)) << b;
  ASSERT_TRUE(p.backUp());
  ASSERT_TRUE(press("BtnNo"));
  p.wait(0.4);
  EXPECT_TRUE(at(p, "ExitDialog", 14.0f, 0.0f));
  for (const char* b : {"Play", "rate", "privacybtn"}) EXPECT_TRUE(buttonEnabled(p, b)) << b;
}

// The dialog's Rate only sends the dialog away: no link, so no grown-ups' question either.
TEST_F(MainMenu, RateInTheDialogLeavesTheMenuButtonsOffUntilBackAndNo) {
  intro();
  ASSERT_TRUE(p.back());
  p.wait(0.4);
  ASSERT_TRUE(press("BtnRate"));
  p.wait(0.4);
  EXPECT_TRUE(at(p, "ExitDialog", 14.0f, 0.0f));
  EXPECT_EQ(p.count("store"), 0);
  EXPECT_EQ(p.count("gate"), 0);
  ASSERT_TRUE(press("Play"));
  p.wait(0.5);
  EXPECT_FALSE(p.object("Loading")->activeSelf());
  ASSERT_TRUE(p.back());
  p.wait(0.4);
  ASSERT_TRUE(press("BtnNo"));
  ASSERT_TRUE(press("Play"));
  EXPECT_TRUE(p.object("Loading")->activeSelf());
}

TEST_F(MainMenu, BackKeyIsIgnoredOverThePrivacyNoticeAndYesQuits) {
  intro();
  ASSERT_TRUE(press("privacybtn"));
  ASSERT_TRUE(answerGate(p));
  ASSERT_TRUE(p.back());
  p.wait(0.4);
  EXPECT_TRUE(at(p, "ExitDialog", 14.0f, 0.0f));
  ASSERT_TRUE(press("okBtn"));
  ASSERT_TRUE(p.back());
  p.wait(0.4);
  ASSERT_TRUE(press("BtnYes"));
  EXPECT_EQ(p.count("quit"), 1);
}

// A press on Play that began just before the back key brought the dialog in starts nothing: the
// dialog asks, and No gives the menu back with the bar still empty.
TEST_F(MainMenu, PlayPressedJustBeforeTheDialogCameInWaitsForNo) {
  intro();
  ASSERT_TRUE(p.tap("Play"));
  ASSERT_TRUE(p.back());
  p.wait(0.4);
  EXPECT_TRUE(at(p, "ExitDialog", 0.0f, 0.0f));
  EXPECT_FALSE(p.object("Loading")->activeSelf());
  ASSERT_TRUE(press("BtnNo"));
  p.wait(0.4);
  for (const char* b : {"Play", "rate", "privacybtn"}) EXPECT_TRUE(buttonEnabled(p, b)) << b;
  ASSERT_TRUE(press("Play"));
  EXPECT_TRUE(p.object("Loading")->activeSelf());
}

// A dialog on its way out answers nothing more: a hurried tap that catches Yes as the dialog
// slides off after No does not quit.
TEST_F(MainMenu, TheDialogSlidingAwayAfterNoDoesNotQuit) {
  intro();
  ASSERT_TRUE(p.back());
  p.wait(0.4);
  ASSERT_TRUE(p.tap("BtnNo"));
  ASSERT_TRUE(p.waitUntil([&] { return where(p, "ExitDialog").x > 1.5f; }, 0.5));
  ASSERT_LT(where(p, "BtnYes").x, 4.0f) << "Yes has already left the screen";
  ASSERT_TRUE(p.tap("BtnYes"));
  p.wait(0.5);
  EXPECT_EQ(p.count("quit"), 0);
  EXPECT_TRUE(at(p, "ExitDialog", 14.0f, 0.0f));
  for (const char* b : {"Play", "rate", "privacybtn"}) EXPECT_TRUE(buttonEnabled(p, b)) << b;
}

TEST_F(MainMenu, MusicKeeperSurvivesAReturnWithoutASecondKeeperOrRestart) {
  auto musicStarts = [&] {
    int n = 0;
    for (const auto& s : p.soundEvents()) n += s.clip == "music";
    return n;
  };
  p.frame();
  EXPECT_EQ(musicStarts(), 1);
  ASSERT_TRUE(p.load("selection"));
  p.wait(0.5);
  ASSERT_TRUE(p.back());  // the level selection returns to the menu on release
  p.wait(0.5);
  EXPECT_EQ(p.engine().sceneName(), "mainmenu");
  int keepers = 0;
  p.engine().scene().forEach([&](GameObject& o) { keepers += o.name() == "BgSound"; });
  EXPECT_EQ(keepers, 1);
  EXPECT_EQ(musicStarts(), 1);
  EXPECT_EQ(p.count("sound_stop"), 0);
  // The whole intro runs again, with the ad initialisation.
  int inits = 0;
  for (const auto& e : p.events("ad")) inits += e["call"] == "init";
  EXPECT_EQ(inits, 2);
}

// A sound card with one music stream, as the game's mixer has: a long loop played by any source
// takes the stream over (starting the music again from its beginning), and the stream falls
// silent when the source that holds it goes.
struct OneMusicStream : AudioDevice {
  void play(SoundSource& source, const ClipInfo& /*clip*/, float /*volume*/, bool loop) override {
    if (!loop) return;
    owner = &source;
    ++starts;
  }
  void stop(SoundSource& source) override {
    if (owner == &source) owner = nullptr;
  }
  void sourceGone(SoundSource& source) override { stop(source); }
  SoundSource* owner = nullptr;
  int starts = 0;
};

// The game's main menu with the music object's keeper and sound source in the given order.
std::string mainMenuWithMusicSourceFirst(bool sourceFirst) {
  std::ifstream in(EngineConfig{}.assetFolder / "scenes" / "mainmenu.json");
  nlohmann::json scene = nlohmann::json::parse(in);
  for (auto& object : scene["objects"]) {
    if (object["name"] != "BgSound") continue;
    auto& comps = object["components"];
    const bool isSourceFirst = !comps.empty() && comps[0]["type"] == "SoundSource";
    if (isSourceFirst != sourceFirst) std::reverse(comps.begin(), comps.end());
  }
  return scene.dump();
}

class MusicKeeperOrder : public ::testing::TestWithParam<bool> {};

// Whichever component the music object lists first, the music starts once when the menu first
// loads and plays on, from the first keeper, through every trip to the level selection and back.
TEST_P(MusicKeeperOrder, MusicStartsOnceAndPlaysOnThroughReturnsToTheMenu) {
  TestPlayer p;
  auto stream = std::make_shared<OneMusicStream>();
  p.engine().addService<AudioDevice>(stream);
  ASSERT_TRUE(p.loadText(mainMenuWithMusicSourceFirst(GetParam()), "mainmenu"));
  BgSoundController* keeper = BgSoundController::Instance();
  ASSERT_NE(keeper, nullptr);
  SoundSource* music = keeper->gameObject().get<SoundSource>();
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(stream->owner, music);

  for (int visit = 1; visit <= 2; ++visit) {
    SCOPED_TRACE("return " + std::to_string(visit));
    p.wait(6.0);  // the intro, until Play is in place
    ASSERT_TRUE(p.tap("Play"));
    ASSERT_TRUE(p.waitUntil([&] { return p.engine().sceneName() == "selection"; }, 10.0));
    EXPECT_EQ(stream->owner, music);
    p.wait(0.5);
    ASSERT_TRUE(p.back());  // the level selection returns to the menu on release
    ASSERT_TRUE(p.waitUntil([&] { return p.engine().sceneName() == "mainmenu"; }, 1.0));
    p.frame();  // the newcomer keeper's object is gone at the end of the frame it woke in
    int musicObjects = 0;
    p.engine().scene().forEach([&](GameObject& o) { musicObjects += o.name() == "BgSound"; });
    EXPECT_EQ(musicObjects, 1);
    EXPECT_EQ(BgSoundController::Instance(), keeper);
    EXPECT_EQ(stream->owner, music);
    EXPECT_TRUE(music->isPlaying());
  }
  int musicStarts = 0;
  for (const auto& s : p.soundEvents()) musicStarts += s.clip == "music";
  EXPECT_EQ(musicStarts, 1);
  EXPECT_EQ(stream->starts, 1);
  EXPECT_EQ(p.count("sound_stop"), 0);
  EXPECT_FALSE(p.hasError(""));
}

INSTANTIATE_TEST_SUITE_P(BothComponentOrders, MusicKeeperOrder, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "SoundSourceFirst" : "KeeperFirst";
                         });

}  // namespace
}  // namespace bake
