/*
 * Turns a long press into a scene load and draws its progress as a ring. awake() records the
 * resting scale and builds the ring's pictures; the pointer methods then start or end a hold, and
 * update() moves progress_ on in real time. A hold takes precedence over a tap's hint, and the
 * hint over the emptying. showRing() turns progress_ and hidden_ into visible sprites, so it has
 * to run after either changes.
 */
#include "toolkit/home_hold_button.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/engine.hpp"
#include "platform/core/fields.hpp"
#include "platform/core/scene.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/sprite.hpp"

namespace bake {

namespace {

// Real time adds up frame steps; a hold of exactly holdSeconds must not miss its frame.
constexpr double kTimeEpsilon = 1e-6;
// A full ring runs back to empty in this many real seconds once the hold is cancelled.
constexpr double kEmptySeconds = 0.25;
constexpr int kFewestSegments = 12;
constexpr int kMostSegments = 96;

}  // namespace

void HomeHoldButton::configure(Fields& f) {
  f.get("homeScene", homeScene);
  if (homeScene.empty()) f.fail("homeScene", "expected the name of a scene");
  f.get("holdSeconds", holdSeconds);
  // The negated test also refuses NaN, which a plain "<= 0" would let through; update() divides by
  // this value.
  if (!(holdSeconds > 0.0f)) f.fail("holdSeconds", "expected a time above 0 seconds");
  f.object("hiddenWhile", hiddenWhile);
  f.get("ringSegments", ringSegments);
  if (ringSegments < kFewestSegments || ringSegments > kMostSegments)
    f.fail("ringSegments", "expected a whole number from 12 to 96");
  f.get("ringTrack", ringTrack);
  f.get("ringSegment", ringSegment);
  f.get("pressedScale", pressedScale);
  if (!(pressedScale > 0.0f)) f.fail("pressedScale", "expected a scale above 0");
}

void HomeHoldButton::awake() {
  // Read before any press, because presses and cancels both set the scale from this value.
  restScale_ = gameObject().localScale();
  lastTick_ = now();
  buildRing();
  if (hiddenWhile && hiddenWhile->activeInHierarchy()) setHidden(true);
  showRing();
}

void HomeHoldButton::buildRing() {
  const Sprite* own = gameObject().get<Sprite>();
  const int order = own ? own->sortingOrder : 0;
  auto addPicture = [&](const std::string& name, const std::string& sprite, int sortingOrder,
                        float rotation) {
    GameObject& child = scene().create(name, &gameObject());
    child.setLocalRotation(rotation);
    Sprite& s = child.add<Sprite>();
    s.setSprite(sprite);
    s.sortingOrder = sortingOrder;
    s.hide();
    return &s;
  };
  // The track lies around the button, its inner edge under the button's rim; the segments lie
  // on the track.
  track_ = addPicture(gameObject().name() + "_ring", ringTrack, order - 1, 0.0f);
  segments_.clear();
  for (int i = 0; i < ringSegments; ++i) {
    // Clockwise from twelve o'clock: each step turns the picture the other way from the
    // engine's counter-clockwise rotation.
    const float turn = -360.0f * static_cast<float>(i) / static_cast<float>(ringSegments);
    // With 24 segments, i = 6 gives a turn of -90 degrees, which is three o'clock.
    segments_.push_back(addPicture(gameObject().name() + "_ring_" + std::to_string(i + 1),
                                   ringSegment, order + 1, turn));
  }
}

double HomeHoldButton::now() const {
  return engine().time().real;
}

void HomeHoldButton::update() {
  // contains() comes before the pointer is followed, since the object may have left the scene.
  const bool covered =
      hiddenWhile && scene().contains(hiddenWhile) && hiddenWhile->activeInHierarchy();
  if (covered != hidden_) setHidden(covered);

  const double t = now();
  const double dt = t - lastTick_;
  // Updated every frame, also while nothing empties, so that the emptying does not begin with one
  // large step.
  lastTick_ = t;
  if (holding_) {
    const double held = t - holdStart_;
    // With holdSeconds at 1, a hold of 0.5 s gives 0.5, which lights 12 of 24 segments.
    progress_ = static_cast<float>(std::clamp(held / holdSeconds, 0.0, 1.0));
    // holding_ stays true after the load is asked for, so sentHome_ is what keeps later frames
    // from asking again.
    if (!sentHome_ && held + kTimeEpsilon >= holdSeconds) {
      sentHome_ = true;
      progress_ = 1.0f;
      engine().loadScene(homeScene);
    }
  } else if (hintStart_ >= 0.0) {
    // k runs from 0 to 1 in 0.8 s: at 0.4 s the sine is 1 and the ring stands at 0.5, then it
    // sinks back to 0.
    const double k = (t - hintStart_) / kHintSeconds;
    if (k >= 1.0) {
      hintStart_ = -1.0;
      progress_ = 0.0f;
    } else {
      progress_ = kHintFill * static_cast<float>(std::sin(std::numbers::pi * k));
    }
  } else if (progress_ > 0.0f) {
    // The rate is fixed, so a half-full ring is empty after 0.125 s.
    progress_ = static_cast<float>(std::max(0.0, progress_ - dt / kEmptySeconds));
  }
  showRing();
}

void HomeHoldButton::showRing() {
  const int n = static_cast<int>(segments_.size());
  // The small addition lets a product rounded to just under a whole number, such as 5.99999, still
  // light its sixth segment.
  lit_ = std::clamp(static_cast<int>(std::floor(progress_ * static_cast<float>(n) + 1e-4f)), 0, n);
  // The empty track shows whenever the button does: a ring waiting to be filled.
  if (track_) {
    if (hidden_)
      track_->hide();
    else
      track_->show();
  }
  for (int i = 0; i < n; ++i) {
    if (!hidden_ && i < lit_)
      segments_[static_cast<std::size_t>(i)]->show();
    else
      segments_[static_cast<std::size_t>(i)]->hide();
  }
}

void HomeHoldButton::pointerDown() {
  if (hidden_) return;
  holding_ = true;
  sentHome_ = false;
  // A new press ends a running hint, which would otherwise resume once the hold is cancelled.
  hintStart_ = -1.0;
  holdStart_ = now();
  progress_ = 0.0f;
  gameObject().setLocalScale(restScale_ * pressedScale);
  showRing();
}

void HomeHoldButton::pointerDrag() {
  // Sliding off cancels for good: coming back on does not resume the hold.
  if (holding_ && !pointerOnButton()) cancel();
}

void HomeHoldButton::pointerUp() {
  // Worked out before cancel() clears holding_. A finger that slid off earlier has already cleared
  // it, so lifting it gives no hint.
  const bool tapped = holding_ && now() - holdStart_ < kTapSeconds;
  if (holding_ || sentHome_) cancel();
  if (tapped) hintStart_ = now();
}

void HomeHoldButton::cancel() {
  holding_ = false;
  sentHome_ = false;
  // Makes the emptying count from the cancel rather than from the last update. progress_ is left
  // as it is, for update() to run down.
  lastTick_ = now();
  gameObject().setLocalScale(restScale_);
  showRing();
}

void HomeHoldButton::setHidden(bool on) {
  hidden_ = on;
  if (on) {
    // cancel() leaves the ring part full, so progress_ is cleared after it and the button comes
    // back with an empty ring.
    if (holding_) cancel();
    progress_ = 0.0f;
    hintStart_ = -1.0;
  }
  if (Sprite* s = gameObject().get<Sprite>()) {
    if (on)
      s->hide();
    else
      s->show();
  }
  if (auto* box = gameObject().get<BoxCollider>()) box->setEnabled(!on);
  showRing();
}

bool HomeHoldButton::pointerOnButton() const {
  Camera* cam = Camera::main(engine());
  const auto* box = gameObject().get<BoxCollider>();
  // Without a camera or an enabled collider the pointer counts as off the button, so a drag
  // cancels the hold.
  if (!cam || !box || !box->enabled()) return false;
  // Tests this box alone, so another collider in front of it does not break a hold.
  return box->raycast(cam->screenRay(engine().input().pointerPosition())).has_value();
}

}  // namespace bake
