// SDL events as the game sees them: pixels from the bottom-left, touch copies dropped, fingers
// with small ids, the first finger as the pointer, the back key.
#include <algorithm>

#include <gtest/gtest.h>

#include "frontend/sdl/sdl_input.hpp"
#include "platform/core/input.hpp"

namespace bake {
namespace {

// `which` names the mouse: 0 stands for a real one here, SDL_TOUCH_MOUSEID for the mouse event SDL
// makes up from a touch. Positions are in window units with y down.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}
SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}
// Unlike the mouse, fingers report their place as fractions of the window, 0 to 1 with y down, and
// the id is whatever SDL hands out.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}
SDL_Event key(Uint32 type, SDL_Scancode code, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = code;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

SDL_Event windowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

// One translator with the input it feeds, new in each test so that no finger or button stays down
// from another. The window is 640x360 units over 1280x720 pixels, hence the factor 2 in the
// expected mouse positions.
struct Rig {
  InputTranslator translator;
  Input input;
  Rig() { translator.setSizes({640.0f, 360.0f}, {1280.0f, 720.0f}); }  // a HiDPI screen
  void send(const SDL_Event& e) { translator.handle(e, input); }
};

TEST(InputTranslator, MousePositionsArePixelsFromTheBottomLeft) {
  Rig r;
  r.send(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 50));
  // The tests look at the input after latch(), which closes a frame: the events sent since the
  // last latch become that frame's state, and "went down" holds for that one frame.
  r.input.latch();
  EXPECT_TRUE(r.input.pointerWentDown());
  EXPECT_TRUE(r.input.pointerHeld());
  EXPECT_FLOAT_EQ(r.input.pointerPosition().x, 201.0f);  // (100 + 0.5) * 2
  EXPECT_FLOAT_EQ(r.input.pointerPosition().y, 619.0f);  // 720 - (50 + 0.5) * 2
  r.send(mouseMotion(320, 180));
  r.input.latch();
  EXPECT_FALSE(r.input.pointerWentDown());
  // (320 + 0.5) * 2; the half aims at the middle of the window unit. The button stays held while
  // the motion arrives.
  EXPECT_FLOAT_EQ(r.input.pointerPosition().x, 641.0f);
  r.send(mouseButton(SDL_MOUSEBUTTONUP, 320, 180));
  r.input.latch();
  EXPECT_TRUE(r.input.pointerWentUp());
  EXPECT_FALSE(r.input.pointerHeld());
}

TEST(InputTranslator, TouchCopiesOfMouseEventsAreDropped) {
  Rig r;
  r.send(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID));
  r.send(mouseMotion(20, 20, SDL_TOUCH_MOUSEID));
  r.input.latch();
  EXPECT_FALSE(r.input.pointerWentDown());
  // Still the starting value: neither the press nor the motion got through. Otherwise a touch
  // would reach the pointer twice, once as a finger and once as a mouse.
  EXPECT_EQ(r.input.pointerPosition(), Vec2{});
}

TEST(InputTranslator, TheFirstFingerIsThePointerAndFingersGetSmallIds) {
  Rig r;
  r.send(finger(SDL_FINGERDOWN, 9001, 0.25f, 0.25f));
  r.send(finger(SDL_FINGERDOWN, 9002, 0.75f, 0.75f));
  r.input.latch();
  ASSERT_EQ(r.input.touches().size(), 2u);
  EXPECT_EQ(r.input.touches()[0].fingerId, 0);
  EXPECT_EQ(r.input.touches()[1].fingerId, 1);
  // 0.25 * 1280 = 320 across, and 720 - 0.25 * 720 = 540 from the bottom.
  EXPECT_EQ(r.input.touches()[0].position, (Vec2{320.0f, 540.0f}));
  EXPECT_TRUE(r.input.pointerWentDown());
  EXPECT_EQ(r.input.pointerPosition(), (Vec2{320.0f, 540.0f}));

  // The second finger moving does not move the pointer; lifting the first releases it.
  r.send(finger(SDL_FINGERMOTION, 9002, 0.5f, 0.5f));
  r.send(finger(SDL_FINGERUP, 9001, 0.3f, 0.25f));
  r.input.latch();
  EXPECT_TRUE(r.input.pointerWentUp());
  // 0.3 * 1280 = 384: the lifting event's own position still counts. Had the second finger taken
  // over the pointer, it would be at (640, 360).
  EXPECT_EQ(r.input.pointerPosition(), (Vec2{384.0f, 540.0f}));
  EXPECT_EQ(r.input.touches()[1].phase, TouchPhase::Moved);

  // A new finger takes the free id 0 and, the pointer being free again, presses it.
  r.send(finger(SDL_FINGERDOWN, 9003, 0.1f, 0.1f));
  r.input.latch();
  const auto& t = r.input.touches();
  // Searched for rather than indexed, so the test does not depend on where the list puts the new
  // finger. Finger 9002 still holds id 1.
  EXPECT_TRUE(std::any_of(t.begin(), t.end(), [](const Touch& x) { return x.fingerId == 0; }));
  EXPECT_TRUE(r.input.pointerWentDown());
}

