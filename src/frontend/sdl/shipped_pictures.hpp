// Pictures shipped with the game already rasterised, so that a first launch (an empty picture
// cache) draws its first frame without rasterising: the main menu's shown pictures at the pixel
// sizes of the common screens, made at build time by tools/packaging/ship_pictures.cpp through
// the same rasterising as the window's workers, in the disk cache's file format and layout (a
// subfolder per file format and SVG reader version, see picture_cache_disk.hpp).
//
// The disk cache reads them when its own folder has no good file for a picture. They are only
// ever read: never written, trimmed or tidied. Only the subfolder of the running game's format
// and SVG reader is read (with another SVG reader the pixels could differ: the pictures are then
// rasterised as without it, and the log says so once). A file there that is not good (damaged,
// truncated) is not used, the picture is rasterised instead, and the log names the file once.
#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "frontend/sdl/picture_cache_disk.hpp"
#include "frontend/sdl/picture_cache_plan.hpp"
#include "platform/core/engine.hpp"
#include "platform/render/sprite_catalog.hpp"

namespace bake {

// The folder's name, under the installed assets or in a build folder.
inline constexpr char kShippedPicturesFolder[] = "shipped-pictures";

class ShippedPictures {
 public:
  // `root`: the folder the build step filled (findShippedPictures).
  explicit ShippedPictures(const std::filesystem::path& root);

  // The pixels of the shipped file of this SVG text's hash and size (see readPictureFile);
  // false when there is no good one.
  bool read(std::uint64_t hash, int width, int height, PictureRuns& out) const;
  // Quicker: the file's header is this picture's and the file has the length it gives.
  bool looksComplete(std::uint64_t hash, int width, int height) const;
  // Lines for the log since the last call, each said once in a run.
  std::vector<std::string> takeNotes();

 private:
  void noteOnce(const std::string& key, std::string line) const;

  std::filesystem::path folder_;
  bool present_ = false;
  mutable std::mutex mutex_;
  mutable std::set<std::string> noted_;
  mutable std::vector<std::string> notes_;
};

// The shipped pictures' folder: `<assetFolder>/shipped-pictures` (an installed game), else
// `shipped-pictures` beside a binary that runs from a CMake build folder (a development build,
// whose assets are its source tree's); empty when neither is there.
std::filesystem::path findShippedPictures(const std::filesystem::path& binary,
                                          const std::filesystem::path& assetFolder);

// The pictures the engine's current frame draws, as the window's picture cache asks for them on
// a first launch: each sprite once, at the long side it is rasterised at for the size drawn.
std::vector<PlannedPicture> framePictures(Engine& engine);

// Rasterises `pictures` as the window's workers do and saves them in `root` in the disk cache's
// layout. What `root` held before goes. Each picture that cannot be read or rasterised, and a
// folder that cannot be written, is a line in `problems`. Returns how many files were written.
int shipPictures(const std::vector<PlannedPicture>& pictures, const SpriteCatalog& catalog,
                 const std::filesystem::path& root, std::vector<std::string>& problems);

}  // namespace bake
