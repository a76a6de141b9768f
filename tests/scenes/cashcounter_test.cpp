// The cash counter played as a child would: four customers walk in one after another, each
// orders cupcakes and donuts, the child drags the ordered treats into the box (cups first), taps
// the customer's 100 note into the till and hands back the change note by note as the lit note
// says, the till counting the change down; after the fourth customer Next springs in and asks
// for the final scene. Plus a treat let go outside the box, and the treats' look with and without
// the decoration choices of the run.
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "levels/shop/cashcounter.hpp"
#include "platform/render/sprite.hpp"
#include "platform/render/text_mesh.hpp"
#include "scene_checks.hpp"
#include "shell/game_manager.hpp"
#include "toolkit/arrow_effects.hpp"
#include "toolkit/button_effects.hpp"

namespace bake {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::Not;

constexpr Vec2 kAtCounter{-0.19f, -0.19f};
constexpr Vec2 kWalkedOff{10.8f, 0.2436791f};
constexpr Vec2 kBoxAtCounter{3.117968f, 0.19f};
constexpr Vec2 kBoxAway{11.0f, 0.19f};
constexpr Vec2 kParked{0.46f, -5.5f};
constexpr Vec2 kSlots[] = {{-0.06f, -0.6f}, {0.64f, -0.6f}, {0.29f, -0.25f}};
constexpr Vec2 kNextShown{3.56f, 0.73f};
constexpr Vec2 kIntoTheBox{3.1f, 0.3f};  // where the child drags a treat: inside the box

const char* const kNoteButtons[] = {"50", "20", "10", "2", "1"};

// What every possible order costs and which notes of change the customer gets, in the order
// they are lit.
struct Change {
  int bill;
  std::vector<std::string> notes;
};
const std::map<std::pair<int, int>, Change> kChangeFor{
    {{1, 1}, {15, {"50", "20", "10", "2", "2", "1"}}},
    {{1, 2}, {25, {"50", "20", "2", "2", "1"}}},
    {{1, 3}, {35, {"50", "10", "2", "2", "1"}}},
    {{2, 1}, {20, {"50", "20", "10"}}},
    {{2, 2}, {30, {"50", "20"}}},
    {{2, 3}, {40, {"50", "10"}}},
    {{3, 1}, {25, {"50", "20", "2", "2", "1"}}},
    {{3, 2}, {35, {"50", "10", "2", "2", "1"}}},
    {{3, 3}, {45, {"50", "2", "2", "1"}}},
};

std::string named(const std::string& stem, int n) {
  return stem + std::to_string(n);
}

class CashCounter : public ::testing::Test {
 protected:
  void SetUp() override { resetProcessState(); }
  void TearDown() override { resetProcessState(); }

  GameManager& gm() { return GameManager::Instance(); }
  cashcounter& station(TestPlayer& p) { return p.object("CashCounter")->require<cashcounter>(); }
  static float scaleOf(TestPlayer& p, const std::string& name) {
    return p.object(name)->localScale().x;
  }
  static std::string spriteOf(TestPlayer& p, const std::string& name) {
    return p.object(name)->require<Sprite>().sprite;
  }
  static int order(TestPlayer& p, const std::string& name) {
    return p.object(name)->require<Sprite>().sortingOrder;
  }
  static bool parked(TestPlayer& p, const std::string& name) {
    return at(p, name, kParked.x, kParked.y, 1e-4f);
  }
  static bool onSlot(TestPlayer& p, const std::string& name, int slot) {
    return at(p, name, kSlots[slot - 1].x, kSlots[slot - 1].y, 1e-4f);
  }
  static bool draggable(TestPlayer& p, const std::string& name) {
    return p.object(name)->get<counterdrag>() != nullptr &&
           p.probe(name).value("collider_enabled", false);
  }
  static std::string text(TestPlayer& p) { return p.object("text")->require<TextMesh>().text; }
  // What the till should show for an amount: two digits, like its "00".
  static std::string onTill(int amount) {
    return (amount < 10 ? "0" : "") + std::to_string(amount);
  }
  // The four layers of a treat, bottom to top.
  static std::vector<std::string> layersOf(const std::string& treat) {
    const counterdrag::Treat* t = counterdrag::treatFor(treat);
    EXPECT_NE(t, nullptr) << treat;
    std::vector<std::string> out;
    if (t)
      for (auto layer : t->layers) out.emplace_back(layer);
    return out;
  }
  static std::vector<int> ordersOf(TestPlayer& p, const std::string& treat) {
    std::vector<int> out;
    for (const auto& layer : layersOf(treat)) out.push_back(order(p, layer));
    return out;
  }
  // The note buttons that can be tapped now.
  static std::vector<std::string> litNotes(TestPlayer& p) {
    std::vector<std::string> out;
    for (const char* n : kNoteButtons)
      if (buttonEnabled(p, n)) out.emplace_back(n);
    return out;
  }

