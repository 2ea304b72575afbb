#include "base/RunLoop.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace base {

double RealClock::now() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void ManualClock::advance(double seconds) {
    RunLoop::main().advanceManual(*this, seconds);
}

namespace {

std::thread::id& mainThreadId() {
    static std::thread::id id = std::this_thread::get_id();
    return id;
}

double realNow() {
    return RealClock().now();
}

class MainQueue final : public Queue {
  public:
    void async(Task task) override {
        {
            std::lock_guard lock(mutex_);
            tasks_.push_back(std::move(task));
        }
        wake_.notify_all();
    }

    std::deque<Task> takeAll() {
        std::lock_guard lock(mutex_);
        return std::exchange(tasks_, {});
    }

    bool empty() {
        std::lock_guard lock(mutex_);
        return tasks_.empty();
    }

    // Waits until a task arrives or the deadline (real seconds) passes.
    void waitFor(double seconds) {
        std::unique_lock lock(mutex_);
        if (!tasks_.empty() || seconds <= 0) return;
        wake_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return !tasks_.empty(); });
    }

    // The tasks are destroyed outside the lock: a task that holds the last
    // reference to an object may queue work again from its destructor.
    void clear() {
        std::deque<Task> dropped = takeAll();
        dropped.clear();
    }

  private:
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Task> tasks_;
};

class GlobalQueue final : public Queue {
  public:
    GlobalQueue() {
        unsigned count = std::clamp(std::thread::hardware_concurrency(), 2u, 4u);
        for (unsigned i = 0; i < count; ++i) {
            workers_.emplace_back([this] { work(); });
        }
    }
    ~GlobalQueue() override {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (auto& worker : workers_) worker.join();
    }
    void async(Task task) override {
        {
            std::lock_guard lock(mutex_);
            tasks_.push_back(std::move(task));
        }
        wake_.notify_one();
    }

  private:
    void work() {
        for (;;) {
            Task task;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
                if (stopping_ && tasks_.empty()) return;
                task = std::move(tasks_.front());
                tasks_.pop_front();
            }
            task();
        }
    }
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Task> tasks_;
    std::vector<std::thread> workers_;
    bool stopping_ = false;
};

MainQueue& theMainQueue() {
    static MainQueue queue;
    return queue;
}

}  // namespace

Queue& mainQueue() {
    return theMainQueue();
}

Queue& globalQueue() {
    static GlobalQueue queue;
    return queue;
}

bool isMainThread() {
    return std::this_thread::get_id() == mainThreadId();
}

struct RunLoop::Impl {
    std::shared_ptr<Clock> clock = std::make_shared<RealClock>();
    // Ordered by fire date, then by scheduling order.
    std::map<std::pair<double, std::uint64_t>, std::shared_ptr<Timer>> timers;
    std::uint64_t nextSequence = 1;
    std::map<ObserverId, Task> observers;
    ObserverId nextObserver = 1;
    bool stopped = false;
    std::multimap<const void*, std::weak_ptr<Timer>> performs;

    void add(const std::shared_ptr<Timer>& timer) {
        timer->sequence_ = nextSequence++;
        timers.emplace(std::make_pair(timer->fireDate_, timer->sequence_), timer);
    }
    void remove(Timer& timer) { timers.erase(std::make_pair(timer.fireDate_, timer.sequence_)); }

    // Pops the earliest timer due at or before `date`.
    std::shared_ptr<Timer> popDue(double date) {
        if (timers.empty() || timers.begin()->first.first > date) return nullptr;
        auto timer = timers.begin()->second;
        timers.erase(timers.begin());
        return timer;
    }
};

RunLoop::RunLoop() : impl_(std::make_unique<Impl>()) {
    (void)mainThreadId();
}

RunLoop& RunLoop::main() {
    static RunLoop loop;
    return loop;
}

void RunLoop::setClock(std::shared_ptr<Clock> clock) {
    impl_->clock = std::move(clock);
}
Clock& RunLoop::clock() const {
    return *impl_->clock;
}
double RunLoop::now() const {
    return impl_->clock->now();
}

void RunLoop::drainMainQueue() {
    for (;;) {
        auto tasks = theMainQueue().takeAll();
        if (tasks.empty()) return;
        for (auto& task : tasks) task();
    }
}

// Fires one timer that was taken out of the schedule; a repeating timer goes
// back in at its next date before its action runs, so the action may
// invalidate or reschedule it.
static void fireTaken(const std::shared_ptr<Timer>& timer) {
    timer->fire();
}

