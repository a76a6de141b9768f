#include "frontend/sdl/picture_cache_disk.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>
#include <utility>

#include "frontend/sdl/image_library.hpp"
#include "frontend/sdl/shipped_pictures.hpp"
#include "platform/core/temporary_file.hpp"

namespace bake {

namespace {

constexpr char kMagic[4] = {'B', 'K', 'P', 'X'};
// 2: the checksum covers the header too.
constexpr std::uint32_t kFormatVersion = 2;
constexpr char kFolderPrefix[] = "pictures-v";
// Temporary files are "<picture file>.tmp-XXXXXXXX".
constexpr char kTemporaryMarker[] = ".tmp-";
// A save writes its temporary file in well under a second; one older than this was left by a
// run that was killed (another copy of the game may be saving into the same folder).
constexpr std::chrono::seconds kStaleTemporaryAge{60};

struct Header {
  char magic[4];
  std::uint32_t version;
  std::uint32_t width;
  std::uint32_t height;
  std::uint32_t format;
  std::uint32_t reserved;
  std::uint64_t hash;
  std::uint64_t words;  // of run-length data after the header
  std::uint64_t checksum;
};
static_assert(sizeof(Header) == 48);

// FNV-1a over the header (its checksum taken as zero) and then the runs, a word at a time: any one
// word changed, anywhere in the file, changes it.
std::uint64_t checksumOf(const Header& header, const std::vector<std::uint32_t>& runs) {
  Header zeroed = header;
  zeroed.checksum = 0;
  std::uint32_t words[sizeof zeroed / sizeof(std::uint32_t)];
  std::memcpy(words, &zeroed, sizeof words);
  std::uint64_t h = 1469598103934665603ULL;
  auto add = [&h](std::uint32_t word) {
    h ^= word;
    h *= 1099511628211ULL;
  };
  for (const std::uint32_t w : words) add(w);
  for (const std::uint32_t w : runs) add(w);
  return h;
}

// The header is this file's picture, and its run count is a possible one: never more runs than
// pixels, so a damaged count cannot ask for a huge buffer.
// The header is of this picture asked for at width x height: its size as made is at most that.
bool headerFits(const Header& h, std::uint64_t hash, int width, int height) {
  const std::uint64_t pixels = static_cast<std::uint64_t>(h.width) * h.height;
  return std::memcmp(h.magic, kMagic, 4) == 0 && h.version == kFormatVersion && h.hash == hash &&
         h.width != 0 && h.width <= static_cast<std::uint32_t>(width) && h.height != 0 &&
         h.height <= static_cast<std::uint32_t>(height) && h.words != 0 && h.words <= 2 * pixels &&
         h.words % 2 == 0;
}

bool writeAll(int fd, const void* data, std::size_t size) {
  const char* at = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, at, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    at += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

std::string hex(std::uint64_t v) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
  return text;
}

}  // namespace

std::string pictureFolderName() {
  std::string error;  // without SDL_image nothing is rasterised, so nothing is written here
  const ImageLibrary* image = ImageLibrary::get(error);
  if (!image) return kFolderPrefix + std::to_string(kFormatVersion) + "-svgnone";
  const SDL_version* v = image->Linked_Version();
  return kFolderPrefix + std::to_string(kFormatVersion) + "-svg" + std::to_string(v->major) + "." +
         std::to_string(v->minor) + "." + std::to_string(v->patch);
}

std::uint64_t contentHash(const std::string& text) {
  std::uint64_t h = 1469598103934665603ULL;
  for (const char c : text) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ULL;
  }
  return h;
}

std::filesystem::path defaultCacheFolder() {
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  if (xdg && *xdg == '/') return std::filesystem::path(xdg) / "bakeshop";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::filesystem::path(home) / ".cache" / "bakeshop";
  return {};
}

