/*
 * Turns each ad request into an AdCall, appended to a history and then passed to the observers.
 * The flags change first, so an observer already sees the new state.
 */
#include "platform/services/ad_service.hpp"

namespace bake {

void AdService::initialize(bool consent) {
  initialized_ = true;
  record({"init", 0, consent});
}

void AdService::showBanner(int placement) {
  bannerVisible_ = true;
  record({"banner", placement, false});
}

void AdService::hideBanner() {
  bannerVisible_ = false;
  record({"hide_banner", 0, false});
}

void AdService::showInterstitial(int placement) {
  record({"interstitial", placement, false});
}

void AdService::record(AdCall call) {
  calls_.push_back(call);
  events_->each([&](EngineObserver& o) { o.onAd(call); });
}

}  // namespace bake
