#include "toolkit/touch_button.hpp"

#include "platform/audio/sound_source.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/fields.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/physics/physics.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/sprite.hpp"
#include "platform/render/sprite_catalog.hpp"

namespace bake {

namespace {

// A press test reaches as far as any scene goes.
constexpr float kPressReach = 1e8f;
// Colliders closer than the button's own hit by more than this lie in front of it.
constexpr float kInFrontMargin = 0.01f;
// Real time adds up frame steps; an animation that should end on a frame must not miss it.
constexpr double kTimeEpsilon = 1e-9;
// The collider a button adds for itself has this depth.
constexpr float kButtonDepth = 0.2f;

// The plane of the scene, where a screen point becomes a world point.
Vec2 worldXY(const Camera& cam, Vec2 screen) {
  return cam.screenToWorld({screen.x, screen.y, 0.0f}).xy();
}

// Only compares the address of `c` and never reads through it, so it may be asked about a
// component that is already destroyed. One marked as removed but still in the list counts as gone.
bool owns(const GameObject& object, const Component* c) {
  for (const auto& own : object.components())
    if (own.get() == c) return !own->removed();
  return false;
}

// Zero is allowed: scaleAnimation and waitReal then finish without waiting a frame.
void readTime(Fields& f, const char* key, float& out) {
  f.get(key, out);
  if (out < 0.0f) f.fail(key, "expected a time of 0 or more seconds");
}

}  // namespace

void TouchButton::configure(Fields& f) {
  f.object("viewCamera", viewCameraObject_);
  f.get("ObjectNumber", ObjectNumber);
  f.get("buttonDownSprite", buttonDownSprite);
  f.get("buttonUpSprite", buttonUpSprite);
  f.get("buttonPressedSprite", buttonPressedSprite);
  f.get("buttonDownSound", buttonDownSound);
  f.get("buttonUpSound", buttonUpSound);
  f.get("buttonPressedSound", buttonPressedSound);
  f.object("targetObject", targetObject);
  f.get("TouchDown", TouchDown);
  f.get("TouchUp", TouchUp);
  f.get("targetScale", targetScale);
  readTime(f, "scaleTime", scaleTime);
  readTime(f, "pressedWaitTime", pressedWaitTime);
}

// The camera and its object are set or cleared together, because camera() checks the one through
// the other. Passing null makes the next camera() call search again.
void TouchButton::setViewCamera(Camera* cam) {
  viewCamera_ = cam;
  viewCameraObject_ = cam ? &cam->gameObject() : nullptr;
}

void TouchButton::onEnable() {
  // A button re-enabled after an interrupted press can be pressed again.
  buttonDown = false;
}

void TouchButton::start() {
  findCamera();
  // Without a sprite the ids stay at -1, and showSprite then does nothing.
  if (sprite()) UpdateSpriteIds();
  GameObject& self = gameObject();
  if (!self.get<BoxCollider>()) {
    // The new collider takes the sprite's width and height; only its depth is the button's.
    auto& box = self.add<BoxCollider>();
    box.setSize({box.size.x, box.size.y, kButtonDepth});
  }
  const bool anySound =
      !buttonDownSound.empty() || !buttonUpSound.empty() || !buttonPressedSound.empty();
  // A source is added only when some clip is named, and with playOnAwake off because it serves
  // one-shots alone.
  if (anySound && !self.get<SoundSource>()) self.add<SoundSource>().playOnAwake = false;
}

void TouchButton::findCamera() {
  // A scene setting that names an object without a Camera is logged and then dropped, so the
  // search below takes over and the error is not repeated on later calls.
  if (viewCameraObject_ && !viewCamera_) {
    viewCamera_ = viewCameraObject_->get<Camera>();
    if (!viewCamera_) {
      engine().log().error("TouchButton on \"" + gameObject().name() + "\": viewCamera \"" +
                           viewCameraObject_->name() + "\" has no Camera");
      viewCameraObject_ = nullptr;
    }
  }
  if (viewCamera_) return;
  // The nearest camera wins: first one on the button's own object, then one on each parent
  // upwards, and the main camera only when none of these has one.
  for (GameObject* o = &gameObject(); o && !viewCamera_; o = o->parent())
    viewCamera_ = o->get<Camera>();
  if (!viewCamera_) viewCamera_ = Camera::main(engine());
  viewCameraObject_ = viewCamera_ ? &viewCamera_->gameObject() : nullptr;
}

Camera* TouchButton::camera() {
  // The order matters: the object must be known to be in the scene before owns() reads its
  // component list.
  if (viewCamera_ &&
      !(scene().contains(viewCameraObject_) && owns(*viewCameraObject_, viewCamera_)))
    setViewCamera(nullptr);
  if (!viewCamera_) findCamera();
  return viewCamera_;
}

Sprite* TouchButton::sprite() const {
  return gameObject().get<Sprite>();
}

void TouchButton::UpdateSpriteIds() {
  const auto* catalog = engine().findService<SpriteCatalog>();
  // An empty name means "no picture" and gives -1 silently; a name that is not found is logged.
  auto idOf = [&](const std::string& name) {
    if (name.empty()) return -1;
    const int id = catalog ? catalog->idOf(name) : -1;
    if (id < 0)
      engine().log().error("TouchButton on \"" + gameObject().name() + "\": sprite \"" + name +
                           "\" is not in the sprite catalogue");
    return id;
  };
  buttonDownSpriteId = idOf(buttonDownSprite);
  buttonUpSpriteId = idOf(buttonUpSprite);
  buttonPressedSpriteId = idOf(buttonPressedSprite);
}

void TouchButton::PlaySound(const std::string& clip) {
  if (clip.empty()) return;
  if (auto* source = gameObject().get<SoundSource>()) source->playOneShot(clip, 1.0f);
}

// An id of -1 leaves the current picture as it is, so a button without press pictures keeps its
// look.
void TouchButton::showSprite(int id) {
  if (id == -1) return;
  if (Sprite* s = sprite()) s->setSpriteId(id);
}

void TouchButton::sendMessage(const std::string& name) {
  if (name.empty() || !targetObject) return;
  // The target may be destroyed while the button lives on. Clearing the pointer means this is
  // logged once, and later messages are dropped quietly.
  if (!scene().contains(targetObject)) {
    engine().log().error("TouchButton on \"" + gameObject().name() +
                         "\": its target object no longer exists; \"" + name + "\" not sent");
    targetObject = nullptr;
    return;
  }
  engine().send(*targetObject, name,
                ObjectNumber != 0 ? std::optional<int>(ObjectNumber) : std::nullopt);
}

// A missing or disabled collider gives no hit, so switching the collider off during a press counts
// as sliding off the button.
std::optional<float> TouchButton::hitDistance(Camera& cam, Vec2 screen, float maxDistance) const {
  const auto* box = gameObject().get<BoxCollider>();
  if (!box || !box->enabled()) return std::nullopt;
  return box->raycast(cam.screenRay(screen), maxDistance);
}

bool TouchButton::pressesThis(Vec2 screen) {
  Camera* cam = camera();
  if (!cam) return false;
  const auto hit = hitDistance(*cam, screen, kPressReach);
  if (!hit) return false;
  // The second ray stops just short of the button's own hit. With a hit at distance 10 it reaches
  // 9.99: a collider at 9.5 blocks the press, one at 9.995 does not.
  return raycastColliders(engine(), cam->screenRay(screen), *hit - kInFrontMargin).empty();
}

bool withinTouchSlop(const Camera& cam, Vec2 pressScreen, Vec2 nowScreen) {
  const Vec2 d = worldXY(cam, nowScreen) - worldXY(cam, pressScreen);
  return d.x * d.x + d.y * d.y <= kTouchSlop * kTouchSlop;
}

std::optional<Vec2> TouchButton::pointerOf(int fingerId) const {
  const Input& in = engine().input();
  if (fingerId == -1) {
    if (in.pointerHeld()) return in.pointerPosition();
    return std::nullopt;
  }
  // A finger that has ended, was cancelled or is no longer listed gives no position, and that is
  // what ends the loop in pressSequence.
  for (const Touch& t : in.touches()) {
    if (t.fingerId != fingerId) continue;
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) return std::nullopt;
    return t.position;
  }
  return std::nullopt;
}

