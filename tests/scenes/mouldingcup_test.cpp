// The cup moulding station played as a child would: the empty spoon carried into the bowl,
// where it scoops and lifts out; the full spoon carried over the tray, where it glides above the
// next cup, tips and pours; six times, until the spoon leaves and Next asks for the baking. Plus
// the edges of the two areas, an empty spoon over the cups and a full one over the bowl, a full
// spoon let go outside, the spoon taken while it still slides in, and the spoon's trigger on its
// own in a small scene.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "levels/cupcake/mouldingcup.hpp"
#include "platform/core/input.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/render/sprite.hpp"
#include "platform/render/sprite_animator.hpp"
#include "platform/tween/tween.hpp"
#include "scene_checks.hpp"
#include "shell/game_manager.hpp"
#include "toolkit/arrow_effects.hpp"
#include "toolkit/button_effects.hpp"

namespace bake {
namespace {

constexpr Vec2 kRest{1.518647f, 1.437256f};
constexpr Vec2 kBack{2.005357f, 1.0f};
constexpr Vec2 kInBowl{-1.796518f, -0.3218112f};
constexpr Vec2 kOutOfBowl{-1.796518f, 0.0f};
constexpr Vec2 kGone{11.0f, -0.3218112f};
constexpr Vec2 kNextShown{2.9f, 1.75f};

// Places for the spoon's position: inside the bowl area, inside the cups area, and clear of both.
constexpr Vec2 kOverBowl{-2.2f, -0.5f};
constexpr Vec2 kOverCups{2.2f, -0.8f};
constexpr Vec2 kAside{-0.3f, 1.7f};

using Orders = std::array<int, 3>;  // "spoon", "smaterial", "spoonf"
constexpr Orders kRestOrders{8, 10, 9};
constexpr Orders kCarriedOrders{50, 51, 52};
constexpr Orders kPouringOrders{20, 23, 21};

struct Cup {
  int n;
  Vec2 pour;         // where the spoon glides to, above the cup
  const char* clip;  // the spoon's pour: the back row's batter falls further
  const char* sound;
  const char* emitter;
  const char* band;
  Vec2 droppedAt;  // where the test brings the spoon into the cups area: any spot will do
};
const Cup kCups[] = {
    {1, {1.610953f, 0.4570312f}, "pour_far", "rbest", "red", "band1", {0.5f, -0.2f}},
    {2, {2.71258f, 0.4570312f}, "pour_far", "hurrah", "yellow", "band2", {3.9f, -0.2f}},
    {3, {3.963077f, 0.4570312f}, "pour_far", "hurrah", "red", "band3", {2.2f, -0.8f}},
    {4, {1.491857f, -0.3886745f}, "pour", "rbest", "yellow", "band4", {0.5f, -1.5f}},
    {5, {2.772128f, -0.3886745f}, "pour", "rbest", "yellow", "band5", {3.9f, -1.5f}},
    {6, {4.14172f, -0.4225023f}, "pour", "rbest", "yellow", "band6", {1.2f, -0.4f}},
};

GameManager& gm() {
  return GameManager::Instance();
}

// Whether a tween still moves, turns or scales the object.
bool moving(TestPlayer& p, const std::string& name) {
  return p.engine().system<TweenRunner>().hasTweens(*p.object(name));
}

class Moulding : public StationTest {
 protected:
  void SetUp() override { ASSERT_TRUE(p.load("mouldingcup")); }
  void TearDown() override { EXPECT_EQ(unexpectedErrors(), std::vector<std::string>{}); }

  // Error lines other than the one of the baking scene, which this branch does not have yet.
  std::vector<std::string> unexpectedErrors() {
    std::vector<std::string> out;
    for (const auto& line : p.logs(LogLevel::Error))
      if (line.find("cupbaking") == std::string::npos) out.push_back(line);
    return out;
  }

  GameObject& spoon() { return *p.object("spoon"); }
  bool draggable() { return spoon().get<spoon_drag>() != nullptr; }
  bool hasCollider() { return spoon().get<BoxCollider>() != nullptr; }
  float turn() { return spoon().rotation(); }
  Orders orders() {
    Orders out{};
    const char* parts[] = {"spoon", "smaterial", "spoonf"};
    for (int i = 0; i < 3; ++i) out[i] = p.object(parts[i])->require<Sprite>().sortingOrder;
    return out;
  }
  SpriteAnimator& pour() { return p.object("smaterial")->require<SpriteAnimator>(); }
  std::string batterPicture() { return p.object("smaterial")->require<Sprite>().sprite; }
  double now() { return p.engine().time().game; }
  // The bands shown, as a string of six 0/1 ("110000": cups 1 and 2 are full).
  std::string fullCups() {
    std::string out;
    for (int i = 1; i <= 6; ++i) out += shown("band" + std::to_string(i)) ? '1' : '0';
    return out;
  }

