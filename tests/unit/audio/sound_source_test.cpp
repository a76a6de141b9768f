/*
 * Plays sounds through a sound source and checks the two places they show up: the events sent to
 * engine observers and the calls sent to the audio device. Rig joins an engine, a three-clip
 * catalogue, a recording device and a recording observer; a test acts on sources and compares the
 * recorded lines in full. Calm mode and muted channels alter only the device's list or a mark on
 * the event. Running fixed frames shows when isPlaying() ends.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/sound_source.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/fields.hpp"
#include "platform/core/play_options.hpp"

namespace bake::test {
namespace {

struct Trace : EngineObserver {
  void onSound(const std::string& source, const std::string& clip) override {
    events.push_back("sound " + source + " " + clip);
  }
  void onSoundStop(const std::string& source) override { events.push_back("stop " + source); }
  std::vector<std::string> events;
};

// Volumes are written with std::to_string, which gives six decimals: 0.5f becomes "0.500000", the
// form used in the expected lines.
struct Device : AudioDevice {
  void play(SoundSource& s, const ClipInfo& c, float volume, bool loop) override {
    calls.push_back("play " + s.gameObject().name() + " " + c.name + " " + std::to_string(volume) +
                    (loop ? " loop" : ""));
  }
  void playOneShot(SoundSource& s, const ClipInfo& c, float volume) override {
    calls.push_back("once " + s.gameObject().name() + " " + c.name + " " + std::to_string(volume));
  }
  void stop(SoundSource& s) override { calls.push_back("stop " + s.gameObject().name()); }
  void sourceGone(SoundSource& s) override { calls.push_back("gone " + s.gameObject().name()); }
  std::vector<std::string> calls;
};

// The engine is declared before the trace and the error list, so it is destroyed after them. The
// destructor body runs earlier still and takes the trace off the engine's events while both exist.
struct Rig {
  Rig() {
    auto& catalog = e.addService(std::make_shared<SoundCatalog>());
    catalog.add({"hurrah", "hurrah.ogg", 0.5});
    catalog.add({"tap", "tap.ogg", 0.1});
    catalog.add({"music", "music.ogg", 30.0});
    auto d = std::make_shared<Device>();
    device = d.get();
    e.addService<AudioDevice>(d);
    e.events().add(&trace);
    e.log().addSink([this](LogLevel l, const std::string& t) {
      if (l == LogLevel::Error) errors.push_back(t);
    });
  }
  ~Rig() { e.events().remove(&trace); }
  SoundSource& source(const std::string& name, const std::string& clip) {
    auto& s = e.scene().create(name).add<SoundSource>();
    s.clip = clip;
    return s;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) e.step(1.0f / 60.0f, 1.0f / 60.0f);
  }
  Engine e;
  Trace trace;
  Device* device = nullptr;
  std::vector<std::string> errors;
};

TEST(SoundSource, PlaysStopsAndOneShotsAreTracedAndReachTheDevice) {
  Rig r;
  auto& s = r.source("hurrah", "hurrah");
  s.volume = 0.5f;
  s.play();
  // The one-shot's own volume is multiplied by the source's: 0.5 * 0.5 reaches the device as 0.25.
  s.playOneShot("tap", 0.5f);
  s.stop();
  s.stop();  // not playing any more: nothing to report
  EXPECT_EQ(r.trace.events,
            (std::vector<std::string>{"sound hurrah hurrah", "sound hurrah tap", "stop hurrah"}));
  EXPECT_EQ(r.device->calls, (std::vector<std::string>{"play hurrah hurrah 0.500000",
                                                       "once hurrah tap 0.250000", "stop hurrah"}));
  EXPECT_TRUE(r.errors.empty());
}

// Calm mode sends the music at half its volume and nothing louder than the gentle level: a loud
// cheer arrives softened, a quiet tap as it was. The trace does not change.
TEST(SoundSource, CalmModeSoftensTheMusicAndTheLoudSounds) {
  Rig r;
  r.e.addService(std::make_shared<PlayOptions>()).calm = true;
  auto& cheer = r.source("hurrah", "hurrah");
  cheer.play();
  cheer.playOneShot("tap", 0.3f);
  auto& music = r.source("music", "music");
  music.channel = SoundChannel::Music;
  music.volume = 0.8f;
  music.loop = true;
  music.play();
  // The cheer at full volume 1.0 is cut to the gentle level 0.6, the tap at 0.3 lies below it and
  // passes, and the music's 0.8 is halved to 0.4.
  EXPECT_EQ(r.device->calls,
            (std::vector<std::string>{"play hurrah hurrah 0.600000", "once hurrah tap 0.300000",
                                      "play music music 0.400000 loop"}));
  EXPECT_EQ(r.trace.events, (std::vector<std::string>{"sound hurrah hurrah", "sound hurrah tap",
                                                      "sound music music"}));
}

TEST(SoundSource, IsPlayingForTheClipsLengthInRealTime) {
  Rig r;
  auto& s = r.source("hurrah", "hurrah");
  r.e.setTimeScale(0.0f);  // game time stands still; the sound does not
  s.play();
  EXPECT_TRUE(s.isPlaying());
  // 29 frames are 0.483 s, just short of the clip's 0.5 s, and two more make 0.517 s. Frame 30
  // falls right on the end, where float rounding could decide either way, so it is not checked.
  r.frames(29);
  EXPECT_TRUE(s.isPlaying());
  r.frames(2);
  EXPECT_FALSE(s.isPlaying());
  s.stop();  // ended by itself: no stop event
  EXPECT_EQ(r.trace.events, (std::vector<std::string>{"sound hurrah hurrah"}));

  s.playOneShot("music");  // a one-shot is not the source's own clip
  // The "music" clip lasts 30 s, so this would be true if a one-shot counted.
  EXPECT_FALSE(s.isPlaying());

  // The object is called "music" but loops the 0.5 s clip: 120 frames are 2 s, four times its
  // length, so only the loop can keep it playing.
  auto& music = r.source("music", "hurrah");
  music.loop = true;
  music.play();
  r.frames(120);
  EXPECT_TRUE(music.isPlaying());
  music.stop();
  EXPECT_FALSE(music.isPlaying());
}

TEST(SoundSource, MissingClipIsReportedAndNothingPlays) {
  Rig r;
  auto& s = r.source("didit", "did it");
  s.play();
  s.playOneShot("wow");
  // An empty clip name is an error as well; its message is recognised by the object's name.
  r.source("silent", "").play();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(r.trace.events.empty());
  EXPECT_TRUE(r.device->calls.empty());
  ASSERT_EQ(r.errors.size(), 3u);
  EXPECT_NE(r.errors[0].find("\"did it\""), std::string::npos);
  EXPECT_NE(r.errors[0].find("\"didit\""), std::string::npos);
  EXPECT_NE(r.errors[1].find("\"wow\""), std::string::npos);
  EXPECT_NE(r.errors[2].find("\"silent\""), std::string::npos);
}

TEST(SoundSource, PlayOnAwakeFromTheSceneFileAndDestroyTellsTheDevice) {
  Rig r;
  const auto json = nlohmann::json::parse(
      R"({"clip": "music", "volume": 0.8, "loop": true, "playOnAwake": true})");
  Fields f(json, "/objects/0/components/0");
  auto s = std::make_unique<SoundSource>();
  // The fields are set before the component joins an object, because playOnAwake starts the clip
  // during addComponent() and needs clip, volume and loop by then.
  s->configure(f);
  EXPECT_TRUE(f.unread().empty());
  auto& o = r.e.scene().create("BgMusic");
  auto& source = static_cast<SoundSource&>(o.addComponent(std::move(s)));
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(r.trace.events, (std::vector<std::string>{"sound BgMusic music"}));
  // One frame is run before the device's calls are checked. The device then hears "gone", without
  // a "stop" before it.
  o.destroy();
  r.frames(1);
  EXPECT_EQ(r.device->calls,
            (std::vector<std::string>{"play BgMusic music 0.800000 loop", "gone BgMusic"}));
}

// Records whether each sound was muted.
struct MutedTrace : EngineObserver {
  void onSoundPlayed(const SoundPlayed& s) override {
    events.push_back(s.source + " " + s.clip + (s.muted ? " muted" : ""));
  }
  std::vector<std::string> events;
};

TEST(SoundSource, AChannelSwitchedOffPlaysInTheGameButSendsNothingToTheDevice) {
  Rig r;
  MutedTrace muted;
  r.e.events().add(&muted);
  auto& mix = r.e.addService(std::make_shared<AudioMix>());
  auto& voice = r.source("hurrah", "hurrah");
  auto& music = r.source("BgSound", "music");
  music.channel = SoundChannel::Music;
  music.loop = true;

  struct Case {
    const char* what;
    bool musicOn, soundsOn;
    std::vector<std::string> device;  // what the device is sent for a play, a one-shot, a loop
    std::vector<std::string> seen;    // what listeners are told
  };
  // The device's list shrinks when a channel is off, but the listeners' list has three entries in
  // each case: a muted sound is marked, not dropped.
  const Case cases[] = {
      {"both on",
       true,
       true,
       {"play hurrah hurrah 1.000000", "once hurrah tap 1.000000",
        "play BgSound music 1.000000 loop"},
       {"hurrah hurrah", "hurrah tap", "BgSound music"}},
      {"sounds off",
       true,
       false,
       {"play BgSound music 1.000000 loop"},
       {"hurrah hurrah muted", "hurrah tap muted", "BgSound music"}},
      {"music off",
       false,
       true,
       {"play hurrah hurrah 1.000000", "once hurrah tap 1.000000"},
       {"hurrah hurrah", "hurrah tap", "BgSound music muted"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mix.set(SoundChannel::Music, c.musicOn);
    mix.set(SoundChannel::Sounds, c.soundsOn);
    r.device->calls.clear();
    muted.events.clear();
    voice.play();
    voice.playOneShot("tap");
    music.play();
    EXPECT_EQ(r.device->calls, c.device);
    EXPECT_EQ(muted.events, c.seen);
    // A muted source still plays for its length, as the game's steps expect.
    EXPECT_TRUE(voice.isPlaying());
    EXPECT_TRUE(music.isPlaying());
    EXPECT_EQ(voice.muted(), !c.soundsOn);
    EXPECT_EQ(music.muted(), !c.musicOn);
    // 40 frames are 0.67 s, past the 0.5 s clip, so the next round starts with an idle voice. The
    // looping music would go on, so it is stopped by hand.
    r.frames(40);  // the voice ends
    EXPECT_FALSE(voice.isPlaying());
    music.stop();
  }
  // muted is declared after r and so destroyed before it; it has to leave the engine's events
  // first.
  r.e.events().remove(&muted);
}

// Rig adds a device, so the engine is built by hand here. Playing state and events must come from
// the source itself, with no device to rely on.
TEST(SoundSource, WorksWithoutAnAudioDevice) {
  Engine e;
  auto& catalog = e.addService(std::make_shared<SoundCatalog>());
  catalog.add({"pop", "pop.ogg", 0.2});
  Trace trace;
  e.events().add(&trace);
  auto& s = e.scene().create("pop").add<SoundSource>();
  s.clip = "pop";
  s.play();
  EXPECT_TRUE(s.isPlaying());
  s.stop();
  EXPECT_EQ(trace.events, (std::vector<std::string>{"sound pop pop", "stop pop"}));
  e.events().remove(&trace);
}

}  // namespace
}  // namespace bake::test
