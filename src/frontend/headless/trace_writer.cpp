/*
 * Records what the engine does as JSON events, written one to a line, kept in memory, or both. The
 * constructor signs up for engine events and log text and the destructor signs off from both, so
 * the engine must outlive the writer. The handlers build a small object each and pass it to
 * emit(), which stamps it with game time and frame. A probe takes the same path, with a snapshot
 * of one object from probeJson().
 */
#include "frontend/headless/trace_writer.hpp"

#include <cmath>
#include <ostream>

#include "platform/physics/box_collider.hpp"
#include "platform/render/particle_emitter.hpp"
#include "platform/render/sprite.hpp"
#include "platform/render/text_mesh.hpp"

namespace bake {

namespace {

// Engine values are floats; written as doubles they would carry float noise (0.1 as
// 0.10000000149011612). Rounded to a fixed number of decimals they read as written.
double tidy(double v, double perUnit) {
  // The float 0.1 times 1e6 is about 100000.0015, which rounds to 100000 and divides back to 0.1.
  const double r = std::round(v * perUnit) / perUnit;
  // Minus zero equals zero, so a tiny negative such as -1e-9 is written as 0.0 and not -0.0.
  return r == 0.0 ? 0.0 : r;
}
double tidy(double v) {
  return tidy(v, 1e6);
}

nlohmann::ordered_json colorJson(const Color& c) {
  constexpr double kPerUnit = 1e4;
  // Four numbers in braces make a JSON array, in the order r, g, b, a. Four decimals are enough to
  // tell 8-bit colour steps apart, which are about 0.0039.
  return {tidy(c.r, kPerUnit), tidy(c.g, kPerUnit), tidy(c.b, kPerUnit), tidy(c.a, kPerUnit)};
}

}  // namespace

TraceWriter::TraceWriter(Engine& engine, std::ostream* out, bool keep, TraceOptions options)
    : engine_(&engine), out_(out), keep_(keep), options_(options) {
  // Both registrations hold this object's address, so it must stay where it was built until the
  // destructor has undone them.
  engine.events().add(this);
  sink_ =
      engine.log().addSink([this](LogLevel level, const std::string& text) { onLog(level, text); });
}

TraceWriter::~TraceWriter() {
  engine_->events().remove(this);
  engine_->log().removeSink(sink_);
}

void TraceWriter::emit(nlohmann::ordered_json event) {
  // An ordered_json keeps its keys in the order they were added, so t and frame come after the
  // event's own fields on the line.
  event["t"] = tidy(engine_->time().game);
  event["frame"] = engine_->time().frame;
  // The `replace` handler writes a substitute for invalid UTF-8, where dump() would otherwise
  // throw on an odd name or log text.
  if (out_ && good_) {
    *out_ << event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    // Flushed after each event, so the trace reaches up to the last event even if the run then
    // crashes.
    out_->flush();
    // After a failed write nothing more goes to the stream, but events are still kept in memory
    // when `keep_` is set.
    if (!*out_) good_ = false;
  }
  if (keep_) events_.emplace_back(event);
}

void TraceWriter::onScene(const std::string& name) {
  emit({{"event", "scene"}, {"name", name}});
}

void TraceWriter::onSound(const std::string& source, const std::string& clip) {
  onSoundPlayed({source, clip, false});
}

void TraceWriter::onSoundPlayed(const SoundPlayed& s) {
  nlohmann::ordered_json e{{"event", "sound"}, {"source", s.source}, {"clip", s.clip}};
  // Written only when true: a sound event without the key was not muted.
  if (s.muted) e["muted"] = true;
  emit(std::move(e));
}

void TraceWriter::onSoundStop(const std::string& source) {
  emit({{"event", "sound_stop"}, {"source", source}});
}

void TraceWriter::onParticles(const std::string& emitter) {
  emit({{"event", "particles"}, {"emitter", emitter}});
}

void TraceWriter::onParticlesStop(const std::string& emitter) {
  emit({{"event", "particles_stop"}, {"emitter", emitter}});
}

void TraceWriter::onAd(const AdCall& call) {
  nlohmann::ordered_json e{{"event", "ad"}, {"call", call.call}};
  // Only "init" carries consent; the other calls name a placement instead.
  if (call.call == "init") {
    e["consent"] = call.consent;
    e["child_directed"] = true;
  } else {
    e["placement"] = call.placement;
  }
  emit(std::move(e));
}

void TraceWriter::onSetting(const std::string& key, int value) {
  emit({{"event", "setting"}, {"key", key}, {"value", value}});
}

void TraceWriter::onStore(const std::string& url) {
  emit({{"event", "store"}, {"url", url}});
}

void TraceWriter::onQuit() {
  emit({{"event", "quit"}});
}

void TraceWriter::onGate(const std::string& state) {
  emit({{"event", "gate"}, {"state", state}});
}

void TraceWriter::onStep(const std::string& object, std::string_view name, std::optional<int> arg) {
  if (!options_.steps) return;
  nlohmann::ordered_json e{{"event", "step"}, {"object", object}, {"name", std::string(name)}};
  // A step without an argument has no "arg" key, which keeps it apart from one called with 0.
  if (arg) e["arg"] = *arg;
  emit(std::move(e));
}

void TraceWriter::onLog(LogLevel level, const std::string& text) {
  // Every level other than Info is written as "error".
  emit({{"event", "log"}, {"level", level == LogLevel::Info ? "info" : "error"}, {"text", text}});
}

nlohmann::json TraceWriter::probe(const std::string& name) {
  emit(probeJson(*engine_, name));
  // With `keep_`, the last kept event is the one just emitted, t and frame included. Otherwise the
  // object is read again, and the result has neither.
  return keep_ ? events_.back() : probeEvent(*engine_, name);
}

nlohmann::json TraceWriter::probeEvent(Engine& engine, const std::string& name) {
  // Turning ordered_json into plain json sorts the keys by name; the values stay the same.
  return nlohmann::json(probeJson(engine, name));
}

nlohmann::ordered_json TraceWriter::probeJson(Engine& engine, const std::string& name) {
  nlohmann::ordered_json e{{"event", "probe"}, {"name", name}};
  GameObject* o = engine.scene().findAny(name);
  if (!o) {
    // A missing object still makes an event, with found false and no state, so the trace shows
    // that the probe ran.
    e["found"] = false;
    return e;
  }
  const Vec3 p = o->position();
  const Vec3 s = o->localScale();
  e["found"] = true;
  // What the player sees: an object under an inactive parent is not active.
  e["active"] = o->activeInHierarchy();
  e["x"] = tidy(p.x);
  e["y"] = tidy(p.y);
  e["z"] = tidy(p.z);
  e["rotation"] = tidy(o->rotation());
  e["scale_x"] = tidy(s.x);
  e["scale_y"] = tidy(s.y);
  nlohmann::ordered_json names = nlohmann::ordered_json::array();
  const Component* button = nullptr;
  for (const auto& c : o->components()) {
    if (c->removed()) continue;
    if (c->enabled()) names.push_back(std::string(c->typeName()));
    // The button is noted even when disabled, though the list above leaves disabled components
    // out; button_enabled can therefore be false.
    if (!button && c->typeName() == "TouchButton") button = c.get();
  }
  e["components"] = std::move(names);
  const auto* sprite = o->get<Sprite>();
  const auto* text = o->get<TextMesh>();
  const auto* emitter = o->get<ParticleEmitter>();
  // Where an object has both, the sprite's colour and sorting order win over the text's.
  if (sprite) {
    e["color"] = colorJson(sprite->color);
  } else if (text) {
    e["color"] = colorJson(text->color);
  }
  if (sprite) {
    e["sorting_order"] = sprite->sortingOrder;
  } else if (text) {
    e["sorting_order"] = text->sortingOrder;
  } else if (emitter) {
    e["sorting_order"] = emitter->sortingOrder;
  }
  if (sprite) e["sprite"] = sprite->sprite;
  if (text) e["text"] = text->text;
  // The key is absent when there is no collider, which differs from false for one that is switched
  // off.
  if (const auto* collider = o->get<BoxCollider>()) e["collider_enabled"] = collider->enabled();
  if (button) e["button_enabled"] = button->enabled();
  return e;
}

}  // namespace bake
