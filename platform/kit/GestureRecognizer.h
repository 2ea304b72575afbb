#pragma once
// Gesture recognizers: they see a view's touches before the view does,
// move through their states, and send their actions on each change. When
// one recognizes, the others on the same touches fail unless a delegate
// lets them run together, and the view's touches are cancelled
// (cancelsTouchesInView).

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "gfx/Geometry.h"
#include "kit/Touch.h"

namespace kit {

class View;
class Window;
class GestureRecognizer;

enum class GestureState { Possible, Began, Changed, Ended, Cancelled, Failed };
inline constexpr GestureState gestureRecognized = GestureState::Ended;

class GestureRecognizerDelegate {
  public:
    virtual ~GestureRecognizerDelegate() = default;
    // Asked when the recognizer would leave the possible state; false makes it fail.
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) { return true; }
    // True lets both recognize together (either side's delegate may allow it).
    virtual bool shouldRecognizeSimultaneously(GestureRecognizer& recognizer, GestureRecognizer& other) {
        return false;
    }
    virtual bool shouldReceiveTouch(GestureRecognizer& recognizer, const Touch& touch) { return true; }
};

class GestureRecognizer : public std::enable_shared_from_this<GestureRecognizer> {
  public:
    using Action = std::function<void(GestureRecognizer&)>;

    GestureRecognizer() = default;
    virtual ~GestureRecognizer();
    GestureRecognizer(const GestureRecognizer&) = delete;
    GestureRecognizer& operator=(const GestureRecognizer&) = delete;

    // The target is held weakly; the action gets the recognizer as its own type.
    template <class T, class R>
    void addTarget(const std::shared_ptr<T>& target, void (T::*action)(R&)) {
        std::weak_ptr<T> weak = target;
        actions_.push_back([weak, action](GestureRecognizer& g) {
            if (auto t = weak.lock()) ((*t).*action)(static_cast<R&>(g));
        });
    }
    // A closure action: capture weak pointers to what it reaches.
    void addAction(Action action) { actions_.push_back(std::move(action)); }
    void removeAllActions() { actions_.clear(); }

    void setDelegate(std::weak_ptr<GestureRecognizerDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<GestureRecognizerDelegate> delegate() const { return delegate_.lock(); }

    GestureState state() const { return state_; }
    View* view() const { return view_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
    void setCancelsTouchesInView(bool cancels) { cancelsTouchesInView_ = cancels; }
    // This recognizer recognizes only once `other` has failed.
    void requireToFail(const std::shared_ptr<GestureRecognizer>& other);

    // Centroid of the touches (their last place once they ended).
    gfx::Point locationInView(const View* view) const;
    size_t numberOfTouches() const { return touches_.size(); }
    gfx::Point locationOfTouch(size_t index, const View* view) const;

    // Subclasses: the touches this recognizer follows; state changes go through setState.
    virtual void touchesBegan(const TouchSet& touches, const Event& event) {}
    virtual void touchesMoved(const TouchSet& touches, const Event& event) {}
    virtual void touchesEnded(const TouchSet& touches, const Event& event) {}
    virtual void touchesCancelled(const TouchSet& touches, const Event& event);

  protected:
    void setState(GestureState state);
    // Back to possible, ready for the next gesture.
    virtual void reset() {}
    const TouchSet& touches() const { return touches_; }
    // Window coordinates of a point of the touches' window into `view`.
    gfx::Point windowPointToView(gfx::Point point, const View* view) const;
    gfx::Point centroidInWindow() const;
    double now() const;

  private:
    friend class EventDispatcher;
    friend class View;
    void deliver(TouchPhase phase, const TouchSet& touches, const Event& event);
    void resetIfDone();
    // Forgets its touches and goes back to possible without sending anything.
    void abandon();
    void fail();
    void sendActions();
    void otherFailed(GestureRecognizer& other);
    void otherRecognized(GestureRecognizer& other);

    View* view_ = nullptr;
    GestureState state_ = GestureState::Possible;
    bool enabled_ = true;
    bool cancelsTouchesInView_ = true;
    std::vector<Action> actions_;
    std::weak_ptr<GestureRecognizerDelegate> delegate_;
    TouchSet touches_;
    gfx::Point lastCentroid_;
    std::weak_ptr<Window> window_;
    std::vector<std::weak_ptr<GestureRecognizer>> mustFail_;
    std::vector<std::weak_ptr<GestureRecognizer>> dependents_;
    std::optional<GestureState> pending_;
};

}  // namespace kit
