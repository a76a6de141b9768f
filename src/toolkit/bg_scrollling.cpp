/*
 * Scrolls a material's texture by turning the game time into an offset in each update. start()
 * saves the material's offset before the first change. onDisable() writes it back, because the
 * offset belongs to the material and not to this component.
 */
#include "toolkit/bg_scrollling.hpp"

#include <cmath>
#include <sstream>

#include "platform/core/engine.hpp"
#include "platform/core/fields.hpp"
#include "platform/render/particle_emitter.hpp"
#include "platform/render/sprite.hpp"

namespace bake {

namespace {
// t wrapped into [0, 1).
float wrap01(float t) {
  if (!std::isfinite(t)) return 0.0f;
  const float x = t - std::floor(t);
  // A tiny negative t such as -1e-9 rounds to exactly 1 after the subtraction, which lies outside
  // the range, so it becomes 0.
  return x < 1.0f ? x : 0.0f;
}
}  // namespace

std::string scrollLogLine(float x) {
  std::ostringstream out;
  out << "X1 :" << x;
  return out.str();
}

void bgScrollling::configure(Fields& f) {
  f.get("speed", speed);
}

std::string bgScrollling::material() const {
  return gameObject().require<Sprite>().materialName();
}

void bgScrollling::start() {
  Materials& materials = engine().service<Materials>();
  savedOffset = materials.offset(material());
  saved = true;
  auto& emitter = scene().require<ParticleEmitter>("collision");
  emitter.sortingOrder = 50;
  emitter.play(true);
}

void bgScrollling::update() {
  // The offset comes from the total time, not from a running sum: at speed 0.5, 3 s give 1.5,
  // which wraps to 0.5.
  const float x = wrap01(static_cast<float>(engine().time().game) * speed);
  engine().log().info(scrollLogLine(x));
  engine().service<Materials>().setOffset(material(), {x, 0.0f});
}

void bgScrollling::onDisable() {
  // Disabled before it ever started: there is nothing to put back.
  if (!saved) return;
  engine().service<Materials>().setOffset(material(), savedOffset);
}

}  // namespace bake
