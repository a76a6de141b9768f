// The shared game state of one run of the program: the stations' counters and flags, and the
// six decoration choices that level 3 dresses its treats with. One plain object, created on first
// use and never destroyed; it is held in memory only, so a new launch starts from these values.
#pragma once

namespace bake {

class GameManager {
 public:
  // The one instance; created with the initial values on the first call.
  static GameManager& Instance();

  int lv = 0;               // level last chosen in level selection (1, 2 or 3)
  int mcount = 0;           // step counter of cup moulding and donut frying
  bool spoonbool = false;   // cup moulding: the spoon holds batter
  int timecount = 15;       // cupcake baking countdown (10 when that scene starts)
  bool bakeddonet = false;  // fridge: the dough is chilled
  bool donetfry = false;    // donut frying: tested by the on button, never set true
  int donutcount = 0;       // donut cutting: donuts cut so far
  int fruitld = 0;          // donut decoration: fruit topping 1..4, 0 = none
  int sauceld = 0;          // donut decoration: sauce 1..4
  int sprinkleld = 0;       // donut decoration: sprinkles 1..4
  int fruitl = 0;           // cupcake decoration: fruit topping 1..4
  int saucel = 0;           // cupcake decoration: sauce 1..7
  int sprinklel = 0;        // cupcake decoration: sprinkles 1..4
  int sellcup = 0;          // cash counter: cupcakes ordered, 1..3
  int selldonut = 0;        // cash counter: donuts ordered, 1..3
  int totalbill = 0;        // cash counter: 5 per cupcake plus 10 per donut
  int pcount = 0;           // cash counter: cupcakes still to pack
  int dcount = 0;           // cash counter: donuts still to pack

 private:
  GameManager() = default;
  friend void resetProcessState();
};

// Puts every process-wide value of the game (the shared state, the back-key flag, the music
// keeper) back to how a new launch of the program finds it. The game never calls this; tests that
// play a second launch in the same process do.
void resetProcessState();

}  // namespace bake
