// The cash counter, first station of the shop. Four customers come to the counter one after
// another. Each orders one to three cupcakes and one to three donuts, shown as two pictures of
// the counts. The child drags the ordered treats into the packing box, cups first, then donuts.
// The till shows the bill; the customer pays with a 100 note, which the child taps into the till
// (the note takes no more taps once tapped), and the till then shows the change still to give,
// counting down with each note; the child hands back the change note by note: the game lights the
// largest note that still fits the change owed (50, 20, 10, 2, 1), which alone pulses, and the
// child taps it; its copy flies into the customer's paws and the note rests again. Any other
// note tapped while one is lit shakes a little with a soft "chun". With nothing more owed the
// customer walks off with the box and the next one comes. After the fourth the Next button
// springs in.
//
// A cupcake costs 5 and a donut 10, so the bill is 15 to 45 and the change 55 to 85. The order
// and the bill live in GameManager (sellcup, selldonut, totalbill, and pcount and dcount, the
// treats still to pack); the change still owed and the customer's number live here.
//
// The same six treats are offered to every customer: a packed treat's collider is switched off
// with its drag rather than removed, and counterdrag switches it on again when it is added for
// the next customer. The pictures are drawn by tools/art/shop_counter_art.py.
//
// Scene objects: "CashCounter" (this controller), the customers "chracter1".."chracter4", the
// order pictures "cup1".."cup3" and "donut1".."donut3" (scale 0 until shown), the treats
// "cupo1".."cupo3" and "donuto1".."donuto3" with their layers (see treat_display.hpp), the box
// "packing", "Arrow", the bill's text mesh "text", the customer's note "100" (sending btn100),
// the change notes "50", "20", "10", "2", "1" (sending btn50 .. btn1, each with a ScaleBtnEffect
// switched off at first; the controller adds a `changenote` to each) and their flying copies
// "501", "201", "101", "21", "11" (children that rest at local (0, 0)), "Next" (sending nextbtn),
// the sounds "letsplay", "hurrah", "popup", "touch", "chun", "rbest" and the emitters "green",
// "red", "purple", "yellow", "d1", "d2".
#pragma once

#include <array>
#include <string_view>

#include "platform/core/engine.hpp"
#include "toolkit/drag_frame.hpp"

namespace bake {

class cashcounter : public Component {
 public:
  std::string_view typeName() const override { return "cashcounter"; }
  void start() override;
  void update() override;
  bool receive(std::string_view name, std::optional<int> arg) override;

  // Steps, in the order of play.
  void chractermove();  // the next customer walks in; after the fourth, Next springs in
  void aajachracter();  // the customer is at the counter: a random order, its bill and change
  void showorder();     // the order pictures grow in
  void showcup();       // the box and the ordered cups come in
  void showdonut();     // the last cup is packed: the ordered donuts come in
  void show100();       // the last donut is packed: the bill shows, the customer holds out 100
  void btn100();        // the 100 note is tapped: it goes into the till
  void close100();      // the note is in: it is put back, hidden, and the change begins
  void balnce();        // light the next note of change, or send the customer off
  void btn50();         // one note of change handed over, one step per note
  void btn20();
  void btn10();
  void btn2();
  void btn1();
  void position();  // a flying note has arrived: the copies go back to rest
  // A note button was pressed (by its `changenote`): a note other than the lit one shakes with a
  // soft "chun" while change is owed.
  void notetouched(std::string_view button);
  void nullparent();  // the customer has walked off: the counter is cleared for the next one
  void nextbtn();     // Next is tapped: on to the final scene
  // The treats wear the decorations chosen in levels 1 and 2.
  void changecups();
  void changedonut();

  int remainder = 0;  // change still owed to the current customer
  int count = 0;      // the current customer, 1 to 4; 5 once all four are served

  // One note of change: its value, the button that gives it, the step the button sends and the
  // note's copy that flies into the customer's paws.
  struct ChangeNote {
    int value;
    std::string_view button;
    std::string_view step;
    std::string_view copy;
  };
  // Largest first: the order in which the greedy choice tries them.
  static const std::array<ChangeNote, 5> kNotes;
  // The largest note that fits `owed`, or null when nothing is owed.
  static const ChangeNote* noteFor(int owed);

  static constexpr int kCustomers = 4;
  static constexpr int kCupPrice = 5;
  static constexpr int kDonutPrice = 10;
  static constexpr int kPaidWith = 100;

 private:
  void give(const ChangeNote& note);
  static std::size_t indexOf(const ChangeNote& note);

  const ChangeNote* lit_ = nullptr;   // the note the child is to give now, if any
  std::array<Vec3, 5> restScales_{};  // the notes' scales as the scene sets them
};

// On each change note: tells the controller of a press, so that a wrong note can answer.
class changenote : public Component {
 public:
  std::string_view typeName() const override { return "changenote"; }
  void pointerDown() override;
};

// Where the ordered treats stand on the counter, local: slot i holds cup i or donut i (cups and
// donuts never share the counter).
inline constexpr std::array<Vec2, 3> kCounterSlots{
    {{-0.06f, -0.6f}, {0.64f, -0.6f}, {0.29f, -0.25f}}};

// The drag of the ordered treats into the box. Its rules are keyed by the treat's name, one row
// each; any other object only follows the finger.
class counterdrag : public DragFrame {
 public:
  std::string_view typeName() const override { return "counterdrag"; }
  void awake() override;

  struct Treat {
    std::string_view object;
    bool cup;  // a cupcake (counted in pcount) or a donut (dcount)
    int slot;  // its place on the counter, 1 to 3
    // The body and its cream (or sauce), sprinkle and fruit layers, bottom to top.
    std::array<std::string_view, 4> layers;
    Vec2 inBox;  // its place inside the box, local under "packing"
  };
  static const std::array<Treat, 6> kTreats;
  static const Treat* treatFor(std::string_view objectName);
  std::optional<Vec2> dropTarget() const override;

  // The box's opening, world coordinates: a treat whose position enters it is packed at once.
  static constexpr DropArea kPackingZone{1.79f, 4.29f, -0.89f, 1.26f};
  // Where a packed treat appears, above the box, before it drops in (local, first parent).
  static constexpr Vec2 kAboveBox{3.16f, 1.564706f};
  // Sorting orders of the four layers: on the counter, while carried, in the box.
  static constexpr int kRestOrder = 7;
  static constexpr int kHeldOrder = 57;
  static constexpr int kPackedOrder = 11;

 protected:
  void pressRules() override;
  void dragRules(Vec2 position) override;
  void releaseRules() override;

 private:
  void sortLayers(const Treat& treat, int bottom);
  void pack(const Treat& treat);
};

}  // namespace bake
