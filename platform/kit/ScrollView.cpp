/*
 * Scrolls a clipped view's content by moving its bounds origin, driven by a pan recognizer, a
 * passive touch tracker, wheel deltas, the status-bar scroll-to-top and programmatic offset
 * changes. A drag moves a raw offset that rubberBand maps onto the shown offset. On release,
 * endDrag picks a resting point (free decay, a page, or the delegate's target), and startMotion
 * runs a repeating timer whose tick advances Glide and Animate by easing and Decelerate by
 * stepDeceleration's decay-and-spring steps until finishMotion. Every offset change goes through
 * applyOffset, which re-places the indicators and tells the delegate. dragging_ and decelerating_
 * change only through setters that keep the app-wide ScrollActivity hold in step.
 */
#include "kit/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "base/RunLoop.h"
#include "kit/PanGestureRecognizer.h"
#include "kit/Window.h"

namespace kit {

namespace {

// Period of the repeating timer that drives every motion.
constexpr double tickInterval = 1.0 / 60;
// Deceleration is integrated in slices no longer than this, so a normal tick is four slices, and a
// late tick with a larger dt just runs more of them.
constexpr double substep = 1.0 / 240;
// A critically damped spring: a bounce settles in about half a second.
constexpr double bounceStiffness = 144;
// With ω = √144 = 12, critical damping is 2ω = 24.
constexpr double bounceDamping = 24;
// A pull past an edge moves the content half as far as the finger: 40 points of finger beyond the
// edge show as 20. unRubberBand divides by the same factor.
constexpr double rubberBandFactor = 0.5;
// A bounce carries the content at most this share of the view's extent past
// its edge. A critically damped spring entered at speed v peaks v / (ω e)
// past the edge (ω = √stiffness), so a fast flick at a list's end, unbounded,
// ran the content a whole view past its end and the view showed nothing but
// its background for most of a second.
constexpr double maxBounceShare = 0.25;
// Points per second below which an in-bounds deceleration counts as settled.
constexpr double stopSpeed = 5;
// A non-paging release inside the bounds slower than this ends without decelerating.
constexpr double minimumFlingSpeed = 20;
// A finger held still this long before lifting throws nothing.
constexpr double staleVelocityAfter = 0.1;
// A release faster than this turns to the next page in its direction instead of the nearest one.
constexpr double pageFlickSpeed = 300;
// Seconds a Glide takes, whether to a page or to a delegate's chosen target.
constexpr double glideDuration = 0.3;
constexpr double indicatorThickness = 2.5;
constexpr double indicatorMargin = 3;
constexpr double minimumKnob = 7;
const gfx::Color indicatorColor = gfx::Color::black().withAlpha(0.45);

// Cubic ease-out: fast at first, slow at the end; p = 0.5 gives 0.875.
double easeOut(double p) {
    return 1 - std::pow(1 - p, 3);
}
// Cubic ease-in-out, symmetric about p = 0.5: p = 0.25 gives 0.0625 and p = 0.5 gives 0.5.
double scrollEaseInOut(double p) {
    return p < 0.5 ? 4 * p * p * p : 1 - std::pow(-2 * p + 2, 3) / 2;
}

// Drag staleness and motion progress are both timed on the main run-loop clock.
double now() {
    return base::RunLoop::main().now();
}

}  // namespace

// The scroll view's say over its two recognizers: the pan begins only along
// an axis the content can move in; the touch tracker runs beside anything.
class ScrollGestureRules : public GestureRecognizerDelegate {
  public:
    std::weak_ptr<View> owner;
    const GestureRecognizer* tracker = nullptr;

    // Only a pan is asked about; any other recognizer, or one whose scroll view is gone, begins
    // freely.
    bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) override {
        auto self = std::static_pointer_cast<ScrollView>(owner.lock());
        auto* pan = dynamic_cast<PanGestureRecognizer*>(&recognizer);
        return !self || !pan || self->panShouldBegin(*pan);
    }
    // Only pairs that include the tracker run together, so the pan still competes normally with
    // other recognizers.
    bool shouldRecognizeSimultaneously(GestureRecognizer& recognizer, GestureRecognizer& other) override {
        return &recognizer == tracker || &other == tracker;
    }
};

// Sees every touch that lands in the scroll view (also on controls inside
// it) so that a touch can stop moving content; never recognizes.
class ScrollTouchTracker : public GestureRecognizer {
  public:
    std::weak_ptr<View> owner;

