// Temporary files beside the file they replace: created new under a name of their own, never
// through anything planted at a name, and removed when a killed run left them.
#include "platform/core/temporary_file.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

namespace bake {
namespace {

namespace fs = std::filesystem;

// Gives each test a fresh folder of its own, so planted names and file ages in one test can't
// affect another.
class TemporaryFiles : public ::testing::Test {
 protected:
  TemporaryFiles() {
    std::string pattern = (fs::temp_directory_path() / "bakeshop-temporary-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so dir_ is taken from pattern only
    // after the call succeeds.
    if (mkdtemp(pattern.data())) dir_ = pattern;
  }
  ~TemporaryFiles() override {
    // The error_code overload keeps a failed cleanup from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  static std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void writeFile(const fs::path& file, const std::string& text) const {
    // The unnamed stream is closed at the end of this statement, so the text can be read back at
    // once.
    std::ofstream(file, std::ios::binary) << text;
  }
  fs::path dir_;
};

// Whatever already stands at the first name, creation must move on to the next one and leave the
// planted thing alone. The dangling link matters because an existence check that follows links
// would call that name free.
TEST_F(TemporaryFiles, AreNewFilesNeverWhatWasPlantedAtTheirName) {
  const fs::path target = dir_ / "picture.px";
  const fs::path outside = dir_ / "outside.txt";
  writeFile(outside, "not the game's");
  struct Plant {
    const char* what;
    std::function<void(const fs::path&)> make;
  };
  const std::vector<Plant> plants = {
      {"a link to an outside file", [&](const fs::path& p) { fs::create_symlink(outside, p); }},
      {"a link that points nowhere",
       [&](const fs::path& p) { fs::create_symlink(dir_ / "nowhere", p); }},
      {"a file", [&](const fs::path& p) { writeFile(p, "someone's"); }},
      {"a folder", [&](const fs::path& p) { fs::create_directory(p); }},
  };
  for (std::size_t i = 0; i < plants.size(); ++i) {
    const Plant& plant = plants[i];
    SCOPED_TRACE(plant.what);
    // The first name tried is the planted one; the second is free.
    std::vector<std::string> names = {"planted" + std::to_string(i), "free"};
    // The planted things stay in the folder, so the index gives each round a name not used before.
    const fs::path planted = target.string() + ".tmp-" + names[0];
    plant.make(planted);
    std::size_t next = 0;
    // names.at throws if a third name is asked for, so this also checks that the second, free name
    // is accepted.
    TemporaryFile t = createTemporaryBeside(target, ".tmp-", [&] { return names.at(next++); });
    ASSERT_GE(t.fd, 0) << t.error;
    EXPECT_EQ(t.path, target.string() + ".tmp-free");
    ASSERT_EQ(::write(t.fd, "pixels", 6), 6);
    ::close(t.fd);
    EXPECT_EQ(contents(t.path), "pixels");
    // Had the file been opened through the planted link, the pixels would have landed here.
    EXPECT_EQ(contents(outside), "not the game's");
    // Makes the name "free" available again for the next plant.
    fs::remove(t.path);
  }
  // Every name taken: no file, and why.
  const fs::path taken = target.string() + ".tmp-same";
  writeFile(taken, "");
  // This source repeats one taken name forever, so the call has to give up after a limited number
  // of tries and report it.
  const TemporaryFile none = createTemporaryBeside(target, ".tmp-", [] { return "same"; });
  EXPECT_LT(none.fd, 0);
  EXPECT_NE(none.error.find("taken"), std::string::npos) << none.error;
}

TEST_F(TemporaryFiles, HaveARandomPartInTheirName) {
  std::set<std::string> parts;
  // Eight characters out of 36 give about 2.8 trillion names, so a repeat among fifty means the
  // part isn't random, not bad luck.
  for (int i = 0; i < 50; ++i) {
    const std::string part = randomNamePart();
    EXPECT_EQ(part.size(), 8u);
    EXPECT_EQ(part.find_first_not_of("0123456789abcdefghijklmnopqrstuvwxyz"), std::string::npos);
    parts.insert(part);
  }
  EXPECT_EQ(parts.size(), 50u);
  const TemporaryFile t = createTemporaryBeside(dir_ / "a.px", ".tmp-");
  ASSERT_GE(t.fd, 0) << t.error;
  ::close(t.fd);
  // Only the length can be compared, as the last eight characters differ from run to run.
  EXPECT_EQ(t.path.filename().string().size(), std::string("a.px.tmp-12345678").size());
}

// Removal needs both a matching name and enough age, and takes regular files only. Each file that
// must survive misses at least one of these.
TEST_F(TemporaryFiles, LeftByAKilledRunAreRemovedOnceOldEnough) {
  const auto longAgo = fs::file_time_type::clock::now() - std::chrono::minutes(5);
  const fs::path stale = dir_ / "a.px.tmp-old00000";
  const fs::path fresh = dir_ / "a.px.tmp-new00000";  // another copy's save in progress
  const fs::path other = dir_ / "a.px";
  const fs::path link = dir_ / "b.px.tmp-link0000";
  const fs::path folder = dir_ / "c.px.tmp-folder00";
  writeFile(stale, "half");
  writeFile(fresh, "half");
  writeFile(other, "whole");
  fs::create_symlink(other, link);
  fs::create_directory(folder);
  // Ages are set after all writing, since a write would renew them. The link is left out because
  // last_write_time follows it to a.px, which is itself made old here.
  for (const fs::path& p : {stale, other, folder}) fs::last_write_time(p, longAgo);
  const int removed = removeStaleTemporaries(
      dir_, [](const std::string& name) { return name.find(".tmp-") != std::string::npos; },
      std::chrono::seconds(60));
  EXPECT_EQ(removed, 1);
  EXPECT_FALSE(fs::exists(stale));
  // symlink_status looks at the link itself, so the check doesn't pass merely because its target
  // exists.
  for (const fs::path& p : {fresh, other, link, folder})
    EXPECT_TRUE(fs::exists(fs::symlink_status(p))) << p;
}

}  // namespace
}  // namespace bake
