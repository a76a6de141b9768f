// Bad files met while the game runs: a scene file broken in any of the ways a hand edit breaks
// one, a settings file holding a number no type can hold, and art or sound gone from the disk.
// Each is one error line naming the file and what is wrong, and the game goes on.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/program_run.hpp"
#include "support/test_player.hpp"

namespace bake {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using json = nlohmann::json;

void spill(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

fs::path gameScene(const std::string& name) {
  return fs::path(BAKE_ASSET_DIR) / "scenes" / (name + ".json");
}

// The JSON pointer of a component of a named object of a scene document.
std::string componentPointer(const json& scene, const std::string& object,
                             const std::string& type) {
  const json& objects = scene["objects"];
  for (std::size_t i = 0; i < objects.size(); ++i) {
    if (objects[i]["name"] != object) continue;
    const json& components = objects[i]["components"];
    for (std::size_t c = 0; c < components.size(); ++c)
      if (components[c]["type"] == type)
        return "/objects/" + std::to_string(i) + "/components/" + std::to_string(c);
  }
  ADD_FAILURE() << "no " << type << " on " << object;
  return "";
}

// "line L, column C" of the byte at `offset` of a text, both counted from 1.
std::string placeOf(const std::string& text, std::size_t offset) {
  const auto line = std::count(text.begin(), text.begin() + offset, '\n') + 1;
  const std::size_t lineStart = text.rfind('\n', offset) + 1;  // npos + 1 is 0
  return "line " + std::to_string(line) + ", column " + std::to_string(offset - lineStart + 1);
}

// The child taps level 1 and the level's first scene ("donutmixing") turns out to be broken: the
// tap is answered with one error line naming the file and the place in it, the level selection
// stays up as it was, and the back key still leads home.
TEST(BadFiles, ABrokenSceneLoadedDuringPlayIsReportedAndTheGameStaysWhereItWas) {
  const json real = json::parse(slurp(gameScene("donutmixing")));
  const std::string camera = componentPointer(real, "Main Camera", "Camera");
  const std::string next = componentPointer(real, "Next", "TouchButton");
  const std::string controller = componentPointer(real, "Donutmixing", "donutmixing");
  const std::string background = componentPointer(real, "bg", "Sprite");
  struct Case {
    const char* label;
    std::function<std::string(const json& scene, std::string& problem)> spoil;
  };
  // Each spoils the real scene in one place and says what the report must hold.
  const auto edited = [](const json& scene, const std::string& pointer, const json& value) {
    json copy = scene;
    copy[json::json_pointer(pointer)] = value;
    return copy.dump(2);
  };
  const std::vector<Case> cases = {
      {"a syntax error",
       [](const json& scene, std::string& problem) {
         std::string text = scene.dump(2);
         const auto at = text.find("\"name\": \"bg\",") + std::string("\"name\": \"bg\",").size();
         text.insert(at, ",");
         problem = placeOf(text, at) +
                   ": syntax error while parsing object key - unexpected ','; expected string "
                   "literal";
         return text;
       }},
      {"a number too large for any type",
       [&](const json& scene, std::string& problem) {
         std::string text = scene.dump(2);
         const std::string was = "\"halfHeight\": 3";
         const auto at = text.find(was);
         text.replace(at, was.size(), "\"halfHeight\": 1e400");
         problem = placeOf(text, at + was.size() - 1) + ": number overflow parsing '1e400'";
         return text;
       }},
      {"a number too large for its field",
       [&](const json& scene, std::string& problem) {
         problem = camera + "/halfHeight: expected a number";
         return edited(scene, camera + "/halfHeight", 1e300);
       }},
      {"a whole number too large for its field",
       [&](const json& scene, std::string& problem) {
         problem = background + "/sortingOrder: expected a whole number";
         return edited(scene, background + "/sortingOrder", 3e10);
       }},
      {"a wrong type",
       [&](const json& scene, std::string& problem) {
         problem = next + "/TouchUp: expected a string";
         return edited(scene, next + "/TouchUp", 5);
       }},
      {"an unknown component",
       [&](const json& scene, std::string& problem) {
         problem = controller + "/type: unknown component type \"donutmixng\"";
         return edited(scene, controller + "/type", "donutmixng");
       }},
      {"a dangling reference",
       [&](const json& scene, std::string& problem) {
         problem = next + "/targetObject: no object named \"Donutmixin\" in this scene";
         return edited(scene, next + "/targetObject", "Donutmixin");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ScratchFolder scenes("bakeshop-bad-files");
    fs::copy_file(gameScene("selection"), scenes / "selection.json");
    fs::copy_file(gameScene("mainmenu"), scenes / "mainmenu.json");
    std::string problem;
    spill(scenes / "donutmixing.json", c.spoil(real, problem));
    const std::string file = (scenes / "donutmixing.json").string();

    TestPlayer p({.sceneFolder = scenes.path()});
    ASSERT_TRUE(p.load("selection"));
    ASSERT_TRUE(p.tap("l1"));
    p.wait(0.5);
    EXPECT_TRUE(p.hasLog("lv1"));
    const std::vector<std::string> errors = p.logs(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_THAT(errors[0], HasSubstr(file + ": " + problem));
    EXPECT_EQ(p.engine().sceneName(), "selection");
    for (const char* name : {"l1", "l2", "l2d", "l3", "l3d", "LevelSelection"})
      EXPECT_NE(p.find(name), nullptr) << name;
    EXPECT_EQ(p.find("Donutmixing"), nullptr);
    ASSERT_TRUE(p.back());
    p.wait(0.5);
    EXPECT_EQ(p.engine().sceneName(), "mainmenu");
  }
}

// The real program, run as a child's device runs it.
class BadFilesCli : public ::testing::Test {
 protected:
  struct Outcome {
    int code = -1;
    std::string err;
    std::vector<json> trace;
    std::vector<std::string> errors;  // the error lines of the trace
    std::vector<std::string> scenes;  // the scenes loaded, in order
  };

  // Runs bakeshop with `args` and a trace; `env` goes before the command.
  Outcome run(std::vector<std::string> args, const std::string& env = "") {
    const fs::path trace = dir_ / "trace.jsonl";
    fs::remove(trace);
    args.insert(args.end(), {"--trace", trace.string()});
    const bake::Outcome ran = runProgram(BAKE_BINARY, args, dir_, env);
    Outcome o;
    o.code = ran.code;
    o.err = ran.err;
    for (json& e : readTrace(trace)) {
      if (e.value("event", "") == "log" && e.value("level", "") == "error")
        o.errors.push_back(e["text"]);
      if (e.value("event", "") == "scene") o.scenes.push_back(e["name"]);
      o.trace.push_back(std::move(e));
    }
    return o;
  }
  fs::path script(const std::string& text) {
    spill(dir_ / "script.txt", text);
    return dir_ / "script.txt";
  }

  ScratchFolder temp_{"bakeshop-bad-files"};
  fs::path dir_ = temp_.path();
};

// A settings file holding a number too large for any type: the program says which file, where in
// it and what is wrong, moves it aside, and plays level 1 on defaults; the progress it then saves
// never touches the file kept aside, and the next launch starts without a word of error.
TEST_F(BadFilesCli, ASettingsNumberTooLargeIsReportedKeptAsideAndTheGamePlays) {
  const fs::path data = dir_ / "data";
  const std::string bad = "{\"level2_saves\": 1e400}";
  spill(data / "settings.json", bad);
  const fs::path level1 = fs::path(BAKE_ASSET_DIR) / "demo" / "level1.script";
  const Outcome first = run({"--headless", "--script", level1.string(), "--start-scene",
                             "selection", "--data-dir", data.string()});
  ASSERT_EQ(first.code, 0) << first.err;
  const std::string file = (data / "settings.json").string();
  const std::string aside = (data / "settings.json.unreadable-1").string();
  ASSERT_EQ(first.errors.size(), 1u) << ::testing::PrintToString(first.errors);
  for (const std::string& report : {first.errors[0], first.err}) {
    EXPECT_THAT(report, HasSubstr(file));
    EXPECT_THAT(report, HasSubstr("line 1, column 18: number overflow parsing '1e400'"));
    EXPECT_THAT(report, HasSubstr(aside));
  }
  EXPECT_EQ(first.scenes.front(), "selection");
  EXPECT_EQ(first.scenes.back(), "selection");
  EXPECT_EQ(first.scenes.size(), 7u) << ::testing::PrintToString(first.scenes);
  EXPECT_EQ(slurp(aside), bad);
  EXPECT_EQ(json::parse(slurp(data / "settings.json")),
            json({{"level2_saves", 1}, {"level2_shown", 1}}));

  const Outcome second = run({"--headless", "--script", script("wait 0.5\nprobe l2d\n").string(),
                              "--start-scene", "selection", "--data-dir", data.string()});
  ASSERT_EQ(second.code, 0) << second.err;
  EXPECT_TRUE(second.errors.empty()) << second.errors.front();
  const auto lock = std::find_if(second.trace.begin(), second.trace.end(),
                                 [](const json& e) { return e.value("event", "") == "probe"; });
  ASSERT_NE(lock, second.trace.end());
  EXPECT_EQ((*lock)["color"][3], 0.0);  // level 2 open: the progress saved after the bad file
  EXPECT_EQ(slurp(aside), bad);
}

// A settings file of a gigabyte: the program starts at once, without reading it, says which file
// and how large, moves it aside, and saves the next progress into a new one.
TEST_F(BadFilesCli, ASettingsFileOfAGigabyteIsKeptAsideUnread) {
  const fs::path data = dir_ / "data";
  spill(data / "settings.json", "");
  fs::resize_file(data / "settings.json", std::uintmax_t{1} << 30);  // sparse: no disk used
  const Outcome o = run({"--headless", "--script", script("wait 0.1\n").string(), "--start-scene",
                         "selection", "--data-dir", data.string()});
  ASSERT_EQ(o.code, 0) << o.err;
  ASSERT_EQ(o.errors.size(), 1u) << ::testing::PrintToString(o.errors);
  EXPECT_THAT(o.errors[0], HasSubstr((data / "settings.json").string()));
  EXPECT_THAT(o.errors[0], HasSubstr("it is 1073741824 bytes, larger than the 1048576 bytes"));
  EXPECT_THAT(o.errors[0], HasSubstr((data / "settings.json.unreadable-1").string()));
  EXPECT_EQ(fs::file_size(data / "settings.json.unreadable-1"), std::uintmax_t{1} << 30);
  EXPECT_FALSE(fs::exists(data / "settings.json"));
}

// A picture and a sound gone from the disk, in the window: each is an error line naming its
// file, the picture is drawn as a placeholder and the sound is silence, and the child's taps play
// on into level 1.
TEST_F(BadFilesCli, AMissingPictureAndSoundAreErrorLinesAndTheGamePlaysOn) {
  const fs::path real = BAKE_ASSET_DIR;
  const std::string picture = json::parse(
      slurp(real / "sprites" / "catalog" / "shell.json"))["sprites"]["level_donut"]["file"];
  const std::string clip =
      json::parse(slurp(real / "sounds" / "catalog.json"))["clips"]["click"]["file"];
  // The game's assets, all but those two files, as links to the real ones.
  const fs::path assets = dir_ / "assets";
  fs::create_directories(assets);
  for (const char* folder : {"scenes", "demo"})
    fs::create_directory_symlink(real / folder, assets / folder);
  for (const auto& [folder, gone] : {std::pair<std::string, std::string>{"sprites", picture},
                                     std::pair<std::string, std::string>{"sounds", clip}}) {
    fs::create_directories(assets / folder);
    for (const auto& entry : fs::directory_iterator(real / folder))
      if (entry.path().filename() != gone)
        fs::create_symlink(entry.path(), assets / folder / entry.path().filename());
  }
  // The window's graphics libraries keep a few allocations to the end of the process; the
  // sanitizer build reports them as leaks that are none of the game's. The window keeps its
  // pictures in a cache folder of the test's own.
  const Outcome o =
      run({"--script", script("wait 0.5\ntap l1\nwait 2.0\n").string(), "--start-scene",
           "selection", "--assets", assets.string(), "--data-dir", (dir_ / "data").string()},
          "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 "
          "XDG_CACHE_HOME=" +
              shellQuoted((dir_ / "cache").string()));
  ASSERT_EQ(o.code, 0) << o.err;
  EXPECT_EQ(o.scenes, (std::vector<std::string>{"selection", "donutmixing"}));
  const auto mentioning = [&](const std::string& what) {
    return std::count_if(o.errors.begin(), o.errors.end(),
                         [&](const std::string& e) { return e.find(what) != std::string::npos; });
  };
  // Each is reported by its catalogue as the game starts, and again by the window when it is
  // drawn or played.
  EXPECT_GE(mentioning(picture), 2) << ::testing::PrintToString(o.errors);
  EXPECT_GE(mentioning(clip), 2) << ::testing::PrintToString(o.errors);
  EXPECT_EQ(static_cast<std::size_t>(mentioning(picture) + mentioning(clip)), o.errors.size())
      << ::testing::PrintToString(o.errors);
  // The tap on the button with the missing picture and sound was still a tap.
  EXPECT_TRUE(std::any_of(o.trace.begin(), o.trace.end(), [](const json& e) {
    return e.value("event", "") == "sound" && e.value("clip", "") == "click";
  }));
}

}  // namespace
}  // namespace bake
