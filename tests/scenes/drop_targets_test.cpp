// Every drop target of the game takes a drop where its picture is, and nothing plainly beside it.
// Each target is reached the way a child reaches it: its level script plays from the start of its
// station up to the drag that fills it. Then the object is grabbed and the finger jumps to one
// sample point (so no other point of a path can be the one that counts): points spread over the
// target's picture (its drawn bounds from the sprite catalogue and its transform) must be taken,
// points plainly outside it refused. When the art and the drop areas drift apart, this fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/headless/script.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/physics/physics.hpp"
#include "scenes/drawn_bounds.hpp"
#include "scenes/level_scripts.hpp"
#include "scenes/scene_checks.hpp"
#include "toolkit/drag_frame.hpp"

namespace bake {
namespace {

// The part of a picture that takes the drop, in fractions of its drawn box (x from the left, y
// from the bottom): a bowl's opening and inside without its foot, a pan without its handle.
struct Part {
  float left = 0.0f, right = 1.0f, bottom = 0.0f, top = 1.0f;
};

struct Target {
  const char* what;
  const char* scene;
  const char* script;                // the level script, in assets/demo
  const char* from;                  // the comment that opens the station's part of the script
  const char* object;                // what the child carries
  int drag;                          // which drag of it in the station's part (1: the first)
  std::vector<const char*> picture;  // the objects whose pictures make the target
  Part part;
  // How far beyond the picture the rule also takes a drop (a pour from high above the bowl, an
  // egg let go low over the table): the points beside it lie beyond that.
  Box reach;
  // What stands in front of the target's lower part (the party's table and the treats before the
  // friends): the picture is what shows above it.
  const char* inFront = nullptr;
};

constexpr Part kBowl{0.08f, 0.92f, 0.12f, 0.95f};
// A friend at the party takes its treat at its face: the head above the table and the treats.
constexpr Part kFace{0.1f, 0.9f, 0.35f, 0.95f};

// clang-format off
const Target kTargets[] = {
    {"the donut bowl (salt)", "donutmixing", "level1.script", "# The batter", "salt", 1,
     {"bowl_back", "bowl_front"}, kBowl, {.top = 2.0f}},
    {"the donut bowl (sugar bowl)", "donutmixing", "level1.script", "# The batter", "sugarbowl", 1,
     {"bowl_back", "bowl_front"}, kBowl, {.top = 2.0f}},
    {"the cupcake bowl (salt)", "cupmixing", "level2.script", "# The batter", "salt", 1,
     {"bowl_back", "bowl_front"}, kBowl, {.top = 0.7f}},
    // The egg's (and the beater's) rule takes it low over the table and left of the bowl too.
    {"the cupcake bowl (egg)", "cupmixing", "level2.script", "# The batter", "egg", 1,
     {"bowl_back", "bowl_front"}, kBowl, {.left = 0.9f, .bottom = 1.9f, .top = 0.7f}},
    // The fridge's open space from the shut drawer up to the top shelf, the shelf in it.
    {"the fridge shelf", "fridgescene", "level1.script", "# The fridge", "bowl", 1,
     {"fridge_inside"}, {0.05f, 0.95f, 0.3f, 0.97f}},
    {"the table by the fridge", "fridgescene", "level1.script", "# The fridge", "bowl", 2,
     {"table"}, {0.1f, 0.9f, 0.85f, 1.0f}, {.top = 1.3f}},
    {"the cutting board", "donutcutting", "level1.script", "# The cutting board", "bowl", 1,
     {"board"}, {}, {.top = 0.3f}},
    {"the dough", "donutcutting", "level1.script", "# The cutting board", "cutter", 1,
     {"baked"}, {}},
    // The pan's inside, its oil, without the handle and the rim.
    {"the pan", "donutbaking", "level1.script", "# The stove", "donut1", 1,
     {"pan"}, {0.31f, 0.97f, 0.2f, 0.86f}},
    {"the batter bowl", "mouldingcup", "level2.script", "# The cups", "spoon", 1,
     {"bowl", "bowlf"}, kBowl},
    // The cups' openings: the spoon pours from above.
    {"the cups", "mouldingcup", "level2.script", "# The cups", "spoon", 2,
     {"cup1", "cup2", "cup3", "cup4", "cup5", "cup6"}, {0.05f, 0.95f, 0.2f, 0.9f}, {.top = 1.2f}},
    {"the oven", "cupbaking", "level2.script", "# The oven", "tray", 1,
     {"oven_inside"}, {}, {.top = 0.3f}},
    {"the table by the oven", "cupbaking", "level2.script", "# The oven", "baked", 1,
     {"table"}, {0.05f, 0.95f, 0.55f, 1.0f}, {.top = 1.2f}},
    {"the box", "cashcounter", "level3.script", "# Customer 1", "cupo1", 1,
     {"packing", "packing_front"}, {}},
    {"the bear", "finalscene", "level3.script", "# The party", "cupo1", 1,
     {"chracter1"}, kFace, {}, "table"},
    {"the bunny", "finalscene", "level3.script", "# The party", "cupo2", 1,
     {"chracter2"}, kFace, {}, "table"},
    {"the kitty", "finalscene", "level3.script", "# The party", "donuto1", 1,
     {"chracter3"}, kFace, {}, "table"},
    {"the puppy", "finalscene", "level3.script", "# The party", "donuto2", 1,
     {"chracter4"}, kFace, {}, "table"},
};
// clang-format on

std::string describe(Vec2 p) {
  std::ostringstream s;
  s << "(" << p.x << ", " << p.y << ")";
  return s.str();
}

// The station's part of the level script, up to (not with) the chosen drag of the object.
Script leadUp(const Target& t) {
  std::string text;
  const ScriptParse parsed = levelScript(t.script, &text);
  int fromLine = 0, line = 1;
  for (std::size_t i = 0, next = 0; i < text.size(); i = next + 1, ++line) {
    next = text.find('\n', i);
    if (next == std::string::npos) next = text.size();
    if (text.compare(i, std::string(t.from).size(), t.from) == 0) fromLine = line;
  }
  EXPECT_GT(fromLine, 0) << t.script << " has no \"" << t.from << "\"";
  Script out{parsed.script.file, {}};
  int drags = 0;
  for (const ScriptCommand& c : parsed.script.commands) {
    if (c.line < fromLine) continue;
    if (c.op == ScriptOp::Drag && c.name == t.object && ++drags == t.drag) return out;
    out.commands.push_back(c);
  }
  ADD_FAILURE() << t.script << " never drags \"" << t.object << "\" " << t.drag << " time(s)";
  return out;
}

// Plays the station up to the drag; false (with a failure) when it does not get there.
bool reach(TestPlayer& p, const Target& t, const Script& commands) {
  if (!p.load(t.scene)) return false;
  // A scene takes no press in its first moment; the station's part of the script begins after it.
  p.wait(Engine::kSceneSettleSeconds);
  if (!playCommands(p, commands)) return false;
  // The object is offered once it can be dragged.
  const bool offered = p.waitUntil(
      [&] {
        GameObject* o = p.find(t.object);
        return o && o->get<DragFrame>() != nullptr;
      },
      5.0);
  EXPECT_TRUE(offered) << t.what << ": \"" << t.object << "\" is never offered";
  return offered;
}

Box pictureOf(TestPlayer& p, const Target& t) {
  std::optional<Box> box;
  for (const char* name : t.picture) {
    GameObject* o = p.find(name);
    const Sprite* s = o ? o->get<Sprite>() : nullptr;
    EXPECT_TRUE(s && s->color.a > 0.0f) << t.what << ": \"" << name << "\" is not drawn";
    if (!s) continue;
    const Box b = drawnBox(*s);
    box = box ? box->merged(b) : b;
  }
  Box b = box.value_or(Box{});
  if (t.inFront) {
    GameObject* o = p.find(t.inFront);
    const Sprite* s = o ? o->get<Sprite>() : nullptr;
    EXPECT_NE(s, nullptr) << t.what << ": \"" << t.inFront << "\" is not drawn";
    if (s) b.bottom = std::max(b.bottom, drawnBox(*s).top);
  }
  return b;
}

// Grabs the object where its own position is under the finger (at its collider's centre, with
// that offset), jumps the finger so that the object's position lands on `at`, and says whether
// the drop was taken in that frame. The finger is lifted afterwards. None when that finger would
// be off the screen.
std::optional<bool> dropAt(TestPlayer& p, const Target& t, Vec2 at) {
  GameObject* o = p.find(t.object);
  if (!o) return false;
  const BoxCollider* collider = o->get<BoxCollider>();
  const Vec3 centre = collider ? collider->worldCenter() : o->position();
  const Vec3 position = o->position();
  const Vec2 finger{at.x + centre.x - position.x, at.y + centre.y - position.y};
  if (!visibleBox({0.0f, 0.0f}, 16.0f / 9.0f).contains(finger)) return std::nullopt;
  EXPECT_TRUE(p.press(centre.x, centre.y));
  EXPECT_TRUE(p.moveTo(finger.x, finger.y, 0.0));
  p.frame();
  const bool taken = o->get<DragFrame>() == nullptr;
  p.release();
  return taken;
}

// Nine points over the part of the picture that takes the drop: its middle and eight around it,
// inside the ellipse the part's box holds, so round pictures are sampled where they are drawn.
std::vector<Vec2> pointsOver(const Box& picture, const Part& part) {
  const Box b{picture.left + part.left * picture.width(),
              picture.left + part.right * picture.width(),
              picture.bottom + part.bottom * picture.height(),
              picture.bottom + part.top * picture.height()};
  std::vector<Vec2> out;
  const float r = 0.38f, d = 0.27f;
  for (const Vec2 f : {Vec2{0, 0}, Vec2{-r, 0}, Vec2{r, 0}, Vec2{0, -r}, Vec2{0, r}, Vec2{-d, -d},
                       Vec2{d, -d}, Vec2{-d, d}, Vec2{d, d}})
    out.push_back(b.at(0.5f + f.x, 0.5f + f.y));
  return out;
}

// Points plainly beside the picture: past each side by half a unit (past what the rule also
// takes there), kept on the screen.
std::vector<Vec2> pointsBeside(const Box& picture, const Target& t) {
  constexpr float kMargin = 0.5f;
  const Box screen{-16.0f / 3.0f + 0.15f, 16.0f / 3.0f - 0.15f, -2.85f, 2.85f};
  const Vec2 middle = picture.at(0.5f, 0.5f);
  const Vec2 candidates[] = {{picture.left - t.reach.left - kMargin, middle.y},
                             {picture.right + t.reach.right + kMargin, middle.y},
                             {middle.x, picture.bottom - t.reach.bottom - kMargin},
                             {middle.x, picture.top + t.reach.top + kMargin}};
  std::vector<Vec2> out;
  for (const Vec2 c : candidates)
    if (screen.contains(c)) out.push_back(c);
  return out;
}

TEST(DropTargets, EveryTargetTakesADropAnywhereOnItsPictureAndNothingBesideIt) {
  for (const Target& t : kTargets) {
    SCOPED_TRACE(t.what);
    const Script commands = leadUp(t);
    Box picture;
    {
      TestPlayer p;
      if (!reach(p, t, commands)) continue;
      picture = pictureOf(p, t);
    }
    // Each drop from the same moment of the play.
    const auto tryAt = [&](Vec2 at, bool expected, const char* where) {
      TestPlayer p;
      if (!reach(p, t, commands)) return;
      const std::optional<bool> taken = dropAt(p, t, at);
      if (taken) {
        EXPECT_EQ(*taken, expected) << t.what << ": a drop " << where << " at " << describe(at)
                                    << (*taken ? " was taken" : " was refused");
      }
    };
    for (const Vec2 at : pointsOver(picture, t.part)) tryAt(at, true, "on the picture");
    for (const Vec2 at : pointsBeside(picture, t)) tryAt(at, false, "beside the picture");
  }
}

}  // namespace
}  // namespace bake
