/*
 * Loads sprite and sound catalogues from folders on disk and checks both what ends up in the
 * catalogue and the exact problems returned. The good paths read the fixture assets; the faulty
 * ones first write small files into a temporary folder, so messages can be compared with their
 * full paths. A bad entry leaves its neighbours loaded, while a file that does not parse gives no
 * entries. An entry whose picture or sound file is missing is reported yet stays in the catalogue.
 */
#include "platform/content/catalogs.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "unit/content/content_fixture.hpp"
#include "unit/services/temp_folder.hpp"

namespace bake::test {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

TEST(SpriteCatalogFiles, AllCatalogueFilesAreMergedInFileNameOrder) {
  SpriteCatalog catalog;
  const fs::path folder = fixtureAssets() / "sprites";
  EXPECT_THAT(loadSpriteCatalog(folder, catalog), IsEmpty());
  EXPECT_EQ(catalog.folder, folder.string());
  ASSERT_EQ(catalog.all().size(), 3u);
  // Ids count up from 0 in the merged order, so they depend on the names of the catalogue files as
  // well as on their contents.
  EXPECT_EQ(catalog.idOf("round"), 0);
  EXPECT_EQ(catalog.idOf("square"), 1);
  EXPECT_EQ(catalog.idOf("fruits (1)"), 2);  // b_more.json after a_shapes.json
  const SpriteInfo* round = catalog.find("round");
  EXPECT_EQ(round->file, "round.svg");
  EXPECT_EQ(round->size, (Vec2{1.5f, 1.5f}));
  EXPECT_EQ(round->pivot, (Vec2{0.5f, 0.0f}));
  EXPECT_EQ(catalog.find("square")->pivot, (Vec2{0.5f, 0.5f}));  // the centre by default
}

// One row: the files to write, then the problems and names to expect. <sprites> in a problem
// stands for the temporary sprite folder, whose path is not known until the row runs.
struct CatalogueCase {
  std::string label;
  std::vector<std::pair<std::string, std::string>> files;  // catalogue file name, text
  std::vector<std::string> problems;                       // after "<catalog folder>/"
  std::vector<std::string> names;                          // in the catalogue afterwards
};

TEST(SpriteCatalogFiles, ProblemsNameTheFileAndTheEntry) {
  const std::string good = R"("a": {"file": "a.svg", "size": [1, 1]})";
  // Problems come file by file and, within a file, sorted by entry name rather than as written:
  // "escape" is reported before "flat". Field paths are JSON pointers, so the slash in "odd/name"
  // appears as ~1. A column points at the start of the bad token: 1e400 begins at the 35th
  // character of its line. That number does not fit a double and fails its whole file; 1e300 does
  // fit, so the file parses and just the size is refused.
  const std::vector<CatalogueCase> cases = {
      {"duplicate name across files",
       {{"1.json", "{\"sprites\": {" + good + "}}"}, {"2.json", "{\"sprites\": {" + good + "}}"}},
       {"2.json: /sprites/a: duplicate sprite name \"a\" (first given in 1.json)"},
       {"a"}},
      {"duplicate name in one file",
       {{"1.json", R"({"sprites": {"a": {"file": "a.svg", "size": [1, 1]},
                                   "a": {"file": "b.svg", "size": [2, 2]}}})"}},
       {"1.json: /sprites/a: given twice in this file; the last one is used"},
       {"a"}},
      {"picture missing on disk",
       {{"1.json", R"({"sprites": {"gone": {"file": "gone.svg", "size": [1, 1]}}})"}},
       {"1.json: /sprites/gone/file: no such file \"gone.svg\" in <sprites>"},
       {"gone"}},
      {"bad entries are skipped, good ones kept",
       {{"1.json", R"({"sprites": {
            "a": {"file": "a.svg", "size": [1, 1]},
            "big": {"file": "a.svg", "size": "big"},
            "flat": {"file": "a.svg", "size": [1, 0]},
            "tilted": {"file": "a.svg", "size": [1, 1], "pivot": [0.5]},
            "nofile": {"size": [1, 1]},
            "escape": {"file": "../a.svg", "size": [1, 1]},
            "extra": {"file": "a.svg", "size": [1, 1], "colour": "red"},
            "odd/name": 3}})"}},
       {"1.json: /sprites/big/size: expected [width, height], both above 0",
        "1.json: /sprites/escape/file: expected a file name inside <sprites>",
        "1.json: /sprites/extra/colour: unknown field",
        "1.json: /sprites/flat/size: expected [width, height], both above 0",
        "1.json: /sprites/nofile/file: expected a file name inside <sprites>",
        "1.json: /sprites/odd~1name: expected an object",
        "1.json: /sprites/tilted/pivot: expected [x, y]"},
       {"a"}},
      {"bad JSON",
       {{"1.json", "{\"sprites\": {\n  \"a\": }"}, {"2.json", "{\"sprites\": {" + good + "}}"}},
       {"1.json: line 2, column 8: syntax error while parsing value - unexpected '}'; expected "
        "'[', '{', or a literal"},
       {"a"}},
      {"a number too large for any number type",
       {{"1.json", "{\"sprites\": {\n  \"a\": {\"file\": \"a.svg\", \"size\": [1e400, 1]}}}"},
        {"2.json", R"({"sprites": {"b": {"file": "b.svg", "size": [1e300, 1]}}})"}},
       {"1.json: line 2, column 35: number overflow parsing '1e400'",
        "2.json: /sprites/b/size: expected [width, height], both above 0"},
       {}},
      {"wrong shape",
       {{"1.json", R"({"sprite": {}})"}},
       {"1.json: /sprite: unknown field",
        "1.json: /sprites: expected an object of sprites by name"},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // A new folder for each row, so leftovers cannot reach the next one. Only a.svg and b.svg are
    // put in it, which makes "gone.svg" a missing picture.
    TempFolder dir;
    const fs::path sprites = dir / "sprites";
    writeFile(sprites / "a.svg", "<svg/>");
    writeFile(sprites / "b.svg", "<svg/>");
    for (const auto& [name, text] : c.files) writeFile(sprites / "catalog" / name, text);
    SpriteCatalog catalog;
    std::vector<std::string> expected;
    // Taken by value because the placeholder is replaced in place; 9 is the length of "<sprites>".
    // Only the first one in a line is replaced, and no row has more.
    for (std::string p : c.problems) {
      if (auto at = p.find("<sprites>"); at != std::string::npos)
        p.replace(at, 9, sprites.string());
      expected.push_back((sprites / "catalog").string() + "/" + p);
    }
    EXPECT_EQ(loadSpriteCatalog(sprites, catalog), expected);
    std::vector<std::string> names;
    for (const auto& info : catalog.all()) names.push_back(info.name);
    EXPECT_EQ(names, c.names);
  }
}

