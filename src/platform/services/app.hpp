// The application itself: quitting, the screen orientation, the multi-touch switch and the
// cursor. An engine service; the front end acts on what it records.
#pragma once

#include "platform/core/events.hpp"
#include "platform/core/input.hpp"

namespace bake {

enum class Orientation { Any, LandscapeLeft };

class App {
 public:
  App(EventHub& events, Input& input) : events_(&events), input_(&input) {}
  void quit();
  bool quitRequested() const { return quit_; }
  void forceLandscapeLeft() { orientation_ = Orientation::LandscapeLeft; }
  Orientation orientation() const { return orientation_; }
  void setMultiTouch(bool on) { input_->setMultiTouchEnabled(on); }
  bool multiTouch() const { return input_->multiTouchEnabled(); }
  void setCursorVisible(bool on) { input_->setCursorVisible(on); }

 private:
  EventHub* events_;
  Input* input_;
  bool quit_ = false;
  Orientation orientation_ = Orientation::Any;
};

}  // namespace bake
