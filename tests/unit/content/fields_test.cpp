/*
 * Exercises Fields, which reads typed values out of the JSON settings of one component. A read
 * writes to the caller's variable and returns true when the key is there, returns false and leaves
 * the variable alone when it is not, and throws SceneFileError when the value has the wrong type
 * or range. Object references are only noted during reading, to be bound later, and keys that no
 * read asked for can be listed at the end, which is how misspelt fields come to light.
 */
#include "platform/core/fields.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace bake::test {
namespace {

using nlohmann::json;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The place of the settings in a scene file. Fields puts it in front of each pointer it reports,
// so the expected pointers below are this text plus the field name.
const std::string kAt = "/objects/3/components/1";

TEST(Fields, ReadsEachKindOfValue) {
  // The value counts and not its spelling: 4.0 is accepted for an int because it is whole, and 2
  // for a float.
  const json settings = json::parse(R"({
    "flag": true, "count": 3, "countAsFloat": 4.0, "speed": 2, "ratio": 0.25, "name": "salt",
    "offset": [1, -2], "size": [1, 2, 0.5], "tint": [1, 0.5, 0], "fade": [0, 0, 1, 0.25],
    "clip": [0, 0, 0.5, 1], "frames": ["a", "b"], "colors": [[1, 1, 1], [0, 0, 0, 0]],
    "anchor": "right"
  })");
  Fields f(settings, kAt);
  bool flag = false;
  int count = 0, countAsFloat = 0, anchor = 0;
  float speed = 0.0f, ratio = 0.0f;
  std::string name;
  Vec2 offset;
  Vec3 size;
  Color tint, fade;
  Rect clip;
  std::vector<std::string> frames;
  std::vector<Color> colors;
  // The chain stops at the first read that returns false, and the variables after it keep their
  // initial values. If several checks below fail, the first one points to the read that failed.
  EXPECT_TRUE(f.get("flag", flag) && f.get("count", count) && f.get("countAsFloat", countAsFloat) &&
              f.get("speed", speed) && f.get("ratio", ratio) && f.get("name", name) &&
              f.get("offset", offset) && f.get("size", size) && f.get("tint", tint) &&
              f.get("fade", fade) && f.get("clip", clip) && f.get("frames", frames) &&
              f.get("colors", colors) &&
              f.getChoice("anchor", {"left", "center", "right"}, anchor));
  EXPECT_TRUE(flag);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(countAsFloat, 4);
  EXPECT_EQ(speed, 2.0f);
  EXPECT_EQ(ratio, 0.25f);
  EXPECT_EQ(name, "salt");
  EXPECT_EQ(offset, (Vec2{1, -2}));
  EXPECT_EQ(size, (Vec3{1, 2, 0.5f}));
  EXPECT_EQ(tint, (Color{1, 0.5f, 0, 1}));  // alpha defaults to 1
  EXPECT_EQ(fade, (Color{0, 0, 1, 0.25f}));
  EXPECT_EQ(clip, (Rect{0, 0, 0.5f, 1}));
  EXPECT_THAT(frames, ElementsAre("a", "b"));
  EXPECT_THAT(colors, ElementsAre(Color{1, 1, 1, 1}, Color{0, 0, 0, 0}));
  // The result is the index in the list of choices: left 0, center 1, right 2.
  EXPECT_EQ(anchor, 2);
  EXPECT_THAT(f.unread(), IsEmpty());
}

TEST(Fields, AbsentFieldsLeaveTheValueAlone) {
  const json settings = json::object();
  Fields f(settings, kAt);
  float speed = 7.0f;
  GameObject* target = nullptr;
  EXPECT_FALSE(f.get("speed", speed));
  EXPECT_EQ(speed, 7.0f);
  // Nothing is noted for an absent reference, so the pointer keeps its default and there is
  // nothing to bind.
  EXPECT_FALSE(f.object("target", target));
  EXPECT_THAT(f.references(), IsEmpty());
}

