// The game's own art and sound, checked with the libraries that play them: every catalogue
// picture rasterises to something visible, and every clip the scenes name is in the sound
// catalogue and decodes.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "frontend/frontend_support.hpp"
#include "frontend/sdl/mixer_audio.hpp"
#include "frontend/sdl/picture_cache.hpp"
#include "platform/content/catalogs.hpp"

namespace bake::test {
namespace {

namespace fs = std::filesystem;
const fs::path kAssets = BAKE_ASSET_DIR;

// Reads the bytes unchanged. A file that cannot be opened gives an empty string, so the failure
// shows up in the SVG or JSON step that gets the text.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(GameArt, EveryCataloguePictureRasterisesToAVisiblePicture) {
  SpriteCatalog catalog;
  const auto problems = loadSpriteCatalog(kAssets / "sprites", catalog);
  EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
  // Without this an empty catalogue would pass, since the loop below would check nothing.
  ASSERT_FALSE(catalog.all().empty());
  for (const SpriteInfo& info : catalog.all()) {
    SCOPED_TRACE(info.name + " (" + info.file + ")");
    // At its size on a 720-pixel-high screen: 120 pixels a world unit.
    const int w = std::max(1, static_cast<int>(info.size.x * 120.0f));
    // A sprite of 2 x 1 units is asked for at 240 x 120. The lower bound of 1 keeps a sprite
    // thinner than 1/120 unit from being asked for at 0 pixels.
    const int h = std::max(1, static_cast<int>(info.size.y * 120.0f));
    std::string error;
    SurfacePtr s = rasteriseSvg(readFile(fs::path(catalog.folder) / info.file), w, h, error);
    ASSERT_TRUE(s) << error;
    EXPECT_GT(s->w, 0);
    EXPECT_GT(s->h, 0);
  }
}

// Clip names in a scene file: SoundSource clips and the touch buttons' sounds.
void collectClips(const nlohmann::json& j, std::set<std::string>& out) {
  // These keys count at any depth and in any kind of component. A new field that names a clip has
  // to be added here, or its clips go unchecked.
  static const std::set<std::string> kClipFields = {"clip", "buttonDownSound", "buttonUpSound",
                                                    "buttonPressedSound"};
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (kClipFields.count(it.key()) && it->is_string() && !it->get<std::string>().empty())
        out.insert(it->get<std::string>());
      // Descends into each value, matched or not; a string or number is neither object nor array,
      // so the recursion ends there.
      collectClips(*it, out);
    }
  } else if (j.is_array()) {
    for (const auto& e : j) collectClips(e, out);
  }
}

class DummyAudio : public ::testing::Test {
 protected:
  // A fixture member is built before the test body runs, so the driver is chosen before
  // MixerAudio::open starts SDL's audio.
  ScopedEnv audio{"SDL_AUDIODRIVER", "dummy"};
};

