/*
 * Drives the phone root controller through the shared RootTest fixture. Each test starts the
 * shell, usually with the guide marked finished, then acts on a headless host with taps, swipes
 * and posted notifications. It then checks the tab navigation controllers, the chain of presented
 * controllers and the guide window. Screens registered before start win over the shell's own,
 * which is how tests inject their own home screen or a recording settlement. Calls to
 * host_->advance or settle let queued and animated work finish before each check.
 */
#include <gtest/gtest.h>

#include "MainRootTest.h"
#include "app/TamvoMainViewController_iPhone.h"
#include "app/TamvoTabTable.h"
#include "kit/TabBar.h"
#include "kit/TabBarItem.h"

namespace main_phone_test {

namespace {

using root_test::RecordingSettlement;

class MainPhoneTest : public root_test::RootTest {
  protected:
    // The cast is unchecked, so this is valid only after start with the phone idiom. For any idiom
    // but Tablet, start creates the phone root.
    TamvoMainViewController_iPhone& phoneRoot() {
        return static_cast<TamvoMainViewController_iPhone&>(*root_);
    }
    // at() throws std::out_of_range past the last tab. The cast assumes every tab is a navigation
    // controller, which the first test checks.
    kit::NavigationController& tab(int index) {
        return static_cast<kit::NavigationController&>(*phoneRoot().viewControllers().at(size_t(index)));
    }
    // The ASSERT in this void helper returns from the helper only, not from the calling test.
    // advance(2) lets the page change finish before the next swipe.
    void swipeGuide() {
        auto& guide = *TamvoLaunchGuideVC::sharedView();
        ASSERT_TRUE(host_->swipe(*guide.guideScrollView(), kit::SwipeLeft, 200));
        host_->advance(2);
    }
    // The root leaves the screen under a presented screen and comes back.
    void coverAndUncover() {
        // The placeholder is presented without animation, so the root leaves the screen.
        // advance(1) lets that finish before dismissAll brings the root back and runs its
        // appearance again.
        root_->presentViewController(std::make_shared<TamvoComingSoonViewController>("x"), false);
        host_->advance(1);
        dismissAll();
    }
};

TEST_F(MainPhoneTest, BuildsTheFiveTabsInTableOrderAndKeepsRegisteredScreens) {
    // A subsystem that registered its screen first keeps it.
    auto home = std::make_shared<kit::ViewController>();
    // This is registered before start, so the shell's registration leaves it in place. Tab 0 must
    // then be this exact object.
    kit::ClassRegistry::shared().registerClass("TamvoHomeVC_iPhone", [home] { return home; });
    startPastGuide(kit::Idiom::Phone);

    // Titles and picture stems are in tab table order. expectTabItem checks stem + "_p"/"_n" and
    // the insets {2, 0, -2, 0}.
    const char* titles[] = {"首页", "产品", "社区", "购物车", "更多"};
    const char* stems[] = {"VYRK_iPhone_Tabbar_sy", "VYRK_iPhone_Tabbar_cp", "VYRK_iPhone_Tabbar_sq",
                           "VYRK_iPhone_Tabbar_gwc", "VYRK_iPhone_Tabbar_gd"};
    ASSERT_EQ(phoneRoot().viewControllers().size(), 5u);
    for (int i = 0; i < 5; ++i) {
        auto& navigation = tab(i);
        EXPECT_TRUE(navigation.isNavigationBarHidden()) << i;
        ASSERT_EQ(navigation.viewControllers().size(), 1u) << i;
        expectTabItem(*navigation.tabBarItem(), titles[i], stems[i], {2, 0, -2, 0});
        // A tab screen a library registered, or else its placeholder: titled as the tab.
        if (i > 0) EXPECT_EQ(navigation.viewControllers()[0]->title(), titles[i]) << i;
    }
    EXPECT_EQ(tab(0).viewControllers()[0], home);
    // The more page's view is there before its tab is ever shown.
    EXPECT_TRUE(tab(TamvoTabTable::kMore).viewControllers()[0]->isViewLoaded());

    EXPECT_EQ(phoneRoot().selectedIndex(), 0);
    // The placeholder's words must be absent, because tab 0 holds the registered screen rather
    // than a placeholder.
    EXPECT_TRUE(host_->findByText("即将推出") == nullptr);  // the home screen above is a real one
    // The tab bar's last subview stays hidden.
    EXPECT_TRUE(phoneRoot().tabBar().subviews().back()->isHidden());
    EXPECT_TRUE(root_->view()->backgroundColor().isPattern());

    // A placeholder tab shows its title and the words, and nothing else.
    ASSERT_TRUE(
        host_->tap(*phoneRoot().tabBar().buttonForItem(tab(TamvoTabTable::kForum).tabBarItem().get())));
    // settle lets the selection change from the tap run before it is checked.
    host_->settle();
    EXPECT_EQ(phoneRoot().selectedIndex(), TamvoTabTable::kForum);
    auto* words = host_->findByText("即将推出");
    ASSERT_TRUE(words);
    EXPECT_TRUE(host::HeadlessHost::isVisible(*words));
    // The placeholder's view holds exactly its title and the words.
    EXPECT_EQ(tab(TamvoTabTable::kForum).viewControllers()[0]->view()->subviews().size(), 2u);
}

TEST_F(MainPhoneTest, GuideShowsAtEachAppearanceUntilSwipedPastItsLastPage) {
    start(kit::Idiom::Phone);
    // start without markGuideFinished, so the phone guide opens in its own key window.
    auto guideWindow = TamvoLaunchGuideVC::sharedView()->guideWindow();
    ASSERT_TRUE(guideWindow);
    EXPECT_TRUE(guideWindow->isKeyWindow());

    // Not finished: each appearance of the root brings it back.
    guideWindow->setHidden(true);
    // Hiding the guide window and re-keying the main window stands for the guide being put away.
    // The next appearance must show the same window object again and make it key.
    window_->makeKeyAndVisible();
    coverAndUncover();
    ASSERT_EQ(TamvoLaunchGuideVC::sharedView()->guideWindow(), guideWindow);
    EXPECT_FALSE(guideWindow->isHidden());
    EXPECT_TRUE(guideWindow->isKeyWindow());

    // Four swipes leave the flag unset. The fifth goes past the last page, which drops the guide
    // window, stores "MainGuideStarted" and gives key status back to the main window.
    for (int page = 0; page < 4; ++page) swipeGuide();
    EXPECT_FALSE(base::UserDefaults::standard().boolValue("MainGuideStarted"));
    swipeGuide();
    EXPECT_FALSE(TamvoLaunchGuideVC::sharedView()->guideWindow());
    EXPECT_TRUE(base::UserDefaults::standard().boolValue("MainGuideStarted"));
    EXPECT_TRUE(window_->isKeyWindow());

    // Once the flag is stored, a further appearance of the root brings no guide back.
    coverAndUncover();
    EXPECT_FALSE(TamvoLaunchGuideVC::sharedView()->guideWindow());
    EXPECT_TRUE(window_->isKeyWindow());
}

TEST_F(MainPhoneTest, GoodsPutIntoTheCartShowsTheCartAndResetsTheProductsTab) {
    startPastGuide(kit::Idiom::Phone);
    phoneRoot().setSelectedIndex(TamvoTabTable::kProducts);
    tab(TamvoTabTable::kProducts).pushViewController(std::make_shared<kit::ViewController>(), false);
    // advance lets the push finish, so the products tab really holds two screens before the
    // notification.
    host_->advance(1);
    ASSERT_EQ(tab(TamvoTabTable::kProducts).viewControllers().size(), 2u);

    // A single post both selects the cart tab and pops the products tab back to its root screen.
    post("AddNewItemToShopCartSuc");
    EXPECT_EQ(phoneRoot().selectedIndex(), TamvoTabTable::kCart);
    EXPECT_EQ(tab(TamvoTabTable::kProducts).viewControllers().size(), 1u);
    EXPECT_TRUE(host::HeadlessHost::isVisible(*tab(TamvoTabTable::kCart).view()));
}

TEST_F(MainPhoneTest, LoginIsPresentedOnceWhileItIsUp) {
    startPastGuide(kit::Idiom::Phone);
    post("pushToLogin");
    post("pushToLogin");
    auto chain = presentedChain();
    ASSERT_EQ(chain.size(), 1u);
    // Login is presented inside a navigation controller whose bar is hidden.
    auto* navigation = dynamic_cast<kit::NavigationController*>(chain[0].get());
    ASSERT_TRUE(navigation);
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    EXPECT_EQ(shownScreen(chain[0])->title(), "登录");

    // The stand-in closes with a tap; a later request shows a new login.
    ASSERT_TRUE(host_->tap(*shownScreen(chain[0])->view()));
    host_->advance(1);
    EXPECT_TRUE(presentedChain().empty());
    post("pushToLogin");
    ASSERT_EQ(presentedChain().size(), 1u);
    EXPECT_NE(presentedChain()[0], chain[0]);
}

TEST_F(MainPhoneTest, SettlementGetsTheLinesTheTypeAndTheFormOfAContractPackage) {
    std::vector<std::shared_ptr<RecordingSettlement>> made;
    // Each creation appends a new recorder, so made.back() is always the latest settlement and
    // made.size() counts creations.
    kit::ClassRegistry::shared().registerClass("TamvoOrderPayViewController_iPhone", [&made] {
        made.push_back(std::make_shared<RecordingSettlement>());
        return made.back();
    });
    startPastGuide(kit::Idiom::Phone);
    // The form is handed over only when the order type is 3.
    const base::UserInfo form{{"name", std::string("张三")}, {"idcard", std::string("110101199003074514")}};

    for (int type : {1, 2, 3}) {
        SCOPED_TRACE(type);
        const auto orderLines = lines(2);
        base::UserInfo info{{"orderArray", orderLines}, {"orderType", type}};
        // Only type 3 carries "userform". For types 1 and 2 the recorder must see no form at all.
        if (type == 3) info["userform"] = form;
        post("saveOrderView", info);
        ASSERT_EQ(presentedChain().size(), 1u);
        ASSERT_EQ(presentedChain()[0], made.back());
        ASSERT_EQ(made.back()->calls.size(), 1u);
        const auto& call = made.back()->calls[0];
        EXPECT_EQ(call.lines, orderLines);
        EXPECT_EQ(call.type, type);
        ASSERT_EQ(call.form.has_value(), type == 3);
        if (call.form) EXPECT_EQ(std::any_cast<std::string>(call.form->at("name")), "张三");
        // The current settlement is dismissed first, because a settlement still on screen would
        // block the next one (see the double-tap test).
        dismissAll();
    }

    // No lines, or none at all: nothing to settle, nothing presented.
    post("saveOrderView", {{"orderArray", TamvoOrderSettlement::OrderLines{}}, {"orderType", 1}});
    post("saveOrderView", {{"orderType", 1}});
    EXPECT_TRUE(presentedChain().empty());
    EXPECT_EQ(made.size(), 3u);
}

TEST_F(MainPhoneTest, ADoubleTapOnSettlePresentsOneSettlement) {
    std::vector<std::shared_ptr<RecordingSettlement>> made;
    kit::ClassRegistry::shared().registerClass("TamvoOrderPayViewController_iPhone", [&made] {
        made.push_back(std::make_shared<RecordingSettlement>());
        return made.back();
    });
    startPastGuide(kit::Idiom::Phone);
    // The second post arrives while the first settlement is still up. It must neither present nor
    // create a second one.
    post("saveOrderView", {{"orderArray", lines(1)}, {"orderType", 1}});
    post("saveOrderView", {{"orderArray", lines(1)}, {"orderType", 1}});
    EXPECT_EQ(presentedChain().size(), 1u);
    EXPECT_EQ(made.size(), 1u);

    // Once it has gone, the next settle presents a new one.
    dismissAll();
    post("saveOrderView", {{"orderArray", lines(1)}, {"orderType", 1}});
    EXPECT_EQ(made.size(), 2u);
}

TEST_F(MainPhoneTest, LoginAskedForDuringSettlementShowsAboveIt) {
    startPastGuide(kit::Idiom::Phone);
    // No recorder is registered here, so the shell's own settlement screen shows with its title.
    post("saveOrderView", {{"orderArray", lines(1)}, {"orderType", 1}});
    ASSERT_EQ(presentedChain().size(), 1u);
    EXPECT_EQ(shownScreen(presentedChain()[0])->title(), "确认订单");

    // Login asked for during a settlement is presented by the settlement, so the chain grows to
    // two with login last and visible.
    post("pushToLogin");
    auto chain = presentedChain();
    ASSERT_EQ(chain.size(), 2u);
    EXPECT_EQ(shownScreen(chain[1])->title(), "登录");
    EXPECT_TRUE(host::HeadlessHost::isVisible(*chain[1]->view()));
}

TEST_F(MainPhoneTest, RendersTheRoot) {
    startPastGuide(kit::Idiom::Phone);
    // The picture is written to the fixture's temp dir, and screenshot keeps it when
    // $TAMVO_SCREENSHOT_DIR is set.
    screenshot("root-phone.png");
    EXPECT_TRUE(window_->isKeyWindow());
}

}  // namespace

}  // namespace main_phone_test