TEST(Fields, WrongTypesNameTheFieldAndWhatWasExpected) {
  struct Case {
    std::string settings;
    std::function<void(Fields&)> read;
    std::string pointer;
    std::string problem;
  };
  // Shared targets for the lambdas below, which capture them by reference. Their values are not
  // checked, only the exception.
  float number = 0.0f;
  int whole = 0;
  bool flag = false;
  std::string text;
  Vec2 v2;
  Vec3 v3;
  Color color;
  std::vector<std::string> names;
  std::vector<Color> colors;
  GameObject* object = nullptr;
  // The large numbers test the range check before narrowing. 3000000000 is above the int limit of
  // 2147483647, and 1e39 fits a double but not a float, whose limit is about 3.4e38. The two
  // 64-bit extremes would become 0 and -1 if they were simply cut to 32 bits. A bad entry in a
  // list of strings or colours is reported with its own index, as in /frames/1, while a bad vector
  // is reported as a whole.
  const std::vector<Case> cases = {
      {R"({"speed": "fast"})", [&](Fields& f) { f.get("speed", number); }, kAt + "/speed",
       "expected a number"},
      {R"({"count": 2.5})", [&](Fields& f) { f.get("count", whole); }, kAt + "/count",
       "expected a whole number"},
      {R"({"count": 3000000000})", [&](Fields& f) { f.get("count", whole); }, kAt + "/count",
       "expected a whole number"},
      {R"({"speed": 1e300})", [&](Fields& f) { f.get("speed", number); }, kAt + "/speed",
       "expected a number"},
      {R"({"at": [0, -1e39]})", [&](Fields& f) { f.get("at", v2); }, kAt + "/at",
       "expected [x, y]"},
      {R"({"count": 3e10})", [&](Fields& f) { f.get("count", whole); }, kAt + "/count",
       "expected a whole number"},
      {R"({"count": -9223372036854775808})", [&](Fields& f) { f.get("count", whole); },
       kAt + "/count", "expected a whole number"},
      {R"({"count": 18446744073709551615})", [&](Fields& f) { f.get("count", whole); },
       kAt + "/count", "expected a whole number"},
      {R"({"loop": 1})", [&](Fields& f) { f.get("loop", flag); }, kAt + "/loop",
       "expected true or false"},
      {R"({"clip": 5})", [&](Fields& f) { f.get("clip", text); }, kAt + "/clip",
       "expected a string"},
      {R"({"at": [1]})", [&](Fields& f) { f.get("at", v2); }, kAt + "/at", "expected [x, y]"},
      {R"({"at": [1, 2]})", [&](Fields& f) { f.get("at", v3); }, kAt + "/at", "expected [x, y, z]"},
      {R"({"tint": [1, 2, 0]})", [&](Fields& f) { f.get("tint", color); }, kAt + "/tint",
       "expected a colour [r, g, b] or [r, g, b, a] with values from 0 to 1"},
      {R"({"tint": [1, 1]})", [&](Fields& f) { f.get("tint", color); }, kAt + "/tint",
       "expected a colour [r, g, b] or [r, g, b, a] with values from 0 to 1"},
      {R"({"frames": ["a", 2]})", [&](Fields& f) { f.get("frames", names); }, kAt + "/frames/1",
       "expected a string"},
      {R"({"colors": [[1, 1, 1], [1, 1, -1]]})", [&](Fields& f) { f.get("colors", colors); },
       kAt + "/colors/1", "expected a colour [r, g, b] or [r, g, b, a] with values from 0 to 1"},
      {R"({"anchor": "middle"})",
       [&](Fields& f) {
         int i = 0;
         f.getChoice("anchor", {"left", "center", "right"}, i);
       },
       kAt + "/anchor", "expected one of \"left\", \"center\", \"right\""},
      {R"({"target": 3})", [&](Fields& f) { f.object("target", object); }, kAt + "/target",
       "expected the name of an object of this scene"},
      {R"({"a/b~c": "x"})", [&](Fields& f) { f.get("a/b~c", number); }, kAt + "/a~1b~0c",
       "expected a number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.settings);
    const json settings = json::parse(c.settings);
    Fields f(settings, kAt);
    try {
      c.read(f);
      // Reached only when the read did not throw; without this line such a case would pass
      // unnoticed.
      ADD_FAILURE() << "no error";
    } catch (const SceneFileError& e) {
      EXPECT_EQ(e.pointer(), c.pointer);
      EXPECT_EQ(e.problem(), c.problem);
    }
  }
}

TEST(Fields, ObjectReferencesAreCollectedForTheLoader) {
  const json settings = json::parse(R"({"type": "X", "Loading": "Loading bar", "none": null})");
  Fields f(settings, kAt);
  GameObject* loading = nullptr;
  GameObject* none = nullptr;
  EXPECT_TRUE(f.object("Loading", loading));
  // A null counts as no reference: the read returns false and the list below still holds one
  // entry.
  EXPECT_FALSE(f.object("none", none));
  ASSERT_EQ(f.references().size(), 1u);
  EXPECT_EQ(f.references()[0].name, "Loading bar");
  EXPECT_EQ(f.references()[0].pointer, kAt + "/Loading");
  // The slot is the address of the caller's own pointer, so the object can be written there once
  // it exists. That pointer must stay where it is until then.
  EXPECT_EQ(f.references()[0].slot, &loading);
}

TEST(Fields, UnreadListsWhatNoReadAskedForExceptTheType) {
  const json settings = json::parse(R"({"type": "Sprite", "sprite": "a", "sped": 2, "colr": []})");
  Fields f(settings, kAt);
  std::string sprite;
  f.get("sprite", sprite);
  f.has("sped");  // looking is not reading
  // The names come sorted, not in the order of the text, where "sped" stands before "colr".
  EXPECT_THAT(f.unread(), ElementsAre("colr", "sped"));
  // "~" has to be escaped before "/". The other way round, the "~" in a fresh "~1" would be
  // escaped again and give "~01".
  EXPECT_EQ(jsonPointerEscape("fruits (1)/~"), "fruits (1)~1~0");
}

}  // namespace
}  // namespace bake::test