    void touchesBegan(const TouchSet& began, const Event&) override {
        // touches() already holds the fingers that just began, so equal sizes mean no finger was
        // down before.
        if (touches().size() != began.size()) return;  // a further finger
        if (auto self = std::static_pointer_cast<ScrollView>(owner.lock())) self->touchDown();
    }
    void touchesEnded(const TouchSet& ended, const Event&) override { lifted(ended); }
    void touchesCancelled(const TouchSet& cancelled, const Event&) override { lifted(cancelled); }

  private:
    // Acts only when the last fingers lift. It then fails itself, so it never recognizes and never
    // holds the touch from others.
    void lifted(const TouchSet& gone) {
        if (touches().size() > gone.size()) return;
        if (auto self = std::static_pointer_cast<ScrollView>(owner.lock())) self->touchUp();
        setState(GestureState::Failed);
    }
};

ScrollView::ScrollView(const gfx::Rect& frame) : View(frame) {
    // The content is shown by shifting the bounds origin, so anything scrolled out must be
    // clipped.
    setClipsToBounds(true);
}

ScrollView::~ScrollView() {
    // The timer's closure holds the view only weakly, but invalidating here stops it firing again.
    if (ticker_) ticker_->invalidate();
}

void ScrollView::setDragging(bool dragging) {
    dragging_ = dragging;
    // Every change to dragging_ goes through here, so the ScrollActivity hold follows it.
    holdScrollActivity();
}

void ScrollView::setDecelerating(bool decelerating) {
    decelerating_ = decelerating;
    holdScrollActivity();
}

// Keeps at most one Hold while dragging or decelerating. Resetting destroys the Hold, which lowers
// the shared count.
void ScrollView::holdScrollActivity() {
    const bool moving = dragging_ || decelerating_;
    if (moving && !activity_)
        activity_ = std::make_unique<ScrollActivity::Hold>();
    else if (!moving)
        activity_.reset();
}

// Geometry --------------------------------------------------------------------

void ScrollView::setContentSize(gfx::Size size) {
    if (size == contentSize_) return;
    contentSize_ = size;
    // Indicator sizes depend on the content length.
    placeIndicators();
}

void ScrollView::setContentInset(const gfx::EdgeInsets& inset) {
    contentInset_ = inset;
    placeIndicators();
    const bool atRest = !tracking_ && !dragging_ && !decelerating_ && motion_ == Motion::None;
    // Only content at rest is snapped back into the new bounds; a drag, bounce or animation still
    // in progress brings it back by itself.
    if (atRest && isOutOfBounds()) applyOffset(clampOffset(contentOffset()));
}

void ScrollView::setScrollEnabled(bool enabled) {
    scrollEnabled_ = enabled;
    if (pan_) pan_->setEnabled(enabled);
}

void ScrollView::setShowsVerticalScrollIndicator(bool shows) {
    showsVertical_ = shows;
    if (!shows && verticalIndicator_) verticalIndicator_->removeFromSuperview();
}

void ScrollView::setShowsHorizontalScrollIndicator(bool shows) {
    showsHorizontal_ = shows;
    if (!shows && horizontalIndicator_) horizontalIndicator_->removeFromSuperview();
}

void ScrollView::setDecelerationRate(double rate) {
    // Keeps log(rate) negative and nonzero for restingTarget: at 1 its reach would divide by zero.
    // At 0.998 the reach is about 0.5 s of the release speed.
    decelerationRate_ = std::clamp(rate, 0.5, 0.9999);
}

gfx::Point ScrollView::minimumContentOffset() const {
    // Leading insets show as empty space ahead of the content when at rest.
    return {-contentInset_.left, -contentInset_.top};
}

gfx::Point ScrollView::maximumContentOffset() const {
    const gfx::Point low = minimumContentOffset();
    const gfx::Size s = bounds().size;
    // Content end plus trailing inset minus view size, never below the minimum. Content 1000 tall,
    // view 600, bottom inset 50 gives 450; content 300 tall gives the minimum.
    return {std::max(low.x, contentSize_.width + contentInset_.right - s.width),
            std::max(low.y, contentSize_.height + contentInset_.bottom - s.height)};
}

bool ScrollView::canScrollHorizontally() const {
    // alwaysBounce lets content shorter than the view still be dragged and bounced.
    return alwaysBounceHorizontal_ ||
           contentSize_.width + contentInset_.left + contentInset_.right > bounds().size.width;
}

