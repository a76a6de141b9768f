// The disk cache's files: what is saved comes back exactly, anything damaged is not used, the
// temporary files are the cache's own, and the folder holds only this version's pictures, under
// a cap.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "frontend/frontend_support.hpp"
#include "frontend/picture_files.hpp"
#include "frontend/sdl/picture_cache.hpp"
#include "frontend/sdl/picture_cache_disk.hpp"

namespace bake::test {
namespace {

namespace fs = std::filesystem;

TEST(DiskPictures, GiveBackTheSavedPixelsAndIgnoreADamagedFileUntilItIsWrittenAgain) {
  TempFolder cache;
  DiskPictures disk(cache.path());
  const SurfacePtr picture = circle(96);
  ASSERT_TRUE(picture);
  const std::uint64_t hash = 0x1234abcdULL;
  EXPECT_FALSE(disk.load(hash, 96, 96));  // nothing there yet
  disk.save(hash, 96, 96, *picture);
  const fs::path file = disk.fileOf(hash, 96, 96);
  ASSERT_TRUE(fs::is_regular_file(file));
  EXPECT_LT(fs::file_size(file), static_cast<std::uintmax_t>(96 * 96 * 4));  // coded runs
  SurfacePtr back = disk.load(hash, 96, 96);
  ASSERT_TRUE(back);
  EXPECT_TRUE(samePixels(*back, *picture));
  EXPECT_FALSE(disk.load(hash, 96, 95));      // another size is another picture
  EXPECT_FALSE(disk.load(hash + 1, 96, 96));  // so is another text
  for (const auto& entry : fs::directory_iterator(disk.folder()))
    EXPECT_EQ(entry.path().extension(), ".px") << "left behind: " << entry.path();

  const std::string good = readFile(file);
  struct Damage {
    const char* what;
    std::function<std::string(std::string)> apply;
  };
  const std::vector<Damage> damages = {
      {"empty", [](std::string) { return std::string(); }},
      {"header only", [](std::string s) { return s.substr(0, 48); }},
      {"cut in half", [](std::string s) { return s.substr(0, s.size() / 2); }},
      {"one byte short", [](std::string s) { return s.substr(0, s.size() - 1); }},
      {"one byte more", [](std::string s) { return s + "x"; }},
      {"a pixel changed", [](std::string s) { return flipped(s, s.size() - 2); }},
      {"a run length changed", [](std::string s) { return flipped(s, 48); }},
      {"the size in the header changed", [](std::string s) { return flipped(s, 8); }},
      // Red and blue swapped (ARGB8888 read as ABGR8888), or no alpha at all (XRGB8888).
      {"a bit of the pixel format changed", [](std::string s) { return flipped(s, 18, 0x40); }},
      {"the pixel format's alpha cleared", [](std::string s) { return flipped(s, 17, 0x10); }},
      {"the reserved word changed", [](std::string s) { return flipped(s, 20); }},
      {"the checksum changed", [](std::string s) { return flipped(s, 40); }},
      {"not a picture file", [](std::string) { return std::string("hello, this is text"); }},
  };
  const SDL_Rect part{10, 20, 50, 40};
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    writeFile(file, d.apply(good));
    EXPECT_FALSE(disk.load(hash, 96, 96));
    EXPECT_FALSE(disk.load(hash, 96, 96, &part));  // a part of it is not used either
    EXPECT_FALSE(disk.has(hash, 96, 96));
    disk.save(hash, 96, 96, *picture);  // written again whole
    SurfacePtr again = disk.load(hash, 96, 96);
    ASSERT_TRUE(again);
    EXPECT_TRUE(samePixels(*again, *picture));
    EXPECT_TRUE(disk.has(hash, 96, 96));
  }
  EXPECT_TRUE(disk.writable());
  EXPECT_EQ(disk.takeProblem(), "");
}

TEST(DiskPictures, AFolderThatCannotBeMadeIsOneProblemAndNothingElse) {
  TempFolder home;
  home.write("cache", "a file where the cache folder would go");
  DiskPictures disk(home.path() / "cache");
  const SurfacePtr picture = circle(64);
  disk.save(1, 64, 64, *picture);
  disk.save(2, 64, 64, *picture);
  EXPECT_FALSE(disk.writable());
  EXPECT_FALSE(disk.load(1, 64, 64));
  const std::string problem = disk.takeProblem();
  EXPECT_NE(problem.find((home.path() / "cache").string()), std::string::npos) << problem;
  EXPECT_NE(problem.find("rasterised again"), std::string::npos) << problem;
  EXPECT_EQ(disk.takeProblem(), "");  // said once
}

TEST(DiskPictures, RunsDecodeToExactlyTheirPixelsOrNotAtAll) {
  const SurfacePtr picture = circle(48);
  const std::vector<std::uint32_t> runs = encodeRuns(*picture);
  ASSERT_FALSE(runs.empty());
  SurfacePtr back = decodeRuns(runs.data(), runs.size(), 48, 48, picture->format->format);
  ASSERT_TRUE(back);
  EXPECT_TRUE(samePixels(*back, *picture));

  struct Case {
    const char* what;
    std::vector<std::uint32_t> runs;
    int w, h;
  };
  const std::vector<Case> bad = {
      {"too few pixels", {3, 0xff0000ffu}, 2, 2},
      {"too many pixels", {5, 0xff0000ffu}, 2, 2},
      {"a run of none", {0, 1u, 4, 1u}, 2, 2},
      {"half a run", {4}, 2, 2},
      {"no size", {}, 0, 0},
  };
  for (const Case& c : bad) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(decodeRuns(c.runs.data(), c.runs.size(), c.w, c.h, SDL_PIXELFORMAT_RGBA32));
  }
  const std::vector<std::uint32_t> four = {4, 0x11223344u};
  SurfacePtr flat = decodeRuns(four.data(), four.size(), 2, 2, SDL_PIXELFORMAT_RGBA32);
  ASSERT_TRUE(flat);
  EXPECT_EQ(static_cast<const std::uint32_t*>(flat->pixels)[3], 0x11223344u);
}

