#pragma once
// Layer animations: what the renderer interpolates while model values stay
// where the code put them. Block animations (View::animate) are built from
// the same pieces, one BasicAnimation per changed property.

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "gfx/Color.h"
#include "gfx/Geometry.h"

namespace kit {

using AnimValue = std::variant<double, gfx::Point, gfx::Size, gfx::Rect, gfx::AffineTransform, gfx::Color>;

// Interpolates between two values of the same kind; mismatched kinds jump.
AnimValue interpolate(const AnimValue& from, const AnimValue& to, double progress);

// A cubic Bézier easing from (0,0) to (1,1).
class TimingFunction {
  public:
    static TimingFunction linear() { return {0, 0, 1, 1}; }
    static TimingFunction easeIn() { return {0.42, 0, 1, 1}; }
    static TimingFunction easeOut() { return {0, 0, 0.58, 1}; }
    static TimingFunction easeInEaseOut() { return {0.42, 0, 0.58, 1}; }
    static TimingFunction defaultCurve() { return {0.25, 0.1, 0.25, 1}; }

    TimingFunction(double x1, double y1, double x2, double y2) : x1_(x1), y1_(y1), x2_(x2), y2_(y2) {}
    double apply(double progress) const;

  private:
    double x1_, y1_, x2_, y2_;
};

enum class FillMode { Removed, Forwards, Backwards, Both };

// The presentation values one view shows at an instant.
struct PresentationState {
    double alpha = 1;
    gfx::Point center;
    gfx::Rect bounds;
    gfx::AffineTransform transform;
    gfx::Color backgroundColor = gfx::Color::clear();
};

class LayerAnimation {
  public:
    static constexpr double repeatForever = std::numeric_limits<double>::infinity();

    virtual ~LayerAnimation() = default;

    double duration() const { return duration_; }
    void setDuration(double seconds) { duration_ = seconds; }
    // Start offset in seconds from the moment the animation is added.
    double beginTime() const { return beginTime_; }
    void setBeginTime(double seconds) { beginTime_ = seconds; }
    double repeatCount() const { return repeatCount_; }
    void setRepeatCount(double count) { repeatCount_ = count; }
    bool autoreverses() const { return autoreverses_; }
    void setAutoreverses(bool on) { autoreverses_ = on; }
    bool isRemovedOnCompletion() const { return removedOnCompletion_; }
    void setRemovedOnCompletion(bool removed) { removedOnCompletion_ = removed; }
    FillMode fillMode() const { return fillMode_; }
    void setFillMode(FillMode mode) { fillMode_ = mode; }
    const TimingFunction& timingFunction() const { return timing_; }
    void setTimingFunction(TimingFunction timing) { timing_ = timing; }

    // Called once when the animation stops: finished is false when it was
    // removed or replaced before its end. Capture weak pointers only.
    using StopHandler = std::function<void(bool finished)>;
    void setStopHandler(StopHandler handler) { stopHandler_ = std::move(handler); }
    const StopHandler& stopHandler() const { return stopHandler_; }

    // Whole active time including repeats; infinite when repeating for ever.
    double activeDuration() const;

    // Applies the animation at `localTime` seconds after its begin onto
    // `state`, taking `model` as the values the view holds. Returns false
    // when nothing applies at that time (before a delay without backwards
    // fill, or after the end without forwards fill).
    bool applyAt(double localTime, const PresentationState& model, PresentationState& state) const;

    // Which presentation value it touches, for replacing and for the renderer.
    virtual bool touches(const std::string& property) const = 0;

  protected:
    // `progress` 0..1 of one cycle, before the timing function.
    virtual void applyProgress(double progress, const PresentationState& model,
                               PresentationState& state) const = 0;
    friend class AnimationGroup;

  private:
    double duration_ = 0.25;
    double beginTime_ = 0;
    double repeatCount_ = 0;
    bool autoreverses_ = false;
    bool removedOnCompletion_ = true;
    FillMode fillMode_ = FillMode::Removed;
    TimingFunction timing_ = TimingFunction::linear();
    StopHandler stopHandler_;
};

// Key paths: "opacity", "position", "bounds", "bounds.size", "transform",
// "transform.scale", "transform.rotation.z" (also "transform.rotation"),
// "backgroundColor".
class PropertyAnimation : public LayerAnimation {
  public:
    explicit PropertyAnimation(std::string keyPath) : keyPath_(std::move(keyPath)) {}
    const std::string& keyPath() const { return keyPath_; }
    bool touches(const std::string& property) const override;

  protected:
    AnimValue modelValue(const PresentationState& model) const;
    void store(const AnimValue& value, const PresentationState& model, PresentationState& state) const;

  private:
    std::string keyPath_;
};

class BasicAnimation : public PropertyAnimation {
  public:
    using PropertyAnimation::PropertyAnimation;
    static std::shared_ptr<BasicAnimation> make(std::string keyPath, AnimValue from, AnimValue to,
                                                double duration);

    // A missing end uses the model value.
    void setFromValue(AnimValue value) { from_ = std::move(value); }
    void setToValue(AnimValue value) { to_ = std::move(value); }
    const std::optional<AnimValue>& fromValue() const { return from_; }
    const std::optional<AnimValue>& toValue() const { return to_; }

  protected:
    void applyProgress(double progress, const PresentationState& model,
                       PresentationState& state) const override;

  private:
    std::optional<AnimValue> from_;
    std::optional<AnimValue> to_;
};

class KeyframeAnimation : public PropertyAnimation {
  public:
    using PropertyAnimation::PropertyAnimation;

    void setValues(std::vector<AnimValue> values) { values_ = std::move(values); }
    // 0..1, one per value, rising; empty spreads the values evenly.
    void setKeyTimes(std::vector<double> keyTimes) { keyTimes_ = std::move(keyTimes); }
    // One per segment (values - 1); empty means linear segments.
    void setTimingFunctions(std::vector<TimingFunction> functions) { functions_ = std::move(functions); }
    const std::vector<AnimValue>& values() const { return values_; }
    const std::vector<double>& keyTimes() const { return keyTimes_; }

  protected:
    void applyProgress(double progress, const PresentationState& model,
                       PresentationState& state) const override;

  private:
    std::vector<AnimValue> values_;
    std::vector<double> keyTimes_;
    std::vector<TimingFunction> functions_;
};

// Runs its members on its own time line; a member outlasting the group is cut.
class AnimationGroup : public LayerAnimation {
  public:
    void setAnimations(std::vector<std::shared_ptr<LayerAnimation>> animations) {
        animations_ = std::move(animations);
    }
    const std::vector<std::shared_ptr<LayerAnimation>>& animations() const { return animations_; }
    bool touches(const std::string& property) const override;

  protected:
    void applyProgress(double progress, const PresentationState& model,
                       PresentationState& state) const override;

  private:
    std::vector<std::shared_ptr<LayerAnimation>> animations_;
};

}  // namespace kit
