// The tablet order list's bar where a member sees it: in the 更多 page's pane,
// under the root's search bar, reached by taps. Its title shows clear of the
// kind tabs, and each count badge sits on its own tab's top-right corner,
// once the counts have come in and the pane has been laid out as shown, and
// again after a count and the layout that follows another kind's page.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "MoreTabSteps.h"
#include "kit/Button.h"
#include "kit/ImageView.h"
#include "kit/Label.h"
#include "kit/Window.h"
#include "orders/TamvoorderViewController_iPad.h"
#include "support/ScreenRoadTest.h"

namespace orders_tabs_road_test {

namespace {

gfx::Rect onScreen(const kit::View& view) {
    return view.convertRect(view.bounds(), nullptr);
}

class OrderTabsRoadTest : public orders_steps::MoreTabRoadTest {
  protected:
    // Title and badges against the tabs, as the window shows them now.
    void expectTitleAndBadgesInPlace(TamvoorderViewController_iPad& list, const char* when) {
        SCOPED_TRACE(when);
        kit::Window::layoutAllIfNeeded();
        auto* title = host().findByText(TamvoorderViewController_iPad::kTitle);
        ASSERT_NE(title, nullptr);
        const auto titleFrame = onScreen(*title);
        EXPECT_TRUE(host::HeadlessHost::isVisible(*title));
        for (int kind = 0; kind < 3; ++kind) {
            const auto tab = onScreen(list.tab(kind));
            EXPECT_FALSE(titleFrame.intersects(tab))
                << "the title lies under " << list.tab(kind).currentTitle();
        }
        // The whole title shows, at a size still read as the bar's title.
        auto& label = static_cast<kit::Label&>(*title);
        EXPECT_LE(label.sizeThatFits({1000, titleFrame.size.height}).width, titleFrame.size.width);
        EXPECT_GE(label.font().size(), 14.0);
        for (int counted = 0; counted < 2; ++counted) {
            auto& badge = list.badge(counted);
            EXPECT_TRUE(host::HeadlessHost::isVisible(badge)) << "badge " << counted;
            const auto badgeFrame = onScreen(badge);
            const auto tab = onScreen(list.tab(counted));
            const gfx::Point corner{tab.maxX(), tab.minY()};
            EXPECT_TRUE(badgeFrame.minX() <= corner.x && corner.x <= badgeFrame.maxX() &&
                        badgeFrame.minY() <= corner.y && corner.y <= badgeFrame.maxY())
                << "badge " << counted << " at " << badgeFrame.minX() << "," << badgeFrame.minY()
                << ", its tab's corner at " << corner.x << "," << corner.y;
        }
        EXPECT_TRUE(everyControlTappable());
    }
};

TEST_P(OrderTabsRoadTest, TheTitleClearsTheKindTabsAndEachBadgeSitsOnItsTab) {
    if (phone()) GTEST_SKIP() << "the phone's order menu has no tabs on its bar";
    logIn(kDemoUser, kDemoPassword);
    auto list = std::dynamic_pointer_cast<TamvoorderViewController_iPad>(openOrders(0));
    ASSERT_TRUE(list);
    // The server's counts: 2 unpaid orders, 1 pre-order.
    ASSERT_TRUE(runUntil([&] { return list->badgeText(0) == "2" && list->badgeText(1) == "1"; }));
    expectTitleAndBadgesInPlace(*list, "counts in, pane laid out");
    keepScreenshot("orders-order-tabs-tablet.png");

    // Another kind's page posts its count and asks the counts again.
    ASSERT_TRUE(host().tap(list->tab(2)));
    ASSERT_TRUE(settleRoad());
    expectTitleAndBadgesInPlace(*list, "after the history's page");
    ASSERT_TRUE(host().tap(list->tab(0)));
    ASSERT_TRUE(settleRoad());
    expectTitleAndBadgesInPlace(*list, "back on the unpaid orders");
}

}  // namespace

TAMVO_BOTH_IDIOMS(OrderTabsRoadTest);

}  // namespace orders_tabs_road_test