bool ScrollView::canScrollVertically() const {
    return alwaysBounceVertical_ ||
           contentSize_.height + contentInset_.top + contentInset_.bottom > bounds().size.height;
}

gfx::Point ScrollView::clampOffset(gfx::Point offset) const {
    const gfx::Point low = minimumContentOffset(), high = maximumContentOffset();
    return {std::clamp(offset.x, low.x, high.x), std::clamp(offset.y, low.y, high.y)};
}

bool ScrollView::isOutOfBounds() const {
    const gfx::Point o = contentOffset(), c = clampOffset(o);
    // A tolerance of 1e-6 keeps float noise from counting as overscroll.
    return std::abs(o.x - c.x) > 1e-6 || std::abs(o.y - c.y) > 1e-6;
}

// True when the content must still move to rest: it is past an edge, or a paging view sits off its
// nearest page.
bool ScrollView::needsSettling() const {
    if (isOutOfBounds()) return true;
    if (!pagingEnabled_) return false;
    const gfx::Point o = contentOffset(), page = pageTarget({0, 0});
    return std::abs(o.x - page.x) > 1e-6 || std::abs(o.y - page.y) > 1e-6;
}

gfx::Point ScrollView::rubberBand(gfx::Point raw) const {
    const gfx::Point low = minimumContentOffset(), high = maximumContentOffset();
    auto axis = [this](double v, double lo, double hi) {
        // Without bounces the offset simply stops at the edge. Example: lo 0, raw −40 gives −20
        // with bounces and 0 without.
        if (v < lo) return bounces_ ? lo + (v - lo) * rubberBandFactor : lo;
        if (v > hi) return bounces_ ? hi + (v - hi) * rubberBandFactor : hi;
        return v;
    };
    return {axis(raw.x, low.x, high.x), axis(raw.y, low.y, high.y)};
}

// Inverse of rubberBand, used at the start of a pan, so a drag picked up mid-bounce continues from
// where the content shows, with no jump. A shown −20 gives a raw −40.
gfx::Point ScrollView::unRubberBand(gfx::Point offset) const {
    const gfx::Point low = minimumContentOffset(), high = maximumContentOffset();
    auto axis = [](double v, double lo, double hi) {
        if (v < lo) return lo + (v - lo) / rubberBandFactor;
        if (v > hi) return hi + (v - hi) / rubberBandFactor;
        return v;
    };
    return {axis(offset.x, low.x, high.x), axis(offset.y, low.y, high.y)};
}

// Pages are multiples of the view's size, counted from offset 0. Width 320, offset 400: at = 1.25,
// so a slow release goes to 320, a flick at +500 to 640, and one at −500 to 320, each clamped to
// the bounds. An axis that cannot scroll keeps its offset.
gfx::Point ScrollView::pageTarget(gfx::Point velocity) const {
    const gfx::Point low = minimumContentOffset(), high = maximumContentOffset();
    auto axis = [](double offset, double v, double page, double lo, double hi) {
        if (page <= 0) return offset;
        const double at = offset / page;
        const double p = v > pageFlickSpeed    ? std::floor(at) + 1
                         : v < -pageFlickSpeed ? std::ceil(at) - 1
                                               : std::round(at);
        return std::clamp(p * page, lo, hi);
    };
    const gfx::Point o = contentOffset();
    const gfx::Size s = bounds().size;
    return {canScrollHorizontally() ? axis(o.x, velocity.x, s.width, low.x, high.x) : o.x,
            canScrollVertically() ? axis(o.y, velocity.y, s.height, low.y, high.y) : o.y};
}

gfx::Point ScrollView::restingTarget(gfx::Point velocity) const {
    if (pagingEnabled_) return pageTarget(velocity);
    // Where exponential decay of the velocity runs out.
    const double reach = -1 / (1000 * std::log(decelerationRate_));
    const gfx::Point o = contentOffset();
    // Released past an edge, the rest point is the edge itself, whatever the speed.
    if (isOutOfBounds()) return clampOffset(o);
    return clampOffset({o.x + velocity.x * reach, o.y + velocity.y * reach});
}

// Offsets ---------------------------------------------------------------------

