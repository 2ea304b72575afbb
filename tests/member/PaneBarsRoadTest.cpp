// The top bars of the screens a member reaches from the 更多 tab (on the
// tablet inside the page's pane, framed wider than the bar was made) and
// of the settlement's 地址管理 (the whole screen wide), on the sample
// server: each title stands at its bar's middle and each button at its
// bar's end. On the tablet a form that rises with the keyboard keeps its
// rows above it, 所在地区 included, and carries nothing under the root's
// search bar.

#include <gtest/gtest.h>

#include "MemberScreenSupport.h"
#include "MoreTabRoad.h"
#include "goods/GoodsFavouritesVC.h"
#include "goods/GoodsVariantModel.h"
#include "goods/TamvoAttentionViewControllers.h"
#include "goods/TamvoGoodsVC.h"
#include "kit/Keyboard.h"
#include "kit/SearchBar.h"
#include "kit/TextField.h"
#include "kit/TextView.h"
#include "member/TamvoAddressScreens_Twins.h"
#include "member/TamvoFeedbackViewController.h"
#include "orders/TamvoShowOrderDetailVC.h"
#include "orders/TamvoShowOrderListVC.h"
#include "orders/TamvoShowOrderReplyVC.h"
#include "support/BarLooks.h"
#include "support/GoodsDetailSteps.h"

