/*
 * Turns the text of an input script into commands, one line at a time. parseScript cuts each line
 * into tokens, then hands them to a LineParser made for that line alone, which picks the command
 * by the first word and checks the rest. Both stages explain a failure through the same problem
 * string. A bad line adds one error with its file and line number and reading goes on, so one pass
 * can report several mistakes.
 */
#include "frontend/headless/script.hpp"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <sstream>

namespace bake {

namespace {

// The quotes are gone from `text`, so `quoted` is all that tells the name "5" from the number 5.
struct Token {
  std::string text;
  bool quoted = false;
};

// Splits a line into words; a double-quoted word may hold spaces and '#' (\" and \\ inside).
// An unquoted '#' starts a comment. Returns false with `problem` set on an unclosed quote.
bool tokenize(const std::string& line, std::vector<Token>& out, std::string& problem) {
  std::size_t i = 0;
  const std::size_t n = line.size();
  // '\r' counts as a space, so a script with Windows line ends reads the same: getline leaves the
  // '\r' on the line.
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; };
  while (i < n) {
    while (i < n && space(line[i])) ++i;
    // A '#' that touches a word ends it too: salt#note gives the token salt, and the next turn of
    // the loop stops here.
    if (i >= n || line[i] == '#') break;
    Token t;
    if (line[i] == '"') {
      t.quoted = true;
      ++i;
      bool closed = false;
      while (i < n) {
        const char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        // A backslash before any other character is kept as written, so "a\b" stays three
        // characters long.
        if (c == '\\' && i < n && (line[i] == '"' || line[i] == '\\')) {
          t.text += line[i++];
        } else {
          t.text += c;
        }
      }
      if (!closed) {
        problem = "a quoted name is not closed";
        return false;
      }
      // "salt"bowl is refused rather than split into two words, while "salt"#note is fine.
      if (i < n && !space(line[i]) && line[i] != '#') {
        problem = "a quoted name must be followed by a space";
        return false;
      }
    } else {
      while (i < n && !space(line[i]) && line[i] != '#') t.text += line[i++];
    }
    // An empty quoted word is pushed as well, so the parser can answer "an empty name" instead of
    // miscounting the arguments.
    out.push_back(std::move(t));
  }
  return true;
}

// Unquoted words that start like a number are meant as numbers.
bool looksNumeric(const Token& t) {
  // Only the first character decides: 5th or -x counts as a number here and is then refused by
  // number(), not quietly taken for a name. Such a name has to be quoted.
  if (t.quoted || t.text.empty()) return false;
  const char c = t.text[0];
  return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.';
}

// A decimal number: an optional sign, digits with an optional point (at least one digit), an
// optional exponent. Nothing else: no spaces, no hexadecimal, no "inf" or "nan".
bool decimalNumber(const std::string& text) {
  std::size_t i = 0;
  // Moves i past a run of digits and returns how many there were; i is shared with the steps
  // below, which each go on where the last one stopped.
  const auto digits = [&] {
    const std::size_t from = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    return i - from;
  };
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t mantissa = digits();
  if (i < text.size() && text[i] == '.') {
    ++i;
    mantissa += digits();
  }
  // The digits on both sides of the point count together, so "5." and ".5" pass but "." and "-" do
  // not.
  if (mantissa == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (digits() == 0) return false;
  }
  // Anything left over spoils the number. "-1.5e3" ends with i at 6, its full length; "1.5x" stops
  // at 3 of 4.
  return i == text.size();
}

std::optional<double> toNumber(const std::string& text) {
  // The form is checked first because strtod alone would also take leading spaces, hexadecimal,
  // "inf" and "nan".
  if (!decimalNumber(text)) return std::nullopt;
  // The game never changes the C library's locale, so the point is the decimal separator.
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  // A well-formed number can still overflow: "1e999" comes back from strtod as infinity and is
  // refused.
  if (end != text.c_str() + text.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Parses the tokens of one line. There must be at least one token, since parse() reads the first
// unchecked, and the caller's problem string must be empty at the start and outlive the parser.
// The helpers return false (target() returns 0) once they have failed, so a command's checks chain
// with && and stop at the first fault.
class LineParser {
 public:
  LineParser(std::vector<Token> tokens, std::string& problem)
      : tokens_(std::move(tokens)), problem_(problem) {}

  bool parse(ScriptCommand& c) {
    const std::string& word = tokens_[0].text;
    if (tokens_[0].quoted) return failWith("expected a command, found a quoted name");
    if (word == "wait") {
      c.op = ScriptOp::Wait;
      // seconds() answers for a missing time and end() for extra words: "wait" fails in the first,
      // "wait 1 2" in the second.
      return seconds(1, c.seconds, true) && end(2, "wait S");
    }
    if (word == "tap" || word == "press") {
      c.op = word == "tap" ? ScriptOp::Tap : ScriptOp::Press;
      return restAsTarget(c.target, word + " TARGET");
    }
    if (word == "move") {
      c.op = ScriptOp::Move;
      return targetThenSeconds(1, c, "move TARGET [S]");
    }
    if (word == "drag") {
      c.op = ScriptOp::Drag;
      // The dragged object is a single token, so a name with spaces must be quoted here, unlike in
      // tap. Unquoted, "drag big bowl plate" drags big to bowl and then fails because plate is not
      // a number.
      if (tokens_.size() < 3) return usage("drag NAME TARGET [S]");
      if (looksNumeric(tokens_[1]))
        return failWith("drag needs the NAME of the object to drag first, not a number");
      c.name = tokens_[1].text;
      // A target without a name is a world point: an empty name would press at (0, 0).
      if (c.name.empty()) return failWith("an empty name");
      return targetThenSeconds(2, c, "drag NAME TARGET [S]");
    }
    if (word == "release" || word == "back" || word == "backdown" || word == "backup") {
      c.op = word == "release"    ? ScriptOp::Release
             : word == "back"     ? ScriptOp::Back
             : word == "backdown" ? ScriptOp::BackDown
                                  : ScriptOp::BackUp;
      return end(1, word);
    }
    if (word == "screenshot") {
      c.op = ScriptOp::Screenshot;
      if (tokens_.size() != 2) return usage("screenshot FILE.png");
      c.name = tokens_[1].text;
      if (!validScreenshotName(c.name))
        return failWith("\"" + c.name +
                        "\" is not a screenshot file name (a plain name ending in .png, of "
                        "letters, digits, '.', '-' and '_')");
      return true;
    }
    if (word == "probe") {
      c.op = ScriptOp::Probe;
      if (tokens_.size() < 2) return usage("probe NAME");
      return rest(1, c.name) && (!c.name.empty() || failWith("an empty name"));
    }
    return failWith("unknown command \"" + word + "\"");
  }

 private:
  bool failWith(const std::string& p) {
    problem_ = p;
    return false;
  }
  bool usage(const std::string& form) {
    return failWith("wrong number of arguments (expected: " + form + ")");
  }
  bool end(std::size_t count, const std::string& form) {
    // `count` includes the command word itself, so a command without arguments asks for 1.
    return tokens_.size() == count || usage(form);
  }

  bool number(std::size_t i, double& out) {
    const auto v = toNumber(tokens_[i].text);
    if (!v) return failWith("\"" + tokens_[i].text + "\" is not a number");
    out = *v;
    return true;
  }
  bool seconds(std::size_t i, double& out, bool required) {
    if (i >= tokens_.size()) return !required || usage("wait S");
    if (!number(i, out)) return false;
    if (out < 0.0) return failWith("a time cannot be negative");
    // The limit itself is allowed: 3600 passes, 3600.5 does not.
    if (out > kMaxScriptSeconds)
      return failWith("a time longer than " + std::to_string(int(kMaxScriptSeconds)) + " s");
    return true;
  }

  // X Y at i and i+1, or a NAME at i. Returns the number of words used, 0 on failure.
  std::size_t target(std::size_t i, ScriptTarget& out) {
    // Running out of words returns 0 without setting a problem; the other failures below do set
    // one.
    if (i >= tokens_.size()) return 0;
    if (!looksNumeric(tokens_[i])) {
      out.name = tokens_[i].text;
      if (out.name.empty()) {
        failWith("an empty name");
        return 0;
      }
      return 1;
    }
    double x = 0.0;
    double y = 0.0;
    if (!coordinate(i, x)) return 0;
    if (i + 1 >= tokens_.size()) {
      failWith(
          "a point needs two numbers, X and Y (a name that looks like a number goes in "
          "double quotes)");
      return 0;
    }
    if (!coordinate(i + 1, y)) return 0;
    out.world = {static_cast<float>(x), static_cast<float>(y)};
    return 2;
  }

  // A number that a world position (a float) can hold.
  bool coordinate(std::size_t i, double& out) {
    if (!number(i, out)) return false;
    // Checked while still a double, because converting a value beyond float's range is undefined.
    // 1e38 fits, 1e39 does not.
    if (std::fabs(out) > std::numeric_limits<float>::max())
      return failWith("\"" + tokens_[i].text + "\" is too large for a position");
    return true;
  }

  bool targetThenSeconds(std::size_t i, ScriptCommand& c, const std::string& form) {
    if (i >= tokens_.size()) return usage(form);
    const std::size_t used = target(i, c.target);
    // An empty problem_ means target() found no word to read, so the usage text is given;
    // otherwise its own message stands.
    if (used == 0) return problem_.empty() ? usage(form) : false;
    c.seconds = kDefaultGlideSeconds;
    // `next` is the word after the target. For "move 1 0.5 0.6" the point uses two words, next is
    // 3 of 4 tokens, and 0.6 becomes the glide; for "move bowl" next is 2 of 2 and the default
    // glide stays.
    const std::size_t next = i + used;
    if (next == tokens_.size()) return true;
    if (next + 1 != tokens_.size()) return usage(form);
    return seconds(next, c.seconds, true);
  }

  // A target that takes the rest of the line: X Y, or a name (quoted, or unquoted words).
  bool restAsTarget(ScriptTarget& out, const std::string& form) {
    if (tokens_.size() < 2) return usage(form);
    // A first word that looks like a number commits the line to a point, so "tap 5 apples" fails
    // on apples and is not read as a name.
    if (looksNumeric(tokens_[1])) {
      const std::size_t used = target(1, out);
      if (used == 0) return false;
      return end(1 + used, form);
    }
    return rest(1, out.name) && (!out.name.empty() || failWith("an empty name"));
  }

  // One quoted name, or the unquoted words from i on joined by single spaces.
  bool rest(std::size_t i, std::string& out) {
    if (tokens_[i].quoted) {
      out = tokens_[i].text;
      if (tokens_.size() != i + 1)
        return failWith("unexpected \"" + tokens_[i + 1].text + "\" after the quoted name");
      return true;
    }
    out.clear();
    for (std::size_t k = i; k < tokens_.size(); ++k) {
      // Mixing the two forms is refused, as in: tap big "bowl".
      if (tokens_[k].quoted) return failWith("a quoted word inside an unquoted name");
      // The spacing as typed is lost: several spaces between two words become one. A name that
      // really holds a double space needs quotes.
      if (k > i) out += ' ';
      out += tokens_[k].text;
    }
    return true;
  }

  std::vector<Token> tokens_;
  std::string& problem_;
};

}  // namespace

bool validScreenshotName(const std::string& name) {
  constexpr std::string_view kSuffix = ".png";
  // The name must be longer than the suffix, so ".png" alone fails, and the leading dot test also
  // turns away hidden files. The suffix is matched by case: "a.PNG" is refused.
  if (name.size() <= kSuffix.size() || name.front() == '.' ||
      name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0)
    return false;
  // Slashes, backslashes, colons and spaces all fall outside this set, so the name cannot hold a
  // path. The ranges are plain ASCII and do not depend on the locale.
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '.' || c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

std::string opName(ScriptOp op) {
  // The words are those LineParser::parse() reads, so a new command needs both. "?" is left for a
  // value outside the enum.
  switch (op) {
    case ScriptOp::Wait:
      return "wait";
    case ScriptOp::Tap:
      return "tap";
    case ScriptOp::Press:
      return "press";
    case ScriptOp::Move:
      return "move";
    case ScriptOp::Release:
      return "release";
    case ScriptOp::Drag:
      return "drag";
    case ScriptOp::Back:
      return "back";
    case ScriptOp::BackDown:
      return "backdown";
    case ScriptOp::BackUp:
      return "backup";
    case ScriptOp::Screenshot:
      return "screenshot";
    case ScriptOp::Probe:
      return "probe";
  }
  return "?";
}

ScriptParse parseScript(const std::string& text, const std::string& file) {
  ScriptParse result;
  result.script.file = file;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    // Counted before anything can skip the line, so blank and comment lines keep the numbers in
    // step with the file.
    ++number;
    std::vector<Token> tokens;
    std::string problem;
    if (!tokenize(line, tokens, problem)) {
      result.errors.push_back(file + ":" + std::to_string(number) + ": " + problem);
      continue;
    }
    // Blank and comment lines end here, which also keeps LineParser's need for a first token.
    if (tokens.empty()) continue;
    ScriptCommand c;
    c.file = file;
    c.line = number;
    // On failure `c` may be half filled; it is dropped and only the message is kept.
    if (LineParser(std::move(tokens), problem).parse(c)) {
      result.script.commands.push_back(std::move(c));
    } else {
      result.errors.push_back(file + ":" + std::to_string(number) + ": " + problem);
    }
  }
  return result;
}

}  // namespace bake
