// Where the window keeps saved progress when no data folder is given: the XDG data folder, then
// the home folder's, then SDL's; and when none can be made, a clear line that progress will not
// be kept, while the game plays on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/program_run.hpp"

namespace bake {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using ::testing::HasSubstr;

struct Launch {
  int code = -1;
  std::string err;
  std::vector<std::string> errors;  // the error lines of the trace
  std::vector<std::string> infos;   // its info lines
  double padlock = -1;              // the alpha of level 2's padlock: 0 when level 2 is open
};

TEST(Preferences, TheWindowTriesEachStandardFolderThenSaysProgressWillNotBeKept) {
  ScratchFolder scratch{"bakeshop-preferences"};
  const fs::path dir = scratch.path();
  const fs::path home = dir / "home";
  const fs::path xdg = dir / "xdg";
  const fs::path file = dir / "a-file";
  std::ofstream(file) << "a file where a folder would go";
  // Level 2 open, and already shown open once (so its padlock is simply gone).
  const std::string level2Open = "{\"level2_saves\": 1, \"level2_shown\": 1}";
  for (const fs::path& data :
       {home / ".local" / "share" / "bakeshop" / "bakeshop", xdg / "bakeshop" / "bakeshop"}) {
    fs::create_directories(data);
    std::ofstream(data / "settings.json") << level2Open;
  }
  const fs::path script = dir / "padlock.script";
  std::ofstream(script) << "wait 0.3\nprobe l2d\n";

  const auto launch = [&](const std::string& env) {
    const fs::path trace = dir / "trace.jsonl";
    fs::remove(trace);
    // The window keeps its pictures in a cache folder of the test's own; the sanitizer build's
    // leak report is about the graphics libraries, not the game.
    const Outcome o = runProgram(
        BAKE_BINARY,
        {"--script", script.string(), "--start-scene", "selection", "--trace", trace.string()}, dir,
        "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 "
        "XDG_CACHE_HOME=" +
            shellQuoted((dir / "cache").string()) + " " + env);
    Launch l{o.code, o.err, {}, {}, -1};
    for (const json& e : readTrace(trace)) {
      if (e.value("event", "") == "log")
        (e.value("level", "") == "error" ? l.errors : l.infos).push_back(e["text"]);
      if (e.value("event", "") == "probe") l.padlock = e["color"][3];
    }
    return l;
  };
  const std::string homeData = (home / ".local" / "share" / "bakeshop" / "bakeshop").string();
  struct Case {
    std::string label;
    std::string env;
    bool kept;            // the saved progress is found (level 2 open)
    std::string problem;  // what a line of the log says could not be used; empty: no line
  };
  const std::vector<Case> cases = {
      {"XDG_DATA_HOME",
       "HOME=" + shellQuoted((dir / "nowhere").string()) +
           " XDG_DATA_HOME=" + shellQuoted(xdg.string()),
       true, ""},
      {"XDG_DATA_HOME unset: the home folder's",
       "HOME=" + shellQuoted(home.string()) + " env -u XDG_DATA_HOME", true, ""},
      {"XDG_DATA_HOME empty: the home folder's",
       "HOME=" + shellQuoted(home.string()) + " XDG_DATA_HOME=", true, ""},
      {"XDG_DATA_HOME relative: ignored",
       "HOME=" + shellQuoted(home.string()) + " XDG_DATA_HOME=relative-data-folder", true,
       "XDG_DATA_HOME \"relative-data-folder\" is not an absolute path, so it is ignored"},
      {"XDG_DATA_HOME cannot be made: the home folder's",
       "HOME=" + shellQuoted(home.string()) + " XDG_DATA_HOME=" + shellQuoted(file.string()), true,
       (file / "bakeshop" / "bakeshop").string() + " (XDG_DATA_HOME): Not a directory"},
      {"nowhere", "HOME=" + shellQuoted((file / "home").string()) + " XDG_DATA_HOME=", false,
       (file / "home" / ".local" / "share" / "bakeshop" / "bakeshop").string() +
           " (HOME): Not a directory"},
      {"no home at all", "XDG_DATA_HOME= env -u HOME", false, "HOME is not set"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const Launch l = launch(c.env);
    ASSERT_EQ(l.code, 0) << l.err;
    EXPECT_EQ(l.padlock, c.kept ? 0.0 : 1.0);
    std::vector<std::string> lines;
    for (const std::string& line : c.kept ? l.infos : l.errors)
      if (line.find("progress") != std::string::npos) lines.push_back(line);
    if (c.problem.empty()) {
      EXPECT_TRUE(lines.empty()) << lines.front();
      EXPECT_TRUE(l.errors.empty()) << l.errors.front();
      continue;
    }
    ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(l.errors);
    EXPECT_THAT(lines[0], HasSubstr(c.problem));
    if (c.kept) {
      EXPECT_THAT(lines[0], HasSubstr("progress is kept in " + homeData));
      EXPECT_TRUE(l.errors.empty()) << l.errors.front();
    } else {
      EXPECT_EQ(lines[0].rfind("progress will not be kept: ", 0), 0u) << lines[0];
      EXPECT_THAT(l.err, HasSubstr(lines[0]));
    }
  }
  // Nothing was made where a relative or empty XDG_DATA_HOME would have put it.
  EXPECT_FALSE(fs::exists(fs::current_path() / "relative-data-folder"));
  EXPECT_FALSE(fs::exists("/bakeshop"));
}

}  // namespace
}  // namespace bake