  // The spoon is pressed at its collider's centre, which then stays under the finger: the finger
  // is that far from the spoon's position.
  bool pressSpoon() {
    const Vec3 c = spoon().require<BoxCollider>().worldCenter();
    const Vec3 s = spoon().position();
    grab_ = {c.x - s.x, c.y - s.y};
    return p.press("spoon");
  }
  // Leads the held spoon's position to `to` (a glide of 0 s: in the next frame).
  bool holdAt(Vec2 to, double seconds = 0.4) {
    return p.moveTo(to.x + grab_.x, to.y + grab_.y, seconds);
  }
  // Press, glide, let go.
  void carry(Vec2 to, double seconds = 0.4) {
    ASSERT_TRUE(pressSpoon());
    ASSERT_TRUE(holdAt(to, seconds));
    ASSERT_TRUE(p.release());
  }

  // The spoon waits to be taken: it is offered and no longer on its way (at the start it is
  // offered while it slides in).
  bool waiting() { return draggable() && !moving(p, "spoon"); }
  // Waits until the spoon can be taken, carries it into the bowl, and waits until it has scooped
  // and can be taken again, full.
  void scoop() {
    ASSERT_TRUE(p.waitUntil([&] { return waiting(); }, 10.0)) << "the spoon is never offered";
    carry(kOverBowl);
    ASSERT_FALSE(draggable()) << "the spoon did not drop into the bowl";
    ASSERT_TRUE(p.waitUntil([&] { return draggable(); }, 5.0)) << "the spoon never lifts out";
  }
  // Carries the full spoon over the cups and waits until its cup shows its batter.
  void pourInto(const Cup& c, Vec2 at = kOverCups) {
    carry(at);
    ASSERT_FALSE(draggable()) << "the spoon did not drop over the cups";
    ASSERT_TRUE(p.waitUntil([&] { return shown(c.band); }, 5.0)) << c.band << " never filled";
  }
  // Fills the cups up to and including cup n, ending with the spoon back and offered again (or,
  // after the sixth, the band shown).
  void fillUpTo(int n) {
    for (const Cup& c : kCups) {
      if (c.n > n) break;
      scoop();
      pourInto(c);
    }
  }

