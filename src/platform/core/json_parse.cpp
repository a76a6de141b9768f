#include "platform/core/json_parse.hpp"

#include <algorithm>
#include <set>
#include <utility>

#include "platform/core/fields.hpp"

namespace bake {

namespace {

using json = nlohmann::json;

// "line 3, column 14" of the byte at `offset` (both counted from 1, columns in bytes, as the
// JSON library counts them in its own messages).
std::string lineAndColumn(const std::string& text, std::size_t offset) {
  offset = std::min(offset, text.size());
  const std::size_t lines =
      static_cast<std::size_t>(std::count(text.begin(), text.begin() + offset, '\n'));
  const std::size_t lineStart = lines == 0 ? 0 : text.rfind('\n', offset - 1) + 1;
  return "line " + std::to_string(lines + 1) + ", column " + std::to_string(offset - lineStart + 1);
}

// The library's message without its "[json.exception.out_of_range.406] " prefix.
std::string withoutPrefix(const std::string& what) {
  const auto close = what.find("] ");
  return what.rfind("[json.exception.", 0) == 0 && close != std::string::npos
             ? what.substr(close + 2)
             : what;
}

// "line 3, column 14: <problem>" from the parser's own message for malformed text.
std::string describeSyntaxError(const std::string& what) {
  const auto at = what.find("line ");
  const auto colon = at == std::string::npos ? at : what.find(": ", at);
  if (colon == std::string::npos) return withoutPrefix(what);
  return what.substr(at, colon - at) + ": " + what.substr(colon + 2);
}

// Builds the document from the parser's events in one pass, noting the keys that an object
// repeats and keeping the first problem with the text, whatever kind of exception the library
// made for it. Nothing is thrown: the parser stops when a handler returns false.
class DocumentBuilder : public nlohmann::json_sax<json> {
 public:
  explicit DocumentBuilder(const std::string& text) : text_(text) {}

  json document;
  std::vector<std::string> repeated;  // pointers of the repeated keys
  std::string problem;                // set when the text is bad

  bool null() override { return put(nullptr); }
  bool boolean(bool v) override { return put(v); }
  bool number_integer(number_integer_t v) override { return put(v); }
  bool number_unsigned(number_unsigned_t v) override { return put(v); }
  bool number_float(number_float_t v, const string_t&) override { return put(v); }
  bool string(string_t& v) override { return put(std::move(v)); }
  bool binary(binary_t& v) override { return put(json::binary(std::move(v))); }

  bool start_object(std::size_t) override { return open(json::object(), false); }
  bool key(string_t& k) override {
    Frame& top = frames_.back();
    if (!top.keys.insert(k).second) repeated.push_back(pointerOfTop() + "/" + jsonPointerEscape(k));
    top.key = std::move(k);
    return true;
  }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(json::array(), true); }
  bool end_array() override { return close(); }

  bool parse_error(std::size_t position, const std::string& lastToken,
                   const json::exception& e) override {
    if (dynamic_cast<const json::parse_error*>(&e)) {
      problem = describeSyntaxError(e.what());
    } else {
      // A number that does not fit any number type: the position is just past its token.
      const std::size_t start = position >= lastToken.size() ? position - lastToken.size() : 0;
      problem = lineAndColumn(text_, start) + ": " + withoutPrefix(e.what());
    }
    return false;
  }

 private:
  struct Frame {
    json* container;
    bool array;
    std::size_t index;  // in an array: the index of the element being read
    std::set<std::string> keys;
    std::string key;  // in an object: the key of the value being read
  };

  // Where the next value goes. A container stays where it is while its elements are read: its
  // parent only grows again after it is closed.
  json* slot() {
    if (frames_.empty()) return &document;
    Frame& top = frames_.back();
    if (top.array) {
      top.container->push_back(nullptr);
      return &top.container->back();
    }
    return &(*top.container)[top.key];  // a repeated key keeps its last value
  }
  bool put(json value) {
    *slot() = std::move(value);
    advance();
    return true;
  }
  bool open(json empty, bool array) {
    if (frames_.size() >= kMaxJsonDepth) {
      const Frame& top = frames_.back();
      problem = pointerOfTop() + "/" +
                (top.array ? std::to_string(top.index) : jsonPointerEscape(top.key)) +
                ": nested more than " + std::to_string(kMaxJsonDepth) + " levels deep";
      return false;
    }
    json* at = slot();
    *at = std::move(empty);
    frames_.push_back({at, array, 0, {}, {}});
    return true;
  }
  bool close() {
    frames_.pop_back();
    advance();
    return true;
  }
  void advance() {
    if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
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

  const std::string& text_;
  std::vector<Frame> frames_;
};

}  // namespace

std::optional<nlohmann::json> parseJsonText(const std::string& text, std::string& error,
                                            std::vector<std::string>* repeatedKeys) {
  DocumentBuilder builder(text);
  bool ok = false;
  try {
    ok = json::sax_parse(text, &builder);
  } catch (const json::exception& e) {
    // The parser reports its problems to the handler; this is only a guard.
    builder.problem = withoutPrefix(e.what());
  }
  if (!ok || !builder.problem.empty()) {
    error = builder.problem.empty() ? "not a JSON document" : builder.problem;
    return std::nullopt;
  }
  if (repeatedKeys) {
    *repeatedKeys = std::move(builder.repeated);
  } else if (!builder.repeated.empty()) {
    error = builder.repeated.front() + ": given twice in one object";
    return std::nullopt;
  }
  return std::move(builder.document);
}

}  // namespace bake
