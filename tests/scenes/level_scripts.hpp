// The demo's level scripts, for scene tests that watch the whole play.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "frontend/headless/headless_runner.hpp"
#include "frontend/headless/script.hpp"
#include "frontend/headless/script_player.hpp"
#include "platform/content/json_text.hpp"
#include "support/test_player.hpp"

namespace bake {

// The level script (assets/demo/NAME), parsed; a failure (and an empty script) when it is not.
inline ScriptParse levelScript(const std::string& name, std::string* text = nullptr) {
  const std::filesystem::path file = std::filesystem::path(BAKE_ASSET_DIR) / "demo" / name;
  std::string read;
  EXPECT_EQ(readTextFile(file, read), FileRead::Ok) << file;
  ScriptParse parsed = parseScript(read, file.string());
  EXPECT_TRUE(parsed.ok()) << (parsed.ok() ? "" : parsed.errors.front());
  if (text) *text = std::move(read);
  return parsed;
}

// Plays script commands on the player's scene as the script player plays them, calling
// `eachFrame` (when given) after every frame with the frame's number. False, with a failure, when
// a command cannot play.
inline bool playCommands(TestPlayer& p, const Script& commands,
                         const std::function<void(int frame)>& eachFrame = {}) {
  HeadlessRunner runner(p.engine());
  ScriptPlayer script(runner.frameSeconds());
  script.add(commands);
  for (int frame = 0; script.beforeFrame(p.engine()); ++frame) {
    runner.frame();
    if (eachFrame) eachFrame(frame);
  }
  if (!script.failed()) return true;
  ADD_FAILURE() << script.error();
  return false;
}

// Plays the three level scripts one after the other, each a new launch on the same saved progress
// from the level selection, as the demo runs them, and calls `eachFrame` after every frame (with
// the level and the frame's number in it). False, with a failure, at the first that cannot play.
inline bool playLevels(TestPlayer& p,
                       const std::function<void(const char* level, int frame)>& eachFrame) {
  for (const char* level : {"level1.script", "level2.script", "level3.script"}) {
    SCOPED_TRACE(level);
    p.restart();
    if (!p.load("selection")) return false;
    const ScriptParse parsed = levelScript(level);
    if (!parsed.ok()) return false;
    if (!playCommands(p, parsed.script, [&](int frame) { eachFrame(level, frame); })) return false;
  }
  return true;
}

}  // namespace bake
