// The donut batter station played as a child would: each ingredient dragged into the bowl (and
// the egg box tapped), the pours with their sounds and bursts, the beater dragged in and tapped,
// the hundred beating steps, and Next to the fridge.
#include <gtest/gtest.h>

#include "cue_checks.hpp"
#include "levels/common/mixing_ingredient_drag.hpp"
#include "levels/donut/donutmixing.hpp"
#include "platform/audio/sound_source.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/render/sprite_animator.hpp"
#include "scene_checks.hpp"

namespace bake {
namespace {

// Somewhere well inside the bowl's drop areas.
constexpr float kBowlX = -0.35f;
constexpr float kBowlY = -0.4f;

class DonutMixing : public StationTest {
 protected:
  void SetUp() override { ASSERT_TRUE(p.load("donutmixing")); }

  bool draggable(const std::string& name) {
    GameObject* o = p.object(name);
    return o && o->get<donut_drag>() != nullptr;
  }
  bool emitted(const std::string& emitter, std::size_t mark) {
    return burstSince(p, mark, emitter);
  }
  bool sounded(const std::string& clip, std::size_t mark) { return soundedSince(p, mark, clip); }
  // Waits until the ingredient is offered, then drags it into the bowl.
  void pourIn(const std::string& name) {
    ASSERT_TRUE(p.waitUntil([&] { return draggable(name); }, 10.0)) << name << " never offered";
    ASSERT_TRUE(p.drag(name).to(kBowlX, kBowlY)) << name;
  }
  // Pours the salt, the milk and the flour; returns once the egg box answers a tap.
  void pourUntilTheEggBox() {
    pourIn("salt");
    pourIn("milk");
    pourIn("flour");
    ASSERT_TRUE(p.waitUntil([&] { return buttonEnabled(p, "eggopen"); }, 8.0));
  }
  // Waits until the object stands still at its place (its slide-in is over).
  void waitUntilAt(const std::string& name, float x, float y) {
    ASSERT_TRUE(p.waitUntil([&] { return at(p, name, x, y, 1e-3f); }, 10.0)) << name;
  }
  donutmixing& controller() { return p.object("Donutmixing")->require<donutmixing>(); }
};

TEST_F(DonutMixing, StartsWithTheSaltOfferedAndTheArrowHidden) {
  EXPECT_TRUE(p.played("letsplay"));
  EXPECT_EQ(p.events("particles").front()["emitter"], "green");
  EXPECT_EQ(controller().count, 0);
  EXPECT_TRUE(draggable("salt"));
  for (const char* other : {"milk", "flour", "egg", "sugarbowl", "meltedbutter", "beater"})
    EXPECT_FALSE(draggable(other)) << other;
  EXPECT_FLOAT_EQ(alphaOf(p, "Arrow"), 0.0f);
  EXPECT_FLOAT_EQ(alphaOf(p, "material"), 0.0f);
  EXPECT_FLOAT_EQ(alphaOf(p, "items"), 1.0f);
  EXPECT_FLOAT_EQ(alphaOf(p, "anda"), 0.0f);
  EXPECT_FALSE(buttonEnabled(p, "eggopen"));
  EXPECT_FALSE(buttonEnabled(p, "beater"));
  const float s0 = p.object("salt")->localScale().x;  // the shaker pulses
  p.wait(0.3);
  EXPECT_NE(p.object("salt")->localScale().x, s0);
  EXPECT_TRUE(p.logs(LogLevel::Error).empty()) << p.logs(LogLevel::Error).front();
}

// A child who does not know where to begin is shown the salt; pressing it takes the cue away
// and the shaker is back at rest under the finger.
TEST_F(DonutMixing, ALongWaitAtTheFirstStepShowsTheSalt) {
  expectIdleCueOn(p, "salt");
  ASSERT_TRUE(p.press("salt"));
  EXPECT_FALSE(cueArrowShown(p.engine().scene()));
  EXPECT_FLOAT_EQ(p.object("salt")->localRotation(), 0.0f);
  ASSERT_TRUE(p.release());
  p.wait(2.0);
  EXPECT_FALSE(cueArrowShown(p.engine().scene()));
}

// A tap on the salt, which must be dragged, shows it the way to the bowl; it can then be dragged.
TEST_F(DonutMixing, ATappedIngredientSlidesTowardTheBowlAndBack) {
  const IngredientRule* salt = p.object("salt")->require<donut_drag>().ruleFor("salt");
  ASSERT_TRUE(salt && salt->area);
  expectTapHint(p, "salt", salt->area->centre());
  EXPECT_TRUE(draggable("salt"));
  // Tapped again and taken while it slides: the finger has it, and the arrow goes.
  ASSERT_TRUE(p.tap("salt"));
  p.frames(10);
  EXPECT_TRUE(cueArrowShown(p.engine().scene()));
  ASSERT_TRUE(p.press("salt"));
  EXPECT_FALSE(cueArrowShown(p.engine().scene()));
  ASSERT_TRUE(p.moveTo(kBowlX, kBowlY));
  EXPECT_FALSE(draggable("salt"));
  ASSERT_TRUE(p.release());
  p.wait(1.0);
  EXPECT_FALSE(cueArrowShown(p.engine().scene()));
}

TEST_F(DonutMixing, WholeBatterFromSaltToNext) {
  // Salt: it pours while the finger is still down, shakes, and leaves to the right.
  ASSERT_TRUE(p.press("salt"));
  EXPECT_FLOAT_EQ(alphaOf(p, "Arrow"), 1.0f);
  EXPECT_TRUE(p.played("touch"));
  ASSERT_TRUE(p.moveTo(kBowlX, kBowlY));
  EXPECT_FALSE(draggable("salt"));
  EXPECT_FALSE(hasCollider("salt"));
  EXPECT_FLOAT_EQ(alphaOf(p, "Arrow"), 0.0f);
  ASSERT_TRUE(p.release());
  auto mark = p.mark();
  p.wait(2.2);
  EXPECT_TRUE(sounded("saltsound", mark));
  EXPECT_TRUE(emitted("saltpartical", mark));
  EXPECT_NEAR(p.object("salt")->rotation(), 100.0f, 0.01f);
  mark = p.mark();
  ASSERT_TRUE(p.waitUntil([&] { return draggable("milk"); }, 4.0));
  EXPECT_TRUE(sounded("hurrah", mark));
  EXPECT_TRUE(emitted("red", mark));
  EXPECT_TRUE(at(p, "salt", 10.6f, 0.7357849f));

  // Milk: the cap flies off, the bottle pours with the pouring sound, the heap grows to 0.1.
  pourIn("milk");
  mark = p.mark();
  p.wait(3.1);
  EXPECT_EQ(p.object("milk")->require<Sprite>().sortingOrder, 10);
  EXPECT_TRUE(sounded("pouring", mark));
  EXPECT_TRUE(emitted("milkpartical", mark));
  // The cap flew off to the right and swung away with the tilting bottle: off the screen.
  const Vec3 cap = where(p, "mtop");
  EXPECT_TRUE(std::abs(cap.x) > 5.33f || std::abs(cap.y) > 3.0f) << cap.x << ", " << cap.y;
  ASSERT_TRUE(p.waitUntil([&] { return draggable("flour"); }, 4.0));
  EXPECT_NEAR(p.object("items")->localScale().y, 0.1f, 1e-4f);
  EXPECT_FALSE(p.object("pouring")->require<SoundSource>().isPlaying());

  // Flour: the heap grows to 0.3; then the egg box pulses and answers a tap.
  pourIn("flour");
  mark = p.mark();
  ASSERT_TRUE(p.waitUntil([&] { return buttonEnabled(p, "eggopen"); }, 8.0));
  EXPECT_TRUE(emitted("flourpartical", mark));
  EXPECT_TRUE(emitted("yellow", mark));
  EXPECT_NEAR(p.object("items")->localScale().y, 0.3f, 1e-4f);

  // Egg: tapped out of its box, dragged over the bowl, it glides there and cracks.
  ASSERT_TRUE(p.tap("eggopen"));
  p.wait(0.25);
  EXPECT_FALSE(buttonEnabled(p, "eggopen"));
  EXPECT_TRUE(draggable("egg"));
  waitUntilAt("eggopen", -11.0f, 0.6619343f);
  mark = p.mark();
  ASSERT_TRUE(p.drag("egg").to(kBowlX, kBowlY));
  EXPECT_FALSE(hasCollider("egg"));
  p.wait(0.7);
  EXPECT_TRUE(at(p, "egg", -0.26f, 0.6619343f, 1e-3f));
  EXPECT_TRUE(sounded("eggsound", mark));
  EXPECT_TRUE(p.object("egg")->require<SpriteAnimator>().isPlaying() ||
              p.object("egg")->require<Sprite>().sprite == "egg_open");
  p.wait(1.0);
  EXPECT_FLOAT_EQ(alphaOf(p, "anda"), 1.0f);
  EXPECT_TRUE(sounded("rbest", mark));

  // Sugar: it slides in already draggable, jumps to its place over the bowl and runs out.
  EXPECT_TRUE(draggable("sugarbowl"));
  waitUntilAt("sugarbowl", 3.033473f, -1.262312f);
  ASSERT_TRUE(p.drag("sugarbowl").to(kBowlX, kBowlY));
  EXPECT_TRUE(at(p, "sugarbowl", 1.473721f, 0.7357849f, 1e-3f));
  mark = p.mark();
  p.wait(4.6);
  EXPECT_TRUE(emitted("sugarpartical", mark));
  EXPECT_NEAR(p.object("items")->localScale().y, 0.4f, 1e-4f);
  EXPECT_NEAR(p.object("sugar")->localScale().y, 0.6f, 1e-4f);
  EXPECT_FALSE(sounded("hurrah", mark));  // the sugar ends without a cheer

  // Butter: its pouring animation shows for 0.8 s, then a cheer.
  EXPECT_TRUE(draggable("meltedbutter"));
  waitUntilAt("meltedbutter", 3.033473f, -1.262312f);
  ASSERT_TRUE(p.drag("meltedbutter").to(kBowlX, kBowlY));
  EXPECT_TRUE(at(p, "meltedbutter", 0.56f, 0.7357849f, 1e-3f));
  p.wait(2.1);
  EXPECT_FLOAT_EQ(alphaOf(p, "ani"), 1.0f);
  EXPECT_TRUE(p.object("ani")->require<SpriteAnimator>().isPlaying());
  mark = p.mark();
  p.wait(0.8);
  EXPECT_FLOAT_EQ(alphaOf(p, "ani"), 0.0f);
  EXPECT_TRUE(sounded("rbest", mark));
  EXPECT_TRUE(emitted("yellow", mark));

  // Beater: dragged in, it keeps its collider and waits for a tap under the arrow.
  EXPECT_TRUE(draggable("beater"));
  waitUntilAt("beater", 3.31f, 0.3f);
  ASSERT_TRUE(p.drag("beater").to(kBowlX, kBowlY));
  EXPECT_TRUE(at(p, "beater", 0.09f, 0.13f, 1e-3f));
  EXPECT_TRUE(hasCollider("beater"));
  EXPECT_FALSE(draggable("beater"));
  EXPECT_FLOAT_EQ(alphaOf(p, "Arrow"), 1.0f);
  EXPECT_TRUE(buttonEnabled(p, "beater"));

  // Beating: a hundred fade steps 0.1 s apart, then the beater flies off and Next springs in.
  mark = p.mark();
  ASSERT_TRUE(p.tap("beater"));
  ASSERT_TRUE(p.waitUntil([&] { return controller().count > 0; }, 1.0));
  const double beganAt = p.engine().time().game;
  EXPECT_TRUE(sounded("beatersound", mark));
  EXPECT_FALSE(buttonEnabled(p, "beater"));
  EXPECT_FLOAT_EQ(alphaOf(p, "Arrow"), 0.0f);
  EXPECT_TRUE(p.object("ring")->require<SpriteAnimator>().isPlaying());
  ASSERT_TRUE(p.waitUntil([&] { return controller().count > 100; }, 11.0));
  EXPECT_NEAR(p.engine().time().game - beganAt, 10.0, 0.05);
  EXPECT_EQ(controller().count, 101);
  EXPECT_NEAR(alphaOf(p, "material"), 1.0f, 1e-3f);
  EXPECT_NEAR(alphaOf(p, "items"), 0.0f, 1e-3f);
  EXPECT_NEAR(alphaOf(p, "anda"), 0.0f, 1e-3f);
  EXPECT_FALSE(p.object("ring")->require<SpriteAnimator>().isPlaying());
  EXPECT_FALSE(p.object("beatersound")->require<SoundSource>().isPlaying());
  EXPECT_TRUE(sounded("amazing", mark));
  waitUntilAt("beater", -5.553287f, 6.2f);
  waitUntilAt("Next", 3.466926f, -0.68f);

  // Next mashed ten times: the first tap opens the fridge, the shut door under Next takes none of
  // the taps of the fridge's first moment, and the first one after it opens the door.
  const Vec3 next = where(p, "Next");
  double loadedAt = -1.0;
  double openedAfter = -1.0;
  for (int i = 0; i < 10; ++i) {
    ASSERT_TRUE(p.tap(next.x, next.y));
    const double now = p.engine().time().real;
    if (loadedAt < 0.0 && p.engine().sceneName() == "fridgescene") loadedAt = now;
    if (loadedAt >= 0.0 && openedAfter < 0.0 && alphaOf(p, "closedoor") == 0.0f)
      openedAfter = now - loadedAt;
  }
  ASSERT_GE(loadedAt, 0.0);
  EXPECT_TRUE(openedAfter < 0.0 || openedAfter >= Engine::kSceneSettleSeconds) << openedAfter;
  EXPECT_TRUE(p.logs(LogLevel::Error).empty()) << p.logs(LogLevel::Error).front();
}

TEST_F(DonutMixing, AReleaseOutsideTheBowlPutsTheIngredientBackAtOnce) {
  ASSERT_TRUE(p.drag("salt").to(3.5f, 1.8f));  // over the table, never over the bowl
  EXPECT_TRUE(at(p, "salt", 2.244511f, -1.671394f, 1e-4f));
  EXPECT_EQ(p.object("salt")->require<Sprite>().sortingOrder, 8);
  EXPECT_FLOAT_EQ(alphaOf(p, "Arrow"), 0.0f);
  EXPECT_TRUE(p.played("chun"));
  EXPECT_TRUE(draggable("salt"));
  EXPECT_TRUE(hasCollider("salt"));
  const float s0 = p.object("salt")->localScale().x;  // its pulse goes on
  p.wait(0.3);
  EXPECT_NE(p.object("salt")->localScale().x, s0);
}

// The window hides mid-drag (the front end cancels the press): the salt goes back to its place
// at once, and the pointer passing over the bowl afterwards, with no button held, pours nothing.
TEST_F(DonutMixing, ADragCancelledByAHiddenWindowPutsTheSaltBackAndNeverPours) {
  const std::size_t mark = p.mark();
  ASSERT_TRUE(p.press("salt"));
  ASSERT_TRUE(p.moveTo(3.5f, 1.8f, 0.2));
  p.engine().input().cancelPointer();
  p.frame();
  EXPECT_TRUE(at(p, "salt", 2.244511f, -1.671394f, 1e-4f));
  ASSERT_TRUE(p.moveTo(kBowlX, kBowlY, 0.3));
  p.wait(1.0);
  EXPECT_TRUE(at(p, "salt", 2.244511f, -1.671394f, 1e-4f));
  EXPECT_TRUE(draggable("salt"));
  EXPECT_FALSE(sounded("saltsound", mark));
  EXPECT_FALSE(emitted("saltpartical", mark));
  pourIn("salt");  // a real drag pours as before
  EXPECT_FALSE(draggable("salt"));
}

TEST_F(DonutMixing, TheIngredientsOwnPlaceDecidesThePour) {
  // Grabbed by its right edge: the finger stays right of the bowl while the shaker is inside.
  const Vec3 salt = where(p, "salt");
  ASSERT_TRUE(p.press(salt.x + 0.45f, salt.y));
  ASSERT_TRUE(p.moveTo(1.8f, 0.0f));
  EXPECT_FALSE(draggable("salt"));
  // It poured the moment it crossed the bowl's right edge, the finger still 0.45 further right.
  EXPECT_LT(where(p, "salt").x, 1.53f);
  EXPECT_GT(where(p, "salt").x, 1.45f);
  ASSERT_TRUE(p.release());
  EXPECT_FALSE(p.played("chun"));  // the drop ended the drag: the release does nothing
}

TEST_F(DonutMixing, TheEggBoxAnswersOneTapOnly) {
  pourUntilTheEggBox();
  ASSERT_TRUE(p.tap("eggopen"));
  p.wait(0.3);
  ASSERT_TRUE(p.tap("eggopen"));
  p.wait(0.3);
  EXPECT_EQ(p.object("egg")->getAll<donut_drag>().size(), 1u);
}

// A hurried child grabs the egg the moment a strip of it shows beside its leaving box: the box's
// collider is its picture, so the shown part already takes the press, and the egg goes in.
TEST_F(DonutMixing, TheEggIsTakenTheMomentItShowsBesideItsLeavingBox) {
  pourUntilTheEggBox();
  ASSERT_TRUE(p.tap("eggopen"));
  const float eggRight = where(p, "egg").x + p.object("egg")->require<BoxCollider>().size.x / 2;
  const float boxHalf = p.object("eggopen")->require<BoxCollider>().size.x / 2;
  float boxRight = 0.0f;
  ASSERT_TRUE(p.waitUntil(
      [&] {
        boxRight = where(p, "eggopen").x + boxHalf;
        return boxRight < eggRight - 0.1f;
      },
      3.0));
  const auto mark = p.mark();
  ASSERT_TRUE(p.press((boxRight + eggRight) / 2, where(p, "egg").y));
  ASSERT_TRUE(p.moveTo(kBowlX, kBowlY, 0.3));
  ASSERT_TRUE(p.release());
  p.wait(1.0);
  EXPECT_TRUE(sounded("eggsound", mark)) << "the egg was not taken";
  EXPECT_FALSE(sounded("chun", mark));
  EXPECT_TRUE(p.logs(LogLevel::Error).empty());
}

// A child does not wait for the dishes and the beater to arrive: each is taken while it still
// slides in. It follows the finger, not the slide, and once dropped in the bowl it stays where the
// drop put it while it pours (the beater while it beats): the slide-in is over for good.
TEST_F(DonutMixing, DishesAndBeaterTakenWhileTheySlideInStayWhereTheyAreDropped) {
  pourUntilTheEggBox();
  ASSERT_TRUE(p.tap("eggopen"));
  waitUntilAt("eggopen", -11.0f, 0.6619343f);
  pourIn("egg");
  struct Early {
    const char* name;
    Vec2 rest;     // where its slide-in ends
    Vec2 dropped;  // where the drop puts it
    double watch;  // how long it must stay there: until the step's own moves begin
  };
  const Early cases[] = {
      {"sugarbowl", {3.033473f, -1.262312f}, {1.473721f, 0.7357849f}, 3.5},
      {"meltedbutter", {3.033473f, -1.262312f}, {0.56f, 0.7357849f}, 2.5},
      {"beater", {3.31f, 0.3f}, {0.09f, 0.13f}, 1.5},
  };
  for (const Early& c : cases) {
    SCOPED_TRACE(c.name);
    // Halfway in from the right edge.
    ASSERT_TRUE(p.waitUntil([&] { return where(p, c.name).x < 4.6f; }, 12.0));
    ASSERT_GT(where(p, c.name).x, c.rest.x + 0.3f) << "no longer sliding";
    ASSERT_TRUE(carry(p, c.name, {{2.6f, 1.9f}}));
    p.frames(2);
    EXPECT_TRUE(at(p, c.name, 2.6f, 1.9f, 1e-3f)) << "it does not follow the finger";
    ASSERT_TRUE(p.moveTo(kBowlX, kBowlY, 0.3));
    ASSERT_TRUE(p.release());
    EXPECT_FALSE(draggable(c.name));
    const double until = p.engine().time().game + c.watch;
    while (p.engine().time().game < until) {
      ASSERT_TRUE(at(p, c.name, c.dropped.x, c.dropped.y, 1e-3f))
          << "moved to " << where(p, c.name).x << ", " << where(p, c.name).y;
      p.frame();
    }
  }
  // The beater beats in the bowl where it was dropped.
  ASSERT_TRUE(p.tap("beater"));
  ASSERT_TRUE(p.waitUntil([&] { return controller().count > 10; }, 3.0));
  EXPECT_TRUE(at(p, "beater", 0.09f, 0.13f, 1e-3f));
  EXPECT_TRUE(p.logs(LogLevel::Error).empty()) << p.logs(LogLevel::Error).front();
}

// What must hold of every row of both batter stations' rule tables, whatever its numbers: a rest
// place outside the row's drop area (so a press alone never pours and a release never lands in the
// bowl), strict bounds, and a step that the station's controller answers (so a drop never falls
// on a step the controller does not have). The donut station carries the bottle but never pours
// it, and the cupcake station has no dishes.
TEST(MixingIngredientDrag, EveryRuleRestsOutsideItsAreaAndNamesAStepItsStationAnswers) {
  struct Station {
    const char* scene;
    const char* controller;
    std::span<const IngredientRule> table;
  };
  const Station stations[] = {{"donutmixing", "Donutmixing", donut_drag::table()},
                              {"cupmixing", "Cupmixing", mixing_drag::table()}};
  for (const Station& st : stations) {
    SCOPED_TRACE(st.scene);
    TestPlayer p;
    ASSERT_TRUE(p.load(st.scene));
    GameObject& controller = *p.object(st.controller);
    int pours = 0;
    for (const IngredientRule& rule : st.table) {
      SCOPED_TRACE(std::string(rule.name));
      if (!rule.area) continue;
      ++pours;
      const DropArea& a = *rule.area;
      EXPECT_FALSE(a.contains(rule.rest));
      // A point on a bound is outside; just inside is in.
      const float midY = (a.bottom + a.top) / 2;
      EXPECT_FALSE(a.contains({a.right, midY}));
      EXPECT_TRUE(a.contains({a.right - 0.01f, midY}));
      EXPECT_FALSE(a.contains({a.left, midY}));
      EXPECT_TRUE(p.engine().send(controller, rule.step)) << rule.step;
    }
    EXPECT_GT(pours, 0);
  }
  for (const auto& r : donut_drag::table())
    EXPECT_TRUE(r.name != "bottel" || !r.area.has_value()) << "the donut's bottle pours";
  for (const auto& r : mixing_drag::table()) EXPECT_NE(r.name, "sugarbowl");
}

// The bowl shows what went in: each pour shows its own layer in the bowl (the salt's little heap,
// the milk's surface rising over the bowl's near rim, the sugar over the heap, the butter run over
// it), drawn between the bowl's back and front; a layer waits hidden until its step, and the
// beating fades them all into the batter.
TEST_F(DonutMixing, TheBowlShowsEachIngredientAsItGoesIn) {
  const char* layers[] = {"saltlayer", "milklayer", "sugarlayer", "butterlayer"};
  const int back = p.object("bowl_back")->require<Sprite>().sortingOrder;
  const int front = p.object("bowl_front")->require<Sprite>().sortingOrder;
  for (const char* layer : layers) {
    const int order = p.object(layer)->require<Sprite>().sortingOrder;
    EXPECT_TRUE(back < order && order < front) << layer;
  }
  struct Step {
    const char* ingredient;
    int layersShown;  // how many of `layers` show once it has gone in
  };
  const Step steps[] = {{"salt", 1}, {"milk", 2},      {"flour", 2},
                        {"egg", 2},  {"sugarbowl", 3}, {"meltedbutter", 4}};
  const float milkLow = p.object("milklayer")->localPosition().y;
  EXPECT_LT(milkLow, -0.2f);  // the milk's surface starts hidden behind the bowl's front
  for (const Step& step : steps) {
    SCOPED_TRACE(step.ingredient);
    if (std::string(step.ingredient) == "egg") {
      ASSERT_TRUE(p.waitUntil([&] { return buttonEnabled(p, "eggopen"); }, 10.0));
      ASSERT_TRUE(p.tap("eggopen"));
      waitUntilAt("eggopen", -11.0f, 0.6619343f);  // the box has gone from in front of the egg
    }
    if (std::string(step.ingredient) == "sugarbowl" ||
        std::string(step.ingredient) == "meltedbutter")
      waitUntilAt(step.ingredient, 3.033473f, -1.262312f);
    pourIn(step.ingredient);
    p.wait(7.0);
    for (int i = 0; i < 4; ++i)
      EXPECT_FLOAT_EQ(alphaOf(p, layers[i]), i < step.layersShown ? 1.0f : 0.0f) << layers[i];
  }
  EXPECT_NEAR(p.object("milklayer")->localPosition().y, 0.0f, 1e-4f);  // risen to its place

  waitUntilAt("beater", 3.31f, 0.3f);
  ASSERT_TRUE(p.drag("beater").to(kBowlX, kBowlY));
  ASSERT_TRUE(p.tap("beater"));
  ASSERT_TRUE(p.waitUntil([&] { return controller().count > 100; }, 12.0));
  for (const char* layer : layers) EXPECT_NEAR(alphaOf(p, layer), 0.0f, 1e-3f) << layer;
  EXPECT_NEAR(alphaOf(p, "material"), 1.0f, 1e-3f);
}

}  // namespace
}  // namespace bake
