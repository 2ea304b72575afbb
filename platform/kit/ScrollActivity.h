#pragma once
// How many scroll views are being dragged or are decelerating, across the
// whole application. Work that should not compete with scrolling (pictures
// asked for at low priority) waits while the count is above zero. A scroll
// view takes a Hold while it moves and drops it when it stops or is
// destroyed, so the count cannot be left raised. Main thread only.

#include <cstdint>
#include <functional>

namespace kit {

class ScrollActivity {
  public:
    // One raise of the count, lowered when the hold goes.
    class Hold {
      public:
        Hold();
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
    };

    static bool isScrolling() { return count_ > 0; }
    static int count() { return count_; }

    // `observer` runs on the main queue after the count has dropped to zero,
    // when it is still zero by then (a drag that turns into deceleration
    // does not count as an end).
    using ObserverId = std::uint64_t;
    static ObserverId addEndObserver(std::function<void()> observer);
    static void removeEndObserver(ObserverId id);

  private:
    static void lower();
    static void notifyEnd();
    static inline int count_ = 0;
};

}  // namespace kit
