// The one parser of the game's JSON files: every problem with the text is a message with its
// place, never an exception that escapes.
#include "platform/core/json_parse.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace bake::test {
namespace {

using ::testing::ElementsAre;

// Each case must return nullopt and the exact message, so a change of wording or counting in the
// parser shows here. Lines and columns count from 1 and point at the first character of the
// offending token: in the 1e400 case the number starts at column 18. A repeated key is reported by
// its path instead, and only when the rest of the text parses.
TEST(JsonText, BadTextIsAMessageWithItsPlace) {
  const std::string digits400(400, '7');
  struct Case {
    const char* label;
    std::string text;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"syntax", "{\n  \"a\": [1,, 2]\n}",
       "line 2, column 11: syntax error while parsing value - unexpected ','; expected '[', '{', "
       "or "
       "a literal"},
      {"empty", "",
       "line 1, column 1: syntax error while parsing value - unexpected end of input; "
       "expected '[', '{', or a literal"},
      {"an exponent too large for a double", "{\"level2_saves\": 1e400}",
       "line 1, column 18: number overflow parsing '1e400'"},
      {"a negative one", "[0,\n -1e999]", "line 2, column 2: number overflow parsing '-1e999'"},
      {"a 400-digit integer", "{\"objects\": [\n  {\"x\": " + digits400 + "}\n]}",
       "line 2, column 9: number overflow parsing '" + digits400 + "'"},
      {"after a repeated key, the text still counts", "{\"a\": 1, \"a\": 2, \"b\": 1e400}",
       "line 1, column 23: number overflow parsing '1e400'"},
      {"a repeated key", "{\"objects\": [{\"name\": \"a\"}, {\"name\": \"a\", \"name\": \"b\"}]}",
       "/objects/1/name: given twice in one object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::string error;
    EXPECT_EQ(parseJsonText(c.text, error), std::nullopt);
    EXPECT_EQ(error, c.error);
  }
}

// The third argument decides what a repeated key means: with a list, the document is built and the
// paths are collected; without one, the same text is refused and the error names the first repeat.
TEST(JsonText, BuildsTheDocumentAndCanListRepeatedKeysInsteadOfFailing) {
  const std::string text = R"({"a": [1, -2, 3000000000, 2.5, true, null, "s", {}, []],
    "b": {"x": 1, "x": {"y": 1}, "z~/": [{"k": 1, "k": 2}]}, "big": 1e300})";
  std::string error;
  std::vector<std::string> repeated;
  const auto doc = parseJsonText(text, error, &repeated);
  ASSERT_TRUE(doc) << error;
  EXPECT_EQ(*doc, nlohmann::json::parse(text));  // the same document as the library's own
  // Paths are JSON Pointers, where ~ is written ~0 and / is written ~1, so the key z~/ appears as
  // z~0~1. The 0 after it is the array index.
  EXPECT_THAT(repeated, ElementsAre("/b/x", "/b/z~0~1/0/k"));
  EXPECT_TRUE(error.empty());
  EXPECT_EQ(parseJsonText(text, error), std::nullopt);
  EXPECT_EQ(error, "/b/x: given twice in one object");
}

// Nesting as deep as a file of the game may go is read; one level more is refused where it
// starts, and ten million brackets are turned down as cheaply as sixty-five.
TEST(JsonText, NestingDeeperThanAnyGameFileIsRefusedWhereItStarts) {
  const auto nested = [](std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
  };
  std::string error;
  const auto deepest = parseJsonText(nested(kMaxJsonDepth), error);
  ASSERT_TRUE(deepest) << error;
  EXPECT_TRUE(deepest->is_array());

  std::string zeros;
  // The outermost array has no path step of its own, so the bracket one level too deep sits
  // exactly kMaxJsonDepth steps down.
  for (std::size_t i = 0; i < kMaxJsonDepth; ++i) zeros += "/0";
  const std::string tooDeep = zeros + ": nested more than 64 levels deep";
  struct Case {
    const char* label;
    std::string text;
    std::string error;
  };
  std::string objects = "{\"objects\": [1, ";
  std::string keys = "/objects/1";
  // The outer object and its array already make two levels, hence the start at 2. The loop fills
  // up to the limit, and the object appended in the case below is the first one beyond it.
  for (std::size_t i = 2; i < kMaxJsonDepth; ++i) objects += "{\"a\": ", keys += "/a";
  // The last two texts are never closed, so the depth message shows that parsing stopped at the
  // limit, before the missing ends could be reported.
  const std::vector<Case> cases = {
      {"one level too many", nested(kMaxJsonDepth + 1), tooDeep},
      {"ten million brackets, never closed", std::string(10'000'000, '['), tooDeep},
      {"objects in an array in an object", objects + "{\"a\": 1}",
       keys + ": nested more than 64 levels deep"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(parseJsonText(c.text, error), std::nullopt);
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
}  // namespace bake::test
