// Collects an engine's log lines for unit tests, by level.
#pragma once

#include <string>
#include <vector>

#include "platform/core/engine.hpp"

namespace bake::test {

struct LogCapture {
  explicit LogCapture(Engine& e) {
    e.log().addSink([this](LogLevel l, const std::string& t) {
      (l == LogLevel::Error ? errors : infos).push_back(t);
    });
  }
  std::vector<std::string> errors;
  std::vector<std::string> infos;
};

}  // namespace bake::test
