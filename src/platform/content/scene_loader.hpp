// Scene files (assets/scenes/NAME.json; docs/scene-format.md). The loader parses and checks a
// whole file before anything of the running scene is touched: bad JSON, an unknown component
// type, a field of the wrong type or a reference to an object that does not exist is reported
// with the file, the JSON pointer of the field and what was expected, and the scene does not load.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/content/component_registry.hpp"
#include "platform/core/engine.hpp"

namespace bake {

class SceneFileSource : public SceneSource {
 public:
  SceneFileSource(std::filesystem::path sceneFolder, const ComponentRegistry& registry);
  std::unique_ptr<Plan> prepare(const std::string& name, std::string& error) override;
  // The same for a scene given as text; `label` stands for the file name in errors.
  std::unique_ptr<Plan> prepareText(const std::string& text, const std::string& label,
                                    std::string& error) const;
  std::filesystem::path fileOf(const std::string& name) const;

 private:
  std::filesystem::path folder_;
  const ComponentRegistry* registry_;
};

}  // namespace bake
