#pragma once
// Wakes a window's event wait when the run loop has work: the window system
// knows nothing of the loop's descriptors (the network's sockets, the queue
// other threads post to), so a thread of this class polls them while the
// window waits and calls `wake` once one is ready. The window then runs the
// loop's turn at once instead of at the end of its wait.

#include <poll.h>

#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "base/RunLoop.h"

namespace host {

class RunLoopWaker {
  public:
    // `wake` runs on the waker's thread, at most once a watch().
    explicit RunLoopWaker(std::function<void()> wake);
    ~RunLoopWaker();
    RunLoopWaker(const RunLoopWaker&) = delete;
    RunLoopWaker& operator=(const RunLoopWaker&) = delete;

    // Main thread, before the window waits: watches these descriptors (those
    // of RunLoop::beginOutsideWait) until one is ready or the next watch().
    void watch(const std::vector<base::RunLoop::Descriptor>& descriptors);

  private:
    void run();
    void signal();

    const std::function<void()> wake_;
    const int control_;
    std::thread thread_;

    std::mutex mutex_;
    std::vector<pollfd> watched_;
    // Raised by each watch() that changed what is watched; the thread rests
    // after a wake until it changes.
    std::uint64_t generation_ = 0;
    std::uint64_t wokenAt_ = 0;
    bool stopping_ = false;
};

}  // namespace host
