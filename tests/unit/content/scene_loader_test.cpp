/*
 * Follows scene files from text to running objects. SceneFileSource checks a file first and gives
 * back either a null plan with one error message or a plan that the engine can put in place. The
 * first tests drive the source alone, with bad texts and bad names. The LoadedScene fixture then
 * installs it in an engine and loads scenes from the fixture folder, to look at the hierarchy, the
 * bound references, the order of waking, and what a failed or repeated load does to the scene
 * already running.
 */
#include "platform/content/scene_loader.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/render/camera.hpp"
#include "platform/render/sprite.hpp"
#include "unit/content/content_fixture.hpp"

namespace bake::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Used only as the name at the front of the messages; the text is handed over directly.
const std::string kFile = "assets/scenes/test.json";

// Runs one bad text through a new registry, so the journal can hold lines from this case alone. It
// checks that no plan came back and no probe woke, then returns the message for comparison. EXPECT
// is used throughout because ASSERT works only in functions that return void.
std::string errorOf(const std::string& text) {
  TestRegistry r;
  SceneFileSource source("unused", r.registry);
  std::string error;
  EXPECT_EQ(source.prepareText(text, kFile, error), nullptr) << text;
  EXPECT_TRUE(r.journal.empty()) << "a component woke while its scene was being checked";
  return error;
}

TEST(SceneFile, BadFilesAreOneMessageNamingFilePointerAndProblem) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"{\n  \"objects\": [\n    {\"name\": \"a\",, }\n  ]\n}",
       ": line 3, column 18: syntax error while parsing object key - unexpected ','; expected "
       "string literal"},
      {"[]", ": expected an object with an \"objects\" list"},
      {"{}", ": /objects: expected a list of objects"},
      {R"({"objects": {}})", ": /objects: expected a list of objects"},
      {R"({"objects": [], "camera": 1})", ": /camera: unknown field of a scene file"},
      {R"({"objects": [7]})", ": /objects/0: expected an object"},
      {R"({"objects": [{"tag": "x"}]})",
       ": /objects/0/name: expected the object's name (a string)"},
      {R"({"objects": [{"name": 5}]})", ": /objects/0/name: expected a string"},
      {R"({"objects": [{"name": "a", "name": "b"}]})",
       ": /objects/0/name: given twice in one object"},
      {R"({"objects": [{"name": "a", "posiion": [0, 0]}]})",
       ": /objects/0/posiion: unknown field of an object"},
      {R"({"objects": [{"name": "a", "scale": [2]}]})",
       ": /objects/0/scale: expected [x, y] or [x, y, z]"},
      {R"({"objects": [{"name": "a", "active": "yes"}]})",
       ": /objects/0/active: expected true or false"},
      {R"({"objects": [{"name": "a", "components": {"type": "Sprite"}}]})",
       ": /objects/0/components: expected a list of components"},
      {R"({"objects": [{"name": "a", "components": [{"sprite": "x"}]}]})",
       ": /objects/0/components/0/type: expected the component's type name (a string)"},
      {R"({"objects": [{"name": "a"}, {"name": "b", "components": [{"type": "Sprit"}]}]})",
       ": /objects/1/components/0/type: unknown component type \"Sprit\""},
      {R"({"objects": [{"name": "a", "components": [{"type": "Sprite"}, {"type": "Probe", "speed": "fast"}]}]})",
       ": /objects/0/components/1/speed: expected a number"},
      {R"({"objects": [{"name": "a", "components": [{"type": "Probe", "sped": 2}]}]})",
       ": /objects/0/components/0/sped: unknown field of Probe"},
      {R"({"objects": [{"name": "a", "components": [{"type": "Probe", "enabled": 0}]}]})",
       ": /objects/0/components/0/enabled: expected true or false"},
      {R"({"objects": [{"name": "Loading"}, {"name": "b", "components": [{"type": "Probe", "target": "Loadin"}]}]})",
       ": /objects/1/components/0/target: no object named \"Loadin\" in this scene"},
      {R"({"objects": [{"name": "a", "children": [{"name": "b"}, {"name": "c", "components": [{"type": "Nope"}]}]}]})",
       ": /objects/0/children/1/components/0/type: unknown component type \"Nope\""},
      {R"({"objects": [{"name": "a", "components": [{"type": "Camera", "halfHeight": "3"}]}]})",
       ": /objects/0/components/0/halfHeight: expected a number"},
      {"{\"objects\": [\n  {\"name\": \"a\", \"position\": [0, 1e400]}\n]}",
       ": line 2, column 33: number overflow parsing '1e400'"},
      {R"({"objects": [{"name": "a", "position": [0, 1e300]}]})",
       ": /objects/0/position: expected [x, y] or [x, y, z]"},
      {R"({"objects": [{"name": "a", "components": [{"type": "Camera", "halfHeight": 1e39}]}]})",
       ": /objects/0/components/0/halfHeight: expected a number"},
  };
  // The whole message is compared, so a second problem added to it would fail the case.
  for (const auto& [text, problem] : cases) EXPECT_EQ(errorOf(text), kFile + problem);
}

