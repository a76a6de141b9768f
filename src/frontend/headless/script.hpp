// Input scripts: one command a line, read into commands that remember where they were written.
//
//   # comments run to the end of the line
//   wait 1.5                  let game time pass
//   tap Play                  press on an active object (its collider's centre), release next frame
//   tap -2.5 1                the same at a world point
//   press bowl / move 1 0.5 [0.6] / release
//   drag salt bowl [0.6]      press on salt, glide to bowl, hold a frame, release
//   back / backdown / backup  the back key
//   screenshot menu.png       a picture of the screen (where screenshots are on)
//   probe bowl                the object's state, as a trace event
//
// A name with spaces is written in double quotes ("sprinkle (5)"); tap, press and probe also take
// the rest of the line as the name. An unquoted word that starts like a number is a number.
#pragma once

#include <string>
#include <vector>

#include "platform/core/math.hpp"

namespace bake {

constexpr double kDefaultGlideSeconds = 0.6;
// Longer waits and glides are certainly typing mistakes, and would keep a headless run busy for
// hours.
constexpr double kMaxScriptSeconds = 3600.0;

enum class ScriptOp {
  Wait,
  Tap,
  Press,
  Move,
  Release,
  Drag,
  Back,
  BackDown,
  BackUp,
  Screenshot,
  Probe,
};

// Where the pointer goes: an active object by name, or a world point when `name` is empty.
struct ScriptTarget {
  std::string name;
  Vec2 world;
};

struct ScriptCommand {
  ScriptOp op = ScriptOp::Wait;
  ScriptTarget target;   // tap, press, move; drag: where the object goes
  std::string name;      // drag: the object pressed; probe: the object; screenshot: the file
  double seconds = 0.0;  // wait; move and drag: the glide
  std::string file;      // where the command was written, for errors
  int line = 0;
};

struct Script {
  std::string file;
  std::vector<ScriptCommand> commands;
};

struct ScriptParse {
  Script script;
  std::vector<std::string> errors;  // "FILE:LINE: problem", in line order
  bool ok() const { return errors.empty(); }
};

// `file` labels the commands and the errors.
ScriptParse parseScript(const std::string& text, const std::string& file);

// A screenshot name is a plain file name ending in ".png" (letters, digits, '.', '-', '_'), so a
// script can never write outside the screenshot folder.
bool validScreenshotName(const std::string& name);

std::string opName(ScriptOp op);

}  // namespace bake
