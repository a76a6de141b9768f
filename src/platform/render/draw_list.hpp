// What the front end draws this frame, in draw order: every enabled Sprite, ClippedSprite,
// TextMesh and ParticleEmitter (its particles) on an active object, sorted by sorting order, then
// depth (the larger world z, further from the camera, first, so nearer things land on top), then
// scene order. Pure engine data, shared by the window's and the page's drawing code.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/engine.hpp"

namespace bake {

class Sprite;
class ClippedSprite;
class TextMesh;
class ParticleEmitter;

struct DrawItem {
  enum class Kind { Sprite, ClippedSprite, Text, Particles };
  Kind kind = Kind::Sprite;
  Component* component = nullptr;
  int sortingOrder = 0;
  float depth = 0.0f;              // world z of the object
  std::size_t sceneOrder = 0;      // position of the object in scene order
  std::size_t componentOrder = 0;  // position of the component on its object

  Sprite& sprite() const;
  ClippedSprite& clipped() const;
  TextMesh& text() const;
  ParticleEmitter& particles() const;
};

// Fills `out` (cleared first, so a caller can keep one vector for every frame).
void collectDrawItems(Engine& engine, std::vector<DrawItem>& out);

}  // namespace bake