namespace pane_bars_road_test {

namespace {

gfx::Rect onScreen(const kit::View& view) {
    return view.convertRect(view.bounds(), nullptr);
}

class PaneBarsRoadTest : public member_test::MoreTabRoad {
  protected:
    ::testing::AssertionResult barsStandRight() { return testing_support::barsStandRight(host()); }
    // No control of the root's window that shows lies under its search bar (the bar's own aside).
    ::testing::AssertionResult nothingUnderTheSearchBar() {
        auto* searchBar =
            host().find<kit::SearchBar>([](kit::SearchBar& b) { return host::HeadlessHost::isVisible(b); });
        if (!searchBar) return ::testing::AssertionFailure() << "no search bar shows";
        const auto strip = onScreen(*searchBar);
        std::string under;
        for (auto* control : host().findAll<kit::Control>([&](kit::Control& c) {
                 return host::HeadlessHost::isVisible(c) && c.window() == searchBar->window();
             })) {
            bool inSearchBar = false;
            for (const kit::View* v = control; v; v = v->superview())
                inSearchBar = inSearchBar || dynamic_cast<const kit::SearchBar*>(v);
            if (!inSearchBar && onScreen(*control).intersects(strip))
                under += control->displayedText() + " (" + std::string(typeid(*control).name()) + ") ";
        }
        if (!under.empty()) return ::testing::AssertionFailure() << "under the search bar: " << under;
        return ::testing::AssertionSuccess();
    }
    // A tap on the row whose text is `text`, in sight.
    bool tapRowText(const std::string& text) {
        if (!testing_support::tapText(host(), text)) return false;
        settleRoad();
        return true;
    }
    // The show-order list the goods detail's 晒单 row opens.
    std::shared_ptr<TamvoShowOrderListVC> showOrdersOf(TamvoGoodsVC& detail) {
        if (!testing_support::GoodsDetailSteps(host()).tapShowOrderRow(detail)) return nullptr;
        settleRoad();
        return std::dynamic_pointer_cast<TamvoShowOrderListVC>(
            detail.navigationController()->topViewController());
    }
};

TEST_P(PaneBarsRoadTest, TheAddressScreensBarsStandRight) {
    logIn(kDemoUser, kDemoPassword);
    openMoreTab();
    ASSERT_TRUE(openHubRow("收货地址管理"));
    auto list = topOf<TamvoAddressViewController>(stack());
    ASSERT_TRUE(list);
    EXPECT_TRUE(barsStandRight()) << "收货地址管理";
    EXPECT_TRUE(keepScreenshot("member-bars-addresses-" + idiomName() + ".png"));

    ASSERT_TRUE(member_test::tapTitled(host(), "添加"));
    settleRoad();
    ASSERT_TRUE(topOf<TamvoNewAddressViewController>(stack()));
    EXPECT_TRUE(barsStandRight()) << "新建收货地址";
    ASSERT_TRUE(member_test::tapTitled(host(), phone() ? "返回" : "取消"));
    settleRoad();

    auto cell = list->tableView().cellForRowAtIndexPath(kit::IndexPath::forRow(0, 0));
    ASSERT_TRUE(cell && host().tap(*cell));
    settleRoad();
    EXPECT_TRUE(barsStandRight()) << "the address's detail";
    ASSERT_TRUE(member_test::tapTitled(host(), "修改"));
    settleRoad();
    auto form = topOf<TamvoNewAddressViewController>(stack());
    ASSERT_TRUE(form && form->isModifyAddress());
    EXPECT_TRUE(barsStandRight()) << "修改收货地址";
    EXPECT_TRUE(everyControlTappable());
}

TEST_P(PaneBarsRoadTest, TheFavouritesGoodsAndShowOrderBarsStandRightAndTheReplyBoxStaysInTheWindow) {
    logIn(kDemoUser, kDemoPassword);
    openMoreTab();
    ASSERT_TRUE(openHubRow("我的关注查询"));
    auto favourites = topOf<GoodsFavouritesVC>(stack());
    ASSERT_TRUE(favourites);
    ASSERT_FALSE(favourites->dataArray().empty());
    EXPECT_TRUE(barsStandRight()) << "我的关注";
    if (!phone()) {
        ASSERT_TRUE(member_test::tapTitled(host(), TamvoAttentionViewController_ipad::kEditTitle));
        EXPECT_TRUE(barsStandRight()) << "我的关注, editing";
        ASSERT_TRUE(member_test::tapTitled(host(), TamvoAttentionViewController_ipad::kDoneTitle));
    }

    ASSERT_TRUE(tapRowText(goodsJsonText(favourites->dataArray()[0], "name")));
    auto detail = topOf<TamvoGoodsVC>(stack());
    ASSERT_TRUE(detail);
    EXPECT_TRUE(barsStandRight()) << "商品详情";
    EXPECT_TRUE(keepScreenshot("member-bars-goods-" + idiomName() + ".png"));

    auto posts = showOrdersOf(*detail);
    ASSERT_TRUE(posts);
    ASSERT_FALSE(posts->showOrderList().empty());
    auto first = posts->showTableView().cellForRowAtIndexPath(kit::IndexPath::forRow(0, 0));
    ASSERT_TRUE(first && host().tap(*first));
    settleRoad();
    ASSERT_TRUE(topOf<TamvoShowOrderDetailVC>(stack()));
    EXPECT_TRUE(barsStandRight()) << "晒单详情";

    ASSERT_TRUE(member_test::tapTitled(host(), "回复"));
    settleRoad();
    auto reply = topOf<TamvoShowOrderReplyVC>(stack());
    ASSERT_TRUE(reply);
    const auto window = onScreen(*reply->view()->window());
    const auto page = onScreen(*reply->view());
    const auto box = onScreen(reply->replyTextView());
    EXPECT_GE(box.minX(), page.minX());
    EXPECT_LE(box.maxX(), std::min(page.maxX(), window.maxX()))
        << "the reply box ends at " << box.maxX() << ", its page at " << page.maxX();
    EXPECT_TRUE(barsStandRight()) << "回复";
    EXPECT_TRUE(keepScreenshot("member-bars-reply-" + idiomName() + ".png"));
}

TEST_P(PaneBarsRoadTest, TheSettlementsAddressManagementBarStandsRight) {
    if (phone()) GTEST_SKIP() << "the phone's settlement changes the address on a screen of its own";
    logIn(kDemoUser, kDemoPassword);
    auto settlement = open("TamvoOrderPayViewController_iPad");
    ASSERT_TRUE(settlement);
    settleRoad();
    ASSERT_TRUE(member_test::tapTitled(host(), "地址管理"));
    settleRoad();
    auto presented =
        std::dynamic_pointer_cast<kit::NavigationController>(settlement->presentedViewController());
    ASSERT_TRUE(presented);
    ASSERT_TRUE(std::dynamic_pointer_cast<TamvoAddressViewController>(presented->topViewController()));
    EXPECT_TRUE(barsStandRight()) << "地址管理";
    EXPECT_TRUE(keepScreenshot("member-bars-settlement-addresses-" + idiomName() + ".png"));
}

// The tablet's pane rises for a form's keyboard: the field typed in shows
// above it (所在地区, chosen with a tap, waits for the keyboard to go), its
// bar keeps its buttons at its ends, and neither the bar nor the hub buttons
// go under the search bar.
TEST_P(PaneBarsRoadTest, APaneRisenForTheKeyboardShowsTheFormAndNothingUnderTheSearchBar) {
    if (phone()) GTEST_SKIP() << "the phone has no pane to lift";
    logIn(kDemoUser, kDemoPassword);
    openMoreTab();
    ASSERT_TRUE(openHubRow("收货地址管理"));
    ASSERT_TRUE(member_test::tapTitled(host(), "添加"));
    settleRoad();
    auto form = topOf<TamvoNewAddressViewController>(stack());
    ASSERT_TRUE(form);
    for (const int row : {0, 2, 4}) {
        SCOPED_TRACE(row);
        ASSERT_TRUE(host().tap(*form->field(row)));
        host().advance(1);
        ASSERT_TRUE(form->field(row)->isFirstResponder());
        const double keyboardTop = kit::Keyboard::shared().frame().minY();
        EXPECT_LE(onScreen(*form->field(row)).maxY(), keyboardTop);
        EXPECT_TRUE(nothingUnderTheSearchBar());
        EXPECT_TRUE(barsStandRight());
        EXPECT_TRUE(everyControlTappable());
        if (row == 4) EXPECT_TRUE(keepScreenshot("member-address-keyboard-" + idiomName() + ".png"));
        form->view()->endEditing(true);
        host().advance(1);
    }

    // 用户反馈 rises too.
    ASSERT_TRUE(tapHubButton(TamvoMoreMenu::feedbackButton));
    auto feedback = topOf<TamvoFeedbackViewController>(pane(TamvoMoreMenu::feedbackPane));
    ASSERT_TRUE(feedback);
    ASSERT_TRUE(feedback->mainTextView().isFirstResponder());
    host().advance(1);
    EXPECT_TRUE(nothingUnderTheSearchBar());
    EXPECT_TRUE(barsStandRight());
    EXPECT_TRUE(everyControlTappable());
    EXPECT_TRUE(keepScreenshot("member-feedback-keyboard-" + idiomName() + ".png"));
    feedback->view()->endEditing(true);
    host().advance(1);
    // Down again: the hub is back.
    EXPECT_TRUE(host::HeadlessHost::isVisible(page_->hubButton(TamvoMoreMenu::hubButton)));
}

TAMVO_BOTH_IDIOMS(PaneBarsRoadTest);

}  // namespace

}  // namespace pane_bars_road_test
