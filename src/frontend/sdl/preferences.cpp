// Where the window keeps saved progress, by the XDG base-directory rules: $XDG_DATA_HOME when it
// is an absolute path, else $HOME/.local/share, each with the folder "bakeshop/bakeshop" in it
// (where SDL_GetPrefPath has always put it, so earlier progress is found); then the folder SDL
// gives (the platform's own answer). The first that can be made and written to is used.
#include <SDL.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "frontend/sdl/sdl_frontend.hpp"

namespace bake {

namespace {

namespace fs = std::filesystem;

constexpr const char* kOrganisation = "bakeshop";
constexpr const char* kGame = "bakeshop";

// Why `folder` cannot hold the settings (made when missing), or empty when it can.
std::string unusable(const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return ec.message();
  if (!fs::is_directory(folder, ec)) return "it is not a folder";
  if (::access(folder.c_str(), W_OK | X_OK) != 0) return std::strerror(errno);
  return "";
}

std::string withoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

PreferencesFolder preferencesFolder() {
  PreferencesFolder found;
  std::vector<std::string> tried;
  const auto use = [&](const std::string& folder, const std::string& from) {
    const std::string why = unusable(folder);
    tried.push_back(withoutTrailingSlash(folder));
    if (why.empty()) {
      found.folder = folder;
      return true;
    }
    found.problems.push_back(folder + " (" + from + "): " + why);
    return false;
  };
  // An empty variable counts as one not set; a relative path is ignored.
  const char* data = std::getenv("XDG_DATA_HOME");
  const bool dataSet = data && *data;
  const bool dataAbsolute = dataSet && data[0] == '/';
  if (dataSet && !dataAbsolute)
    found.problems.push_back("XDG_DATA_HOME \"" + std::string(data) +
                             "\" is not an absolute path, so it is ignored");
  if (dataAbsolute && use((fs::path(data) / kOrganisation / kGame).string(), "XDG_DATA_HOME"))
    return found;
  const char* home = std::getenv("HOME");
  if (!home || home[0] != '/')
    found.problems.push_back(!home || !*home
                                 ? std::string("HOME is not set")
                                 : "HOME \"" + std::string(home) + "\" is not an absolute path");
  else if (use((fs::path(home) / ".local" / "share" / kOrganisation / kGame).string(), "HOME"))
    return found;
  // SDL takes XDG_DATA_HOME as it is, even empty or relative (an empty one would make it use a
  // folder at the root of the file system): it is asked only when that is unset or absolute, and
  // only for an answer not tried already.
  if (data && !dataAbsolute) return found;
  char* path = SDL_GetPrefPath(kOrganisation, kGame);
  if (!path) {
    found.problems.push_back(std::string("SDL_GetPrefPath: ") + SDL_GetError());
    return found;
  }
  const std::string sdl(path);
  SDL_free(path);
  for (const std::string& t : tried)
    if (t == withoutTrailingSlash(sdl)) return found;
  use(sdl, "SDL_GetPrefPath");
  return found;
}

}  // namespace bake
