#pragma once
// A screen a pane lays over its own list (the tablet recharge over the goods
// list): there is no stack to pop, so its 返回 asks the pane that laid it to
// take it away.

#include <functional>

class TamvoPaneOverlay {
  public:
    virtual ~TamvoPaneOverlay() = default;
    // What 返回 runs; none until a pane lays the screen.
    virtual void setTakeAway(std::function<void()> takeAway) = 0;
};