void ScrollView::applyOffset(gfx::Point offset) {
    // An unchanged offset is a no-op, so the delegate is not told of scrolls that did not happen.
    if (offset == contentOffset()) return;
    // Keeps the view alive through the delegate call, which may drop the last outside reference.
    auto keep = sharedSelf();
    setBounds({offset, bounds().size});
    placeIndicators();
    contentOffsetDidChange();
    if (auto d = delegate()) d->scrollViewDidScroll(*this);
}

void ScrollView::setContentOffset(gfx::Point offset) {
    // A jump moves a running motion and a live drag along with it: a glide from 0 to 320, shifted
    // by 100, now runs from 100 to 420. A zero shift ends any motion.
    const gfx::Point delta = offset - contentOffset();
    if (delta == gfx::Point{}) {
        if (motion_ != Motion::None) finishMotion();
        return;
    }
    if (motion_ != Motion::None) {
        from_ = from_ + delta;
        to_ = to_ + delta;
    }
    if (panActive_) rawOffset_ = rawOffset_ + delta;
    applyOffset(offset);
}

void ScrollView::setContentOffset(gfx::Point offset, bool animated) {
    if (!animated) {
        setContentOffset(offset);
        return;
    }
    if (offset == contentOffset()) return;
    // An animated change replaces any motion under way and ends deceleration before it starts.
    stopMotion();
    setDecelerating(false);
    showIndicators();
    startMotion(Motion::Animate, offset, scrollAnimationDuration);
}

void ScrollView::scrollRectToVisible(const gfx::Rect& rect, bool animated) {
    const gfx::Rect r = rect.standardized();
    const gfx::Point o = contentOffset();
    const gfx::Size s = bounds().size;
    // A rect starting before the view aligns its start; one ending past it aligns its end, but
    // never past its start. View 600, offset 0, rect 500..900 gives min(500, 300) = 300.
    auto axis = [](double offset, double size, double lo, double hi) {
        if (lo < offset) return lo;
        if (hi > offset + size) return std::min(lo, hi - size);
        return offset;
    };
    const gfx::Point target =
        clampOffset({axis(o.x, s.width, r.minX(), r.maxX()), axis(o.y, s.height, r.minY(), r.maxY())});
    if (target == o) return;
    setContentOffset(target, animated);
}

// Returns whether the wheel event was used. During a touch it is swallowed without moving. It
// moves straight to the clamped target, with no rubber band and no animation.
bool ScrollView::scrollByWheel(gfx::Point delta) {
    if (!scrollEnabled_) return false;
    const bool horizontal = canScrollHorizontally() && delta.x != 0;
    const bool vertical = canScrollVertically() && delta.y != 0;
    if (!horizontal && !vertical) return false;
    if (tracking_) return true;
    stopMotion();
    setDecelerating(false);
    gfx::Point target = contentOffset();
    if (horizontal) target.x += delta.x;
    if (vertical) target.y += delta.y;
    applyOffset(clampOffset(target));
    flashScrollIndicators();
    return true;
}

namespace {

void collectScrollsToTop(View& view, std::vector<ScrollView*>& found) {
    // A hidden or nearly transparent view hides its whole subtree from the search.
    if (view.isHidden() || view.alpha() < 0.01) return;
    if (auto* scroll = dynamic_cast<ScrollView*>(&view); scroll && scroll->scrollsToTop())
        found.push_back(scroll);
    for (auto& sub : view.subviews()) collectScrollsToTop(*sub, found);
}

}  // namespace

// Acts only when the key window holds exactly one visible candidate, so it never has to choose
// among several.
bool ScrollView::scrollToTopFromStatusBar() {
    auto window = Window::keyWindow();
    if (!window) return false;
    std::vector<ScrollView*> found;
    collectScrollsToTop(*window, found);
    if (found.size() != 1) return false;
    auto keep = found.front()->sharedSelf();
    auto& scroll = *found.front();
    auto d = scroll.delegate();
    if (d && !d->scrollViewShouldScrollToTop(scroll)) return false;
    // Only the vertical offset goes to its minimum; the horizontal one is kept.
    const gfx::Point top{scroll.contentOffset().x, scroll.minimumContentOffset().y};
    if (top == scroll.contentOffset()) {
        if (d) d->scrollViewDidScrollToTop(scroll);
        return true;
    }
    scroll.setContentOffset(top, true);
    // finishMotion reads this flag to report scrollViewDidScrollToTop instead of the end of an
    // ordinary animation.
    scroll.scrollingToTop_ = true;
    return true;
}

