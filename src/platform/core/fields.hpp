// Typed reading of one component's settings in a scene file. Each read names the field; a field
// of the wrong type, or one that no read asked for, is a SceneFileError with the JSON pointer of
// the field and what was expected. References to other objects are resolved by name after every
// object of the scene exists.
#pragma once

#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/game_object.hpp"
#include "platform/core/math.hpp"

namespace bake {

class SceneFileError : public std::runtime_error {
 public:
  SceneFileError(std::string pointer, std::string problem)
      : std::runtime_error(pointer + ": " + problem),
        pointer_(std::move(pointer)),
        problem_(std::move(problem)) {}
  const std::string& pointer() const { return pointer_; }
  const std::string& problem() const { return problem_; }

 private:
  std::string pointer_;
  std::string problem_;
};

// A key as one step of a JSON pointer: "~" becomes "~0" and "/" becomes "~1".
std::string jsonPointerEscape(std::string_view key);

class Fields {
 public:
  // `pointer` is the JSON pointer of the component object, e.g. "/objects/3/components/0".
  Fields(const nlohmann::json& settings, std::string pointer);

  bool has(const std::string& key) const;
  // Each get leaves `out` alone when the field is absent and returns whether it was present.
  bool get(const std::string& key, bool& out);
  bool get(const std::string& key, int& out);
  bool get(const std::string& key, float& out);
  bool get(const std::string& key, std::string& out);
  bool get(const std::string& key, Vec2& out);   // [x, y]
  bool get(const std::string& key, Vec3& out);   // [x, y, z]
  bool get(const std::string& key, Color& out);  // [r, g, b] or [r, g, b, a], 0..1
  bool get(const std::string& key, Rect& out);   // [x, y, w, h]
  bool get(const std::string& key, std::vector<std::string>& out);
  bool get(const std::string& key, std::vector<Color>& out);
  // One of the names in `choices`; out gets its index.
  bool getChoice(const std::string& key, const std::vector<std::string>& choices, int& out);
  // The raw value, for components with nested settings (animator clips). Marks it as read.
  const nlohmann::json* raw(const std::string& key);
  // A reference to another object of the scene by name (active or not). Bound after the whole
  // scene exists; a name no object has is an error. null means no object (out is left alone).
  bool object(const std::string& key, GameObject*& out);

  // Errors for a field: the field's pointer and the problem.
  [[noreturn]] void fail(const std::string& key, const std::string& expected) const;
  std::string pointerOf(const std::string& key) const;

  // Loader side.
  struct Reference {
    std::string name;
    std::string pointer;
    GameObject** slot;
  };
  const std::vector<Reference>& references() const { return references_; }
  // Fields present in the file that no read asked for ("type" is always allowed).
  std::vector<std::string> unread() const;

 private:
  const nlohmann::json* lookUp(const std::string& key);
  const nlohmann::json& settings_;
  std::string pointer_;
  std::set<std::string> read_;
  std::vector<Reference> references_;
};

}  // namespace bake
