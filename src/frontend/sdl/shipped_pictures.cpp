#include "frontend/sdl/shipped_pictures.hpp"

#include <system_error>
#include <utility>

#include "frontend/sdl/picture_cache.hpp"
#include "frontend/sdl/picture_cache_disk.hpp"
#include "frontend/sdl/picture_cache_plan.hpp"
#include "frontend/sdl/picture_workers.hpp"

namespace bake {

namespace fs = std::filesystem;

ShippedPictures::ShippedPictures(const fs::path& root) : folder_(root / pictureFolderName()) {
  std::error_code ec;
  present_ = fs::is_directory(folder_, ec);
  if (!present_ && fs::is_directory(root, ec))
    noteOnce("", "the pictures shipped in \"" + root.string() +
                     "\" are for another SVG reader or file format (this build reads \"" +
                     folder_.filename().string() + "\"); they are rasterised as they are needed");
}

bool ShippedPictures::read(std::uint64_t hash, int width, int height,
                           std::vector<std::uint32_t>& runs, std::uint32_t& format) const {
  if (!present_) return false;
  const fs::path file = folder_ / pictureFileName(hash, width, height);
  if (readPictureFile(file, hash, width, height, runs, format)) return true;
  std::error_code ec;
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
  if (fs::is_regular_file(binary.parent_path() / "CMakeCache.txt", ec) &&
      fs::is_directory(beside, ec))
    return beside;
  return {};
}

int shipScenePictures(const nlohmann::json& scene, const SpriteCatalog& catalog,
                      const std::vector<Vec2>& screens, const fs::path& root,
                      std::vector<std::string>& problems) {
  std::error_code ec;
  fs::remove_all(root, ec);
  DiskPictures disk(root, UINT64_MAX);
  std::set<std::string> made;
  int written = 0;
  for (const Vec2 screen : screens) {
    for (const PlannedPicture& p : scenePictures(scene, catalog, screen)) {
      if (!p.active) continue;
      const SpriteInfo* info = catalog.find(p.sprite);
      int width = 0, height = 0;
      rasterBox(info->size, p.side, width, height);
      if (!made.insert(p.sprite + "@" + std::to_string(p.side)).second) continue;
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
      disk.save(contentHash(svg), width, height, *surface);
      if (!disk.writable()) {
        problems.push_back(disk.takeProblem());
        return written;
      }
      ++written;
    }
  }
  return written;
}

}  // namespace bake
