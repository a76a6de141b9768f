// Shared pieces of the physics tests: an engine with pointer delivery, physics, a sprite
// catalogue and a main camera at (0, 0, -10) on a 1280 x 720 screen, and a component that
// records the pointer and trigger events its object receives.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/physics/physics.hpp"
#include "platform/render/sprite.hpp"
#include "platform/render/sprite_catalog.hpp"

namespace bake::test {

class EventLog : public Component {
 public:
  explicit EventLog(std::vector<std::string>* out) : out_(out) {}
  std::string_view typeName() const override { return "EventLog"; }
  void pointerDown() override { note("down"); }
  void pointerDrag() override { note("drag"); }
  void pointerUp() override { note("up"); }
  void triggerEnter(BoxCollider& other) override { note("enter " + other.gameObject().name()); }
  void triggerStay(BoxCollider& other) override { note("stay " + other.gameObject().name()); }
  void triggerExit(BoxCollider& other) override { note("exit " + other.gameObject().name()); }

 private:
  void note(const std::string& what) { out_->push_back(gameObject().name() + ": " + what); }
  std::vector<std::string>* out_;
};

struct World {
  World() {
    e.addSystem(std::make_unique<PointerSystem>());
    physics = &e.addSystem(std::make_unique<Physics>());
    e.addService(std::make_shared<SpriteCatalog>());
    auto& cam = e.scene().create("Main Camera");
    cam.setTag("MainCamera");
    cam.setPosition({0.0f, 0.0f, -10.0f});
    camera = &cam.add<Camera>();
  }

  // An object with a box collider (1 x 1 unless given) and an event log.
  GameObject& box(const std::string& name, Vec3 position, Vec2 size = {1.0f, 1.0f},
                  bool trigger = false) {
    auto& o = e.scene().create(name);
    o.setPosition(position);
    auto& c = o.add<BoxCollider>();
    c.setSize({size.x, size.y, 0.2f});
    c.isTrigger = trigger;
    o.add<EventLog>(&events);
    return o;
  }

  Vec2 screenOf(Vec2 world) const {
    const Vec3 s = camera->worldToScreen({world.x, world.y, 0.0f});
    return {s.x, s.y};
  }
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) e.step(1.0f / 60.0f, 1.0f / 60.0f);
  }
  void press(Vec2 world) { e.input().queuePointerPress(screenOf(world)); }
  void move(Vec2 world) { e.input().queuePointerMove(screenOf(world)); }
  void release(Vec2 world) { e.input().queuePointerRelease(screenOf(world)); }
  std::vector<std::string> take() { return std::exchange(events, {}); }

  Engine e;
  Physics* physics = nullptr;
  Camera* camera = nullptr;
  std::vector<std::string> events;
};

using Events = std::vector<std::string>;

}  // namespace bake::test
