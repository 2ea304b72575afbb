/*
 * Tests of the view tree: autoresizing when a superview changes size, conversion of points and
 * rects through frame offsets, scrolled bounds origins and transforms, hit testing, ordering and
 * reparenting of subviews, how often layout runs, and how turning the status bar resizes
 * full-screen windows. Each test builds its own views. Only the last test touches shared state,
 * the main screen and the default notification centre, and it puts both back before it returns.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "base/NotificationCenter.h"
#include "kit/Screen.h"
#include "kit/View.h"
#include "kit/Window.h"
#include "support/TestFixture.h"

namespace view_test {

namespace {

using gfx::Point;
using gfx::Rect;
using kit::View;

class ViewTest : public testing_support::TamvoTest {};

// Coordinates are compared with a tolerance because conversions through a rotation are off by
// rounding.
void expectNear(Point a, Point b) {
    EXPECT_NEAR(a.x, b.x, 1e-9);
    EXPECT_NEAR(a.y, b.y, 1e-9);
}

// The box starts centred in the 320×568 window (110 + 50 = 160, 234 + 50 = 284) with all four
// margins flexible. Each margin pair is equal, so any growth or shrink is split evenly, the centre
// follows the window's centre and the size stays 100×100. The last size returns the window to
// where it started.
TEST_F(ViewTest, CentredBoxStaysCentredWhenItsWindowResizes) {
    auto window = std::make_shared<kit::Window>(Rect{0, 0, 320, 568});
    auto box = std::make_shared<View>(Rect{110, 234, 100, 100});
    box->setAutoresizingMask(kit::FlexibleLeftMargin | kit::FlexibleRightMargin | kit::FlexibleTopMargin |
                             kit::FlexibleBottomMargin);
    window->addSubview(box);
    for (gfx::Size size :
         {gfx::Size{568, 320}, gfx::Size{1024, 768}, gfx::Size{200, 150}, gfx::Size{320, 568}}) {
        window->setFrame({{0, 0}, size});
        EXPECT_EQ(box->center(), (Point{size.width / 2, size.height / 2}))
            << size.width << "x" << size.height;
        EXPECT_EQ(box->bounds().size, (gfx::Size{100, 100}));
    }
}

TEST_F(ViewTest, AutoresizingSharesGrowthAmongFlexibleParts) {
    struct Case {
        unsigned mask;
        Rect expected;
    };
    // Superview 300 wide grows to 400; the child sits at x 50, 100 wide (right margin 150).
    const Case cases[] = {
        {kit::AutoresizingNone, {50, 0, 100, 10}},
        {kit::FlexibleWidth, {50, 0, 200, 10}},
        {kit::FlexibleLeftMargin, {150, 0, 100, 10}},
        {kit::FlexibleRightMargin, {50, 0, 100, 10}},
        {kit::FlexibleLeftMargin | kit::FlexibleRightMargin, {75, 0, 100, 10}},
        {kit::FlexibleWidth | kit::FlexibleRightMargin, {50, 0, 140, 10}},
    };
    // Growth of 100 is shared among the flexible parts in proportion to their current sizes. Left
    // 50 and right 150 give the left margin 100 × 50 / 200 = 25, so x becomes 75. Width 100 and
    // right margin 150 give the width 100 × 100 / 250 = 40, so width becomes 140. A lone flexible
    // right margin takes all the growth, which leaves the frame unchanged.
    for (const auto& c : cases) {
        // Fresh views for each case, so one mask's result cannot carry into the next.
        auto parent = std::make_shared<View>(Rect{0, 0, 300, 10});
        auto child = std::make_shared<View>(Rect{50, 0, 100, 10});
        child->setAutoresizingMask(c.mask);
        parent->addSubview(child);
        parent->setBounds({0, 0, 400, 10});
        EXPECT_EQ(child->frame(), c.expected) << "mask " << c.mask;
    }
}

TEST_F(ViewTest, ConvertsPointsThroughOffsetsBoundsOriginsAndTransforms) {
    auto root = std::make_shared<View>(Rect{0, 0, 320, 480});
    auto panel = std::make_shared<View>(Rect{20, 40, 200, 100});
    panel->setBounds({0, 30, 200, 100});  // scrolled content: y 30 shows at the top
    auto badge = std::make_shared<View>(Rect{10, 30, 20, 20});
    root->addSubview(panel);
    panel->addSubview(badge);

    // The panel's offset 20,40 plus the badge's 10,30, minus the bounds origin 0,30, gives 30,40.
    // The next two calls check that the reverse directions give the same mapping.
    expectNear(badge->convertPoint({0, 0}, root.get()), {30, 40});
    expectNear(root->convertPointFrom({0, 0}, badge.get()), {30, 40});
    expectNear(badge->convertPointFrom({30, 40}, root.get()), {0, 0});

    // A half turn about the panel's centre mirrors the point.
    panel->setTransform(gfx::AffineTransform::rotation(M_PI));
    // The panel's centre in root is 120,90. The point 30,40 lies −90,−50 from it, and the half
    // turn sends it to +90,+50, that is 210,140.
    expectNear(badge->convertPoint({0, 0}, root.get()), {210, 140});
    expectNear(badge->convertPointFrom({210, 140}, root.get()), {0, 0});
    // Frame is the bounding box of the turned view; bounds keep their size.
    EXPECT_NEAR(panel->frame().origin.x, 20, 1e-9);
    EXPECT_EQ(panel->bounds().size, (gfx::Size{200, 100}));

    // The badge's corners 30,40 and 50,60 turn to 210,140 and 190,120, so the converted rect
    // starts at x 190 and keeps width 20. The expected values are in root's coordinates, and root
    // has no superview.
    const Rect r = badge->convertRect({0, 0, 20, 20}, nullptr);
    EXPECT_NEAR(r.origin.x, 190, 1e-9);
    EXPECT_NEAR(r.size.width, 20, 1e-9);
}

// In every case back lies under front at both probed points. So back is the answer whenever front,
// with its whole subtree, is passed over. Alpha 0.005 counts as untouchable, while 0.05 does not.
TEST_F(ViewTest, HitTestingSkipsViewsThatCannotTakeTouches) {
    struct Case {
        const char* name;
        std::function<void(View& front)> change;
        bool frontHit;
    };
    const Case cases[] = {
        {"plain", [](View&) {}, true},
        {"hidden", [](View& v) { v.setHidden(true); }, false},
        {"alpha 0", [](View& v) { v.setAlpha(0); }, false},
        {"nearly transparent", [](View& v) { v.setAlpha(0.005); }, false},
        {"faint but visible", [](View& v) { v.setAlpha(0.05); }, true},
        {"no interaction", [](View& v) { v.setUserInteractionEnabled(false); }, false},
    };
    for (const auto& c : cases) {
        auto root = std::make_shared<View>(Rect{0, 0, 100, 100});
        auto back = std::make_shared<View>(Rect{0, 0, 100, 100});
        auto front = std::make_shared<View>(Rect{0, 0, 50, 50});
        auto inner = std::make_shared<View>(Rect{10, 10, 10, 10});
        root->addSubview(back);
        root->addSubview(front);
        front->addSubview(inner);
        c.change(*front);
        EXPECT_EQ(root->hitTest({5, 5}), c.frontHit ? front.get() : back.get()) << c.name;
        // The front view's subtree goes with it.
        EXPECT_EQ(root->hitTest({15, 15}), c.frontHit ? inner.get() : back.get()) << c.name;
    }
}

// A hit must fall inside every ancestor. 18,18 is inside both small and sticking. 30,30 lies
// outside small's 20×20 frame, so small's subtree is not searched even though sticking covers the
// point, and root answers.
TEST_F(ViewTest, SubviewOutsideItsSuperviewIsNotHit) {
    auto root = std::make_shared<View>(Rect{0, 0, 100, 100});
    auto small = std::make_shared<View>(Rect{0, 0, 20, 20});
    auto sticking = std::make_shared<View>(Rect{15, 15, 30, 30});
    root->addSubview(small);
    small->addSubview(sticking);
    EXPECT_EQ(root->hitTest({18, 18}), sticking.get());
    EXPECT_EQ(root->hitTest({30, 30}), root.get());
}

TEST_F(ViewTest, SubviewOrderAndRemoval) {
    auto root = std::make_shared<View>();
    auto a = std::make_shared<View>(), b = std::make_shared<View>(), c = std::make_shared<View>();
    a->setTag(1), b->setTag(2), c->setTag(3);
    root->addSubview(a);
    root->addSubview(b);
    // Subviews are listed back to front. Trace: adding a then b gives 1,2; c below a gives 3,1,2;
    // bringing c to the front gives 1,2,3; a above b gives 2,1,3; c at index 0 gives 3,2,1;
    // removing b later leaves 3,1.
    root->insertSubviewBelow(c, a.get());
    auto tags = [&] {
        std::vector<int> t;
        for (auto& v : root->subviews()) t.push_back(v->tag());
        return t;
    };
    EXPECT_EQ(tags(), (std::vector<int>{3, 1, 2}));
    root->bringSubviewToFront(c.get());
    EXPECT_EQ(tags(), (std::vector<int>{1, 2, 3}));
    root->insertSubviewAbove(a, b.get());
    EXPECT_EQ(tags(), (std::vector<int>{2, 1, 3}));
    root->insertSubview(c, 0);
    EXPECT_EQ(tags(), (std::vector<int>{3, 2, 1}));

    auto grandchild = std::make_shared<View>();
    grandchild->setTag(7);
    b->addSubview(grandchild);
    // viewWithTag searches below the direct children, so it finds the grandchild inside b.
    EXPECT_EQ(root->viewWithTag(7), grandchild.get());
    EXPECT_TRUE(grandchild->isDescendantOf(root.get()));

    // Moving a view to another parent takes it from the first.
    a->addSubview(grandchild);
    EXPECT_EQ(grandchild->superview(), a.get());
    EXPECT_TRUE(b->subviews().empty());

    b->removeFromSuperview();
    EXPECT_EQ(b->superview(), nullptr);
    EXPECT_EQ(tags(), (std::vector<int>{3, 1}));
    // A view cannot become a subview of its own descendant.
    grandchild->addSubview(root);
    EXPECT_EQ(root->superview(), nullptr);
}

// A subview does not keep its superview alive. Once the parent's last shared_ptr goes, the child's
// superview reads nullptr.
TEST_F(ViewTest, ChildOutlivingItsParentForgetsIt) {
    auto child = std::make_shared<View>();
    {
        auto parent = std::make_shared<View>();
        parent->addSubview(child);
        EXPECT_EQ(child->superview(), parent.get());
    }
    EXPECT_EQ(child->superview(), nullptr);
}

// Counts layoutSubviews calls without laying anything out, so the test can see how requests are
// merged.
class LayoutCounter : public View {
  public:
    using View::View;
    int layouts = 0;
    void layoutSubviews() override { ++layouts; }
};

TEST_F(ViewTest, LayoutRunsOnceForManyRequests) {
    auto view = std::make_shared<LayoutCounter>(Rect{0, 0, 10, 10});
    view->layoutIfNeeded();
    EXPECT_EQ(view->layouts, 1);
    // Two setNeedsLayout calls and a size change all mark one pending layout. The first
    // layoutIfNeeded runs it once, and the second finds nothing to do.
    view->setNeedsLayout();
    view->setNeedsLayout();
    view->setFrame({0, 0, 20, 20});
    view->layoutIfNeeded();
    view->layoutIfNeeded();
    EXPECT_EQ(view->layouts, 2);
    // A move without a size change asks for no layout.
    view->setCenter({50, 50});
    view->layoutIfNeeded();
    EXPECT_EQ(view->layouts, 2);
}

// The phone screen starts 320 wide and the status bar turns to landscape. The full-screen window
// must still be 320 wide when the will-notification arrives and already have its new width at the
// did-notification. The 100×100 window is not full-screen and keeps its frame.
TEST_F(ViewTest, TurningTheStatusBarResizesFullScreenWindowsBetweenItsNotifications) {
    kit::Screen::main().configure(kit::Idiom::Phone);
    auto window = std::make_shared<kit::Window>();
    auto box = std::make_shared<View>(Rect{110, 234, 100, 100});
    box->setAutoresizingMask(kit::FlexibleLeftMargin | kit::FlexibleRightMargin | kit::FlexibleTopMargin |
                             kit::FlexibleBottomMargin);
    window->addSubview(box);
    window->makeKeyAndVisible();
    auto small = std::make_shared<kit::Window>(Rect{0, 0, 100, 100});
    small->makeKeyAndVisible();

    std::vector<std::string> heard;
    auto& center = base::NotificationCenter::defaultCenter();
    // Each observer writes the notification's name, the orientation from its user info and the
    // window's width at that moment.
    for (const char* name :
         {kit::statusBarOrientationWillChangeNotification, kit::statusBarOrientationDidChangeNotification}) {
        center.addObserver(this, name, [&](const base::Notification& n) {
            auto o = *n.info<kit::InterfaceOrientation>(kit::statusBarOrientationUserInfoKey);
            heard.push_back(n.name + " " + std::to_string(int(o)) + " " +
                            std::to_string(int(window->frame().size.width)));
        });
    }
    kit::Screen::main().setStatusBarOrientation(kit::InterfaceOrientation::LandscapeRight);
    // The second call asks for the orientation already in effect; the expected list shows it posts
    // nothing.
    kit::Screen::main().setStatusBarOrientation(kit::InterfaceOrientation::LandscapeRight);
    // The two notifications carry different orientation values, and the window's width moves from
    // 320 to 568 between them.
    EXPECT_EQ(heard, (std::vector<std::string>{
                         std::string(kit::statusBarOrientationWillChangeNotification) + " 3 320",
                         std::string(kit::statusBarOrientationDidChangeNotification) + " 1 568"}));
    EXPECT_EQ(kit::Screen::main().bounds(), (Rect{0, 0, 568, 320}));
    // The box, centred with flexible margins, follows the window to the centre of 568×320.
    EXPECT_EQ(box->center(), (Point{284, 160}));
    EXPECT_EQ(small->frame(), (Rect{0, 0, 100, 100}));
    // The observer and the screen are put back so later tests start from the phone configuration.
    center.removeObserver(this);
    kit::Screen::main().configure(kit::Idiom::Phone);
}

}  // namespace

}  // namespace view_test