std::vector<std::uint32_t> encodeRuns(const SDL_Surface& s) {
  std::vector<std::uint32_t> out;
  if (s.format->BytesPerPixel != 4) return out;
  for (int y = 0; y < s.h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        static_cast<const Uint8*>(s.pixels) + static_cast<std::ptrdiff_t>(y) * s.pitch);
    int x = 0;
    while (x < s.w) {
      const std::uint32_t pixel = row[x];
      int end = x + 1;
      while (end < s.w && row[end] == pixel) ++end;
      // A run that reaches the row's end goes on into the next row when the colour does.
      if (!out.empty() && x == 0 && out[out.size() - 1] == pixel) {
        out[out.size() - 2] += static_cast<std::uint32_t>(end);
      } else {
        out.push_back(static_cast<std::uint32_t>(end - x));
        out.push_back(pixel);
      }
      x = end;
    }
  }
  return out;
}

SurfacePtr decodeRuns(const std::uint32_t* runs, std::size_t words, int width, int height,
                      std::uint32_t format, const SDL_Rect* part) {
  if (width <= 0 || height <= 0 || words % 2 != 0) return nullptr;
  const SDL_Rect whole{0, 0, width, height};
  const SDL_Rect cut = part ? *part : whole;
  if (cut.x < 0 || cut.y < 0 || cut.w <= 0 || cut.h <= 0 || cut.x + cut.w > width ||
      cut.y + cut.h > height)
    return nullptr;
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, cut.w, cut.h, 32, format));
  if (!s || s->format->BytesPerPixel != 4 || s->pitch != cut.w * 4) return nullptr;
  const std::size_t w = static_cast<std::size_t>(width);
  const std::size_t total = w * static_cast<std::size_t>(height);
  auto* pixels = static_cast<std::uint32_t*>(s->pixels);
  std::size_t at = 0;
  if (cut.x == 0 && cut.y == 0 && cut.w == width && cut.h == height) {
    for (std::size_t i = 0; i < words; i += 2) {
      const std::uint32_t count = runs[i];
      if (count == 0 || count > total - at) return nullptr;
      std::fill(pixels + at, pixels + at + count, runs[i + 1]);
      at += count;
    }
    return at == total ? std::move(s) : nullptr;
  }
  // The runs cover the picture row after row; only those between the part's first and last
  // pixel are looked into, row by row (`rowStart` only moves on).
  const std::size_t first = static_cast<std::size_t>(cut.y) * w + static_cast<std::size_t>(cut.x);
  const std::size_t last =
      static_cast<std::size_t>(cut.y + cut.h - 1) * w + static_cast<std::size_t>(cut.x + cut.w);
  const std::size_t left = static_cast<std::size_t>(cut.x);
  const std::size_t right = left + static_cast<std::size_t>(cut.w);
  const std::size_t partWidth = static_cast<std::size_t>(cut.w);
  std::uint32_t* row = pixels;  // the part's row of `rowStart`, once there
  std::size_t rowStart = first - left;
  for (std::size_t i = 0; i < words; i += 2) {
    const std::uint32_t count = runs[i];
    if (count == 0 || count > total - at) return nullptr;
    const std::size_t end = at + count;
    std::size_t from = std::max(at, first);
    const std::size_t stop = std::min(end, last);
    while (from < stop) {
      if (from >= rowStart + w) {
        const std::size_t rows = (from - rowStart) / w;
        rowStart += rows * w;
        row += rows * partWidth;
      }
      const std::size_t to = std::min(stop, rowStart + w);
      const std::size_t x0 = std::max(from - rowStart, left);
      const std::size_t x1 = std::min(to - rowStart, right);
      if (x0 < x1) std::fill(row + (x0 - left), row + (x1 - left), runs[i + 1]);
      from = to;
    }
    at = end;
  }
  if (at != total) return nullptr;
  return s;
}

DiskPictures::DiskPictures(const std::filesystem::path& cacheFolder, std::uint64_t capBytes)
    : folder_(cacheFolder / pictureFolderName()), capBytes_(capBytes) {}

