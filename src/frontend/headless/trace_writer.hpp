// The trace: every event the engine reports (scene loads, log lines, sounds, particles, ads,
// settings, store links, quitting, the grown-ups' question) and script probes, one JSON object each
// with "t" (game seconds) and "frame". Written as JSON Lines to a stream, kept in memory, or both.
// The steps that run through the engine's messages are written only when asked for
// (TraceOptions::steps): a level runs several hundred, which most uses of a trace do not need.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/engine.hpp"

namespace bake {

struct TraceOptions {
  // {"event":"step","object":...,"name":...} (with "arg" where the message carried a number) for
  // every step run through the engine's messages.
  bool steps = false;
};

class TraceWriter : public EngineObserver {
 public:
  // Listens to the engine's events and log until destroyed. `out` (may be null) gets one line a
  // event, flushed at once; `keep` keeps the events in memory for events().
  TraceWriter(Engine& engine, std::ostream* out, bool keep, TraceOptions options = {});
  ~TraceWriter() override;
  TraceWriter(const TraceWriter&) = delete;
  TraceWriter& operator=(const TraceWriter&) = delete;

  const std::vector<nlohmann::json>& events() const { return events_; }
  // False once a write to the stream failed (a full disk).
  bool good() const { return good_; }

  // Writes a probe event for the object of that name (active or not) and returns it.
  nlohmann::json probe(const std::string& name);
  // Writes an event of the caller's own (a tool's note); "t" and "frame" are added.
  void note(nlohmann::ordered_json event) { emit(std::move(event)); }
  // The probe event of an object, without writing it.
  static nlohmann::json probeEvent(Engine& engine, const std::string& name);

  void onScene(const std::string& name) override;
  void onSoundPlayed(const SoundPlayed& s) override;
  void onSound(const std::string& source, const std::string& clip) override;
  void onSoundStop(const std::string& source) override;
  void onParticles(const std::string& emitter) override;
  void onParticlesStop(const std::string& emitter) override;
  void onAd(const AdCall& call) override;
  void onSetting(const std::string& key, int value) override;
  void onStore(const std::string& url) override;
  void onQuit() override;
  void onGate(const std::string& state) override;
  void onStep(const std::string& object, std::string_view name, std::optional<int> arg) override;
  void onLog(LogLevel level, const std::string& text);

 private:
  static nlohmann::ordered_json probeJson(Engine& engine, const std::string& name);
  // Adds "t" and "frame" and records the event.
  void emit(nlohmann::ordered_json event);

  Engine* engine_;
  std::ostream* out_;
  bool keep_;
  TraceOptions options_;
  bool good_ = true;
  int sink_ = -1;
  std::vector<nlohmann::json> events_;
};

}  // namespace bake
