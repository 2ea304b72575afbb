#pragma once
// The view tree: rectangles in points that draw themselves and take
// touches.
//
// Ownership, for this whole folder: views are owned by std::shared_ptr and
// made with std::make_shared. A superview holds its subviews; a subview
// knows its superview by a plain pointer that removal clears. Everything a
// view or control only refers to (delegates, data sources, action targets)
// is held as std::weak_ptr, so a screen that owns a view and is its delegate
// makes no cycle; closures handed to views (actions, animation completions)
// capture weak pointers to their owners, never a bare `this`.
//
// Model values (frame, alpha, transform, ...) change at once, also inside an
// animation; the renderer draws the presentation values that running
// animations compute from them.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gfx/Color.h"
#include "gfx/Geometry.h"
#include "kit/Animation.h"
#include "kit/Responder.h"

namespace gfx {
class Context;
}
namespace base {
class Timer;
}

namespace kit {

class Window;
class GestureRecognizer;
class View;

// Told around a view's layoutSubviews and when it enters or leaves a window
// (a view controller watches its root view this way).
class ViewObserver {
  public:
    virtual ~ViewObserver() = default;
    virtual void willLayoutSubviews(View& view) = 0;
    virtual void didLayoutSubviews(View& view) = 0;
    virtual void didMoveToWindow(View& view) = 0;
};

enum Autoresizing : unsigned {
    AutoresizingNone = 0,
    FlexibleLeftMargin = 1 << 0,
    FlexibleWidth = 1 << 1,
    FlexibleRightMargin = 1 << 2,
    FlexibleTopMargin = 1 << 3,
    FlexibleHeight = 1 << 4,
    FlexibleBottomMargin = 1 << 5,
};

enum class ContentMode {
    ScaleToFill,
    AspectFit,
    AspectFill,
    Redraw,
    Center,
    Top,
    Bottom,
    Left,
    Right,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
};

// Where an image or content of `content` size goes inside `bounds`.
gfx::Rect contentRect(ContentMode mode, gfx::Size content, const gfx::Rect& bounds);

enum AnimationOption : unsigned {
    AnimationLayoutSubviews = 1 << 0,
    AnimationAllowUserInteraction = 1 << 1,
    AnimationBeginFromCurrentState = 1 << 2,
    AnimationRepeat = 1 << 3,
    AnimationAutoreverse = 1 << 4,
    AnimationCurveEaseInOut = 0 << 16,
    AnimationCurveEaseIn = 1 << 16,
    AnimationCurveEaseOut = 2 << 16,
    AnimationCurveLinear = 3 << 16,
    AnimationTransitionNone = 0 << 20,
    AnimationTransitionFlipFromLeft = 1 << 20,
    AnimationTransitionFlipFromRight = 2 << 20,
    AnimationTransitionCrossDissolve = 5 << 20,
};

class View : public Responder, public std::enable_shared_from_this<View> {
  public:
    explicit View(const gfx::Rect& frame = {});
    ~View() override;
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // Geometry. The frame is derived from center, bounds and transform.
    gfx::Rect frame() const;
    void setFrame(const gfx::Rect& frame);
    const gfx::Rect& bounds() const { return bounds_; }
    void setBounds(const gfx::Rect& bounds);
    gfx::Point center() const { return center_; }
    void setCenter(gfx::Point center);
    const gfx::AffineTransform& transform() const { return transform_; }
    void setTransform(const gfx::AffineTransform& transform);

