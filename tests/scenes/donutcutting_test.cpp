// The cutting station played as a child would: the loading panel, the bowl carried to the board
// and poured out, three cuts with the cutter, and the Next button; then the misses (the bowl or
// the cutter let go beside the board) and the rules of the cuts.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "levels/donut/donutcutting.hpp"
#include "platform/audio/sound_source.hpp"
#include "platform/render/sprite.hpp"
#include "platform/render/sprite_animator.hpp"
#include "scene_checks.hpp"
#include "shell/game_manager.hpp"
#include "toolkit/arrow_effects.hpp"
#include "toolkit/button_effects.hpp"

namespace bake {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr Vec2 kBowlRest{-4.224453f, -1.586309f};
constexpr Vec2 kCutterRest{2.78f, -0.32f};

class DonutCutting : public StationTest {
 protected:
  void SetUp() override {
    GameManager::Instance().donutcount = 3;  // what a finished pass leaves behind
    ASSERT_TRUE(p.load("donutcutting"));
  }

  double now() { return p.engine().time().game; }
  bool hasDrag(const std::string& name) {
    GameObject* o = p.object(name);
    return o && o->get<dcutdrag>() != nullptr;
  }
  template <class T>
  int componentCount(const std::string& name) {
    return static_cast<int>(p.object(name)->getAll<T>().size());
  }
  float scaleOf(const std::string& name) { return p.object(name)->localScale().x; }
  // Sounds and bursts since a mark, by their source or emitter.
  int soundsFrom(std::size_t mark, const std::string& source) {
    int n = 0;
    for (const auto& e : p.since(mark))
      if (e["event"] == "sound" && e["source"] == source) ++n;
    return n;
  }
  int stopsFrom(std::size_t mark, const std::string& source) {
    int n = 0;
    for (const auto& e : p.since(mark))
      if (e["event"] == "sound_stop" && e["source"] == source) ++n;
    return n;
  }
  int burstsFrom(std::size_t mark, const std::string& emitter) {
    int n = 0;
    for (const auto& e : p.since(mark))
      if (e["event"] == "particles" && e["emitter"] == emitter) ++n;
    return n;
  }
  std::vector<std::string> logsFrom(std::size_t mark) {
    std::vector<std::string> out;
    for (const auto& e : p.since(mark))
      if (e["event"] == "log" && e["level"] == "info") out.push_back(e["text"]);
    return out;
  }

