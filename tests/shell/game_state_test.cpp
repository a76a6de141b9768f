/*
 * Two tests of the state that outlives a scene: GameManager, which lives for the process and
 * starts over with resetProcessState(), and the unlock keys in the SettingsStore, which live in
 * the data folder and survive a new launch. The first works on the singleton directly, the second
 * through a TestPlayer and its trace.
 */
#include <gtest/gtest.h>

#include "platform/services/settings_store.hpp"
#include "shell/game_manager.hpp"
#include "shell/saved_progress.hpp"
#include "support/test_player.hpp"

namespace bake {
namespace {

TEST(GameManager, OneInstanceWithItsInitialValues) {
  resetProcessState();
  GameManager& gm = GameManager::Instance();
  EXPECT_EQ(&gm, &GameManager::Instance());
  const std::pair<const char*, int> ints[] = {{"lv", gm.lv},
                                              {"mcount", gm.mcount},
                                              {"timecount", gm.timecount},
                                              {"donutcount", gm.donutcount},
                                              {"fruitld", gm.fruitld},
                                              {"sauceld", gm.sauceld},
                                              {"sprinkleld", gm.sprinkleld},
                                              {"fruitl", gm.fruitl},
                                              {"saucel", gm.saucel},
                                              {"sprinklel", gm.sprinklel},
                                              {"sellcup", gm.sellcup},
                                              {"selldonut", gm.selldonut},
                                              {"totalbill", gm.totalbill},
                                              {"pcount", gm.pcount},
                                              {"dcount", gm.dcount}};
  // timecount starts at 15 and the other fourteen at 0. The name is wrapped in std::string because
  // comparing two char pointers would compare addresses.
  for (const auto& [name, value] : ints)
    EXPECT_EQ(value, std::string(name) == "timecount" ? 15 : 0) << name;
  EXPECT_FALSE(gm.spoonbool);
  EXPECT_FALSE(gm.bakeddonet);
  EXPECT_FALSE(gm.donetfry);
  gm.sauceld = 3;
  EXPECT_EQ(GameManager::Instance().sauceld, 3);
  resetProcessState();
  // Fetched through Instance() again instead of gm, so the check holds whether the reset clears
  // the object or replaces it.
  EXPECT_EQ(GameManager::Instance().sauceld, 0);
}

TEST(SavedProgress, UnlockWritesOneOnlyWhenTheKeyReadsZero) {
  TestPlayer p;
  auto& store = p.engine().service<SettingsStore>();
  EXPECT_EQ(store.getInt(kLevel2Key), 0);  // a fresh installation has neither key
  EXPECT_EQ(store.getInt(kLevel3Key), 0);
  unlockLevel(store, kLevel2Key);
  EXPECT_EQ(store.getInt(kLevel2Key), 1);
  unlockLevel(store, kLevel2Key);  // finishing the level again writes nothing
  // Counted before restart(), which begins an empty trace. Two unlocks, one "setting" event.
  EXPECT_EQ(p.count("setting"), 1);
  // This destroys the engine that store was fetched from, so the service is looked up anew below.
  p.restart();
  EXPECT_EQ(p.engine().service<SettingsStore>().getInt(kLevel2Key), 1);
  EXPECT_EQ(p.engine().service<SettingsStore>().getInt(kLevel3Key), 0);
}

}  // namespace
}  // namespace bake