    // Appearance.
    double alpha() const { return alpha_; }
    void setAlpha(double alpha);
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden);
    const gfx::Color& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const gfx::Color& color);
    bool clipsToBounds() const { return clipsToBounds_; }
    void setClipsToBounds(bool clips);
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius);
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double width);
    const gfx::Color& borderColor() const { return borderColor_; }
    void setBorderColor(const gfx::Color& color);
    const gfx::Color& shadowColor() const { return shadowColor_; }
    void setShadowColor(const gfx::Color& color);
    gfx::Size shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(gfx::Size offset);
    double shadowOpacity() const { return shadowOpacity_; }
    void setShadowOpacity(double opacity);
    double shadowRadius() const { return shadowRadius_; }
    void setShadowRadius(double radius);
    // The shadow's shape in bounds coordinates; none means the bounds.
    const std::optional<gfx::Rect>& shadowPath() const { return shadowPath_; }
    void setShadowPath(std::optional<gfx::Rect> path);
    ContentMode contentMode() const { return contentMode_; }
    void setContentMode(ContentMode mode);

    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    // This view or the first descendant (depth first) with the tag.
    View* viewWithTag(int tag);

    // The tree.
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    View* superview() const { return superview_; }
    Window* window() const;
    void addSubview(const std::shared_ptr<View>& view);
    void insertSubview(const std::shared_ptr<View>& view, size_t index);
    void insertSubviewBelow(const std::shared_ptr<View>& view, const View* sibling);
    void insertSubviewAbove(const std::shared_ptr<View>& view, const View* sibling);
    void removeFromSuperview();
    void bringSubviewToFront(const View* view);
    void sendSubviewToBack(const View* view);
    void exchangeSubviews(size_t first, size_t second);
    bool isDescendantOf(const View* view) const;
    std::shared_ptr<View> sharedSelf() { return weak_from_this().lock(); }

    // The text a person reads on this view (a label's text, a button's
    // title), for finding views; empty for views without text.
    virtual std::string displayedText() const { return {}; }

    // Input.
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
    // `point` in this view's coordinates. Hidden, (nearly) transparent and
    // non-interactive views, and views in an animation that does not allow
    // interaction, are never hit.
    virtual View* hitTest(gfx::Point point);
    virtual bool pointInside(gfx::Point point) const;
    void addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
    void removeGestureRecognizer(const GestureRecognizer* recognizer);
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return recognizers_; }
    // Asked before a recognizer seeing this view's touches begins.
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) { return true; }
    // The window host turns the wheel into this call on the view under the
    // pointer and its superviews until one answers true (scroll views do).
    virtual bool scrollByWheel(gfx::Point delta) { return false; }
    // Resigns the first responder when it is this view or inside it.
    bool endEditing(bool force);
    Responder* nextResponder() const override;
    // A controller that stands between this view and its superview in the responder chain.
    void setNextResponderOverride(Responder* responder) { nextResponderOverride_ = responder; }

    // Layout.
    unsigned autoresizingMask() const { return autoresizingMask_; }
    void setAutoresizingMask(unsigned mask) { autoresizingMask_ = mask; }
    bool autoresizesSubviews() const { return autoresizesSubviews_; }
    void setAutoresizesSubviews(bool on) { autoresizesSubviews_ = on; }
    void setNeedsLayout();
    bool needsLayout() const { return needsLayout_; }
    void layoutIfNeeded();
    virtual void layoutSubviews() {}
    // Not owned: the observer clears itself before it goes.
    void setObserver(ViewObserver* observer) { observer_ = observer; }
    virtual gfx::Size sizeThatFits(gfx::Size size) const { return bounds_.size; }
    void sizeToFit();

    // Drawing: the renderer paints shadow, background colour and border;
    // draw() paints the content over the background, in bounds coordinates.
    void setNeedsDisplay();
    virtual void draw(gfx::Context& context) {}

    // Coordinate conversion; a null view means this view's window (or the
    // root of its tree when it is in none).
    gfx::Point convertPoint(gfx::Point point, const View* to) const;
    gfx::Point convertPointFrom(gfx::Point point, const View* from) const;
    gfx::Rect convertRect(const gfx::Rect& rect, const View* to) const;
    gfx::Rect convertRectFrom(const gfx::Rect& rect, const View* from) const;
    // To and from the superview's bounds coordinates.
    gfx::Point pointToSuperview(gfx::Point point) const;
    gfx::Point pointFromSuperview(gfx::Point point) const;

    // Block animations: property changes made inside `animations` animate
    // from their old value over `duration` after `delay`; completion runs on
    // the run loop once every change has ended, with finished false when a
    // later animation of the same property took over.
    using Completion = std::function<void(bool finished)>;
    static void animate(double duration, const std::function<void()>& animations, Completion completion = {});
    static void animate(double duration, double delay, unsigned options,
                        const std::function<void()>& animations, Completion completion = {});
    // Puts `to` in place of `from` (same superview, same index) with a flip or
    // cross-dissolve; completion runs when it has ended.
    static void transition(const std::shared_ptr<View>& from, const std::shared_ptr<View>& to,
                           double duration, unsigned options, Completion completion = {});
    // The global switch: off, changes are immediate and completions run at the next turn.
    static void setAnimationsEnabled(bool enabled);
    static bool areAnimationsEnabled();
    static void performWithoutAnimation(const std::function<void()>& changes);

    // Layer animations (not changing model values). An empty key makes a
    // new one; an animation under an existing key replaces it.
    void addAnimation(const std::shared_ptr<LayerAnimation>& animation, const std::string& key = {});
    void removeAnimation(const std::string& key);
    void removeAllAnimations();
    std::shared_ptr<LayerAnimation> animationForKey(const std::string& key) const;
    std::vector<std::string> animationKeys() const;

    // What the renderer shows now: model values with running animations applied.
    PresentationState presentationState() const;
    PresentationState modelState() const;

    // Flip and dissolve transitions this view hosts, for the renderer.
    struct Transition {
        std::shared_ptr<View> from;
        std::weak_ptr<View> to;
        double start = 0;
        double duration = 0;
        unsigned kind = 0;
    };
    const std::vector<Transition>& transitions() const { return transitions_; }

    // Counts every visible change anywhere; the window host redraws when it moved.
    static std::uint64_t displayGeneration() { return displayGeneration_; }
    static void setNeedsDisplayEverywhere() { ++displayGeneration_; }
    // Animations that have not reached their end (the host keeps drawing while any run).
    static int runningAnimationCount() { return runningAnimations_; }

  protected:
    virtual void willMoveToSuperview(View* newSuperview) {}
    virtual void didMoveToSuperview() {}
    virtual void didMoveToWindow() {}
    virtual void didAddSubview(View* subview) {}
    virtual void willRemoveSubview(View* subview) {}
    // Controls refuse touches while disabled.
    virtual bool acceptsTouches() const { return userInteractionEnabled_; }
    virtual void hiddenDidChange() {}
    static void displayChanged() { ++displayGeneration_; }

  private:
    struct RunningAnimation {
        std::string key;
        std::shared_ptr<LayerAnimation> animation;
        double start = 0;
        std::shared_ptr<base::Timer> endTimer;
        bool blocksInteraction = false;
        bool ended = false;
    };
    friend class AnimationTransaction;

    void recordChange(const char* property, AnimValue from, AnimValue to);
    void addRunningAnimation(RunningAnimation running);
    void endAnimation(const std::shared_ptr<LayerAnimation>& animation);
    void stopRunning(RunningAnimation& running, bool finished);
    bool interactionBlockedByAnimation() const;
    void resizeSubviews(gfx::Size oldSize);
    void applyAutoresizing(gfx::Size oldSuperSize, gfx::Size newSuperSize);
    void attach(const std::shared_ptr<View>& view, size_t index);
    void notifyMovedToWindow();
    gfx::Point toRootSpace(gfx::Point point) const;
    gfx::Point fromRootSpace(gfx::Point point) const;
    const View* root() const;

    gfx::Point center_;
    gfx::Rect bounds_;
    gfx::AffineTransform transform_;
    double alpha_ = 1;
    bool hidden_ = false;
    gfx::Color backgroundColor_ = gfx::Color::clear();
    bool clipsToBounds_ = false;
    double cornerRadius_ = 0;
    double borderWidth_ = 0;
    gfx::Color borderColor_ = gfx::Color::black();
    gfx::Color shadowColor_ = gfx::Color::black();
    gfx::Size shadowOffset_{0, -3};
    double shadowOpacity_ = 0;
    double shadowRadius_ = 3;
    std::optional<gfx::Rect> shadowPath_;
    ContentMode contentMode_ = ContentMode::ScaleToFill;
    int tag_ = 0;
    bool userInteractionEnabled_ = true;
    unsigned autoresizingMask_ = AutoresizingNone;
    bool autoresizesSubviews_ = true;
    bool needsLayout_ = true;
    View* superview_ = nullptr;
    Responder* nextResponderOverride_ = nullptr;
    ViewObserver* observer_ = nullptr;
    std::vector<std::shared_ptr<View>> subviews_;
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
    std::vector<RunningAnimation> animations_;
    std::vector<Transition> transitions_;
    int keyCounter_ = 0;

    static inline std::uint64_t displayGeneration_ = 1;
    static inline int runningAnimations_ = 0;
};

}  // namespace kit
