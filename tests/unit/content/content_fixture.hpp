// What the content tests share: the fixture folder, a small component with an object reference,
// and a registry that knows it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/content/component_registry.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/fields.hpp"

namespace bake::test {

inline std::filesystem::path fixtureAssets() {
  return std::filesystem::path(__FILE__).parent_path() / "fixtures" / "assets";
}

// Notes its lifecycle in a shared journal, with what the scene looked like at that moment.
class Probe : public Component {
 public:
  explicit Probe(std::vector<std::string>* journal) : journal_(journal) {}
  std::string_view typeName() const override { return "Probe"; }
  void configure(Fields& f) override {
    f.object("target", target);
    f.get("speed", speed);
  }
  void awake() override {
    note("awake " + gameObject().name() + " sees " + std::to_string(scene().size()) +
         " objects, target " + (target ? target->name() : std::string("none")));
  }
  void onEnable() override { note("enable " + gameObject().name()); }

  GameObject* target = nullptr;
  float speed = 1.0f;

 private:
  void note(const std::string& line) {
    if (journal_) journal_->push_back(line);
  }
  std::vector<std::string>* journal_;
};

struct TestRegistry {
  TestRegistry() {
    registerPlatformComponents(registry);
    registry.add("Probe", [this] { return std::make_unique<Probe>(&journal); });
  }
  ComponentRegistry registry;
  std::vector<std::string> journal;
};

struct Errors {
  explicit Errors(Engine& e) {
    e.log().addSink([this](LogLevel level, const std::string& text) {
      if (level == LogLevel::Error) lines.push_back(text);
    });
  }
  std::vector<std::string> lines;
};

}  // namespace bake::test
