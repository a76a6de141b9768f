#include "platform/services/settings_store.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/slow_disk.hpp"
#include "unit/services/event_log.hpp"
#include "unit/services/temp_folder.hpp"

namespace bake::test {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Members are built in declaration order and destroyed in reverse, so log and hub must stay ahead
// of the two recorders built from them. Declare a Host before the store that uses it, so that it
// outlives the store.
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
  // The first store and its Host are gone by now, so these values can come from nowhere but the
  // file, and the recorders start empty.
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
  // The iteration order is unspecified, which does no harm while a single name is expected; a
  // leftover temporary file would add a second name and fail the match.
  for (const auto& e : fs::directory_iterator(dir / "data")) names.push_back(e.path().filename());
  EXPECT_THAT(names, ElementsAre("settings.json"));
}

// Having nowhere to save is not a failure: the set still returns true and still sends its event.
TEST(SettingsStore, EmptyPathKeepsValuesInMemoryOnly) {
  Host host;
  SettingsStore store({}, host.log, host.hub);
  EXPECT_TRUE(store.setInt("level2_saves", 1));
  EXPECT_EQ(store.getInt("level2_saves"), 1);
  EXPECT_THAT(host.events.events, ElementsAre("setting level2_saves=1"));
  EXPECT_THAT(host.lines.errors, IsEmpty());
}

TEST(SettingsStore, UnreadableFileIsKeptAsideReportedAndNeverOverwritten) {
  struct Case {
    std::string label;
    std::string text;
    std::string reason;  // what the report says is wrong, and where
  };
  const std::vector<Case> cases = {
      {"not JSON", "{\"level2_saves\": 1", "line 1, column 19: syntax error"},
      {"empty", "", "line 1, column 1: syntax error"},
      {"not an object", "[1, 2]", "not a JSON object"},
      {"a fraction", "{\"level2_saves\": 1.5}", "/level2_saves: expected a whole number"},
      {"a string", "{\"level2_saves\": \"1\"}", "/level2_saves: expected a whole number"},
      {"too big for an int", "{\"level2_saves\": 99999999999}",
       "/level2_saves: expected a whole number from -2147483648 to 2147483647"},
      {"a whole number written as a large float", "{\"level3_saves\": 3e10}",
       "/level3_saves: expected a whole number"},
      {"too big for a double", "{\"level2_saves\": 1e400}",
       "line 1, column 18: number overflow parsing '1e400'"},
      {"too many digits for any number",
       "{\"level2_saves\": 1,\n \"x\": -" + std::string(400, '9') + "}",
       "line 2, column 7: number overflow parsing '-999"},
  };
  for (const auto& [label, text, reason] : cases) {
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
    EXPECT_THAT(host.lines.errors[0], HasSubstr(reason));
    EXPECT_EQ(store.loadProblem(), host.lines.errors[0]);
    EXPECT_EQ(readFile(aside), text);
    EXPECT_EQ(readFile(dir / "settings.json.unreadable-1"), "an earlier one");

    EXPECT_TRUE(store.setInt("level3_saves", 1));
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(readFile(aside), text);
    Host next;
    EXPECT_EQ(SettingsStore(file, next.log, next.hub).getInt("level3_saves"), 1);
    EXPECT_THAT(next.lines.errors, IsEmpty());
  }
}

// The names in a folder that start with `prefix`.
std::vector<std::string> namesStarting(const fs::path& folder, const std::string& prefix) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // an empty prefix accepts all names.
    if (name.rfind(prefix, 0) == 0) names.push_back(name);
  }
  // Directory iteration has no fixed order, and callers compare the result with an ordered list.
  std::sort(names.begin(), names.end());
  return names;
}

