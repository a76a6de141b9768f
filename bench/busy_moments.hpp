// The busiest moment of each level: the whole-game demo script played headless (seed 1, as
// `bakeshop --demo` plays it), counting on every frame what the front end would draw: visible
// sprites, clipped sprites and texts, and live particles. The frame with the highest count in
// each level's scenes is that level's busiest moment; playing the script again to that frame
// gives the same scene (the game is deterministic for a seed).
#pragma once

#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/headless/headless_runner.hpp"
#include "frontend/headless/script_player.hpp"
#include "levels/launch_game.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/render/particle_emitter.hpp"
#include "platform/render/sprite.hpp"
#include "platform/render/text_mesh.hpp"
#include "shell/game_manager.hpp"

namespace busy {

inline constexpr int kLevels = 3;

// 1, 2 or 3 for the scenes of a level; 0 for the main menu and level selection.
inline int levelOf(const std::string& scene) {
  for (const char* s :
       {"donutmixing", "fridgescene", "donutcutting", "donutbaking", "donutdecoration"})
    if (scene == s) return 1;
  for (const char* s : {"cupmixing", "mouldingcup", "cupbaking", "cupdecoration"})
    if (scene == s) return 2;
  if (scene == "cashcounter" || scene == "finalscene") return 3;
  return 0;
}

// What the front end would draw now: visible sprites and texts, and live particles.
inline int drawnThings(bake::Engine& engine, std::vector<bake::DrawItem>& items) {
  bake::collectDrawItems(engine, items);
  int n = 0;
  for (const bake::DrawItem& item : items) {
    switch (item.kind) {
      case bake::DrawItem::Kind::Sprite:
        n += item.sprite().color.a > 0.0f && !item.sprite().sprite.empty() ? 1 : 0;
        break;
      case bake::DrawItem::Kind::ClippedSprite:
        n += item.clipped().color.a > 0.0f && !item.clipped().sprite.empty() ? 1 : 0;
        break;
      case bake::DrawItem::Kind::Text:
        n += item.text().color.a > 0.0f && !item.text().text.empty() ? 1 : 0;
        break;
      case bake::DrawItem::Kind::Particles:
        n += static_cast<int>(item.particles().particles().size());
        break;
    }
  }
  return n;
}

struct Moment {
  std::uint64_t frame = 0;  // frames stepped from the start
  int things = -1;          // negative: the level was never reached
  std::string scene;
};

// The whole game, played frame by frame on the headless engine like `bakeshop --headless`.
class Game {
 public:
  // `error` is set when the script cannot be read or the game cannot start.
  Game(const std::string& scriptFile, std::string& error) {
    std::ifstream in(scriptFile);
    std::stringstream text;
    text << in.rdbuf();
    bake::ScriptParse parsed = bake::parseScript(text.str(), scriptFile);
    if (!in || !parsed.ok()) {
      error = "cannot read the script " + scriptFile;
      return;
    }
    bake::resetProcessState();  // a new launch of the game
    engine_ = std::make_unique<bake::Engine>();
    engine_->setScreenSize({1280.0f, 720.0f});
    player_.add(parsed.script);
    runner_ = std::make_unique<bake::HeadlessRunner>(*engine_);
    if (!bake::launchGame(*engine_, registry_, bake::LaunchOptions{}))
      error = "cannot load \"mainmenu\"";
  }

  bake::Engine& engine() { return *engine_; }
  std::uint64_t frame() const { return frame_; }

  // One frame of the script; false when the script is over or the game quit.
  bool step() {
    if (runner_->quitRequested() || !player_.beforeFrame(*engine_)) return false;
    runner_->frame();
    ++frame_;
    return true;
  }
  // Steps up to frame `n`; false when the script ends first.
  bool playTo(std::uint64_t n) {
    while (frame_ < n)
      if (!step()) return false;
    return true;
  }

 private:
  bake::GameRegistry registry_;
  std::unique_ptr<bake::Engine> engine_;
  bake::ScriptPlayer player_;
  std::unique_ptr<bake::HeadlessRunner> runner_;
  std::uint64_t frame_ = 0;
};

// Plays the whole script once and returns the busiest moment of levels 1, 2 and 3.
inline std::vector<Moment> findBusiest(const std::string& scriptFile, std::string& error) {
  std::vector<Moment> best(kLevels);
  Game game(scriptFile, error);
  if (!error.empty()) return best;
  std::vector<bake::DrawItem> items;
  while (game.step()) {
    const int level = levelOf(game.engine().sceneName());
    if (level == 0) continue;
    const int n = drawnThings(game.engine(), items);
    Moment& m = best[static_cast<std::size_t>(level - 1)];
    if (n > m.things) m = {game.frame(), n, game.engine().sceneName()};
  }
  return best;
}

}  // namespace busy
