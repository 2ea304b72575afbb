#pragma once
// Turns the host's raw touches (screen points) into touches on views: finds
// the window and view by hit-testing the windows front to back, runs the
// gesture recognizers of the view and its superviews, and delivers what is
// left to the view.

#include <map>
#include <memory>
#include <vector>

#include "gfx/Geometry.h"
#include "kit/Touch.h"

namespace kit {

class GestureRecognizer;
class View;
class Window;

struct TouchInput {
    int id = 0;
    gfx::Point location;  // screen points
};

class EventDispatcher {
  public:
    static EventDispatcher& shared();

    void touchesBegan(const std::vector<TouchInput>& inputs);
    void touchesMoved(const std::vector<TouchInput>& inputs);
    void touchesEnded(const std::vector<TouchInput>& inputs);
    void touchesCancelled(const std::vector<TouchInput>& inputs);

    // The view a touch at this screen point would reach, and its window.
    static View* hitTest(gfx::Point screenPoint, std::shared_ptr<Window>* window = nullptr);

    bool hasActiveTouches() const { return !touches_.empty(); }
    // While ignoring (calls nest), new touches reach nothing; touches already
    // down carry on.
    void beginIgnoringInteractionEvents() { ++ignoring_; }
    void endIgnoringInteractionEvents() { ignoring_ = ignoring_ > 0 ? ignoring_ - 1 : 0; }
    bool isIgnoringInteractionEvents() const { return ignoring_ > 0; }
    // Forgets every touch without delivering anything (a new test, a new host).
    void reset();

    // Arbitration, for GestureRecognizer::setState.
    bool mayBegin(GestureRecognizer& recognizer);
    void didRecognize(GestureRecognizer& recognizer);

  private:
    // The known touch of `input`, moved to its place in its window and into `phase`; null when unknown.
    std::shared_ptr<Touch> follow(const TouchInput& input, TouchPhase phase, double now);
    void deliver(TouchPhase phase, const std::vector<std::shared_ptr<Touch>>& changed);
    // The touches among `touches` that `recognizer` follows.
    static TouchSet followedBy(const GestureRecognizer& recognizer,
                               const std::vector<std::shared_ptr<Touch>>& touches);
    std::vector<std::shared_ptr<GestureRecognizer>> sharingTouches(const GestureRecognizer& recognizer) const;

    std::map<int, std::shared_ptr<Touch>> touches_;
    double lastTapTime_ = -1;
    gfx::Point lastTapLocation_;
    int lastTapCount_ = 0;
    int ignoring_ = 0;
};

}  // namespace kit
