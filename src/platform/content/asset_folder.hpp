// Where the game's scenes, art and sounds are: next to an installed binary, in the system's data
// folders, or in the source tree for a development build.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace bake {

struct AssetSearch {
  std::filesystem::path found;               // empty when no place holds the assets
  std::vector<std::filesystem::path> tried;  // every place looked at, in order
};

// True when `folder` has what the game needs to start: its scenes, sprite catalogues and sounds.
bool holdsAssets(const std::filesystem::path& folder);

// Looks, in order, at `<binary's folder>/../share/bakeshop` (an installed game); at `sourceTree`
// when the binary runs from a CMake build folder (a development build finds the assets it was
// built with before any installed copy); at `<dir>/bakeshop` for each folder of `xdgDataDirs`
// (colon-separated; "/usr/local/share:/usr/share" when empty); and last at `sourceTree`.
AssetSearch findAssetFolder(const std::filesystem::path& binary, const std::string& xdgDataDirs,
                            const std::filesystem::path& sourceTree);

// The running program's own file (from /proc/self/exe), or `fallback` when that cannot be read.
std::filesystem::path runningBinary(const std::filesystem::path& fallback);

// "no folder holds the game's assets (looked in A, B, C); give one with --assets DIR"
std::string describeMissingAssets(const AssetSearch& search);

}  // namespace bake
