/*
 * Implements the view tree. Geometry is stored as center, bounds and transform, and the frame is
 * derived from them. Subviews are attached and detached with superview and window callbacks, hit
 * testing runs front to back, and autoresizing and point conversion go through the tree's root.
 * Each view also keeps keyed layer animations. Every visible change bumps a shared display
 * generation through displayChanged, and a shared count of unfinished animations tells the host to
 * keep drawing. A layer animation ends through a one-shot timer, which calls its stop handler at
 * once, or by removal, which posts the handler to the main queue.
 */
#include "kit/View.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/RunLoop.h"
#include "kit/GestureRecognizer.h"
#include "kit/Window.h"

namespace kit {

// Aspect modes scale the content by the smaller (fit) or larger (fill) of the two ratios and
// centre it. For bounds 200x100 and content 50x50, fit gives s=2 and a 100x100 rect at x0+50, y0.
// Fill gives s=4 and a 200x200 rect at x0, y0-50.
gfx::Rect contentRect(ContentMode mode, gfx::Size content, const gfx::Rect& bounds) {
    const double bw = bounds.size.width, bh = bounds.size.height;
    const double cw = content.width, ch = content.height;
    const double x0 = bounds.origin.x, y0 = bounds.origin.y;
    switch (mode) {
        case ContentMode::ScaleToFill:
        case ContentMode::Redraw:
            return bounds;
        case ContentMode::AspectFit:
        case ContentMode::AspectFill: {
            // A content size of zero or less would divide by zero, so the whole bounds is used
            // instead.
            if (cw <= 0 || ch <= 0) return bounds;
            const double sx = bw / cw, sy = bh / ch;
            const double s = mode == ContentMode::AspectFit ? std::min(sx, sy) : std::max(sx, sy);
            const double w = cw * s, h = ch * s;
            return {x0 + (bw - w) / 2, y0 + (bh - h) / 2, w, h};
        }
        default:
            break;
    }
    // The remaining modes keep the content's own size. They start centred on both axes and then
    // pin one or two edges, so Top keeps the centred x and Center keeps both.
    double x = x0 + (bw - cw) / 2, y = y0 + (bh - ch) / 2;
    switch (mode) {
        case ContentMode::Top:
            y = y0;
            break;
        case ContentMode::Bottom:
            y = y0 + bh - ch;
            break;
        case ContentMode::Left:
            x = x0;
            break;
        case ContentMode::Right:
            x = x0 + bw - cw;
            break;
        case ContentMode::TopLeft:
            x = x0, y = y0;
            break;
        case ContentMode::TopRight:
            x = x0 + bw - cw, y = y0;
            break;
        case ContentMode::BottomLeft:
            x = x0, y = y0 + bh - ch;
            break;
        case ContentMode::BottomRight:
            x = x0 + bw - cw, y = y0 + bh - ch;
            break;
        default:
            break;
    }
    return {x, y, cw, ch};
}

View::View(const gfx::Rect& frame) {
    const gfx::Rect f = frame.standardized();
    // Bounds origin starts at zero and only the size comes from the frame; the frame's position is
    // kept as the center.
    bounds_ = {0, 0, f.size.width, f.size.height};
    center_ = f.center();
}

View::~View() {
    // Animations stop as unfinished, so their handlers are posted with false and the running count
    // drops.
    for (auto& running : animations_) stopRunning(running, false);
    // Back-pointers in subviews and recognizers are cleared here so that any that outlive this
    // view never reach freed memory.
    for (auto& sub : subviews_) sub->superview_ = nullptr;
    for (auto& recognizer : recognizers_) recognizer->view_ = nullptr;
    if (!transitions_.empty()) runningAnimations_ -= int(transitions_.size());
    displayChanged();
}

// Geometry ------------------------------------------------------------------

gfx::Rect View::frame() const {
    // Builds the bounds rect centred on the origin, transforms it about that point, then moves it
    // to center. For bounds 100x40, center (50,20) and the identity transform, the result is
    // (0,0,100,40).
    const gfx::Rect local{-bounds_.size.width / 2, -bounds_.size.height / 2, bounds_.size.width,
                          bounds_.size.height};
    gfx::Rect r = transform_.isIdentity() ? local : transform_.apply(local);
    return r.offset(center_.x, center_.y);
}

void View::setFrame(const gfx::Rect& frame) {
    const gfx::Rect f = frame.standardized();
    // Center is set first, then only the bounds size changes, so the bounds origin (a scroll
    // offset) is kept.
    setCenter(f.center());
    setBounds({bounds_.origin, f.size});
}

void View::setBounds(const gfx::Rect& bounds) {
    if (bounds == bounds_) return;
    const gfx::Size oldSize = bounds_.size;
    // The old value is recorded before assignment so that an animation block can animate from it.
    recordChange("bounds", bounds_, bounds);
    bounds_ = bounds;
    displayChanged();
    // Only a size change triggers layout and autoresizing; moving the bounds origin only redraws.
    if (oldSize != bounds_.size) {
        setNeedsLayout();
        resizeSubviews(oldSize);
    }
}

void View::setCenter(gfx::Point center) {
    if (center == center_) return;
    recordChange("position", center_, center);
    center_ = center;
    displayChanged();
}

void View::setTransform(const gfx::AffineTransform& transform) {
    if (transform == transform_) return;
    recordChange("transform", transform_, transform);
    transform_ = transform;
    displayChanged();
}

// Appearance ----------------------------------------------------------------

void View::setAlpha(double alpha) {
    // Clamping comes before the equality test, so setting 1.5 on an opaque view changes nothing.
    alpha = std::clamp(alpha, 0.0, 1.0);
    if (alpha == alpha_) return;
    recordChange("opacity", alpha_, alpha);
    alpha_ = alpha;
    displayChanged();
}

void View::setHidden(bool hidden) {
    // Hidden is not recorded, so it is never animated. Hiding forces out a first responder inside
    // this view.
    if (hidden == hidden_) return;
    hidden_ = hidden;
    if (hidden) endEditing(true);
    displayChanged();
    hiddenDidChange();
}

void View::setBackgroundColor(const gfx::Color& color) {
    if (color == backgroundColor_) return;
    recordChange("backgroundColor", backgroundColor_, color);
    backgroundColor_ = color;
    displayChanged();
}

// Setters made with this macro skip recordChange, so these properties change at once even inside
// animation blocks.
#define KIT_SETTER(Name, member, Type) \
    void View::Name(Type value) {      \
        if (member == value) return;   \
        member = value;                \
        displayChanged();              \
    }
KIT_SETTER(setClipsToBounds, clipsToBounds_, bool)
KIT_SETTER(setCornerRadius, cornerRadius_, double)
KIT_SETTER(setBorderWidth, borderWidth_, double)
KIT_SETTER(setBorderColor, borderColor_, const gfx::Color&)
KIT_SETTER(setShadowColor, shadowColor_, const gfx::Color&)
KIT_SETTER(setShadowOffset, shadowOffset_, gfx::Size)
KIT_SETTER(setShadowOpacity, shadowOpacity_, double)
KIT_SETTER(setShadowRadius, shadowRadius_, double)
KIT_SETTER(setContentMode, contentMode_, ContentMode)
#undef KIT_SETTER

void View::setShadowPath(std::optional<gfx::Rect> path) {
    // No equality test here: every call bumps the display generation.
    shadowPath_ = path;
    displayChanged();
}

View* View::viewWithTag(int tag) {
    // Searches depth first, self before subviews, in subview order. Since tags default to 0,
    // viewWithTag(0) usually returns this view.
    if (tag_ == tag) return this;
    for (auto& sub : subviews_) {
        if (auto found = sub->viewWithTag(tag)) return found;
    }
    return nullptr;
}

// Tree ----------------------------------------------------------------------

Window* View::window() const {
    const View* top = root();
    // Null when the top of the tree is not a Window.
    return dynamic_cast<Window*>(const_cast<View*>(top));
}

const View* View::root() const {
    const View* v = this;
    while (v->superview_) v = v->superview_;
    return v;
}

void View::attach(const std::shared_ptr<View>& view, size_t index) {
    // Rejects null, the view itself and any ancestor of this view, since inserting any of these
    // would make a cycle.
    if (!view || view.get() == this || isDescendantOf(view.get())) return;
    // keep holds the view alive while its old superview drops its own reference during removal.
    auto keep = view;
    Window* oldWindow = view->window();
    if (view->superview_ == this) {
        auto it = std::find(subviews_.begin(), subviews_.end(), view);
        size_t old = size_t(it - subviews_.begin());
        subviews_.erase(it);
        // Erasing shifts the later indexes down. With [A,B,C], inserting A above B asks for index
        // 2, which becomes 1 and gives [B,A,C].
        if (index > old) --index;
        subviews_.insert(subviews_.begin() + std::min(index, subviews_.size()), view);
        displayChanged();
        return;
    }
    // Removal from the old parent runs first, so its callbacks fire before this view's own.
    if (view->superview_) view->removeFromSuperview();
    view->willMoveToSuperview(this);
    subviews_.insert(subviews_.begin() + std::min(index, subviews_.size()), view);
    view->superview_ = this;
    view->setNeedsLayout();
    displayChanged();
    didAddSubview(view.get());
    view->didMoveToSuperview();
    // oldWindow was taken before any removal, so window callbacks fire only when the window really
    // changed.
    if (view->window() != oldWindow) view->notifyMovedToWindow();
}

void View::addSubview(const std::shared_ptr<View>& view) {
    attach(view, subviews_.size());
}

void View::insertSubview(const std::shared_ptr<View>& view, size_t index) {
    attach(view, index);
}

void View::insertSubviewBelow(const std::shared_ptr<View>& view, const View* sibling) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](auto& s) { return s.get() == sibling; });
    // When the sibling is not found, the view goes to the front.
    attach(view, it == subviews_.end() ? subviews_.size() : size_t(it - subviews_.begin()));
}

