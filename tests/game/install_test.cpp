// The game installed as a packager installs it (cmake --install into a DESTDIR), and run from
// there: its files land where the desktop looks for them, and the installed binary plays from the
// assets it was installed with.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "support/program_run.hpp"

namespace bake {
namespace {

namespace fs = std::filesystem;

class Installed : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    scratch_ = new ScratchFolder("bakeshop-install");
    root_ = scratch_->path() / "root";
    // DESTDIR goes in front of the prefix, so the files land in root/usr inside the scratch folder
    // and not in the machine's /usr.
    const Outcome o = runProgram(BAKE_CMAKE, {"--install", BAKE_BUILD_DIR, "--prefix", "/usr"},
                                 scratch_->path(), "DESTDIR=" + shellQuoted(root_.string()));
    // The result is only recorded here; SetUp asserts it for each test.
    installed_ = o.code == 0;
    installLog_ = o.out + o.err;
  }
  static void TearDownTestSuite() {
    delete scratch_;
    scratch_ = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(installed_) << installLog_; }

  static fs::path usr() { return root_ / "usr"; }
  // The installed game: in games/, as Debian's policy keeps games.
  static fs::path binary() { return usr() / "games/bakeshop"; }
  // A file the package keeps compressed, as text.
  static std::string gunzipped(const fs::path& file) {
    const Outcome o = runProgram("gzip", {"-dc", file.string()}, scratch_->path());
    EXPECT_EQ(o.code, 0) << file << ": " << o.err;
    return o.out;
  }

  static ScratchFolder* scratch_;
  static fs::path root_;
  static bool installed_;
  static std::string installLog_;
};

ScratchFolder* Installed::scratch_ = nullptr;
fs::path Installed::root_;
bool Installed::installed_ = false;
std::string Installed::installLog_;

TEST_F(Installed, PutsEveryFileWhereTheDesktopLooks) {
  const std::string id = "org.bakeshop.BakeShop";
  std::vector<fs::path> files = {
      "games/bakeshop",
      "share/bakeshop/scenes/mainmenu.json",
      "share/bakeshop/sprites/catalog/shell.json",
      "share/bakeshop/sounds/catalog.json",
      "share/bakeshop/demo/whole-game.script",
      "share/applications/" + id + ".desktop",
      "share/metainfo/" + id + ".metainfo.xml",
      "share/icons/hicolor/scalable/apps/" + id + ".svg",
      "share/man/man6/bakeshop.6.gz",
      "share/doc/bakeshop/copyright",
      "share/doc/bakeshop/changelog.gz",
  };
  for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
    const std::string dim = std::to_string(size) + "x" + std::to_string(size);
    files.push_back("share/icons/hicolor/" + dim + "/apps/" + id + ".png");
  }
  for (const fs::path& f : files) EXPECT_TRUE(fs::is_regular_file(usr() / f)) << f;

  const std::string desktop = slurp(usr() / "share/applications" / (id + ".desktop"));
  for (const char* line :
       {"Exec=bakeshop\n", "Icon=org.bakeshop.BakeShop\n", "Categories=Game;KidsGame;\n",
        "StartupWMClass=org.bakeshop.BakeShop\n", "Name=Bake Shop\n",
        "Comment=", "Comment[de]=Donuts und Cupcakes", "GenericName[fr]=Jeu de cuisine\n"})
    EXPECT_NE(desktop.find(line), std::string::npos) << line;
  const std::string metainfo = slurp(usr() / "share/metainfo" / (id + ".metainfo.xml"));
  for (const char* part :
       {"<content_rating type=\"oars-1.1\"/>", "<screenshot type=\"default\">",
        "<launchable type=\"desktop-id\">org.bakeshop.BakeShop.desktop",
        "<release version=\"0.1.0\"", "<project_license>MIT AND CC-BY-4.0<",
        "<url type=\"homepage\">", "<url type=\"bugtracker\">", "<developer_name>",
        "<li>First release", "<display_length compare=\"ge\">720<",
        "<summary xml:lang=\"de\">Donuts und Cupcakes",
        "<caption xml:lang=\"fr\">Le menu principal</caption>"})
    EXPECT_NE(metainfo.find(part), std::string::npos) << part;
}