  // Packs customer n's order, each treat as soon as it stands on the counter; returns with the
  // 100 note held out.
  void packOrder(TestPlayer& p, int n) {
    ASSERT_TRUE(p.waitUntil([&] { return station(p).count == n && gm().pcount > 0; }, 6.0));
    const int cups = gm().sellcup;
    const int donuts = gm().selldonut;
    for (const auto& [stem, many] : {std::pair{"cupo", cups}, std::pair{"donuto", donuts}}) {
      for (int k = 1; k <= many; ++k) {
        const std::string treat = named(stem, k);
        ASSERT_TRUE(p.waitUntil([&] { return draggable(p, treat) && onSlot(p, treat, k); }, 8.0))
            << treat;
        ASSERT_TRUE(p.drag(treat).to(kIntoTheBox.x, kIntoTheBox.y));
      }
    }
    ASSERT_TRUE(buttonEnabled(p, "100"));
  }

  // What one customer ordered and got, as the child saw it.
  struct Served {
    int cups = 0;
    int donuts = 0;
    std::string bill;
    std::vector<std::string> notes;
  };

  // Serves customer n from its walk in to its walk off, checking each state on the way.
  Served serve(TestPlayer& p, int n) {
    Served out;
    const std::string customer = named("chracter", n);
    EXPECT_TRUE(
        p.waitUntil([&] { return at(p, customer, kAtCounter.x, kAtCounter.y, 1e-4f); }, 3.5))
        << customer << " does not come to the counter";
    p.frame();
    out.cups = gm().sellcup;
    out.donuts = gm().selldonut;
    EXPECT_EQ(gm().pcount, out.cups);
    EXPECT_EQ(gm().dcount, out.donuts);
    const auto change = kChangeFor.find({out.cups, out.donuts});
    EXPECT_NE(change, kChangeFor.end()) << out.cups << " cups, " << out.donuts << " donuts";
    if (change == kChangeFor.end()) return out;
    EXPECT_EQ(gm().totalbill, change->second.bill);
    EXPECT_EQ(station(p).remainder, 100 - change->second.bill);

    // The pictures of the order grow in, then the box and the ordered cups come in; only those.
    const std::string cupOrder = named("cup", out.cups);
    const std::string donutOrder = named("donut", out.donuts);
    EXPECT_TRUE(p.waitUntil([&] { return scaleOf(p, donutOrder) == 1.0f; }, 2.5));
    EXPECT_EQ(scaleOf(p, cupOrder), 1.0f);
    for (int k = 1; k <= 3; ++k) {
      if (k != out.cups) {
        EXPECT_EQ(scaleOf(p, named("cup", k)), 0.0f) << k;
      }
      if (k != out.donuts) {
        EXPECT_EQ(scaleOf(p, named("donut", k)), 0.0f) << k;
      }
    }
    EXPECT_TRUE(p.waitUntil(
        [&] { return at(p, "packing", kBoxAtCounter.x, kBoxAtCounter.y, 1e-4f); }, 4.0));
    EXPECT_TRUE(p.waitUntil(
        [&] {
          for (int k = 1; k <= out.cups; ++k)
            if (!onSlot(p, named("cupo", k), k)) return false;
          return true;
        },
        1.0));
    for (int k = 1; k <= 3; ++k) {
      EXPECT_TRUE(parked(p, named("donuto", k))) << "donuts wait for the cups";
      if (k > out.cups) {
        EXPECT_TRUE(parked(p, named("cupo", k))) << "cupo" << k << " was not ordered";
      }
    }

    // Cups into the box, one by one; the donuts come only after the last one.
    for (int k = 1; k <= out.cups; ++k) {
      const std::string cup = named("cupo", k);
      EXPECT_TRUE(draggable(p, cup));
      EXPECT_TRUE(p.drag(cup).to(kIntoTheBox.x, kIntoTheBox.y));
      EXPECT_EQ(p.object(cup)->parent(), p.object("packing")) << cup << " is not packed";
      EXPECT_FALSE(draggable(p, cup));
      EXPECT_EQ(gm().pcount, out.cups - k);
      if (k < out.cups) {
        EXPECT_TRUE(parked(p, "donuto1"));
      }
    }
    EXPECT_TRUE(p.waitUntil(
        [&] {
          for (int k = 1; k <= out.donuts; ++k)
            if (!onSlot(p, named("donuto", k), k)) return false;
          return true;
        },
        2.5));
    for (int k = out.donuts + 1; k <= 3; ++k) EXPECT_TRUE(parked(p, named("donuto", k)));

    // Donuts into the box; the 100 note only after the last one.
    for (int k = 1; k <= out.donuts; ++k) {
      EXPECT_EQ(alphaOf(p, "100"), 0.0f);
      EXPECT_FALSE(buttonEnabled(p, "100"));
      const std::string donut = named("donuto", k);
      EXPECT_TRUE(p.drag(donut).to(kIntoTheBox.x, kIntoTheBox.y));
      EXPECT_EQ(p.object(donut)->parent(), p.object("packing")) << donut << " is not packed";
      EXPECT_EQ(gm().dcount, out.donuts - k);
    }
    out.bill = text(p);
    EXPECT_EQ(alphaOf(p, "100"), 1.0f);
    EXPECT_TRUE(buttonEnabled(p, "100"));
    EXPECT_FALSE(p.object("100")->getAll<ScaleBtnEffect>().empty());
    p.wait(2.1);  // the order pictures shrink away
    EXPECT_EQ(scaleOf(p, cupOrder), 0.0f);
    EXPECT_EQ(scaleOf(p, donutOrder), 0.0f);

    // The note goes into the till; then the change, note by note as they light up.
    auto mark = p.mark();
    EXPECT_TRUE(press(p, "100"));
    EXPECT_TRUE(litNotes(p).empty());
    EXPECT_TRUE(p.waitUntil([&] { return !litNotes(p).empty(); }, 2.5));
    EXPECT_TRUE(burstSince(p, mark, "purple"));
    EXPECT_EQ(alphaOf(p, "100"), 0.0f);
    EXPECT_FALSE(buttonEnabled(p, "100"));
    EXPECT_TRUE(at(p, "100", 0.54f, -0.17f, 1e-4f));
    // Paid: the till shows the change to give, and counts it down as each note is given.
    EXPECT_EQ(text(p), onTill(100 - change->second.bill));
    while (station(p).remainder > 0 && out.notes.size() < 10) {
      const auto lit = litNotes(p);
      EXPECT_EQ(lit.size(), 1u);
      if (lit.empty()) break;
      const std::string note = lit.front();
      out.notes.push_back(note);
      GameObject& button = *p.object(note);
      EXPECT_TRUE(button.require<ScaleBtnEffect>().enabled());
      EXPECT_FALSE(button.getAll<ScaleBtnEffect>().empty());
      mark = p.mark();
      const int owed = station(p).remainder;
      EXPECT_TRUE(p.tap(note));
      EXPECT_TRUE(p.waitUntil([&] { return station(p).remainder != owed; }, 0.5));
      EXPECT_TRUE(burstSince(p, mark, "yellow"));
      EXPECT_EQ(owed - station(p).remainder, std::stoi(note));
      EXPECT_EQ(text(p), onTill(owed - std::stoi(note)));
      EXPECT_FALSE(buttonEnabled(p, note));
      if (station(p).remainder == 0) break;
      // The next note lights once the copy has reached the customer, 0.4 s + 1 s later, even
      // when it is the same note again; the copy is back at rest by then.
      const double t = secondsUntil(
          p, [&] { return !litNotes(p).empty(); }, 2.0);
      EXPECT_NEAR(t, 1.4, 0.05) << "after " << note;
      EXPECT_TRUE(at(p, note + "1", where(p, note).x, where(p, note).y, 1e-4f));
    }
    EXPECT_EQ(out.notes, change->second.notes);

    // Nothing more owed: no note lit, and the customer walks off with the box.
    // The last copy flies (0.4 s + 1 s), then the customer sets off after 1.5 s, for 2 s.
    EXPECT_EQ(station(p).remainder, 0);
    p.wait(2.9);
    EXPECT_TRUE(litNotes(p).empty());
    EXPECT_TRUE(
        p.waitUntil([&] { return at(p, customer, kWalkedOff.x, kWalkedOff.y, 1e-4f); }, 2.5));
    EXPECT_TRUE(at(p, "packing", kBoxAway.x, kBoxAway.y, 1e-4f));
    return out;
  }
};

// The first frame: nobody at the counter yet, the treats off it, the till shut; then the bear.
TEST_F(CashCounter, StartsWithAnEmptyCounterAndTheFirstCustomerWalksIn) {
  TestPlayer p;
  ASSERT_TRUE(p.load("cashcounter"));
  EXPECT_TRUE(p.played("letsplay"));
  EXPECT_TRUE(p.played("hurrah"));
  EXPECT_TRUE(burstSince(p, 0, "green"));
  EXPECT_EQ(station(p).count, 1);
  EXPECT_EQ(station(p).remainder, 0);
  EXPECT_EQ(gm().sellcup, 0);
  EXPECT_EQ(gm().totalbill, 0);
  EXPECT_EQ(alphaOf(p, "Arrow"), 0.0f);
  EXPECT_EQ(p.object("Arrow")->getAll<DownArrowEffect>().size(), 1u);
  for (int n = 1; n <= 4; ++n) EXPECT_LT(where(p, named("chracter", n)).x, -6.0f) << n;
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(scaleOf(p, named("cup", k)), 0.0f);
    EXPECT_EQ(scaleOf(p, named("donut", k)), 0.0f);
    EXPECT_TRUE(parked(p, named("cupo", k)));
    EXPECT_TRUE(parked(p, named("donuto", k)));
  }
  EXPECT_GT(where(p, "packing").x - 1.3f, 5.33f);
  EXPECT_EQ(text(p), "00");
  EXPECT_EQ(alphaOf(p, "100"), 0.0f);
  EXPECT_FALSE(buttonEnabled(p, "100"));
  EXPECT_FALSE(p.probe("100").value("collider_enabled", true));
  for (const char* n : kNoteButtons) {
    EXPECT_FALSE(buttonEnabled(p, n)) << n;
    EXPECT_FALSE(p.object(n)->require<ScaleBtnEffect>().enabled()) << n;
  }
  EXPECT_GT(where(p, "Next").x - 0.9f, 7.0f);
  // Notes tapped before any change is owed do nothing.
  const auto mark = p.mark();
  ASSERT_TRUE(press(p, "50"));
  EXPECT_FALSE(burstSince(p, mark, "yellow"));