void View::insertSubviewAbove(const std::shared_ptr<View>& view, const View* sibling) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](auto& s) { return s.get() == sibling; });
    attach(view, it == subviews_.end() ? subviews_.size() : size_t(it - subviews_.begin()) + 1);
}

void View::removeFromSuperview() {
    View* parent = superview_;
    if (!parent) return;
    // This view may be held only by the parent's vector, which is erased below; sharedSelf keeps
    // it alive until the end.
    auto keep = sharedSelf();
    // Editing ends while the view is still in the tree, so the responder can resign normally.
    endEditing(true);
    Window* oldWindow = window();
    parent->willRemoveSubview(this);
    willMoveToSuperview(nullptr);
    auto it = std::find_if(parent->subviews_.begin(), parent->subviews_.end(),
                           [&](auto& s) { return s.get() == this; });
    if (it != parent->subviews_.end()) parent->subviews_.erase(it);
    superview_ = nullptr;
    displayChanged();
    didMoveToSuperview();
    if (oldWindow) notifyMovedToWindow();
}

void View::notifyMovedToWindow() {
    didMoveToWindow();
    if (observer_) observer_->didMoveToWindow(*this);
    // Walks a copy of the subviews, since a didMoveToWindow callback may add or remove subviews.
    for (auto& sub : std::vector<std::shared_ptr<View>>(subviews_)) sub->notifyMovedToWindow();
}