  // From the start to the cutter resting at its place with its drag and pulse.
  void pourTheDough() {
    ASSERT_TRUE(carry(p, "bowl", {{0.6f, -1.2f}}));
    ASSERT_TRUE(p.release());
    ASSERT_TRUE(p.waitUntil([&] { return hasDrag("cutter"); }, 7.0));
    p.wait(1.6);  // the cutter slides in
    ASSERT_TRUE(at(p, "cutter", kCutterRest.x, kCutterRest.y, 1e-3f));
  }
};

TEST_F(DonutCutting, OpensBehindTheLoadingPanelWhichFillsShowsInterstitialThreeAndGoes) {
  // The first frame: the panel is up and empty, the station is set out beneath it.
  EXPECT_TRUE(p.object("Loading")->activeSelf());
  const float w0 = p.object("fill")->require<ClippedSprite>().clip.w;
  EXPECT_GE(w0, 0.0f);
  EXPECT_LT(w0, 0.01f);
  EXPECT_EQ(GameManager::Instance().donutcount, 0);
  EXPECT_EQ(p.count("particles"), 1);
  EXPECT_EQ(p.events("particles")[0]["emitter"], "purple");
  EXPECT_TRUE(hasDrag("bowl"));
  EXPECT_FALSE(hasDrag("cutter"));
  EXPECT_FLOAT_EQ(alphaOf(p, "Arrow"), 1.0f);
  EXPECT_FLOAT_EQ(alphaOf(p, "Arrow1"), 0.0f);
  EXPECT_EQ(componentCount<DownArrowEffect>("Arrow"), 1);
  EXPECT_EQ(componentCount<DownArrowEffect>("Arrow1"), 1);
  for (const char* hidden : {"donut1", "donut2", "donut3", "layerani"})
    EXPECT_FLOAT_EQ(alphaOf(p, hidden), 0.0f) << hidden;
  // The cutter and the Next button wait out of view.
  EXPECT_GT(where(p, "cutter").x - 0.6f, 5.34f);
  EXPECT_GT(where(p, "Next").y - 0.6f, 3.0f);
  EXPECT_TRUE(at(p, "bowl", kBowlRest.x, kBowlRest.y, 1e-5f));

  const double t0 = now() - kFrame;  // the load's own frame
  ASSERT_TRUE(p.waitUntil([&] { return interstitials(p, 3) == 1; }, 5.0));
  // 0.3 of the bar a second: past full after 10/3 s, and the end comes on the next frame.
  EXPECT_NEAR(now() - t0, 10.0 / 3.0 + kFrame, 0.04);
  EXPECT_FALSE(p.object("Loading")->activeSelf());
  EXPECT_GT(p.object("fill")->require<ClippedSprite>().clip.w, 1.0f);
  EXPECT_EQ(componentCount<ScaleBtnEffect>("tload"), 1);
  EXPECT_EQ(componentCount<ButtonEffect>("text"), 1);
  p.wait(2.0);
  EXPECT_EQ(p.events("ad").size(), 1u);
  EXPECT_EQ(p.engine().sceneName(), "donutcutting");
  // The station has not moved on by itself.
  EXPECT_TRUE(hasDrag("bowl"));
  EXPECT_TRUE(at(p, "bowl", kBowlRest.x, kBowlRest.y, 1e-5f));
  EXPECT_FLOAT_EQ(alphaOf(p, "Arrow"), 1.0f);
  // The arrow bobs over the bowl.
  EXPECT_NEAR(where(p, "Arrow").x, -4.22f, 1e-3f);
  EXPECT_LE(where(p, "Arrow").y, -0.2f + 1e-3f);
}

TEST_F(DonutCutting, PlayedThroughFromTheBowlToTheNextButton) {
  // The bowl, grabbed while the loading panel is still up.
  std::size_t mark = p.mark();
  ASSERT_TRUE(p.press("bowl"));
  EXPECT_EQ(soundsFrom(mark, "click"), 1);
  EXPECT_FLOAT_EQ(alphaOf(p, "Arrow"), 0.0f);
  EXPECT_FLOAT_EQ(alphaOf(p, "Arrow1"), 1.0f);
  EXPECT_TRUE(p.object("Loading")->activeSelf());
  ASSERT_TRUE(p.moveTo(-3.0f, -1.4f, 0.2));  // still beside the board
  EXPECT_TRUE(hasDrag("bowl"));
  EXPECT_EQ(soundsFrom(mark, "rbest"), 0);
  // Over the board it drops at once, with the finger still down.
  ASSERT_TRUE(p.moveTo(0.2f, -1.2f, 0.4));
  EXPECT_FALSE(hasDrag("bowl"));
  EXPECT_EQ(soundsFrom(mark, "rbest"), 1);
  EXPECT_EQ(burstsFrom(mark, "green"), 1);
  EXPECT_FLOAT_EQ(alphaOf(p, "Arrow1"), 0.0f);
  double drop = -1.0;
  for (const auto& e : p.since(mark))
    if (e["event"] == "sound" && e["source"] == "rbest") drop = e["t"];
  ASSERT_GE(drop, 0.0);
  const Vec3 dropped = where(p, "bowl");
  EXPECT_GT(dropped.x, -1.41f);
  EXPECT_LT(dropped.x, -1.41f + 0.14f);  // one glide step: it dropped on entering the board
  ASSERT_TRUE(p.release());
  EXPECT_EQ(soundsFrom(mark, "chun"), 0);  // the release found no drag
  EXPECT_FLOAT_EQ(alphaOf(p, "Arrow"), 0.0f);
  const auto since = [&](double s) { return now() - drop >= s - 1e-4; };

  // The bowl settles over the board, tips, pours, and flies off.
  // Each check comes a frame after the tween's end, which its own clock may reach a frame late.
  ASSERT_TRUE(p.waitUntil([&] { return since(1.5 + kFrame); }, 2.0));
  EXPECT_TRUE(at(p, "bowl", -0.53f, -0.26f, 1e-3f));
  EXPECT_NEAR(p.object("bowl")->rotation(), 0.0f, 1.5f);  // it starts to tip only now
  EXPECT_EQ(soundsFrom(mark, "pouring"), 0);
  ASSERT_TRUE(p.waitUntil([&] { return since(2.5 + kFrame); }, 2.0));
  EXPECT_NEAR(p.object("bowl")->rotation(), -60.0f, 1e-3f);
  EXPECT_EQ(soundsFrom(mark, "pouring"), 1);
  EXPECT_FLOAT_EQ(alphaOf(p, "layerani"), 1.0f);
  auto& pour = p.object("layerani")->require<SpriteAnimator>();
  EXPECT_TRUE(pour.isPlaying());
  EXPECT_NEAR(scaleOf("material"), 1.0f, 0.01f);
  EXPECT_NEAR(scaleOf("baked"), 0.001f, 0.01f);
  ASSERT_TRUE(p.waitUntil([&] { return since(4.0); }, 2.0));
  // Half way through the pour; the pouring sound loops on past its own length.
  EXPECT_NEAR(scaleOf("material"), 0.75f, 0.01f);
  EXPECT_NEAR(scaleOf("baked"), 0.2505f, 0.01f);
  EXPECT_TRUE(p.object("pouring")->require<SoundSource>().isPlaying());
  // The pour animation runs through its frames.
  const std::string frame = p.object("layerani")->require<Sprite>().sprite;
  p.wait(0.13);
  EXPECT_NE(p.object("layerani")->require<Sprite>().sprite, frame);
  EXPECT_FALSE(hasDrag("cutter"));
  mark = p.mark();
  ASSERT_TRUE(p.waitUntil([&] { return since(5.5 + kFrame); }, 2.0));
  EXPECT_EQ(stopsFrom(mark, "pouring"), 1);
  EXPECT_FALSE(p.object("pouring")->require<SoundSource>().isPlaying());
  EXPECT_EQ(soundsFrom(mark, "amazing"), 1);
  EXPECT_EQ(burstsFrom(mark, "green"), 1);
  EXPECT_FLOAT_EQ(alphaOf(p, "layerani"), 0.0f);
  EXPECT_FALSE(pour.isPlaying());
  EXPECT_NEAR(scaleOf("material"), 0.5f, 1e-3f);
  EXPECT_NEAR(scaleOf("baked"), 0.5f, 1e-3f);
  EXPECT_TRUE(hasDrag("cutter"));
  EXPECT_EQ(componentCount<ScaleBtnEffect>("cutter"), 1);
  ASSERT_TRUE(p.waitUntil([&] { return since(7.0 + kFrame); }, 2.0));
  EXPECT_TRUE(at(p, "cutter", kCutterRest.x, kCutterRest.y, 1e-3f));
  EXPECT_TRUE(at(p, "bowl", -11.0f, -0.2629935f, 1e-3f));
  EXPECT_NE(scaleOf("cutter"), 1.0f);  // it pulses

  // Three cuts, each dropped somewhere else in the dough's area; the spot follows the count.
  struct CutCase {
    std::vector<Vec2> path;  // the cutter's way, outside the area until the last point
    const char* donut;
    Vec2 over, pressed;
  };
  const CutCase cuts[] = {
      {{{2.7f, -0.9f}, {2.7f, -1.1f}, {2.53f, -1.1f}},
       "donut1",
       {-0.17f, -1.23f},
       {-0.17f, -1.74f}},
      {{{-1.3f, -0.6f}, {-1.3f, -2.5f}, {-1.18f, -2.5f}},
       "donut2",
       {0.81f, -1.49f},
       {0.81f, -1.77f}},
      {{{0.6f, -0.8f}, {0.6f, -1.7f}}, "donut3", {1.79f, -1.49f}, {1.79f, -1.77f}},
  };
  int n = 0;
  double lastCut = 0.0;
  for (const CutCase& c : cuts) {
    SCOPED_TRACE(c.donut);
    ++n;
    mark = p.mark();
    ASSERT_TRUE(p.press("cutter"));
    EXPECT_EQ(soundsFrom(mark, "click"), 1);
    EXPECT_FLOAT_EQ(alphaOf(p, "Arrow1"), 1.0f);
    const Vec3 grab = p.object("cutter")->get<dcutdrag>()->grabOffset();
    for (std::size_t i = 0; i < c.path.size(); ++i) {
      const bool last = i + 1 == c.path.size();
      ASSERT_TRUE(p.moveTo(c.path[i].x - grab.x, c.path[i].y - grab.y, last ? kFrame : 0.3));
      EXPECT_EQ(hasDrag("cutter"), !last) << "point " << i;
    }
    // Dropped where it landed, with the finger down: the log names the donut at once.
    const double cut = lastCut = now();
    EXPECT_TRUE(at(p, "cutter", c.path.back().x, c.path.back().y, 1e-3f));
    EXPECT_EQ(logsFrom(mark), (std::vector<std::string>{c.donut}));
    EXPECT_FLOAT_EQ(alphaOf(p, "Arrow1"), 0.0f);
    ASSERT_TRUE(p.release());
    EXPECT_EQ(soundsFrom(mark, "chun"), 0);
    const auto after = [&](double s) { return now() - cut >= s - 1e-4; };
    ASSERT_TRUE(p.waitUntil([&] { return after(1.0 + kFrame); }, 2.0));
    EXPECT_TRUE(at(p, "cutter", c.over.x, c.over.y, 1e-3f));
    ASSERT_TRUE(p.waitUntil([&] { return after(2.7 - 2 * kFrame); }, 2.0));
    EXPECT_FLOAT_EQ(alphaOf(p, c.donut), 0.0f);
    EXPECT_EQ(GameManager::Instance().donutcount, n - 1);
    // The donut shows as the press ends, 2.7 s after the drop.
    ASSERT_TRUE(p.waitUntil([&] { return alphaOf(p, c.donut) == 1.0f; }, 4 * kFrame));
    EXPECT_NEAR(now() - cut, 2.7, 1.5 * kFrame);
    EXPECT_TRUE(at(p, "cutter", c.pressed.x, c.pressed.y, 1e-3f));
    EXPECT_FLOAT_EQ(alphaOf(p, c.donut), 1.0f);
    EXPECT_EQ(GameManager::Instance().donutcount, n);
    EXPECT_EQ(logsFrom(mark), (std::vector<std::string>{c.donut, c.donut}));
    EXPECT_EQ(soundsFrom(mark, "hurrah"), 1);
    EXPECT_EQ(burstsFrom(mark, "red"), 1);
    // The cutter takes no touch while it cuts.
    ASSERT_TRUE(p.tap("cutter"));
    EXPECT_EQ(soundsFrom(mark, "click"), 1);
    if (n < 3) {
      ASSERT_TRUE(p.waitUntil([&] { return after(4.5 + kFrame); }, 2.0));
      EXPECT_TRUE(at(p, "cutter", kCutterRest.x, kCutterRest.y, 1e-3f));
      EXPECT_TRUE(hasDrag("cutter"));
      EXPECT_EQ(componentCount<ScaleBtnEffect>("cutter"), 1);
    }
  }

  // After the third donut the cutter leaves and the Next button springs in.
  mark = p.mark();
  ASSERT_TRUE(p.waitUntil([&] { return soundsFrom(mark, "nicework") == 1; }, 3.0));
  EXPECT_NEAR(now() - lastCut, 4.5, 1.5 * kFrame);
  EXPECT_EQ(burstsFrom(mark, "d1"), 1);
  EXPECT_EQ(burstsFrom(mark, "d2"), 1);
  EXPECT_FALSE(hasDrag("cutter"));
  EXPECT_FLOAT_EQ(alphaOf(p, "Arrow1"), 0.0f);
  p.wait(0.5 + 2 * kFrame);
  EXPECT_TRUE(at(p, "cutter", 4.59f, -0.03f, 1e-3f));
  p.wait(1.6);
  EXPECT_TRUE(at(p, "Next", -3.0f, -1.0f, 1e-3f));
  EXPECT_EQ(componentCount<ScaleBtnEffect>("Next"), 1);
  EXPECT_FALSE(hasDrag("cutter"));
  EXPECT_EQ(GameManager::Instance().donutcount, 3);
  for (const char* d : {"donut1", "donut2", "donut3"}) EXPECT_FLOAT_EQ(alphaOf(p, d), 1.0f) << d;

  // Next opens the frying station, with no error line in the whole play.
  EXPECT_TRUE(p.logs(LogLevel::Error).empty());
  mark = p.mark();
  ASSERT_TRUE(p.tap("Next"));
  p.wait(0.25);
  expectNextLoaded(p, mark, "donutbaking");
}

TEST_F(DonutCutting, BowlLetGoBesideTheBoardGoesBackAtOnceAndCanBeCarriedAgain) {
  // Each way ends a hair outside one bound of the board's area, having stayed outside it.
  struct Miss {
    const char* side;
    std::vector<Vec2> path;
  };
  const float e = 0.003f;
  const Miss misses[] = {
      {"left", {{-1.41f - e, -1.0f}}},
      {"top", {{-3.0f, 0.06f + e}, {0.5f, 0.06f + e}}},
      {"bottom", {{-3.0f, -2.67f - e}, {0.5f, -2.67f - e}}},
      {"right", {{-3.0f, 0.5f}, {2.69f + e, 0.5f}, {2.69f + e, -1.0f}}},
      {"far away", {{-4.6f, 2.2f}}},
  };
  for (const Miss& m : misses) {
    SCOPED_TRACE(m.side);
    const std::size_t mark = p.mark();
    ASSERT_TRUE(p.press("bowl"));
    const Vec3 grab = p.object("bowl")->get<dcutdrag>()->grabOffset();
    for (const Vec2 pt : m.path) ASSERT_TRUE(p.moveTo(pt.x - grab.x, pt.y - grab.y, 0.3));
    p.frames(5);  // held still: the rules run every frame
    EXPECT_TRUE(at(p, "bowl", m.path.back().x, m.path.back().y, 1e-3f));
    EXPECT_TRUE(hasDrag("bowl"));
    ASSERT_TRUE(p.release());
    // The same frame: back at its place, the arrow over it again.
    EXPECT_TRUE(at(p, "bowl", kBowlRest.x, kBowlRest.y, 1e-5f));
    EXPECT_EQ(where(p, "bowl").z, 0.0f);
    EXPECT_EQ(soundsFrom(mark, "chun"), 1);
    EXPECT_EQ(soundsFrom(mark, "rbest"), 0);
    EXPECT_FLOAT_EQ(alphaOf(p, "Arrow"), 1.0f);
    EXPECT_FLOAT_EQ(alphaOf(p, "Arrow1"), 0.0f);
    EXPECT_NEAR(where(p, "Arrow").x, -4.22f, 1e-3f);
    EXPECT_TRUE(hasDrag("bowl"));
    p.frame();
  }
  // A hair inside the left bound is on the board.
  const std::size_t mark = p.mark();
  ASSERT_TRUE(carry(p, "bowl", {{-1.41f + 0.003f, -1.0f}}));
  EXPECT_FALSE(hasDrag("bowl"));
  EXPECT_EQ(soundsFrom(mark, "rbest"), 1);
}

TEST_F(DonutCutting, CutterLetGoBesideTheDoughGoesBackAndPulsesAgain) {
  pourTheDough();
  std::size_t mark = p.mark();
  ASSERT_TRUE(p.press("cutter"));
  EXPECT_FLOAT_EQ(alphaOf(p, "Arrow1"), 1.0f);
  // Held, its pulse stands still.
  const float held = scaleOf("cutter");
  p.frames(10);
  EXPECT_EQ(scaleOf("cutter"), held);
  // Just above the dough's area, then just right of it.
  const Vec3 grab = p.object("cutter")->get<dcutdrag>()->grabOffset();
  ASSERT_TRUE(p.moveTo(0.5f - grab.x, -1.02f + 0.003f - grab.y, 0.4));
  EXPECT_TRUE(hasDrag("cutter"));
  ASSERT_TRUE(p.moveTo(2.54f + 0.003f - grab.x, -1.02f + 0.003f - grab.y, 0.4));
  ASSERT_TRUE(p.moveTo(2.54f + 0.003f - grab.x, -2.0f - grab.y, 0.4));
  EXPECT_TRUE(hasDrag("cutter"));
  EXPECT_EQ(scaleOf("cutter"), held);
  ASSERT_TRUE(p.release());
  EXPECT_TRUE(at(p, "cutter", kCutterRest.x, kCutterRest.y, 1e-5f));
  EXPECT_EQ(soundsFrom(mark, "chun"), 1);
  EXPECT_FLOAT_EQ(alphaOf(p, "Arrow1"), 0.0f);
  EXPECT_TRUE(logsFrom(mark).empty());
  p.frames(10);
  EXPECT_NE(scaleOf("cutter"), held);  // pulsing again
  EXPECT_TRUE(at(p, "cutter", kCutterRest.x, kCutterRest.y, 1e-5f));
  // It can be carried again, and the first cut is still the first.
  mark = p.mark();
  ASSERT_TRUE(carry(p, "cutter", {{2.6f, -0.8f}, {2.6f, -1.6f}, {2.5f, -1.6f}}));
  EXPECT_FALSE(hasDrag("cutter"));
  EXPECT_EQ(logsFrom(mark), (std::vector<std::string>{"donut1"}));
  // Dropped, its pulse stays paused: no release comes to resume it.
  ASSERT_TRUE(p.release());
  const float stopped = scaleOf("cutter");
  p.wait(0.5);
  EXPECT_EQ(scaleOf("cutter"), stopped);
}

// The cutter taken while it still slides in: its slide-in ends at the grab. It cuts where it is
// dropped, and a later grab let go beside the dough puts it back at its place, where it stays.
TEST_F(DonutCutting, CutterTakenWhileItSlidesInNeverSlidesAgain) {
  ASSERT_TRUE(carry(p, "bowl", {{0.6f, -1.2f}}));
  ASSERT_TRUE(p.release());
  ASSERT_TRUE(p.waitUntil([&] { return hasDrag("cutter") && where(p, "cutter").x < 4.6f; }, 8.0));
  ASSERT_GT(where(p, "cutter").x, kCutterRest.x + 0.3f) << "no longer sliding";
  ASSERT_TRUE(carry(p, "cutter", {{2.6f, 0.9f}}));
  p.frames(2);
  EXPECT_TRUE(at(p, "cutter", 2.6f, 0.9f, 1e-3f)) << "it does not follow the finger";
  std::size_t mark = p.mark();
  const Vec3 grab = p.object("cutter")->get<dcutdrag>()->grabOffset();
  ASSERT_TRUE(p.moveTo(0.6f - grab.x, -1.8f - grab.y, 0.3));
  ASSERT_TRUE(p.release());
  EXPECT_EQ(logsFrom(mark), (std::vector<std::string>{"donut1"}));
  ASSERT_TRUE(p.waitUntil([&] { return hasDrag("cutter"); }, 6.0));
  EXPECT_TRUE(at(p, "cutter", kCutterRest.x, kCutterRest.y, 1e-5f));

  ASSERT_TRUE(carry(p, "cutter", {{0.0f, 1.5f}}));
  ASSERT_TRUE(p.release());
  for (int i = 0; i < 90; ++i) {
    ASSERT_TRUE(at(p, "cutter", kCutterRest.x, kCutterRest.y, 1e-5f))
        << "frame " << i << ": at " << where(p, "cutter").x << ", " << where(p, "cutter").y;
    p.frame();
  }
  EXPECT_TRUE(hasDrag("cutter"));
}

TEST_F(DonutCutting, TheCountAloneChoosesTheSpotAndThreeDonutsEndTheCutting) {
  pourTheDough();
  // Two donuts already counted: wherever the cutter lands, this cut is the third.
  GameManager::Instance().donutcount = 2;
  const std::size_t mark = p.mark();
  ASSERT_TRUE(carry(p, "cutter", {{1.0f, -0.6f}, {-0.9f, -0.6f}, {-0.9f, -1.1f}}));
  EXPECT_EQ(logsFrom(mark), (std::vector<std::string>{"donut3"}));
  ASSERT_TRUE(p.release());
  p.wait(1.0);
  EXPECT_TRUE(at(p, "cutter", 1.79f, -1.49f, 1e-3f));
  p.wait(1.75);
  EXPECT_TRUE(at(p, "cutter", 1.79f, -1.77f, 1e-3f));
  EXPECT_FLOAT_EQ(alphaOf(p, "donut3"), 1.0f);
  EXPECT_FLOAT_EQ(alphaOf(p, "donut1"), 0.0f);
  EXPECT_EQ(GameManager::Instance().donutcount, 3);
  // The count is at three: the cutter leaves instead of coming back for another cut.
  p.wait(2.0);
  EXPECT_TRUE(p.played("nicework"));
  EXPECT_FALSE(hasDrag("cutter"));
  p.wait(3.0);
  EXPECT_TRUE(at(p, "cutter", 4.59f, -0.03f, 1e-3f));
  EXPECT_TRUE(at(p, "Next", -3.0f, -1.0f, 1e-3f));
  // Grabbing it now moves nothing and cuts nothing.
  const std::size_t late = p.mark();
  ASSERT_TRUE(p.press("cutter"));
  ASSERT_TRUE(p.moveTo(0.8f, -1.2f, 0.4));
  ASSERT_TRUE(p.release());
  p.wait(5.0);
  EXPECT_TRUE(at(p, "cutter", 4.59f, -0.03f, 1e-3f));
  EXPECT_EQ(soundsFrom(late, "click"), 0);
  EXPECT_TRUE(logsFrom(late).empty());
  EXPECT_EQ(GameManager::Instance().donutcount, 3);
}

// The drag alone: the two areas are open rectangles, so a position exactly on a bound is outside
// and the nearest float inside it is in.
TEST(DonutCuttingDrag, AreasAreOpenAtEveryBound) {
  struct Bound {
    const char* object;
    const char* side;
    Vec2 on;      // exactly on the bound
    Vec2 inward;  // the direction into the area
  };
  const Bound bounds[] = {
      {"bowl", "left", {-1.41f, -1.0f}, {1, 0}},    {"bowl", "right", {2.69f, -1.0f}, {-1, 0}},
      {"bowl", "bottom", {0.5f, -2.67f}, {0, 1}},   {"bowl", "top", {0.5f, 0.06f}, {0, -1}},
      {"cutter", "left", {-1.19f, -2.0f}, {1, 0}},  {"cutter", "right", {2.54f, -2.0f}, {-1, 0}},
      {"cutter", "bottom", {0.5f, -2.61f}, {0, 1}}, {"cutter", "top", {0.5f, -1.02f}, {0, -1}},
  };
  for (const Bound& b : bounds) {
    SCOPED_TRACE(std::string(b.object) + " " + b.side);
    const dcutdrag::Rules* rules = dcutdrag::rulesFor(b.object);
    ASSERT_NE(rules, nullptr);
    EXPECT_FALSE(rules->area.contains(b.on));
    const Vec2 in{b.inward.x == 0 ? b.on.x : std::nextafter(b.on.x, b.on.x + b.inward.x),
                  b.inward.y == 0 ? b.on.y : std::nextafter(b.on.y, b.on.y + b.inward.y)};
    EXPECT_TRUE(rules->area.contains(in));
  }
  EXPECT_EQ(dcutdrag::rulesFor("Next"), nullptr);
}

}  // namespace
}  // namespace bake