  Vec2 grab_{};
};

TEST(MouldingStart, ResetsTheCountAndTheSpoonAndGreetsWithGreenConfetti) {
  TestPlayer p;
  gm().mcount = 6;
  gm().spoonbool = true;
  ASSERT_TRUE(p.load("mouldingcup"));
  EXPECT_EQ(gm().mcount, 0);
  EXPECT_FALSE(gm().spoonbool);
  EXPECT_TRUE(burstSince(p, 0, "green"));
}

TEST_F(Moulding, StartsWithEmptyCupsTheBowlArrowAndTheSpoonSlidingIn) {
  EXPECT_EQ(fullCups(), "000000");
  EXPECT_TRUE(hidden("smaterial"));
  EXPECT_TRUE(shown("spoon"));
  EXPECT_TRUE(shown("spoonf"));
  EXPECT_EQ(orders(), kRestOrders);
  EXPECT_TRUE(shown("Arrow"));
  EXPECT_TRUE(hidden("Arrow1"));
  EXPECT_NE(p.object("Arrow1")->get<DownArrowEffect>(), nullptr);
  // The spoon and the Next button wait out of view, also on screens wider or taller than 16:9.
  EXPECT_GT(where(p, "spoon").x - 0.6f, 7.0f);
  EXPECT_GT(where(p, "Next").y - 0.7f, 4.0f);
  // The spoon can be taken from the first frame; it arrives at its rest 1.3 s in, with a spring.
  EXPECT_TRUE(draggable());
  EXPECT_TRUE(hasCollider());
  const double arrived = secondsUntil(
      p, [&] { return at(p, "spoon", kRest.x, kRest.y, 1e-5f) && !moving(p, "spoon"); }, 3.0);
  EXPECT_NEAR(arrived, 1.3, 0.05);
  // The bowl's arrow bobs 0.2 down from where the scene put it and back.
  const Vec3 a0 = where(p, "Arrow");
  float lowest = a0.y, highest = a0.y;
  for (int i = 0; i < 70; ++i) {
    p.frame();
    const Vec3 a = where(p, "Arrow");
    EXPECT_FLOAT_EQ(a.x, a0.x);
    lowest = std::min(lowest, a.y);
    highest = std::max(highest, a.y);
  }
  EXPECT_NEAR(highest - lowest, 0.2f, 0.01f);
}

TEST_F(Moulding, TheEmptySpoonScoopsInTheBowlWithTheFingerStillDownAndLiftsOutFull) {
  p.wait(1.5);
  auto mark = p.mark();
  ASSERT_TRUE(pressSpoon());
  EXPECT_TRUE(soundedSince(p, mark, "touch"));
  EXPECT_EQ(orders(), kCarriedOrders);
  ASSERT_TRUE(holdAt(kAside, 0.3));
  EXPECT_TRUE(at(p, "spoon", kAside.x, kAside.y, 0.01f));
  // Into the bowl in one frame: it drops there at once, the finger still down.
  ASSERT_TRUE(holdAt(kOverBowl, 0.0));
  const double dropped = now();
  EXPECT_TRUE(p.engine().input().pointerHeld());
  EXPECT_TRUE(at(p, "spoon", kInBowl.x, kInBowl.y, 1e-5f));
  EXPECT_EQ(orders(), kRestOrders);
  EXPECT_FALSE(draggable());
  EXPECT_TRUE(hasCollider());
  EXPECT_TRUE(gm().spoonbool);
  EXPECT_EQ(gm().mcount, 0);
  // The finger goes on and lets go elsewhere: the spoon stays, nothing sounds.
  ASSERT_TRUE(holdAt(kAside, 0.2));
  EXPECT_TRUE(at(p, "spoon", kInBowl.x, kInBowl.y, 1e-5f));
  mark = p.mark();
  ASSERT_TRUE(p.release());
  EXPECT_FALSE(soundedSince(p, mark, "chun"));

  // It dips from 0.5 s to 1 s; then the cheer, the batter on the spoon and the arrow to the cups.
  mark = p.mark();
  ASSERT_TRUE(p.waitUntil([&] { return turn() > 0.0f; }, 2.0));
  EXPECT_NEAR(now() - dropped, 0.5, 0.05);
  ASSERT_TRUE(p.waitUntil([&] { return shown("smaterial"); }, 2.0));
  EXPECT_NEAR(now() - dropped, 1.0, 0.05);
  EXPECT_FLOAT_EQ(turn(), 50.0f);
  EXPECT_TRUE(at(p, "spoon", kInBowl.x, kInBowl.y, 1e-5f));
  EXPECT_TRUE(soundedSince(p, mark, "amazing"));
  EXPECT_TRUE(burstSince(p, mark, "blue"));
  EXPECT_TRUE(shown("Arrow1"));
  EXPECT_TRUE(hidden("Arrow"));
  EXPECT_EQ(batterPicture(), "mould_spoon_batter");
  // It tips back from 2 s to 2.5 s and lifts out from 2.5 s to 3 s, when it can be taken again.
  ASSERT_TRUE(p.waitUntil([&] { return turn() == 0.0f; }, 2.0));
  EXPECT_NEAR(now() - dropped, 2.5, 0.05);
  EXPECT_TRUE(at(p, "spoon", kInBowl.x, kInBowl.y, 1e-5f));
  ASSERT_TRUE(p.waitUntil([&] { return draggable(); }, 2.0));
  EXPECT_NEAR(now() - dropped, 3.0, 0.05);
  EXPECT_TRUE(at(p, "spoon", kOutOfBowl.x, kOutOfBowl.y, 1e-5f));
  EXPECT_EQ(gm().mcount, 1);
  EXPECT_TRUE(gm().spoonbool);
  EXPECT_EQ(orders(), kRestOrders);
  EXPECT_EQ(fullCups(), "000000");
}

TEST_F(Moulding, WhileTheSpoonScoopsOrPoursItCannotBeTaken) {
  struct Moment {
    const char* what;
    Vec2 carriedTo;
    double after;  // seconds after the drop
  };
  const Moment moments[] = {{"scooping", kOverBowl, 1.5}, {"pouring", kOverCups, 2.0}};
  for (const Moment& m : moments) {
    SCOPED_TRACE(m.what);
    ASSERT_TRUE(p.waitUntil([&] { return waiting(); }, 10.0));
    carry(m.carriedTo);
    p.wait(m.after);
    const Vec3 before = spoon().position();
    const auto mark = p.mark();
    ASSERT_TRUE(p.press("spoon"));
    ASSERT_TRUE(p.moveTo(kAside.x, kAside.y, 0.2));
    EXPECT_FALSE(soundedSince(p, mark, "touch"));
    EXPECT_NE(orders(), kCarriedOrders);
    ASSERT_TRUE(p.release());
    EXPECT_FALSE(soundedSince(p, mark, "chun"));
    EXPECT_TRUE(at(p, "spoon", before.x, before.y, 1e-5f));
  }
}

TEST_F(Moulding, AnEmptySpoonOverTheCupsAndAFullOneOverTheBowlGoBackToTheRestOnRelease) {
  struct Case {
    const char* what;
    bool full;
    Vec2 over;
  };
  const Case cases[] = {{"empty over the cups", false, kOverCups},
                        {"empty over the first cup's pour place", false, kCups[0].pour},
                        {"full over the bowl", true, kOverBowl},
                        {"full where it dipped", true, kInBowl}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(p.load("mouldingcup"));
    if (c.full) {
      scoop();
    } else {
      ASSERT_TRUE(p.waitUntil([&] { return waiting(); }, 3.0));
    }
    const int count = gm().mcount;
    for (int round = 0; round < 2; ++round) {  // and again: it stays offered
      ASSERT_TRUE(pressSpoon());
      ASSERT_TRUE(holdAt(c.over, 0.4));
      p.frames(10);  // held still over the area
      EXPECT_TRUE(draggable());
      EXPECT_TRUE(at(p, "spoon", c.over.x, c.over.y, 0.01f));
      EXPECT_EQ(orders(), kCarriedOrders);
      const auto mark = p.mark();
      ASSERT_TRUE(p.release());
      EXPECT_TRUE(soundedSince(p, mark, "chun"));
      EXPECT_TRUE(at(p, "spoon", kRest.x, kRest.y, 1e-5f));
      EXPECT_EQ(orders(), kRestOrders);
      EXPECT_TRUE(draggable());
      EXPECT_EQ(gm().spoonbool, c.full);
      EXPECT_EQ(shown("smaterial"), c.full);
      EXPECT_EQ(gm().mcount, count);
      EXPECT_EQ(fullCups(), "000000");
      p.wait(1.0);
      EXPECT_TRUE(at(p, "spoon", kRest.x, kRest.y, 1e-5f)) << "no glide follows the return";
    }
  }
}

TEST_F(Moulding, AFullSpoonLetGoOutsideComesBackFullAndPoursIntoTheNextCupWhereverItDrops) {
  fillUpTo(1);
  scoop();
  ASSERT_EQ(gm().mcount, 2);
  carry(kAside);
  EXPECT_TRUE(at(p, "spoon", kRest.x, kRest.y, 1e-5f));
  EXPECT_TRUE(gm().spoonbool);
  EXPECT_TRUE(shown("smaterial"));
  EXPECT_TRUE(shown("Arrow1"));
  EXPECT_TRUE(draggable());
  // Brought down over the last cup of the front row, it still goes to the second cup.
  const Vec2 overSixth{3.7f, -1.2f};
  carry(overSixth);
  ASSERT_FALSE(draggable());
  ASSERT_TRUE(p.waitUntil([&] { return !moving(p, "spoon") && turn() == 50.0f; }, 3.0));
  EXPECT_TRUE(at(p, "spoon", kCups[1].pour.x, kCups[1].pour.y, 1e-5f));
  ASSERT_TRUE(p.waitUntil([&] { return fullCups() != "100000"; }, 3.0));
  EXPECT_EQ(fullCups(), "110000");
}

TEST_F(Moulding, EachPourFillsTheNextCupAndTheSpoonComesBackToItsSecondPlace) {
  for (const Cup& c : kCups) {
    if (c.n == 6) break;  // the sixth pour ends the station, see below
    SCOPED_TRACE(c.band);
    scoop();
    ASSERT_EQ(gm().mcount, c.n);
    ASSERT_TRUE(pressSpoon());
    ASSERT_TRUE(holdAt(kAside, 0.3));
    auto mark = p.mark();
    ASSERT_TRUE(holdAt(c.droppedAt, 0.0));
    const double dropped = now();
    ASSERT_FALSE(draggable());
    EXPECT_TRUE(hasCollider());
    EXPECT_TRUE(p.engine().input().pointerHeld());
    EXPECT_EQ(orders(), kCarriedOrders);  // raised until the pour
    EXPECT_TRUE(hidden("Arrow1"));        // the way to the cups is done
    ASSERT_TRUE(p.release());
    EXPECT_FALSE(soundedSince(p, mark, "chun"));

    // It glides above its cup from 0.3 s to 1.3 s and tips from 1.3 s to 1.8 s.
    ASSERT_TRUE(p.waitUntil([&] { return at(p, "spoon", c.pour.x, c.pour.y, 1e-5f); }, 2.0));
    EXPECT_NEAR(now() - dropped, 1.3, 0.05);
    EXPECT_FLOAT_EQ(turn(), 0.0f);
    EXPECT_EQ(orders(), kCarriedOrders);
    // Then it pours: the batter in front of the rim, the pour frames running.
    ASSERT_TRUE(p.waitUntil([&] { return orders() == kPouringOrders; }, 2.0));
    EXPECT_NEAR(now() - dropped, 1.8, 0.05);
    EXPECT_FLOAT_EQ(turn(), 50.0f);
    EXPECT_TRUE(pour().isPlaying());
    EXPECT_EQ(pour().currentClip(), c.clip);
    EXPECT_TRUE(shown("smaterial"));
    p.wait(0.3);
    EXPECT_NE(batterPicture(), "mould_spoon_batter");
    EXPECT_EQ(fullCups(), std::string(c.n - 1, '1') + std::string(7 - c.n, '0'));

    // At 2.5 s the cup shows its batter with its cheer; the spoon is empty and the arrow points
    // to the bowl again.
    mark = p.mark();
    ASSERT_TRUE(p.waitUntil([&] { return shown(c.band); }, 1.0));
    EXPECT_NEAR(now() - dropped, 2.5, 0.05);
    EXPECT_EQ(fullCups(), std::string(c.n, '1') + std::string(6 - c.n, '0'));
    EXPECT_TRUE(soundedSince(p, mark, c.sound));
    EXPECT_TRUE(burstSince(p, mark, c.emitter));
    EXPECT_TRUE(hidden("smaterial"));
    EXPECT_TRUE(shown("Arrow"));
    EXPECT_TRUE(hidden("Arrow1"));
    EXPECT_TRUE(gm().spoonbool);  // until it is back
    // It tips back from 3.5 s to 4 s, then goes to its second place from 4.5 s to 5.5 s, not to
    // its first rest, and can be taken again, empty.
    ASSERT_TRUE(p.waitUntil([&] { return turn() == 0.0f; }, 2.0));
    EXPECT_NEAR(now() - dropped, 4.0, 0.05);
    EXPECT_TRUE(at(p, "spoon", c.pour.x, c.pour.y, 1e-5f));
    ASSERT_TRUE(p.waitUntil([&] { return draggable(); }, 3.0));
    EXPECT_NEAR(now() - dropped, 5.5, 0.05);
    EXPECT_TRUE(at(p, "spoon", kBack.x, kBack.y, 1e-5f));
    EXPECT_FALSE(gm().spoonbool);
    EXPECT_EQ(orders(), kPouringOrders);  // until it is taken again
    EXPECT_FALSE(p.hasLog("in down arrow"));
    EXPECT_TRUE(shown("Arrow"));
  }
  // Taken from there, it goes back to its orders at rest and, let go, to its first rest.
  ASSERT_TRUE(pressSpoon());
  EXPECT_EQ(orders(), kCarriedOrders);
  ASSERT_TRUE(p.release());
  EXPECT_EQ(orders(), kRestOrders);
  EXPECT_TRUE(at(p, "spoon", kRest.x, kRest.y, 1e-5f));
}

TEST_F(Moulding, TheNextScoopShowsAFullSpoonAgainAfterThePour) {
  fillUpTo(1);
  ASSERT_TRUE(p.waitUntil([&] { return waiting(); }, 10.0));
  carry(kOverBowl);
  ASSERT_TRUE(p.waitUntil([&] { return shown("smaterial"); }, 3.0));
  EXPECT_EQ(batterPicture(), "mould_spoon_batter");
  EXPECT_FALSE(pour().isPlaying());
}

TEST_F(Moulding, AfterTheSixthPourTheSpoonLeavesForGoodAndNextAsksForTheBaking) {
  fillUpTo(5);
  scoop();
  ASSERT_EQ(gm().mcount, 6);
  carry(kCups[5].droppedAt, 0.0);
  const double dropped = now();
  auto mark = p.mark();
  ASSERT_TRUE(p.waitUntil([&] { return shown("band6"); }, 4.0));
  const double poured = now();
  EXPECT_NEAR(poured - dropped, 2.5, 0.05);
  EXPECT_EQ(fullCups(), "111111");
  EXPECT_TRUE(soundedSince(p, mark, "rbest"));
  EXPECT_TRUE(burstSince(p, mark, "yellow"));
  EXPECT_TRUE(hidden("smaterial"));
  EXPECT_TRUE(hidden("Arrow1"));
  EXPECT_TRUE(shown("Arrow"));

  // It stays tipped and does not come back; it leaves to the right from 0.5 s to 1.5 s.
  p.wait(0.3);
  EXPECT_TRUE(at(p, "spoon", kCups[5].pour.x, kCups[5].pour.y, 1e-5f));
  EXPECT_FLOAT_EQ(turn(), 50.0f);
  EXPECT_FALSE(draggable());
  // A press on it on its way out does nothing.
  mark = p.mark();
  ASSERT_TRUE(p.press("spoon"));
  ASSERT_TRUE(p.moveTo(kAside.x, kAside.y, 0.2));
  ASSERT_TRUE(p.release());
  EXPECT_FALSE(soundedSince(p, mark, "touch"));
  EXPECT_FALSE(soundedSince(p, mark, "chun"));
  ASSERT_TRUE(p.waitUntil([&] { return at(p, "spoon", kGone.x, kGone.y, 1e-5f); }, 2.0));
  EXPECT_NEAR(now() - poured, 1.5, 0.05);
  EXPECT_FLOAT_EQ(turn(), 50.0f);

  // Next springs in from 2 s to 3 s and pulses; both arrows are gone.
  ASSERT_TRUE(p.waitUntil([&] { return at(p, "Next", kNextShown.x, kNextShown.y, 1e-5f); }, 3.0));
  EXPECT_NEAR(now() - poured, 3.0, 0.05);
  EXPECT_TRUE(hidden("Arrow"));
  EXPECT_TRUE(hidden("Arrow1"));
  EXPECT_NE(p.object("Next")->get<ScaleBtnEffect>(), nullptr);
  const float scale = p.object("Next")->localScale().x;
  p.wait(0.3);
  EXPECT_NE(p.object("Next")->localScale().x, scale) << "Next does not pulse";
  EXPECT_TRUE(at(p, "Next", kNextShown.x, kNextShown.y, 1e-5f));
  EXPECT_TRUE(at(p, "spoon", kGone.x, kGone.y, 1e-5f));
  EXPECT_FALSE(draggable());
  EXPECT_EQ(gm().mcount, 6);
  EXPECT_TRUE(gm().spoonbool);

  mark = p.mark();
  ASSERT_TRUE(p.tap("Next"));
  p.wait(0.3);
  expectNextLoaded(p, mark, "cupbaking");
}

TEST_F(Moulding, TheDropAreasAreOpenRectangles) {
  struct Edge {
    const char* what;
    bool full;  // the spoon's load: the bowl takes it empty, the cups full
    Vec2 at;    // on the edge: no drop
  };
  const Edge edges[] = {
      {"bowl, left", false, {-3.69f, -0.4f}},   {"bowl, right", false, {-0.85f, -0.4f}},
      {"bowl, bottom", false, {-2.2f, -1.18f}}, {"bowl, top", false, {-2.2f, 0.31f}},
      {"cups, left", true, {0.3f, -0.8f}},      {"cups, right", true, {4.16f, -0.8f}},
      {"cups, bottom", true, {2.2f, -1.65f}},   {"cups, top", true, {2.2f, -0.03f}},
  };
  for (const Edge& e : edges) {
    SCOPED_TRACE(e.what);
    ASSERT_TRUE(p.load("mouldingcup"));
    if (e.full) {
      scoop();
    } else {
      ASSERT_TRUE(p.waitUntil([&] { return !moving(p, "spoon"); }, 3.0));
    }
    // No finger stops exactly on a line, so the spoon is put there and held still.
    spoon().setPosition({e.at.x, e.at.y, 0.0f});
    ASSERT_TRUE(p.press("spoon"));
    p.frames(3);
    ASSERT_EQ(spoon().position().x, e.at.x);
    ASSERT_EQ(spoon().position().y, e.at.y);
    EXPECT_TRUE(draggable());
    ASSERT_TRUE(p.release());
    EXPECT_TRUE(at(p, "spoon", kRest.x, kRest.y, 1e-5f));
    // A hair inside, it drops.
    const Vec2 inside{e.at.x + (e.at.x == -0.85f || e.at.x == 4.16f ? -1e-4f : 0.0f) +
                          (e.at.x == -3.69f || e.at.x == 0.3f ? 1e-4f : 0.0f),
                      e.at.y + (e.at.y == 0.31f || e.at.y == -0.03f ? -1e-4f : 0.0f) +
                          (e.at.y == -1.18f || e.at.y == -1.65f ? 1e-4f : 0.0f)};
    spoon().setPosition({inside.x, inside.y, 0.0f});
    ASSERT_TRUE(p.press("spoon"));
    p.frames(2);
    EXPECT_FALSE(draggable());
    ASSERT_TRUE(p.release());
  }
}

TEST_F(Moulding, TheSpoonTakenWhileItSlidesInFollowsTheFingerAndScoopsWhereItIsDropped) {
  // On screen and still springing towards its rest.
  ASSERT_TRUE(p.waitUntil([&] { return where(p, "spoon").x < 4.5f; }, 1.0));
  ASSERT_TRUE(moving(p, "spoon"));
  ASSERT_TRUE(pressSpoon());
  ASSERT_TRUE(holdAt(kAside, 0.2));
  EXPECT_TRUE(at(p, "spoon", kAside.x, kAside.y, 0.01f));
  ASSERT_TRUE(holdAt(kOverBowl, 0.2));
  ASSERT_FALSE(draggable());
  ASSERT_TRUE(p.release());
  // It dips where it was dropped, not where the slide would have taken it.
  p.wait(1.2);
  EXPECT_TRUE(at(p, "spoon", kInBowl.x, kInBowl.y, 1e-5f));
  EXPECT_FLOAT_EQ(turn(), 50.0f);
  ASSERT_TRUE(p.waitUntil([&] { return draggable(); }, 3.0));
  EXPECT_TRUE(at(p, "spoon", kOutOfBowl.x, kOutOfBowl.y, 1e-5f));
}

TEST_F(Moulding, LetGoBeforeItArrivesItRestsAtOnce) {
  ASSERT_TRUE(p.waitUntil([&] { return where(p, "spoon").x < 4.5f; }, 1.0));
  ASSERT_TRUE(pressSpoon());
  ASSERT_TRUE(holdAt(kAside, 0.1));
  ASSERT_TRUE(p.release());
  EXPECT_TRUE(at(p, "spoon", kRest.x, kRest.y, 1e-5f));
  p.wait(1.5);
  EXPECT_TRUE(at(p, "spoon", kRest.x, kRest.y, 1e-5f));
}

// ---------------------------------------------------------------------------------------------
// The spoon's trigger, on its own: a small scene where the spoon (with the station's controller
// and drag) carries `spoonmaterial` and meets a batter collider tagged "bmaterial" and six cup
// colliders "band1" to "band6" tagged "cupmaterial", which start switched off.

constexpr Vec2 kBatter{-3.0f, 2.3f};
constexpr float kCupRowY = -2.4f;
float cupX(int n) {
  return -3.5f + 1.3f * static_cast<float>(n - 1);
}

class SpoonTrigger : public StationTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(p.loadFile(fixtureSceneFolder() / "moulding_spoon_trigger.json"));
    ASSERT_TRUE(p.waitUntil([&] { return !moving(p, "spoon"); }, 3.0));
  }
  // The spoon is held at its centre; the paths keep clear of the station's drop areas.
  void toBatter() { ASSERT_TRUE(p.moveTo(kBatter.x, kBatter.y, 0.3)); }
  // Over the cups' row from the right, onto cup n or `shortOf` to the right of it.
  void toCup(int n, float shortOf = 0.0f) {
    ASSERT_TRUE(p.moveTo(0.0f, 2.0f, 0.15));
    ASSERT_TRUE(p.moveTo(0.0f, kCupRowY, 0.2));
    ASSERT_TRUE(p.moveTo(cupX(n) + shortOf, kCupRowY, 0.3));
  }
  float turn() { return p.object("spoon")->rotation(); }
};