// A save that fails is reported in the log once it is over; the file keeps the last values saved,
// the failed save takes its temporary file away, and the next save writes every value again.
TEST(SettingsStore, AFailedSaveIsReportedAndLeavesTheOldFileIntact) {
  // Permissions do not stop root, so the failures are made with things in the way.
  struct Case {
    std::string label;
    std::function<void(const fs::path& dir, SettingsStore& store)> block;
    std::function<void(const fs::path& dir, SettingsStore& store)> unblock;
    std::string reported;
  };
  const std::vector<Case> cases = {
      {"the temporary file cannot be created",
       [](const fs::path&, SettingsStore& store) {
         store.useTemporaryNames([] { return std::string(300, 'x'); });  // too long a name
       },
       [](const fs::path&, SettingsStore& store) {
         store.useTemporaryNames([] { return std::string("fine"); });
       },
       "cannot create"},
      {"every temporary name tried is taken",
       [](const fs::path& dir, SettingsStore& store) {
         fs::create_directories(dir / "data" / "settings.json.tmp-taken");
         store.useTemporaryNames([] { return std::string("taken"); });
       },
       [](const fs::path&, SettingsStore& store) {
         store.useTemporaryNames([] { return std::string("free"); });
       },
       "is taken"},
      {"the settings file's path is a folder",
       [](const fs::path& dir, SettingsStore&) {
         fs::remove(dir / "data" / "settings.json");
         fs::create_directories(dir / "data" / "settings.json" / "inside");
       },
       [](const fs::path& dir, SettingsStore&) { fs::remove_all(dir / "data" / "settings.json"); },
       "cannot replace"},
      {"the disk fails to flush the file",
       [](const fs::path&, SettingsStore& store) {
         store.useSync([](int) {
           errno = EIO;
           return -1;
         });
       },
       [](const fs::path&, SettingsStore& store) { store.useSync(::fsync); }, "cannot write"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    TempFolder dir;
    const fs::path file = dir / "data" / "settings.json";
    Host host;
    SettingsStore store(file, host.log, host.hub);
    ASSERT_TRUE(store.setInt("level2_saves", 1));
    ASSERT_TRUE(store.flush());
    const std::string before = fs::is_regular_file(file) ? readFile(file) : "";
    c.block(dir.path(), store);

    EXPECT_TRUE(store.setInt("level2_saves", 2));
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(store.getInt("level2_saves"), 2);  // kept in memory for this run
    ASSERT_EQ(host.lines.errors.size(), 1u);
    EXPECT_THAT(host.lines.errors[0], HasSubstr("settings not saved"));
    EXPECT_THAT(host.lines.errors[0], HasSubstr(c.reported));
    EXPECT_THAT(host.events.events,
                ElementsAre("setting level2_saves=1", "setting level2_saves=2"));
    if (fs::is_regular_file(file)) {
      EXPECT_EQ(readFile(file), before);
    }
    // The failed save took its temporary file away with it.
    for (const std::string& name : namesStarting(dir / "data", "settings.json.tmp"))
      EXPECT_TRUE(fs::is_directory(dir / "data" / name)) << name;

    // The next change saves the value whose save failed along with it.
    c.unblock(dir.path(), store);
    EXPECT_TRUE(store.setInt("level3_saves", 1));
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(host.lines.errors.size(), 1u);
    Host next;
    SettingsStore again(file, next.log, next.hub);
    EXPECT_EQ(again.getInt("level2_saves"), 2);
    EXPECT_EQ(again.getInt("level3_saves"), 1);
  }
}

// Whatever sits at a name a save might use (the fixed name of earlier versions, or a name an
// attacker guessed), a save never writes through it.
TEST(SettingsStore, LinksAtTemporaryNamesAreNeverFollowed) {
  TempFolder dir;
  const fs::path file = dir / "settings.json";
  writeFile(dir / "precious.txt", "not to be touched");
  fs::create_symlink(dir / "precious.txt", dir / "settings.json.tmp");
  fs::create_symlink(dir / "precious.txt", dir / "settings.json.tmp-guessed1");
  fs::create_symlink(dir / "made-through-a-link", dir / "settings.json.tmp-guessed2");
  Host host;
  SettingsStore store(file, host.log, host.hub);
  std::vector<std::string> tried;
  int fresh = 0;
  store.useTemporaryNames([&] {
    // Every save first tries the two planted names.
    static const std::string kPlanted[] = {"guessed1", "guessed2"};
    const std::string name =
        tried.size() % 3 < 2 ? kPlanted[tried.size() % 3] : "fresh" + std::to_string(++fresh);
    tried.push_back(name);
    return name;
  });
  for (int value : {1, 2, 3}) {
    SCOPED_TRACE(value);
    EXPECT_TRUE(store.setInt("level2_saves", value));
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(readFile(dir / "precious.txt"), "not to be touched");
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "made-through-a-link")));
    EXPECT_TRUE(fs::is_symlink(dir / "settings.json.tmp"));
    EXPECT_TRUE(fs::is_symlink(dir / "settings.json.tmp-guessed1"));
    EXPECT_TRUE(fs::is_symlink(dir / "settings.json.tmp-guessed2"));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
    Host next;
    EXPECT_EQ(SettingsStore(file, next.log, next.hub).getInt("level2_saves"), value);
  }
  EXPECT_EQ(tried.size(), 9u);
  EXPECT_THAT(host.lines.errors, IsEmpty());
}

