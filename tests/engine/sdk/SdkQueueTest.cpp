/*
 * Tests the queue that defers SDK callbacks, using tasks that append their names to a list. Tests
 * post tasks, call Pump() with an explicit time and compare the list with the expected order,
 * which makes both timing and ordering visible.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "SdkFixture.h"
#include "engine/sdk/SdkQueue.h"

using engine::sdk::SdkQueue;

namespace {

class SdkQueueTest : public sdktest::SdkFixture {
  protected:
    SdkQueue& q = SdkQueue::Instance();
    std::vector<std::string> ran;
    // The task copies the text but keeps a pointer to the fixture, so it must not run after the
    // test object is gone.
    std::function<void()> Note(std::string s) {
        return [this, s] { ran.push_back(s); };
    }
};

TEST_F(SdkQueueTest, RunsByDueTimeThenByPostingOrder) {
    q.Post(0.5, Note("late"));
    q.Post(0.2, Note("b1"));
    q.Post(0.1, Note("a"));
    q.Post(0.2, Note("b2"));
    q.Post(0, Note("now"));
    // At 0.15 only the delays 0 and 0.1 are due. b1 and b2 share 0.2 and keep their posting order.
    q.Pump(0.15);
    EXPECT_EQ(ran, (std::vector<std::string>{"now", "a"}));
    q.Pump(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"now", "a", "b1", "b2", "late"}));
    EXPECT_EQ(q.Pending(), 0u);
}

TEST_F(SdkQueueTest, NothingRunsInsideTheCallThatPostsIt) {
    q.Post(0, Note("posted"));
    EXPECT_TRUE(ran.empty());  // a zero delay still waits for the pump
    // A task posted by a task, even with zero delay, waits for the next pump.
    q.Post(0, [this] {
        ran.push_back("outer");
        q.Post(0, Note("inner"));
        q.Post(-1, Note("negative"));
    });
    q.Pump(0.1);
    EXPECT_EQ(ran, (std::vector<std::string>{"posted", "outer"}));
    // The time is unchanged, so a new pump is enough to release both. The delay of -1 counts as
    // zero; otherwise "negative" would sort ahead of "inner".
    q.Pump(0.1);
    EXPECT_EQ(ran, (std::vector<std::string>{"posted", "outer", "inner", "negative"}));
}

TEST_F(SdkQueueTest, DelaysCountFromTheLastPump) {
    q.Pump(10);
    q.Post(1, Note("x"));
    // The task is due at 10 + 1 = 11, not at 1.
    q.Pump(10.9);
    EXPECT_TRUE(ran.empty());
    q.Pump(11);
    EXPECT_EQ(ran.size(), 1u);
}

TEST_F(SdkQueueTest, AThrowingTaskIsLoggedAndTheRestStillRun) {
    engine::LogCapture logs;
    q.Post(0, [] { throw std::runtime_error("boom"); });
    q.Post(0, Note("after"));
    q.Pump(0);
    EXPECT_EQ(ran, (std::vector<std::string>{"after"}));
    EXPECT_TRUE(logs.Contains("SDK callback failed: boom"));
}

TEST_F(SdkQueueTest, ResetDropsPendingTasksAndTheClock) {
    q.Pump(5);
    q.Post(0, Note("dropped"));
    q.Reset();
    EXPECT_EQ(q.Now(), 0);
    q.Pump(1);
    EXPECT_TRUE(ran.empty());
}

}  // namespace
