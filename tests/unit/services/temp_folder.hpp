// A fresh folder under the system's temporary folder for one test, removed afterwards.
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

namespace bake::test {

class TempFolder {
 public:
  TempFolder() {
    static std::atomic<int> counter{0};
    // The process id separates test programs running at once, and the counter separates folders
    // within one program.
    path_ = std::filesystem::temp_directory_path() /
            ("bake-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    // Process ids are reused, so an earlier run may have left this name behind.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  // A copy would remove the folder while the other still uses it.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

inline void writeFile(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  // The temporary stream closes at the end of this statement, so the text can be read back at
  // once.
  std::ofstream(file, std::ios::binary) << text;
}

// A missing file reads as an empty string.
inline std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace bake::test