TEST(SceneFile, MissingFilesAndNamesThatAreNotFileNames) {
  TestRegistry r;
  SceneFileSource source(fixtureAssets() / "scenes", r.registry);
  std::string error;
  EXPECT_EQ(source.prepare("nothere", error), nullptr);
  EXPECT_EQ(error, (fixtureAssets() / "scenes" / "nothere.json").string() + ": no such scene file");
  // The first name would lead back to the existing "good" scene if it were joined to the folder,
  // so finding a file is not enough: the name itself has to be refused.
  for (const std::string name : {"../scenes/good", "sub/good", "", ".."}) {
    // Cleared so that the message from the previous name cannot satisfy the check.
    error.clear();
    EXPECT_EQ(source.prepare(name, error), nullptr) << name;
    EXPECT_THAT(error, HasSubstr("not a scene name")) << name;
  }
}

// An engine with nothing installed but the scene source, so these tests do not depend on
// setupEngine. The registry is declared before the engine and so outlives it, which the probes
// need for their journal pointer.
class LoadedScene : public ::testing::Test {
 protected:
  LoadedScene() {
    engine.setSceneSource(
        std::make_unique<SceneFileSource>(fixtureAssets() / "scenes", r.registry));
  }
  // Finds inactive objects too, which find would skip, and returns the first match in case of a
  // shared name. It throws on a missing name, so a test ends there instead of using a null
  // pointer.
  GameObject& any(const std::string& name) {
    GameObject* o = engine.scene().findAny(name);
    if (!o) throw MissingObject(name);
    return *o;
  }
  TestRegistry r;
  Engine engine;
  Errors errors{engine};
};

TEST_F(LoadedScene, HierarchyAndLocalTransforms) {
  ASSERT_TRUE(engine.loadSceneNow("good"));
  EXPECT_EQ(engine.sceneName(), "good");
  std::vector<std::string> order;
  // Scene order goes depth first: the cup and its handle follow the table before the next object.
  for (GameObject* o : engine.scene().ordered()) order.push_back(o->name());
  EXPECT_THAT(
      order, ElementsAre("Main Camera", "table", "cup", "handle", "twin", "twin", "hidden", "off"));

  GameObject& table = any("table");
  GameObject& cup = any("cup");
  GameObject& handle = any("handle");
  EXPECT_EQ(cup.parent(), &table);
  EXPECT_EQ(handle.parent(), &cup);
  EXPECT_EQ(any("Main Camera").tag(), "MainCamera");
  EXPECT_EQ(table.tag(), "Untagged");
  EXPECT_EQ(table.localPosition(), (Vec3{1, 2, 0}));  // [x, y] keeps z at 0
  EXPECT_EQ(table.localScale(), (Vec3{2, 2, 1}));     // [x, y] keeps z at 1
  EXPECT_EQ(table.localRotation(), 90.0f);
  EXPECT_EQ(cup.localPosition(), (Vec3{1, 0, 0.5f}));
  EXPECT_EQ(handle.localScale(), (Vec3{1, 3, 4}));
  // Local to the parent: turned a quarter and doubled by the table.
  EXPECT_NEAR(cup.position().x, 1.0f, 1e-5f);
  // The cup's local (1, 0) doubled is (2, 0), a quarter turn makes it (0, 2), and the table's
  // place (1, 2) added gives (1, 4). The comparison has a tolerance because the turn leaves small
  // float errors.
  EXPECT_NEAR(cup.position().y, 4.0f, 1e-5f);

  ASSERT_NE(table.get<Sprite>(), nullptr);
  EXPECT_EQ(table.get<Sprite>()->sprite, "square");
  EXPECT_EQ(table.get<Sprite>()->sortingOrder, -10);
  ASSERT_NE(any("Main Camera").get<Camera>(), nullptr);
  EXPECT_TRUE(errors.lines.empty()) << errors.lines.front();
}

