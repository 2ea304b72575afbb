/*
 * Drives the tablet root controller through the shared RootTest fixture. Here the five tab screens
 * are direct children of the root, and the selected one's view sits alone in the container view
 * under the root's tab bar, search bar and sign button. PanedProducts and TwoPaneTab are
 * registered under the tablet screen names before start. They stand in for the products and forum
 * tabs, so the root's search and layout rules can be checked against known panes. Delayed tab
 * switches are timed with host_->advance, and shop server replies are awaited with runUntil.
 */
#include <gtest/gtest.h>

#include "MainRootTest.h"
#include "app/TamvoMainViewController_iPad.h"
#include "app/TamvoTabTable.h"
#include "host/ControlReach.h"
#include "kit/Button.h"
#include "kit/TabBar.h"
#include "kit/TabBarItem.h"
#include "ui/TamvoProductPanes.h"
#include "ui/TamvoRootStrip.h"
#include "ui/TamvoiPadNavView.h"

namespace main_tablet_test {

namespace {

// A products screen with its goods-list pane.
class PanedProducts : public kit::ViewController, public TamvoProductPanes {
  public:
    // The title is set at construction, because the root checks that each tab screen is titled as
    // its tab.
    PanedProducts() { setTitle("产品"); }
    void viewDidLoad() override {
        // The goods list is a navigation controller with one root screen, created only when the
        // view loads. Until then rightViewController returns null.
        list_ = std::make_shared<kit::NavigationController>(std::make_shared<kit::ViewController>());
        addChildViewController(list_);
        // The frame is set before the view is added, so the list fills the products view at
        // whatever size it has at load time.
        list_->view()->setFrame(view()->bounds());
        view()->addSubview(list_->view());
        // This completes the containment begun by addChildViewController, so the list gets its
        // appearance calls as a child.
        list_->didMoveToParentViewController(this);
    }
    // The root resets this list to its root screen on a keyword search. It is null until
    // viewDidLoad has run.
    std::shared_ptr<kit::NavigationController> rightViewController() const override { return list_; }

  private:
    std::shared_ptr<kit::NavigationController> list_;
};

// A tab of two panes, as the forum and more tabs are: a list at the left and a
// pane reaching the window's right edge, under the root's search bar. The
// pane's own bar holds a button at its right end; lower down, below the
// search bar, a form's top bar holds 保存 at its right end.
class TwoPaneTab : public kit::ViewController, public iPadNavDelegate {
  public:
    // The pane starts this far from the left edge, and its width is the view's width minus this.
    // For a 1024-wide view the pane is 762 wide.
    static constexpr double kListWidth = 262;
    // The form bar is moved this far down the pane, far enough that the test finds it wholly below
    // the root's search bar.
    static constexpr double kFormTop = 150;

    TwoPaneTab() { setTitle("社区"); }
    void viewDidLoad() override {
        // The width is taken from the bounds at load time, so the pane reaches the view's right
        // edge only if the view already has its final width here.
        const double width = view()->bounds().size.width - kListWidth;
        pane_ = std::make_shared<kit::View>(gfx::Rect{kListWidth, 0, width, view()->bounds().size.height});
        view()->addSubview(pane_);
        auto bar = std::make_shared<TamvoStripClearBar>(gfx::Rect{0, 0, width, 54});
        // The button starts 52 from the pane's right edge and is 40 wide, so it ends 12 short of
        // that edge. In a 762-wide pane it spans x 710 to 750.
        newThread_ = std::make_shared<kit::Button>(gfx::Rect{width - 52, 11, 40, 33});
        newThread_->setTitle(std::string("发帖"));
        // shared_from_this requires the tab to be owned by a shared_ptr already, as it is when the
        // registry creates it.
        newThread_->addTarget(std::static_pointer_cast<TwoPaneTab>(shared_from_this()),
                              &TwoPaneTab::newThread, kit::ControlEventTouchUpInside);
        bar->addSubview(newThread_);
        pane_->addSubview(bar);
        // The bar comes from make() and is shifted down by kFormTop. Its right button is titled,
        // unhidden and wired to this tab through the delegate, so a tap reaches commitClick.
        form_ = TamvoiPadNavView::make();
        form_->setFrame(form_->frame().offset(0, kFormTop));
        form_->rightButton().setTitle(std::string("保存"));
        form_->rightButton().setHidden(false);
        form_->setDelegate(std::dynamic_pointer_cast<iPadNavDelegate>(shared_from_this()));
        pane_->addSubview(form_);
    }
    // These counters show that a tap reached the control rather than being taken by something
    // drawn over it.
    void commitClick(kit::Button&) override { ++saves; }
    void newThread(kit::Control&) { ++newThreads; }

