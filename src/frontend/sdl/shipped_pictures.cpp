/*
 * Makes the ready-made picture folder at build time and reads it back at run time. For the build,
 * framePictures runs drawScene with hooks that draw nothing and only list the sprites asked for,
 * and shipPictures rasterises such a list into a folder. In the game, findShippedPictures locates
 * that folder and ShippedPictures looks files up by hash, width and height. Its log lines gather
 * under a mutex until takeNotes collects them.
 */
#include "frontend/sdl/shipped_pictures.hpp"

#include <algorithm>
#include <cstdint>
#include <system_error>
#include <utility>

#include "frontend/sdl/picture_cache.hpp"
#include "frontend/sdl/picture_cache_disk.hpp"
#include "frontend/sdl/picture_workers.hpp"
#include "platform/render/raster_size.hpp"
#include "platform/render/scene_draw.hpp"

namespace bake {

namespace fs = std::filesystem;

ShippedPictures::ShippedPictures(const fs::path& root) : folder_(root / pictureFolderName()) {
  std::error_code ec;
  present_ = fs::is_directory(folder_, ec);
  // Only a root that exists without the expected subfolder earns a line; a root that is not there
  // at all stays silent.
  if (!present_ && fs::is_directory(root, ec))
    noteOnce("", "the pictures shipped in \"" + root.string() +
                     "\" are for another SVG reader or file format (this build reads \"" +
                     folder_.filename().string() + "\"); they are rasterised as they are needed");
}

bool ShippedPictures::read(std::uint64_t hash, int width, int height, PictureRuns& out) const {
  if (!present_) return false;
  const fs::path file = folder_ / pictureFileName(hash, width, height);
  if (readPictureFile(file, hash, width, height, out)) return true;
  std::error_code ec;
  // A failed read covers both a missing file and a bad one. A missing file is ordinary, so only
  // one that exists is noted as damaged.
  if (fs::exists(file, ec))
    noteOnce(file.string(), "shipped picture \"" + file.string() +
                                "\" is damaged; the picture is rasterised instead");
  return false;
}

bool ShippedPictures::looksComplete(std::uint64_t hash, int width, int height) const {
  return present_ && pictureFileLooksComplete(folder_ / pictureFileName(hash, width, height), hash,
                                              width, height);
}

std::vector<std::string> ShippedPictures::takeNotes() {
  std::lock_guard<std::mutex> lock(mutex_);
  // The lines are handed over but the keys in noted_ stay, so a line already taken is not queued
  // again.
  return std::exchange(notes_, {});
}

void ShippedPictures::noteOnce(const std::string& key, std::string line) const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (noted_.insert(key).second) notes_.push_back(std::move(line));
}

fs::path findShippedPictures(const fs::path& binary, const fs::path& assetFolder) {
  std::error_code ec;
  if (!assetFolder.empty() && fs::is_directory(assetFolder / kShippedPicturesFolder, ec))
    return assetFolder / kShippedPicturesFolder;
  const fs::path beside = binary.parent_path() / kShippedPicturesFolder;
  // CMakeCache.txt marks the binary's folder as a build folder. Without it, a picture folder
  // beside the binary is ignored.
  if (fs::is_regular_file(binary.parent_path() / "CMakeCache.txt", ec) &&
      fs::is_directory(beside, ec))
    return beside;
  return {};
}

namespace {

// Drawing hooks that only note the pictures asked for.
class PicturesAskedFor : public SceneDrawHooks {
 public:
  std::vector<PlannedPicture> pictures;

  void clear(Color) override {}
  bool sprite(const SpriteCatalog*, const SpriteInfo* info, float pixelWidth, float pixelHeight,
              Color, bool&) override {
    add(info, pixelWidth, pixelHeight);
    return false;
  }
  void spritePiece(Rect, const ScreenPlace&, Color) override {}
  TextExtent measureText(const TextMesh&, float, float) override { return {}; }
  void text(const ScreenPlace&, Color) override {}
  void particle(const SpriteCatalog*, const SpriteInfo* info, bool, const ScreenPlace& place,
                Color) override {
    add(info, place.width, place.height);
  }

 private:
  void add(const SpriteInfo* info, float pixelWidth, float pixelHeight) {
    if (!info) return;
    // Duplicates are judged by the side to rasterise at, not the size drawn: two draws of a sprite
    // whose sizes lead to the same side are listed once.
    const PlannedPicture p{info->name, rasterSize(rasterNeed(pixelWidth, pixelHeight)), true};
    if (std::find(pictures.begin(), pictures.end(), p) == pictures.end()) pictures.push_back(p);
  }
};

}  // namespace

std::vector<PlannedPicture> framePictures(Engine& engine) {
  PicturesAskedFor asked;
  std::vector<DrawItem> items;
  drawScene(engine, items, asked);
  return std::move(asked.pictures);
}

int shipPictures(const std::vector<PlannedPicture>& pictures, const SpriteCatalog& catalog,
                 const fs::path& root, std::vector<std::string>& problems) {
  std::error_code ec;
  // Empties the whole folder, so `root` must hold nothing else worth keeping. Otherwise files for
  // SVG texts or sizes no longer in use would stay among the new ones.
  fs::remove_all(root, ec);
  DiskPictures disk(root, UINT64_MAX);
  int written = 0;
  for (const PlannedPicture& p : pictures) {
    const SpriteInfo* info = catalog.find(p.sprite);
    if (!info) continue;
    int width = 0, height = 0;
    rasterBox(info->size, p.side, width, height);
    const fs::path file = fs::path(catalog.folder) / info->file;
    std::string svg, error;
    if (!readWholeFile(file.string(), svg)) {
      problems.push_back(file.string() + ": the file cannot be read");
      continue;
    }
    const SurfacePtr surface = rasteriseSvg(svg, width, height, error);
    if (!surface) {
      problems.push_back(file.string() + ": " + error);
      continue;
    }
    // Hashing the SVG text ties the file to its content: once the SVG is edited, its hash changes
    // and a lookup no longer asks for this file.
    disk.save(contentHash(svg), width, height, *surface);
    // A folder that cannot be written would fail for the remaining pictures too, so the run ends
    // with one problem line and the count reached before this picture.
    if (!disk.writable()) {
      problems.push_back(disk.takeProblem());
      return written;
    }
    ++written;
  }
  return written;
}

}  // namespace bake
