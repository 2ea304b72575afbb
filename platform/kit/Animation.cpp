/*
 * Turns time into values for layer animations. LayerAnimation::applyAt maps a local time to a
 * progress using duration, repeats, autoreverse and fill mode, eases it with TimingFunction, and
 * hands it to applyProgress. Basic and keyframe animations pick the two values around that
 * progress, blend them with interpolate, and PropertyAnimation::store writes the result into the
 * matching PresentationState field. A group rescales its progress to time and runs each member's
 * applyAt with the member's begin offset.
 */
#include "kit/Animation.h"

#include <algorithm>

namespace kit {

namespace {

// t = 0 gives a and t = 1 gives b; nothing clamps t, so values outside 0…1 extrapolate.
double mix(double a, double b, double t) {
    return a + (b - a) * t;
}

struct Decomposed {
    double sx, sy, angle, tx, ty;
};

// Scale, then rotation, then translation; only for transforms without shear.
std::optional<Decomposed> decompose(const gfx::AffineTransform& m) {
    // The first two columns must be perpendicular; their dot product is zero only without shear.
    if (std::abs(m.a * m.c + m.b * m.d) > 1e-9) return std::nullopt;
    double sx = std::hypot(m.a, m.b);
    if (sx == 0) return std::nullopt;
    // Dividing the determinant by sx keeps a mirror in sy: scaling(2, -1) gives sx 2, sy -1, angle
    // 0.
    double sy = m.determinant() / sx;
    return Decomposed{sx, sy, std::atan2(m.b, m.a), m.tx, m.ty};
}

// Blending scale, angle and translation separately keeps a rotation turning: identity to a half
// turn gives a quarter turn at t = 0.5, where blending entries would give the all-zero matrix.
// Sheared ends fall back to entry-by-entry blending.
gfx::AffineTransform mixTransforms(const gfx::AffineTransform& from, const gfx::AffineTransform& to,
                                   double t) {
    auto a = decompose(from), b = decompose(to);
    // A scale of zero has no angle: borrow the other end's.
    if (!a && b && from.a == 0 && from.b == 0 && from.c == 0 && from.d == 0)
        a = Decomposed{0, 0, b->angle, from.tx, from.ty};
    if (a && !b && to.a == 0 && to.b == 0 && to.c == 0 && to.d == 0)
        b = Decomposed{0, 0, a->angle, to.tx, to.ty};
    if (a && b) {
        auto m = gfx::AffineTransform::scaling(mix(a->sx, b->sx, t), mix(a->sy, b->sy, t))
                     .concat(gfx::AffineTransform::rotation(mix(a->angle, b->angle, t)));
        m.tx = mix(a->tx, b->tx, t);
        m.ty = mix(a->ty, b->ty, t);
        return m;
    }
    return {mix(from.a, to.a, t), mix(from.b, to.b, t),   mix(from.c, to.c, t),
            mix(from.d, to.d, t), mix(from.tx, to.tx, t), mix(from.ty, to.ty, t)};
}

}  // namespace

AnimValue interpolate(const AnimValue& from, const AnimValue& to, double t) {
    // Values of different kinds cannot blend: the start value holds until t reaches 1.
    if (from.index() != to.index()) return t < 1 ? from : to;
    return std::visit(
        [&](const auto& a) -> AnimValue {
            using T = std::decay_t<decltype(a)>;
            const T& b = std::get<T>(to);
            if constexpr (std::is_same_v<T, double>) {
                return mix(a, b, t);
            } else if constexpr (std::is_same_v<T, gfx::Point>) {
                return gfx::Point{mix(a.x, b.x, t), mix(a.y, b.y, t)};
            } else if constexpr (std::is_same_v<T, gfx::Size>) {
                return gfx::Size{mix(a.width, b.width, t), mix(a.height, b.height, t)};
            } else if constexpr (std::is_same_v<T, gfx::Rect>) {
                return gfx::Rect{mix(a.origin.x, b.origin.x, t), mix(a.origin.y, b.origin.y, t),
                                 mix(a.size.width, b.size.width, t), mix(a.size.height, b.size.height, t)};
            } else if constexpr (std::is_same_v<T, gfx::AffineTransform>) {
                return mixTransforms(a, b, t);
            } else {
                // A pattern colour cannot be blended, so it switches at the end like mismatched
                // kinds.
                if (a.pattern || b.pattern) return t < 1 ? a : b;
                return gfx::Color::rgb(mix(a.r, b.r, t), mix(a.g, b.g, t), mix(a.b, b.b, t),
                                       mix(a.a, b.a, t));
            }
        },
        from);
}

// Eases along a cubic Bézier from (0, 0) to (1, 1) with control points (x1_, y1_) and (x2_, y2_):
// first find the curve parameter s whose x equals the input, then return the y at that s. Control
// points on the diagonal make the curve the straight line, hence the early return.
double TimingFunction::apply(double x) const {
    x = std::clamp(x, 0.0, 1.0);
    if (x1_ == y1_ && x2_ == y2_) return x;
    // Solve bezierX(s) = x by Newton steps, falling back to bisection.
    auto bez = [](double p1, double p2, double s) {
        double u = 1 - s;
        return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s;
    };
    auto slope = [](double p1, double p2, double s) {
        double u = 1 - s;
        return 3 * u * u * p1 + 6 * u * s * (p2 - p1) + 3 * s * s * (1 - p2);
    };
    double s = x;
    for (int i = 0; i < 8; ++i) {
        double err = bez(x1_, x2_, s) - x;
        if (std::abs(err) < 1e-7) return bez(y1_, y2_, s);
        double d = slope(x1_, x2_, s);
        // A flat slope would throw Newton's step far off, so it hands over to bisection.
        if (std::abs(d) < 1e-6) break;
        s -= err / d;
    }
    double lo = 0, hi = 1;
    s = x;
    // Bisection restarts from s = x and halves [lo, hi] up to 40 times, which narrows far below
    // the 1e-7 tolerance.
    for (int i = 0; i < 40; ++i) {
        double v = bez(x1_, x2_, s);
        if (std::abs(v - x) < 1e-7) break;
        (v < x ? lo : hi) = s;
        s = (lo + hi) / 2;
    }
    return bez(y1_, y2_, s);
}

double LayerAnimation::activeDuration() const {
    // An endless repeat has an infinite active span.
    if (std::isinf(repeatCount_)) return repeatCount_;
    // A repeat count of zero or less still plays once; duration 1, repeat 3 and autoreverse give
    // 6.
    double count = repeatCount_ > 0 ? repeatCount_ : 1;
    return duration_ * count * (autoreverses_ ? 2 : 1);
}

bool LayerAnimation::applyAt(double localTime, const PresentationState& model,
                             PresentationState& state) const {
    const bool backwards = fillMode_ == FillMode::Backwards || fillMode_ == FillMode::Both;
    const bool forwards = fillMode_ == FillMode::Forwards || fillMode_ == FillMode::Both;
    if (localTime < 0) {
        // Before the start only backwards fill shows anything, and it shows the eased start value.
        if (!backwards) return false;
        applyProgress(timing_.apply(0), model, state);
        return true;
    }
    const double active = activeDuration();
    if (localTime >= active || duration_ <= 0) {
        // Past the end only forwards fill holds the final value, which is the start for an
        // autoreversing animation. A zero duration also holds it while the active span lasts,
        // which only an endless repeat makes nonzero.
        if (!forwards && !(duration_ <= 0 && localTime < active)) return false;
        applyProgress(timing_.apply(autoreverses_ ? 0 : 1), model, state);
        return true;
    }
    const double cycle = duration_ * (autoreverses_ ? 2 : 1);
    // With duration 1 and autoreverse the cycle is 2; at time 1.25, p is 1.25 and folds to 0.75 on
    // the way back. Without autoreverse p stays below 1.
    double p = std::fmod(localTime, cycle) / duration_;
    if (p > 1) p = 2 - p;
    applyProgress(timing_.apply(p), model, state);
    return true;
}

namespace {

std::string propertyOf(const std::string& keyPath) {
    // Sub-key paths map to the property they change, so "transform.scale" touches "transform".
    if (keyPath == "bounds.size") return "bounds";
    if (keyPath.rfind("transform", 0) == 0) return "transform";
    return keyPath;
}

}  // namespace

bool PropertyAnimation::touches(const std::string& property) const {
    return propertyOf(keyPath_) == property;
}

AnimValue PropertyAnimation::modelValue(const PresentationState& model) const {
    if (keyPath_ == "opacity") return model.alpha;
    if (keyPath_ == "position") return model.center;
    if (keyPath_ == "bounds") return model.bounds;
    if (keyPath_ == "bounds.size") return model.bounds.size;
    if (keyPath_ == "transform") return model.transform;
    // Scale and rotation paths start from 1 and 0 because store composes them onto the transform
    // instead of replacing it. Unknown key paths give 0.
    if (keyPath_ == "transform.scale") return 1.0;
    if (keyPath_ == "transform.rotation.z" || keyPath_ == "transform.rotation") return 0.0;
    if (keyPath_ == "backgroundColor") return model.backgroundColor;
    return 0.0;
}

void PropertyAnimation::store(const AnimValue& value, const PresentationState&,
                              PresentationState& state) const {
    // A value of the wrong kind leaves the field as it was; for numbers the fallback is the
    // current value or a neutral one.
    auto number = [&](double fallback) {
        const double* d = std::get_if<double>(&value);
        return d ? *d : fallback;
    };
    if (keyPath_ == "opacity") {
        state.alpha = number(state.alpha);
    } else if (keyPath_ == "position") {
        if (auto p = std::get_if<gfx::Point>(&value)) state.center = *p;
    } else if (keyPath_ == "bounds") {
        if (auto r = std::get_if<gfx::Rect>(&value)) state.bounds = *r;
    } else if (keyPath_ == "bounds.size") {
        if (auto s = std::get_if<gfx::Size>(&value)) state.bounds.size = *s;
    } else if (keyPath_ == "transform") {
        if (auto t = std::get_if<gfx::AffineTransform>(&value)) state.transform = *t;
    } else if (keyPath_ == "transform.scale") {
        double s = number(1);
        // Prepended to the transform already in the state, so several scale or rotation animations
        // on one view stack.
        state.transform = gfx::AffineTransform::scaling(s, s).concat(state.transform);
    } else if (keyPath_ == "transform.rotation.z" || keyPath_ == "transform.rotation") {
        state.transform = gfx::AffineTransform::rotation(number(0)).concat(state.transform);
    } else if (keyPath_ == "backgroundColor") {
        if (auto c = std::get_if<gfx::Color>(&value)) state.backgroundColor = *c;
    }
}

std::shared_ptr<BasicAnimation> BasicAnimation::make(std::string keyPath, AnimValue from, AnimValue to,
                                                     double duration) {
    auto animation = std::make_shared<BasicAnimation>(std::move(keyPath));
    animation->setFromValue(std::move(from));
    animation->setToValue(std::move(to));
    animation->setDuration(duration);
    return animation;
}

void BasicAnimation::applyProgress(double progress, const PresentationState& model,
                                   PresentationState& state) const {
    // A missing end falls back to the model value, so an animation with only a to-value starts
    // from where the view is.
    AnimValue from = from_ ? *from_ : modelValue(model);
    AnimValue to = to_ ? *to_ : modelValue(model);
    store(interpolate(from, to, progress), model, state);
}

void KeyframeAnimation::applyProgress(double progress, const PresentationState& model,
                                      PresentationState& state) const {
    if (values_.empty()) return;
    if (values_.size() == 1) {
        store(values_.front(), model, state);
        return;
    }
    const size_t n = values_.size();
    std::vector<double> times = keyTimes_;
    // Without one key time per value the times are spread evenly: five values get 0, 0.25, 0.5,
    // 0.75 and 1.
    if (times.size() != n) {
        times.resize(n);
        for (size_t i = 0; i < n; ++i) times[i] = double(i) / double(n - 1);
    }
    size_t segment = 0;
    while (segment + 2 < n && progress >= times[segment + 1]) ++segment;
    const double t0 = times[segment], t1 = times[segment + 1];
    // Two equal key times give local 1, a jump to the later value.
    double local = t1 > t0 ? std::clamp((progress - t0) / (t1 - t0), 0.0, 1.0) : 1.0;
    // Per-segment timing functions are optional; segments past the end of functions_ stay linear.
    if (segment < functions_.size()) local = functions_[segment].apply(local);
    store(interpolate(values_[segment], values_[segment + 1], local), model, state);
}

bool AnimationGroup::touches(const std::string& property) const {
    return std::any_of(animations_.begin(), animations_.end(),
                       [&](const auto& a) { return a && a->touches(property); });
}

void AnimationGroup::applyProgress(double progress, const PresentationState& model,
                                   PresentationState& state) const {
    // The group's eased progress becomes time within the group; each member then runs its own
    // timing, repeat and fill from its begin offset. Members run in order, so a later one writes
    // over an earlier one on the same field, or composes with it for scale and rotation.
    const double time = progress * duration();
    for (const auto& member : animations_) {
        if (!member) continue;
        const double local = time - member->beginTime();
        member->applyAt(local, model, state);
    }
}

}  // namespace kit
