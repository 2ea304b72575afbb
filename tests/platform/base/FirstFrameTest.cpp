/*
 * Checks that work passed to first_frame::after goes to the main queue, and that while a hold is
 * in place it waits until drawn(), then runs in the order it was given. Each test drains the main
 * queue to see what ran. TearDown calls reset so a hold set in one test never reaches the next.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/FirstFrame.h"
#include "base/RunLoop.h"
#include "support/TestFixture.h"

namespace first_frame_test {

class FirstFrameTest : public testing_support::TamvoTest {
  protected:
    void TearDown() override {
        // Drops any hold and any waiting work, so the next test starts with no hold.
        base::first_frame::reset();
        TamvoTest::TearDown();
    }
    // Each queued task appends one letter, so a single string comparison checks both which tasks
    // ran and their order.
    std::string ran_;
};

TEST_F(FirstFrameTest, WithoutAHoldWorkGoesToTheMainQueueAtOnce) {
    EXPECT_FALSE(base::first_frame::waiting());
    base::first_frame::after([&] { ran_ += "a"; });
    EXPECT_EQ(ran_, "");  // never inside the call
    base::RunLoop::main().drainMainQueue();
    EXPECT_EQ(ran_, "a");
    base::first_frame::drawn();  // a frame without a hold changes nothing
    base::first_frame::after([&] { ran_ += "b"; });
    base::RunLoop::main().drainMainQueue();
    EXPECT_EQ(ran_, "ab");
}

TEST_F(FirstFrameTest, HeldWorkWaitsForTheFrameThenRunsInOrderAndLaterWorkNoLonger) {
    base::first_frame::hold();
    base::first_frame::after([&] { ran_ += "1"; });
    base::first_frame::after([&] { ran_ += "2"; });
    base::RunLoop::main().drainMainQueue();
    EXPECT_EQ(ran_, "");
    EXPECT_TRUE(base::first_frame::waiting());

    base::mainQueue().async([&] { ran_ += "q"; });  // queued before the frame: goes first
    // drawn() puts the held work on the main queue behind "q" rather than running it at once,
    // which is why the result starts with q and "3" still comes last.
    base::first_frame::drawn();
    EXPECT_FALSE(base::first_frame::waiting());
    base::first_frame::after([&] { ran_ += "3"; });
    base::RunLoop::main().drainMainQueue();
    EXPECT_EQ(ran_, "q123");

    base::first_frame::drawn();  // a second frame runs nothing twice
    base::RunLoop::main().drainMainQueue();
    EXPECT_EQ(ran_, "q123");
}

TEST_F(FirstFrameTest, ResetDropsTheHoldAndWhatWaited) {
    base::first_frame::hold();
    base::first_frame::after([&] { ran_ += "dropped"; });
    // Clears both the hold and the task that waited, so the later drawn() has nothing to release.
    base::first_frame::reset();
    base::first_frame::drawn();
    base::first_frame::after([&] { ran_ += "kept"; });
    base::RunLoop::main().drainMainQueue();
    EXPECT_EQ(ran_, "kept");
}

}  // namespace first_frame_test