// A killed save leaves its temporary file; a store that starts removes those a minute old, and
// leaves alone what is younger (another copy's save in progress) or not a leftover of its own.
TEST(SettingsStore, StartingRemovesTemporaryFilesAMinuteOld) {
  TempFolder dir;
  const fs::path file = dir / "settings.json";
  // The real file holds 1 and the leftovers hold 0, so reading a leftover by mistake would show in
  // the value.
  writeFile(file, "{\"level2_saves\": 1}");
  const auto now = fs::file_time_type::clock::now();
  // One second past the limit, so these files count as old however soon the store looks at them.
  const auto stale = now - SettingsStore::kStaleTemporaryAge - std::chrono::seconds(1);
  const auto age = [&](const std::string& name, fs::file_time_type when) {
    writeFile(dir / name, "{\"level2_saves\": 0}");
    // Must come after the write, which would set the time back to the present.
    fs::last_write_time(dir / name, when);
  };
  age("settings.json.tmp-killed01", stale);
  age("settings.json.tmp-killed02", now - std::chrono::hours(24 * 30));
  age("settings.json.tmp-writing1", now - std::chrono::seconds(5));
  age("settings.json.unreadable-1", stale);  // kept aside: never removed
  age("settings.json.tmp", stale);           // not a name this store makes
  age("other.json.tmp-killed03", stale);     // another file's
  fs::create_directories(dir / "settings.json.tmp-folder");
  fs::last_write_time(dir / "settings.json.tmp-folder", stale);
  // The link points at an old regular file, so a check that followed it would take it for a
  // leftover; it has to stay.
  fs::create_symlink(dir / "settings.json.unreadable-1", dir / "settings.json.tmp-link");

  Host host;
  SettingsStore store(file, host.log, host.hub);
  EXPECT_EQ(store.getInt("level2_saves"), 1);
  EXPECT_THAT(host.lines.errors, IsEmpty());
  // The empty prefix lists the whole folder: just killed01 and killed02 are gone.
  EXPECT_THAT(namesStarting(dir.path(), ""),
              ElementsAre("other.json.tmp-killed03", "settings.json", "settings.json.tmp",
                          "settings.json.tmp-folder", "settings.json.tmp-link",
                          "settings.json.tmp-writing1", "settings.json.unreadable-1"));
}

TEST(SettingsStore, DataFolderThatCannotBeMadeFailsTheSave) {
  TempFolder dir;
  writeFile(dir / "blocker", "a file where the data folder should be");
  Host host;
  SettingsStore store(dir / "blocker" / "settings.json", host.log, host.hub);
  EXPECT_TRUE(store.setInt("level2_saves", 1));
  EXPECT_FALSE(store.flush());
  ASSERT_EQ(host.lines.errors.size(), 1u);
  EXPECT_THAT(host.lines.errors[0], HasSubstr("cannot create the folder"));
  EXPECT_THAT(host.lines.errors[0], HasSubstr((dir / "blocker").string()));
}

// The frame that asks for a save goes on while the disk is busy; values set meanwhile are folded
// into one save, which writes the last of them.
TEST(SettingsStore, ASaveOnABusyDiskLeavesTheCallerAtOnceAndTheLastValueWins) {
  TempFolder dir;
  const fs::path file = dir / "settings.json";
  SlowDisk disk;
  disk.hold();
  Host host;
  SettingsStore store(file, host.log, host.hub);
  store.useSync(disk.sync());
  EXPECT_TRUE(store.setInt("level2_saves", 1));
  ASSERT_TRUE(disk.waitUntilSyncing());
  for (int value : {2, 3, 4}) EXPECT_TRUE(store.setInt("level2_saves", value));
  EXPECT_TRUE(store.setInt("level3_saves", 1));
  // Every setting was announced as it was made, while the first save still waits on the disk.
  EXPECT_THAT(host.events.events, ElementsAre("setting level2_saves=1", "setting level2_saves=2",
                                              "setting level2_saves=3", "setting level2_saves=4",
                                              "setting level3_saves=1"));
  EXPECT_TRUE(disk.waiting());
  EXPECT_EQ(disk.syncs(), 1);
  disk.release();
  EXPECT_TRUE(store.flush());
  EXPECT_EQ(disk.syncs(), 4);  // the file and its folder, for the first save and one more
  EXPECT_EQ(nlohmann::json::parse(readFile(file)),
            nlohmann::json({{"level2_saves", 4}, {"level3_saves", 1}}));
  EXPECT_THAT(host.lines.errors, IsEmpty());
}

