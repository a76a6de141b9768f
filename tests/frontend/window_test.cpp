// The window's frame loop, run on SDL's offscreen video driver (no X server): it steps the
// engine once per frame after the driver, sets the screen size, feeds input and ends when asked.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include "frontend/frontend_support.hpp"
#include "frontend/sdl/sdl_frontend.hpp"
#include "platform/audio/sound_source.hpp"
#include "platform/services/app.hpp"

namespace bake::test {
namespace {

// Queues a press of the left mouse button at (x, y) in window coordinates, as SDL would.
void pushMousePress(int x, int y) {
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  down.button.x = x;
  down.button.y = y;
  SDL_PushEvent(&down);
}

class Window : public ::testing::Test {
 protected:
  TestVideo video;
  ScopedEnv audio{"SDL_AUDIODRIVER", "dummy"};
  // The window keeps pictures in the user's cache folder: here one of the test's own.
  TempFolder cacheHome;
  ScopedEnv cache{"XDG_CACHE_HOME", cacheHome.path().c_str()};
};

TEST_F(Window, RunsFramesUntilTheDriverIsDone) {
  FrontendEngine fe;
  ASSERT_TRUE(fe.engine.loadSceneNow("render"));
  fe.engine.setScreenSize({1.0f, 1.0f});
  int calls = 0;
  WindowOptions options;
  options.width = 800;
  options.height = 450;
  const int code = runWindow(fe.engine, options, [&](Engine& e) {
    ++calls;
    EXPECT_EQ(e.screenSize(), (Vec2{800.0f, 450.0f}));
    return calls <= 3;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(calls, 4);
  EXPECT_EQ(fe.engine.time().frame, 3u);
  EXPECT_GT(fe.engine.time().real, 0.0);
  EXPECT_TRUE(fe.errors.empty()) << fe.errors.front();
  // The engine is left with silent sound and no store opener.
  EXPECT_EQ(typeid(fe.engine.service<AudioDevice>()), typeid(AudioDevice));
}

TEST_F(Window, SoundsStartedBeforeTheWindowOpenedArePlayedThrough) {
  FrontendEngine fe;
  ASSERT_TRUE(fe.engine.loadSceneNow("render"));
  GameObject& o = fe.engine.scene().create("music");
  auto& source = o.add<SoundSource>();
  source.clip = "pouring";
  source.loop = true;
  source.play();  // on the silent device
  // The sound device opens once the first frame is on the screen.
  bool sounding = false;
  int calls = 0;
  runWindow(fe.engine, {}, [&](Engine&) {
    sounding = Mix_Playing(-1) > 0;
    return ++calls < 2;
  });
  EXPECT_TRUE(sounding);
}

TEST_F(Window, MouseEventsReachTheEngineWithYUp) {
  FrontendEngine fe;
  ASSERT_TRUE(fe.engine.loadSceneNow("render"));
  int frame = 0;
  Vec2 seen;
  bool pressed = false;
  int pressedAt = -1;
  runWindow(fe.engine, {}, [&](Engine& e) {
    // A scene takes no press in its first moment: press once it has passed.
    if (pressedAt < 0 && e.time().real > Engine::kSceneSettleSeconds) {
      pressedAt = frame;
      pushMousePress(99, 19);
    } else if (pressedAt >= 0 && frame == pressedAt + 2) {
      pressed = e.input().pointerHeld();
      seen = e.input().pointerPosition();
    }
    ++frame;
    return pressedAt < 0 || frame < pressedAt + 3;
  });
  EXPECT_TRUE(pressed);
  EXPECT_FLOAT_EQ(seen.x, 99.5f);
  EXPECT_FLOAT_EQ(seen.y, 720.0f - 19.5f);
}

// The window minimised, hidden or put behind another while the button is down: the press ends
// in the next frame as a cancel, and the pointer moving when the window is back drags nothing.
TEST_F(Window, HidingOrLeavingTheWindowCancelsAHeldPress) {
  FrontendEngine fe;
  ASSERT_TRUE(fe.engine.loadSceneNow("render"));
  const Uint8 events[] = {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_HIDDEN,
                          SDL_WINDOWEVENT_FOCUS_LOST};
  const auto push = [](SDL_Event e) { SDL_PushEvent(&e); };
  std::vector<std::string> seen;
  int frame = 0;
  runWindow(fe.engine, {}, [&](Engine& e) {
    // A scene takes no press in its first moment: the presses begin once it has passed.
    if (e.time().real <= Engine::kSceneSettleSeconds) return true;
    // For each event: press, hide, move back in, look; what the driver pushes reaches the
    // engine's input in the step after the next call.
    const int step = frame % 7;
    const Uint8 what = events[frame / 7];
    const Input& in = e.input();
    if (step == 0) {
      pushMousePress(50, 60);
    } else if (step == 2) {
      seen.push_back(in.pointerHeld() ? "held" : "not held");
      SDL_Event hide{};
      hide.type = SDL_WINDOWEVENT;
      hide.window.event = what;
      push(hide);
    } else if (step == 4) {
      seen.push_back(in.pointerCanceled() && !in.pointerHeld() ? "cancelled" : "still held");
      SDL_Event move{};
      move.type = SDL_MOUSEMOTION;
      move.motion.x = 400;
      move.motion.y = 300;
      push(move);
    } else if (step == 6) {
      seen.push_back(in.pointerHeld() ? "dragging" : "free");
    }
    return ++frame < 7 * static_cast<int>(std::size(events));
  });
  const std::vector<std::string> each{"held", "cancelled", "free"};
  std::vector<std::string> expected;
  for (std::size_t i = 0; i < std::size(events); ++i)
    expected.insert(expected.end(), each.begin(), each.end());
  EXPECT_EQ(seen, expected);
}

TEST_F(Window, EndsWhenTheGameQuitsOrTheWindowCloses) {
  {
    FrontendEngine fe;
    ASSERT_TRUE(fe.engine.loadSceneNow("render"));
    int calls = 0;
    runWindow(fe.engine, {}, [&](Engine& e) {
      if (++calls == 2) e.service<App>().quit();
      return calls < 100;
    });
    EXPECT_EQ(calls, 2);
  }
  {
    FrontendEngine fe;
    ASSERT_TRUE(fe.engine.loadSceneNow("render"));
    int calls = 0;
    runWindow(fe.engine, {}, [&](Engine&) {
      if (++calls == 2) {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
      }
      return calls < 100;
    });
    EXPECT_EQ(calls, 2);
  }
}

TEST_F(Window, ExitsAfterTheFirstPresentedFrameWhenAsked) {
  FrontendEngine fe;
  ASSERT_TRUE(fe.engine.loadSceneNow("render"));
  WindowOptions options;
  options.exitAfterFirstFrame = true;
  testing::internal::CaptureStdout();
  EXPECT_EQ(runWindow(fe.engine, options, {}), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "first frame presented\n");
  EXPECT_EQ(fe.engine.time().frame, 1u);
}

// The game's launch runs on a thread of its own once the window is made, beside the renderer's
// set-up; the first frame is the launched scene's. A launch that fails closes the window before
// any frame, and one that throws passes its exception on to the window's caller.
TEST_F(Window, LaunchesTheGameOnAThreadOfItsOwnOnceTheWindowIsMade) {
  {
    FrontendEngine fe;
    std::thread::id launchedOn;
    bool windowMade = false;
    WindowOptions options;
    options.exitAfterFirstFrame = true;
    options.launch = [&](Engine& e) {
      launchedOn = std::this_thread::get_id();
      for (Uint32 id = 1; id <= 64 && !windowMade; ++id)
        windowMade = SDL_GetWindowFromID(id) != nullptr;
      return e.loadSceneNow("render");
    };
    testing::internal::CaptureStdout();
    EXPECT_EQ(runWindow(fe.engine, options, {}), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "first frame presented\n");
    EXPECT_NE(launchedOn, std::this_thread::get_id());
    EXPECT_TRUE(windowMade);
    EXPECT_EQ(fe.engine.sceneName(), "render");
    EXPECT_EQ(fe.engine.time().frame, 1u);
  }
  {
    FrontendEngine fe;
    WindowOptions options;
    options.launch = [](Engine& e) { return e.loadSceneNow("no_such_scene"); };
    int frames = 0;
    EXPECT_EQ(runWindow(fe.engine, options, [&](Engine&) { return ++frames < 3; }), 1);
    EXPECT_EQ(frames, 0);
  }
  {
    FrontendEngine fe;
    WindowOptions options;
    options.launch = [](Engine&) -> bool { throw std::runtime_error("catalogue unreadable"); };
    EXPECT_THROW(runWindow(fe.engine, options, {}), std::runtime_error);
  }
}

// The first frame needs only the running scene's pictures: the other scenes' warm-up, which would
// take the processors from it, begins once that frame is on the screen.
TEST_F(Window, StartsTheWarmUpOfTheOtherScenesOnceTheFirstFrameIsOnTheScreen) {
  FrontendEngine fe;
  ASSERT_TRUE(fe.engine.loadSceneNow("render"));
  std::vector<bool> warming;
  WindowOptions options;
  options.onPresented = [&](const PresentedFrame& f) { warming.push_back(f.warmUpStarted); };
  int calls = 0;
  runWindow(fe.engine, options, [&](Engine&) { return ++calls <= 3; });
  EXPECT_EQ(warming, (std::vector<bool>{false, true, true}));
  EXPECT_TRUE(fe.errors.empty()) << fe.errors.front();
}

// bench/startup_time reads these lines to show where the time before the first frame goes.
TEST_F(Window, WritesStartupMarksInOrderBeforeTheFirstFrameWhenAsked) {
  FrontendEngine fe;
  ASSERT_TRUE(fe.engine.loadSceneNow("render"));
  ScopedEnv marks{"BAKE_STARTUP_MARKS", "1"};
  WindowOptions options;
  options.exitAfterFirstFrame = true;
  testing::internal::CaptureStdout();
  EXPECT_EQ(runWindow(fe.engine, options, {}), 0);
  std::istringstream out(testing::internal::GetCapturedStdout());
  std::vector<std::string> names;
  long long last = 0;
  std::string line;
  while (std::getline(out, line) && line.rfind("startup mark ", 0) == 0) {
    std::istringstream words(line.substr(13));
    std::string name;
    long long ns = 0;
    ASSERT_TRUE(words >> name >> ns) << line;
    EXPECT_GE(ns, last) << line;
    last = ns;
    // Video and the window start again when a renderer cannot be made on the first try.
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  EXPECT_EQ(line, "first frame presented");
  EXPECT_EQ(names, (std::vector<std::string>{"window_entered", "video_started", "window_opened",
                                             "renderer_made", "engine_stepped", "drawn"}));
}

TEST(Preferences, AreAFolderOfTheGameThatSdlMakes) {
  TempFolder home;
  std::string folder;
  {
    ScopedEnv data("XDG_DATA_HOME", home.path().c_str());
    folder = preferencesFolder().folder;
  }
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.rfind(home.path().string(), 0), 0u) << folder;
  EXPECT_NE(folder.find("bakeshop"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_directory(folder));
}

}  // namespace
}  // namespace bake::test
