// The settings file as the game finds it at launch, with any bytes in it. A file the store reads
// must keep its values through a save and a new launch; a file it cannot read must be kept aside
// byte for byte, reported, and never overwritten: saved progress is never lost.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

#include "fuzz_check.hpp"
#include "platform/core/events.hpp"
#include "platform/core/log.hpp"
#include "platform/services/settings_store.hpp"

namespace {

namespace fs = std::filesystem;

// One folder for the whole run (emptied after each input), removed at exit.
class Folder {
 public:
  Folder() {
    std::string pattern = (fs::temp_directory_path() / "bakeshop-fuzz-settings-XXXXXX").string();
    FUZZ_REQUIRE(mkdtemp(pattern.data()) != nullptr, "cannot make a folder from " + pattern);
    path_ = pattern;
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }
  void empty() const {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(path_, ec)) fs::remove_all(entry.path(), ec);
  }

 private:
  fs::path path_;
};

std::string slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The keys of the file's top-level object, read apart from the store.
nlohmann::json topLevel(const std::string& text) {
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  return doc.is_object() ? doc : nlohmann::json::object();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Folder folder;
  const fs::path file = folder.path() / "settings.json";
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::ofstream(file, std::ios::binary) << bytes;

  bake::Log log;
  bake::EventHub events;
  int errors = 0;
  log.addSink([&](bake::LogLevel level, const std::string&) {
    if (level == bake::LogLevel::Error) ++errors;
  });
  bake::SettingsStore store(file, log, events);

  if (!store.loadProblem().empty()) {
    // Kept aside, as it was, and said so.
    FUZZ_REQUIRE(errors == 1, "an unreadable file was not reported once");
    FUZZ_REQUIRE(!fs::exists(file), "an unreadable file was left in place");
    const fs::path aside = file.string() + ".unreadable-1";
    FUZZ_REQUIRE(fs::exists(aside), "an unreadable file is not at " + aside.string());
    FUZZ_REQUIRE(slurp(aside) == bytes, "the file kept aside is not the file that was found");
    FUZZ_REQUIRE(store.loadProblem().find(file.string()) != std::string::npos,
                 "the report does not name the file: " + store.loadProblem());
    FUZZ_REQUIRE(store.getInt("level2_saves") == 0, "an unreadable file left a value behind");
  } else {
    FUZZ_REQUIRE(errors == 0, "a file read without a problem logged an error");
    const nlohmann::json doc = topLevel(bytes);
    for (auto it = doc.begin(); it != doc.end(); ++it)
      FUZZ_REQUIRE(store.has(it.key()), "the key \"" + it.key() + "\" was not read");
    // A save and a new launch keep every value read.
    FUZZ_REQUIRE(store.setInt("level3_saves", 1) && store.flush(),
                 "a readable file could not be saved over");
    bake::SettingsStore again(file, log, events);
    FUZZ_REQUIRE(again.loadProblem().empty(),
                 "the store cannot read its own file: " + again.loadProblem() + "\n" + slurp(file));
    for (auto it = doc.begin(); it != doc.end(); ++it)
      if (it.key() != "level3_saves")
        FUZZ_REQUIRE(again.getInt(it.key()) == store.getInt(it.key()),
                     "the value of \"" + it.key() + "\" changed through a save");
    FUZZ_REQUIRE(again.getInt("level3_saves") == 1, "the value saved was not read back");
  }
  folder.empty();
  return 0;
}
