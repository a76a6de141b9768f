/*
 * Checks how a store link is built and opened. An app id is percent-encoded and put into a URL
 * template, and opening the link sends the URL to the event hub and then to an opener function, if
 * one is set. Encoding comes before insertion, so an id cannot add parameters or path segments.
 */
#include "platform/services/store_link.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "unit/services/event_log.hpp"

namespace bake::test {
namespace {

using ::testing::ElementsAre;

// Encoding works byte by byte, with upper-case hex digits: the two UTF-8 bytes of an accented e
// become %C3%A9.
TEST(StoreLink, PercentEncodingKeepsOnlyUnreservedCharacters) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"com.bakeshop.kids", "com.bakeshop.kids"},
      {"AZaz09-._~", "AZaz09-._~"},
      {"two words", "two%20words"},
      {"a&b=c", "a%26b%3Dc"},
      {"x?y/z#w", "x%3Fy%2Fz%23w"},
      {"100%+", "100%25%2B"},
      {"caf\xC3\xA9", "caf%C3%A9"},
      {"\xF0\x9F\x8D\xA9", "%F0%9F%8D%A9"},
      {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(StoreLink::percentEncode(in), out) << in;
}

// Without an {id} placeholder the id is appended as a query parameter: after "?" if the template
// has none, after "&" if it already has parameters, and directly if it ends in "?".
TEST(StoreLink, TheIdGoesIntoTheTemplateEncoded) {
  EventHub hub;
  const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
      {StoreLink::kDefaultTemplate, "com.bakeshop.kids",
       "https://play.google.com/store/apps/details?id=com.bakeshop.kids"},
      {StoreLink::kDefaultTemplate, "a&evil=1#x",
       "https://play.google.com/store/apps/details?id=a%26evil%3D1%23x"},
      {"https://shop.example/app/{id}/about", "../admin",
       "https://shop.example/app/..%2Fadmin/about"},
      {"https://shop.example/app", "kids", "https://shop.example/app?id=kids"},
      {"https://shop.example/app?lang=en", "kids", "https://shop.example/app?lang=en&id=kids"},
      {"https://shop.example/app?", "kids", "https://shop.example/app?id=kids"},
  };
  for (const auto& [tmpl, id, url] : cases) EXPECT_EQ(StoreLink(hub, tmpl).urlFor(id), url) << tmpl;
}

TEST(StoreLink, OpenReportsTheLinkThenHandsItToTheOpener) {
  EventHub hub;
  EventLog events(hub);
  StoreLink link(hub);
  link.open("com.bakeshop.kids");  // no opener yet: only reported
  std::vector<std::string> opened;
  // Setting an opener does not replay the earlier link. The two events seen inside it are that
  // link's and the current one's.
  link.setOpener([&](const std::string& url) {
    opened.push_back(url);
    EXPECT_EQ(events.events.size(), 2u);  // the event is written first
  });
  link.open("a b");
  EXPECT_THAT(events.events,
              ElementsAre("store https://play.google.com/store/apps/details?id=com.bakeshop.kids",
                          "store https://play.google.com/store/apps/details?id=a%20b"));
  EXPECT_THAT(opened, ElementsAre("https://play.google.com/store/apps/details?id=a%20b"));
}

}  // namespace
}  // namespace bake::test