    kit::Button& newThreadButton() const { return *newThread_; }
    kit::Button& saveButton() const { return form_->rightButton(); }
    kit::View& formBar() const { return *form_; }
    int newThreads = 0;
    int saves = 0;

  private:
    std::shared_ptr<kit::View> pane_;
    std::shared_ptr<kit::Button> newThread_;
    std::shared_ptr<TamvoiPadNavView> form_;
};

class MainTabletTest : public root_test::RootTest {
  protected:
    TamvoMainViewController_iPad& tabletRoot() { return static_cast<TamvoMainViewController_iPad&>(*root_); }
    kit::TabBar& bar() { return *tabletRoot().mainTabBar(); }
    kit::ViewController& child(int index) { return *root_->childViewControllers().at(size_t(index)); }
    // This returns null unless the container holds exactly one view, so a view left behind by the
    // previous tab fails the comparisons below.
    kit::View* shownInContainer() {
        const auto& shown = tabletRoot().containerView()->subviews();
        return shown.size() == 1 ? shown[0].get() : nullptr;
    }
    // Taps the tab bar's own button for the item at index. at() throws past the last item, and the
    // result is whether the host delivered the tap.
    bool tapTab(int index) { return host_->tap(*bar().buttonForItem(bar().items().at(size_t(index)).get())); }
};

TEST_F(MainTabletTest, BuildsTheFiveTabsInTableOrderAndShowsTheFirst) {
    startPastGuide(kit::Idiom::Tablet);
    const char* titles[] = {"首页", "产品", "社区", "购物车", "更多"};
    const char* stems[] = {"VYRK_iPadHD_Tabbar_sy", "VYRK_iPadHD_Tabbar_cp", "VYRK_iPadHD_Tabbar_sq",
                           "VYRK_iPadHD_Tabbar_gwc", "VYRK_iPadHD_Tabbar_gd"};
    ASSERT_EQ(bar().items().size(), 5u);
    ASSERT_EQ(root_->childViewControllers().size(), 5u);
    for (int i = 0; i < 5; ++i) {
        // Tablet items use insets {12, 0, -13, 0}, unlike the phone's.
        expectTabItem(*bar().items()[size_t(i)], titles[i], stems[i], {12, 0, -13, 0});
        // Tab screens are the children themselves, no navigation controllers:
        // a library's registered screen, or else its placeholder, titled as the tab.
        EXPECT_FALSE(dynamic_cast<kit::NavigationController*>(&child(i))) << i;
        EXPECT_EQ(child(i).title(), titles[i]);
    }
    // The more tab's view already has the full 1024x768 frame even though that tab is not shown.
    EXPECT_EQ(child(TamvoTabTable::kMore).view()->frame(), (gfx::Rect{0, 0, 1024, 768}));

    EXPECT_EQ(tabletRoot().selectedIndex(), 0);
    EXPECT_EQ(bar().selectedIndex(), 0);
    // The root's title follows the selected tab.
    EXPECT_EQ(root_->title(), "首页");
    EXPECT_EQ(shownInContainer(), child(0).view().get());
    EXPECT_EQ(child(0).view()->frame(), tabletRoot().containerView()->bounds());
    EXPECT_TRUE(bar().subviews().back()->isHidden());
    EXPECT_TRUE(root_->shouldAutorotateToInterfaceOrientation(kit::InterfaceOrientation::PortraitUpsideDown));
}

TEST_F(MainTabletTest, GuideOfTheTabletShowsOnFirstStart) {
    start(kit::Idiom::Tablet);
    auto guideWindow = TamvoLaunchGuide_iPad::sharedView()->guideWindow();
    ASSERT_TRUE(guideWindow);
    EXPECT_TRUE(guideWindow->isKeyWindow());
    EXPECT_FALSE(TamvoLaunchGuideVC::sharedView()->guideWindow());
}

TEST_F(MainTabletTest, TappingTheSelectedTabChangesNothingAnotherSwitchesAtOnce) {
    startPastGuide(kit::Idiom::Tablet);
    // Tapping the tab that is already selected must leave its screen appeared, with no disappear
    // and reappear.
    ASSERT_TRUE(tapTab(0));
    host_->settle();
    EXPECT_EQ(tabletRoot().selectedIndex(), 0);
    EXPECT_EQ(shownInContainer(), child(0).view().get());
    EXPECT_EQ(child(0).appearance(), kit::ViewController::Appearance::Appeared);

    // Another tab switches at once: its view replaces the old one in the container, fills the
    // bounds and appears, while tab 0 has disappeared.
    ASSERT_TRUE(tapTab(2));
    host_->settle();
    EXPECT_EQ(tabletRoot().selectedIndex(), 2);
    EXPECT_EQ(root_->title(), "社区");
    EXPECT_EQ(shownInContainer(), child(2).view().get());
    EXPECT_EQ(child(2).view()->frame(), tabletRoot().containerView()->bounds());
    EXPECT_EQ(child(2).appearance(), kit::ViewController::Appearance::Appeared);
    EXPECT_EQ(child(0).appearance(), kit::ViewController::Appearance::Disappeared);
}

TEST_F(MainTabletTest, GoodsPutIntoTheCartFlipsToTheCartInHalfASecond) {
    startPastGuide(kit::Idiom::Tablet);
    // The post goes straight to the center without post's advance(1), so the switch time can be
    // measured. Nothing has changed at 0.45 s, and the switch is done by 0.55 s.
    base::NotificationCenter::defaultCenter().post("AddNewItemToShopCartSuc");
    host_->advance(0.45);
    EXPECT_EQ(tabletRoot().selectedIndex(), 0);
    EXPECT_EQ(root_->title(), "首页");
    host_->advance(0.1);
    EXPECT_EQ(tabletRoot().selectedIndex(), TamvoTabTable::kCart);
    EXPECT_EQ(root_->title(), "购物车");
    EXPECT_EQ(bar().selectedIndex(), TamvoTabTable::kCart);
    EXPECT_EQ(shownInContainer(), child(TamvoTabTable::kCart).view().get());

    // Already on the cart: stays.
    post("AddNewItemToShopCartSuc");
    EXPECT_EQ(tabletRoot().selectedIndex(), TamvoTabTable::kCart);
    EXPECT_EQ(shownInContainer(), child(TamvoTabTable::kCart).view().get());
}

TEST_F(MainTabletTest, KeywordSearchShowsTheGoodsListOfTheProductsTab) {
    kit::ClassRegistry::shared().registerClass<PanedProducts>("TamvoProductVC_iPad");
    startPastGuide(kit::Idiom::Tablet);
    // Loading the view runs PanedProducts::viewDidLoad. Without it rightViewController would still
    // be null.
    child(TamvoTabTable::kProducts).view();
    auto list = dynamic_cast<PanedProducts&>(child(TamvoTabTable::kProducts)).rightViewController();
    list->pushViewController(std::make_shared<kit::ViewController>(), false);
    host_->settle();
    ASSERT_EQ(list->viewControllers().size(), 2u);

    // The search pops the goods list back to its root screen and selects the products tab, along
    // with the bar, the title and the container.
    post("ProductSearchAction", {{"keyword", std::string("手机")}});
    EXPECT_EQ(list->viewControllers().size(), 1u);
    EXPECT_EQ(tabletRoot().selectedIndex(), TamvoTabTable::kProducts);
    EXPECT_EQ(bar().selectedIndex(), TamvoTabTable::kProducts);
    EXPECT_EQ(root_->title(), "产品");
    EXPECT_EQ(shownInContainer(), child(TamvoTabTable::kProducts).view().get());
}

TEST_F(MainTabletTest, TheRootSearchBarSearchesFromEveryTab) {
    kit::ClassRegistry::shared().registerClass<PanedProducts>("TamvoProductVC_iPad");
    startPastGuide(kit::Idiom::Tablet);
    auto& searchBar = *tabletRoot().searchBar();
    // One bar, top right, over whatever tab shows.
    EXPECT_EQ(searchBar.superview(), root_->view().get());
    EXPECT_GT(searchBar.frame().origin.x, root_->view()->bounds().size.width / 2);
    // It stays visible when another tab is selected, and returning a keyword from there switches
    // to products.
    ASSERT_TRUE(tapTab(2));
    host_->settle();
    EXPECT_FALSE(searchBar.isHidden());

    ASSERT_TRUE(host_->tap(searchBar));
    ASSERT_TRUE(host_->typeText("手机"));
    ASSERT_TRUE(host_->pressReturn());
    host_->settle();
    EXPECT_EQ(tabletRoot().selectedIndex(), TamvoTabTable::kProducts);
    EXPECT_EQ(shownInContainer(), child(TamvoTabTable::kProducts).view().get());
}

TEST_F(MainTabletTest, APaneKeepsItsTopBarsControlsOutOfTheSearchBarsStripAndALowerBarsAtItsEnd) {
    kit::ClassRegistry::shared().registerClass<TwoPaneTab>("TamvoForumViewController_iPad");
    startPastGuide(kit::Idiom::Tablet);
    ASSERT_TRUE(tapTab(TamvoTabTable::kForum));
    host_->settle();
    auto& tab = dynamic_cast<TwoPaneTab&>(child(TamvoTabTable::kForum));
    // All rects are converted to window coordinates (a null target view), so views in different
    // trees can be compared.
    const auto searchBar = tabletRoot().searchBar()->convertRect(tabletRoot().searchBar()->bounds(), nullptr);

    // The pane's button at its right end stays in the bar, left of the search bar.
    const auto newThread = tab.newThreadButton().convertRect(tab.newThreadButton().bounds(), nullptr);
    // The button shares the search bar's vertical band, yet must end at least TamvoRootStrip::kGap
    // left of it. The button sits at 12 from the pane's right end, so something has to move it
    // clear of the search bar.
    EXPECT_LT(newThread.minY(), searchBar.maxY());
    EXPECT_LE(newThread.maxX(), searchBar.minX() - TamvoRootStrip::kGap);
    ASSERT_TRUE(host_->tap(tab.newThreadButton()));
    EXPECT_EQ(tab.newThreads, 1);
    // An empty description means no control on screen is covered by another view.
    EXPECT_EQ(host::describe(host::unreachableControls()), "");

    // Below the search bar, the form's 保存 stays at its bar's end, as far in as the bar was made.
    const auto save = tab.saveButton().convertRect(tab.saveButton().bounds(), nullptr);
    const auto form = tab.formBar().convertRect(tab.formBar().bounds(), nullptr);
    EXPECT_GT(save.minY(), searchBar.maxY());
    // A freshly made bar gives the right margin of its right button. The form's 保存 must keep that
    // same margin from the form's right edge, as it lies below the search bar.
    const auto made = TamvoiPadNavView::make();
    EXPECT_DOUBLE_EQ(save.maxX(),
                     form.maxX() - (made->bounds().size.width - made->rightButton().frame().maxX()));
    ASSERT_TRUE(host_->tap(tab.saveButton()));
    EXPECT_EQ(tab.saves, 1);
    // The check is limited to the form bar, the button's superview.
    EXPECT_EQ(host::describe(host::unreachableControls(tab.saveButton().superview())), "");
}

TEST_F(MainTabletTest, SignInWhileLoggedOutOffersTheLogin) {
    startPastGuide(kit::Idiom::Tablet);
    // Cancel runs first and confirm second. The final checks read presentedChain()[0], which only
    // the confirm pass leaves on screen.
    for (const bool confirm : {false, true}) {
        SCOPED_TRACE(confirm);
        ASSERT_TRUE(host_->tap(*tabletRoot().signButton()));
        host_->settle();
        auto alert = visibleAlert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title, "");
        EXPECT_EQ(alert->message, "您尚未登录，无法签到，是否现在登录？");
        EXPECT_EQ(alert->buttons, (std::vector<std::string>{"取消", "确定"}));
        // The alert's tag identifies it as the sign-in login prompt.
        EXPECT_EQ(alert->tag, 21);
        ASSERT_TRUE(pressAlertButton(confirm ? 1 : 0));
        host_->advance(1);
        EXPECT_EQ(postCount("pushToLogin"), confirm ? 1 : 0);
        ASSERT_EQ(presentedChain().size(), confirm ? 1u : 0u);
    }
    EXPECT_EQ(shownScreen(presentedChain()[0])->title(), "登录");
    // Logged out, no sign request ever reaches the shop server.
    EXPECT_TRUE(shopRequests("GET", "registr.action").empty());
}

TEST_F(MainTabletTest, SignInAnswerDecidesBetweenTheNoticeAndThePopUp) {
    int popUps = 0;
    startPastGuide(kit::Idiom::Tablet);
    logIn();
    // An ASSERT inside this lambda returns from the lambda only. The caller's checks after it
    // still run and report the state.
    const auto signIn = [&](int status) {
        replyShopStatus("GET", "registr.action", status);
        const size_t before = shopRequests("GET", "registr.action").size();
        ASSERT_TRUE(host_->tap(*tabletRoot().signButton()));
        // First wait for the server to receive a request beyond the count taken before the tap.
        // The reply is then queued to the main queue.
        ASSERT_TRUE(runUntil([&] { return shopRequests("GET", "registr.action").size() > before; }));
        host_->settle();
        // The answer arrives on the main queue after the server has seen the
        // request; the tap's spinner shows until then.
        ASSERT_TRUE(runUntil([&] {
            // The wait ends on any outcome: a HUD other than hidden or the tap's spinner, a pop-up
            // counted, or something presented.
            return (hud().kind != ProgressHUD::Kind::hidden && hud().kind != ProgressHUD::Kind::spinner) ||
                   popUps > 0 || !presentedChain().empty();
        }));
    };

    // Status 400 gives a success HUD with that text and presents nothing. advance(3) lets the HUD
    // go before the next sign in.
    signIn(400);
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::success);
    EXPECT_EQ(hud().text, "今天您已签到过了，明天再来哦");
    EXPECT_TRUE(presentedChain().empty());
    host_->advance(3);

