// Where the game looks for its assets: installed, in a build folder, in the system's data folders.
#include "platform/content/asset_folder.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

namespace bake {
namespace {

namespace fs = std::filesystem;

class AssetFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "bakeshop-assets-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // A folder with what holdsAssets() looks for.
  fs::path assets(const fs::path& at) {
    fs::create_directories(at / "scenes");
    fs::create_directories(at / "sprites" / "catalog");
    fs::create_directories(at / "sounds");
    std::ofstream(at / "scenes" / "mainmenu.json") << "{}";
    std::ofstream(at / "sounds" / "catalog.json") << "{}";
    return at;
  }
  fs::path dir_;
};

TEST_F(AssetFolderTest, LooksNextToTheBinaryThenTheDataFoldersThenTheSourceTree) {
  const fs::path source = assets(dir_ / "src" / "assets");
  const fs::path binary = dir_ / "usr" / "bin" / "bakeshop";
  fs::create_directories(binary.parent_path());
  const std::string xdg =
      (dir_ / "xdg1").string() + ":relative/ignored:" + (dir_ / "xdg2").string();

  // Nothing installed: the source tree, after every other place.
  AssetSearch s = findAssetFolder(binary, xdg, source);
  EXPECT_EQ(s.found, source);
  const std::vector<fs::path> order = {dir_ / "usr" / "share" / "bakeshop",
                                       dir_ / "xdg1" / "bakeshop", dir_ / "xdg2" / "bakeshop",
                                       source};
  EXPECT_EQ(s.tried, order);

  // In the second data folder, then also in the first, then next to the binary.
  assets(dir_ / "xdg2" / "bakeshop");
  EXPECT_EQ(findAssetFolder(binary, xdg, source).found, dir_ / "xdg2" / "bakeshop");
  assets(dir_ / "xdg1" / "bakeshop");
  EXPECT_EQ(findAssetFolder(binary, xdg, source).found, dir_ / "xdg1" / "bakeshop");
  assets(dir_ / "usr" / "share" / "bakeshop");
  EXPECT_EQ(findAssetFolder(binary, xdg, source).found, dir_ / "usr" / "share" / "bakeshop");
}

TEST_F(AssetFolderTest, ABuildFolderPrefersItsSourceTreeToAnInstalledCopy) {
  const fs::path source = assets(dir_ / "src" / "assets");
  const fs::path build = dir_ / "src" / "build" / "debug";
  fs::create_directories(build);
  std::ofstream(build / "CMakeCache.txt") << "";
  assets(dir_ / "xdg" / "bakeshop");
  EXPECT_EQ(findAssetFolder(build / "bakeshop", (dir_ / "xdg").string(), source).found, source);
}

TEST_F(AssetFolderTest, NoPlaceHoldingTheAssetsIsReportedWithEveryPlace) {
  const fs::path binary = dir_ / "bin" / "bakeshop";
  // A folder with only some of the assets does not count.
  fs::create_directories(dir_ / "share" / "bakeshop" / "scenes");
  std::ofstream(dir_ / "share" / "bakeshop" / "scenes" / "mainmenu.json") << "{}";
  const AssetSearch s = findAssetFolder(binary, "", dir_ / "gone");
  EXPECT_TRUE(s.found.empty());
  const std::string text = describeMissingAssets(s);
  for (const fs::path& p : {dir_ / "share" / "bakeshop", fs::path("/usr/local/share/bakeshop"),
                            fs::path("/usr/share/bakeshop"), dir_ / "gone"})
    EXPECT_NE(text.find(p.string()), std::string::npos) << p << " in " << text;
  EXPECT_NE(text.find("--assets"), std::string::npos);
}

}  // namespace
}  // namespace bake