TEST_F(LoadedScene, ReferencesInactiveObjectsAndDisabledComponents) {
  ASSERT_TRUE(engine.loadSceneNow("good"));
  GameObject& cup = any("cup");
  GameObject& hidden = any("hidden");
  GameObject& off = any("off");
  auto* cupProbe = cup.get<Probe>();
  ASSERT_NE(cupProbe, nullptr);
  EXPECT_EQ(cupProbe->target, &hidden);  // inactive objects can be referred to
  EXPECT_EQ(cupProbe->speed, 2.0f);
  // A disabled component is configured and bound like the others, so its target is ready if it is
  // enabled later.
  EXPECT_EQ(off.get<Probe>()->target, &cup);
  EXPECT_FALSE(off.get<Probe>()->enabled());
  EXPECT_FALSE(hidden.activeSelf());
  EXPECT_EQ(engine.scene().find("hidden"), nullptr);
  // Two objects share a name: the reference is the first one, though it is inactive.
  const std::vector<GameObject*> all = engine.scene().ordered();
  // Index 4 follows from the order checked in the test above: camera, table, cup, handle, then the
  // first twin.
  GameObject* firstTwin = all[4];
  ASSERT_EQ(firstTwin->name(), "twin");
  EXPECT_EQ(hidden.get<Probe>()->target, firstTwin);
}

TEST_F(LoadedScene, ComponentsWakeInSceneOrderOnceEveryObjectExists) {
  // The cup stands before "hidden" in scene order and still sees it as its target, so references
  // must be bound before the first component wakes.
  ASSERT_TRUE(engine.loadSceneNow("good"));
  // Inactive objects ("twin", "hidden") have not woken; the disabled Probe woke without onEnable.
  EXPECT_THAT(r.journal, ElementsAre("awake cup sees 8 objects, target hidden", "enable cup",
                                     "awake off sees 8 objects, target cup"));
  r.journal.clear();
  // Waking happens inside setActive, without a step of the engine, and awake comes before
  // onEnable.
  any("hidden").setActive(true);
  EXPECT_THAT(r.journal, ElementsAre("awake hidden sees 8 objects, target twin", "enable hidden"));
}

TEST_F(LoadedScene, AFailedLoadLeavesTheRunningSceneAsItWas) {
  ASSERT_TRUE(engine.loadSceneNow("good"));
  const std::vector<GameObject*> before = engine.scene().ordered();
  r.journal.clear();

  EXPECT_FALSE(engine.loadSceneNow("broken"));
  engine.loadScene("nothere");  // the same through the end of a frame
  // loadScene only queues the name; the step is what makes the engine try it and log the failure.
  engine.step(1.0f / 60.0f, 1.0f / 60.0f);

  // Compares pointers, so the very same objects must still be there, not equal ones built again.
  EXPECT_EQ(engine.scene().ordered(), before);
  EXPECT_EQ(engine.sceneName(), "good");
  EXPECT_TRUE(r.journal.empty());
  const std::string folder = (fixtureAssets() / "scenes").string();
  EXPECT_THAT(errors.lines,
              ElementsAre(folder + "/broken.json: /objects/1/components/0/speed: expected a number",
                          folder + "/nothere.json: no such scene file"));
}

TEST_F(LoadedScene, ALaterLoadReplacesTheScene) {
  ASSERT_TRUE(engine.loadSceneNow("good"));
  GameObject& kept = engine.scene().create("kept");
  kept.dontDestroyOnLoad();
  ASSERT_TRUE(engine.loadSceneNow("good"));
  // Without the replacement of the first scene's eight objects there would be seventeen.
  EXPECT_EQ(engine.scene().size(), 9u);  // the new scene's eight and the kept one
  // The same address as before: the kept object is carried over and not created anew.
  EXPECT_EQ(engine.scene().findAny("kept"), &kept);
  // References bind inside the new scene.
  EXPECT_EQ(any("cup").get<Probe>()->target, &any("hidden"));
}

}  // namespace
}  // namespace bake::test