TEST_F(SpoonTrigger, EachScoopCountsMovesTheCupsArrowAndOpensTheNextCup) {
  struct Scoop {
    int count;
    bool arrowMoves;
    Vec2 arrowTo;  // where it moves to; otherwise it shows where it stands
    const char* opens;
  };
  const Scoop scoops[] = {{1, false, {3.0f, 0.8f}, "band1"},   {2, true, {2.25f, 0.14f}, "band2"},
                          {3, true, {3.4f, 0.14f}, "band3"},   {4, true, {0.86f, -0.64f}, "band4"},
                          {5, true, {2.35f, -0.64f}, "band5"}, {6, true, {3.6f, -0.64f}, "band6"}};
  for (const Scoop& s : scoops) {
    SCOPED_TRACE(s.opens);
    if (s.count > 1) {
      // The previous cup is filled first; each cup opens only on its own scoop.
      ASSERT_TRUE(p.press("spoon"));
      toCup(s.count - 1);
      ASSERT_TRUE(p.release());
      p.frames(2);
    }
    for (int k = 1; k <= 6; ++k) ASSERT_FALSE(colliderOn("band" + std::to_string(k))) << k;
    auto mark = p.mark();
    ASSERT_TRUE(p.press("spoon"));
    toBatter();
    EXPECT_EQ(gm().mcount, s.count);
    EXPECT_EQ(logsSince(mark, "in down arrow"), s.arrowMoves ? 1 : 0);
    EXPECT_FLOAT_EQ(alphaOf(p, "Arrow1"), 1.0f);
    EXPECT_FLOAT_EQ(alphaOf(p, "Arrow"), 0.0f);
    EXPECT_FLOAT_EQ(alphaOf(p, "smaterial"), 1.0f);
    EXPECT_TRUE(colliderOn(s.opens));
    // The arrow bobs down from its target and back up to it.
    float highest = -10.0f;
    for (int k = 0; k < 70; ++k) {
      p.frame();
      EXPECT_FLOAT_EQ(where(p, "Arrow1").x, s.arrowTo.x);
      highest = std::max(highest, where(p, "Arrow1").y);
    }
    EXPECT_NEAR(highest, s.arrowTo.y, 1e-3f);
    EXPECT_FLOAT_EQ(turn(), 30.0f);
    // Leaving the batter tips the spoon back.
    mark = p.mark();
    ASSERT_TRUE(p.release());
    p.frames(2);
    EXPECT_EQ(logsSince(mark, "trigger exit"), 1);
    EXPECT_EQ(logsSince(mark, "trigger exit2"), 1);
    EXPECT_FLOAT_EQ(alphaOf(p, "Arrow1"), 1.0f);  // it still shows the way to the cups
    p.wait(0.6);
    EXPECT_FLOAT_EQ(turn(), 0.0f);
    EXPECT_FALSE(colliderOn("box1"));
  }
  EXPECT_EQ(gm().mcount, 6);
}

