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

// Tools that watch the log for faults tell a step's missing object from any other error: the
// observers hear of a missing object just before its log line, and of nothing else.
TEST(MissingObject, IsAnnouncedToObserversJustBeforeItsLogLine) {
  struct Listener : EngineObserver {
    std::vector<std::string>* seen;
    explicit Listener(std::vector<std::string>* s) : seen(s) {}
    void onMissingObject(const std::string& what) override { seen->push_back("missing " + what); }
  };
  Engine e;
  std::vector<std::string> seen;
  Listener listener(&seen);
  e.events().add(&listener);
  e.log().addSink([&](LogLevel, const std::string& text) { seen.push_back("log " + text); });
  auto& o = e.scene().create("o");
  auto& r = o.add<Recorder>();
  const std::string missing = "no active object named \"nobody\"";
  e.send(o, "fail");  // from a message
  EXPECT_EQ(seen, (std::vector<std::string>{"missing " + missing, "log " + missing}));
  seen.clear();
  r.onUpdate = [&] { e.scene().require("nobody"); };  // from an update
  frames(e, 1);
  EXPECT_EQ(seen, (std::vector<std::string>{"missing " + missing, "log " + missing}));
  seen.clear();
  r.onUpdate = [] { throw std::runtime_error("broken"); };  // any other failure
  frames(e, 1);
  e.send(o, "nosuchstep");
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], "log broken");
  EXPECT_NE(seen[1].find("nosuchstep"), std::string::npos);
  e.events().remove(&listener);
}

// Observers hear of every step a message ran, after it ran: once per component that answered,
// with the message's number, also when the step stopped at a missing object (sent to an object
// or to one component); a name nobody answers ran nothing.
TEST(Messages, ObserversHearOfEachStepThatRan) {
  struct Listener : EngineObserver {
    std::vector<std::string>* seen;
    explicit Listener(std::vector<std::string>* s) : seen(s) {}
    void onStep(const std::string& object, std::string_view name, std::optional<int> arg) override {
      seen->push_back("step " + object + "." + std::string(name) +
                      (arg ? "/" + std::to_string(*arg) : std::string()));
    }
  };
  Engine e;
  std::vector<std::string> seen;
  Listener listener(&seen);
  e.events().add(&listener);
  auto& o = e.scene().create("o");
  o.add<Recorder>(&seen, "a");
  auto& b = o.add<Recorder>(&seen, "b");
  seen.clear();
  e.send(o, "ping");
  e.send(o, "number", 3);
  e.send(b, "fail");
  e.send(o, "nosuchstep");
  e.send(b, "nosuchstep");
  EXPECT_EQ(seen, (std::vector<std::string>{"a:ping", "step o.ping", "b:ping", "step o.ping",
                                            "a:number 3", "step o.number/3", "b:number 3",
                                            "step o.number/3", "b:fail begins", "step o.fail"}));
  e.events().remove(&listener);
}

}  // namespace
}  // namespace bake::test