void View::bringSubviewToFront(const View* view) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](auto& s) { return s.get() == view; });
    if (it == subviews_.end()) return;
    auto keep = *it;
    subviews_.erase(it);
    // The end of the vector is the front: it is drawn last and hit-tested first.
    subviews_.push_back(keep);
    displayChanged();
}

void View::sendSubviewToBack(const View* view) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](auto& s) { return s.get() == view; });
    if (it == subviews_.end()) return;
    auto keep = *it;
    subviews_.erase(it);
    subviews_.insert(subviews_.begin(), keep);
    displayChanged();
}

void View::exchangeSubviews(size_t first, size_t second) {
    // Out-of-range indexes are ignored.
    if (first >= subviews_.size() || second >= subviews_.size()) return;
    std::swap(subviews_[first], subviews_[second]);
    displayChanged();
}

bool View::isDescendantOf(const View* view) const {
    // Starts at this view, so a view counts as its own descendant.
    for (const View* v = this; v; v = v->superview_) {
        if (v == view) return true;
    }
    return false;
}

// Input ---------------------------------------------------------------------

View* View::hitTest(gfx::Point point) {
    // Views whose alpha is below 0.01 count as transparent.
    if (hidden_ || !acceptsTouches() || alpha_ < 0.01 || interactionBlockedByAnimation()) return nullptr;
    if (!pointInside(point)) return nullptr;
    // Subviews are tried front to back, with the point converted into each one's coordinates.
    // Parts of a subview outside this view's bounds never get touches, since pointInside failed
    // first.
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
        auto sub = *it;
        if (auto hit = sub->hitTest(sub->pointFromSuperview(point))) return hit;
    }
    return this;
}

