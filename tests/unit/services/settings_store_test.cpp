#include "platform/services/settings_store.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "unit/services/event_log.hpp"
#include "unit/services/temp_folder.hpp"

namespace bake::test {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

struct Host {
  Log log;
  EventHub hub;
  LogLines lines{log};
  EventLog events{hub};
};

TEST(SettingsStore, ValuesSurviveARestartAndAbsentKeysReadZero) {
  TempFolder dir;
  const fs::path file = dir / "data" / "settings.json";  // the folder does not exist yet
  {
    Host host;
    SettingsStore store(file, host.log, host.hub);
    EXPECT_TRUE(store.loadProblem().empty());
    EXPECT_EQ(store.getInt("level2_saves"), 0);
    EXPECT_TRUE(store.setInt("level2_saves", 1));
    EXPECT_TRUE(store.setInt("level3_saves", -7));
    EXPECT_THAT(host.events.events,
                ElementsAre("setting level2_saves=1", "setting level3_saves=-7"));
    EXPECT_THAT(host.lines.errors, IsEmpty());
  }
  Host host;
  SettingsStore again(file, host.log, host.hub);
  EXPECT_EQ(again.getInt("level2_saves"), 1);
  EXPECT_EQ(again.getInt("level3_saves"), -7);
  EXPECT_EQ(again.getInt("never_set"), 0);
  EXPECT_EQ(again.getInt("never_set", 5), 5);
  EXPECT_FALSE(again.has("never_set"));
  EXPECT_THAT(host.lines.errors, IsEmpty());
  // A good write leaves only the settings file behind.
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir / "data")) names.push_back(e.path().filename());
  EXPECT_THAT(names, ElementsAre("settings.json"));
}

TEST(SettingsStore, EmptyPathKeepsValuesInMemoryOnly) {
  Host host;
  SettingsStore store({}, host.log, host.hub);
  EXPECT_TRUE(store.setInt("level2_saves", 1));
  EXPECT_EQ(store.getInt("level2_saves"), 1);
  EXPECT_THAT(host.events.events, ElementsAre("setting level2_saves=1"));
  EXPECT_THAT(host.lines.errors, IsEmpty());
}

TEST(SettingsStore, UnreadableFileIsKeptAsideReportedAndNeverOverwritten) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"not JSON", "{\"level2_saves\": 1"},
      {"empty", ""},
      {"not an object", "[1, 2]"},
      {"a fraction", "{\"level2_saves\": 1.5}"},
      {"a string", "{\"level2_saves\": \"1\"}"},
      {"too big for an int", "{\"level2_saves\": 99999999999}"},
  };
  for (const auto& [label, text] : cases) {
    SCOPED_TRACE(label);
    TempFolder dir;
    const fs::path file = dir / "settings.json";
    writeFile(file, text);
    writeFile(dir / "settings.json.unreadable-1", "an earlier one");
    Host host;
    SettingsStore store(file, host.log, host.hub);
    const fs::path aside = dir / "settings.json.unreadable-2";
    EXPECT_EQ(store.getInt("level2_saves"), 0);
    EXPECT_FALSE(store.has("level2_saves"));
    ASSERT_EQ(host.lines.errors.size(), 1u);
    EXPECT_THAT(host.lines.errors[0], HasSubstr(file.string()));
    EXPECT_THAT(host.lines.errors[0], HasSubstr(aside.string()));
    EXPECT_EQ(store.loadProblem(), host.lines.errors[0]);
    EXPECT_EQ(readFile(aside), text);
    EXPECT_EQ(readFile(dir / "settings.json.unreadable-1"), "an earlier one");

    EXPECT_TRUE(store.setInt("level3_saves", 1));
    EXPECT_EQ(readFile(aside), text);
    Host next;
    EXPECT_EQ(SettingsStore(file, next.log, next.hub).getInt("level3_saves"), 1);
    EXPECT_THAT(next.lines.errors, IsEmpty());
  }
}

TEST(SettingsStore, FailedWriteReturnsFalseAndLeavesTheOldFileIntact) {
  // Permissions do not stop root, so the failures are made with things in the way.
  struct Case {
    std::string label;
    std::function<void(const fs::path& dir)> block;
  };
  const std::vector<Case> cases = {
      {"the temporary file's path is a folder",
       [](const fs::path& dir) { fs::create_directories(dir / "data" / "settings.json.tmp"); }},
      {"the settings file's path is a folder",
       [](const fs::path& dir) {
         fs::remove(dir / "data" / "settings.json");
         fs::create_directories(dir / "data" / "settings.json" / "inside");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    TempFolder dir;
    const fs::path file = dir / "data" / "settings.json";
    Host host;
    SettingsStore store(file, host.log, host.hub);
    ASSERT_TRUE(store.setInt("level2_saves", 1));
    const std::string before = fs::is_regular_file(file) ? readFile(file) : "";
    c.block(dir.path());

    EXPECT_FALSE(store.setInt("level2_saves", 2));
    EXPECT_EQ(store.getInt("level2_saves"), 2);  // kept in memory for this run
    ASSERT_EQ(host.lines.errors.size(), 1u);
    EXPECT_THAT(host.lines.errors[0], HasSubstr("settings not saved"));
    EXPECT_THAT(host.events.events, ElementsAre("setting level2_saves=1"));
    if (fs::is_regular_file(file)) {
      EXPECT_EQ(readFile(file), before);
    }
    EXPECT_FALSE(fs::is_regular_file(dir / "data" / "settings.json.tmp"));
  }
}

TEST(SettingsStore, DataFolderThatCannotBeMadeFailsTheWrite) {
  TempFolder dir;
  writeFile(dir / "blocker", "a file where the data folder should be");
  Host host;
  SettingsStore store(dir / "blocker" / "settings.json", host.log, host.hub);
  EXPECT_FALSE(store.setInt("level2_saves", 1));
  ASSERT_EQ(host.lines.errors.size(), 1u);
  EXPECT_THAT(host.lines.errors[0], HasSubstr((dir / "blocker").string()));
}

}  // namespace
}  // namespace bake::test
