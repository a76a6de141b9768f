/*
 * Turns a rasterised surface into a small checked file and back. Saving goes from encodeRuns
 * through a checksum and header into a temporary file that is then renamed; loading checks the
 * header, the length and the checksum before decodeRuns rebuilds a surface. A load that fails at
 * any step gives null, so the caller sees the same result as for an absent picture. The first
 * failed write turns saving off through an atomic flag, and its message waits under a mutex until
 * takeProblem collects it.
 */
#include "platform/frontend/sdl/picture_cache_disk.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>
#include <utility>

#include <SDL_image.h>

namespace bake {

namespace {

constexpr char kMagic[4] = {'B', 'K', 'P', 'X'};
// Part of both the folder name and each header. Raise it whenever Header or the run coding
// changes, so that older files are passed over.
constexpr std::uint32_t kFormatVersion = 1;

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
// The struct is written and read as raw bytes, so padding would change the file: six 4-byte fields
// and three 8-byte ones make exactly 48.
static_assert(sizeof(Header) == 48);

// Mixes in whole 32-bit words, not bytes. The multiplication wraps modulo 2^64, and the order of
// the words affects the result.
std::uint64_t checksumOf(const std::uint32_t* words, std::size_t n) {
  std::uint64_t h = 1469598103934665603ULL;
  for (std::size_t i = 0; i < n; ++i) {
    h ^= words[i];
    h *= 1099511628211ULL;
  }
  return h;
}

std::string hex(std::uint64_t v) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
  return text;
}

std::string versionedName() {
  // The version of the library loaded at run time, not of the headers compiled against, since that
  // one draws the pixels.
  const SDL_version* v = IMG_Linked_Version();
  return "pictures-v" + std::to_string(kFormatVersion) + "-svg" + std::to_string(v->major) + "." +
         std::to_string(v->minor) + "." + std::to_string(v->patch);
}

}  // namespace

std::uint64_t contentHash(const std::string& text) {
  std::uint64_t h = 1469598103934665603ULL;
  for (const char c : text) {
    // Without the cast, a signed char of 0x80 or more would sign-extend and give another hash on
    // platforms where char is unsigned.
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ULL;
  }
  return h;
}

std::filesystem::path defaultCacheFolder() {
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  // A relative path is ignored and HOME is tried instead.
  if (xdg && *xdg == '/') return std::filesystem::path(xdg) / "bakeshop";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::filesystem::path(home) / ".cache" / "bakeshop";
  return {};
}

// Example: a 4x2 surface of colour A whose last pixel is B gives 4,A for the first row. The second
// row's three A pixels extend that run, so the result is 7,A,1,B. Other than 4-byte pixels give an
// empty result.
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
        // x is 0 here, so end is the length of the run.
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
                      std::uint32_t format) {
  if (width <= 0 || height <= 0 || words % 2 != 0) return nullptr;
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format));
  // The fill below treats the pixels as one unbroken array, which holds only when rows have no
  // padding.
  if (!s || s->format->BytesPerPixel != 4 || s->pitch != width * 4) return nullptr;
  const std::size_t total = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  auto* pixels = static_cast<std::uint32_t*>(s->pixels);
  std::size_t at = 0;
  for (std::size_t i = 0; i < words; i += 2) {
    const std::uint32_t count = runs[i];
    // at never exceeds total, so the subtraction cannot wrap, and the check comes before the write
    // it guards.
    if (count == 0 || count > total - at) return nullptr;
    std::fill(pixels + at, pixels + at + count, runs[i + 1]);
    at += count;
  }
  if (at != total) return nullptr;
  return s;
}

DiskPictures::DiskPictures(const std::filesystem::path& cacheFolder)
    : folder_(cacheFolder / versionedName()) {}

std::filesystem::path DiskPictures::fileOf(std::uint64_t hash, int width, int height) const {
  // Hash 255 at 64x32 gives "00000000000000ff-64x32.px".
  return folder_ / (hex(hash) + "-" + std::to_string(width) + "x" + std::to_string(height) + ".px");
}

// Looks only for the file and does not check its content, so load may still return null. A file
// system error counts as absent.
bool DiskPictures::has(std::uint64_t hash, int width, int height) const {
  std::error_code ec;
  return std::filesystem::is_regular_file(fileOf(hash, width, height), ec);
}

SurfacePtr DiskPictures::load(std::uint64_t hash, int width, int height) const {
  std::ifstream in(fileOf(hash, width, height), std::ios::binary);
  if (!in) return nullptr;
  Header h{};
  if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return nullptr;
  if (std::memcmp(h.magic, kMagic, 4) != 0 || h.version != kFormatVersion || h.hash != hash ||
      h.width != static_cast<std::uint32_t>(width) ||
      h.height != static_cast<std::uint32_t>(height))
    return nullptr;
  // Never more runs than pixels: a damaged count cannot ask for a huge buffer.
  const std::uint64_t pixels =
      static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
  if (h.words == 0 || h.words > 2 * pixels || h.words % 2 != 0) return nullptr;
  std::vector<std::uint32_t> runs(h.words);
  if (!in.read(reinterpret_cast<char*>(runs.data()),
               static_cast<std::streamsize>(runs.size() * sizeof(std::uint32_t))))
    return nullptr;
  if (in.peek() != std::char_traits<char>::eof()) return nullptr;  // longer than it says
  if (checksumOf(runs.data(), runs.size()) != h.checksum) return nullptr;
  return decodeRuns(runs.data(), runs.size(), width, height, h.format);
}

// Width and height must be the surface's own: the header records the arguments, while the runs
// cover the surface's actual pixels.
void DiskPictures::save(std::uint64_t hash, int width, int height, const SDL_Surface& surface) {
  if (!writable_.load()) return;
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
  h.width = static_cast<std::uint32_t>(width);
  h.height = static_cast<std::uint32_t>(height);
  h.format = surface.format->format;
  h.hash = hash;
  h.words = runs.size();
  h.checksum = checksumOf(runs.data(), runs.size());

  const std::filesystem::path target = fileOf(hash, width, height);
  // The process id and the atomic serial keep processes and threads that save the same picture
  // from sharing a temporary file. It sits beside the target, so the rename stays within one file
  // system.
  const std::filesystem::path temp =
      target.string() + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(++tempSerial_);
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (out) {
      out.write(reinterpret_cast<const char*>(&h), sizeof h);
      out.write(reinterpret_cast<const char*>(runs.data()),
                static_cast<std::streamsize>(runs.size() * sizeof(std::uint32_t)));
      out.flush();
    }
    if (!out) {
      // Read before close and remove, which may change errno.
      const std::string why = std::strerror(errno);
      out.close();
      std::filesystem::remove(temp, ec);
      fail("cannot write " + temp.filename().string() + " (" + why + ")");
      return;
    }
  }
  // The stream's scope has ended, so the file is closed before it takes its final name.
  std::filesystem::rename(temp, target, ec);
  if (ec) {
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    fail("cannot rename " + temp.filename().string() + " (" + ec.message() + ")");
  }
}

void DiskPictures::fail(const std::string& what) {
  writable_.store(false);
  std::lock_guard<std::mutex> lock(problemMutex_);
  // Threads already past the check in save can fail too; only the first message is kept, and none
  // after it has been taken.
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