// Dragging --------------------------------------------------------------------

void ScrollView::didMoveToSuperview() {
    // Returns at once when the recognizers already exist.
    installRecognizers();
}

PanGestureRecognizer& ScrollView::panGestureRecognizer() {
    installRecognizers();
    return *pan_;
}

// Both recognizers share one rules object and reach the view weakly, so they never keep it alive.
// The tracker does not cancel touches, so controls inside still get theirs.
void ScrollView::installRecognizers() {
    if (pan_) return;
    std::weak_ptr<View> weakSelf = weak_from_this();
    rules_ = std::make_shared<ScrollGestureRules>();
    rules_->owner = weakSelf;
    pan_ = std::make_shared<PanGestureRecognizer>();
    pan_->setDelegate(rules_);
    pan_->setEnabled(scrollEnabled_);
    pan_->addAction([weakSelf](GestureRecognizer& g) {
        if (auto self = std::static_pointer_cast<ScrollView>(weakSelf.lock()))
            self->handlePan(static_cast<PanGestureRecognizer&>(g));
    });
    auto tracker = std::make_shared<ScrollTouchTracker>();
    tracker->owner = weakSelf;
    tracker->setCancelsTouchesInView(false);
    tracker->setDelegate(rules_);
    rules_->tracker = tracker.get();
    tracker_ = tracker;
    addGestureRecognizer(pan_);
    addGestureRecognizer(tracker_);
}

bool ScrollView::panShouldBegin(PanGestureRecognizer& pan) {
    if (!scrollEnabled_) return false;
    const bool horizontal = canScrollHorizontally(), vertical = canScrollVertically();
    const gfx::Point t = pan.translationInView(this);
    // A stroke across the only axis that moves is left to others (a swipe
    // on a row, a side menu, a pager inside a list).
    if (horizontal && !vertical) return std::abs(t.x) >= std::abs(t.y);
    if (vertical && !horizontal) return std::abs(t.y) >= std::abs(t.x);
    // Both axes movable: any direction begins. Neither: none does. Horizontal only with a
    // translation of (3, 10): refused.
    return horizontal && vertical;
}

void ScrollView::touchDown() {
    tracking_ = true;
    // Records whether this touch interrupted a motion, for touchUp to use.
    touchStoppedScrolling_ = motion_ != Motion::None;
    if (motion_ == Motion::None) return;
    const bool wasDecelerating = decelerating_;
    stopMotion();
    velocity_ = {};
    scrollingToTop_ = false;
    // A touch that catches decelerating content is treated as a drag, so scrolling activity stays
    // held and touchUp reports the drag's end.
    if (wasDecelerating) {
        stoppedDeceleration_ = true;
        setDragging(true);
    }
}

void ScrollView::touchUp() {
    // endDrag clears tracking_, so after a real drag nothing more is done here.
    if (!tracking_) return;  // a drag's end handled it
    tracking_ = false;
    if (!stoppedDeceleration_) {
        // An animated offset change the touch stopped, lifted without a drag:
        // a paging view goes on to the nearest page, as it never rests
        // between two (a banner turning when a finger brushed it).
        if (pagingEnabled_ && touchStoppedScrolling_ && motion_ == Motion::None && needsSettling())
            setContentOffset(pageTarget({0, 0}), true);
        return;
    }
    stoppedDeceleration_ = false;
    auto keep = sharedSelf();
    // Content stopped past an edge or between pages must still move to rest.
    const bool settle = needsSettling();
    if (auto d = delegate()) d->scrollViewDidEndDragging(*this, settle);
    setDragging(false);
    // Nothing to settle, or the delegate already started a motion; deceleration is ended only when
    // nothing moves.
    if (!settle || motion_ != Motion::None) {
        if (motion_ == Motion::None) setDecelerating(false);
        fadeIndicators();
        return;
    }
    if (pagingEnabled_)
        startMotion(Motion::Glide, pageTarget({0, 0}), glideDuration);
    else
        startMotion(Motion::Decelerate, contentOffset());
}

