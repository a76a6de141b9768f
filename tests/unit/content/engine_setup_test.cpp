/*
 * Runs setupEngine() on a bare engine and looks at what it leaves behind: the systems in order,
 * the services, the loaded catalogues and a working scene source. One test fills in the
 * configuration, the other leaves most of it out to see the defaults. Catalogue problems do not
 * stop the setup; they reach the engine's log as errors.
 */
#include "platform/content/engine_setup.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/audio/sound_source.hpp"
#include "platform/physics/physics.hpp"
#include "platform/render/sprite.hpp"
#include "platform/render/sprite_catalog.hpp"
#include "platform/services/ad_service.hpp"
#include "platform/services/app.hpp"
#include "platform/services/settings_store.hpp"
#include "platform/services/store_link.hpp"
#include "platform/tween/tween.hpp"
#include "unit/content/content_fixture.hpp"
#include "unit/services/temp_folder.hpp"

namespace bake::test {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

TEST(SetupEngine, InstallsSystemsServicesAndTheSceneSource) {
  TempFolder data;
  // Declared before the engine so that it outlives it: probes built by this registry write to its
  // journal.
  TestRegistry r;
  Engine engine;
  // The sink is added before setup runs, so errors logged during setup are caught.
  Errors errors(engine);
  EngineConfig config;
  config.assetFolder = fixtureAssets();
  config.dataFolder = data.path();
  config.seed = 42;
  config.storeLinkTemplate = "https://shop.example/app/{id}";
  setupEngine(engine, config, r.registry);

  // Stops here on a wrong count, because each system is then checked at its own index, pointer
  // first and settings reports last.
  ASSERT_EQ(engine.systems().size(), 4u);
  EXPECT_NE(dynamic_cast<PointerSystem*>(engine.systems()[0].get()), nullptr);
  EXPECT_NE(dynamic_cast<TweenRunner*>(engine.systems()[1].get()), nullptr);
  EXPECT_NE(dynamic_cast<Physics*>(engine.systems()[2].get()), nullptr);
  EXPECT_NE(dynamic_cast<SettingsReports*>(engine.systems()[3].get()), nullptr);

  EXPECT_EQ(engine.service<SettingsStore>().file(), data / "settings.json");
  EXPECT_NE(engine.findService<AdService>(), nullptr);
  EXPECT_EQ(engine.service<StoreLink>().urlFor("kids"), "https://shop.example/app/kids");
  EXPECT_NE(engine.findService<App>(), nullptr);
  EXPECT_NE(engine.findService<Materials>(), nullptr);
  EXPECT_NE(engine.findService<AudioDevice>(), nullptr);
  EXPECT_EQ(engine.service<SpriteCatalog>().all().size(), 3u);
  EXPECT_EQ(engine.service<SpriteCatalog>().folder, (fixtureAssets() / "sprites").string());
  EXPECT_NE(engine.service<SoundCatalog>().find("tick"), nullptr);

  // A second generator with the same seed gives the same first number, which also shows that setup
  // drew nothing from the engine's generator before this.
  Random expected(42);
  EXPECT_EQ(engine.random().range(0, 1000000), expected.range(0, 1000000));
  EXPECT_TRUE(engine.loadSceneNow("good"));
  // front() is reached only when the check fails, and then the list is not empty.
  EXPECT_TRUE(errors.lines.empty()) << errors.lines.front();

  // Settings go to the data folder.
  EXPECT_TRUE(engine.service<SettingsStore>().setInt("level2_saves", 1));
  EXPECT_TRUE(engine.service<SettingsStore>().flush());
  EXPECT_TRUE(fs::is_regular_file(data / "settings.json"));
}

TEST(SetupEngine, DefaultsAndCatalogueProblemsInTheLog) {
  TempFolder assets;
  TestRegistry r;
  Engine engine;
  Errors errors(engine);
  EngineConfig config;
  config.assetFolder = assets.path();  // no catalogues at all
  config.sceneFolder = fixtureAssets() / "scenes";
  setupEngine(engine, config, r.registry);

  EXPECT_TRUE(engine.service<SettingsStore>().file().empty());  // in memory only
  EXPECT_EQ(engine.service<StoreLink>().urlFor("kids"),
            "https://play.google.com/store/apps/details?id=kids");
  // Sprites are loaded before sounds, and the expected lines keep that order.
  EXPECT_THAT(
      errors.lines,
      ElementsAre((assets / "sprites" / "catalog").string() + ": no sprite catalogue folder",
                  (assets / "sounds" / "catalog.json").string() + ": no such catalogue file"));
  EXPECT_TRUE(engine.loadSceneNow("good"));  // from the scene folder given
}

}  // namespace
}  // namespace bake::test