void TouchButton::update() {
  if (buttonDown) return;
  const Input& in = engine().input();
  // Touches are tried before the primary pointer, and the return after a hit keeps one frame from
  // starting two sequences, since the same finger may also show up as the pointer.
  if (in.multiTouchEnabled()) {
    for (const Touch& t : in.touches()) {
      if (t.phase != TouchPhase::Began || !pressesThis(t.position)) continue;
      startRoutine(pressSequence(t.fingerId));
      return;
    }
  }
  if (in.pointerWentDown() && pressesThis(in.pointerPosition())) startRoutine(pressSequence(-1));
}

Routine TouchButton::pressSequence(int fingerId) {
  buttonDown = true;
  held = true;
  // A cancel (the window hid) while the press lasts ends it without a click, even one that comes
  // while the button is still scaling.
  const unsigned cancelsAtPress = engine().input().cancels();
  const std::optional<Vec2> pressedAt = pointerOf(fingerId);
  defaultScale = gameObject().localScale();
  const bool scales = targetScale != 1.0f;
  if (scales) co_await scaleAnimation(1.0f, targetScale);
  PlaySound(buttonDownSound);
  showSprite(buttonDownSpriteId);
  sendMessage(TouchDown);

  for (;;) {
    const std::optional<Vec2> pointer = pointerOf(fingerId);
    if (!pointer) break;
    Camera* cam = camera();
    // A finger that has moved only a little from where it went down is still on the button.
    const bool onButton = cam && (hitDistance(*cam, *pointer, 1e30f).has_value() ||
                                  (pressedAt && withinTouchSlop(*cam, *pressedAt, *pointer)));
    if (held && !onButton) {
      // Slid off: shrink back; from here on a new press of this button may begin.
      if (scales) {
        co_await scaleAnimation(targetScale, 1.0f);
        buttonDown = false;
      }
      PlaySound(buttonUpSound);
      showSprite(buttonUpSpriteId);
      held = false;
    } else if (!held && onButton) {
      // Came back: grow again, without a second press message.
      if (scales) co_await scaleAnimation(1.0f, targetScale);
      PlaySound(buttonDownSound);
      showSprite(buttonDownSpriteId);
      held = true;
    }
    co_await nextFrame();
  }

  if (held && engine().input().cancels() != cancelsAtPress) {
    // As if it had slid off.
    if (scales) co_await scaleAnimation(targetScale, 1.0f);
    PlaySound(buttonUpSound);
    showSprite(buttonUpSpriteId);
    held = false;
  }
  if (held) {
    if (scales) co_await scaleAnimation(targetScale, 1.0f);
    PlaySound(buttonPressedSound);
    showSprite(buttonPressedSpriteId);
    sendMessage(TouchUp);
    // A method that switched the button's object off ends the press at once.
    if (gameObject().activeInHierarchy()) co_await waitReal(pressedWaitTime);
    showSprite(buttonUpSpriteId);
  }
  buttonDown = false;
}

// Scales linearly relative to defaultScale, not to the current scale, so steps do not build on
// each other. From 1 to 1.1 over 0.05 s, the factor after 0.025 s is 1.05.
Routine TouchButton::scaleAnimation(float from, float to) {
  const double began = engine().time().real;
  for (;;) {
    const double s = engine().time().real - began;
    // Leaving here first also keeps a scaleTime of 0 from reaching the division below.
    if (s + kTimeEpsilon >= scaleTime) break;
    const float k = clamp01(static_cast<float>(s) / scaleTime);
    gameObject().setLocalScale(defaultScale * (from + (to - from) * k));
    co_await nextFrame();
  }
  // Frames rarely land exactly on the end time, so the final scale is set outright.
  gameObject().setLocalScale(defaultScale * to);
}

Routine TouchButton::waitReal(double seconds) {
  const double began = engine().time().real;
  while (engine().time().real - began + kTimeEpsilon < seconds) co_await nextFrame();
}

}  // namespace bake
