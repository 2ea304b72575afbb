#include <gtest/gtest.h>

#include <algorithm>

#include "ViewControllerTestJournal.h"
#include "kit/Button.h"
#include "kit/View.h"
#include "kit/ViewController.h"

namespace view_controller_test {

namespace {

using controller_test::ControllerTest;
using controller_test::Journal;
using kit::ModalTransitionStyle;
using kit::ViewController;

TEST_F(ControllerTest, ViewLoadsOnceOnFirstUseAndLaysOutWithCallbacks) {
    auto a = make("A");
    EXPECT_FALSE(a->isViewLoaded());
    EXPECT_TRUE(take().empty());
    auto view = a->view();
    EXPECT_EQ(a->view(), view);
    EXPECT_EQ(take(), (Journal{"A load"}));
    EXPECT_EQ(view->frame(), kit::Screen::main().applicationFrame());
    // The view hands touches on to its controller.
    EXPECT_EQ(view->nextResponder(), a.get());

    a->recordLayout = true;
    ViewController::setRootViewController(*window_, a);
    EXPECT_EQ(take(), (Journal{"A willAppear", "A didAppear"}));
    host_->settle();
    EXPECT_EQ(take(), (Journal{"A willLayout", "A didLayout"}));
    host_->settle();
    EXPECT_TRUE(take().empty());
}

TEST_F(ControllerTest, LiveScreensAreTheLoadedOnesStillOwnedShownOrNot) {
    auto contains = [](const std::shared_ptr<ViewController>& screen) {
        const auto live = ViewController::liveScreens();
        return std::find(live.begin(), live.end(), screen) != live.end();
    };
    auto shown = make("Shown");
    auto keptAside = make("KeptAside");
    auto neverLoaded = make("NeverLoaded");
    ViewController::setRootViewController(*window_, shown);
    keptAside->view();
    EXPECT_TRUE(contains(shown));
    EXPECT_TRUE(contains(keptAside)) << "a screen its owner keeps out of sight is still alive";
    EXPECT_FALSE(contains(neverLoaded));

    // The list holds its screens weakly: a screen let go leaves it.
    const auto before = ViewController::liveScreens().size();
    std::weak_ptr<ViewController> gone = keptAside;
    keptAside.reset();
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(ViewController::liveScreens().size(), before - 1);
}

TEST_F(ControllerTest, ModalPresentationAndDismissalCallAppearanceInOrder) {
    for (bool animated : {false, true}) {
        for (auto style : {ModalTransitionStyle::CoverVertical, ModalTransitionStyle::FlipHorizontal,
                           ModalTransitionStyle::CrossDissolve}) {
            SCOPED_TRACE(testing::Message() << "animated " << animated << " style " << int(style));
            auto a = make("A");
            ViewController::setRootViewController(*window_, a);
            auto b = make("B");
            b->setModalTransitionStyle(style);
            take();
            int presented = 0;
            a->presentViewController(b, animated, [&] { ++presented; });
            const std::string suffix = animated ? " animated" : "";
            EXPECT_EQ(take(), (Journal{"B load", "A willDisappear" + suffix, "B willAppear" + suffix}));
            EXPECT_EQ(a->presentedViewController(), b);
            EXPECT_EQ(b->presentingViewController(), a.get());
            host_->advance(animated ? ViewController::modalDuration : 0);
            EXPECT_EQ(take(), (Journal{"B didAppear" + suffix, "A didDisappear" + suffix}));
            EXPECT_EQ(presented, 1);
            EXPECT_TRUE(host_->isVisible(*b->view()));
            EXPECT_EQ(b->view()->frame(), a->view()->frame());
            EXPECT_FALSE(a->view()->window()) << "the covered view leaves the window";

            int dismissed = 0;
            b->dismissViewControllerAnimated(animated, [&] { ++dismissed; });
            EXPECT_EQ(take(), (Journal{"B willDisappear" + suffix, "A willAppear" + suffix}));
            host_->advance(animated ? ViewController::modalDuration : 0);
            EXPECT_EQ(take(), (Journal{"A didAppear" + suffix, "B didDisappear" + suffix}));
            EXPECT_EQ(dismissed, 1);
            EXPECT_EQ(a->presentedViewController(), nullptr);
            EXPECT_EQ(b->presentingViewController(), nullptr);
            EXPECT_FALSE(b->view()->window());
            EXPECT_TRUE(host_->isVisible(*a->view()));
            EXPECT_EQ(a->view()->frame(), kit::Screen::main().applicationFrame());
            EXPECT_EQ(a->view()->alpha(), 1);
        }
    }
}

TEST_F(ControllerTest, DismissingWithNothingPresentedChangesNothing) {
    auto a = make("A");
    ViewController::setRootViewController(*window_, a);
    take();
    int completions = 0;
    a->dismissViewControllerAnimated(true, [&] { ++completions; });
    make("loose")->dismissViewControllerAnimated(false, [&] { ++completions; });
    host_->advance(1);
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(completions, 2);
    EXPECT_TRUE(host_->isVisible(*a->view()));
}

TEST_F(ControllerTest, PresentedChildDismissesItsContainerAndNestedPresentationsGoTogether) {
    auto a = make("A");
    ViewController::setRootViewController(*window_, a);
    auto holder = make("Holder");
    auto inner = make("Inner");
    holder->addChildViewController(inner);
    holder->view()->addSubview(inner->view());
    inner->didMoveToParentViewController(holder.get());
    a->presentViewController(holder, false);
    host_->settle();
    // A child asks: its container is what gets presented on.
    auto top = make("Top");
    inner->presentViewController(top, false);
    host_->settle();
    EXPECT_EQ(holder->presentedViewController(), top);
    EXPECT_EQ(top->presentingViewController(), holder.get());
    // A second presentation from the same place is refused.
    auto refused = make("Refused");
    holder->presentViewController(refused, false);
    host_->settle();
    EXPECT_EQ(refused->presentingViewController(), nullptr);
    take();

    a->dismissViewControllerAnimated(true);
    host_->advance(ViewController::modalDuration);
    EXPECT_EQ(take(), (Journal{"Top willDisappear animated", "A willAppear animated", "A didAppear animated",
                               "Top didDisappear animated"}));
    EXPECT_EQ(a->presentedViewController(), nullptr);
    EXPECT_EQ(holder->presentedViewController(), nullptr);
    EXPECT_FALSE(holder->view()->window());
    EXPECT_FALSE(top->view()->window());
}

TEST_F(ControllerTest, RequestsDuringARunningPresentationWaitForIt) {
    auto a = make("A");
    ViewController::setRootViewController(*window_, a);
    auto b = make("B");
    a->presentViewController(b, true);
    a->dismissViewControllerAnimated(true);
    host_->advance(ViewController::modalDuration / 2);
    EXPECT_EQ(a->presentedViewController(), b) << "the dismissal waits";
    host_->advance(ViewController::modalDuration / 2);
    host_->advance(ViewController::modalDuration);
    EXPECT_EQ(a->presentedViewController(), nullptr);
    EXPECT_TRUE(host_->isVisible(*a->view()));
    EXPECT_FALSE(b->view()->window());
}

// A screen sliding away says so until it has gone, with what it presents;
// a presentation asked of the screen it leaves for waits and then stays.
TEST_F(ControllerTest, AScreenOnItsWayOutSaysSoAndAPresentationUnderItWaits) {
    auto a = make("A");
    ViewController::setRootViewController(*window_, a);
    auto b = make("B");
    auto c = make("C");
    a->presentViewController(b, false);
    host_->settle();
    b->presentViewController(c, false);
    host_->settle();
    EXPECT_FALSE(b->isBeingDismissed());
    a->dismissViewControllerAnimated(true);
    host_->advance(ViewController::modalDuration / 2);
    EXPECT_TRUE(b->isBeingDismissed());
    EXPECT_TRUE(c->isBeingDismissed());
    EXPECT_FALSE(a->isBeingDismissed());
    auto next = make("Next");
    a->presentViewController(next, false);
    host_->advance(ViewController::modalDuration);
    host_->settle();
    EXPECT_FALSE(b->isBeingDismissed());
    EXPECT_EQ(a->presentedViewController(), next);
    EXPECT_TRUE(host_->isVisible(*next->view()));
    EXPECT_FALSE(b->view()->window());
}

TEST_F(ControllerTest, ChildTransitionSwapsViewsWhenTheClockRunsOut) {
    struct Case {
        double duration;
        unsigned options;
    };
    for (const Case c : {Case{0.5, kit::AnimationTransitionFlipFromRight},
                         Case{0.3, kit::AnimationTransitionCrossDissolve}, Case{0, 0}}) {
        SCOPED_TRACE(c.duration);
        ViewController::setRootViewController(*window_, nullptr);
        take();
        auto root = make("Root");
        ViewController::setRootViewController(*window_, root);
        auto first = make("First");
        auto second = make("Second");
        root->addChildViewController(first);
        root->addChildViewController(second);
        root->view()->addSubview(first->view());
        EXPECT_EQ(take(), (Journal{"Root load", "Root willAppear", "Root didAppear", "First load",
                                   "First willAppear", "First didAppear"}));
        int done = 0;
        root->transitionFromViewController(first, second, c.duration, c.options, {}, [&](bool finished) {
            EXPECT_TRUE(finished);
            ++done;
        });
        const std::string suffix = c.duration > 0 ? " animated" : "";
        EXPECT_EQ(take(),
                  (Journal{"Second load", "First willDisappear" + suffix, "Second willAppear" + suffix}));
        EXPECT_EQ(second->view()->superview(), root->view().get());
        EXPECT_FALSE(first->view()->superview());
        if (c.duration > 0) {
            host_->advance(c.duration * 0.9);
            EXPECT_EQ(done, 0);
            EXPECT_TRUE(take().empty());
        }
        host_->advance(c.duration * 0.1 + 0.01);
        EXPECT_EQ(done, 1);
        EXPECT_EQ(take(), (Journal{"First didDisappear" + suffix, "Second didAppear" + suffix}));
    }
}

TEST_F(ControllerTest, TransitionBetweenControllersThatAreNotChildrenIsRefused) {
    auto root = make("Root");
    ViewController::setRootViewController(*window_, root);
    auto child = make("Child");
    root->addChildViewController(child);
    root->view()->addSubview(child->view());
    auto stranger = make("Stranger");
    take();
    std::optional<bool> result;
    root->transitionFromViewController(child, stranger, 0.3, kit::AnimationTransitionFlipFromRight, {},
                                       [&](bool finished) { result = finished; });
    host_->advance(0.3);
    EXPECT_EQ(result, false);
    EXPECT_EQ(child->view()->superview(), root->view().get());
    EXPECT_TRUE(take().empty());
}

TEST_F(ControllerTest, ContainmentLinksParentAndChildAndWindowMovesReachShownChildren) {
    auto root = make("Root");
    ViewController::setRootViewController(*window_, root);
    auto child = make("Child");
    root->addChildViewController(child);
    EXPECT_EQ(child->parentViewController(), root.get());
    EXPECT_EQ(root->childViewControllers().size(), 1u);
    take();
    root->view()->addSubview(child->view());
    EXPECT_EQ(take(), (Journal{"Child load", "Child willAppear", "Child didAppear"}));
    child->view()->removeFromSuperview();
    EXPECT_EQ(take(), (Journal{"Child willDisappear", "Child didDisappear"}));
    child->removeFromParentViewController();
    EXPECT_EQ(child->parentViewController(), nullptr);
    EXPECT_TRUE(root->childViewControllers().empty());
}

TEST_F(ControllerTest, PhoneTurnsOnlyToPortraitByDefault) {
    auto a = make("A");
    ViewController::setRootViewController(*window_, a);
    EXPECT_TRUE(a->shouldAutorotateToInterfaceOrientation(kit::InterfaceOrientation::Portrait));
    EXPECT_FALSE(a->rotateToInterfaceOrientation(kit::InterfaceOrientation::LandscapeLeft));
    EXPECT_EQ(a->interfaceOrientation(), kit::InterfaceOrientation::Portrait);
}

class TabletControllerTest : public ControllerTest {
  protected:
    kit::Idiom idiom() const override { return kit::Idiom::Tablet; }
};

class Turning : public controller_test::Recording {
  public:
    using Recording::Recording;
    void willRotateToInterfaceOrientation(kit::InterfaceOrientation o, double) override {
        seen.push_back(int(o));
    }
    void didRotateFromInterfaceOrientation(kit::InterfaceOrientation o) override { seen.push_back(-int(o)); }
    std::vector<int> seen;
};

TEST_F(TabletControllerTest, RotationReachesShownChildrenAndResizesTheWindow) {
    auto root = std::make_shared<Turning>("Root", journal_);
    ViewController::setRootViewController(*window_, root);
    auto child = std::make_shared<Turning>("Child", journal_);
    root->addChildViewController(child);
    root->view()->addSubview(child->view());
    ASSERT_TRUE(root->rotateToInterfaceOrientation(kit::InterfaceOrientation::Portrait));
    const std::vector<int> expected{int(kit::InterfaceOrientation::Portrait),
                                    -int(kit::InterfaceOrientation::LandscapeLeft)};
    EXPECT_EQ(root->seen, expected);
    EXPECT_EQ(child->seen, expected);
    EXPECT_EQ(window_->bounds().size, (gfx::Size{768, 1024}));

    // A full-screen presentation turns with the screen, and so does what it covered.
    auto cover = make("Cover");
    root->presentViewController(cover, false);
    host_->settle();
    ASSERT_TRUE(root->rotateToInterfaceOrientation(kit::InterfaceOrientation::LandscapeLeft));
    EXPECT_EQ(cover->view()->frame(), kit::Screen::main().applicationFrame());
    root->dismissViewControllerAnimated(false);
    host_->settle();
    EXPECT_EQ(root->view()->frame(), kit::Screen::main().applicationFrame());
}

TEST_F(TabletControllerTest, FormSheetLeavesThePresenterShownOverADimmedBackground) {
    auto a = make("A");
    ViewController::setRootViewController(*window_, a);
    auto sheet = make("Sheet");
    sheet->setModalPresentationStyle(kit::ModalPresentationStyle::FormSheet);
    take();
    a->presentViewController(sheet, true);
    host_->advance(ViewController::modalDuration);
    EXPECT_EQ(take(), (Journal{"Sheet load", "Sheet willAppear animated", "Sheet didAppear animated"}));
    EXPECT_EQ(sheet->view()->frame(), (gfx::Rect{242, 74, 540, 620}));
    EXPECT_TRUE(host_->isVisible(*a->view()));
    // The presenter cannot be touched through the dimming.
    auto button = std::make_shared<kit::Button>(gfx::Rect{0, 0, 100, 40});
    a->view()->addSubview(button);
    EXPECT_FALSE(host_->tap(*button));
    sheet->dismissViewControllerAnimated(false);
    host_->settle();
    EXPECT_EQ(take(), (Journal{"Sheet willDisappear", "Sheet didDisappear"}));
    EXPECT_TRUE(host_->tap(*button));
}

}  // namespace

}  // namespace view_controller_test
