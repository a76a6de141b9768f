/*
 * Destroys what enters the trigger and, for a crack, plays one idle particle emitter.
 */
#include "toolkit/collision_script.hpp"

#include "platform/core/engine.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/render/particle_emitter.hpp"

namespace bake {

bool isCrackName(std::string_view name) {
  constexpr std::string_view prefix = "crack";
  if (!name.starts_with(prefix)) return false;
  const std::string_view digits = name.substr(prefix.size());
  // At most two digits keep n below 100, and a leading zero as in "crack01" is refused.
  if (digits.empty() || digits.size() > 2 || digits.front() == '0') return false;
  int n = 0;
  for (char ch : digits) {
    if (ch < '0' || ch > '9') return false;
    n = n * 10 + (ch - '0');
  }
  return n >= 1 && n <= 11;
}

void CollisionScript::triggerEnter(BoxCollider& other) {
  GameObject& them = other.gameObject();
  engine().log().info("Trigger " + gameObject().name() + " " + them.name());
  // The name is tested before destroy(), while the object is still there to be read.
  const bool crack = isCrackName(them.name());
  them.destroy();
  if (!crack) return;
  // The first crack emitter, in scene order, that is free.
  ParticleEmitter* free = nullptr;
  scene().forEach([&](GameObject& o) {
    // Once one is found, the remaining visits return at once.
    if (free || !o.activeInHierarchy() || !o.name().starts_with("crackParticle")) return;
    if (auto* e = o.get<ParticleEmitter>(); e && !e->isPlaying()) free = e;
  });
  // With no idle emitter the crack goes without a burst.
  if (free) free->play();
}

}  // namespace bake
