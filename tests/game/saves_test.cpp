// Saved progress against what happens to a game on a real device: two copies of the game saving
// into one data folder, and a game killed at any moment of a save. The saves are made by
// separate processes (tests/helpers/settings_writer.cpp, the real SettingsStore saving in a loop).
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/audio/audio_mix.hpp"
#include "platform/core/events.hpp"
#include "platform/core/log.hpp"
#include "platform/services/settings_store.hpp"
#include "shell/parental_gate.hpp"
#include "support/program_run.hpp"
#include "support/slow_disk.hpp"
#include "support/test_player.hpp"

extern char** environ;

namespace bake {
namespace {

namespace fs = std::filesystem;

constexpr const char* kKey = "level2_saves";

// One settings_writer process, its stdout and stderr in one pipe.
class Writer {
 public:
  Writer(const fs::path& file, const std::string& first, int count) {
    int ends[2] = {-1, -1};
    if (::pipe2(ends, O_CLOEXEC) != 0) {
      ADD_FAILURE() << "no pipe";
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDERR_FILENO);
    const std::string countText = std::to_string(count);
    std::vector<std::string> args = {BAKE_SETTINGS_WRITER, file.string(), kKey, first, countText};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int spawned =
        posix_spawn(&pid_, BAKE_SETTINGS_WRITER, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    fd_ = ends[0];
    if (spawned != 0) {
      ADD_FAILURE() << "cannot start " << BAKE_SETTINGS_WRITER;
      pid_ = -1;
    }
  }
  ~Writer() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      finish();
    }
    if (fd_ >= 0) ::close(fd_);
  }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  // The next whole line of output, or nothing at the end of it.
  std::optional<std::string> readLine() {
    for (;;) {
      const auto newline = buffer_.find('\n');
      if (newline != std::string::npos) {
        std::string line = buffer_.substr(0, newline);
        buffer_.erase(0, newline + 1);
        lines_.push_back(line);
        return line;
      }
      if (!fill()) return std::nullopt;
    }
  }
  // Every line up to the end of the output (the process has ended or closed it).
  const std::vector<std::string>& readAll() {
    while (readLine()) {
    }
    return lines_;
  }
  void kill() { ::kill(pid_, SIGKILL); }
  // Waits for the process; its exit status, or -signal when a signal ended it.
  int finish() {
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  }

 private:
  bool fill() {
    char chunk[4096];
    for (;;) {
      const ssize_t n = ::read(fd_, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      buffer_.append(chunk, static_cast<std::size_t>(n));
      return true;
    }
  }
  pid_t pid_ = -1;
  int fd_ = -1;
  std::string buffer_;
  std::vector<std::string> lines_;
};

// What one writer's output says it did.
struct Report {
  std::set<int> saving;  // every value it began to save
  int lastSaved = -1;    // the last value whose save returned, -1 for none
  std::vector<std::string> problems;
};

Report readReport(const std::vector<std::string>& lines) {
  Report r;
  for (const std::string& line : lines) {
    if (line.rfind("saving ", 0) == 0) {
      r.saving.insert(std::stoi(line.substr(7)));
    } else if (line.rfind("saved ", 0) == 0) {
      r.lastSaved = std::stoi(line.substr(6));
    } else if (line.rfind("ready ", 0) != 0) {
      r.problems.push_back(line);
    }
  }
  return r;
}

// The value of the key in the settings file as it lies on the disk; fails the test when the file
// is not an object holding it as an integer.
int valueOnDisk(const fs::path& file) {
  const std::string text = slurp(file);
  const auto doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  EXPECT_TRUE(doc.is_object() && doc.contains(kKey) && doc[kKey].is_number_integer())
      << "the settings file does not hold the value: \"" << text << "\"";
  return doc.is_object() && doc.contains(kKey) && doc[kKey].is_number_integer()
             ? doc[kKey].get<int>()
             : -1;
}

// A fresh store's view of the file: its value, and every error it logged on starting.
struct Opened {
  int value = 0;
  std::vector<std::string> errors;
};
Opened openStore(const fs::path& file) {
  Opened o;
  Log log;
  log.addSink([&](LogLevel level, const std::string& text) {
    if (level == LogLevel::Error) o.errors.push_back(text);
  });
  EventHub events;
  o.value = SettingsStore(file, log, events).getInt(kKey);
  return o;
}

std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

class Saves : public ::testing::Test {
 protected:
  ScratchFolder scratch_{"bakeshop-saves"};
  fs::path dir_ = scratch_.path();
  fs::path file_ = dir_ / "settings.json";
};

// Two copies of the game on one data folder: every save of each succeeds, the file ends holding
// the last value one of them saved, and nothing is left behind.
TEST_F(Saves, TwoProcessesSavingIntoOneFolderNeverSpoilEachOthersSaves) {
  constexpr int kSaves = 200;
  Writer a(file_, "1000001", kSaves);
  Writer b(file_, "2000001", kSaves);
  const Report ra = readReport(a.readAll());
  const Report rb = readReport(b.readAll());
  EXPECT_EQ(a.finish(), 0);
  EXPECT_EQ(b.finish(), 0);
  for (const Report* r : {&ra, &rb}) {
    EXPECT_TRUE(r->problems.empty()) << r->problems.front();
    EXPECT_EQ(r->saving.size(), static_cast<std::size_t>(kSaves));
  }
  EXPECT_EQ(ra.lastSaved, 1000000 + kSaves);
  EXPECT_EQ(rb.lastSaved, 2000000 + kSaves);
  const int value = valueOnDisk(file_);
  EXPECT_TRUE(value == ra.lastSaved || value == rb.lastSaved) << value;
  const Opened opened = openStore(file_);
  EXPECT_TRUE(opened.errors.empty()) << opened.errors.front();
  EXPECT_EQ(opened.value, value);
  EXPECT_EQ(namesIn(dir_), std::vector<std::string>{"settings.json"});
}

// A game killed at random moments while it saves again and again: after every kill the file
// parses and holds the value it had before or one the writer had begun to save by then (never
// older than the last save that returned), and a store starts on it without a word of error.
// The leftovers of saves cut short are removed once they are old.
TEST_F(Saves, AKillAtAnyMomentLeavesTheOldOrTheNewValue) {
  constexpr int kKills = 200;
  std::mt19937 random(20261223);
  std::uniform_int_distribution<int> delayMicroseconds(0, 20000);
  {
    Log log;
    EventHub events;
    ASSERT_TRUE(SettingsStore(file_, log, events).setInt(kKey, 0));
  }
  int before = 0;
  int cutBetweenSaves = 0;  // kills after at least one save had returned
  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE(::testing::Message() << "kill " << kill);
    Writer w(file_, "next", 0);
    ASSERT_EQ(w.readLine(), "ready " + std::to_string(before));
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
    w.kill();
    const Report r = readReport(w.readAll());
    EXPECT_EQ(w.finish(), -SIGKILL);
    EXPECT_TRUE(r.problems.empty()) << r.problems.front();
    if (r.lastSaved >= 0) ++cutBetweenSaves;

    const int value = valueOnDisk(file_);
    EXPECT_TRUE(value == before || r.saving.count(value) > 0)
        << value << " was neither the old value " << before << " nor one being saved";
    EXPECT_GE(value, r.lastSaved);
    const Opened opened = openStore(file_);
    EXPECT_TRUE(opened.errors.empty()) << opened.errors.front();
    EXPECT_EQ(opened.value, value);
    if (::testing::Test::HasFailure()) break;
    before = value;
  }
  EXPECT_GT(cutBetweenSaves, 0);