bool View::pointInside(gfx::Point point) const {
    return bounds_.contains(point);
}

void View::addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer) {
    if (!recognizer) return;
    // A recognizer belongs to one view at a time, so it is taken off its previous view first. A
    // second add to the same view is ignored.
    if (recognizer->view_ && recognizer->view_ != this)
        recognizer->view_->removeGestureRecognizer(recognizer.get());
    if (std::find(recognizers_.begin(), recognizers_.end(), recognizer) != recognizers_.end()) return;
    recognizers_.push_back(recognizer);
    recognizer->view_ = this;
}

void View::removeGestureRecognizer(const GestureRecognizer* recognizer) {
    auto it = std::find_if(recognizers_.begin(), recognizers_.end(),
                           [&](auto& r) { return r.get() == recognizer; });
    if (it == recognizers_.end()) return;
    (*it)->view_ = nullptr;
    recognizers_.erase(it);
}

bool View::endEditing(bool force) {
    auto* current = dynamic_cast<View*>(Responder::firstResponder());
    // Returns true when nothing inside this view is editing.
    if (!current || !current->isDescendantOf(this)) return true;
    // force does not stop a refusal; it only makes the result true even when the responder would
    // not resign.
    return current->resignFirstResponder() || force;
}

Responder* View::nextResponder() const {
    if (nextResponderOverride_) return nextResponderOverride_;
    return superview_;
}

// Layout --------------------------------------------------------------------

void View::setNeedsLayout() {
    needsLayout_ = true;
}

void View::layoutIfNeeded() {
    if (needsLayout_) {
        // The flag is cleared before layoutSubviews, so a setNeedsLayout made inside it survives
        // for the next pass.
        needsLayout_ = false;
        if (observer_) observer_->willLayoutSubviews(*this);
        layoutSubviews();
        if (observer_) observer_->didLayoutSubviews(*this);
        displayChanged();
    }
    // Subviews are laid out after their parent, so frames the parent sets are handled in the same
    // pass. A copy is walked in case layout changes the list.
    for (auto& sub : std::vector<std::shared_ptr<View>>(subviews_)) sub->layoutIfNeeded();
}

void View::sizeToFit() {
    const gfx::Size fit = sizeThatFits(bounds_.size);
    const gfx::Rect f = frame();
    // Keeps the frame's top-left corner and sets its size to the fitting size.
    setFrame({f.origin, fit});
}

void View::resizeSubviews(gfx::Size oldSize) {
    if (!autoresizesSubviews_) return;
    // Walks a copy, since autoresizing can run subviews' setters and callbacks.
    for (auto& sub : std::vector<std::shared_ptr<View>>(subviews_))
        sub->applyAutoresizing(oldSize, bounds_.size);
}

namespace {

// Shares `delta` among the flexible parts in proportion to their sizes.
void distribute(double delta, bool flexA, double& a, bool flexB, double& b, bool flexC, double& c) {
    const int count = int(flexA) + int(flexB) + int(flexC);
    if (count == 0 || delta == 0) return;
    const double total = (flexA ? a : 0) + (flexB ? b : 0) + (flexC ? c : 0);
    // For delta 30 with a flexible left of 10 and a flexible width of 50, the total is 60, so left
    // grows by 5 and width by 25. If the flexible parts sum to 0, the delta is split evenly.
    auto share = [&](double part) { return total > 0 ? delta * part / total : delta / count; };
    const double da = flexA ? share(a) : 0, db = flexB ? share(b) : 0, dc = flexC ? share(c) : 0;
    a += da, b += db, c += dc;
}

}  // namespace

