// Parsing the JSON text of the game's own files (scenes, catalogues, the settings). Every problem
// with the text comes back as a message, never as an exception: malformed text, a number too
// large for any number type (1e400, a 400-digit integer), and a key given twice in one object
// (the JSON library would silently keep the last one, and in a hand-written file that is nearly
// always a mistake). Objects and arrays nested deeper than any file of the game needs are refused
// as soon as the parser reaches them, so a file of brackets costs no memory to turn down.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace bake {

// How deep objects and arrays may nest; the scenes, the deepest files, nest about a dozen levels.
constexpr std::size_t kMaxJsonDepth = 64;

// The document, or nullopt with `error` set to "line L, column C: <problem>" for bad text or a
// number out of range, "<json pointer>: given twice in one object" for a repeated key, or
// "<json pointer>: nested more than 64 levels deep". When
// `repeatedKeys` is given, a repeated key is not an error: the pointers of all of them are put
// there, and the document keeps the last value of each.
std::optional<nlohmann::json> parseJsonText(const std::string& text, std::string& error,
                                            std::vector<std::string>* repeatedKeys = nullptr);

}  // namespace bake