  // The bear walks in over 2.5 s after 0.4 s and orders at once.
  const double now = p.engine().time().game;
  const double t = secondsUntil(
      p, [&] { return at(p, "chracter1", kAtCounter.x, kAtCounter.y, 1e-4f); }, 4.0);
  EXPECT_NEAR(now + t, 2.9, 0.05);
  p.frame();
  EXPECT_GE(gm().sellcup, 1);
  EXPECT_LE(gm().sellcup, 3);
  EXPECT_TRUE(where(p, "chracter2").x < -6.0f);
  EXPECT_THAT(p.logs(LogLevel::Error), ::testing::IsEmpty());
}

// Four customers, their orders drawn from the game's seeded random numbers: every bill and every
// note of change as the table says, and Next after the fourth, asking for the final scene.
TEST_F(CashCounter, FourCustomersAreServedAndNextLeadsToTheFinalScene) {
  std::set<std::pair<int, int>> seen;
  for (std::uint64_t seed : {1u, 2u, 3u, 5u, 8u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    resetProcessState();
    TestPlayer p({.seed = seed});
    ASSERT_TRUE(p.load("cashcounter"));
    for (int n = 1; n <= 4; ++n) {
      SCOPED_TRACE("customer " + std::to_string(n));
      const Served s = serve(p, n);
      seen.insert({s.cups, s.donuts});
      EXPECT_EQ(s.bill, std::to_string(5 * s.cups + 10 * s.donuts));
      const int bill = std::stoi(s.bill.empty() ? "0" : s.bill);
      EXPECT_GE(bill, 15);
      EXPECT_LE(bill, 45);
      // The counter is cleared for the next customer: the treats parked, the bill reset.
      EXPECT_TRUE(p.waitUntil([&] { return station(p).count == n + 1; }, 0.5));
      EXPECT_EQ(text(p), "00");
      for (int k = 1; k <= 3; ++k) {
        EXPECT_TRUE(parked(p, named("cupo", k))) << k;
        EXPECT_TRUE(parked(p, named("donuto", k))) << k;
        EXPECT_EQ(p.object(named("cupo", k))->parent(), nullptr);
      }
      p.wait(2.1);
      EXPECT_NEAR(p.object("packing")->localScale().x, 0.7f, 1e-4f);
      EXPECT_NEAR(p.object("packing")->localScale().y, 0.9f, 1e-4f);
      if (n == 4) break;
    }
    // The fifth walk-in sends no customer: Next springs in.
    EXPECT_EQ(station(p).count, 5);
    EXPECT_TRUE(p.waitUntil([&] { return at(p, "Next", kNextShown.x, kNextShown.y, 1e-3f); }, 2.0));
    EXPECT_TRUE(burstSince(p, 0, "d1"));
    EXPECT_TRUE(burstSince(p, 0, "d2"));
    EXPECT_EQ(p.object("Next")->getAll<ScaleBtnEffect>().size(), 1u);
    for (int n = 1; n <= 4; ++n)
      EXPECT_TRUE(at(p, named("chracter", n), kWalkedOff.x, kWalkedOff.y));
    const auto mark = p.mark();
    ASSERT_TRUE(press(p, "Next"));
    expectNextLoaded(p, mark, "finalscene");
    EXPECT_THAT(p.logs(LogLevel::Error), ::testing::IsEmpty());
  }
  // The seeds between them order every combination, so every row of the change table is played.
  EXPECT_EQ(seen.size(), kChangeFor.size());
}

// A hurried child taps the customer's note again while it flies into the till (0.1 to 0.8 s
// later, or over and over), and every note of change twice. Each customer still pays once and
// gets the change once, note by note as the table says, and walks off alone; then the next one
// comes, and after the fourth, Next.
TEST_F(CashCounter, TappingTheNotesAgainWhileTheyFlyPaysEachCustomerOnce) {
  TestPlayer p;
  ASSERT_TRUE(p.load("cashcounter"));
  const std::vector<double> againAfter[] = {{0.1}, {0.3}, {0.8}, {0.15, 0.3, 0.45, 0.6, 1.0, 1.5}};
  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE("customer " + std::to_string(n));
    packOrder(p, n);
    EXPECT_EQ(p.object("100")->getAll<ScaleBtnEffect>().size(), 1u) << "pulses stacked";
    const auto change = kChangeFor.find({gm().sellcup, gm().selldonut});
    ASSERT_NE(change, kChangeFor.end());
    auto mark = p.mark();
    ASSERT_TRUE(p.tap("100"));
    double waited = 0.0;
    for (double t : againAfter[n - 1]) {
      p.wait(t - waited);
      waited = t;
      ASSERT_TRUE(p.tap("100"));
    }
    ASSERT_TRUE(p.waitUntil([&] { return !litNotes(p).empty(); }, 3.0));
    p.wait(1.0);
    EXPECT_EQ(traceSince(p, mark, "particles", "emitter"), std::vector<std::string>{"purple"})
        << "the note went into the till more than once";
    std::vector<std::string> given;
    while (station(p).remainder > 0 && given.size() < 10) {
      const auto lit = litNotes(p);
      ASSERT_EQ(lit.size(), 1u);
      given.push_back(lit.front());
      mark = p.mark();
      ASSERT_TRUE(p.tap(lit.front()));
      p.wait(0.1 + 0.2 * static_cast<double>(given.size() % 4));
      ASSERT_TRUE(p.tap(lit.front()));
      ASSERT_TRUE(
          p.waitUntil([&] { return station(p).remainder == 0 || !litNotes(p).empty(); }, 2.0));
      EXPECT_EQ(traceSince(p, mark, "particles", "emitter"), std::vector<std::string>{"yellow"});
      EXPECT_EQ(text(p), onTill(station(p).remainder));
    }
    EXPECT_EQ(given, change->second.notes);
    EXPECT_EQ(text(p), "00");
    EXPECT_EQ(station(p).remainder, 0);
    const std::string customer = named("chracter", n);
    ASSERT_TRUE(p.waitUntil([&] { return station(p).count == n + 1; }, 6.0));
    EXPECT_TRUE(at(p, customer, kWalkedOff.x, kWalkedOff.y, 1e-4f));
    for (int other = n + 2; other <= 4; ++other)
      EXPECT_LT(where(p, named("chracter", other)).x, -6.0f) << "chracter" << other;
  }
  EXPECT_TRUE(p.waitUntil([&] { return at(p, "Next", kNextShown.x, kNextShown.y, 1e-3f); }, 2.0));
  EXPECT_EQ(station(p).count, 5);
  EXPECT_THAT(p.logs(LogLevel::Error), ::testing::IsEmpty());
}

