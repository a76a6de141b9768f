// Temporary files written beside the file they will replace and then renamed over it, so that a
// reader never sees half a file. Each name has a random part and is created new, never through a
// link: something planted at a guessed name (a file, a folder, a link, even one that points
// nowhere) is never opened, and the next name is tried. Temporary files left by a run that was
// killed are removed once they are old enough that no save in progress can still own them.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

namespace bake {

// Eight letters and digits from a generator of the calling thread's own, seeded once per thread.
std::string randomNamePart();

struct TemporaryFile {
  int fd = -1;  // open for writing; -1 when no file was made
  std::filesystem::path path;
  std::string error;  // why no file was made
};

// Creates `target` + `marker` + a random part (e.g. "a.px" + ".tmp-" + "k3v9x0qa"), mode 0644,
// trying up to a hundred names; `names` gives the random parts (randomNamePart by default).
TemporaryFile createTemporaryBeside(const std::filesystem::path& target, const std::string& marker,
                                    const std::function<std::string()>& names = randomNamePart);

// Removes the plain files of `folder` whose name `isTemporary` accepts and that were last written
// `minimumAge` ago or longer; links and folders stay. Returns how many were removed.
int removeStaleTemporaries(const std::filesystem::path& folder,
                           const std::function<bool(const std::string& name)>& isTemporary,
                           std::chrono::seconds minimumAge);

}  // namespace bake