// A save that fails while a newer one waits: the failure is reported, the newer values are
// written all the same.
TEST(SettingsStore, AFailedSaveNeverCostsTheNewerValue) {
  TempFolder dir;
  const fs::path file = dir / "settings.json";
  SlowDisk disk;
  disk.hold();
  disk.failNext(1);
  Host host;
  SettingsStore store(file, host.log, host.hub);
  store.useSync(disk.sync());
  EXPECT_TRUE(store.setInt("level2_saves", 1));
  ASSERT_TRUE(disk.waitUntilSyncing());
  EXPECT_TRUE(store.setInt("level3_saves", 1));
  disk.release();
  EXPECT_TRUE(store.flush());
  ASSERT_EQ(host.lines.errors.size(), 1u);
  EXPECT_THAT(host.lines.errors[0], HasSubstr("settings not saved: cannot write"));
  EXPECT_THAT(host.lines.errors[0], HasSubstr("Input/output error"));
  EXPECT_EQ(nlohmann::json::parse(readFile(file)),
            nlohmann::json({{"level2_saves", 1}, {"level3_saves", 1}}));
  EXPECT_THAT(namesStarting(dir.path(), ""), ElementsAre("settings.json"));
}

// A store that goes (the game quits, or starts again) while its save waits on the disk finishes
// the save first, and reports one that failed.
TEST(SettingsStore, GoingAwayWaitsForTheSaveOnItsWay) {
  for (const bool fails : {false, true}) {
    SCOPED_TRACE(fails ? "the save fails" : "the save works");
    TempFolder dir;
    const fs::path file = dir / "settings.json";
    SlowDisk disk;
    disk.hold();
    if (fails) disk.failNext(1);
    Host host;
    std::thread releaser;
    {
      SettingsStore store(file, host.log, host.hub);
      store.useSync(disk.sync());
      EXPECT_TRUE(store.setInt("level2_saves", 1));
      ASSERT_TRUE(disk.waitUntilSyncing());
      releaser = std::thread([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        disk.release();
      });
    }
    releaser.join();
    EXPECT_EQ(host.lines.errors.size(), fails ? 1u : 0u);
    EXPECT_EQ(fs::exists(file), !fails);
    if (!fails) {
      EXPECT_EQ(nlohmann::json::parse(readFile(file)), nlohmann::json({{"level2_saves", 1}}));
    }
  }
}

// A settings file holds a few numbers: one larger than a megabyte is moved aside unread (its size
// is known before any of it is read), like any unreadable one.
TEST(SettingsStore, AFileLargerThanAnySettingsFileIsKeptAsideUnread) {
  constexpr std::size_t kMax = SettingsStore::kMaxFileBytes;
  const std::string value = "{\"level2_saves\": 1}";
  struct Case {
    std::string label;
    std::uintmax_t size;  // padded with spaces (valid JSON), or a sparse file of zeros when huge
    bool read;
  };
  const std::vector<Case> cases = {
      {"a megabyte exactly", kMax, true},
      {"a byte more", kMax + 1, false},
      {"a gigabyte", std::uintmax_t{1} << 30, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TempFolder dir;
    const fs::path file = dir / "settings.json";
    if (c.size <= 2 * kMax) {
      writeFile(file, value + std::string(c.size - value.size(), ' '));
    } else {
      writeFile(file, "");
      fs::resize_file(file, c.size);
    }
    Host host;
    SettingsStore store(file, host.log, host.hub);
    EXPECT_EQ(store.getInt("level2_saves"), c.read ? 1 : 0);
    if (c.read) {
      EXPECT_THAT(host.lines.errors, IsEmpty());
      continue;
    }
    ASSERT_EQ(host.lines.errors.size(), 1u);
    EXPECT_THAT(host.lines.errors[0], HasSubstr(file.string()));
    EXPECT_THAT(host.lines.errors[0], HasSubstr("it is " + std::to_string(c.size) +
                                                " bytes, larger than the 1048576 bytes"));
    EXPECT_THAT(host.lines.errors[0], HasSubstr((dir / "settings.json.unreadable-1").string()));
    EXPECT_EQ(fs::file_size(dir / "settings.json.unreadable-1"), c.size);
    EXPECT_FALSE(fs::exists(file));
  }
}

}  // namespace
}  // namespace bake::test
