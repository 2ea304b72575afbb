// Block animations and transitions of View: the changes made inside an
// animation block become one BasicAnimation per view and property, sharing
// one completion.

#include <algorithm>
#include <utility>

#include "base/RunLoop.h"
#include "kit/View.h"

namespace kit {

// One completion shared by every property animation of a block (outside
// the anonymous namespace: AnimationTransaction, a named class, holds it).
struct AnimationBlockGroup {
    // Moved out and cleared before it is called, so fire runs the completion at most once, even if
    // stopped is reached again later.
    View::Completion completion;
    // Counts the recorded animations whose stop handler has not run yet; finished turns false for
    // good once any of them stops with done false.
    int pending = 0;
    bool finished = true;
    // Set only after the block body has returned; until then pending reaching zero must not fire,
    // because later changes in the block may still add animations.
    bool closed = false;

    void stopped(bool done) {
        finished = finished && done;
        --pending;
        fire();
    }
    void fire() {
        if (!closed || pending > 0 || !completion) return;
        auto call = std::move(completion);
        completion = nullptr;
        call(finished);
    }
};

namespace {

// Only the two bits at 16 and 17 are looked at; a value matching none of the three named curves
// falls to ease-in-ease-out.
TimingFunction curveOf(unsigned options) {
    switch (options & (3u << 16)) {
        case AnimationCurveEaseIn:
            return TimingFunction::easeIn();
        case AnimationCurveEaseOut:
            return TimingFunction::easeOut();
        case AnimationCurveLinear:
            return TimingFunction::linear();
        default:
            return TimingFunction::easeInEaseOut();
    }
}

// Posting to the main queue means the completion never runs inside the caller, even when nothing
// was animated.
void runLater(View::Completion completion, bool finished) {
    if (!completion) return;
    base::mainQueue().async([completion = std::move(completion), finished] { completion(finished); });
}

}  // namespace

// Keeps a stack of frames, one per animate call still running its block, so nested blocks record
// into the innermost one; enabled is the global switch and suspended is a nesting count.
class AnimationTransaction {
  public:
    struct Recorded {
        std::weak_ptr<View> view;
        std::string property;
        std::shared_ptr<BasicAnimation> animation;
    };
    struct Frame {
        double duration = 0;
        double delay = 0;
        unsigned options = 0;
        std::shared_ptr<AnimationBlockGroup> group;
        std::vector<Recorded> recorded;
    };

    static std::vector<Frame>& stack() {
        static std::vector<Frame> frames;
        return frames;
    }
    static inline bool enabled = true;
    static inline int suspended = 0;

