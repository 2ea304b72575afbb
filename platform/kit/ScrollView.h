#pragma once
// A view that shows a movable window onto larger content: the content
// offset is the bounds origin, so subviews placed in content coordinates
// move, clip and take touches through the ordinary view machinery.
//
// A finger drag moves the content (half as far past an edge while
// bouncing); letting go decelerates, bounces back or snaps to a page on the
// run-loop clock. The delegate hears, in this order: will-begin-dragging,
// did-scroll while the finger moves, will-end-dragging (may move the target),
// did-end-dragging(willDecelerate), will-begin-decelerating, did-scroll on
// each step, did-end-decelerating. isDragging holds from the start of a drag
// until did-end-dragging has returned; isDecelerating from
// will-begin-decelerating until just before did-end-decelerating. A touch
// that lands while the content decelerates stops it at once; lifting that
// touch without dragging ends "dragging" with willDecelerate false while
// isDecelerating still reads true, and no did-end-decelerating follows. A
// paging view whose animated offset change a touch stopped goes on to the
// nearest page (animated) when that touch lifts without dragging.
// Velocities are in points per second. While dragged or decelerating, the
// view counts in the application's ScrollActivity.

#include <memory>

#include "gfx/Geometry.h"
#include "kit/ScrollActivity.h"
#include "kit/View.h"

namespace base {
class Timer;
}

namespace kit {

class ScrollView;
class PanGestureRecognizer;
class GestureRecognizer;
class ScrollGestureRules;

class ScrollViewDelegate {
  public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView& scrollView) {}
    virtual void scrollViewWillBeginDragging(ScrollView& scrollView) {}
    // `targetContentOffset` is where the content will come to rest; changing
    // it moves the rest place (the content then glides there).
    virtual void scrollViewWillEndDragging(ScrollView& scrollView, gfx::Point velocity,
                                           gfx::Point& targetContentOffset) {}
    virtual void scrollViewDidEndDragging(ScrollView& scrollView, bool willDecelerate) {}
    virtual void scrollViewWillBeginDecelerating(ScrollView& scrollView) {}
    virtual void scrollViewDidEndDecelerating(ScrollView& scrollView) {}
    // After setContentOffset(…, true) or scrollRectToVisible(…, true) arrived.
    virtual void scrollViewDidEndScrollingAnimation(ScrollView& scrollView) {}
    virtual bool scrollViewShouldScrollToTop(ScrollView& scrollView) { return true; }
    virtual void scrollViewDidScrollToTop(ScrollView& scrollView) {}
};

class ScrollView : public View {
  public:
    // Share of velocity kept per millisecond.
    static constexpr double decelerationRateNormal = 0.998;
    static constexpr double decelerationRateFast = 0.99;
    // Seconds an animated offset change takes.
    static constexpr double scrollAnimationDuration = 0.3;

    explicit ScrollView(const gfx::Rect& frame = {});
    ~ScrollView() override;