// The sprites' folder is listed once rather than each picture looked up: what counts as a picture
// on disk stays what a lookup gives.
TEST(SpriteCatalogFiles, PicturesOnDiskAreThoseALookupFinds) {
  TempFolder dir;
  writeFile(dir / "plain.svg", "<svg/>");
  writeFile(dir / "sub" / "deep.svg", "<svg/>");
  fs::create_directories(dir / "folder.svg");
  // A link to an existing picture counts as a picture. The next link points at nothing and does
  // not count, and neither does the folder named like a picture.
  fs::create_symlink(dir / "plain.svg", dir / "link.svg");
  fs::create_symlink(dir / "gone.svg", dir / "dangling.svg");
  // "case" differs from plain.svg only in its capitals, so its expected problem needs a file
  // system that tells the two apart.
  writeFile(dir / "catalog" / "1.json", R"({"sprites": {
      "plain": {"file": "plain.svg", "size": [1, 1]},
      "deep": {"file": "sub/deep.svg", "size": [1, 1]},
      "shallow": {"file": "sub/none.svg", "size": [1, 1]},
      "folder": {"file": "folder.svg", "size": [1, 1]},
      "link": {"file": "link.svg", "size": [1, 1]},
      "dangling": {"file": "dangling.svg", "size": [1, 1]},
      "case": {"file": "PLAIN.svg", "size": [1, 1]}}})");
  SpriteCatalog catalog;
  const std::string in = "\" in " + dir.path().string();
  const std::string file = (dir / "catalog" / "1.json").string() + ": /sprites/";
  EXPECT_THAT(loadSpriteCatalog(dir.path(), catalog),
              UnorderedElementsAre(file + "case/file: no such file \"PLAIN.svg" + in,
                                   file + "dangling/file: no such file \"dangling.svg" + in,
                                   file + "folder/file: no such file \"folder.svg" + in,
                                   file + "shallow/file: no such file \"sub/none.svg" + in));
  // All seven entries are there, the four without a picture included.
  EXPECT_EQ(catalog.all().size(), 7u);
}