void View::applyAutoresizing(gfx::Size oldSuper, gfx::Size newSuper) {
    const unsigned m = autoresizingMask_;
    if (m == AutoresizingNone) return;
    gfx::Rect f = frame();
    // The right margin is measured against the old superview width. With old width 320, x 20 and
    // width 280, the right margin is 20. Making only the width flexible and growing to 400 gives a
    // width of 360.
    double left = f.origin.x, width = f.size.width, right = oldSuper.width - f.origin.x - f.size.width;
    distribute(newSuper.width - oldSuper.width, m & FlexibleLeftMargin, left, m & FlexibleWidth, width,
               m & FlexibleRightMargin, right);
    double top = f.origin.y, height = f.size.height, bottom = oldSuper.height - f.origin.y - f.size.height;
    distribute(newSuper.height - oldSuper.height, m & FlexibleTopMargin, top, m & FlexibleHeight, height,
               m & FlexibleBottomMargin, bottom);
    // A shrinking superview can push width or height below zero, so both are clamped.
    setFrame({left, top, std::max(0.0, width), std::max(0.0, height)});
}

void View::setNeedsDisplay() {
    displayChanged();
}

// Conversion ----------------------------------------------------------------

gfx::Point View::pointToSuperview(gfx::Point p) const {
    // Maps a point around the bounds centre through the transform onto center. With bounds
    // (0,0,100,40), center (200,100) and the identity transform, (0,0) maps to (150,80). A bounds
    // origin shifts the anchor, which is how scrolling moves content.
    const gfx::Point anchor{bounds_.origin.x + bounds_.size.width / 2,
                            bounds_.origin.y + bounds_.size.height / 2};
    return transform_.apply(p - anchor) + center_;
}

gfx::Point View::pointFromSuperview(gfx::Point p) const {
    const gfx::Point anchor{bounds_.origin.x + bounds_.size.width / 2,
                            bounds_.origin.y + bounds_.size.height / 2};
    return transform_.inverted().apply(p - center_) + anchor;
}

gfx::Point View::toRootSpace(gfx::Point p) const {
    // The root's own center and transform are applied too. Both conversions pass through the same
    // root, so that step cancels out.
    for (const View* v = this; v; v = v->superview_) p = v->pointToSuperview(p);
    return p;
}

gfx::Point View::fromRootSpace(gfx::Point p) const {
    std::vector<const View*> chain;
    for (const View* v = this; v; v = v->superview_) chain.push_back(v);
    // Undoes each view's mapping from the root downward, the reverse of toRootSpace.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) p = (*it)->pointFromSuperview(p);
    return p;
}

gfx::Point View::convertPoint(gfx::Point point, const View* to) const {
    // A null target means the root of this view's tree, which is the window when there is one.
    const View* target = to ? to : root();
    return target->fromRootSpace(toRootSpace(point));
}

gfx::Point View::convertPointFrom(gfx::Point point, const View* from) const {
    const View* source = from ? from : root();
    return fromRootSpace(source->toRootSpace(point));
}

