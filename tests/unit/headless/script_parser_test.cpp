/*
 * Feeds script text to parseScript and checks the commands or error messages that come back, with
 * no engine involved. Two tables do most of the work: lines that must parse, each alone in its
 * script and compared field by field, and lines that must be refused with a given piece of
 * message. Two further tests use longer scripts for what a table row can't show: line numbers
 * across skipped lines, and an error for each bad line in file order.
 */
#include <gtest/gtest.h>

#include "frontend/headless/script.hpp"

namespace bake {
namespace {

// A line and the command it must become. Fields the command does not use are given as empty or
// zero, so a row also says what must stay unset. A move or drag without a time expects
// kDefaultGlideSeconds, not 0.
struct GoodLine {
  const char* line;
  ScriptOp op;
  const char* target;  // name, or "" for the point
  // Compared only when target is empty; a row with a named target makes no claim about the point.
  Vec2 point;
  // What drag picks up, what probe looks for or the screenshot's file; the object of tap, press
  // and move is in target instead.
  const char* name;
  double seconds;
};

// Two numbers make a point, other text a name. Tap and probe take names with spaces unquoted, so
// both spellings of sprinkle (5) give one target. Quotes turn a number into a name: tap "6" means
// an object, while a bare single number is refused as half a point.
TEST(ScriptParser, ReadsEveryCommand) {
  const GoodLine cases[] = {
      {"wait 2.5", ScriptOp::Wait, "", {}, "", 2.5},
      {"wait 0", ScriptOp::Wait, "", {}, "", 0.0},
      {"tap Play", ScriptOp::Tap, "Play", {}, "", 0.0},
      {"tap -2.5 1e-1", ScriptOp::Tap, "", {-2.5f, 0.1f}, "", 0.0},
      {"tap +1 .5", ScriptOp::Tap, "", {1.0f, 0.5f}, "", 0.0},
      {"tap 2. -2E-1", ScriptOp::Tap, "", {2.0f, -0.2f}, "", 0.0},
      {"tap \"sprinkle (5)\"", ScriptOp::Tap, "sprinkle (5)", {}, "", 0.0},
      {"tap sprinkle (5)", ScriptOp::Tap, "sprinkle (5)", {}, "", 0.0},
      {"tap \"6\"", ScriptOp::Tap, "6", {}, "", 0.0},
      {"press bowl", ScriptOp::Press, "bowl", {}, "", 0.0},
      {"press 3 -1", ScriptOp::Press, "", {3.0f, -1.0f}, "", 0.0},
      {"move 1 0.5", ScriptOp::Move, "", {1.0f, 0.5f}, "", kDefaultGlideSeconds},
      {"move 1 0.5 2", ScriptOp::Move, "", {1.0f, 0.5f}, "", 2.0},
      {"move bowl", ScriptOp::Move, "bowl", {}, "", kDefaultGlideSeconds},
      {"move \"green 1\" 0.25", ScriptOp::Move, "green 1", {}, "", 0.25},
      {"release", ScriptOp::Release, "", {}, "", 0.0},
      {"drag salt bowl", ScriptOp::Drag, "bowl", {}, "salt", kDefaultGlideSeconds},
      {"drag salt bowl 1.5", ScriptOp::Drag, "bowl", {}, "salt", 1.5},
      {"drag bowl 1 0.5", ScriptOp::Drag, "", {1.0f, 0.5f}, "bowl", kDefaultGlideSeconds},
      {"drag \"fruits (1)\" -1 -2 0", ScriptOp::Drag, "", {-1.0f, -2.0f}, "fruits (1)", 0.0},
      {"back", ScriptOp::Back, "", {}, "", 0.0},
      {"backdown", ScriptOp::BackDown, "", {}, "", 0.0},
      {"backup", ScriptOp::BackUp, "", {}, "", 0.0},
      {"screenshot menu_1.png", ScriptOp::Screenshot, "", {}, "menu_1.png", 0.0},
      {"probe bowl", ScriptOp::Probe, "", {}, "bowl", 0.0},
      {"probe \"a \\\"quoted\\\" # name\"", ScriptOp::Probe, "", {}, "a \"quoted\" # name", 0.0},
      {"probe no such object", ScriptOp::Probe, "", {}, "no such object", 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const ScriptParse p = parseScript(c.line, "s.txt");
    ASSERT_TRUE(p.ok()) << p.errors.front();
    // ASSERT, because commands[0] below must exist; a failure here also ends the test, leaving the
    // later rows untried.
    ASSERT_EQ(p.script.commands.size(), 1u);
    const ScriptCommand& cmd = p.script.commands[0];
    EXPECT_EQ(cmd.op, c.op);
    EXPECT_EQ(cmd.target.name, c.target);
    if (std::string(c.target).empty()) {
      // The parsed decimal may differ from the literal in its last bits, hence the float
      // comparison with a small tolerance.
      EXPECT_FLOAT_EQ(cmd.target.world.x, c.point.x);
      EXPECT_FLOAT_EQ(cmd.target.world.y, c.point.y);
    }
    EXPECT_EQ(cmd.name, c.name);
    // Compared for every row, so commands that take no time must leave it at 0.
    EXPECT_DOUBLE_EQ(cmd.seconds, c.seconds);
    EXPECT_EQ(cmd.file, "s.txt");
    EXPECT_EQ(cmd.line, 1);
  }
}

TEST(ScriptParser, SkipsCommentsAndBlankLinesAndKeepsLineNumbers) {
  const ScriptParse p = parseScript(
      "# a whole-line comment\n"
      "\n"
      "   \t\n"
      "tap Play   # press the play button\n"
      "wait 1#no space needed\n"
      "\r\n"
      "probe \"#1\"\r\n",
      "flow.txt");
  ASSERT_TRUE(p.ok()) << p.errors.front();
  ASSERT_EQ(p.script.commands.size(), 3u);
  EXPECT_EQ(p.script.file, "flow.txt");
  EXPECT_EQ(p.script.commands[0].line, 4);
  EXPECT_EQ(p.script.commands[0].target.name, "Play");
  EXPECT_EQ(p.script.commands[1].line, 5);
  EXPECT_DOUBLE_EQ(p.script.commands[1].seconds, 1.0);
  EXPECT_EQ(p.script.commands[2].line, 7);
  EXPECT_EQ(p.script.commands[2].name, "#1");
}

struct BadLine {
  const char* line;
  const char* problem;  // a fragment of the message after "bad.txt:N: "
};

// Command words are case-sensitive and unquoted. Numbers are plain decimals: nan, -inf and 0x10
// are refused, although strtod would read them. 1e39 is well formed, but a float ends near 3.4e38,
// so it cannot be a position.
TEST(ScriptParser, ReportsEachBadLineWithItsNumber) {
  const BadLine cases[] = {
      {"jump 1 2", "unknown command \"jump\""},
      {"Tap Play", "unknown command \"Tap\""},
      {"\"tap\" Play", "expected a command"},
      {"wait", "wrong number of arguments (expected: wait S)"},
      {"wait 1 2", "wrong number of arguments"},
      {"wait soon", "\"soon\" is not a number"},
      {"wait 1s", "\"1s\" is not a number"},
      {"wait -1", "cannot be negative"},
      {"wait 1e9", "longer than 3600 s"},
      {"wait nan", "\"nan\" is not a number"},
      {"tap", "wrong number of arguments (expected: tap TARGET)"},
      {"tap 1", "a point needs two numbers"},
      {"tap 1 2 3", "wrong number of arguments"},
      {"tap 1.2.3 4", "\"1.2.3\" is not a number"},
      {"tap 0x10 0", "\"0x10\" is not a number"},
      {"tap +-1 0", "\"+-1\" is not a number"},
      {"tap 1e 0", "\"1e\" is not a number"},
      {"tap . 0", "\".\" is not a number"},
      {"wait 1e+", "\"1e+\" is not a number"},
      {"tap 1 y", "\"y\" is not a number"},
      {"press -inf 0", "\"-inf\" is not a number"},
      {"tap 1e39 0", "\"1e39\" is too large for a position"},
      {"move 0 -1e300 0.5", "\"-1e300\" is too large for a position"},
      {"drag salt 1e39 1", "too large for a position"},
      {"move", "wrong number of arguments (expected: move TARGET [S])"},
      {"move bowl 1 2", "wrong number of arguments"},
      {"move 1 2 fast", "\"fast\" is not a number"},
      {"move 1 2 -0.5", "cannot be negative"},
      {"release now", "wrong number of arguments (expected: release)"},
      {"back 2", "wrong number of arguments"},
      {"backdown x", "wrong number of arguments"},
      {"backup x", "wrong number of arguments"},
      {"drag salt", "wrong number of arguments (expected: drag NAME TARGET [S])"},
      {"drag 1 2 3", "the NAME of the object to drag first"},
      {"drag salt 1", "a point needs two numbers"},
      {"drag salt bowl 1 2", "wrong number of arguments"},
      {"screenshot", "wrong number of arguments (expected: screenshot FILE.png)"},
      {"screenshot a.png b.png", "wrong number of arguments"},
      {"screenshot ../up.png", "not a screenshot file name"},
      {"screenshot /tmp/x.png", "not a screenshot file name"},
      {"screenshot shot.jpg", "not a screenshot file name"},
      {"screenshot .png", "not a screenshot file name"},
      {"probe", "wrong number of arguments (expected: probe NAME)"},
      {"probe \"bowl\" extra", "unexpected \"extra\" after the quoted name"},
      {"probe \"open", "a quoted name is not closed"},
      {"tap \"a\"b", "must be followed by a space"},
      {"tap \"\"", "an empty name"},
      {"probe \"\"", "an empty name"},
      {"drag \"\" bowl", "an empty name"},
      {"drag salt \"\"", "an empty name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // Two good lines first, so the bad one is line 3.
    const ScriptParse p = parseScript(std::string("wait 1\n# fine\n") + c.line + "\n", "bad.txt");
    // Exactly one: the two lines before add no error, and the bad line is not reported twice.
    ASSERT_EQ(p.errors.size(), 1u);
    // rfind from position 0 can match only at the start, so this tests the prefix; find would
    // accept it further on.
    EXPECT_EQ(p.errors[0].rfind("bad.txt:3: ", 0), 0u) << p.errors[0];
    EXPECT_NE(p.errors[0].find(c.problem), std::string::npos) << p.errors[0];
  }
}

TEST(ScriptParser, ReportsEveryBadLineNotOnlyTheFirst) {
  const ScriptParse p = parseScript("tap\nwait 1\nfly\nwait x\n", "s.txt");
  ASSERT_EQ(p.errors.size(), 3u);
  EXPECT_EQ(p.errors[0].rfind("s.txt:1: ", 0), 0u);
  EXPECT_EQ(p.errors[1].rfind("s.txt:3: ", 0), 0u);
  EXPECT_EQ(p.errors[2].rfind("s.txt:4: ", 0), 0u);
}

}  // namespace
}  // namespace bake