void ScrollView::handlePan(PanGestureRecognizer& pan) {
    auto keep = sharedSelf();
    switch (pan.state()) {
        case GestureState::Began: {
            stopMotion();
            stoppedDeceleration_ = false;
            setDecelerating(false);
            scrollingToTop_ = false;
            tracking_ = true;
            setDragging(true);
            panActive_ = true;
            // Translation restarts at zero so each Changed delta counts from the moment the pan
            // began.
            pan.setTranslation({0, 0}, this);
            lastTranslation_ = {0, 0};
            // The raw offset is rebuilt from the shown one so a drag caught mid-bounce keeps its
            // place.
            rawOffset_ = unRubberBand(contentOffset());
            lastMoveTime_ = now();
            dragWillBegin();
            showIndicators();
            if (auto d = delegate()) d->scrollViewWillBeginDragging(*this);
            break;
        }
        case GestureState::Changed: {
            if (!panActive_) break;
            const gfx::Point t = pan.translationInView(this);
            const gfx::Point delta = t - lastTranslation_;
            lastTranslation_ = t;
            // The finger's move is subtracted, as dragging down shows earlier content. An axis
            // that cannot scroll ignores the finger.
            if (canScrollHorizontally()) rawOffset_.x -= delta.x;
            if (canScrollVertically()) rawOffset_.y -= delta.y;
            lastMoveTime_ = now();
            applyOffset(rubberBand(rawOffset_));
            break;
        }
        case GestureState::Ended:
        case GestureState::Cancelled: {
            if (!panActive_) break;
            panActive_ = false;
            gfx::Point v;
            // A cancelled pan, or one held still over 0.1 s before lifting, releases with zero
            // velocity and so only settles.
            if (pan.state() == GestureState::Ended && now() - lastMoveTime_ <= staleVelocityAfter) {
                const gfx::Point finger = pan.velocityInView(this);
                // Content moves against the finger, so the finger's velocity is negated.
                v = {-finger.x, -finger.y};
            }
            if (!canScrollHorizontally()) v.x = 0;
            if (!canScrollVertically()) v.y = 0;
            endDrag(v);
            break;
        }
        default:
            break;
    }
}

void ScrollView::endDrag(gfx::Point velocity) {
    tracking_ = false;
    const gfx::Point natural = restingTarget(velocity);
    gfx::Point target = natural;
    // The delegate may move the target; a moved target is then reached by a timed glide instead of
    // free decay.
    if (auto d = delegate()) d->scrollViewWillEndDragging(*this, velocity, target);
    const bool moved = target != natural;
    target = clampOffset(target);
    const bool glide = pagingEnabled_ || moved;
    const bool willDecelerate =
        glide ? target != contentOffset() || isOutOfBounds()
              : isOutOfBounds() || std::hypot(velocity.x, velocity.y) >= minimumFlingSpeed;
    if (auto d = delegate()) d->scrollViewDidEndDragging(*this, willDecelerate);
    setDragging(false);
    if (motion_ != Motion::None) return;  // the delegate scrolls by itself
    if (!willDecelerate) {
        fadeIndicators();
        return;
    }
    setDecelerating(true);
    if (auto d = delegate()) d->scrollViewWillBeginDecelerating(*this);
    // The delegate's callback may have started its own motion or ended deceleration.
    if (motion_ != Motion::None || !decelerating_) return;
    velocity_ = velocity;
    if (glide)
        startMotion(Motion::Glide, target, glideDuration);
    else
        startMotion(Motion::Decelerate, target);
}

// Motion on the run-loop clock ------------------------------------------------

void ScrollView::startMotion(Motion kind, gfx::Point target, double duration) {
    // Restarting replaces the kind and endpoints and reuses the running timer.
    motion_ = kind;
    from_ = contentOffset();
    to_ = target;
    motionStart_ = lastTick_ = now();
    motionDuration_ = duration;
    if (ticker_) return;
    std::weak_ptr<View> weakSelf = weak_from_this();
    ticker_ = base::Timer::schedule(tickInterval, true, [weakSelf](base::Timer& timer) {
        if (auto self = std::static_pointer_cast<ScrollView>(weakSelf.lock()))
            self->tick();
        else
            timer.invalidate();
    });
}

void ScrollView::stopMotion() {
    motion_ = Motion::None;
    if (ticker_) ticker_->invalidate();
    ticker_.reset();
}