    gfx::Point contentOffset() const { return bounds().origin; }
    // Moving the content while it decelerates or animates carries the motion
    // along by the same amount; setting the offset it already has stops it.
    void setContentOffset(gfx::Point offset);
    void setContentOffset(gfx::Point offset, bool animated);
    gfx::Size contentSize() const { return contentSize_; }
    void setContentSize(gfx::Size size);
    const gfx::EdgeInsets& contentInset() const { return contentInset_; }
    // Content at rest that the new insets leave out of range moves back in
    // range (inside an animation block, animated: a pull-to-refresh header
    // closing); moving content heads for the new edge.
    void setContentInset(const gfx::EdgeInsets& inset);

    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled);
    bool isPagingEnabled() const { return pagingEnabled_; }
    void setPagingEnabled(bool enabled) { pagingEnabled_ = enabled; }
    bool bounces() const { return bounces_; }
    void setBounces(bool bounces) { bounces_ = bounces; }
    bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
    void setAlwaysBounceVertical(bool on) { alwaysBounceVertical_ = on; }
    bool alwaysBounceHorizontal() const { return alwaysBounceHorizontal_; }
    void setAlwaysBounceHorizontal(bool on) { alwaysBounceHorizontal_ = on; }
    bool showsVerticalScrollIndicator() const { return showsVertical_; }
    void setShowsVerticalScrollIndicator(bool shows);
    bool showsHorizontalScrollIndicator() const { return showsHorizontal_; }
    void setShowsHorizontalScrollIndicator(bool shows);
    bool scrollsToTop() const { return scrollsToTop_; }
    void setScrollsToTop(bool on) { scrollsToTop_ = on; }
    double decelerationRate() const { return decelerationRate_; }
    void setDecelerationRate(double rate);

    bool isTracking() const { return tracking_; }
    bool isDragging() const { return dragging_; }
    bool isDecelerating() const { return decelerating_; }

    std::shared_ptr<ScrollViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ScrollViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // The offsets the content rests between (insets included).
    gfx::Point minimumContentOffset() const;
    gfx::Point maximumContentOffset() const;
    // Moves as little as needed to show `rect` (content coordinates).
    void scrollRectToVisible(const gfx::Rect& rect, bool animated);
    // Shows the indicators for a moment.
    void flashScrollIndicators();
    PanGestureRecognizer& panGestureRecognizer();

    // A tap on the status bar: the one showing scroll view of the key window
    // that scrolls to top goes there (animated). False when there is none,
    // more than one, or its delegate declines.
    static bool scrollToTopFromStatusBar();

    bool scrollByWheel(gfx::Point delta) override;

  protected:
    // The offset changed (before the delegate hears did-scroll).
    virtual void contentOffsetDidChange() {}
    // A drag is about to begin (before the delegate hears of it).
    virtual void dragWillBegin() {}
    // The current touch landed while the content moved and stopped it.
    bool touchStoppedScrolling() const { return touchStoppedScrolling_; }
    void didMoveToSuperview() override;
    void layoutSubviews() override;

  private:
    friend class ScrollTouchTracker;
    friend class ScrollGestureRules;
    enum class Motion { None, Decelerate, Glide, Animate };

    void setDragging(bool dragging);
    void setDecelerating(bool decelerating);
    // Counts this view in the application's scroll activity while it moves.
    void holdScrollActivity();
    void installRecognizers();
    bool panShouldBegin(PanGestureRecognizer& pan);
    void handlePan(PanGestureRecognizer& pan);
    void touchDown();
    void touchUp();
    void endDrag(gfx::Point velocity);
    gfx::Point restingTarget(gfx::Point velocity) const;
    gfx::Point pageTarget(gfx::Point velocity) const;
    bool canScrollHorizontally() const;
    bool canScrollVertically() const;
    bool isOutOfBounds() const;
    bool needsSettling() const;
    gfx::Point clampOffset(gfx::Point offset) const;
    gfx::Point rubberBand(gfx::Point raw) const;
    gfx::Point unRubberBand(gfx::Point offset) const;
    void applyOffset(gfx::Point offset);
    void startMotion(Motion kind, gfx::Point target, double duration = 0);
    void stopMotion();
    void tick();
    bool stepDeceleration(double dt);
    void finishMotion();
    void showIndicators();
    void fadeIndicators();
    void placeIndicators();

    gfx::Size contentSize_;
    gfx::EdgeInsets contentInset_;
    bool scrollEnabled_ = true;
    bool pagingEnabled_ = false;
    bool bounces_ = true;
    bool alwaysBounceVertical_ = false;
    bool alwaysBounceHorizontal_ = false;
    bool showsVertical_ = true;
    bool showsHorizontal_ = true;
    bool scrollsToTop_ = true;
    double decelerationRate_ = decelerationRateNormal;
    std::weak_ptr<ScrollViewDelegate> delegate_;

    bool tracking_ = false;
    bool dragging_ = false;
    bool decelerating_ = false;
    std::unique_ptr<ScrollActivity::Hold> activity_;
    bool stoppedDeceleration_ = false;
    bool touchStoppedScrolling_ = false;
    bool panActive_ = false;
    bool scrollingToTop_ = false;
    gfx::Point rawOffset_;  // where the finger would put the content without rubber-banding
    gfx::Point lastTranslation_;
    double lastMoveTime_ = 0;

    Motion motion_ = Motion::None;
    gfx::Point velocity_;
    gfx::Point from_, to_;
    double motionStart_ = 0;
    double motionDuration_ = 0;
    double lastTick_ = 0;
    std::shared_ptr<base::Timer> ticker_;

    std::shared_ptr<PanGestureRecognizer> pan_;
    std::shared_ptr<GestureRecognizer> tracker_;
    std::shared_ptr<ScrollGestureRules> rules_;
    std::shared_ptr<View> verticalIndicator_;
    std::shared_ptr<View> horizontalIndicator_;
};

}  // namespace kit
