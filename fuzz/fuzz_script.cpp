// Input scripts through the parser the command line uses. Whatever the text, the parse ends with
// commands the script player can run (times finite and within the limit, points finite, names
// present, screenshot names that stay in their folder) or with errors that name the file and a
// line of it, in line order.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "frontend/headless/script.hpp"
#include "fuzz_check.hpp"

namespace {

using bake::ScriptCommand;
using bake::ScriptOp;

const std::string kFile = "fuzz.script";

// The line number an error starts with ("fuzz.script:12: ..."), or 0 when it has none.
int lineOf(const std::string& error) {
  if (!bake::fuzz::startsWith(error, kFile + ":")) return 0;
  int line = 0;
  std::size_t i = kFile.size() + 1;
  while (i < error.size() && error[i] >= '0' && error[i] <= '9' && line < 100000000)
    line = line * 10 + (error[i++] - '0');
  return i < error.size() && error[i] == ':' ? line : 0;
}

bool finiteTime(double s) {
  return std::isfinite(s) && s >= 0.0 && s <= bake::kMaxScriptSeconds;
}

// "command of line N", for a failed check.
std::string commandOf(int line) {
  return "command of line " + std::to_string(line);
}

void checkTarget(const bake::ScriptTarget& t, int line) {
  if (t.name.empty())
    FUZZ_REQUIRE(std::isfinite(t.world.x) && std::isfinite(t.world.y),
                 commandOf(line) + ": a point not finite");
}

void checkCommand(const ScriptCommand& c, int lastLine) {
  const auto where = [&] { return commandOf(c.line); };
  FUZZ_REQUIRE(c.file == kFile, where() + ": labelled \"" + c.file + "\"");
  FUZZ_REQUIRE(c.line > lastLine, where() + ": out of line order");
  switch (c.op) {
    case ScriptOp::Wait:
      FUZZ_REQUIRE(finiteTime(c.seconds),
                   where() + ": wait of " + std::to_string(c.seconds) + " s");
      break;
    case ScriptOp::Tap:
    case ScriptOp::Press:
      checkTarget(c.target, c.line);
      break;
    case ScriptOp::Move:
      checkTarget(c.target, c.line);
      FUZZ_REQUIRE(finiteTime(c.seconds),
                   where() + ": glide of " + std::to_string(c.seconds) + " s");
      break;
    case ScriptOp::Drag:
      FUZZ_REQUIRE(!c.name.empty(), where() + ": drags no object");
      checkTarget(c.target, c.line);
      FUZZ_REQUIRE(finiteTime(c.seconds),
                   where() + ": glide of " + std::to_string(c.seconds) + " s");
      break;
    case ScriptOp::Screenshot:
      FUZZ_REQUIRE(bake::validScreenshotName(c.name),
                   where() + ": screenshot file \"" + c.name + "\"");
      FUZZ_REQUIRE(c.name.find('/') == std::string::npos,
                   where() + ": screenshot in another folder");
      break;
    case ScriptOp::Probe:
      FUZZ_REQUIRE(!c.name.empty(), where() + ": probes no object");
      break;
    case ScriptOp::Release:
    case ScriptOp::Back:
    case ScriptOp::BackDown:
    case ScriptOp::BackUp:
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const bake::ScriptParse parsed = bake::parseScript(text, kFile);
  FUZZ_REQUIRE(parsed.script.file == kFile,
               "the script is labelled \"" + parsed.script.file + "\"");

  int lastLine = 0;
  for (const std::string& e : parsed.errors) {
    const int line = lineOf(e);
    FUZZ_REQUIRE(line > lastLine, "an error without its file and line, or out of order: " + e);
    lastLine = line;
  }
  lastLine = 0;
  for (const ScriptCommand& c : parsed.script.commands) {
    checkCommand(c, lastLine);
    lastLine = c.line;
  }
  return 0;
}