void ScrollView::tick() {
    auto keep = sharedSelf();
    const double t = now();
    // dt is never negative, so a clock that steps back cannot run the physics backward.
    const double dt = std::max(0.0, t - lastTick_);
    lastTick_ = t;
    switch (motion_) {
        case Motion::None:
            stopMotion();
            return;
        case Motion::Glide:
        case Motion::Animate: {
            const double p =
                motionDuration_ > 0 ? std::clamp((t - motionStart_) / motionDuration_, 0.0, 1.0) : 1;
            const double e = motion_ == Motion::Glide ? easeOut(p) : scrollEaseInOut(p);
            const bool last = p >= 1;
            // The last frame lands exactly on to_, free of easing rounding.
            applyOffset(last ? to_
                             : gfx::Point{from_.x + (to_.x - from_.x) * e, from_.y + (to_.y - from_.y) * e});
            // scrollViewDidScroll may already have ended or replaced the motion.
            if (last && motion_ != Motion::None) finishMotion();
            return;
        }
        case Motion::Decelerate:
            // Only ends a deceleration that the delegate did not replace while scrolling.
            if (stepDeceleration(dt) && motion_ == Motion::Decelerate) finishMotion();
            return;
    }
}

bool ScrollView::stepDeceleration(double dt) {
    gfx::Point p = contentOffset();
    const gfx::Point low = minimumContentOffset(), high = maximumContentOffset();
    bool settled = true;
    // Past an edge, the content goes no farther out than `reach` (or than it
    // already was, released from a longer pull): outward speed is cut to what
    // the spring turns round within it, and a step never lands beyond it.
    const auto holdBounce = [](double& x, double& v, double edge, double reach, double before) {
        // Speed is capped so the spring's peak, v/(ωe), stays within the limit. View 600 tall:
        // reach 150, and at the edge the cap is 150·12·e ≈ 4893 points/s.
        const double past = std::abs(x - edge);
        const double out = x > edge ? 1 : -1;
        const double limit = std::max(reach, before);
        if (v * out > 0) {
            const double omega = std::sqrt(bounceStiffness);
            v = out * std::min(std::abs(v), std::max(0.0, limit - past) * omega * std::numbers::e);
        }
        if (past > limit) x = edge + out * limit;
    };
    auto axis = [&](double& x, double& v, double lo, double hi, bool movable, double extent) {
        if (!movable) {
            v = 0;
            return;
        }
        const double reach = maxBounceShare * extent;
        for (double left = dt; left > 1e-9; left -= substep) {
            const double h = std::min(substep, left);
            // How far out the content was at the start of the slice, so content released from a
            // longer pull is eased back, not snapped to reach.
            const double before = x < lo ? lo - x : x > hi ? x - hi : 0;
            if (x < lo || x > hi) {
                const double edge = x < lo ? lo : hi;
                if (!bounces_) {
                    x = edge, v = 0;
                    break;
                }
                // Spring force toward the edge, damped by velocity; once the content crosses back
                // it rests at the edge instead of swinging inside.
                v += (-bounceStiffness * (x - edge) - bounceDamping * v) * h;
                const double next = x + v * h;
                if ((x - edge) * (next - edge) <= 0) {  // back at the edge: rest there
                    x = edge, v = 0;
                    break;
                }
                x = next;
            } else {
                // At 0.998, one 1/240 s slice keeps about 99.2 % of the speed.
                v *= std::pow(decelerationRate_, 1000 * h);
                x += v * h;
                if (!bounces_ && (x < lo || x > hi)) x = std::clamp(x, lo, hi), v = 0;
            }
            if (x < lo || x > hi) holdBounce(x, v, x < lo ? lo : hi, reach, before);
        }
        if (x < lo || x > hi) {
            const double edge = x < lo ? lo : hi;
            // Within half a point of the edge and under 10 points/s, the content snaps to the edge
            // and rests.
            if (std::abs(x - edge) < 0.5 && std::abs(v) < 10)
                x = edge, v = 0;
            else
                settled = false;
        } else if (std::abs(v) >= stopSpeed) {
            settled = false;
        } else {
            v = 0;
        }
    };
    // An axis that cannot scroll has its velocity zeroed and does not move.
    axis(p.x, velocity_.x, low.x, high.x, canScrollHorizontally(), bounds().size.width);
    axis(p.y, velocity_.y, low.y, high.y, canScrollVertically(), bounds().size.height);
    applyOffset(p);
    return settled;
}