namespace {

template <class F>
gfx::Rect convertCorners(const gfx::Rect& r, F&& f) {
    // Converts the four corners and takes their bounding box, so a rotated rect grows. For
    // example, a 10x10 rect turned 45° becomes about 14.1x14.1.
    const gfx::Point p[4] = {f(gfx::Point{r.minX(), r.minY()}), f(gfx::Point{r.maxX(), r.minY()}),
                             f(gfx::Point{r.minX(), r.maxY()}), f(gfx::Point{r.maxX(), r.maxY()})};
    double x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (auto& q : p)
        x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

gfx::Rect View::convertRect(const gfx::Rect& rect, const View* to) const {
    return convertCorners(rect, [&](gfx::Point p) { return convertPoint(p, to); });
}

gfx::Rect View::convertRectFrom(const gfx::Rect& rect, const View* from) const {
    return convertCorners(rect, [&](gfx::Point p) { return convertPointFrom(p, from); });
}

// Layer animations ------------------------------------------------------------

PresentationState View::modelState() const {
    return {alpha_, center_, bounds_, transform_, backgroundColor_};
}

PresentationState View::presentationState() const {
    const PresentationState model = modelState();
    PresentationState state = model;
    if (animations_.empty()) return state;
    const double now = base::RunLoop::main().now();
    // Each animation starts from the model values and writes over state in the order added, so
    // later animations override earlier ones.
    for (const auto& running : animations_) running.animation->applyAt(now - running.start, model, state);
    return state;
}

void View::addAnimation(const std::shared_ptr<LayerAnimation>& animation, const std::string& key) {
    if (!animation) return;
    RunningAnimation running;
    // An empty key gets a fresh key, unique on this view, from the per-view counter.
    running.key = key.empty() ? "animation-" + std::to_string(++keyCounter_) : key;
    running.animation = animation;
    addRunningAnimation(std::move(running));
}

void View::addRunningAnimation(RunningAnimation running) {
    auto same =
        std::find_if(animations_.begin(), animations_.end(), [&](auto& r) { return r.key == running.key; });
    // An animation under the same key is stopped as unfinished, and its handler gets false later.
    if (same != animations_.end()) {
        RunningAnimation old = std::move(*same);
        animations_.erase(same);
        stopRunning(old, false);
    }
    const auto& animation = running.animation;
    // Elapsed time counts from the animation's begin time, not from now.
    running.start = base::RunLoop::main().now() + animation->beginTime();
    const double active = animation->activeDuration();
    // An infinite active duration gets no timer and runs until it is removed.
    if (std::isfinite(active)) {
        // The timer holds only weak pointers, so a pending end never keeps the view or the
        // animation alive.
        std::weak_ptr<View> weakSelf = weak_from_this();
        std::weak_ptr<LayerAnimation> weakAnimation = animation;
        running.endTimer = base::Timer::schedule(animation->beginTime() + std::max(0.0, active), false,
                                                 [weakSelf, weakAnimation](base::Timer&) {
                                                     auto self = weakSelf.lock();
                                                     auto animation = weakAnimation.lock();
                                                     if (self && animation) self->endAnimation(animation);
                                                 });
    }
    ++runningAnimations_;
    animations_.push_back(std::move(running));
    displayChanged();
}

void View::endAnimation(const std::shared_ptr<LayerAnimation>& animation) {
    auto it = std::find_if(animations_.begin(), animations_.end(),
                           [&](auto& r) { return r.animation == animation; });
    // The ended flag keeps the running count from being decremented twice.
    if (it == animations_.end() || it->ended) return;
    it->ended = true;
    it->endTimer.reset();
    --runningAnimations_;
    // An animation that is not removed stays listed, so presentationState keeps applying it.
    // Because it is marked ended, it no longer blocks touches.
    if (animation->isRemovedOnCompletion()) animations_.erase(it);
    displayChanged();
    // A natural end calls the handler at once with true.
    if (auto& handler = animation->stopHandler()) handler(true);
}

void View::stopRunning(RunningAnimation& running, bool finished) {
    // The timer is invalidated so it cannot end the animation after removal.
    if (running.endTimer) running.endTimer->invalidate();
    running.endTimer.reset();
    // An animation that already ended and was kept has been counted out already, so only its timer
    // is cleared.
    if (running.ended) return;
    running.ended = true;
    --runningAnimations_;
    displayChanged();
    // Later, never inside the call that replaced it: the caller may be
    // half-way through changing the very values the handler reads.
    if (auto handler = running.animation->stopHandler()) {
        base::mainQueue().async([handler, finished] { handler(finished); });
    }
}

void View::removeAnimation(const std::string& key) {
    auto it = std::find_if(animations_.begin(), animations_.end(), [&](auto& r) { return r.key == key; });
    if (it == animations_.end()) return;
    RunningAnimation old = std::move(*it);
    animations_.erase(it);
    stopRunning(old, false);
}

void View::removeAllAnimations() {
    // The list is emptied before any animation stops, so lookups made meanwhile find none.
    auto all = std::exchange(animations_, {});
    for (auto& running : all) stopRunning(running, false);
}

std::shared_ptr<LayerAnimation> View::animationForKey(const std::string& key) const {
    for (auto& running : animations_) {
        if (running.key == key) return running.animation;
    }
    return nullptr;
}

std::vector<std::string> View::animationKeys() const {
    std::vector<std::string> keys;
    for (auto& running : animations_) keys.push_back(running.key);
    return keys;
}

bool View::interactionBlockedByAnimation() const {
    return std::any_of(animations_.begin(), animations_.end(),
                       [](auto& r) { return r.blocksInteraction && !r.ended; });
}

}  // namespace kit
