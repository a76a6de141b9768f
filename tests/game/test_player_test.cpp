// The test player itself: fixture scenes, input through the real pointer delivery, the trace, and
// a second launch on the same data folder.
#include "support/test_player.hpp"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/render/camera.hpp"
#include "platform/services/app.hpp"
#include "platform/services/settings_store.hpp"

namespace bake {
namespace {

// Follows the pointer while pressed, keeping the point where it was picked up under it.
class Follow : public Component {
 public:
  std::string_view typeName() const override { return "Follow"; }
  void pointerDown() override {
    // The gap from pointer to object is taken once, at the press, and added back on every drag.
    // Pressing at x -2.75 on an object at x -3 gives -0.25, so the object doesn't jump to the
    // pointer.
    ++downs;
    offset = gameObject().position() - pointerWorld();
  }
  void pointerDrag() override { gameObject().setPosition(pointerWorld() + offset); }
  void pointerUp() override { ++ups; }
  int downs = 0;
  int ups = 0;
  Vec3 offset;

 private:
  // Takes the object's own z in place of the one the camera returns, so the offset has no depth
  // and a drag never moves the object nearer or farther. The main camera is used without a null
  // check, so a scene with this component needs one.
  Vec3 pointerWorld() {
    const Vec2 p = engine().input().pointerPosition();
    Vec3 w = Camera::main(engine())->screenToWorld({p.x, p.y, 0.0f});
    w.z = gameObject().position().z;
    return w;
  }
};

// The box's collider centre lies 0.25 to the right of its position, so a drag that grips the
// collider ends at a different x from one that grips the position.
const char* kTwoBoxes = R"({"objects": [
  {"name": "cam", "tag": "MainCamera", "position": [0, 0, -10],
   "components": [{"type": "Camera"}]},
  {"name": "box", "position": [-3, -1, 0], "components": [
    {"type": "Sprite", "sprite": "fixture_square"},
    {"type": "BoxCollider", "center": [0.25, 0, 0], "size": [1.5, 1, 0.2]}, {"type": "Follow"}]},
  {"name": "goal", "position": [2, 1.5, 0], "components": [{"type": "Sprite"}]}
]})";

// A player on the two boxes above.
void loadBoxes(TestPlayer& p) {
  // The scene text names this type, so it is registered before the text is loaded.
  p.registry().add<Follow>("Follow");
  ASSERT_TRUE(p.loadText(kTwoBoxes, "boxes"));
}

TEST(TestPlayer, LoadsFixtureScenesByNameFileAndText) {
  TestPlayer byName({.sceneFolder = fixtureSceneFolder()});
  ASSERT_TRUE(byName.load("tiny"));
  EXPECT_EQ(byName.engine().sceneName(), "tiny");
  EXPECT_TRUE(byName.played("popup"));
  EXPECT_EQ(byName.count("particles"), 1);
  EXPECT_TRUE(byName.logs(LogLevel::Error).empty());

  TestPlayer byFile;
  ASSERT_TRUE(byFile.loadFile(fixtureSceneFolder() / "tiny.json"));
  EXPECT_NE(byFile.find("square"), nullptr);
  // The object is in the scene, as the next line shows, but find passes over it where object
  // returns it.
  EXPECT_EQ(byFile.find("hidden"), nullptr);
  EXPECT_NE(byFile.object("hidden"), nullptr);

  TestPlayer byText;
  // Passes only when the load reports exactly one non-fatal failure containing this text: the
  // label given to loadText, then the JSON path of the object with the misspelled key.
  EXPECT_NONFATAL_FAILURE(byText.loadText(R"({"objects": [{"nam": "x"}]})", "broken"),
                          "broken (scene text): /objects/0");
  // Returns false without recording a failure, which would fail this test.
  EXPECT_FALSE(byText.tryLoad("no_such_scene"));
}

