// The music keeper alone: a later keeper object, with its sound source listed before or after the
// keeper and appearing as a scene loads or as it is switched on, goes away without a sound.
#include <string>

#include <gtest/gtest.h>

#include "platform/audio/sound_source.hpp"
#include "shell/bg_sound_controller.hpp"
#include "support/test_player.hpp"

namespace bake {
namespace {

// One object named `name` with a keeper and a looping "music" source that plays on load.
std::string keeperObject(const std::string& name, bool sourceFirst, bool active = true) {
  const std::string keeper = R"({ "type": "BgSoundController" })";
  const std::string source =
      R"({ "type": "SoundSource", "clip": "music", "loop": true, "playOnAwake": true })";
  return R"({ "name": ")" + name + R"(", "active": )" + (active ? "true" : "false") +
         R"(, "components": [)" + (sourceFirst ? source + ", " + keeper : keeper + ", " + source) +
         "] }";
}

std::string sceneOf(const std::string& objects) {
  return R"({ "objects": [)" + objects + "] }";
}

int musicStarts(const TestPlayer& p) {
  int n = 0;
  for (const auto& s : p.soundEvents()) n += s.clip == "music";
  return n;
}

struct NewcomerCase {
  const char* what;
  bool firstSourceFirst;     // component order on the first keeper's object
  bool newcomerSourceFirst;  // and on the newcomer's
  bool switchedOnLater;      // the newcomer's object is inactive in its scene and switched on
};

TEST(BgSoundController, ALaterKeeperGoesWithoutStartingOrStoppingTheMusic) {
  const NewcomerCase cases[] = {
      {"both keepers first", false, false, false},
      {"both sound sources first", true, true, false},
      {"newcomer's sound source first", false, true, false},
      {"newcomer's keeper first", true, false, false},
      {"switched on later, keeper first", true, false, true},
      {"switched on later, sound source first", false, true, true},
  };
  for (const NewcomerCase& c : cases) {
    SCOPED_TRACE(c.what);
    TestPlayer p;
    ASSERT_TRUE(p.loadText(sceneOf(keeperObject("Music", c.firstSourceFirst)), "first"));
    BgSoundController* keeper = BgSoundController::Instance();
    ASSERT_NE(keeper, nullptr);
    SoundSource* music = keeper->gameObject().get<SoundSource>();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(musicStarts(p), 1);

    const std::string newcomer = keeperObject("Newcomer", c.newcomerSourceFirst,
                                              /*active=*/!c.switchedOnLater);
    ASSERT_TRUE(p.loadText(sceneOf(newcomer), "second"));
    if (c.switchedOnLater) {
      GameObject* late = p.object("Newcomer");
      ASSERT_NE(late, nullptr);
      late->setActive(true);
      EXPECT_TRUE(late->goingAway());
      p.frame();
    }
    EXPECT_EQ(p.object("Newcomer"), nullptr);
    EXPECT_EQ(BgSoundController::Instance(), keeper);
    EXPECT_EQ(p.object("Music"), &keeper->gameObject());
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(musicStarts(p), 1);
    EXPECT_EQ(p.count("sound_stop"), 0);
    EXPECT_FALSE(p.hasError(""));
  }
}

}  // namespace
}  // namespace bake
