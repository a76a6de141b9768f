// Trace events and log lines written while a test runs, as short strings.
#pragma once

#include <string>
#include <vector>

#include "platform/core/events.hpp"
#include "platform/core/log.hpp"

namespace bake::test {

// Registers itself with the hub on construction, so it must stay at the same address for as long
// as the hub sends events.
class EventLog : public EngineObserver {
 public:
  explicit EventLog(EventHub& hub) { hub.add(this); }
  // An init has no placement worth showing, so its consent is written instead: "ad init consent"
  // against "ad banner 0".
  void onAd(const AdCall& c) override {
    events.push_back(
        "ad " + c.call + " " +
        (c.call == "init" ? (c.consent ? "consent" : "no-consent") : std::to_string(c.placement)));
  }
  void onSetting(const std::string& key, int value) override {
    events.push_back("setting " + key + "=" + std::to_string(value));
  }
  void onStore(const std::string& url) override { events.push_back("store " + url); }
  void onQuit() override { events.push_back("quit"); }
  std::vector<std::string> events;
};

struct LogLines {
  explicit LogLines(Log& log) {
    // The sink captures this, so the object must not move or go away while the log is still
    // written to. Every level other than Error lands in infos.
    log.addSink([this](LogLevel level, const std::string& text) {
      (level == LogLevel::Error ? errors : infos).push_back(text);
    });
  }
  std::vector<std::string> errors;
  std::vector<std::string> infos;
};

}  // namespace bake::test
