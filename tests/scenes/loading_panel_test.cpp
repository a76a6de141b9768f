// The loading panel covers the whole scene behind it while its bar fills: in the main menu after
// Play, in the cutting and baking stations from their start, and in the party's scene (whose panel
// nothing shows yet). Nothing of the scene is drawn over it, not the stations' first confetti nor
// the menu's grown-ups' button; only the exit dialog, which the back key brings over it, may be.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/draw_list.hpp"
#include "support/test_player.hpp"

namespace bake {
namespace {

// Whether the object is `root` or lies inside it.
bool inside(const GameObject& object, const std::string& root) {
  for (const GameObject* o = &object; o; o = o->parent())
    if (o->name() == root) return true;
  return false;
}

// What is drawn after (over) the first piece of the panel and is neither the panel's nor the
// exit dialog's.
std::vector<std::string> drawnOverThePanel(TestPlayer& p) {
  std::vector<DrawItem> items;
  collectDrawItems(p.engine(), items);
  std::vector<std::string> over;
  bool panelSeen = false;
  for (const DrawItem& item : items) {
    const GameObject& o = item.component->gameObject();
    if (inside(o, "Loading")) {
      panelSeen = true;
      continue;
    }
    if (panelSeen && !inside(o, "ExitDialog"))
      over.push_back(o.name() + " (" + std::to_string(item.sortingOrder) + ")");
  }
  EXPECT_TRUE(panelSeen) << "the loading panel is not drawn";
  return over;
}

TEST(LoadingPanel, CoversEverythingOfTheSceneBehindIt) {
  struct Case {
    const char* scene;
    const char* show;  // the button that brings the panel up; none: it shows from the start
    bool showByHand;   // nothing in the scene shows it yet: the test does
  };
  const Case cases[] = {{"mainmenu", "Play", false},
                        {"donutcutting", nullptr, false},
                        {"cupbaking", nullptr, false},
                        {"finalscene", nullptr, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    TestPlayer p;
    ASSERT_TRUE(p.load(c.scene));
    if (c.show) {
      p.wait(6.0);  // the menu's intro
      ASSERT_TRUE(p.tap(c.show));
      p.wait(0.3);
    }
    if (c.showByHand) p.object("Loading")->setActive(true);
    p.frames(2);  // the station's confetti bursts in its first frames
    ASSERT_TRUE(p.object("Loading")->activeInHierarchy());
    EXPECT_EQ(drawnOverThePanel(p), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace bake
