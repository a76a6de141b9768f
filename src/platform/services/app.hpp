// The application itself: quitting, the screen orientation, the multi-touch switch and the
// cursor. An engine service; the front end acts on what it records.
#pragma once

#include <functional>

#include "platform/core/events.hpp"
#include "platform/core/input.hpp"

namespace bake {

enum class Orientation { Any, LandscapeLeft };

// Whether saved progress stays until the user clears it: a browser may clear a page's storage
// when space runs low, unless it was asked to keep it and agreed. Unknown where the front end
// does not say (the window keeps progress in a file of its own).
enum class ProgressKeeping { Unknown, KeptSafe, MayBeCleared };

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
  // The front end says how to find out, asked each time the grown-ups' corner opens.
  void setProgressKeeping(std::function<ProgressKeeping()> ask) { keeping_ = std::move(ask); }
  ProgressKeeping progressKeeping() const {
    return keeping_ ? keeping_() : ProgressKeeping::Unknown;
  }

 private:
  EventHub* events_;
  Input* input_;
  bool quit_ = false;
  Orientation orientation_ = Orientation::Any;
  std::function<ProgressKeeping()> keeping_;
};

}  // namespace bake