TEST(TestPlayer, DragsThroughTheRealPointerDelivery) {
  TestPlayer p;
  loadBoxes(p);
  // Pressed at the collider's centre, which stays under the pointer: the object ends with that
  // centre on the goal.
  ASSERT_TRUE(p.drag("box").to("goal"));
  // The press at (-2.75, -1) gives an offset of (-0.25, 0); adding it to the goal's (2, 1.5) gives
  // (1.75, 1.5).
  const Vec3 at = p.object("box")->position();
  EXPECT_NEAR(at.x, 2.0f - 0.25f, 1e-3f);
  EXPECT_NEAR(at.y, 1.5f, 1e-3f);
  const Follow& f = p.object("box")->require<Follow>();
  EXPECT_EQ(f.downs, 1);
  EXPECT_EQ(f.ups, 1);
  // Pressing empty space reaches nobody.
  ASSERT_TRUE(p.tap(-4.0f, 2.5f));
  EXPECT_EQ(f.downs, 1);
  // The same drag in separate steps. The box is gripped at its collider centre again, so the
  // offset is still -0.25 and a pointer at x 0 leaves the box at -0.25.
  ASSERT_TRUE(p.press("box"));
  ASSERT_TRUE(p.moveTo(0.0f, 0.0f, 0.1));
  ASSERT_TRUE(p.release());
  EXPECT_EQ(f.ups, 2);
  EXPECT_NEAR(p.object("box")->position().x, -0.25f, 1e-3f);
}

TEST(TestPlayer, AnInputThatCannotRunFailsTheTestAtTheCallingLine) {
  TestPlayer p;
  loadBoxes(p);
  // The expected text is this file's own name, which shows that the failure is reported where the
  // test called tap and not inside the player.
  EXPECT_NONFATAL_FAILURE(p.tap("nobody"), "test_player_test.cpp:");
  EXPECT_NONFATAL_FAILURE(p.drag("box").to(9.0f, 0.0f), "is off the screen");
  // The player goes on after a failure.
  EXPECT_TRUE(p.tap("goal"));
}

// Notes the frame it started on and counts its updates.
class Starts : public Component {
 public:
  std::string_view typeName() const override { return "Starts"; }
  void start() override { startedOn = engine().time().frame; }
  void update() override { ++updates; }
  std::uint64_t startedOn = 0;
  int updates = 0;
};

TEST(TestPlayer, ALoadedSceneHasPlayedItsFirstFrame) {
  TestPlayer p;
  p.registry().add<Starts>("Starts");
  ASSERT_TRUE(p.loadText(R"({"objects": [{"name": "s", "components": [{"type": "Starts"}]}]})"));
  const Starts& s = p.object("s")->require<Starts>();
  // Loading advances the counter to 1, and both start and the first update run within that frame.
  EXPECT_EQ(s.startedOn, 1u);
  EXPECT_EQ(s.updates, 1);
  EXPECT_EQ(p.engine().time().frame, 1u);
}

TEST(TestPlayer, WaitsAndCountsGameTime) {
  TestPlayer p;
  loadBoxes(p);
  const std::uint64_t loaded = p.engine().time().frame;
  const double t0 = p.engine().time().game;
  p.wait(0.5);
  // Half a second is 30 frames, at 60 frames a second.
  EXPECT_EQ(p.engine().time().frame, loaded + 30);
  p.frames(3);
  EXPECT_EQ(p.engine().time().frame, loaded + 33);
  EXPECT_FALSE(p.waitUntil([] { return false; }, 0.25));
  // 30 frames, 3 frames and the full 0.25 s of the wait that timed out: 0.5 + 0.05 + 0.25 = 0.8 s.
  EXPECT_NEAR(p.engine().time().game - t0, 0.8, 1e-4);
  const std::uint64_t now = p.engine().time().frame;
  // The equality holds during a single frame, so this passes only if the condition is checked on
  // that very frame.
  EXPECT_TRUE(p.waitUntil([&] { return p.engine().time().frame == now + 2; }, 1.0));
}