// An Animate reports its own end, or the scroll to top. A Glide or Decelerate clears decelerating
// and reports that deceleration ended. A stop with no motion only fades the indicators.
void ScrollView::finishMotion() {
    auto keep = sharedSelf();
    const Motion ended = motion_;
    stopMotion();
    velocity_ = {};
    fadeIndicators();
    if (ended == Motion::None) return;
    if (ended == Motion::Animate) {
        const bool toTop = std::exchange(scrollingToTop_, false);
        if (auto d = delegate()) {
            if (toTop)
                d->scrollViewDidScrollToTop(*this);
            else
                d->scrollViewDidEndScrollingAnimation(*this);
        }
        return;
    }
    setDecelerating(false);
    if (auto d = delegate()) d->scrollViewDidEndDecelerating(*this);
}

// Indicators --------------------------------------------------------------------

void ScrollView::showIndicators() {
    // Indicators are created on first use; removing animations cancels a pending fade before alpha
    // returns to 1.
    auto bringUp = [this](std::shared_ptr<View>& indicator, bool wanted) {
        if (!wanted) return;
        if (!indicator) {
            indicator = std::make_shared<View>();
            indicator->setBackgroundColor(indicatorColor);
            indicator->setCornerRadius(indicatorThickness / 2);
            indicator->setUserInteractionEnabled(false);
        }
        indicator->removeAllAnimations();
        indicator->setAlpha(1);
        if (indicator->superview() != this) addSubview(indicator);
    };
    const gfx::Size s = bounds().size;
    // Shown only for an axis whose content is longer than the view.
    bringUp(verticalIndicator_, showsVertical_ && contentSize_.height > s.height);
    bringUp(horizontalIndicator_, showsHorizontal_ && contentSize_.width > s.width);
    placeIndicators();
}

void ScrollView::fadeIndicators() {
    for (auto* indicator : {verticalIndicator_.get(), horizontalIndicator_.get()}) {
        // Skips indicators not shown or already faded, so no repeat animation starts.
        if (!indicator || indicator->superview() != this || indicator->alpha() == 0) continue;
        View::animate(0.25, 0.3, AnimationAllowUserInteraction, [indicator] { indicator->setAlpha(0); });
    }
}

void ScrollView::flashScrollIndicators() {
    showIndicators();
    fadeIndicators();
}

void ScrollView::layoutSubviews() {
    placeIndicators();
}

void ScrollView::placeIndicators() {
    // The bounds origin is the offset, so frames are placed in content coordinates by adding it.
    const gfx::Rect b = bounds();
    const gfx::Point o = b.origin, low = minimumContentOffset(), high = maximumContentOffset();
    auto place = [](double offset, double lo, double hi, double track, double visible, double content) {
        const double range = hi - lo;
        const double progress = range > 0 ? std::clamp((offset - lo) / range, 0.0, 1.0) : 0;
        const double over = offset < lo ? lo - offset : offset > hi ? offset - hi : 0;
        // Knob share equals visible over content, shortened by overscroll, and never under 7.
        // Track 594, visible 600, content 1800: knob 198, and at progress 0.5 it sits 198 down.
        // Overscroll 50 shrinks it to 148.
        double knob = content > 0 ? track * std::min(1.0, visible / content) : track;
        knob = std::max(minimumKnob, knob - over);
        return std::pair{progress * (track - knob), knob};
    };
    if (verticalIndicator_ && verticalIndicator_->superview() == this) {
        const double top = contentInset_.top + indicatorMargin;
        const double track =
            std::max(0.0, b.size.height - contentInset_.top - contentInset_.bottom - 2 * indicatorMargin);
        auto [at, knob] =
            place(o.y, low.y, high.y, track, b.size.height - contentInset_.top - contentInset_.bottom,
                  contentSize_.height);
        verticalIndicator_->setFrame({o.x + b.size.width - indicatorMargin - indicatorThickness,
                                      o.y + top + at, indicatorThickness, knob});
        // Kept above any content subviews added after it.
        bringSubviewToFront(verticalIndicator_.get());
    }
    if (horizontalIndicator_ && horizontalIndicator_->superview() == this) {
        const double left = contentInset_.left + indicatorMargin;
        const double track =
            std::max(0.0, b.size.width - contentInset_.left - contentInset_.right - 2 * indicatorMargin);
        auto [at, knob] = place(o.x, low.x, high.x, track,
                                b.size.width - contentInset_.left - contentInset_.right, contentSize_.width);
        horizontalIndicator_->setFrame({o.x + left + at,
                                        o.y + b.size.height - indicatorMargin - indicatorThickness, knob,
                                        indicatorThickness});
        bringSubviewToFront(horizontalIndicator_.get());
    }
}

}  // namespace kit