// The copyright file is the REUSE data in Debian's format with the full text of each licence it
// names; the changelog gives the same releases as the metainfo, newest first.
TEST_F(Installed, TheDocumentsNameTheLicencesAndTheReleases) {
  const std::string copyright = slurp(usr() / "share/doc/bakeshop/copyright");
  EXPECT_EQ(copyright.rfind("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/"
                            "1.0/\n",
                            0),
            0u);
  for (const char* part : {"\nFiles: *\nCopyright: 2026 The Bake Shop developers\nLicense: MIT\n",
                           "\nLicense: MIT\n MIT License\n .\n Copyright (c) 2026 The Bake Shop",
                           "\nLicense: CC-BY-4.0\n Attribution 4.0 International\n",
                           "\nLicense: CC0-1.0\n", "\nLicense: OFL-1.1\n"})
    EXPECT_NE(copyright.find(part), std::string::npos) << part;
  // DEP-5's text lines begin with a space and an empty one is " .".
  EXPECT_EQ(copyright.find("\n\n ", 0), std::string::npos);
  EXPECT_EQ(copyright.find("\n \n"), std::string::npos);

  const std::string changelog = gunzipped(usr() / "share/doc/bakeshop/changelog.gz");
  EXPECT_EQ(changelog.rfind("bakeshop (0.1.0) unstable; urgency=medium\n\n  * First release", 0),
            0u)
      << changelog;
  EXPECT_NE(changelog.find("\n -- The Bake Shop developers <"), std::string::npos) << changelog;
  EXPECT_NE(changelog.find(">  Wed, 23 Dec 2026 00:00:00 +0000\n"), std::string::npos) << changelog;
  std::istringstream lines(changelog);
  for (std::string line; std::getline(lines, line);) {
    const bool trailer = line.rfind(" -- ", 0) == 0;  // name, address and date: as long as they are
    EXPECT_TRUE(trailer || line.size() <= 80u) << line;
  }
}

TEST_F(Installed, TheInstalledBinaryPlaysFromItsOwnAssets) {
  const fs::path script = scratch_->path() / "to-selection.script";
  std::ofstream(script) << "wait 6\ntap Play\nwait 8\n";
  const fs::path trace = scratch_->path() / "trace.jsonl";
  auto play = [&] {
    return runProgram(binary(),
                      {"--headless", "--script", script.string(), "--trace", trace.string()},
                      scratch_->path(), "XDG_DATA_DIRS=/nonexistent");
  };
  auto loads = [&] {
    std::set<std::string> names;
    bool errors = false;
    for (const auto& e : readTrace(trace)) {
      if (e["event"] == "scene") names.insert(e["name"].get<std::string>());
      errors = errors || e.value("level", "") == "error";
    }
    return std::make_pair(names, errors);
  };
  const Outcome o = play();
  ASSERT_EQ(o.code, 0) << o.err;
  const auto [names, errors] = loads();
  EXPECT_TRUE(names.count("mainmenu") && names.count("selection")) << slurp(trace);
  EXPECT_FALSE(errors) << o.err;

  // The level selection's scene file is taken from the installed copy, not the source tree.
  fs::rename(usr() / "share/bakeshop/scenes/selection.json",
             usr() / "share/bakeshop/scenes/selection.json.away");
  play();
  EXPECT_FALSE(loads().first.count("selection")) << slurp(trace);
  fs::rename(usr() / "share/bakeshop/scenes/selection.json.away",
             usr() / "share/bakeshop/scenes/selection.json");
}

TEST_F(Installed, TheManPageDescribesEveryOptionOfHelp) {
  const Outcome help = runProgram(binary(), {"--help"}, scratch_->path());
  ASSERT_EQ(help.code, 0);
  const std::string man = gunzipped(usr() / "share/man/man6/bakeshop.6.gz");
  const std::regex option("--([a-z][a-z-]*)");
  int seen = 0;
  for (std::sregex_iterator it(help.out.begin(), help.out.end(), option), end; it != end; ++it) {
    std::string roff;  // the man page writes each dash as \-
    for (char c : (*it)[0].str()) roff += c == '-' ? std::string("\\-") : std::string(1, c);
    EXPECT_NE(man.find(roff), std::string::npos) << (*it)[0].str() << " is not in the man page";
    ++seen;
  }
  EXPECT_GT(seen, 10) << help.out;
  // Where the game keeps what it writes, and the variables that move it.
  for (const char* part : {"\n.B XDG_DATA_HOME\n", "\n.B XDG_CACHE_HOME\n", "picture cache",
                           "\n.I $XDG_CACHE_HOME/bakeshop/\n", "\n.I /usr/games/bakeshop\n"})
    EXPECT_NE(man.find(part), std::string::npos) << part;
}

}  // namespace
}  // namespace bake