// The change shows itself: only the note to give pulses, every other note (the ones given
// before too) rests at its size; a given note flies into the customer's paws; a wrong note
// shakes a little with a soft "chun" and changes nothing. Before the payment and while a note
// flies, the notes are still.
TEST_F(CashCounter, OnlyTheNoteToGivePulsesAndAWrongNoteSaysNotThatOne) {
  TestPlayer p;
  ASSERT_TRUE(p.load("cashcounter"));
  packOrder(p, 1);
  auto quietTap = [&](const std::string& note) {
    const auto mark = p.mark();
    EXPECT_TRUE(p.tap(note));
    p.wait(0.5);
    EXPECT_FALSE(soundedSince(p, mark, "chun")) << note;
  };
  quietTap("20");  // before the payment
  ASSERT_TRUE(p.tap("100"));
  ASSERT_TRUE(p.waitUntil([&] { return !litNotes(p).empty(); }, 3.0));
  std::set<std::string> given;
  while (station(p).remainder > 0 && given.size() < 10) {
    const std::string lit = litNotes(p).front();
    SCOPED_TRACE("lit " + lit);
    // It alone pulses.
    std::map<std::string, std::set<float>> scales;
    for (int i = 0; i < 30; ++i) {
      for (const char* n : kNoteButtons) scales[n].insert(scaleOf(p, n));
      p.frame();
    }
    for (const char* n : kNoteButtons) {
      if (n == lit) {
        EXPECT_GT(scales[n].size(), 5u) << n << " does not pulse";
      } else {
        EXPECT_EQ(scales[n], std::set<float>{1.0f}) << n << " is not at rest";
      }
    }
    // Every other note is the wrong one.
    for (const char* wrong : kNoteButtons) {
      if (wrong == lit) continue;
      SCOPED_TRACE(std::string("wrong ") + wrong);
      const Vec3 rest = where(p, wrong);
      const int owed = station(p).remainder;
      const auto mark = p.mark();
      ASSERT_TRUE(p.tap(wrong));
      EXPECT_TRUE(soundedSince(p, mark, "chun"));
      float shook = 0.0f;
      for (int i = 0; i < 20; ++i) {
        shook = std::max(shook, std::abs(where(p, wrong).x - rest.x));
        p.frame();
      }
      EXPECT_GT(shook, 0.03f);
      EXPECT_LT(shook, 0.2f);
      p.wait(0.3);
      EXPECT_TRUE(at(p, wrong, rest.x, rest.y, 1e-5f));
      EXPECT_EQ(station(p).remainder, owed);
      EXPECT_EQ(litNotes(p), std::vector<std::string>{lit});
      EXPECT_FALSE(burstSince(p, mark, "yellow"));
    }
    // Given: back at rest at once; its copy flies into the customer's paws while every note is
    // still and quiet.
    ASSERT_TRUE(p.tap(lit));
    p.wait(0.2);
    given.insert(lit);
    EXPECT_EQ(scaleOf(p, lit), 1.0f);
    quietTap(lit == std::string("1") ? "2" : "1");
    ASSERT_TRUE(p.waitUntil([&] { return scaleOf(p, lit + "1") < 0.62f; }, 1.0));
    const Vec3 copy = where(p, lit + "1");
    EXPECT_NEAR(copy.x, kAtCounter.x, 0.15f) << "the note does not reach the customer";
    EXPECT_NEAR(copy.y, kAtCounter.y + 0.5f, 0.15f) << "the note does not reach the customer";
    ASSERT_TRUE(
        p.waitUntil([&] { return station(p).remainder == 0 || !litNotes(p).empty(); }, 1.0));
  }
  for (const std::string& n : given) EXPECT_EQ(scaleOf(p, n), 1.0f) << n;
  EXPECT_THAT(p.logs(LogLevel::Error), ::testing::IsEmpty());
}

