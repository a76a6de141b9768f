/*
 * Builds an ordered list of candidate folders, takes the first one that passes a check of three
 * marker paths, and keeps the folders tried so that a failed search can be explained in one
 * message. One AssetSearch carries both results: the search fills it and the message reads its
 * `tried` list.
 */
#include "platform/content/asset_folder.hpp"

#include <algorithm>
#include <sstream>
#include <system_error>

namespace bake {

namespace fs = std::filesystem;

bool holdsAssets(const fs::path& folder) {
  std::error_code ec;
  // The error_code overloads make a place that cannot be examined count as one without assets,
  // instead of throwing.
  return fs::is_regular_file(folder / "scenes" / "mainmenu.json", ec) &&
         fs::is_directory(folder / "sprites" / "catalog", ec) &&
         fs::is_regular_file(folder / "sounds" / "catalog.json", ec);
}

AssetSearch findAssetFolder(const fs::path& binary, const std::string& xdgDataDirs,
                            const fs::path& sourceTree) {
  std::vector<fs::path> places;
  const fs::path binaryFolder = binary.parent_path();
  places.push_back((binaryFolder / ".." / "share" / "bakeshop").lexically_normal());
  std::error_code ec;
  // CMakeCache.txt beside the binary marks a build folder. The source tree is then listed here and
  // again at the end.
  if (!sourceTree.empty() && fs::is_regular_file(binaryFolder / "CMakeCache.txt", ec))
    places.push_back(sourceTree);
  std::stringstream dirs(xdgDataDirs.empty() ? "/usr/local/share:/usr/share" : xdgDataDirs);
  for (std::string dir; std::getline(dirs, dir, ':');) {
    // Relative entries are ignored, as the XDG rules ask: they would depend on where the game
    // was started from.
    if (!dir.empty() && fs::path(dir).is_absolute())
      places.push_back((fs::path(dir) / "bakeshop").lexically_normal());
  }
  if (!sourceTree.empty()) places.push_back(sourceTree);

  AssetSearch search;
  for (const fs::path& place : places) {
    // For /usr/bin/game the first place and the /usr/share entry both normalize to
    // /usr/share/bakeshop, which is checked and listed once.
    if (std::find(search.tried.begin(), search.tried.end(), place) != search.tried.end()) continue;
    search.tried.push_back(place);
    if (holdsAssets(place)) {
      search.found = place;
      break;
    }
  }
  return search;
}

fs::path runningBinary(const fs::path& fallback) {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec && !self.empty()) return self;
  return fs::absolute(fallback, ec);
}

std::string describeMissingAssets(const AssetSearch& search) {
  std::string text = "no folder holds the game's assets (looked in ";
  for (std::size_t i = 0; i < search.tried.size(); ++i)
    text += (i ? ", " : "") + search.tried[i].string();
  return text + "); give one with --assets DIR";
}

}  // namespace bake
