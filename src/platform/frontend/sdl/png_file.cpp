/*
 * Writes an SDL surface as a PNG by way of a temporary file next to the target. The picture is
 * encoded and closed there, then renamed over the target, so a reader sees the old file or the
 * finished new one. When a step fails, the temporary is removed, an existing target stays as it
 * was, and `error` says why.
 */
#include "platform/frontend/sdl/png_file.hpp"

#include <SDL_image.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

namespace bake {

namespace {

constexpr int kNameAttempts = 16;

std::string randomLetters(std::size_t n) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz";
  std::random_device device;
  // The array is 26 letters and a closing zero, so sizeof is 27 and the highest index drawn is 25.
  std::uniform_int_distribution<std::size_t> pick(0, sizeof(kLetters) - 2);
  std::string s(n, 'a');
  for (char& c : s) c = kLetters[pick(device)];
  return s;
}

// A new file "PATH.tmp-XXXXXXXX" opened for writing; -1 (with `error`) when none can be made.
int createTemporary(const std::string& path, std::string& tmp, std::string& error) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    tmp = path + ".tmp-" + randomLetters(8);
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) return fd;
    // Only a taken name deserves another try; a missing directory or a denied write would fail the
    // same way again.
    if (errno != EEXIST) {
      error =
          "cannot write \"" + path + "\": cannot create " + tmp + " (" + std::strerror(errno) + ")";
      return -1;
    }
  }
  error = "cannot write \"" + path + "\": every temporary name tried is taken";
  return -1;
}

}  // namespace

bool writePngFile(SDL_Surface* picture, const std::string& path, std::string& error) {
  std::string tmp;
  const int fd = createTemporary(path, tmp, error);
  if (fd < 0) return false;
  FILE* file = ::fdopen(fd, "wb");
  if (!file) {
    error = "cannot write \"" + path + "\": " + std::strerror(errno);
    ::close(fd);
    ::unlink(tmp.c_str());
    return false;
  }
  // SDL_TRUE makes the stream own `file`, so SDL_RWclose closes both; if no stream is made, `file`
  // is still ours to close.
  SDL_RWops* out = SDL_RWFromFP(file, SDL_TRUE);
  if (!out) {
    error = "cannot write \"" + path + "\": " + SDL_GetError();
    std::fclose(file);
    ::unlink(tmp.c_str());
    return false;
  }
  // The stream is closed here, not by the encoder, so that a failed close (a full disk) counts.
  const bool encoded = IMG_SavePNG_RW(picture, out, 0) == 0;
  if (!encoded) error = "cannot write \"" + path + "\": " + IMG_GetError();
  const bool closed = SDL_RWclose(out) == 0;
  if (encoded && !closed) error = "cannot write \"" + path + "\": " + SDL_GetError();
  if (!encoded || !closed) {
    ::unlink(tmp.c_str());
    return false;
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    error = "cannot write \"" + path + "\": " + std::strerror(errno);
    ::unlink(tmp.c_str());
    return false;
  }
  return true;
}

}  // namespace bake
