#pragma once
// The kit's alerts: one on screen in its own window, the rest waiting. The
// platform state owns the one queue (kit/PlatformState.h).

#include <deque>
#include <memory>

namespace kit {

class AlertView;
class Window;

class AlertQueue {
  public:
    static AlertQueue& shared();

    void enqueue(const std::shared_ptr<AlertView>& alert);
    bool isWaiting(const AlertView* alert) const;
    void removeWaiting(const AlertView* alert);
    // The current alert has closed: take its window down, bring the next one.
    void closed(const AlertView* alert);
    std::shared_ptr<AlertView> current() const { return current_; }
    size_t waitingCount() const { return waiting_.size(); }
    // Drops every alert without telling anyone.
    void reset();

  private:
    void showNow(const std::shared_ptr<AlertView>& alert);

    std::shared_ptr<AlertView> current_;
    std::shared_ptr<Window> window_;
    std::deque<std::shared_ptr<AlertView>> waiting_;
    std::weak_ptr<Window> previousKey_;
};

}  // namespace kit