std::string pictureFileName(std::uint64_t hash, int width, int height) {
  return hex(hash) + "-" + std::to_string(width) + "x" + std::to_string(height) + ".px";
}

std::filesystem::path DiskPictures::fileOf(std::uint64_t hash, int width, int height) const {
  return folder_ / pictureFileName(hash, width, height);
}

bool readPictureFile(const std::filesystem::path& file, std::uint64_t hash, int width, int height,
                     PictureRuns& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  Header h{};
  if (!in.read(reinterpret_cast<char*>(&h), sizeof h) || !headerFits(h, hash, width, height))
    return false;
  std::vector<std::uint32_t>& runs = out.runs;
  runs.resize(h.words);
  if (!in.read(reinterpret_cast<char*>(runs.data()),
               static_cast<std::streamsize>(runs.size() * sizeof(std::uint32_t))))
    return false;
  if (in.peek() != std::char_traits<char>::eof()) return false;  // longer than it says
  if (checksumOf(h, runs) != h.checksum) return false;
  // The runs cover the picture as made exactly (files of earlier builds named a picture made a
  // pixel narrower by the size asked for, and were never read back).
  std::uint64_t covered = 0;
  for (std::size_t i = 0; i < runs.size(); i += 2) covered += runs[i];
  if (covered != static_cast<std::uint64_t>(h.width) * h.height) return false;
  out.format = h.format;
  out.width = static_cast<int>(h.width);
  out.height = static_cast<int>(h.height);
  return true;
}

bool pictureFileLooksComplete(const std::filesystem::path& file, std::uint64_t hash, int width,
                              int height) {
  std::ifstream in(file, std::ios::binary);
  Header h{};
  if (!in.read(reinterpret_cast<char*>(&h), sizeof h) || !headerFits(h, hash, width, height))
    return false;
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  return !ec && size == sizeof h + h.words * sizeof(std::uint32_t);
}

bool DiskPictures::readWhole(std::uint64_t hash, int width, int height, PictureRuns& out) const {
  return readPictureFile(fileOf(hash, width, height), hash, width, height, out);
}

bool DiskPictures::has(std::uint64_t hash, int width, int height) const {
  PictureRuns file;
  return readWhole(hash, width, height, file) ||
         (shipped_ && shipped_->read(hash, width, height, file));
}

bool DiskPictures::looksComplete(std::uint64_t hash, int width, int height) const {
  return pictureFileLooksComplete(fileOf(hash, width, height), hash, width, height) ||
         (shipped_ && shipped_->looksComplete(hash, width, height));
}

SurfacePtr DiskPictures::load(std::uint64_t hash, int width, int height, const SDL_Rect* part,
                              SDL_Rect* made) const {
  PictureRuns file;
  const bool own = readWhole(hash, width, height, file);
  if (!own && !(shipped_ && shipped_->read(hash, width, height, file))) return nullptr;
  // A part asked for in the size asked for is cut to the picture as made.
  const SDL_Rect whole{0, 0, file.width, file.height};
  SDL_Rect cut = whole;
  if (part && !SDL_IntersectRect(part, &whole, &cut)) return nullptr;
  SurfacePtr s =
      decodeRuns(file.runs.data(), file.runs.size(), file.width, file.height, file.format, &cut);
  if (made) *made = whole;
  // Used now: the last to go when the cache is trimmed to its cap (a shipped file is never
  // written).
  std::error_code ec;
  if (s && own)
    std::filesystem::last_write_time(fileOf(hash, width, height),
                                     std::filesystem::file_time_type::clock::now(), ec);
  return s;
}

