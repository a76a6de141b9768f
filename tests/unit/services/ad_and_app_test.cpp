/*
 * Exercises AdService and App through an EventHub, with an EventLog listening, so each call is
 * checked by the state it leaves and by the event it sends. The hub is declared first because the
 * log and the service under test are both built on it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/services/ad_service.hpp"
#include "platform/services/app.hpp"
#include "unit/services/event_log.hpp"

namespace bake::test {
namespace {

using ::testing::ElementsAre;

TEST(AdService, RecordsEveryCallAndWritesItAsAnEvent) {
  EventHub hub;
  EventLog events(hub);
  AdService ads(hub);
  EXPECT_FALSE(ads.initialized());
  ads.initialize(true);
  ads.showInterstitial(1);
  ads.showBanner(0);
  EXPECT_TRUE(ads.bannerVisible());
  ads.hideBanner();
  EXPECT_FALSE(ads.bannerVisible());
  // A second init without consent is recorded as a call of its own and does not undo the
  // initialised state.
  ads.initialize(false);

  EXPECT_TRUE(ads.initialized());
  EXPECT_TRUE(AdService::childDirected());
  EXPECT_THAT(events.events, ElementsAre("ad init consent", "ad interstitial 1", "ad banner 0",
                                         "ad hide_banner 0", "ad init no-consent"));
  ASSERT_EQ(ads.calls().size(), 5u);
  EXPECT_EQ(ads.calls()[1].call, "interstitial");
  EXPECT_EQ(ads.calls()[1].placement, 1);
  EXPECT_TRUE(ads.calls()[0].consent);
  EXPECT_FALSE(ads.calls()[4].consent);
}

TEST(App, QuitIsReportedOnce) {
  EventHub hub;
  EventLog events(hub);
  Input input;
  App app(hub, input);
  EXPECT_FALSE(app.quitRequested());
  app.quit();
  app.quit();
  EXPECT_TRUE(app.quitRequested());
  // Two quit calls must yield one event, while the request itself stays set.
  EXPECT_THAT(events.events, ElementsAre("quit"));
}

}  // namespace
}  // namespace bake::test
