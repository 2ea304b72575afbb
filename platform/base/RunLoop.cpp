#include "base/RunLoop.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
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

double RealClock::wallTime() const {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

ManualClock::ManualClock() : wallAtStart_(RealClock().wallTime()) {}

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

// A turn looks at the queue several times; a flag read without the lock
// tells it whether there is anything to take, so an empty queue costs a turn
// no lock.
class MainQueue final : public Queue {
  public:
    MainQueue() : wakeFd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}
    ~MainQueue() override {
        if (wakeFd_ >= 0) ::close(wakeFd_);
    }

    void async(Task task) override {
        {
            std::lock_guard lock(mutex_);
            tasks_.push_back(std::move(task));
            posted_.store(true);
        }
        // Only a loop that said it sleeps is woken: posting from the main
        // thread, or to a busy loop, costs no system call. The loop says so
        // before it looks at `posted_` one last time, and a task is posted
        // before `sleeping_` is looked at, so either the loop sees the task
        // or the task sees the loop asleep.
        if (sleeping_.exchange(false) && wakeFd_ >= 0) {
            const std::uint64_t one = 1;
            [[maybe_unused]] auto written = ::write(wakeFd_, &one, sizeof one);
        }
    }

    // A task is there (one posted meanwhile is taken in a later turn).
    bool hasTasks() const { return posted_.load(); }

    // A vector, not a deque: an empty one costs no allocation.
    std::vector<Task> takeAll() {
        std::lock_guard lock(mutex_);
        posted_.store(false);
        return std::exchange(tasks_, std::exchange(spare_, {}));
    }

    // Takes back a list takeAll() gave once its tasks ran: its room holds
    // the tasks posted next, so posting a task allocates no list each turn.
    // The tasks are destroyed here (a task's captures may post again as they
    // go). The spare list is the main thread's alone, as taking is.
    void recycle(std::vector<Task>&& ran) {
        ran.clear();
        if (ran.capacity() > spare_.capacity()) spare_ = std::move(ran);
    }

    // Before the loop waits: false when a task is already there. Otherwise
    // the next task posted writes the wake-up descriptor.
    bool prepareToSleep() {
        sleeping_.store(true);
        if (!posted_.load()) return true;
        sleeping_.store(false);
        return false;
    }

    // After the wait; `woken` when the wake-up descriptor was readable.
    void awake(bool woken) {
        sleeping_.store(false);
        std::uint64_t count = 0;
        if (woken) [[maybe_unused]]
            auto read = ::read(wakeFd_, &count, sizeof count);
    }

    int wakeFd() const { return wakeFd_; }

    // The tasks are destroyed outside the lock: a task that holds the last
    // reference to an object may queue work again from its destructor.
    void clear() {
        std::vector<Task> dropped = takeAll();
        dropped.clear();
    }

  private:
    const int wakeFd_;
    std::mutex mutex_;
    std::vector<Task> tasks_;
    // Main thread only.
    std::vector<Task> spare_;
    std::atomic<bool> posted_{false};
    std::atomic<bool> sleeping_{false};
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

// Never destroyed: objects that outlive main (a view ending its animations,
// a manager's last callback) may still queue work while the program exits,
// and a queue destroyed before them would take it into freed memory.
MainQueue& theMainQueue() {
    static auto& queue = *new MainQueue;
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

    // Watches and alarms are few (libcurl's sockets and its one timer, the
    // instance channel): plain lists, searched in place, cost a request no
    // allocation as a socket or an alarm comes and goes.
    struct Watch {
        int fd = -1;
        short events = 0;
        FdHandler ready;
    };
    std::vector<Watch> watches;
    struct Alarm {
        const void* owner = nullptr;
        double date = 0;
        Task task;
    };
    std::vector<Alarm> alarms;
    std::vector<Task> spareDue;
    // The watches as ppoll takes them, then the wake-up descriptor; made
    // again only once the watches changed.
    std::vector<pollfd> pollFds;
    bool pollFdsChanged = true;
    std::vector<std::pair<int, short>> readyFds;
    bool waitingOutside = false;
    bool dispatchingTurn = false;

    std::vector<Watch>::iterator findWatch(int fd) {
        return std::find_if(watches.begin(), watches.end(),
                            [fd](const Watch& watch) { return watch.fd == fd; });
    }
    std::vector<Alarm>::iterator findAlarm(const void* owner) {
        return std::find_if(alarms.begin(), alarms.end(),
                            [owner](const Alarm& alarm) { return alarm.owner == owner; });
    }

    double nextAlarmDate() const {
        double next = -1;
        for (const auto& alarm : alarms) {
            if (next < 0 || alarm.date < next) next = alarm.date;
        }
        return next;
    }

    // Polls the watched descriptors, and the wake-up descriptor when
    // `withWake`, for up to `seconds`; keeps what was ready for dispatch().
    // Returns whether the wake-up descriptor was readable.
    bool poll(double seconds, bool withWake) {
        const int wakeFd = theMainQueue().wakeFd();
        if (pollFdsChanged) {
            pollFds.clear();
            for (const auto& watch : watches) pollFds.push_back({watch.fd, watch.events, 0});
            pollFds.push_back({wakeFd, POLLIN, 0});
            pollFdsChanged = false;
        }
        const std::size_t count = pollFds.size() - (withWake ? 0 : 1);
        if (count == 0 && seconds <= 0) return false;
        const double wait = std::max(0.0, seconds);
        timespec limit{};
        limit.tv_sec = static_cast<time_t>(wait);
        limit.tv_nsec = static_cast<long>(std::ceil((wait - static_cast<double>(limit.tv_sec)) * 1e9));
        if (limit.tv_nsec >= 1000000000L) limit = {limit.tv_sec + 1, 0};
        if (::ppoll(pollFds.data(), count, &limit, nullptr) <= 0) return false;
        for (std::size_t i = 0; i + 1 < pollFds.size(); ++i) {
            if (pollFds[i].revents) readyFds.emplace_back(pollFds[i].fd, pollFds[i].revents);
        }
        return withWake && pollFds.back().revents;
    }

    // Runs the handlers of ready descriptors and the alarms that fell due.
    // A handler may watch, unwatch or set alarms; one that was unwatched
    // meanwhile is not called.
    bool dispatch(double realNowKnown = -1) {
        bool worked = false;
        std::vector<std::pair<int, short>> ready;
        ready.swap(readyFds);
        for (auto [fd, revents] : ready) {
            auto it = findWatch(fd);
            if (it == watches.end()) continue;
            // A copy: the handler may unwatch its descriptor.
            FdHandler handler = it->ready;
            handler(revents);
            worked = true;
        }
        // The list's room is kept for the next poll unless a handler polled meanwhile.
        if (readyFds.empty()) {
            ready.clear();
            readyFds.swap(ready);
        }
        if (alarms.empty()) return worked;
        const double now = realNowKnown >= 0 ? realNowKnown : realNow();
        if (std::none_of(alarms.begin(), alarms.end(),
                         [now](const Alarm& alarm) { return alarm.date <= now; }))
            return worked;
        // The list kept from the last time (a dispatch inside an alarm's
        // task starts an empty one): an alarm falling due allocates none.
        std::vector<Task> due = std::exchange(spareDue, {});
        for (auto it = alarms.begin(); it != alarms.end();) {
            if (it->date > now) {
                ++it;
                continue;
            }
            due.push_back(std::move(it->task));
            it = alarms.erase(it);
        }
        for (auto& task : due) task();
        const bool ran = !due.empty();
        due.clear();
        if (due.capacity() > spareDue.capacity()) spareDue = std::move(due);
        return worked || ran;
    }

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
    auto& queue = theMainQueue();
    while (queue.hasTasks()) {
        auto tasks = queue.takeAll();
        for (auto& task : tasks) task();
        queue.recycle(std::move(tasks));
    }
}

// Fires one timer that was taken out of the schedule; a repeating timer goes
// back in at its next date before its action runs, so the action may
// invalidate or reschedule it.
static void fireTaken(const std::shared_ptr<Timer>& timer) {
    timer->fire();
}

bool RunLoop::runOnce(double maxWaitSeconds) {
    auto& impl = *impl_;
    auto& queue = theMainQueue();
    double now = impl.clock->now();
    // With nothing to run, the turn waits first and then runs what the wait
    // brought (a descriptor, a task from another thread, a timer or alarm
    // falling due): one poll a turn, where waiting last needed a look at the
    // descriptors before the wait and a second turn after it.
    const double nextTimer = nextTimerDate();
    const bool timerDue = nextTimer >= 0 && nextTimer <= now;
    if (maxWaitSeconds > 0 && !timerDue && queue.prepareToSleep()) {
        double wait = maxWaitSeconds;
        if (nextTimer >= 0 && !impl.clock->isManual()) wait = std::min(wait, nextTimer - now);
        if (double alarm = impl.nextAlarmDate(); alarm >= 0)
            wait = std::min(wait, std::max(0.0, alarm - realNow()));
        queue.awake(impl.poll(wait, true));
        now = impl.clock->now();
    } else if (!impl.watches.empty()) {
        impl.poll(0, false);
    }
    const bool outerTurn = std::exchange(impl.dispatchingTurn, true);
    // A real clock's time is the real time alarms keep.
    bool worked = impl.dispatch(impl.clock->isManual() ? -1 : now);
    impl.dispatchingTurn = outerTurn;
    if (queue.hasTasks()) {
        auto tasks = queue.takeAll();
        for (auto& task : tasks) task();
        worked = worked || !tasks.empty();
        queue.recycle(std::move(tasks));
    }
    while (auto timer = impl.popDue(now)) {
        fireTaken(timer);
        worked = true;
    }
    for (auto& [id, observer] : std::map<ObserverId, Task>(impl.observers)) {
        if (impl.observers.count(id)) observer();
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

void RunLoop::watchFd(int fd, short events, FdHandler ready) {
    auto& impl = *impl_;
    impl.pollFdsChanged = true;
    if (auto it = impl.findWatch(fd); it != impl.watches.end()) {
        it->events = events;
        it->ready = std::move(ready);
        return;
    }
    impl.watches.push_back({fd, events, std::move(ready)});
}

bool RunLoop::setWatchedEvents(int fd, short events) {
    auto& impl = *impl_;
    auto it = impl.findWatch(fd);
    if (it == impl.watches.end()) return false;
    it->events = events;
    // The poll list follows the watches' order.
    if (!impl.pollFdsChanged)
        impl.pollFds[static_cast<std::size_t>(it - impl.watches.begin())].events = events;
    return true;
}

void RunLoop::unwatchFd(int fd) {
    auto& impl = *impl_;
    impl.pollFdsChanged = true;
    if (auto it = impl.findWatch(fd); it != impl.watches.end()) impl.watches.erase(it);
    std::erase_if(impl.readyFds, [fd](const auto& entry) { return entry.first == fd; });
}

void RunLoop::setRealTimeAlarm(const void* owner, double realDate, Task task) {
    auto& impl = *impl_;
    if (auto it = impl.findAlarm(owner); it != impl.alarms.end()) {
        it->date = realDate;
        it->task = std::move(task);
        return;
    }
    impl.alarms.push_back({owner, realDate, std::move(task)});
}

bool RunLoop::moveRealTimeAlarm(const void* owner, double realDate) {
    auto& impl = *impl_;
    auto it = impl.findAlarm(owner);
    if (it == impl.alarms.end()) return false;
    it->date = realDate;
    return true;
}

void RunLoop::cancelRealTimeAlarm(const void* owner) {
    auto& impl = *impl_;
    if (auto it = impl.findAlarm(owner); it != impl.alarms.end()) impl.alarms.erase(it);
}

bool RunLoop::pollSources(double maxWaitSeconds) {
    auto& impl = *impl_;
    double wait = std::max(0.0, maxWaitSeconds);
    if (double alarm = impl.nextAlarmDate(); alarm >= 0)
        wait = std::min(wait, std::max(0.0, alarm - realNow()));
    impl.poll(wait, false);
    const bool outerTurn = std::exchange(impl.dispatchingTurn, false);
    const bool worked = impl.dispatch();
    impl.dispatchingTurn = outerTurn;
    return worked;
}

bool RunLoop::inTurn() const {
    return impl_->dispatchingTurn;
}

double RunLoop::beginOutsideWait(std::vector<Descriptor>& descriptors) {
    auto& impl = *impl_;
    descriptors.clear();
    double wait = -1;
    if (const double next = nextTimerDate(); next >= 0) wait = std::max(0.0, next - impl.clock->now());
    if (const double alarm = impl.nextAlarmDate(); alarm >= 0) {
        const double untilAlarm = std::max(0.0, alarm - realNow());
        wait = wait < 0 ? untilAlarm : std::min(wait, untilAlarm);
    }
    auto& queue = theMainQueue();
    if (wait == 0 || !queue.prepareToSleep()) return 0;
    impl.waitingOutside = true;
    for (const auto& watch : impl.watches) descriptors.push_back({watch.fd, watch.events});
    descriptors.push_back({queue.wakeFd(), POLLIN});
    return wait;
}

void RunLoop::endOutsideWait() {
    if (!std::exchange(impl_->waitingOutside, false)) return;
    // A task posted meanwhile wrote the wake-up descriptor: empty it.
    theMainQueue().awake(true);
}

double RunLoop::nextTimerDate() const {
    if (impl_->timers.empty()) return -1;
    return impl_->timers.begin()->first.first;
}

void RunLoop::advanceManual(ManualClock& clock, double seconds) {
    double target = clock.now_ + std::max(0.0, seconds);
    // What the network brought meanwhile is taken in first, as a turn would.
    pollSources(0);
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
