/*
 * Loads a whole file into a string and tells a missing file from an unreadable one.
 */
#include "platform/content/json_text.hpp"

#include <fstream>
#include <sstream>
#include <system_error>

namespace bake {

FileRead readTextFile(const std::filesystem::path& file, std::string& text) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return FileRead::Missing;
  std::ifstream in(file, std::ios::binary);
  if (!in) return FileRead::Unreadable;
  std::ostringstream out;
  out << in.rdbuf();
  if (in.bad()) return FileRead::Unreadable;
  // Assigned only after a complete read, so a failure leaves the caller's string unchanged.
  text = out.str();
  return FileRead::Ok;
}

}  // namespace bake
