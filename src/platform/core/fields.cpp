/*
 * Turns the JSON settings of a scene file into typed values and refuses wrong ones with an error
 * that names the exact spot. The typed getters share one path: lookUp finds the value and records
 * the key as read, a check tests its shape, and the output is written only after the whole value
 * has passed. An absent key returns false and leaves the output alone, so a default set beforehand
 * stands, while a present but wrong value throws SceneFileError. The recorded keys feed unread(),
 * which therefore gives a useful answer only after the getters have run.
 */
#include "platform/core/fields.hpp"

#include <cmath>
#include <limits>

namespace bake {

namespace {

// The range is tested while the value is still a double, because narrowing one beyond the float
// range is undefined: 1e39 is refused here.
bool readNumber(const nlohmann::json& v, float& out) {
  if (!v.is_number()) return false;
  const double d = v.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(d);
  return true;
}

// Whole numbers only; 3.0 is accepted, 2.5 is not.
bool readInt(const nlohmann::json& v, int& out) {
  if (v.is_number_integer()) {
    // The library also counts unsigned values as integers. Read as signed, 18446744073709551615
    // would turn into -1 and pass the range test below.
    if (v.is_number_unsigned()) {
      const auto u = v.get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
      out = static_cast<int>(u);
      return true;
    }
    const auto i = v.get<std::int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(i);
    return true;
  }
  if (v.is_number_float()) {
    const double d = v.get<double>();
    // The limits are tested before the cast, which is undefined for a double outside the int
    // range; 1e10 is whole but refused.
    if (!std::isfinite(d) || d != std::floor(d) || d < std::numeric_limits<int>::min() ||
        d > std::numeric_limits<int>::max())
      return false;
    out = static_cast<int>(d);
    return true;
  }
  return false;
}

// A list of exactly `count` numbers.
bool readNumbers(const nlohmann::json& v, std::size_t count, float* out) {
  if (!v.is_array() || v.size() != count) return false;
  // Entries are written as they are read, so a failure can leave the first ones changed: callers
  // pass a scratch array.
  for (std::size_t i = 0; i < count; ++i)
    if (!readNumber(v[i], out[i])) return false;
  return true;
}

bool readColor(const nlohmann::json& v, Color& out) {
  if (!v.is_array() || (v.size() != 3 && v.size() != 4)) return false;
  // Alpha starts at 1, so [1, 0, 0] gives an opaque red.
  float c[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  for (std::size_t i = 0; i < v.size(); ++i)
    if (!readNumber(v[i], c[i]) || c[i] < 0.0f || c[i] > 1.0f) return false;
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

constexpr const char* kExpectedColor =
    "expected a colour [r, g, b] or [r, g, b, a] with values from 0 to 1";

}  // namespace

// Works in a single pass, so the tilde of an added escape is not escaped again: "a/b~c" becomes
// "a~1b~0c".
std::string jsonPointerEscape(std::string_view key) {
  std::string out;
  out.reserve(key.size());
  for (char ch : key) {
    if (ch == '~') {
      out += "~0";
    } else if (ch == '/') {
      out += "~1";
    } else {
      out += ch;
    }
  }
  return out;
}

Fields::Fields(const nlohmann::json& settings, std::string pointer)
    : settings_(settings), pointer_(std::move(pointer)) {}

// Does not record the key as read, so a key tested only here still turns up in unread().
bool Fields::has(const std::string& key) const {
  return settings_.is_object() && settings_.contains(key);
}

const nlohmann::json* Fields::lookUp(const std::string& key) {
  // Recorded even when the key is absent or its value is refused later.
  read_.insert(key);
  if (!settings_.is_object()) return nullptr;
  auto it = settings_.find(key);
  return it == settings_.end() ? nullptr : &*it;
}

std::string Fields::pointerOf(const std::string& key) const {
  return pointer_ + "/" + jsonPointerEscape(key);
}

// Always throws; the getters rely on this and carry on after the call as if the value were good.
void Fields::fail(const std::string& key, const std::string& expected) const {
  throw SceneFileError(pointerOf(key), expected);
}

bool Fields::get(const std::string& key, bool& out) {
  const auto* v = lookUp(key);
  if (!v) return false;
  // The numbers 0 and 1 are refused too.
  if (!v->is_boolean()) fail(key, "expected true or false");
  out = v->get<bool>();
  return true;
}

bool Fields::get(const std::string& key, int& out) {
  const auto* v = lookUp(key);
  if (!v) return false;
  int value = 0;
  if (!readInt(*v, value)) fail(key, "expected a whole number");
  out = value;
  return true;
}

bool Fields::get(const std::string& key, float& out) {
  const auto* v = lookUp(key);
  if (!v) return false;
  float value = 0.0f;
  if (!readNumber(*v, value)) fail(key, "expected a number");
  out = value;
  return true;
}

bool Fields::get(const std::string& key, std::string& out) {
  const auto* v = lookUp(key);
  if (!v) return false;
  if (!v->is_string()) fail(key, "expected a string");
  out = v->get<std::string>();
  return true;
}

bool Fields::get(const std::string& key, Vec2& out) {
  const auto* v = lookUp(key);
  if (!v) return false;
  float xy[2] = {0.0f, 0.0f};
  if (!readNumbers(*v, 2, xy)) fail(key, "expected [x, y]");
  out = {xy[0], xy[1]};
  return true;
}

bool Fields::get(const std::string& key, Vec3& out) {
  const auto* v = lookUp(key);
  if (!v) return false;
  float xyz[3] = {0.0f, 0.0f, 0.0f};
  if (!readNumbers(*v, 3, xyz)) fail(key, "expected [x, y, z]");
  out = {xyz[0], xyz[1], xyz[2]};
  return true;
}

bool Fields::get(const std::string& key, Color& out) {
  const auto* v = lookUp(key);
  if (!v) return false;
  Color c;
  if (!readColor(*v, c)) fail(key, kExpectedColor);
  out = c;
  return true;
}

bool Fields::get(const std::string& key, Rect& out) {
  const auto* v = lookUp(key);
  if (!v) return false;
  float r[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  if (!readNumbers(*v, 4, r)) fail(key, "expected [x, y, width, height]");
  out = {r[0], r[1], r[2], r[3]};
  return true;
}

bool Fields::get(const std::string& key, std::vector<std::string>& out) {
  const auto* v = lookUp(key);
  if (!v) return false;
  if (!v->is_array()) fail(key, "expected a list of strings");
  // Collected apart, so a bad entry leaves the caller's list whole; on success the list is
  // replaced, not extended, and an empty array empties it.
  std::vector<std::string> values;
  for (std::size_t i = 0; i < v->size(); ++i) {
    if (!(*v)[i].is_string())
      throw SceneFileError(pointerOf(key) + "/" + std::to_string(i), "expected a string");
    // The entry's index was left out of the error only if it passed; a bad third entry is reported
    // under the key's pointer with "/2" added.
    values.push_back((*v)[i].get<std::string>());
  }
  out = std::move(values);
  return true;
}

bool Fields::get(const std::string& key, std::vector<Color>& out) {
  const auto* v = lookUp(key);
  if (!v) return false;
  if (!v->is_array()) fail(key, "expected a list of colours");
  std::vector<Color> values;
  for (std::size_t i = 0; i < v->size(); ++i) {
    Color c;
    if (!readColor((*v)[i], c))
      throw SceneFileError(pointerOf(key) + "/" + std::to_string(i), kExpectedColor);
    values.push_back(c);
  }
  out = std::move(values);
  return true;
}

// Gives the position of the string in choices, matched exactly: "right" among "left" and "right"
// gives 1. With duplicates the first wins.
bool Fields::getChoice(const std::string& key, const std::vector<std::string>& choices, int& out) {
  const auto* v = lookUp(key);
  if (!v) return false;
  if (v->is_string()) {
    const auto& s = v->get_ref<const std::string&>();
    for (std::size_t i = 0; i < choices.size(); ++i) {
      if (choices[i] == s) {
        out = static_cast<int>(i);
        return true;
      }
    }
  }
  // Reached by an unknown string and by a value that is not a string alike.
  std::string expected = "expected one of";
  for (std::size_t i = 0; i < choices.size(); ++i)
    expected += (i == 0 ? " \"" : ", \"") + choices[i] + "\"";
  fail(key, expected);
}

// Leaves all checking to the caller. An absent key gives a null pointer, a JSON null a pointer to
// that value.
const nlohmann::json* Fields::raw(const std::string& key) {
  return lookUp(key);
}

bool Fields::object(const std::string& key, GameObject*& out) {
  const auto* v = lookUp(key);
  // null stands for "no object", as an unset reference.
  if (!v || v->is_null()) return false;
  if (!v->is_string() || v->get_ref<const std::string&>().empty())
    fail(key, "expected the name of an object of this scene");
  // Only notes the name and the address of the caller's pointer, so true means recorded, not
  // found. That pointer must stay in place until the reference is resolved.
  references_.push_back({v->get<std::string>(), pointerOf(key), &out});
  return true;
}

std::vector<std::string> Fields::unread() const {
  std::vector<std::string> out;
  if (!settings_.is_object()) return out;
  for (auto it = settings_.begin(); it != settings_.end(); ++it)
    if (it.key() != "type" && read_.count(it.key()) == 0) out.push_back(it.key());
  return out;
}

}  // namespace bake
