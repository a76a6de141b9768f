// Reading the game's JSON data files (scenes, catalogues). Besides malformed text, a key given
// twice in one object is an error: the JSON library would silently keep the last one, and in a
// hand-written file that is nearly always a mistake.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace bake {

// The document, or nullopt with `error` set to "line L, column C: <problem>" for bad JSON or
// "<json pointer>: given twice in one object" for a repeated key. When `repeatedKeys` is given,
// a repeated key is not an error: the pointers of all of them are put there, and the document
// keeps the last value of each.
std::optional<nlohmann::json> parseJsonText(const std::string& text, std::string& error,
                                            std::vector<std::string>* repeatedKeys = nullptr);

enum class FileRead { Ok, Missing, Unreadable };
// Reads a whole file into `text`.
FileRead readTextFile(const std::filesystem::path& file, std::string& text);

}  // namespace bake
