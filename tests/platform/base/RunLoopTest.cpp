#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "base/NotificationCenter.h"
#include "base/RunLoop.h"
#include "support/TestFixture.h"

namespace run_loop_test {

using namespace base;

class RunLoopTest : public testing_support::TamvoTest {};

// In a process started with TAMVO_QUEUE_AT_EXIT set: an object made before
// anything touches the main queue, so it is destroyed after the queue would
// be, and queues work from its destructor.
struct QueuesWhileTheProgramExits {
    const bool armed = std::getenv("TAMVO_QUEUE_AT_EXIT") != nullptr;
    ~QueuesWhileTheProgramExits() {
        if (armed)
            for (int i = 0; i < 64; ++i) mainQueue().async([] {});
    }
} queuesWhileTheProgramExits;

TEST_F(RunLoopTest, TimersFireInTimeOrderIncludingOnesScheduledByFiredTimers) {
    std::vector<std::string> fired;
    Timer::schedule(2.0, false, [&](Timer&) { fired.push_back("two"); });
    Timer::schedule(0.5, false, [&](Timer&) {
        fired.push_back("half");
        Timer::schedule(1.0, false, [&](Timer&) { fired.push_back("half+one"); });
    });
    auto repeating = Timer::schedule(1.0, true, [&](Timer&) { fired.push_back("tick"); });

    // At 2.0 the one-shot timer was scheduled before the tick's second date: it goes first.
    advance(2.0);
    EXPECT_EQ(fired, (std::vector<std::string>{"half", "tick", "half+one", "two", "tick"}));

    repeating->invalidate();
    advance(5.0);
    EXPECT_EQ(fired.size(), 5u);
}

TEST_F(RunLoopTest, NothingFiresBeforeItsTime) {
    int count = 0;
    Timer::schedule(6.0, false, [&](Timer&) { ++count; });
    advance(5.999);
    EXPECT_EQ(count, 0);
    advance(0.001);
    EXPECT_EQ(count, 1);
}

TEST_F(RunLoopTest, DelayedCallsOfAnOwnerCanBeCancelled) {
    int a = 0, b = 0;
    int ownerA = 0, ownerB = 0;
    performAfter(&ownerA, 1.0, [&] { ++a; });
    performAfter(&ownerA, 2.0, [&] { ++a; });
    performAfter(&ownerB, 1.5, [&] { ++b; });
    cancelPerforms(&ownerA);
    advance(3.0);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
}

TEST_F(RunLoopTest, WorkFromAnotherThreadWaitsForTheRunLoopTurn) {
    std::atomic<bool> posted{false};
    bool ran = false;
    globalQueue().async([&] {
        mainQueue().async([&] { ran = true; });
        posted = true;
    });
    while (!posted) std::this_thread::yield();
    EXPECT_FALSE(ran);  // posted, but the run loop has not turned yet
    EXPECT_TRUE(runUntil([&] { return ran; }));
}

// A loop waiting for work wakes for a task posted from another thread,
// whether the task came just before the loop went to sleep or just after.
TEST_F(RunLoopTest, ATaskPostedFromAnotherThreadWakesAWaitingLoop) {
    for (int round = 0; round < 10; ++round) {
        std::atomic<bool> waiting{false};
        bool ran = false;
        std::thread poster([&] {
            while (!waiting) std::this_thread::yield();
            mainQueue().async([&] { ran = true; });
        });
        const double start = RealClock().now();
        waiting = true;
        while (!ran && RealClock().now() - start < 10) RunLoop::main().runOnce(5.0);
        poster.join();
        EXPECT_TRUE(ran);
        EXPECT_LT(RealClock().now() - start, 2.5) << "round " << round;
    }
}

// Descriptors and real-time alarms move the loop whatever its clock: a pipe
// written from another thread runs its handler on the main thread, an alarm
// due in real time runs though the manual clock stands still (a later one of
// the same owner replaces it), and neither runs once dropped.
TEST_F(RunLoopTest, WatchedDescriptorsAndRealTimeAlarmsRunOnTheMainThread) {
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    auto& loop = RunLoop::main();
    std::vector<std::string> heard;
    loop.watchFd(pipeFds[0], POLLIN, [&](short revents) {
        char byte = 0;
        heard.push_back((revents & POLLIN) && ::read(pipeFds[0], &byte, 1) == 1 && isMainThread()
                            ? std::string("read ") + byte
                            : "woken without a byte");
    });
    int owner = 0;
    loop.setRealTimeAlarm(&owner, RealClock().now() + 3600, [&] { heard.push_back("replaced alarm"); });
    loop.setRealTimeAlarm(&owner, RealClock().now() - 1, [&] { heard.push_back("alarm"); });
    std::thread writer([&] { EXPECT_EQ(::write(pipeFds[1], "a", 1), 1); });
    writer.join();
    ASSERT_TRUE(runUntil([&] { return heard.size() >= 2; }));
    EXPECT_EQ(heard, (std::vector<std::string>{"read a", "alarm"}));
    EXPECT_EQ(clock().now(), 1000.0);

    loop.unwatchFd(pipeFds[0]);
    loop.setRealTimeAlarm(&owner, RealClock().now() - 1, [&] { heard.push_back("cancelled alarm"); });
    loop.cancelRealTimeAlarm(&owner);
    ASSERT_EQ(::write(pipeFds[1], "b", 1), 1);
    loop.runOnce();
    EXPECT_EQ(heard.size(), 2u);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
}

// Watches and alarms are kept by descriptor and by owner: watching again
// replaces the handler, a handler that unwatches another ready descriptor
// keeps it from running, and an alarm set again from its own task, due at
// once, waits for the next turn rather than running again in this one.
TEST_F(RunLoopTest, WatchesAndAlarmsAreReplacedAndDroppedInPlace) {
    int first[2], second[2];
    ASSERT_EQ(::pipe(first), 0);
    ASSERT_EQ(::pipe(second), 0);
    auto& loop = RunLoop::main();
    std::vector<std::string> heard;
    loop.watchFd(first[0], POLLIN, [&](short) { heard.push_back("replaced handler"); });
    loop.watchFd(first[0], POLLIN, [&](short) {
        heard.push_back("first");
        loop.unwatchFd(second[0]);
    });
    loop.watchFd(second[0], POLLIN, [&](short) { heard.push_back("second"); });
    int owner = 0, other = 0;
    std::function<void()> again = [&] {
        heard.push_back("alarm");
        loop.setRealTimeAlarm(&owner, RealClock().now() - 1, again);
    };
    loop.setRealTimeAlarm(&owner, RealClock().now() - 1, again);
    loop.setRealTimeAlarm(&other, RealClock().now() - 1, [&] { heard.push_back("other alarm"); });
    ASSERT_EQ(::write(first[1], "a", 1), 1);
    ASSERT_EQ(::write(second[1], "b", 1), 1);

    loop.runOnce();
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "alarm", "other alarm"}));
    loop.runOnce();
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "alarm", "other alarm", "first", "alarm"}));

    loop.unwatchFd(first[0]);
    loop.cancelRealTimeAlarm(&owner);
    for (int fd : {first[0], first[1], second[0], second[1]}) ::close(fd);
}