    // Records nothing when no block is open, animations are off, a performWithoutAnimation is
    // running, or the block's duration is zero or less.
    static void record(View& view, const char* property, AnimValue from, AnimValue to) {
        auto& frames = stack();
        if (frames.empty() || !enabled || suspended > 0) return;
        Frame& frame = frames.back();
        if (frame.duration <= 0) return;
        // A view not owned by a shared_ptr cannot be locked and is skipped; Recorded keeps it only
        // weakly.
        auto self = view.weak_from_this().lock();
        if (!self) return;
        // A second change of the same view and property in one frame moves the end of the existing
        // animation instead of adding another: alpha 0→0.5 then 0.5→1 gives one animation from 0
        // to 1.
        for (auto& r : frame.recorded) {
            if (r.view.lock() == self && r.property == property) {
                r.animation->setToValue(std::move(to));
                return;
            }
        }
        // Only these five property names take their start from the presentation state; any other
        // name keeps the passed from.
        if (frame.options & AnimationBeginFromCurrentState) {
            auto now = view.presentationState();
            if (std::string_view(property) == "opacity")
                from = now.alpha;
            else if (std::string_view(property) == "position")
                from = now.center;
            else if (std::string_view(property) == "bounds")
                from = now.bounds;
            else if (std::string_view(property) == "transform")
                from = now.transform;
            else if (std::string_view(property) == "backgroundColor")
                from = now.backgroundColor;
        }
        auto animation = BasicAnimation::make(property, std::move(from), std::move(to), frame.duration);
        // The delay becomes the begin time; with a positive delay the backwards fill shows the
        // from value while waiting.
        animation->setBeginTime(frame.delay);
        animation->setTimingFunction(curveOf(frame.options));
        if (frame.delay > 0) animation->setFillMode(FillMode::Backwards);
        if (frame.options & AnimationRepeat) animation->setRepeatCount(LayerAnimation::repeatForever);
        animation->setAutoreverses(frame.options & AnimationAutoreverse);
        // The stop handler shares the group, so it outlives the popped frame until every animation
        // of the block has stopped.
        auto group = frame.group;
        ++group->pending;
        animation->setStopHandler([group](bool finished) { group->stopped(finished); });
        frame.recorded.push_back({self, property, animation});

        View::RunningAnimation running;
        running.key = property;
        running.animation = animation;
        // Touches are blocked unless the options include AnimationAllowUserInteraction.
        running.blocksInteraction = !(frame.options & AnimationAllowUserInteraction);
        view.addRunningAnimation(std::move(running));
    }
};

void View::recordChange(const char* property, AnimValue from, AnimValue to) {
    AnimationTransaction::record(*this, property, std::move(from), std::move(to));
}

void View::animate(double duration, const std::function<void()>& animations, Completion completion) {
    animate(duration, 0, 0, animations, std::move(completion));
}

void View::animate(double duration, double delay, unsigned options, const std::function<void()>& animations,
                   Completion completion) {
    // The group is made per call, so a nested block has its own completion and does not wait for
    // the outer one.
    auto group = std::make_shared<AnimationBlockGroup>();
    group->completion = std::move(completion);
    auto& frames = AnimationTransaction::stack();
    // A negative delay is clamped to 0.
    frames.push_back({duration, std::max(0.0, delay), options, group, {}});
    if (animations) animations();
    frames.pop_back();
    // Closing only after the pop lets animations that already stopped during the block leave
    // completion to the check below, while later stops reach fire themselves.
    group->closed = true;
    // Nothing animated (or animations are off): complete at the next turn.
    if (group->pending == 0) runLater(std::exchange(group->completion, nullptr), true);
}

// Swaps from for to at from's place among its superview's subviews; without a superview or a to
// view it only completes on the next turn.
void View::transition(const std::shared_ptr<View>& from, const std::shared_ptr<View>& to, double duration,
                      unsigned options, Completion completion) {
    View* parent = from ? from->superview() : nullptr;
    if (!parent || !to) {
        runLater(std::move(completion), true);
        return;
    }
    auto keepParent = parent->sharedSelf();
    const auto& siblings = parent->subviews();
    // Taken before removal, so insertSubview puts to at the index from had.
    const size_t index = size_t(std::find(siblings.begin(), siblings.end(), from) - siblings.begin());
    from->removeFromSuperview();
    parent->insertSubview(to, index);
    const unsigned kind = options & (7u << 20);
    // The swap has already happened; only the animated display and the timer are skipped, and the
    // completion still comes on the next turn.
    if (!areAnimationsEnabled() || duration <= 0 || kind == AnimationTransitionNone || !keepParent) {
        runLater(std::move(completion), true);
        return;
    }
    // The entry carries the start time and kind so the parent can draw the transition while it
    // runs.
    parent->transitions_.push_back({from, to, base::RunLoop::main().now(), duration, kind});
    ++runningAnimations_;
    displayChanged();
    std::weak_ptr<View> weakParent = keepParent;
    std::weak_ptr<View> weakFrom = from;
    // After duration the entry for from is removed and the count lowered only if it was still
    // there; the completion gets true even when the parent is gone.
    base::Timer::schedule(duration, false, [weakParent, weakFrom, completion](base::Timer&) {
        if (auto parent = weakParent.lock()) {
            auto& list = parent->transitions_;
            auto it =
                std::find_if(list.begin(), list.end(), [&](auto& t) { return t.from == weakFrom.lock(); });
            if (it != list.end()) {
                list.erase(it);
                --runningAnimations_;
            }
            displayChanged();
        }
        if (completion) completion(true);
    });
}

void View::setAnimationsEnabled(bool enabled) {
    AnimationTransaction::enabled = enabled;
}

bool View::areAnimationsEnabled() {
    return AnimationTransaction::enabled;
}

// A count rather than a flag, so nested calls keep recording off until the outermost one returns.
void View::performWithoutAnimation(const std::function<void()>& changes) {
    ++AnimationTransaction::suspended;
    if (changes) changes();
    --AnimationTransaction::suspended;
}

}  // namespace kit
