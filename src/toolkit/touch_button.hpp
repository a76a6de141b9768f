// The one button of the game. It sits on an object with a sprite and a collider, detects a press
// of the pointer (or of a finger) on that collider, animates the press on real time (a quick
// scale-up, sounds, optional sprite switching) and sends a message by name to its target object:
// `TouchDown` when a press begins and `TouchUp` when the finger is lifted on the button, or
// within kTouchSlop of where it went down.
// Scenes switch buttons off and on by disabling and enabling the component.
//
// Scene-file fields, named like the members: "viewCamera" and "targetObject" (object names),
// "ObjectNumber", "TouchDown", "TouchUp", the sprite names "buttonDownSprite", "buttonUpSprite",
// "buttonPressedSprite", the clip names "buttonDownSound", "buttonUpSound", "buttonPressedSound",
// and "targetScale", "scaleTime", "pressedWaitTime" (seconds of real time, 0 or more).
#pragma once

#include <optional>
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace bake {

class Camera;
class Sprite;

// How far (world units) a finger may wander from where it went down and still tap: a small
// child's press is seldom still.
inline constexpr float kTouchSlop = 0.25f;
// Whether the pointer at nowScreen is within kTouchSlop of where it went down (pressScreen), in
// the scene's plane as the camera sees it.
bool withinTouchSlop(const Camera& cam, Vec2 pressScreen, Vec2 nowScreen);

class TouchButton : public Component {
 public:
  std::string_view typeName() const override { return "TouchButton"; }
  void configure(Fields& f) override;
  void onEnable() override;
  void start() override;
  void update() override;

  // Looks the three sprite names up in the sprite catalogue (-1 for an empty or unknown name).
  void UpdateSpriteIds();
  // Plays the clip once at full volume on this object's sound source, when both are there.
  void PlaySound(const std::string& clip);

  // The camera presses are tested through: the scene's "viewCamera" object, or one set here;
  // when none is set, start finds one.
  void setViewCamera(Camera* cam);
  Camera* viewCamera() const { return viewCamera_; }

  // Scene settings.
  int ObjectNumber = 0;  // 0: the messages go without an argument
  std::string buttonDownSprite;
  std::string buttonUpSprite;
  std::string buttonPressedSprite;
  std::string buttonDownSound;
  std::string buttonUpSound;
  std::string buttonPressedSound;
  GameObject* targetObject = nullptr;
  std::string TouchDown;
  std::string TouchUp;
  float targetScale = 1.1f;  // exactly 1: no scale animation
  float scaleTime = 0.05f;
  float pressedWaitTime = 0.3f;

  // State, readable for tests and probes.
  bool isButtonDown() const { return buttonDown; }
  bool isHeld() const { return held; }
  int downSpriteId() const { return buttonDownSpriteId; }
  int upSpriteId() const { return buttonUpSpriteId; }
  int pressedSpriteId() const { return buttonPressedSpriteId; }

 private:
  Routine pressSequence(int fingerId);
  Routine scaleAnimation(float from, float to);
  Routine waitReal(double seconds);

  // The camera to test presses through; looked up again when the one found has gone away.
  Camera* camera();
  void findCamera();
  Sprite* sprite() const;
  void showSprite(int id);
  void sendMessage(const std::string& name);
  // Distance along the ray through `screen` to this button's collider, within maxDistance.
  std::optional<float> hitDistance(Camera& cam, Vec2 screen, float maxDistance) const;
  // The press test: the ray hits this button and nothing lies in front of it.
  bool pressesThis(Vec2 screen);
  // Where finger `fingerId` (-1: the primary pointer) is while it is down.
  std::optional<Vec2> pointerOf(int fingerId) const;

  Camera* viewCamera_ = nullptr;
  GameObject* viewCameraObject_ = nullptr;  // the camera's object, to check it still exists
  int buttonDownSpriteId = -1;
  int buttonUpSpriteId = -1;
  int buttonPressedSpriteId = -1;
  bool buttonDown = false;  // a press sequence is running: no new press is detected
  bool held = false;        // the pointer is on the button during the sequence
  Vec3 defaultScale{1.0f, 1.0f, 1.0f};
};

}  // namespace bake