TEST_F(RunLoopTest, MainQueueIsFifo) {
    std::vector<int> order;
    for (int i = 0; i < 5; ++i) mainQueue().async([&, i] { order.push_back(i); });
    RunLoop::main().runOnce();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(RunLoopTest, NotificationsReachObserversByNameAndSender) {
    auto& center = NotificationCenter::defaultCenter();
    int sender1 = 0, sender2 = 0;
    std::vector<std::string> heard;
    center.addObserver(this, "userLogin", [&](const Notification& n) { heard.push_back("any"); });
    center.addObserver(
        this, "userLogin", [&](const Notification&) { heard.push_back("one"); }, &sender1);
    center.post("userLogin", {}, {}, &sender2);
    center.post("userLogin", {}, {}, &sender1);
    center.post("other");
    EXPECT_EQ(heard, (std::vector<std::string>{"any", "any", "one"}));
    center.removeObserver(this);
    center.post("userLogin");
    EXPECT_EQ(heard.size(), 3u);
}

TEST_F(RunLoopTest, WorkQueuedWhileTheProgramExitsDoesNotTouchFreedMemory) {
    // One test that uses the main queue, so the queue is made after the object.
    char filter[] = "--gtest_filter=RunLoopTest.TimersFireInTimeOrderIncludingOnesScheduledByFiredTimers";
    char* arguments[] = {const_cast<char*>("/proc/self/exe"), filter, nullptr};
    std::vector<std::string> environment{"TAMVO_QUEUE_AT_EXIT=1"};
    for (char** variable = environ; *variable; ++variable) environment.emplace_back(*variable);
    std::vector<char*> pointers;
    for (auto& variable : environment) pointers.push_back(variable.data());
    pointers.push_back(nullptr);
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, arguments, pointers.data()), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the exiting program failed: " << status;
}

}  // namespace run_loop_test