void DiskPictures::save(std::uint64_t hash, int width, int height, const SDL_Surface& surface) {
  if (!writable_.load() || surface.w > width || surface.h > height) return;
  const std::vector<std::uint32_t> runs = encodeRuns(surface);
  if (runs.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  if (ec) {
    fail("cannot make the folder (" + ec.message() + ")");
    return;
  }
  Header h{};
  std::memcpy(h.magic, kMagic, 4);
  h.version = kFormatVersion;
  h.width = static_cast<std::uint32_t>(surface.w);  // as made; the name says the size asked for
  h.height = static_cast<std::uint32_t>(surface.h);
  h.format = surface.format->format;
  h.hash = hash;
  h.words = runs.size();
  h.checksum = checksumOf(h, runs);

  const std::filesystem::path target = fileOf(hash, width, height);
  TemporaryFile temp = createTemporaryBeside(target, kTemporaryMarker);
  if (temp.fd < 0) {
    fail(temp.error);
    return;
  }
  bool written = writeAll(temp.fd, &h, sizeof h) &&
                 writeAll(temp.fd, runs.data(), runs.size() * sizeof(std::uint32_t));
  std::string why = written ? "" : std::strerror(errno);
  if (::close(temp.fd) != 0 && written) {
    written = false;
    why = std::strerror(errno);
  }
  if (!written) {
    std::filesystem::remove(temp.path, ec);
    fail("cannot write " + temp.path.filename().string() + " (" + why + ")");
    return;
  }
  std::filesystem::rename(temp.path, target, ec);
  if (ec) {
    std::error_code ignored;
    std::filesystem::remove(temp.path, ignored);
    fail("cannot rename " + temp.path.filename().string() + " (" + ec.message() + ")");
    return;
  }
  const std::uint64_t size = sizeof h + runs.size() * sizeof(std::uint32_t);
  if (bytes_.fetch_add(size) + size > capBytes_) trimToCap();
}

void DiskPictures::tidy() {
  std::error_code ec;
  const std::filesystem::path parent = folder_.parent_path();
  for (std::filesystem::directory_iterator it(parent, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code entryError;
    if (name.rfind(kFolderPrefix, 0) != 0 || name == folder_.filename().string() ||
        !std::filesystem::is_directory(it->symlink_status(entryError)))
      continue;
    std::filesystem::remove_all(it->path(), entryError);
  }
  removeStaleTemporaries(
      folder_,
      [](const std::string& name) { return name.find(kTemporaryMarker) != std::string::npos; },
      kStaleTemporaryAge);
  trimToCap();
}

void DiskPictures::trimToCap() {
  std::unique_lock<std::mutex> lock(trimMutex_, std::try_to_lock);
  if (!lock.owns_lock()) return;  // another thread is trimming
  struct Kept {
    std::filesystem::file_time_type used;
    std::uintmax_t size;
    std::filesystem::path path;
  };
  std::vector<Kept> files;
  std::uint64_t total = 0;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end;
       it.increment(ec)) {
    std::error_code entryError;
    if (it->path().extension() != ".px" || !it->is_regular_file(entryError)) continue;
    Kept k{it->last_write_time(entryError), it->file_size(entryError), it->path()};
    if (entryError) continue;
    total += k.size;
    files.push_back(std::move(k));
  }
  if (total > capBytes_) {
    // The least recently used go first, down to three quarters of the cap, so that a run that
    // keeps adding pictures does not scan the folder again at every one.
    std::sort(files.begin(), files.end(),
              [](const Kept& a, const Kept& b) { return a.used < b.used; });
    for (const Kept& k : files) {
      if (total <= capBytes_ / 4 * 3) break;
      std::error_code removeError;
      if (std::filesystem::remove(k.path, removeError)) total -= k.size;
    }
  }
  bytes_.store(total);
}

void DiskPictures::fail(const std::string& what) {
  writable_.store(false);
  std::lock_guard<std::mutex> lock(problemMutex_);
  if (problem_.empty() && !problemTaken_)
    problem_ = "picture cache folder \"" + folder_.string() + "\": " + what +
               "; pictures are rasterised again in every run";
}

std::string DiskPictures::takeProblem() {
  std::lock_guard<std::mutex> lock(problemMutex_);
  if (problem_.empty()) return {};
  problemTaken_ = true;
  return std::exchange(problem_, {});
}

}  // namespace bake