TEST(SpriteCatalogFiles, MissingCatalogueFolderIsReported) {
  TempFolder dir;
  SpriteCatalog catalog;
  EXPECT_THAT(loadSpriteCatalog(dir.path(), catalog),
              ElementsAre((dir / "catalog").string() + ": no sprite catalogue folder"));
}

TEST(SoundCatalogFile, ReadsClipsAndReportsBadOnes) {
  SoundCatalog good;
  EXPECT_THAT(loadSoundCatalog(fixtureAssets() / "sounds", good), IsEmpty());
  // Stops the test if the clip is absent, since the next lines follow the pointer.
  ASSERT_NE(good.find("tick"), nullptr);
  EXPECT_EQ(good.find("tick")->file, "tick.ogg");
  // 0.25 has an exact binary value, so plain equality is enough.
  EXPECT_EQ(good.find("tick")->seconds, 0.25);
  EXPECT_EQ(good.folder, (fixtureAssets() / "sounds").string());

  TempFolder dir;
  writeFile(dir / "pop.ogg", "x");
  writeFile(dir / "catalog.json", R"({"clips": {
      "pop": {"file": "pop.ogg", "seconds": 0.4},
      "gone": {"file": "gone.ogg", "seconds": 1},
      "endless": {"file": "pop.ogg", "seconds": -1},
      "quiet": {"file": "pop.ogg"}}})");
  // Unlike a missing sound file, a length that is absent or not above 0 drops the clip: "endless"
  // and "quiet" are not among the names below, while "gone" is.
  SoundCatalog catalog;
  const std::string file = (dir / "catalog.json").string();
  EXPECT_THAT(
      loadSoundCatalog(dir.path(), catalog),
      ElementsAre(
          file + ": /clips/endless/seconds: expected the clip's length in seconds (above 0)",
          file + ": /clips/gone/file: no such file \"gone.ogg\" in " + dir.path().string(),
          file + ": /clips/quiet/seconds: expected the clip's length in seconds (above 0)"));
  std::vector<std::string> names;
  for (const auto& [name, info] : catalog.all()) names.push_back(name);
  EXPECT_THAT(names, UnorderedElementsAre("pop", "gone"));

  TempFolder huge;
  writeFile(huge / "pop.ogg", "x");
  // 1e999 is beyond a double, so parsing fails at column 50, where the number starts, and the
  // catalogue stays empty.
  writeFile(huge / "catalog.json", R"({"clips": {"pop": {"file": "pop.ogg", "seconds": 1e999}}})");
  SoundCatalog overflowing;
  EXPECT_THAT(loadSoundCatalog(huge.path(), overflowing),
              ElementsAre((huge / "catalog.json").string() +
                          ": line 1, column 50: number overflow parsing '1e999'"));
  EXPECT_THAT(overflowing.all(), IsEmpty());

  TempFolder empty;
  SoundCatalog none;
  EXPECT_THAT(loadSoundCatalog(empty.path(), none),
              ElementsAre((empty / "catalog.json").string() + ": no such catalogue file"));
}

}  // namespace
}  // namespace bake::test
