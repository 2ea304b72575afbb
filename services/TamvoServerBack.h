#pragma once
// Loads that got no answer wait here for the server to answer again. Once
// any request of either API is answered (an error page is no answer), the
// outage is over: each waiting load is asked again at once, not only when
// its screen shows again or the person taps 重新加载. A waiter runs once,
// on a later turn of the main queue; an owner keeps one waiter (its latest),
// so a load that failed twice is asked again once. Main thread only.

#include <functional>

class TamvoServerBack {
  public:
    using Waiter = std::function<void()>;

    // `waiter` runs after the next answer, in place of `owner`'s earlier one.
    // It holds what it loads weakly: its screen may be gone by then.
    static void atNextAnswer(const void* owner, Waiter waiter);
    // `owner` waits no more (its load came by another way).
    static void forget(const void* owner);
    // A request of either API got an answer.
    static void answered();
    static void resetForTesting();
};