bool RunLoop::runOnce(double maxWaitSeconds) {
    bool worked = false;
    auto tasks = theMainQueue().takeAll();
    for (auto& task : tasks) {
        task();
        worked = true;
    }
    double now = impl_->clock->now();
    while (auto timer = impl_->popDue(now)) {
        fireTaken(timer);
        worked = true;
    }
    for (auto& [id, observer] : std::map<ObserverId, Task>(impl_->observers)) {
        if (impl_->observers.count(id)) observer();
    }
    if (!worked && maxWaitSeconds > 0) {
        double wait = maxWaitSeconds;
        double next = nextTimerDate();
        if (next >= 0 && !impl_->clock->isManual()) wait = std::min(wait, std::max(0.0, next - now));
        theMainQueue().waitFor(wait);
    }
    return worked;
}

void RunLoop::run() {
    impl_->stopped = false;
    while (!impl_->stopped) runOnce(0.05);
}

void RunLoop::stop() {
    impl_->stopped = true;
}

bool RunLoop::runUntil(const std::function<bool()>& condition, double realTimeLimit) {
    double deadline = realNow() + realTimeLimit;
    while (!condition()) {
        double left = deadline - realNow();
        if (left <= 0) return condition();
        runOnce(std::min(left, 0.02));
    }
    return true;
}

RunLoop::ObserverId RunLoop::addTurnObserver(Task observer) {
    auto id = impl_->nextObserver++;
    impl_->observers.emplace(id, std::move(observer));
    return id;
}

void RunLoop::removeTurnObserver(ObserverId id) {
    impl_->observers.erase(id);
}

void RunLoop::reset() {
    auto timers = std::exchange(impl_->timers, {});
    for (auto& [key, timer] : timers) timer->valid_ = false;
    impl_->performs.clear();
    impl_->observers.clear();
    theMainQueue().clear();
    impl_->clock = std::make_shared<RealClock>();
    impl_->stopped = false;
}

double RunLoop::nextTimerDate() const {
    if (impl_->timers.empty()) return -1;
    return impl_->timers.begin()->first.first;
}

void RunLoop::advanceManual(ManualClock& clock, double seconds) {
    double target = clock.now_ + std::max(0.0, seconds);
    drainMainQueue();
    for (;;) {
        auto timer = impl_->popDue(target);
        if (!timer) break;
        clock.now_ = std::max(clock.now_, timer->fireDate_);
        fireTaken(timer);
        drainMainQueue();
    }
    clock.now_ = target;
    for (auto& [id, observer] : std::map<ObserverId, Task>(impl_->observers)) {
        if (impl_->observers.count(id)) observer();
    }
}

Timer::Timer(double interval, bool repeats, Action action)
    : interval_(interval), repeats_(repeats), action_(std::move(action)) {}

std::shared_ptr<Timer> Timer::schedule(double interval, bool repeats, Action action) {
    // A repeating timer of no interval would fire for ever within one turn.
    if (repeats && interval <= 0) interval = 0.0001;
    std::shared_ptr<Timer> timer(new Timer(std::max(0.0, interval), repeats, std::move(action)));
    timer->fireDate_ = RunLoop::main().now() + timer->interval_;
    RunLoop::main().impl_->add(timer);
    return timer;
}

void Timer::invalidate() {
    if (!valid_) return;
    valid_ = false;
    RunLoop::main().impl_->remove(*this);
    action_ = nullptr;
}

void Timer::setFireDate(double date) {
    if (!valid_) return;
    auto& impl = *RunLoop::main().impl_;
    auto self = shared_from_this();
    impl.remove(*this);
    fireDate_ = date;
    impl.add(self);
}

void Timer::fire() {
    if (!valid_) return;
    auto self = shared_from_this();
    auto& loop = RunLoop::main();
    loop.impl_->remove(*this);
    if (repeats_) {
        double now = loop.now();
        double next = fireDate_ + interval_;
        // A real clock that fell behind skips the missed firings.
        if (!loop.clock().isManual() && next <= now) next = now + interval_;
        fireDate_ = next;
        loop.impl_->add(self);
    } else {
        valid_ = false;
    }
    auto action = action_;
    if (!repeats_) action_ = nullptr;
    if (action) action(*self);
}

void performAfter(const void* owner, double delay, Task task) {
    auto timer = Timer::schedule(delay, false, [task = std::move(task)](Timer&) { task(); });
    auto& performs = RunLoop::main().impl_->performs;
    // Forget entries of calls that already ran so the map does not grow.
    for (auto it = performs.begin(); it != performs.end();) {
        auto alive = it->second.lock();
        it = (alive && alive->isValid()) ? std::next(it) : performs.erase(it);
    }
    performs.emplace(owner, timer);
}

void cancelPerforms(const void* owner) {
    auto& performs = RunLoop::main().impl_->performs;
    auto [begin, end] = performs.equal_range(owner);
    for (auto it = begin; it != end; ++it) {
        if (auto timer = it->second.lock()) timer->invalidate();
    }
    performs.erase(begin, end);
}

}  // namespace base
