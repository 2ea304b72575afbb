#pragma once
// One finger on the screen, and the event that carries the touches that
// changed together. Locations are kept in the coordinates of the touch's
// window and converted on request.

#include <memory>
#include <vector>

#include "gfx/Geometry.h"

namespace kit {

class View;
class Window;
class GestureRecognizer;

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

class Touch {
  public:
    // A null view means the touch's window.
    gfx::Point locationInView(const View* view) const;
    gfx::Point previousLocationInView(const View* view) const;

    TouchPhase phase() const { return phase_; }
    double timestamp() const { return timestamp_; }
    int tapCount() const { return tapCount_; }
    int identifier() const { return id_; }
    // The view hit when the touch began (may be gone by now).
    std::shared_ptr<View> view() const { return view_.lock(); }
    std::shared_ptr<Window> window() const { return window_.lock(); }

  private:
    friend class EventDispatcher;
    int id_ = 0;
    TouchPhase phase_ = TouchPhase::Began;
    double timestamp_ = 0;
    int tapCount_ = 1;
    gfx::Point location_;
    gfx::Point previousLocation_;
    std::weak_ptr<View> view_;
    std::weak_ptr<Window> window_;
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
    // A recognizer took the touch over: the view heard touchesCancelled.
    bool cancelledForView_ = false;
};

using TouchSet = std::vector<Touch*>;

class Event {
  public:
    double timestamp() const { return timestamp_; }
    // Every touch on the screen, the changed ones included.
    const TouchSet& allTouches() const { return allTouches_; }

  private:
    friend class EventDispatcher;
    double timestamp_ = 0;
    TouchSet allTouches_;
};

}  // namespace kit