// A treat taken while it still slides onto the counter follows the finger, and once in the box it
// settles at its place there: its slide-in is over for good.
TEST_F(CashCounter, ATreatTakenWhileItSlidesInIsPackedWhereItBelongs) {
  TestPlayer p;
  ASSERT_TRUE(p.load("cashcounter"));
  ASSERT_TRUE(
      p.waitUntil([&] { return draggable(p, "cupo1") && where(p, "cupo1").y > -1.8f; }, 12.0));
  ASSERT_FALSE(onSlot(p, "cupo1", 1)) << "no longer sliding";
  ASSERT_TRUE(carry(p, "cupo1", {{-1.5f, 1.0f}}));
  p.frames(2);
  EXPECT_TRUE(at(p, "cupo1", -1.5f, 1.0f, 1e-3f)) << "it does not follow the finger";
  const Vec3 grab = p.object("cupo1")->require<counterdrag>().grabOffset();
  ASSERT_TRUE(p.moveTo(kIntoTheBox.x - grab.x, kIntoTheBox.y - grab.y, 0.4));
  ASSERT_TRUE(p.release());
  ASSERT_EQ(p.object("cupo1")->parent(), p.object("packing"));
  p.wait(2.5);
  const Vec3 place = p.object("cupo1")->localPosition();
  EXPECT_NEAR(place.x, -0.79f, 1e-3f);
  EXPECT_NEAR(place.y, -0.81f, 1e-3f);
  EXPECT_THAT(p.logs(LogLevel::Error), ::testing::IsEmpty());
}

