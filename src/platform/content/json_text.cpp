#include "platform/content/json_text.hpp"

#include <fstream>
#include <set>
#include <sstream>
#include <system_error>
#include <vector>

#include "platform/core/fields.hpp"

namespace bake {

namespace {

// Walks the document's structure and notes the keys that an object repeats.
class RepeatedKeyFinder : public nlohmann::json_sax<nlohmann::json> {
 public:
  explicit RepeatedKeyFinder(bool all) : all_(all) {}
  std::vector<std::string> found;  // pointers of the repeated keys

  bool null() override { return value(); }
  bool boolean(bool) override { return value(); }
  bool number_integer(number_integer_t) override { return value(); }
  bool number_unsigned(number_unsigned_t) override { return value(); }
  bool number_float(number_float_t, const string_t&) override { return value(); }
  bool string(string_t&) override { return value(); }
  bool binary(binary_t&) override { return value(); }
  bool start_object(std::size_t) override {
    frames_.push_back({false, 0, {}, {}});
    return true;
  }
  bool key(string_t& k) override {
    Frame& top = frames_.back();
    if (!top.keys.insert(k).second) {
      found.push_back(pointerOfTop() + "/" + jsonPointerEscape(k));
      if (!all_) return false;
    }
    top.key = k;
    return true;
  }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override {
    frames_.push_back({true, 0, {}, {}});
    return true;
  }
  bool end_array() override { return close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

 private:
  struct Frame {
    bool array;
    std::size_t index;
    std::set<std::string> keys;
    std::string key;
  };
  bool value() {
    if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
    return true;
  }
  bool close() {
    frames_.pop_back();
    return value();
  }
  // Where the innermost open object or array sits in the document.
  std::string pointerOfTop() const {
    std::string p;
    for (std::size_t i = 0; i + 1 < frames_.size(); ++i) {
      const Frame& f = frames_[i];
      p += '/';
      p += f.array ? std::to_string(f.index) : jsonPointerEscape(f.key);
    }
    return p;
  }
  bool all_;
  std::vector<Frame> frames_;
};

// "line 3, column 14: <problem>" from the parser's own message.
std::string describeParseError(const nlohmann::json::parse_error& e) {
  const std::string what = e.what();
  const auto at = what.find("line ");
  const auto colon = at == std::string::npos ? at : what.find(": ", at);
  if (colon == std::string::npos) return what;
  return what.substr(at, colon - at) + ": " + what.substr(colon + 2);
}

}  // namespace

std::optional<nlohmann::json> parseJsonText(const std::string& text, std::string& error,
                                            std::vector<std::string>* repeatedKeys) {
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    error = describeParseError(e);
    return std::nullopt;
  }
  RepeatedKeyFinder finder(repeatedKeys != nullptr);
  nlohmann::json::sax_parse(text, &finder);
  if (repeatedKeys) {
    *repeatedKeys = std::move(finder.found);
  } else if (!finder.found.empty()) {
    error = finder.found.front() + ": given twice in one object";
    return std::nullopt;
  }
  return doc;
}

FileRead readTextFile(const std::filesystem::path& file, std::string& text) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return FileRead::Missing;
  std::ifstream in(file, std::ios::binary);
  if (!in) return FileRead::Unreadable;
  std::ostringstream out;
  out << in.rdbuf();
  if (in.bad()) return FileRead::Unreadable;
  text = out.str();
  return FileRead::Ok;
}

}  // namespace bake
