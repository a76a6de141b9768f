// Input scripts through the parser the command line uses. Whatever the text, the parse ends with
// commands the script player can run (times finite and within the limit, points finite, names
// present, screenshot names that stay in their folder) or with errors that name the file and a
// line of it, in line order.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.hpp"
#include "platform/frontend/headless/script.hpp"

namespace {

using bake::ScriptCommand;
using bake::ScriptOp;
using bake::fuzz::require;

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

void checkTarget(const bake::ScriptTarget& t, const std::string& where) {
  if (t.name.empty())
    require(std::isfinite(t.world.x) && std::isfinite(t.world.y), where + ": a point not finite");
}

void checkCommand(const ScriptCommand& c, int lastLine) {
  const std::string where = "command of line " + std::to_string(c.line);
  require(c.file == kFile, where + ": labelled \"" + c.file + "\"");
  require(c.line > lastLine, where + ": out of line order");
  switch (c.op) {
    case ScriptOp::Wait:
      require(finiteTime(c.seconds), where + ": wait of " + std::to_string(c.seconds) + " s");
      break;
    case ScriptOp::Tap:
    case ScriptOp::Press:
      checkTarget(c.target, where);
      break;
    case ScriptOp::Move:
      checkTarget(c.target, where);
      require(finiteTime(c.seconds), where + ": glide of " + std::to_string(c.seconds) + " s");
      break;
    case ScriptOp::Drag:
      require(!c.name.empty(), where + ": drags no object");
      checkTarget(c.target, where);
      require(finiteTime(c.seconds), where + ": glide of " + std::to_string(c.seconds) + " s");
      break;
    case ScriptOp::Screenshot:
      require(bake::validScreenshotName(c.name), where + ": screenshot file \"" + c.name + "\"");
      require(c.name.find('/') == std::string::npos, where + ": screenshot in another folder");
      break;
    case ScriptOp::Probe:
      require(!c.name.empty(), where + ": probes no object");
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
  require(parsed.script.file == kFile, "the script is labelled \"" + parsed.script.file + "\"");

  int lastLine = 0;
  for (const std::string& e : parsed.errors) {
    const int line = lineOf(e);
    require(line > lastLine, "an error without its file and line, or out of order: " + e);
    lastLine = line;
  }
  lastLine = 0;
  for (const ScriptCommand& c : parsed.script.commands) {
    checkCommand(c, lastLine);
    lastLine = c.line;
  }
  return 0;
}