// Works in two passes: the names found in the scene files are looked up in the catalogue, then
// every catalogue clip is decoded, whether a scene names it or not.
TEST_F(DummyAudio, EveryClipTheScenesNameIsCataloguedAndDecodes) {
  FrontendEngine fe;
  const auto& catalog = fe.engine.service<SoundCatalog>();
  std::set<std::string> named;
  for (const auto& entry : fs::directory_iterator(kAssets / "scenes")) {
    if (entry.path().extension() != ".json") continue;
    // With exceptions switched off, bad JSON comes back as a discarded value, so the assertion
    // below can name the file.
    const auto doc = nlohmann::json::parse(readFile(entry.path()), nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << entry.path();
    std::set<std::string> clips;
    collectClips(doc, clips);
    for (const auto& c : clips)
      EXPECT_TRUE(catalog.find(c)) << entry.path().filename() << " names clip \"" << c
                                   << "\", which is not in assets/sounds/catalog.json";
    named.insert(clips.begin(), clips.end());
  }
  // Guards the first pass: if no scene file were found or the field names changed, the lookups
  // above would pass without checking a clip.
  EXPECT_FALSE(named.empty());

  auto audio = MixerAudio::open(fe.engine);
  ASSERT_TRUE(audio) << ::testing::PrintToString(fe.infos);
  int rate = 0, channels = 0;
  Uint16 format = 0;
  // Asks for the format the device really opened with, because SDL_mixer converts chunks to it and
  // their byte length depends on it.
  ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
  // For example, 44100 Hz, 2 channels and 16 bits give 44100 * 2 * 2 = 176400 bytes a second.
  const double bytesPerSecond = rate * channels * (SDL_AUDIO_BITSIZE(format) / 8.0);
  for (const auto& [name, clip] : catalog.all()) {
    Mix_Chunk* chunk = audio->chunk(clip);
    ASSERT_TRUE(chunk) << name << ": " << ::testing::PrintToString(fe.errors);
    // The decoded length against the catalogue's, which says how long a source plays.
    const double seconds = chunk->alen / bytesPerSecond;
    // The fixed part covers short clips and the 2% long ones: a clip of 2 seconds may be off by
    // 0.09, one of 60 seconds by 1.25.
    EXPECT_NEAR(seconds, clip.seconds, 0.05 + clip.seconds * 0.02) << name;
  }
}

TEST_F(DummyAudio, SourcesStartStopAndGoSilentWhenDestroyed) {
  FrontendEngine fe;
  auto audio = MixerAudio::open(fe.engine);
  ASSERT_TRUE(audio);
  // The mixer has to be the engine's device before the sources below play, as they are started
  // through SoundSource and not on the mixer directly.
  fe.engine.addService<AudioDevice>(audio);
  const auto& catalog = fe.engine.service<SoundCatalog>();
  ASSERT_TRUE(catalog.find("music") && catalog.find("click") && catalog.find("pouring"));

  GameObject& o = fe.engine.scene().create("speaker");
  auto& loop = o.add<SoundSource>();
  loop.clip = "pouring";
  loop.loop = true;
  loop.play();
  EXPECT_TRUE(audio->sounding(loop));
  loop.stop();
  EXPECT_FALSE(audio->sounding(loop));

  GameObject& m = fe.engine.scene().create("music");
  auto& music = m.add<SoundSource>();
  music.clip = "music";  // long and looping: streamed
  music.loop = true;
  music.play();
  EXPECT_TRUE(audio->sounding(music));
  music.playOneShot("click");
  m.destroy();
  // The silence is checked after a frame has run, not straight after destroy().
  fe.frames(1);
  // SDL_mixer keeps streamed music apart from its channels, so the music and the one-shot click
  // need a query each.
  EXPECT_EQ(Mix_PlayingMusic(), 0);
  EXPECT_EQ(Mix_Playing(-1), 0);  // the one-shot went with its source
  EXPECT_TRUE(fe.errors.empty()) << fe.errors.front();
  // Puts a plain AudioDevice in the mixer's place while the engine is still whole; `audio` is then
  // released before `fe`, as locals go in reverse order.
  fe.engine.addService<AudioDevice>(std::make_shared<AudioDevice>());
}

// Taking over from the silent device starts what the sources play, except a source whose channel
// is switched off (the music, when a grown-up has turned it off).
TEST_F(DummyAudio, TakingOverStartsWhatPlaysButNotAMutedChannel) {
  FrontendEngine fe;
  auto& mix = fe.engine.addService(std::make_shared<AudioMix>());
  // The channel is off before the music is played and before the mixer exists, so takeOver() meets
  // a source that plays on a muted channel.
  mix.set(SoundChannel::Music, false);
  GameObject& m = fe.engine.scene().create("music");
  auto& music = m.add<SoundSource>();
  music.clip = "music";
  music.loop = true;
  music.channel = SoundChannel::Music;
  music.play();
  GameObject& o = fe.engine.scene().create("speaker");
  auto& pour = o.add<SoundSource>();
  pour.clip = "pouring";
  pour.loop = true;
  pour.play();
  auto audio = MixerAudio::open(fe.engine);
  ASSERT_TRUE(audio);
  fe.engine.addService<AudioDevice>(audio);
  // Both sources began before this device was registered, so they depend on this call to be heard.
  audio->takeOver();
  EXPECT_TRUE(audio->sounding(pour));
  EXPECT_FALSE(audio->sounding(music));
  EXPECT_EQ(Mix_PlayingMusic(), 0);
  pour.stop();
  EXPECT_TRUE(fe.errors.empty()) << fe.errors.front();
  fe.engine.addService<AudioDevice>(std::make_shared<AudioDevice>());
}

TEST_F(DummyAudio, AMissingClipFileIsReportedOnceAndPlaysNothing) {
  FrontendEngine fe;
  auto audio = MixerAudio::open(fe.engine);
  ASSERT_TRUE(audio);
  // Built by hand and passed straight to the mixer, so no catalogue entry is needed and the
  // missing file is met when the clip is loaded.
  const ClipInfo ghost{"ghost", "no_such_file.ogg", 1.0};
  GameObject& o = fe.engine.scene().create("speaker");
  auto& source = o.add<SoundSource>();
  audio->play(source, ghost, 1.0f, false);
  // The second attempt is what shows that the error is not logged again.
  audio->play(source, ghost, 1.0f, false);
  EXPECT_FALSE(audio->sounding(source));
  EXPECT_EQ(fe.errorsMentioning("no_such_file.ogg"), 1) << ::testing::PrintToString(fe.errors);
}

// Does without the DummyAudio fixture, because it needs a driver name that SDL cannot open.
TEST(NoSoundDevice, TheGamePlaysOnSilentlyWithOneLogLine) {
  ScopedEnv audio("SDL_AUDIODRIVER", "no_such_driver");
  FrontendEngine fe;
  // Counted beforehand so that lines logged while the engine was set up do not matter.
  const auto infosBefore = fe.infos.size();
  EXPECT_FALSE(MixerAudio::open(fe.engine));
  EXPECT_EQ(fe.infos.size(), infosBefore + 1);
  EXPECT_TRUE(fe.errors.empty());
}

}  // namespace
}  // namespace bake::test
