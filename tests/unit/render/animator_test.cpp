/*
 * Drives a SpriteAnimator through engine steps and reads the picture name it leaves on the Sprite
 * of the same object. The stepping tests build a fresh Rig, play a clip, advance time with frames
 * and compare the result with hand-counted steps. The last test needs no engine: it configures
 * animators straight from JSON and checks the accepted values, then the JSON pointer given for
 * each rejected one.
 */
#include <gtest/gtest.h>

#include "platform/core/fields.hpp"
#include "platform/render/sprite.hpp"
#include "platform/render/sprite_animator.hpp"
#include "render_helpers.hpp"

namespace bake::test {
namespace {

struct Rig {
  Rig() {
    auto& o = e.scene().create("mixer");
    sprite = &o.add<Sprite>();
    animator = &o.add<SpriteAnimator>();
    animator->clips = {{"spin", {"a", "b", "c"}, 10.0f, true},
                       {"once", {"x", "y", "z"}, 10.0f, false}};
    animator->defaultClip = "spin";
  }
  // The two pointers below refer to components of an object in this engine's scene, so they are
  // good only while the Rig lives.
  Engine e;
  Sprite* sprite = nullptr;
  SpriteAnimator* animator = nullptr;
};

// At 10 frames a second and 60 steps a second, each picture shows for 6 steps.
TEST(SpriteAnimator, LoopingClipAdvancesOnGameTimeAndWraps) {
  Rig r;
  r.animator->playOnStart = true;
  std::string seen;
  for (int i = 0; i < 24; ++i) {
    frames(r.e, 1);
    seen += r.sprite->sprite;
  }
  EXPECT_EQ(seen, "aaaaaabbbbbbccccccaaaaaa");
  EXPECT_TRUE(r.animator->isPlaying());
  EXPECT_EQ(r.animator->currentClip(), "spin");

  // The second run of a has just had its sixth step, so one more step of game time would show b.
  r.e.setTimeScale(0.0f);  // paused game time holds the picture
  frames(r.e, 10);
  EXPECT_EQ(r.sprite->sprite, "a");
}

TEST(SpriteAnimator, NonLoopingClipStopsOnItsLastFrame) {
  Rig r;
  frames(r.e, 1);
  r.animator->play("once");
  EXPECT_EQ(r.sprite->sprite, "x");
  // Twelve steps are 0.2 s, which uses up x and y at 0.1 s each and lands on z, index 2.
  frames(r.e, 12);
  EXPECT_EQ(r.sprite->sprite, "z");
  EXPECT_TRUE(r.animator->isPlaying());
  // Six more steps use up z's own 0.1 s. The clip then ends and keeps index 2 instead of wrapping
  // to 0.
  frames(r.e, 6);
  EXPECT_EQ(r.sprite->sprite, "z");
  EXPECT_EQ(r.animator->currentFrame(), 2);
  EXPECT_FALSE(r.animator->isPlaying());
  frames(r.e, 30);
  EXPECT_EQ(r.sprite->sprite, "z");
}

TEST(SpriteAnimator, StopHoldsThePictureAndUnknownClipsAreReported) {
  Rig r;
  LogCapture logs(r.e);
  r.animator->play();
  // Seven steps are about 0.117 s, just past the change from a to b at 0.1 s.
  frames(r.e, 7);
  r.animator->stop();
  frames(r.e, 20);
  EXPECT_EQ(r.sprite->sprite, "b");
  EXPECT_FALSE(r.animator->isPlaying());

  r.animator->play("dance");
  ASSERT_EQ(logs.errors.size(), 1u);
  EXPECT_NE(logs.errors[0].find("\"dance\""), std::string::npos);
  EXPECT_NE(logs.errors[0].find("\"mixer\""), std::string::npos);
  EXPECT_EQ(r.sprite->sprite, "b");
}

TEST(SpriteAnimator, ClipsAreReadFromTheSceneFile) {
  const auto json = nlohmann::json::parse(R"({
    "clips": [{"name": "walk", "frames": ["w1", "w2"], "fps": 8, "loop": false}],
    "defaultClip": "walk", "playOnStart": true})");
  Fields f(json, "/objects/2/components/1");
  SpriteAnimator a;
  a.configure(f);
  ASSERT_EQ(a.clips.size(), 1u);
  EXPECT_EQ(a.clips[0].frames, (std::vector<std::string>{"w1", "w2"}));
  EXPECT_FLOAT_EQ(a.clips[0].fps, 8.0f);
  EXPECT_FALSE(a.clips[0].loop);
  EXPECT_TRUE(a.playOnStart);

  struct Bad {
    const char* json;
    const char* pointer;
  };
  // Each pointer must lead to the exact value at fault: the 3 in the second row is frames/1. The
  // numbers 1e300 and 1e-300 are valid as doubles, but a float cannot hold the first and rounds
  // the second to zero.
  for (const Bad& bad : {
           Bad{R"({"clips": {"name": "x"}})", "/c/clips"},
           Bad{R"({"clips": [{"name": "x", "frames": ["a", 3]}]})", "/c/clips/0/frames/1"},
           Bad{R"({"clips": [{"name": "x", "fps": 0}]})", "/c/clips/0/fps"},
           Bad{R"({"clips": [{"name": "x", "fps": 1e300}]})", "/c/clips/0/fps"},
           Bad{R"({"clips": [{"name": "x", "fps": 1e-300}]})", "/c/clips/0/fps"},
           Bad{R"({"clips": [{"frames": []}]})", "/c/clips/0/name"},
           Bad{R"({"clips": [{"name": "x", "speed": 2}]})", "/c/clips/0/speed"},
           Bad{R"({"clips": [{"name": "x"}], "defaultClip": "y"})", "/c/defaultClip"},
       }) {
    const auto j = nlohmann::json::parse(bad.json);
    Fields bf(j, "/c");
    SpriteAnimator b;
    try {
      b.configure(bf);
      // Reached only when configure did not throw. The failure is recorded and the loop still
      // tries the remaining rows.
      ADD_FAILURE() << bad.json << " was accepted";
    } catch (const SceneFileError& err) {
      EXPECT_EQ(err.pointer(), bad.pointer) << bad.json;
    }
  }
}

}  // namespace
}  // namespace bake::test
