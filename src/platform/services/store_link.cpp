/*
 * Builds a store link from a template and an application id, then reports it to the observers
 * before the opener, if one is set, gets the same string.
 */
#include "platform/services/store_link.hpp"

namespace bake {

std::string StoreLink::percentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    // Unsigned, so a byte from 0x80 up cannot turn negative and index outside kHex.
    const auto byte = static_cast<unsigned char>(ch);
    const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                            (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                            byte == '_' || byte == '~';
    if (unreserved) {
      out += ch;
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    }
  }
  return out;
}

std::string StoreLink::urlFor(std::string_view appId) const {
  static constexpr std::string_view kSlot = "{id}";
  const std::string id = percentEncode(appId);
  std::string url = template_;
  // Without a slot the id becomes a query value: "?id=" starts a query, "&id=" extends one, and
  // plain "id=" follows a trailing ? or &.
  if (url.find(kSlot) == std::string::npos) {
    const char last = url.empty() ? '\0' : url.back();
    if (url.find('?') == std::string::npos) {
      url += "?id=";
    } else if (last != '?' && last != '&') {
      url += "&id=";
    } else {
      url += "id=";
    }
    return url + id;
  }
  // Fills every slot, resuming the search after the inserted id.
  for (auto at = url.find(kSlot); at != std::string::npos; at = url.find(kSlot, at + id.size()))
    url.replace(at, kSlot.size(), id);
  return url;
}

void StoreLink::open(std::string_view appId) {
  const std::string url = urlFor(appId);
  events_->each([&](EngineObserver& o) { o.onStore(url); });
  if (opener_) opener_(url);
}

}  // namespace bake