  // Whatever the kills left besides the settings file is a temporary file of a save cut short;
  // once those are a minute old, the next start removes them.
  const auto old = fs::file_time_type::clock::now() - SettingsStore::kStaleTemporaryAge -
                   std::chrono::seconds(1);
  for (const std::string& name : namesIn(dir_)) {
    if (name == "settings.json") continue;
    EXPECT_EQ(name.rfind("settings.json.tmp-", 0), 0u) << name;
    fs::last_write_time(dir_ / name, old);
  }
  EXPECT_TRUE(openStore(file_).errors.empty());
  EXPECT_EQ(namesIn(dir_), std::vector<std::string>{"settings.json"});
}

// A grown-up turns the music off while the disk is busy: the game plays on while the save waits
// on the disk, the setting is in the trace as the switch turns, and the game that quits
// leaves the file holding it, so the next launch starts with the music off.
TEST(SlowDisk, TheGamePlaysOnWhileItsSaveWaitsOnTheDisk) {
  SlowDisk disk;
  TestPlayer p;
  p.engine().addService(std::make_shared<GateSettings>(GateSettings{false}));
  p.engine().service<SettingsStore>().useSync(disk.sync());
  disk.hold();
  ASSERT_TRUE(p.load("mainmenu"));
  p.wait(6.0);  // the intro brings the buttons in
  ASSERT_TRUE(p.tap("privacybtn"));
  p.wait(0.25);
  ASSERT_TRUE(p.object("privacy")->activeSelf());
  const std::size_t mark = p.mark();
  ASSERT_TRUE(p.tap("switch_music"));
  const auto saved = [&] {
    for (const auto& e : p.since(mark))
      if (e["event"] == "setting" && e["key"] == "music" && e["value"] == 0) return true;
    return false;
  };
  ASSERT_TRUE(p.waitUntil(saved, 1.0));
  const std::uint64_t frame = p.engine().time().frame;
  ASSERT_TRUE(disk.waitUntilSyncing());
  p.wait(0.5);
  EXPECT_GE(p.engine().time().frame, frame + 30);
  EXPECT_TRUE(disk.waiting()) << "the save did not wait on the disk";
  EXPECT_FALSE(fs::exists(p.dataFolder() / "settings.json"));

  disk.release();
  p.restart();
  EXPECT_EQ(nlohmann::json::parse(slurp(p.dataFolder() / "settings.json")),
            nlohmann::json({{"music", 0}}));
  ASSERT_TRUE(p.load("mainmenu"));
  EXPECT_FALSE(p.engine().service<AudioMix>().on(SoundChannel::Music));
  EXPECT_FALSE(p.hasError(""));
}

}  // namespace
}  // namespace bake
