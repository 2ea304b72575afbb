#pragma once
// The main run loop, its clock, the main and global queues, timers and
// delayed calls. Everything that touches a screen or a manager runs on the
// thread that runs RunLoop::main(); other threads hand work to it through
// mainQueue().async(), which wakes a waiting loop through its wake-up file
// descriptor. The loop also waits on the file descriptors and real-time
// alarms that libraries register (the network's sockets and time-outs), so
// their work runs on the main thread too.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace base {

using Task = std::function<void()>;

// Seconds on a monotonic scale, and the time on the wall (seconds since
// the epoch) that moves with them. The program uses RealClock; tests use
// ManualClock and move time themselves.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual double now() const = 0;
    virtual double wallTime() const = 0;
    virtual bool isManual() const { return false; }
};

class RealClock : public Clock {
  public:
    double now() const override;
    double wallTime() const override;
};

class ManualClock : public Clock {
  public:
    ManualClock();
    double now() const override { return now_; }
    // Starts at the system's time when the clock is made and moves only
    // with advance(), as now() does.
    double wallTime() const override { return wallAtStart_ + (now_ - kStart); }
    // Puts the wall at `secondsSinceEpoch` now (a test's or a tour's own day).
    void setWallTime(double secondsSinceEpoch) { wallAtStart_ = secondsSinceEpoch - (now_ - kStart); }
    bool isManual() const override { return true; }
    // Moves time forward and fires, in time order, every timer that falls
    // due on the way (also timers scheduled by fired timers), running the
    // main queue after each one. Descriptors that are ready already (a
    // reply in) are handled first, without waiting.
    void advance(double seconds);

  private:
    friend class RunLoop;
    static constexpr double kStart = 1000.0;
    double now_ = kStart;
    double wallAtStart_;
};

class Queue {
  public:
    virtual ~Queue() = default;
    virtual void async(Task task) = 0;
};

// FIFO queue drained by the main run loop; async() is safe from any thread.
Queue& mainQueue();
// A small thread pool for blocking work; results go back through mainQueue().
Queue& globalQueue();

bool isMainThread();

class Timer;

class RunLoop {
  public:
    static RunLoop& main();

    void setClock(std::shared_ptr<Clock> clock);
    Clock& clock() const;
    double now() const;

    // One turn: main-queue tasks present at its start (FIFO), then due
    // timers in time order, then the turn observers (animations, drawing).
    // With nothing to run, it first waits up to maxWaitSeconds of real time
    // for something to arrive (a watched descriptor, a task from another
    // thread, the next timer or alarm) and runs that in the same turn.
    // Returns true when it did any work.
    bool runOnce(double maxWaitSeconds = 0);

    // Runs turns until stop().
    void run();
    void stop();

    // Runs turns until condition() holds or realTimeLimit seconds of real
    // time passed; for tests that wait on the network. Returns condition().
    bool runUntil(const std::function<bool()>& condition, double realTimeLimit = 5.0);

    // Runs main-queue tasks until the queue is empty (tasks posted by tasks included).
    void drainMainQueue();

    using ObserverId = std::uint64_t;
    ObserverId addTurnObserver(Task observer);
    void removeTurnObserver(ObserverId id);

    // Cancels all timers and queued tasks and puts back a real clock;
    // for test fixtures.
    void reset();

    // Earliest fire date of a valid timer, or a negative value when none.
    double nextTimerDate() const;

    // File descriptors the loop polls along with its wake-up descriptor
    // (main thread only). `ready` runs in the turn after `fd` polled ready
    // for any of `events` (or with an error); watching a watched fd again
    // replaces its events and handler. Watches and alarms belong to the
    // library that set them: reset() keeps them.
    using FdHandler = std::function<void(short revents)>;
    void watchFd(int fd, short events, FdHandler ready);
    // Changes the events a watched fd is polled for, keeping its handler (no
    // events: only an error, a hang-up or a closed descriptor is told);
    // false when `fd` is not watched.
    bool setWatchedEvents(int fd, short events);
    void unwatchFd(int fd);
    // Runs `task` once, in a turn at or after `realDate` (seconds of
    // RealClock, whatever clock the loop runs on): for libraries that keep
    // their own real-time schedule. One alarm per owner; a later call
    // replaces it; cancelRealTimeAlarm drops it.
    void setRealTimeAlarm(const void* owner, double realDate, Task task);
    // Moves the owner's alarm to `realDate`, keeping its task; false when it
    // has none (it ran, or was never set).
    bool moveRealTimeAlarm(const void* owner, double realDate);
    void cancelRealTimeAlarm(const void* owner);
    // True while a turn (runOnce) runs the handlers of ready descriptors and
    // the due alarms; false inside pollSources and outside a turn. Such a
    // handler may do at once what it would otherwise queue on the main queue
    // for this turn to run.
    bool inTurn() const;
    // Moves only the watched descriptors and the alarms on, waiting up to
    // maxWaitSeconds for one of them; runs no task, timer or observer. For a
    // caller that holds the main thread until the network did something (a
    // test waiting for its request to reach the server). Returns whether a
    // handler or alarm ran.
    bool pollSources(double maxWaitSeconds);

    // For a program that waits in another library (a window system's event
    // wait) and then runs runOnce(0): how long that wait may last, in
    // seconds of real time, until the next timer or alarm; 0 when the loop
    // has work now, negative when nothing is scheduled. Unless 0, the
    // descriptors whose readiness means the loop has work are given (the
    // watched ones, and the wake-up descriptor, which a task posted from
    // another thread makes readable) and endOutsideWait() must follow the
    // wait. Main thread only.
    struct Descriptor {
        int fd = -1;
        short events = 0;
    };
    double beginOutsideWait(std::vector<Descriptor>& descriptors);
    void endOutsideWait();

  private:
    RunLoop();
    friend class Timer;
    friend class ManualClock;
    friend void performAfter(const void* owner, double delay, Task task);
    friend void cancelPerforms(const void* owner);
    struct Impl;
    std::unique_ptr<Impl> impl_;
    void advanceManual(ManualClock& clock, double seconds);
};

// A one-shot or repeating timer on the main run loop. The run loop keeps a
// valid timer alive; invalidate() stops it for good.
class Timer : public std::enable_shared_from_this<Timer> {
  public:
    using Action = std::function<void(Timer&)>;
    static std::shared_ptr<Timer> schedule(double interval, bool repeats, Action action);

    void invalidate();
    bool isValid() const { return valid_; }
    void fire();  // runs the action now; a one-shot timer then ends
    double interval() const { return interval_; }
    bool repeats() const { return repeats_; }
    double fireDate() const { return fireDate_; }
    void setFireDate(double date);

  private:
    friend class RunLoop;
    Timer(double interval, bool repeats, Action action);
    double interval_;
    bool repeats_;
    Action action_;
    double fireDate_ = 0;
    bool valid_ = true;
    std::uint64_t sequence_ = 0;
};

// Delayed calls: run task after delay seconds on the main run loop;
// cancelPerforms(owner) drops every pending call of that owner.
void performAfter(const void* owner, double delay, Task task);
void cancelPerforms(const void* owner);

}  // namespace base