// Asks the game to quit as soon as it starts.
class QuitAtOnce : public Component {
 public:
  std::string_view typeName() const override { return "QuitAtOnce"; }
  // Runs while the scene plays its first frame, so the quit is already in the trace when loadText
  // returns.
  void start() override { engine().service<App>().quit(); }
};

TEST(TestPlayer, KeepsPlayingAfterTheGameQuits) {
  TestPlayer p;
  p.registry().add<QuitAtOnce>("QuitAtOnce");
  ASSERT_TRUE(
      p.loadText(R"({"objects": [{"name": "q", "components": [{"type": "QuitAtOnce"}]}]})"));
  EXPECT_EQ(p.count("quit"), 1);
  const std::uint64_t before = p.engine().time().frame;
  p.wait(0.5);
  EXPECT_EQ(p.engine().time().frame, before + 30);
}

TEST(TestPlayer, TheTraceRecordsEventsAndMarks) {
  TestPlayer p;
  loadBoxes(p);
  const std::size_t m = p.mark();
  p.engine().log().info("hello");
  p.engine().log().error("missing thing");
  const auto probe = p.probe("goal");
  EXPECT_EQ(probe["found"], true);
  const auto after = p.since(m);
  // The two log lines and the probe, in that order; what loading recorded lies before the mark.
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(after[2]["event"], "probe");
  EXPECT_TRUE(p.hasLog("hello"));
  // hasLog wants the whole text, while hasError below accepts a part of it.
  EXPECT_FALSE(p.hasLog("hell"));
  EXPECT_TRUE(p.hasError("missing"));
  EXPECT_EQ(p.logs(LogLevel::Info), std::vector<std::string>{"hello"});
  EXPECT_EQ(p.events("scene").size(), 1u);
}

TEST(TestPlayer, RestartKeepsTheSavedSettingsAndStartsANewTrace) {
  TestPlayer p({.sceneFolder = fixtureSceneFolder()});
  ASSERT_TRUE(p.load("tiny"));
  ASSERT_TRUE(p.engine().service<SettingsStore>().setInt("level2_saves", 1));
  // The store may save in the background, so the flush comes before the check that the file
  // exists.
  ASSERT_TRUE(p.engine().service<SettingsStore>().flush());
  const auto folder = p.dataFolder();
  EXPECT_TRUE(std::filesystem::exists(folder / "settings.json"));
  p.restart();
  EXPECT_EQ(p.dataFolder(), folder);
  // The first run's setting event is gone from the trace, while the value itself comes back from
  // the file.
  EXPECT_EQ(p.count("setting"), 0);
  EXPECT_EQ(p.engine().time().frame, 0u);
  EXPECT_EQ(p.engine().service<SettingsStore>().getInt("level2_saves"), 1);
  // Loading by name still works, so the scene folder given at the start outlives the restart.
  ASSERT_TRUE(p.load("tiny"));
}

TEST(TestPlayer, RemovesItsOwnDataFolderOnly) {
  std::filesystem::path own;
  {
    TestPlayer p;
    own = p.dataFolder();
    EXPECT_TRUE(std::filesystem::is_directory(own));
  }
  // Checked after the block ends, because the player's destructor is what removes the folder.
  EXPECT_FALSE(std::filesystem::exists(own));
  std::string pattern = (std::filesystem::temp_directory_path() / "bakeshop-given-XXXXXX").string();
  // mkdtemp writes the real name over the X's in place, so pattern holds the created folder's path
  // from here on.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path given = pattern;
  { TestPlayer p({.dataFolder = given}); }
  // A folder passed in by the caller outlives the player, so the test deletes it itself.
  EXPECT_TRUE(std::filesystem::is_directory(given));
  std::filesystem::remove_all(given);
}

}  // namespace
}  // namespace bake