// The part of a surface, copied.
SurfacePtr cutFrom(const SDL_Surface& whole, const SDL_Rect& part) {
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, part.w, part.h, 32, whole.format->format));
  for (int y = 0; y < part.h; ++y)
    std::memcpy(static_cast<Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch,
                static_cast<const Uint8*>(whole.pixels) +
                    static_cast<std::ptrdiff_t>(part.y + y) * whole.pitch + part.x * 4,
                static_cast<std::size_t>(part.w) * 4);
  return s;
}

// A part decoded from the runs, skipping those outside it, is that part of the whole picture,
// wherever it is: at the edges, a single row or column, a single pixel; runs that go on from
// one row into the next are cut where the part is. A part not inside the picture is not made.
TEST(DiskPictures, APartDecodedFromTheRunsIsThatPartOfTheWholePicture) {
  // The circle, and flat colour with runs that go on across rows, a stripe down its middle.
  SurfacePtr stripes(SDL_CreateRGBSurfaceWithFormat(0, 48, 40, 32, SDL_PIXELFORMAT_RGBA32));
  SDL_FillRect(stripes.get(), nullptr, 0xff3366ccu);
  const SDL_Rect stripe{20, 0, 3, 40};
  SDL_FillRect(stripes.get(), &stripe, 0xff00ff00u);
  const SDL_Rect band{0, 10, 48, 2};
  SDL_FillRect(stripes.get(), &band, 0x80ffffffu);
  for (SDL_Surface* picture : {circle(48).release(), stripes.release()}) {
    const SurfacePtr owned(picture);
    const int w = picture->w, h = picture->h;
    const std::uint32_t format = picture->format->format;
    const std::vector<std::uint32_t> runs = encodeRuns(*picture);
    const SDL_Rect parts[] = {
        {0, 0, w, h},         {0, 0, 1, 1},     {w - 1, h - 1, 1, 1}, {0, 11, w, 1},
        {30, 0, 1, h},        {w - 1, 0, 1, h}, {10, 12, 20, 7},      {w - 8, 5, 8, 30},
        {3, h - 8, w - 3, 8}, {0, 0, 5, h},     {1, 1, w - 2, h - 2}, {21, 9, 1, 4},
    };
    for (const SDL_Rect& part : parts) {
      SCOPED_TRACE(std::to_string(part.x) + "," + std::to_string(part.y) + " " +
                   std::to_string(part.w) + "x" + std::to_string(part.h));
      SurfacePtr got = decodeRuns(runs.data(), runs.size(), w, h, format, &part);
      ASSERT_TRUE(got);
      EXPECT_TRUE(samePixels(*got, *cutFrom(*picture, part)));
    }
    const SDL_Rect outside[] = {{w - 4, 0, 5, 1}, {0, h, 1, 1}, {-1, 0, 2, 2}, {0, 0, 0, 1}};
    for (const SDL_Rect& part : outside)
      EXPECT_FALSE(decodeRuns(runs.data(), runs.size(), w, h, format, &part));
    // Runs that do not add up to the picture are refused for a part too.
    EXPECT_FALSE(decodeRuns(runs.data(), runs.size() - 2, w, h, format, &parts[1]));
  }

  // From the disk: the part of the saved picture, and the file still whole.
  TempFolder cache;
  DiskPictures disk(cache.path());
  const SurfacePtr picture = circle(96);
  disk.save(5, 96, 96, *picture);
  const SDL_Rect part{7, 30, 60, 41};
  SurfacePtr back = disk.load(5, 96, 96, &part);
  ASSERT_TRUE(back);
  EXPECT_TRUE(samePixels(*back, *cutFrom(*picture, part)));
  SurfacePtr whole = disk.load(5, 96, 96);
  ASSERT_TRUE(whole);
  EXPECT_TRUE(samePixels(*whole, *picture));
}

