// Drawing problems (a missing picture, a broken SVG, a text that cannot be drawn) are reported
// once per run of an engine, however many drawers (window, screenshots) meet them. Kept as an
// engine service.
#pragma once

#include <set>
#include <string>

#include "platform/core/engine.hpp"

namespace bake {

class ProblemReports {
 public:
  // The engine's reports, made on first use.
  static ProblemReports& of(Engine& engine) {
    if (auto* r = engine.findService<ProblemReports>()) return *r;
    return engine.addService(std::make_shared<ProblemReports>());
  }
  // Writes `text` to the log the first time `key` is reported; false afterwards.
  bool report(Log& log, const std::string& key, const std::string& text) {
    if (!seen_.insert(key).second) return false;
    log.error(text);
    return true;
  }

 private:
  std::set<std::string> seen_;
};

}  // namespace bake
