/*
 * Tests the kit's view animations by moving simulated time with the fixture's advance() and
 * reading presentationState(), which shows what is on screen while the model getters show the
 * value that was set. The tests cover block animations (delay, curve, takeover, completion),
 * keyframe groups, fill-forwards and endless repeats, view transitions and timing curves.
 * Completions are checked as an ordered list of finished flags: true when an animation ran to its
 * end, false when it was cut. View::runningAnimationCount() and setAnimationsEnabled() are global,
 * so a test that switches animations off turns them back on before it ends.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "kit/Animation.h"
#include "kit/View.h"
#include "kit/Window.h"
#include "support/TestFixture.h"

namespace animation_test {

namespace {

using gfx::AffineTransform;
using gfx::Rect;
using kit::View;

// Each test gets a fresh 100×100 view and an empty completions list.
class AnimationTest : public testing_support::TamvoTest {
  protected:
    std::shared_ptr<View> view = std::make_shared<View>(Rect{0, 0, 100, 100});
    std::vector<bool> completions;
    // Each call makes a new completion that appends its flag, so several animations can share one
    // ordered record.
    View::Completion record() {
        return [this](bool finished) { completions.push_back(finished); };
    }
};

TEST_F(AnimationTest, ModelValueChangesAtOnceAndCompletionWaitsForTheDuration) {
    // The arguments are a duration of 0.3, a delay of 0.1 and a linear curve, so the animation
    // ends at 0.4 seconds.
    View::animate(
        0.3, 0.1, kit::AnimationCurveLinear, [&] { view->setAlpha(0); }, record());
    EXPECT_EQ(view->alpha(), 0);                    // code reading it right away sees the new value
    EXPECT_EQ(view->presentationState().alpha, 1);  // still waiting out the delay
    // At 0.25 seconds, 0.15 of the 0.3-second duration has passed, which is half. On the linear
    // curve from 1 to 0 that gives 0.5.
    advance(0.25);
    EXPECT_NEAR(view->presentationState().alpha, 0.5, 1e-9);
    EXPECT_TRUE(completions.empty());
    // At 0.39 seconds the animation is 0.01 short of its end at 0.4, so nothing has completed.
    advance(0.14);
    EXPECT_TRUE(completions.empty());
    // At 0.41 seconds the animation has passed its end, so it completes once with true.
    advance(0.02);
    EXPECT_EQ(completions, (std::vector<bool>{true}));
    EXPECT_EQ(view->presentationState().alpha, 0);
    EXPECT_EQ(View::runningAnimationCount(), 0);
}

TEST_F(AnimationTest, LaterAnimationOfTheSamePropertyTakesOver) {
    std::vector<std::string> log;
    // This uses the short form: a duration, the changes and a completion.
    View::animate(
        0.5, [&] { view->setAlpha(0); }, [&](bool f) { log.push_back(f ? "first done" : "first cut"); });
    advance(0.1);
    View::animate(
        0.5, 0, kit::AnimationBeginFromCurrentState, [&] { view->setAlpha(1); },
        [&](bool f) { log.push_back(f ? "second done" : "second cut"); });
    // It starts from what shows, not from the first one's end.
    EXPECT_GT(view->presentationState().alpha, 0.5);
    EXPECT_LT(view->presentationState().alpha, 1);
    // The first animation reports that it was cut (false) by the next tick after the second one
    // takes over the same property. It does not wait for its own duration to end.
    advance(0.01);
    EXPECT_EQ(log, (std::vector<std::string>{"first cut"}));
    // At 0.51 seconds into the second animation, its 0.5-second duration is over.
    advance(0.5);
    EXPECT_EQ(log, (std::vector<std::string>{"first cut", "second done"}));
}

// All the changes made inside one block share one completion. It fires once, when the last of them
// has ended.
TEST_F(AnimationTest, BlockCompletesWhenAllItsChangesHaveEnded) {
    auto other = std::make_shared<View>(Rect{0, 0, 10, 10});
    View::animate(
        0.4,
        [&] {
            // Setting the frame animates center and bounds separately. The center goes from
            // (50,50) to (150,100) and the width from 100 to 200, so halfway both are strictly
            // between their ends.
            view->setFrame({50, 50, 200, 100});
            other->setTransform(AffineTransform::scaling(2, 2));
            view->setBackgroundColor(gfx::Color::red());
        },
        record());
    // 0.2 is half of the 0.4 duration.
    advance(0.2);
    const auto mid = view->presentationState();
    EXPECT_GT(mid.center.x, 50);
    EXPECT_LT(mid.center.x, 150);
    EXPECT_GT(mid.bounds.size.width, 100);
    EXPECT_LT(mid.bounds.size.width, 200);
    EXPECT_GT(mid.backgroundColor.a, 0);
    EXPECT_LT(mid.backgroundColor.a, 1);
    // A change taken over within the block still belongs to it.
    other->removeAllAnimations();
    // By 0.45 seconds every change has ended or been removed. The transform animation on `other`
    // was removed, so the block reports false.
    advance(0.25);
    EXPECT_EQ(completions, (std::vector<bool>{false}));
}

TEST_F(AnimationTest, SwitchedOffAnimationsApplyAtOnceAndCompleteAtTheNextTurn) {
    // The switch is global. The test switches animations back on before it starts its second
    // block.
    View::setAnimationsEnabled(false);
    View::animate(
        0.3,
        [&] {
            view->setCenter({10, 10});
        },
        record());
    EXPECT_EQ(view->presentationState().center, (gfx::Point{10, 10}));
    EXPECT_TRUE(completions.empty());
    // advance(0) runs the pending turn without moving time, and the completion is delivered then.
    advance(0);
    EXPECT_EQ(completions, (std::vector<bool>{true}));
    View::setAnimationsEnabled(true);
    // A block that changes nothing also completes at the next turn.
    View::animate(
        0.3, [] {}, record());
    advance(0);
    EXPECT_EQ(completions, (std::vector<bool>{true, true}));
}

// While a block animation without AllowUserInteraction is running, hit testing passes over the
// animating view. Here the point falls through to root. After the animation ends, the child can be
// hit again.
TEST_F(AnimationTest, RunningBlockAnimationTakesNoTouchesUnlessAllowed) {
    auto root = std::make_shared<View>(Rect{0, 0, 100, 100});
    auto child = std::make_shared<View>(Rect{0, 0, 50, 50});
    root->addSubview(child);
    View::animate(0.2, [&] { child->setAlpha(0.5); });
    EXPECT_EQ(root->hitTest({10, 10}), root.get());
    advance(0.3);
    EXPECT_EQ(root->hitTest({10, 10}), child.get());
    // With AllowUserInteraction set, the child stays hittable while its animation runs.
    View::animate(0.2, 0, kit::AnimationAllowUserInteraction, [&] { child->setAlpha(1); });
    EXPECT_EQ(root->hitTest({10, 10}), child.get());
}

// The key times map onto the 0.5-second duration. Scale 0 at 0 s, 1.05 at 0.25 s, 0.98 at 0.425 s
// and 1 at 0.5 s. The fade goes linearly from 0 to 1 over the same 0.5 s.
TEST_F(AnimationTest, KeyframesFollowTheirKeyTimes) {
    auto pop = std::make_shared<kit::KeyframeAnimation>("transform");
    pop->setValues({AffineTransform::scaling(0, 0), AffineTransform::scaling(1.05, 1.05),
                    AffineTransform::scaling(0.98, 0.98), AffineTransform::identity()});
    pop->setKeyTimes({0, 0.5, 0.85, 1});
    auto fade = kit::BasicAnimation::make("opacity", 0.0, 1.0, 0.5);
    auto group = std::make_shared<kit::AnimationGroup>();
    group->setAnimations({pop, fade});
    pop->setDuration(0.5);
    group->setDuration(0.5);
    bool stopped = false;
    // The stop handler receives the finished flag. It stays false unless the group stops with
    // true.
    group->setStopHandler([&](bool finished) { stopped = finished; });
    view->addAnimation(group, "show");

    struct Probe {
        double at;
        double scale;
        double alpha;
    };
    // The last probe lies halfway between the key times 0.425 and 0.5. Straight-line interpolation
    // between 0.98 and 1 gives 0.99, and the fade gives 0.4625 / 0.5 = 0.925.
    const Probe probes[] = {{0.0, 0.0, 0.0}, {0.25, 1.05, 0.5}, {0.425, 0.98, 0.85}, {0.4625, 0.99, 0.925}};
    double elapsed = 0;
    for (const auto& p : probes) {
        // Each advance covers only the gap since the previous probe, so time adds up to p.at.
        advance(p.at - elapsed);
        elapsed = p.at;
        const auto state = view->presentationState();
        EXPECT_NEAR(state.transform.a, p.scale, 1e-6) << p.at;
        EXPECT_NEAR(state.alpha, p.alpha, 1e-6) << p.at;
    }
    // After 0.5625 seconds the group is over. It is removed on completion, so no keys remain and
    // the transform falls back to the model's identity.
    advance(0.1);
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(view->animationKeys().empty());
    EXPECT_EQ(view->presentationState().transform, AffineTransform::identity());
}

TEST_F(AnimationTest, FillForwardsKeepsTheLastValueAndRepeatsRunForever) {
    auto slide = std::make_shared<kit::KeyframeAnimation>("position");
    slide->setValues({gfx::Point{50, 50}, gfx::Point{240, 50}, gfx::Point{230, 50}});
    slide->setKeyTimes({0, 0.7, 1});
    slide->setDuration(0.4);
    slide->setRemovedOnCompletion(false);
    slide->setFillMode(kit::FillMode::Forwards);
    view->addAnimation(slide, "position");
    // 0.28 is 0.7 × 0.4, the second key time, so the slide shows x = 240 there.
    advance(0.28);
    EXPECT_NEAR(view->presentationState().center.x, 240, 1e-9);
    // Past the end, fill-forwards keeps the last value (230). The model and the animation key stay
    // as they were.
    advance(1.0);
    EXPECT_NEAR(view->presentationState().center.x, 230, 1e-9);
    EXPECT_EQ(view->center(), (gfx::Point{50, 50}));  // the model never moved
    EXPECT_EQ(view->animationKeys(), (std::vector<std::string>{"position"}));
    // Removing the animation makes the presentation show the model value again.
    view->removeAnimation("position");
    EXPECT_EQ(view->presentationState().center, (gfx::Point{50, 50}));

    auto spin = kit::BasicAnimation::make("transform.rotation.z", 0.0, 2 * M_PI, 1.0);
    spin->setRepeatCount(kit::LayerAnimation::repeatForever);
    view->addAnimation(spin, "spin");
    // One turn takes 1 second. After 100.25 seconds the endless spin is a quarter turn past a
    // whole number of turns, and transform.b = sin(π/2) = 1.
    advance(100.25);
    EXPECT_NEAR(view->presentationState().transform.b, 1, 1e-6);  // a quarter turn
    EXPECT_EQ(View::runningAnimationCount(), 1);
    view->removeAllAnimations();
    EXPECT_EQ(View::runningAnimationCount(), 0);
}

// A transition puts `back` into the subview slot `front` had (index 0, below `top`) and detaches
// `front` at once. The container holds one transition record until the duration ends.
TEST_F(AnimationTest, TransitionPutsTheNewViewInPlaceAndCompletesAfterItsDuration) {
    auto container = std::make_shared<View>(Rect{0, 0, 320, 480});
    auto front = std::make_shared<View>(Rect{0, 0, 320, 480});
    auto back = std::make_shared<View>(Rect{0, 0, 320, 480});
    auto top = std::make_shared<View>(Rect{0, 0, 10, 10});
    container->addSubview(front);
    container->addSubview(top);
    // The two views swap roles after each kind, so the second transition brings the first view
    // back.
    for (unsigned kind : {kit::AnimationTransitionFlipFromRight, kit::AnimationTransitionCrossDissolve}) {
        completions.clear();
        View::transition(front, back, 0.5, kind, record());
        EXPECT_EQ(container->subviews().front(), back);
        EXPECT_EQ(front->superview(), nullptr);
        ASSERT_EQ(container->transitions().size(), 1u);
        advance(0.4);
        EXPECT_TRUE(completions.empty());
        // By 0.6 seconds the 0.5-second transition has ended.
        advance(0.2);
        EXPECT_EQ(completions, (std::vector<bool>{true}));
        EXPECT_TRUE(container->transitions().empty());
        std::swap(front, back);
    }
}

// Every curve must map 0 to 0 and 1 to 1. The checks at 0.5 tell the curves apart: easeIn is slow
// at first, easeOut fast at first, and easeInEaseOut is symmetric.
TEST_F(AnimationTest, TimingCurvesBendTheMiddleNotTheEnds) {
    for (auto curve : {kit::TimingFunction::easeIn(), kit::TimingFunction::easeOut(),
                       kit::TimingFunction::easeInEaseOut(), kit::TimingFunction::linear()}) {
        EXPECT_NEAR(curve.apply(0), 0, 1e-6);
        EXPECT_NEAR(curve.apply(1), 1, 1e-6);
    }
    EXPECT_LT(kit::TimingFunction::easeIn().apply(0.5), 0.4);
    EXPECT_GT(kit::TimingFunction::easeOut().apply(0.5), 0.6);
    EXPECT_NEAR(kit::TimingFunction::easeInEaseOut().apply(0.5), 0.5, 1e-6);
    // Half a turn interpolates through a quarter turn, not through a collapse.
    const auto half = std::get<AffineTransform>(
        kit::interpolate(AffineTransform::identity(), AffineTransform::rotation(M_PI / 2 * 0.999), 0.5));
    // Averaging identity and a quarter turn entry by entry would give a determinant of 0.5 × 0.5 +
    // 0.5 × 0.5 = 0.5. A determinant of 1 shows the interpolation rotates instead.
    EXPECT_NEAR(half.determinant(), 1, 1e-6);
}

}  // namespace

}  // namespace animation_test
