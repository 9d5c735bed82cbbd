/*
 * Checks how often InternetConnectionChecker probes the time endpoint, when it opens or closes the
 * no-connection popup, and when it runs an action handed over in a CheckInternetConnectionMessage.
 * The server counts the probes, and the popup vector records the screen messages the checker
 * publishes. The normal pace is five seconds; while an action waits offline it is three. Settle
 * must run after a probe is sent, because its result is handled on later frames.
 */
#include "game/startup/InternetConnectionChecker.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "game/screens/ScreenMessages.h"
#include "game/core/StartupMessages.h"
#include "tests/game/link/LinkTest.h"

namespace {

class InternetConnectionCheckerTest : public LinkTest {
 protected:
  InternetConnectionCheckerTest() {
    Online();
    _subscription = bus.Subscribe<ChangeScreenMessage>([this](const ChangeScreenMessage& m) {
      if (m.screenId == ScreenId::InternetConnection) popup.push_back(m.enabled);
    });
  }

  void Online() { server.Reply("GET", "/v1/time", {200, R"({"utc_now": "2024-01-31 23:59:59"})"}); }
  void AnswerErrorStatus() { server.Reply("GET", "/v1/time", {503, R"({"error": "busy"})"}); }
  int Probes() const { return server.Count("GET", "/v1/time"); }

  // Runs until the next probe reaches the server and lets its answer be handled; the game time
  // until it was sent.
  double UntilNextProbe() {
    // The clock is read before waiting and Settle runs after the measurement, so a following call
    // starts about 0.1 seconds after the probe. A five-second pace therefore measures slightly
    // under 5.0, which the tolerance of 0.2 covers.
    const double start = loop.Time();
    const int before = Probes();
    EXPECT_TRUE(RunUntil([&] { return Probes() > before; }));
    const double took = loop.Time() - start;
    Settle();
    return took;
  }

  // Built before the constructor body scripts the online answer, which works because building the
  // checker sends no probe; Start, a direct check or a message does.
  InternetConnectionChecker checker{bus, loop, http, address};
  std::vector<bool> popup;  // every open (true) and close (false) of the no-connection popup

 private:
  engine::Subscription _subscription;
};

TEST_F(InternetConnectionCheckerTest, ProbesAtOnceAndEveryFiveSecondsWhileOnline) {
  checker.Start();
  Settle();
  EXPECT_EQ(Probes(), 1);

  // The 0.1 seconds of Settle count too: at 4.9 seconds there is still one probe, and at 5.1 the
  // second has been sent.
  loop.Advance(4.8);
  EXPECT_EQ(Probes(), 1);
  loop.Advance(0.2);
  EXPECT_EQ(Probes(), 2);
  EXPECT_TRUE(popup.empty());
  EXPECT_FALSE(checker.isShow);
}

TEST_F(InternetConnectionCheckerTest, UnreachableAtStartOpensThePopupUntilAProbeSucceeds) {
  server.SetReachable(false);
  checker.Start();
  Settle();
  EXPECT_EQ(popup, std::vector<bool>{true});
  EXPECT_TRUE(checker.isShow);

  loop.Advance(5);
  EXPECT_EQ(popup, (std::vector<bool>{true, true}));  // every failed probe opens it

  server.SetReachable(true);
  loop.Advance(5);
  EXPECT_EQ(popup, (std::vector<bool>{true, true, false}));
  EXPECT_FALSE(checker.isShow);
  loop.Advance(5);
  // Success while the popup is already closed publishes nothing, unlike failure, which publishes
  // an open each time.
  EXPECT_EQ(popup.size(), 3u);
}

TEST_F(InternetConnectionCheckerTest, ErrorStatusCountsAsOffline) {
  // Reaching the server is not enough: a 503 opens the popup just as a lost connection does.
  AnswerErrorStatus();
  checker.Start();
  Settle();
  EXPECT_EQ(popup, std::vector<bool>{true});
}

TEST_F(InternetConnectionCheckerTest, ActionWhileOnlineRunsAfterTheImmediateProbeAndKeepsFiveSeconds) {
  checker.Start();
  Settle();
  int runs = 0;
  bus.Publish(CheckInternetConnectionMessage{[&] { ++runs; }});
  EXPECT_EQ(runs, 0);
  Settle();
  EXPECT_EQ(runs, 1);

  // Two intervals in a row show that the extra probe restarted the wait and left no second timer
  // running beside it.
  EXPECT_NEAR(UntilNextProbe(), 5.0, 0.2);
  EXPECT_NEAR(UntilNextProbe(), 5.0, 0.2);
  EXPECT_EQ(runs, 1);
}

TEST_F(InternetConnectionCheckerTest, ActionWhileOfflineWaitsForTheNextSuccessThenRunsOnce) {
  AnswerErrorStatus();
  checker.Start();
  Settle();
  int runs = 0;
  bus.Publish(CheckInternetConnectionMessage{[&] { ++runs; }});
  Settle();
  EXPECT_EQ(runs, 0);

  EXPECT_NEAR(UntilNextProbe(), 3.0, 0.2);  // probing faster while the action waits
  EXPECT_EQ(runs, 0);

  Online();
  EXPECT_NEAR(UntilNextProbe(), 3.0, 0.2);
  EXPECT_EQ(runs, 1);
  // The opens come from the starting probe, the immediate one for the action and the first
  // three-second one; the fourth probe succeeds, closes the popup and runs the action.
  EXPECT_EQ(popup, (std::vector<bool>{true, true, true, false}));

  EXPECT_NEAR(UntilNextProbe(), 5.0, 0.2);
  EXPECT_EQ(runs, 1);
}

TEST_F(InternetConnectionCheckerTest, NewerActionReplacesOneStillWaiting) {
  AnswerErrorStatus();
  checker.Start();
  Settle();
  std::vector<int> ran;
  bus.Publish(CheckInternetConnectionMessage{[&] { ran.push_back(1); }});
  Settle();
  bus.Publish(CheckInternetConnectionMessage{[&] { ran.push_back(2); }});
  Settle();

  Online();
  // Probes directly instead of waiting out the interval. The first action was dropped when the
  // second arrived, so it never runs.
  checker.CheckInternetConnection();
  Settle();
  EXPECT_EQ(ran, std::vector<int>{2});
}

TEST_F(InternetConnectionCheckerTest, OnlyTheLatestProbeIsWatched) {
  AnswerErrorStatus();
  checker.CheckInternetConnection();
  checker.CheckInternetConnection();
  // No frame runs between the two calls, so the second finds the first still pending and replaces
  // it; one failure is then reported, not two.
  EXPECT_EQ(http.InFlight(), 1u);
  Settle();
  EXPECT_EQ(popup, std::vector<bool>{true});
}

}  // namespace