// A treat let go outside the box snaps back to its slot and can be carried again; one that
// touches the box while carried drops in at once and no longer follows the finger. "Arrow" shows
// only while a treat is held.
TEST_F(CashCounter, ATreatLetGoOutsideTheBoxGoesBackToItsSlot) {
  TestPlayer p;
  ASSERT_TRUE(p.load("cashcounter"));
  ASSERT_TRUE(p.waitUntil([&] { return onSlot(p, "cupo1", 1); }, 12.0));
  ASSERT_TRUE(
      p.waitUntil([&] { return at(p, "packing", kBoxAtCounter.x, kBoxAtCounter.y, 1e-4f); }, 2.0));
  const int cups = gm().sellcup;
  EXPECT_EQ(ordersOf(p, "cupo1"), (std::vector<int>{7, 8, 9, 10}));

  struct Case {
    const char* what;
    std::vector<Vec2> path;  // where the cup is carried, all outside the box; let go at the last
  };
  const Case cases[] = {
      {"over the customer", {{-0.5f, 1.2f}}},
      {"left of the box", {{1.2f, 0.2f}}},
      {"under the box", {{3.0f, -1.6f}}},
      {"above the box", {{0.5f, 2.0f}, {3.0f, 2.0f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto mark = p.mark();
    ASSERT_TRUE(p.press("cupo1"));
    EXPECT_TRUE(soundedSince(p, mark, "touch"));
    EXPECT_EQ(alphaOf(p, "Arrow"), 1.0f);
    EXPECT_EQ(ordersOf(p, "cupo1"), (std::vector<int>{57, 58, 59, 60}));
    const Vec3 grab = p.object("cupo1")->require<counterdrag>().grabOffset();
    for (const Vec2 pt : c.path) ASSERT_TRUE(p.moveTo(pt.x - grab.x, pt.y - grab.y, 0.4));
    EXPECT_TRUE(at(p, "cupo1", c.path.back().x, c.path.back().y, 1e-3f));
    p.frames(3);
    mark = p.mark();
    ASSERT_TRUE(p.release());
    EXPECT_TRUE(soundedSince(p, mark, "chun"));
    EXPECT_TRUE(onSlot(p, "cupo1", 1));
    EXPECT_EQ(alphaOf(p, "Arrow"), 0.0f);
    EXPECT_EQ(ordersOf(p, "cupo1"), (std::vector<int>{7, 8, 9, 10}));
    EXPECT_TRUE(draggable(p, "cupo1"));
    EXPECT_EQ(gm().pcount, cups);
  }

  // Into the box: packed the moment it enters, with the finger still down.
  auto mark = p.mark();
  ASSERT_TRUE(p.press("cupo1"));
  const Vec3 grab = p.object("cupo1")->require<counterdrag>().grabOffset();
  ASSERT_TRUE(p.moveTo(1.5f - grab.x, 0.3f - grab.y, 0.3));
  ASSERT_TRUE(p.moveTo(2.0f - grab.x, 0.3f - grab.y, 0.0));
  EXPECT_TRUE(soundedSince(p, mark, "rbest"));
  EXPECT_TRUE(burstSince(p, mark, "red"));
  EXPECT_EQ(alphaOf(p, "Arrow"), 0.0f);
  EXPECT_EQ(gm().pcount, cups - 1);
  EXPECT_EQ(p.object("cupo1")->parent(), p.object("packing"));
  EXPECT_EQ(ordersOf(p, "cupo1"), (std::vector<int>{11, 12, 13, 14}));
  EXPECT_FALSE(draggable(p, "cupo1"));
  EXPECT_TRUE(at(p, "cupo1", 3.16f, 1.564706f, 1e-3f));  // it appears above the box
  ASSERT_TRUE(p.moveTo(-3.0f, 1.0f, 0.3));
  mark = p.mark();
  ASSERT_TRUE(p.release());
  EXPECT_FALSE(soundedSince(p, mark, "chun"));
  // ... and drops to its place in the box over a second.
  p.wait(0.8);
  const Vec3 place = p.object("cupo1")->localPosition();
  EXPECT_NEAR(place.x, -0.79f, 1e-3f);
  EXPECT_NEAR(place.y, -0.81f, 1e-3f);
  // Presses on it now do nothing.
  mark = p.mark();
  ASSERT_TRUE(p.tap(where(p, "cupo1").x, where(p, "cupo1").y));
  EXPECT_FALSE(soundedSince(p, mark, "touch"));
  EXPECT_THAT(p.logs(LogLevel::Error), ::testing::IsEmpty());
}

// Level 3 straight after a launch shows the treats as the scene dresses them; once both
// decoration stations have been played in the run, every treat wears the choices.
TEST_F(CashCounter, TreatsShowTheDefaultLookAfterALaunchAndTheChoicesOnceMade) {
  struct Look {
    const char* cream;
    const char* cupSprinkles;
    const char* cupFruit;
    const char* glaze;
    const char* donutSprinkles;
    const char* donutFruit;
  };
  auto expectLook = [](TestPlayer& p, const Look& look) {
    for (int k = 1; k <= 3; ++k) {
      const std::string suffix = k == 1 ? "" : std::to_string(k);
      EXPECT_EQ(spriteOf(p, "cone" + suffix), look.cream) << k;
      EXPECT_EQ(spriteOf(p, "sprinklez" + suffix), look.cupSprinkles) << k;
      EXPECT_EQ(spriteOf(p, "fruitz" + suffix), look.cupFruit) << k;
      EXPECT_EQ(spriteOf(p, named("sauced", k)), look.glaze) << k;
      EXPECT_EQ(spriteOf(p, named("sprinklezd", k)), look.donutSprinkles) << k;
      EXPECT_EQ(spriteOf(p, named("fruitzd", k)), look.donutFruit) << k;
      for (const char* body : {"cupo", "donuto"})
        for (const auto& layer : layersOf(named(body, k)))
          EXPECT_EQ(alphaOf(p, layer), 1.0f) << layer;
    }
  };
  TestPlayer p;
  // The choices of an earlier run...
  GameManager& g = gm();
  g.saucel = 7;
  g.fruitl = 3;
  g.sprinklel = 3;
  g.sauceld = 4;
  g.fruitld = 2;
  g.sprinkleld = 4;
  ASSERT_TRUE(p.load("cashcounter"));
  expectLook(p, {"purple 1", "sprinkle (5)", "fruits (3)", "S", "6", "fruits (2)"});
  // ... are gone after a new launch: the default look.
  p.restart();
  ASSERT_TRUE(p.load("cashcounter"));
  expectLook(p, {"pink", "sprinkle (1)", "fruits (1)", "Pink", "1", "fruits (1)"});
  EXPECT_THAT(p.logs(LogLevel::Error), ::testing::IsEmpty());
}

}  // namespace
}  // namespace bake
