/*
 * Fills a new engine with its systems, services and scene source, and picks the language of its
 * texts. The settings store goes in early because the audio switches are read back from it further
 * down. Catalogues are loaded into local objects first and handed over as services once filled.
 * Problems with catalogues or translations go to the engine log and do not stop the setup.
 */
#include "platform/content/engine_setup.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/audio/sound_source.hpp"
#include "platform/content/catalogs.hpp"
#include "platform/content/scene_loader.hpp"
#include "platform/physics/physics.hpp"
#include "platform/render/sprite.hpp"
#include "platform/render/sprite_catalog.hpp"
#include "platform/services/ad_service.hpp"
#include "platform/services/app.hpp"
#include "platform/services/settings_store.hpp"
#include "platform/services/store_link.hpp"
#include "platform/services/translations.hpp"
#include "platform/tween/tween.hpp"

namespace bake {

void setupEngine(Engine& engine, const EngineConfig& config, const ComponentRegistry& registry) {
  // Pointer delivery runs before the updates, tweens after them, trigger contacts last.
  engine.addSystem(std::make_unique<PointerSystem>());
  engine.addSystem(std::make_unique<TweenRunner>());
  engine.addSystem(std::make_unique<Physics>());
  // Saves are written in the background; one that failed is logged in the frame after.
  engine.addSystem(std::make_unique<SettingsReports>());

  // The store reports an unreadable settings file to the log itself, as it moves it aside.
  const std::filesystem::path settingsFile =
      config.dataFolder.empty() ? std::filesystem::path() : config.dataFolder / "settings.json";
  // The reference is kept for reading the audio switches below. With no data folder the store is
  // given an empty path.
  auto& settings = engine.addService(
      std::make_shared<SettingsStore>(settingsFile, engine.log(), engine.events()));
  engine.addService(std::make_shared<AdService>(engine.events()));
  engine.addService(std::make_shared<StoreLink>(engine.events(), config.storeLinkTemplate.empty()
                                                                     ? StoreLink::kDefaultTemplate
                                                                     : config.storeLinkTemplate));
  engine.addService(std::make_shared<App>(engine.events(), engine.input()));

  auto sprites = std::make_shared<SpriteCatalog>();
  // Each problem becomes one error line. The catalogue is installed even so, with the entries that
  // could be read.
  for (const std::string& p : loadSpriteCatalog(config.assetFolder / "sprites", *sprites))
    engine.log().error(p);
  engine.addService(std::move(sprites));
  auto sounds = std::make_shared<SoundCatalog>();
  for (const std::string& p : loadSoundCatalog(config.assetFolder / "sounds", *sounds))
    engine.log().error(p);
  engine.addService(std::move(sounds));
  engine.addService(std::make_shared<Materials>());
  // Silent until a front end installs its own device in its place.
  engine.addService(std::make_shared<AudioDevice>());
  // The music and sounds switches as they were left (on unless saved as 0).
  auto mix = std::make_shared<AudioMix>();
  // A missing key reads as 1, so a first run has music on; only a saved 0 turns it off.
  mix->set(SoundChannel::Music, settings.getInt(AudioMix::kMusicKey, 1) != 0);
  mix->set(SoundChannel::Sounds, settings.getInt(AudioMix::kSoundsKey, 1) != 0);
  engine.addService(std::move(mix));

  if (!config.languages.empty())
    useLanguage(engine, config.assetFolder / "locale", config.languages);

  engine.seedRandom(config.seed);
  // The source keeps a pointer to `registry` and creates components from it at each scene load,
  // which is why the registry has to outlive the engine.
  engine.setSceneSource(std::make_unique<SceneFileSource>(
      config.sceneFolder.empty() ? config.assetFolder / "scenes" : config.sceneFolder, registry));
}

// "de.po" gives "de". A folder that is missing or cannot be listed sets `ec`, which ends the loop
// at once and leaves the list empty. Sorting is needed because directory order is unspecified.
std::vector<std::string> availableLanguages(const std::filesystem::path& localeFolder) {
  std::vector<std::string> out;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(localeFolder, ec), end; !ec && it != end;
       it.increment(ec))
    if (it->path().extension() == ".po") out.push_back(it->path().stem().string());
  std::sort(out.begin(), out.end());
  return out;
}

void useLanguage(Engine& engine, const std::filesystem::path& localeFolder,
                 const std::string& languages) {
  const std::string language = chooseLanguage(languages, availableLanguages(localeFolder));
  // No language chosen: no Translations service is added and nothing is logged.
  if (language.empty()) return;
  const std::filesystem::path file = localeFolder / (language + ".po");
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // Stands as the message when the file does not open, since parsing is then skipped; otherwise
  // parsePo gets the string to put its own problem in.
  std::string error = "cannot be read";
  std::optional<Translations> translations;
  if (in) translations = Translations::parsePo(text.str(), error);
  if (!translations) {
    engine.log().error(file.string() + ": " + error + "; the texts stay in English");
    return;
  }
  // Reached only with a fully parsed catalogue, so a failed one leaves the engine's services as
  // they were.
  engine.addService(std::make_shared<Translations>(std::move(*translations)));
  engine.log().info("language " + language);
}

}  // namespace bake
