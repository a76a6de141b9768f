// Opens the platform store's app-details page for an application id. The link template is a
// setting of the front end; "{id}" in it is replaced by the percent-encoded id, so no id can
// change the link's path or add query values.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/events.hpp"

namespace bake {

class StoreLink {
 public:
  static constexpr const char* kDefaultTemplate =
      "https://play.google.com/store/apps/details?id={id}";

  StoreLink(EventHub& events, std::string linkTemplate = kDefaultTemplate)
      : events_(&events), template_(std::move(linkTemplate)) {}

  static std::string percentEncode(std::string_view text);
  std::string urlFor(std::string_view appId) const;
  // Builds the link, reports it as a trace event and hands it to the opener (SDL_OpenURL in the
  // window; none in headless runs).
  void open(std::string_view appId);
  void setOpener(std::function<void(const std::string&)> opener) { opener_ = std::move(opener); }

 private:
  EventHub* events_;
  std::string template_;
  std::function<void(const std::string&)> opener_;
};

}  // namespace bake
