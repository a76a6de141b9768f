#include <gtest/gtest.h>

#include "probe_component.hpp"

namespace bake::test {
namespace {

struct MessageCase {
  const char* name;
  std::optional<int> arg;
  std::vector<std::string> expected;
};

TEST(Messages, ReachStepsByNameWithAndWithoutArgument) {
  const MessageCase cases[] = {
      {"ping", std::nullopt, {"ping"}},
      {"ping", 4, {"ping"}},  // a plain step ignores the number
      {"number", 3, {"number 3"}},
      {"number", std::nullopt, {"number 0"}},  // an int step without a number gets 0
      {"both", std::nullopt, {"both"}},
      {"both", 7, {"both 7"}},
  };
  for (const auto& c : cases) {
    Engine e;
    std::vector<std::string> log;
    auto& o = e.scene().create("o");
    o.add<Recorder>(&log);
    log.clear();
    EXPECT_TRUE(e.send(o, c.name, c.arg)) << c.name;
    EXPECT_EQ(log, c.expected) << c.name;
  }
}

TEST(Messages, EveryComponentWithTheStepRunsIt) {
  Engine e;
  std::vector<std::string> log;
  auto& o = e.scene().create("o");
  o.add<Recorder>(&log, "a");
  o.add<Recorder>(&log, "b");
  log.clear();
  e.send(o, "ping");
  EXPECT_EQ(log, (std::vector<std::string>{"a:ping", "b:ping"}));
}

TEST(Messages, NameNobodyAnswersIsLoggedAndOtherwiseIgnored) {
  Engine e;
  LogCapture logs(e);
  std::vector<std::string> log;
  auto& o = e.scene().create("button");
  o.add<Recorder>(&log);
  log.clear();
  EXPECT_FALSE(e.send(o, "nosuchstep"));
  EXPECT_TRUE(log.empty());
  ASSERT_EQ(logs.errors.size(), 1u);
  EXPECT_NE(logs.errors[0].find("nosuchstep"), std::string::npos);
  EXPECT_NE(logs.errors[0].find("button"), std::string::npos);
}

TEST(MissingObject, StepStopsAtTheFailedLookupAndKeepsWhatItDid) {
  Engine e;
  LogCapture logs(e);
  std::vector<std::string> log;
  auto& o = e.scene().create("o");
  o.add<Recorder>(&log);
  log.clear();
  EXPECT_TRUE(e.send(o, "fail"));
  EXPECT_EQ(log, (std::vector<std::string>{"fail begins"}));
  ASSERT_EQ(logs.errors.size(), 1u);
  EXPECT_NE(logs.errors[0].find("nobody"), std::string::npos);
  // The frame goes on after a failed step inside an update.
  auto& r = *o.get<Recorder>();
  r.onUpdate = [&] { e.scene().require("nobody"); };
  frames(e, 3);
  EXPECT_EQ(r.updates, 3);
  EXPECT_EQ(logs.errors.size(), 4u);
}

}  // namespace
}  // namespace bake::test