    // Until the account screens install the pop-up, a stand-in says it is coming.
    signIn(200);
    ASSERT_EQ(presentedChain().size(), 1u);
    EXPECT_EQ(shownScreen(presentedChain()[0])->title(), "每日签到");
    dismissAll();

    // Once a hook is installed, status 200 calls it instead. Nothing is presented and the HUD ends
    // hidden.
    TamvoSignWindowHook::setShowSignWindow([&] { ++popUps; });
    signIn(200);
    EXPECT_EQ(popUps, 1);
    EXPECT_TRUE(presentedChain().empty());
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::hidden);
}

TEST_F(MainTabletTest, LoginAndSettlementArePresentedForTheTablet) {
    // The recorder class is registered directly under the tablet settlement name, so the presented
    // controller can be cast back to it.
    kit::ClassRegistry::shared().registerClass<root_test::RecordingSettlement>(
        "TamvoOrderPayViewController_iPad");
    startPastGuide(kit::Idiom::Tablet);
    // A form is posted with type 2, yet the settlement must get none.
    post("saveOrderView", {{"orderArray", lines(1)}, {"orderType", 2}, {"userform", base::UserInfo{}}});
    auto chain = presentedChain();
    ASSERT_EQ(chain.size(), 1u);
    auto* settlement = dynamic_cast<root_test::RecordingSettlement*>(chain[0].get());
    ASSERT_TRUE(settlement);
    ASSERT_EQ(settlement->calls.size(), 1u);
    EXPECT_EQ(settlement->calls[0].type, 2);
    // A form belongs to a contract package only.
    EXPECT_FALSE(settlement->calls[0].form);

    // With a settlement up, two login requests still add exactly one login above it.
    post("pushToLogin");
    post("pushToLogin");
    chain = presentedChain();
    ASSERT_EQ(chain.size(), 2u);
    EXPECT_EQ(shownScreen(chain[1])->title(), "登录");
}

TEST_F(MainTabletTest, RendersTheRoot) {
    startPastGuide(kit::Idiom::Tablet);
    // This renders the tablet root after start and keeps the picture as the phone test does.
    screenshot("root-tablet.png");
    EXPECT_TRUE(window_->isKeyWindow());
}

}  // namespace

}  // namespace main_tablet_test
