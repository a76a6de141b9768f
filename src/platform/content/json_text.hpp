// Reading the game's JSON data files (scenes, catalogues): the file's text, then its document
// through parseJsonText (platform/core/json_parse.hpp), which reports every problem with the text
// as a message.
#pragma once

#include <filesystem>
#include <string>

#include "platform/core/json_parse.hpp"

namespace bake {

enum class FileRead { Ok, Missing, Unreadable };
// Reads a whole file into `text`.
FileRead readTextFile(const std::filesystem::path& file, std::string& text);

}  // namespace bake
