#include <gtest/gtest.h>

#include <algorithm>

#include "levels/register_game.hpp"
#include "platform/render/camera.hpp"
#include "toolkit/home_hold_button.hpp"
#include "toolkit/touch_button.hpp"
#include "toolkit_support.hpp"

namespace bake::test {
namespace {

// Scene files reach every toolkit component by its class name, with the fields named as in code.
TEST(ToolkitRegistration, EveryComponentLoadsByNameWithItsSettings) {
  TestPlayer p;
  ASSERT_TRUE(p.loadFile(toolkitFixture("all_components")));
  p.frames(2);
  for (const char* type :
       {"TouchButton", "ScaleBtnEffect", "ButtonEffect", "Drag", "DragMixIngredients",
        "DownArrowEffect", "UpArrowEffect", "LeftArrowEffect", "RightArrowEffect", "ArrowEffect",
        "LoopRotate", "BlinkEffect", "ReadyEffect", "RotateAxix", "Rotation", "ScrollScript",
        "bgScrollling", "CollisionScript", "HomeHoldButton"}) {
    SCOPED_TRACE(type);
    const nlohmann::json probe = p.probe(type);  // each object is named after its component
    // Ends the test at the first missing object, because the lines after the loop dereference what
    // find() returns without a check.
    ASSERT_TRUE(probe["found"].get<bool>());
    const auto names = probe["components"].get<std::vector<std::string>>();
    EXPECT_NE(std::find(names.begin(), names.end(), type), names.end());
  }
  const auto& b = *p.find("TouchButton")->get<TouchButton>();
  EXPECT_EQ(b.ObjectNumber, 2);
  EXPECT_EQ(b.targetObject, p.find("Controller"));
  EXPECT_EQ(b.viewCamera(), p.find("Main Camera")->get<Camera>());
  EXPECT_FLOAT_EQ(b.targetScale, 1.2f);
  EXPECT_FLOAT_EQ(b.scaleTime, 0.1f);
  EXPECT_FLOAT_EQ(b.pressedWaitTime, 0.5f);
  EXPECT_EQ(b.buttonPressedSound, "chun");
  // An id of -1 is what a button keeps for a sprite name that is not in the catalogue, so any
  // other value means the name was resolved.
  EXPECT_NE(b.pressedSpriteId(), -1);
  const auto& home = *p.find("HomeHoldButton")->get<HomeHoldButton>();
  EXPECT_EQ(home.homeScene, "mainmenu");
  EXPECT_FLOAT_EQ(home.holdSeconds, 1.5f);
  // The streamed text is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(p.logs(LogLevel::Error).empty()) << p.logs(LogLevel::Error).front();
}

// A scene file names a component by the name it is registered under, and the trace, the probes
// and the drops that look for a controller by type name it by its typeName(): the two are one.
TEST(GameRegistration, EveryComponentIsRegisteredUnderItsOwnTypeName) {
  ComponentRegistry registry;
  registerGame(registry);
  const std::vector<std::string> names = registry.names();
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    const std::unique_ptr<Component> c = registry.create(name);
    ASSERT_NE(c, nullptr) << name;
    EXPECT_EQ(c->typeName(), name);
  }
}

}  // namespace
}  // namespace bake::test