TEST_F(SpoonTrigger, ACupThatIsOpenTakesTheBatterAndShutsAgain) {
  ASSERT_TRUE(p.press("spoon"));
  toBatter();
  ASSERT_TRUE(colliderOn("band1"));
  const auto mark = p.mark();
  // Up to the cup, then onto it a step a frame.
  float x = cupX(1) + 1.2f;
  toCup(1, x - cupX(1));
  while (alphaOf(p, "band1") == 0.0f && x > cupX(1)) {
    x -= 0.02f;
    ASSERT_TRUE(p.moveTo(x, kCupRowY, 0.0));
  }
  EXPECT_FLOAT_EQ(alphaOf(p, "band1"), 1.0f);
  EXPECT_FLOAT_EQ(alphaOf(p, "smaterial"), 0.0f);
  EXPECT_FALSE(colliderOn("band1"));
  EXPECT_TRUE(colliderOn("box1"));
  EXPECT_EQ(logsSince(mark, "trigger exit1"), 0);
  // Its collider switched off, the cup is left at once: the arrow hides, "box1" shuts again and
  // the spoon turns back.
  p.frame();
  EXPECT_EQ(logsSince(mark, "trigger exit1"), 1);
  EXPECT_FLOAT_EQ(alphaOf(p, "Arrow1"), 0.0f);
  EXPECT_FALSE(colliderOn("box1"));
  p.wait(0.6);
  EXPECT_FLOAT_EQ(turn(), 0.0f);
  // A shut cup and an untagged collider do nothing but the leaving line.
  const auto later = p.mark();
  ASSERT_TRUE(p.moveTo(cupX(2), kCupRowY, 0.3));
  ASSERT_TRUE(p.moveTo(4.4f, 0.3f, 0.4));
  ASSERT_TRUE(p.moveTo(4.4f, 1.5f, 0.3));
  EXPECT_FLOAT_EQ(alphaOf(p, "band2"), 0.0f);
  EXPECT_EQ(logsSince(later, "trigger exit"), 1);
  EXPECT_EQ(logsSince(later, "trigger exit1"), 0);
  EXPECT_EQ(logsSince(later, "trigger exit2"), 0);
  EXPECT_EQ(gm().mcount, 1);
  ASSERT_TRUE(p.release());
}

