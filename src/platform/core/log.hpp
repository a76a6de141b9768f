// The engine log. Every line goes to the installed sinks: the front end's stderr writer and the
// trace recorder. Info lines are the game's debug lines; errors are missing objects, messages
// nobody answers, missing art or sound, and bad files.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace bake {

enum class LogLevel { Info, Error };

class Log {
 public:
  using Sink = std::function<void(LogLevel, const std::string&)>;

  void info(const std::string& text) { write(LogLevel::Info, text); }
  void error(const std::string& text) { write(LogLevel::Error, text); }
  void write(LogLevel level, const std::string& text) {
    for (auto& sink : sinks_) sink(level, text);
  }
  // Returns an id that removeSink takes.
  int addSink(Sink sink) {
    sinks_.push_back(std::move(sink));
    return static_cast<int>(sinks_.size()) - 1;
  }
  void removeSink(int id) {
    if (id >= 0 && id < static_cast<int>(sinks_.size()))
      sinks_[id] = [](LogLevel, const std::string&) {};
  }

 private:
  std::vector<Sink> sinks_;
};

}  // namespace bake