// The names the cache used to write its temporary files at, all planted as links to an outside
// file: the picture still goes to the cache, and the outside file stays as it was.
TEST(DiskPictures, NeverWriteThroughALinkPlantedAtATemporaryName) {
  TempFolder cache;
  DiskPictures disk(cache.path());
  const SurfacePtr picture = circle(64);
  const fs::path file = disk.fileOf(7, 64, 64);
  fs::create_directories(disk.folder());
  const fs::path outside = cache.path() / "outside.txt";
  writeFile(outside, "a grown-up's file");
  for (int n = 1; n <= 4; ++n) {
    fs::create_symlink(
        outside, file.string() + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(n));
    fs::create_symlink(outside, file.string() + ".tmp-" + std::to_string(n));
  }
  for (int i = 0; i < 4; ++i) disk.save(7, 64, 64, *picture);
  EXPECT_EQ(readFile(outside), "a grown-up's file");
  SurfacePtr back = disk.load(7, 64, 64);
  ASSERT_TRUE(back);
  EXPECT_TRUE(samePixels(*back, *picture));
  EXPECT_TRUE(disk.writable());
  EXPECT_EQ(disk.takeProblem(), "");
}

// What earlier runs left: the temporary files of runs that were killed (once they are old enough
// not to be another copy's save in progress) and the folders of other versions go at the start;
// other files of the cache folder, links, and this version's pictures stay.
TEST(DiskPictures, TidyingRemovesWhatKilledRunsAndOtherVersionsLeft) {
  TempFolder cache;
  DiskPictures disk(cache.path());
  const SurfacePtr picture = circle(64);
  disk.save(1, 64, 64, *picture);
  const fs::path kept = disk.fileOf(1, 64, 64);
  const auto longAgo = fs::file_time_type::clock::now() - std::chrono::minutes(10);
  const fs::path stale = kept.string() + ".tmp-k1lled00";
  const fs::path fresh = disk.fileOf(2, 64, 64).string() + ".tmp-sav1ng00";
  writeFile(stale, "half a picture");
  writeFile(fresh, "half a picture");
  fs::last_write_time(stale, longAgo);
  fs::last_write_time(kept, longAgo);
  const fs::path older = cache.path() / "pictures-v1-svg2.6.0";
  const fs::path newer = cache.path() / "pictures-v9-svg9.0.0";
  cache.write("pictures-v1-svg2.6.0/0000000000000001-64x64.px", "old format");
  cache.write("pictures-v9-svg9.0.0/0000000000000001-64x64.px", "new format");
  cache.write("notes.txt", "not the cache's");
  fs::create_symlink(cache.path() / "notes.txt", cache.path() / "pictures-v0-link");

  disk.tidy();
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_FALSE(fs::exists(older));
  EXPECT_FALSE(fs::exists(newer));
  EXPECT_TRUE(fs::exists(fresh));
  EXPECT_TRUE(disk.load(1, 64, 64));
  EXPECT_EQ(readFile(cache.path() / "notes.txt"), "not the cache's");
  EXPECT_TRUE(fs::is_symlink(cache.path() / "pictures-v0-link"));
}

// Over its cap, the cache lets go of the pictures used longest ago: a picture read back counts
// as used, so an old one still shown stays and one not shown for longest goes.
TEST(DiskPictures, StayUnderTheirCapLettingGoOfThePicturesUsedLongestAgo) {
  TempFolder cache;
  const SurfacePtr picture = circle(64);
  std::uintmax_t one = 0;
  {
    DiskPictures probe(cache.path() / "probe");
    probe.save(1, 64, 64, *picture);
    one = fs::file_size(probe.fileOf(1, 64, 64));
  }
  // Room for four pictures; past it, trimmed to three.
  DiskPictures disk(cache.path() / "capped", one * 4 + one / 2);
  const auto now = fs::file_time_type::clock::now();
  for (std::uint64_t hash = 1; hash <= 4; ++hash) {
    disk.save(hash, 64, 64, *picture);
    fs::last_write_time(disk.fileOf(hash, 64, 64), now - std::chrono::hours(10 - hash));
  }
  ASSERT_TRUE(disk.load(1, 64, 64));  // the oldest, used again
  disk.save(5, 64, 64, *picture);     // one more than the cap holds
  std::vector<std::uint64_t> left;
  for (std::uint64_t hash = 1; hash <= 5; ++hash)
    if (fs::exists(disk.fileOf(hash, 64, 64))) left.push_back(hash);
  EXPECT_EQ(left, (std::vector<std::uint64_t>{1, 4, 5}));

  // A new run finds the folder over a smaller cap: trimmed at the start.
  DiskPictures smaller(cache.path() / "capped", one * 2 + one / 2);
  smaller.tidy();
  left.clear();
  for (std::uint64_t hash = 1; hash <= 5; ++hash)
    if (fs::exists(smaller.fileOf(hash, 64, 64))) left.push_back(hash);
  EXPECT_EQ(left.size(), 1u);
}

}  // namespace
}  // namespace bake::test
