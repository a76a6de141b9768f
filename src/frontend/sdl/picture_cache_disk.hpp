// Rasterised pictures kept between runs, in the user's cache folder, so that a later run reads
// the pixels back instead of rasterising the SVG again. One file per picture and pixel size,
// named after the SVG text's hash and the size; the folder's name carries the file format's
// version and the SVG reader's, so a change of either starts a fresh folder.
//
// A file holds a short header (size, pixel format, a checksum of the header and the pixels) and
// the pixels run-length coded: the art is flat colour, so a picture takes about a tenth of its raw
// size. Files are written to a temporary file of a random name, created new (never through a
// link), and renamed, so a reader never sees half a file; a file that is truncated, damaged
// anywhere or of another size is not used, and is written again. Every method may be called from
// any thread.
//
// The folder is kept under a cap (kCapBytes): past it, the pictures used longest ago go (a
// picture read back counts as used). tidy(), once at the start of a run, also removes the folders
// of other format or SVG reader versions and the temporary files of runs that were killed.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "frontend/sdl/sdl_handles.hpp"

namespace bake {

// 64-bit FNV-1a of the text: the picture's content key.
std::uint64_t contentHash(const std::string& text);

// "$XDG_CACHE_HOME/bakeshop", else "$HOME/.cache/bakeshop"; empty when neither is set.
std::filesystem::path defaultCacheFolder();

// The pixels of a 32-bit surface, run-length coded (pairs of count and pixel), and back. decode
// returns null when the data are not exactly width x height pixels. With `part` (inside the
// picture) it makes only that part of the picture, a surface of the part's size, skipping the
// runs outside it; the runs are checked all the same.
std::vector<std::uint32_t> encodeRuns(const SDL_Surface& surface);
SurfacePtr decodeRuns(const std::uint32_t* runs, std::size_t words, int width, int height,
                      std::uint32_t format, const SDL_Rect* part = nullptr);

// The subfolder of a cache folder that this build's pictures go in: the file format's version
// and the SVG reader's.
std::string pictureFolderName();
// A picture file's pixels as read: the runs, their pixel format and the picture's size as it was
// made. The SVG reader keeps a picture's proportions, so a picture asked for at width x height
// may come a pixel or so narrower or shorter; the file is named for the size asked for.
struct PictureRuns {
  std::vector<std::uint32_t> runs;
  std::uint32_t format = 0;
  int width = 0, height = 0;
};
// A picture file's runs, when the file is whole, is this picture's (hash, and the size asked for
// in its name), its runs cover the picture exactly and its checksum holds.
bool readPictureFile(const std::filesystem::path& file, std::uint64_t hash, int width, int height,
                     PictureRuns& out);
// Quicker: the file's header is this picture's and the file has the length it gives.
bool pictureFileLooksComplete(const std::filesystem::path& file, std::uint64_t hash, int width,
                              int height);
// "<hash>-<width>x<height>.px"
std::string pictureFileName(std::uint64_t hash, int width, int height);

class ShippedPictures;

class DiskPictures {
 public:
  // The whole game's pictures take 19 MB at 720p and 28 MB at 1080p: the cap holds every
  // picture of the game at both, so a player who changes between them rasterises nothing again.
  static constexpr std::uint64_t kCapBytes = std::uint64_t{64} << 20;

  // Pictures go in a subfolder of `cacheFolder`, made when the first one is written.
  explicit DiskPictures(const std::filesystem::path& cacheFolder,
                        std::uint64_t capBytes = kCapBytes);

  // The picture saved for this SVG text's hash and the size it was asked for at; null when there
  // is none or the file is not a good one. With `part`, only that part of it (see decodeRuns; cut
  // to the picture as made, which `made` gets the size of); the whole file is checked.
  SurfacePtr load(std::uint64_t hash, int width, int height, const SDL_Rect* part = nullptr,
                  SDL_Rect* made = nullptr) const;
  // A good file is there: header and checksum verified (the whole file is read).
  bool has(std::uint64_t hash, int width, int height) const;
  // Quicker: the header is this picture's and the file has the length it gives.
  bool looksComplete(std::uint64_t hash, int width, int height) const;
  // Saves a picture made for the size width x height (the surface may be a pixel less). When the
  // folder cannot be written, saving stops for the rest of the run and problem() says why (once).
  void save(std::uint64_t hash, int width, int height, const SDL_Surface& surface);
  // Removes other versions' folders and stale temporary files, and trims the folder to the cap.
  void tidy();
  bool writable() const { return writable_.load(); }
  // The first problem met, once: a line for the log, then empty.
  std::string takeProblem();

  // Pictures shipped with the game, read when this folder has no good file for a picture. Set
  // before any picture is asked for.
  void useShipped(std::shared_ptr<ShippedPictures> shipped) { shipped_ = std::move(shipped); }
  ShippedPictures* shipped() const { return shipped_.get(); }

  const std::filesystem::path& folder() const { return folder_; }
  std::filesystem::path fileOf(std::uint64_t hash, int width, int height) const;

 private:
  void fail(const std::string& what);
  bool readWhole(std::uint64_t hash, int width, int height, PictureRuns& out) const;
  void trimToCap();

  std::filesystem::path folder_;
  std::shared_ptr<ShippedPictures> shipped_;
  std::uint64_t capBytes_;
  std::atomic<bool> writable_{true};
  std::atomic<std::uint64_t> bytes_{0};  // the folder's pictures, as last counted and since saved
  std::mutex trimMutex_;
  std::mutex problemMutex_;
  std::string problem_;
  bool problemTaken_ = false;
};

}  // namespace bake