TEST(InputTranslator, WithMultiTouchOffLaterFingersAreIgnored) {
  Rig r;
  r.input.setMultiTouchEnabled(false);
  r.send(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
  r.send(finger(SDL_FINGERDOWN, 2, 0.9f, 0.9f));
  r.send(finger(SDL_FINGERMOTION, 2, 0.8f, 0.8f));
  // The ignored finger's motion and lift must be dropped as well as its press; otherwise its lift
  // could release the pointer that the first finger holds.
  r.send(finger(SDL_FINGERUP, 2, 0.8f, 0.8f));
  r.input.latch();
  ASSERT_EQ(r.input.touches().size(), 1u);
  EXPECT_EQ(r.input.touches()[0].fingerId, 0);
  EXPECT_TRUE(r.input.pointerHeld());
}

// A window that hides, is minimised, loses focus or goes to the background cancels the button
// and every finger held; their releases, which come (if at all) when the window is back, and
// the moves before them, press and drag nothing. Other window events leave the press alone.
TEST(InputTranslator, AHiddenOrUnfocusedWindowCancelsThePressAndTheFingers) {
  SDL_Event background{};
  background.type = SDL_APP_WILLENTERBACKGROUND;
  const struct {
    const char* what;
    SDL_Event event;
    bool cancels;
  } cases[] = {{"hidden", windowEvent(SDL_WINDOWEVENT_HIDDEN), true},
               {"minimised", windowEvent(SDL_WINDOWEVENT_MINIMIZED), true},
               {"focus lost", windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), true},
               {"background", background, true},
               {"moved", windowEvent(SDL_WINDOWEVENT_MOVED), false},
               {"focus gained", windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const bool touch : {false, true}) {
      Rig r;
      if (touch) {
        r.send(finger(SDL_FINGERDOWN, 5, 0.2f, 0.2f));
        r.send(finger(SDL_FINGERDOWN, 6, 0.7f, 0.7f));
      } else {
        r.send(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 50));
      }
      r.input.latch();
      r.send(c.event);
      r.input.latch();
      EXPECT_EQ(r.input.pointerCanceled(), c.cancels);
      EXPECT_EQ(r.input.pointerWentUp(), c.cancels);
      EXPECT_EQ(r.input.pointerHeld(), !c.cancels);
      for (const Touch& t : r.input.touches())
        EXPECT_EQ(t.phase, c.cancels ? TouchPhase::Canceled : TouchPhase::Stationary);
      if (!c.cancels) continue;
      // Back again: the moves and the late release are no press.
      r.send(mouseMotion(300, 200));
      r.send(finger(SDL_FINGERMOTION, 5, 0.5f, 0.5f));
      r.send(mouseButton(SDL_MOUSEBUTTONUP, 300, 200));
      r.send(finger(SDL_FINGERUP, 5, 0.5f, 0.5f));
      r.input.latch();
      EXPECT_FALSE(r.input.pointerHeld());
      EXPECT_FALSE(r.input.pointerWentUp());
      EXPECT_TRUE(r.input.touches().empty());
    }
  }
}

TEST(InputTranslator, EscapeAndTheAndroidBackKeyAreTheBackKey) {
  for (SDL_Scancode code : {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_AC_BACK}) {
    Rig r;
    r.send(key(SDL_KEYDOWN, code));
    r.input.latch();
    EXPECT_TRUE(r.input.backWentDown());
    r.send(key(SDL_KEYDOWN, code, true));  // held: the key repeats
    r.input.latch();
    // A repeat is not a new press: the key stays held, but the "went down" edge does not come
    // again.
    EXPECT_FALSE(r.input.backWentDown());
    EXPECT_TRUE(r.input.backHeld());
    r.send(key(SDL_KEYUP, code));
    r.input.latch();
    EXPECT_TRUE(r.input.backWentUp());
  }
  Rig other;
  // handle() also tells whether the event was of use; a key without a meaning here gives false.
  EXPECT_FALSE(other.translator.handle(key(SDL_KEYDOWN, SDL_SCANCODE_A), other.input));
}

}  // namespace
}  // namespace bake
