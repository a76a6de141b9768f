// The ad-mediation interface. This platform has no ad network: every call is recorded, logged as
// a trace event and otherwise does nothing; nothing is sent and nothing is shown. Every request
// is marked child-directed and non-personalised, since the players are children.
#pragma once

#include <vector>

#include "platform/core/events.hpp"

namespace bake {

class AdService {
 public:
  explicit AdService(EventHub& events) : events_(&events) {}
  void initialize(bool consent);
  void showBanner(int placement);
  void hideBanner();
  void showInterstitial(int placement);

  bool initialized() const { return initialized_; }
  bool bannerVisible() const { return bannerVisible_; }
  static constexpr bool childDirected() { return true; }
  const std::vector<AdCall>& calls() const { return calls_; }

 private:
  void record(AdCall call);
  EventHub* events_;
  bool initialized_ = false;
  bool bannerVisible_ = false;
  std::vector<AdCall> calls_;
};

}  // namespace bake
