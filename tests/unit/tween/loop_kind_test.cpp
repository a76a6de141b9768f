/*
 * Checks that loop kinds are looked up by exact, case-sensitive name, and that other spellings
 * give an empty optional instead of falling back to no loop.
 */
#include <gtest/gtest.h>

#include "platform/tween/tween.hpp"

namespace bake {
namespace {

TEST(LoopKindNames, KnownAndUnknownSpellings) {
  EXPECT_EQ(loopKindFromName("none"), LoopKind::None);
  EXPECT_EQ(loopKindFromName("loop"), LoopKind::Loop);
  EXPECT_EQ(loopKindFromName("ping-pong"), LoopKind::PingPong);
  for (std::string_view bad : {"", "pingpong", "Loop", "ping_pong", "once"})
    EXPECT_EQ(loopKindFromName(bad), std::nullopt) << '"' << bad << '"';
}

}  // namespace
}  // namespace bake