TEST_F(SpoonTrigger, TheSixthCupHidesBothArrowsAndHandsTheSpoonToTheScoop) {
  for (int n = 1; n <= 6; ++n) {
    ASSERT_TRUE(p.press("spoon"));
    toBatter();
    if (n < 6) {
      toCup(n);
      ASSERT_TRUE(p.release());
      p.frames(2);
    }
  }
  toCup(6);
  EXPECT_FLOAT_EQ(alphaOf(p, "band6"), 1.0f);
  EXPECT_FLOAT_EQ(alphaOf(p, "Arrow1"), 0.0f);
  EXPECT_FLOAT_EQ(alphaOf(p, "Arrow"), 0.0f);
  EXPECT_FALSE(colliderOn("band6"));
  EXPECT_EQ(p.object("spoon")->get<spoon_drag>(), nullptr);
  EXPECT_TRUE(gm().spoonbool);
  // The finger is still down, but the spoon follows it no more.
  const Vec3 s = p.object("spoon")->position();
  ASSERT_TRUE(p.moveTo(0.0f, 1.0f, 0.2));
  EXPECT_TRUE(at(p, "spoon", s.x, s.y, 1e-5f));
  ASSERT_TRUE(p.release());
  // The scoop's steps run on: after the dip the spoon lifts out to the bowl's place and is
  // offered again.
  ASSERT_TRUE(p.waitUntil([&] { return p.object("spoon")->get<spoon_drag>() != nullptr; }, 4.0));
  EXPECT_TRUE(at(p, "spoon", kOutOfBowl.x, kOutOfBowl.y, 1e-5f));
  EXPECT_EQ(gm().mcount, 7);
}

