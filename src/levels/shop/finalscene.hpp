// The last scene ("finalscene"): four hungry characters wait in a row behind the party table, each
// above one treat: two cupcakes and two donuts dressed with this run's decoration choices. The
// child feeds them in a fixed order, cup 1, cup 2, donut 1, donut 2: only the treat whose turn it
// is can be carried, and the guide arrow "Arrow" shows where it goes. A treat that reaches its
// character is eaten: it settles at the mouth and shrinks away with a cheer, and the next treat
// may be carried. After the fourth the banner shows and the home, rate and replay buttons fly in.
//
// Each treat carries a small trigger box (tagged "eating") that travels with it; each character
// carries a trigger collider at its mouth and `eatingthing`. Only the collider of the character
// whose turn it is is switched on, so a treat can only be eaten by its own character.
// The box lies behind the treat's own collider, so the finger's press reaches the treat.
// tools/art/final_scene_art.py draws the room, the table, the plates and the end buttons.
//
// Scene objects: "Finalscene" (this controller), "Arrow", the treats "cupo1", "cupo2", "donuto1",
// "donuto2" with their layers and boxes "box2", "box1", "box3", "box4", the third cup's and
// donut's layers (dressed, never served), the characters "chracter1".."chracter4", the end
// buttons "home", "rateus", "replay", the sounds "touch", "chun", "hurrah", "rbest", "amazing",
// "didit" and the emitters "blue", "red", "yellow", "green", "d3", "d4".
//
// Scene-file fields of finalscene: "rateUsLink" (the application id of the store page), and
// "Loading" and "fill" (a loading panel and its bar, which this scene carries but never starts).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/engine.hpp"
#include "platform/core/fields.hpp"
#include "shell/loading_bar.hpp"
#include "toolkit/drag_frame.hpp"
#include "toolkit/every_frame_late.hpp"

namespace bake {

class finalscene : public Component {
 public:
  std::string_view typeName() const override { return "finalscene"; }
  void configure(Fields& f) override;
  void start() override;
  void update() override;
  bool receive(std::string_view name, std::optional<int> arg) override;

  // Moves the guide arrow "Arrow" to (pX, pY), where it bobs.
  void downArrow(float pX, float pY);
  void showbtns();     // the fourth treat is eaten: the banner and the three end buttons
  void homebtn();      // "home": back to the main menu
  void rateusbtn();    // "rateus": the store page of rateUsLink
  void replaybtn();    // "replay": back to the level selection
  void changecups();   // dresses the cups with this run's choices
  void changedonut();  // dresses the donuts

  std::string rateUsLink;  // application id of the store page
  // The loading panel (Loading, fill, isok). Nothing here shows the panel or starts the fill, so
  // its per-frame step idles; were it started, its end would show interstitial 4 and hide it.
  LoadingBar bar;

  static constexpr int kInterstitialPlacement = 4;
  static constexpr int kBannerPlacement = 0;
};

// The drag of the treat whose turn it is. While carried the treat's four layers are drawn in front
// of everything and the arrow points at its eater; let go, they go back behind, the treat snaps
// home and the arrow points at it again. Eating is its eater's trigger's business: the drag only
// follows the finger.
class final_drag : public DragFrame {
 public:
  std::string_view typeName() const override { return "final_drag"; }
  void awake() override;

  struct Rules {
    std::string_view treat;
    // The body and its cream (or sauce), sprinkle and fruit layers, in that order.
    std::array<std::string_view, 4> layers;
    Vec2 home;          // local
    Vec2 pressArrow;    // where the arrow points while the treat is carried: its eater
    Vec2 releaseArrow;  // where it points once the treat is back home: the treat
  };
  static const std::array<Rules, 4> kRules;
  // The row of that treat, or null: an object without a row only follows the finger.
  static const Rules* rulesFor(std::string_view objectName);

  // Sorting orders of the four layers while carried and at rest, body first.
  static constexpr std::array<int, 4> kHeldOrders{49, 50, 51, 52};
  static constexpr std::array<int, 4> kRestOrders{9, 10, 11, 12};

 protected:
  void pressRules() override;
  void releaseRules() override;
  std::optional<Vec2> dropTarget() const override;

 private:
  void setOrders(const Rules& r, const std::array<int, 4>& orders);
};

// A character eating: when a treat's box (tagged "eating") enters the character's trigger, the
// row of that box says which treat settles at the mouth and shrinks away, which praise and burst
// play, whose turn comes next and where the arrow goes. Leaving and staying do nothing.
class eatingthing : public Component {
 public:
  std::string_view typeName() const override { return "eatingthing"; }
  void triggerEnter(BoxCollider& other) override;

  struct Turn {
    std::string_view box;
    std::string_view treat;
    std::string_view eater;
    Vec2 eatenAt;  // local
    std::string_view sound;
    std::string_view burst;
    // The next turn's treat and character; empty after the last treat, when the end buttons come.
    std::string_view nextTreat;
    std::string_view nextEater;
    Vec2 nextArrow;  // where the arrow then points: at the next treat
  };
  static const std::array<Turn, 4> kTurns;
  static const Turn* turnFor(std::string_view boxName);

  static constexpr float kShrinkDelay = 0.2f;
  static constexpr float kShrinkSeconds = 2.0f;

 private:
  void eat(const Turn& t);
  void eatLast(const Turn& t);
};

// The face of a character: the picture `look` while it waits, `look` + "_eat" (mouth wide open)
// while the finger holds its treat, and `look` + "_yum" (happy, chewing) once it has eaten, that is
// once its trigger collider has gone. It looks late in every frame, after the frame's pointer
// events and steps. Scene content only: it changes no state of the game.
class eater_face : public EveryFrameLate {
 public:
  std::string_view typeName() const override { return "eater_face"; }
  void configure(Fields& f) override;

  std::string look;   // the waiting picture; the other two are named after it
  std::string treat;  // the treat this character eats

 protected:
  void late() override { showFace(); }

 private:
  void showFace();
};

}  // namespace bake