// The spoon visibly pours into the cup that fills: where its batter lands (the tip of the tipped
// spoon, and the fall its pour frames draw) lies in the mouth of that cup as the scene places it,
// and the spoon, down to its tip, hangs above every cup rather than in another cup's mouth (the
// back row stands lower than the spoon pouring into the front row). Cups as drawn by
// cupcake_liner: the mouth is the ellipse (0, 0.08) radii 0.35 x 0.08, the rim's top 0.16 above
// the centre.
TEST_F(Moulding, EachPourLandsInTheMouthOfTheCupThatFills) {
  // The pour pictures' geometry (tools/art/cupcake_moulding_art.py): the tip of the spoon tipped
  // by 50 degrees from its position, and how far the batter falls from it.
  constexpr Vec2 kTip{-0.41f, -0.376f};
  auto fallOf = [](const std::string& clip) { return clip == "pour_far" ? 1.0f : 0.36f; };
  for (const Cup& c : kCups) {
    SCOPED_TRACE(c.band);
    const Vec2 lands{c.pour.x + kTip.x, c.pour.y + kTip.y - fallOf(c.clip)};
    for (int other = 1; other <= 6; ++other) {
      GameObject* cup = p.object("cup" + std::to_string(other));
      ASSERT_NE(cup, nullptr);
      const Vec3 at = cup->position();
      const float s = cup->localScale().y;
      const bool inMouth = std::abs(lands.x - at.x) < 0.35f * s &&
                           std::abs(lands.y - (at.y + 0.08f * s)) < 0.08f * s;
      EXPECT_EQ(inMouth, other == c.n) << "cup" << other;
      const bool underTheSpoon = std::abs(c.pour.x - at.x) < 0.35f * s + 0.1f;
      if (underTheSpoon) {
        EXPECT_GT(c.pour.y + kTip.y, at.y + 0.16f * s)
            << "the spoon hangs in the mouth of cup" << other;
      }
    }
  }
  // And the scene's spoon plays that pour for each cup.
  fillUpTo(3);
  scoop();
  carry(kOverCups);
  ASSERT_TRUE(p.waitUntil([&] { return pour().isPlaying(); }, 3.0));
  EXPECT_EQ(pour().currentClip(), "pour");
}

}  // namespace
}  // namespace bake
