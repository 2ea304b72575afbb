// The 更多 tab of the running program against the seeded sample server, on
// both devices, as the demo member uses it: what every button and row
// reaches, the panel and badge through a login and a logout, the daily
// sign-in twice, the settings' switches and 清除缓存; and the pictures of
// these screens as the program shows them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>

#include "account/TamvoLoginViewController.h"
#include "account/TamvoLoginViewController_iPad.h"
#include "account/TamvoLoginViewController_iPhone.h"
#include "base/Folders.h"
#include "base/PropertyList.h"
#include "kit/ClassRegistry.h"
#include "kit/EventDispatcher.h"
#include "kit/ImageDownloader.h"
#include "kit/NavigationController.h"
#include "kit/Switch.h"
#include "kit/TabBar.h"
#include "kit/Window.h"
#include "member/TamvoAddressViewController.h"
#include "member/TamvoCustomMoreButton.h"
#include "member/TamvoMoreViewController_iPad.h"
#include "member/TamvoMoreViewController_iPhone.h"
#include "member/TamvoMyPhoneViewController.h"
#include "member/TamvoSystemViewController.h"
#include "member/TamvoiPadMyPhoneCell.h"
#include "services/TamvoHomeManager.h"
#include "services/TamvoLoginManager.h"
#include "services/TamvoProductManager.h"
#include "services/TamvoSessionEnd.h"
#include "services/TamvoShopCartManager.h"
#include "support/ScreenRoadTest.h"
#include "support/ScreenWindow.h"
#include "ui/ProgressHUD.h"
#include "ui/TamvoComingSoonViewController.h"
#include "ui/TamvoMyPhoneCell.h"
#include "ui/TamvoNavgationView.h"
#include "ui/TamvoSignWindowHook.h"

namespace more_tab_road_test {

namespace {

using testing_support::findController;

// Drives the 更多 tab tap by tap through the headless host, on the phone and on the tablet, with
// `phone()` choosing every branch that differs. `openMoreTab` must run first in each test. It
// settles the start, taps the tab and fills `page_` and `homeTab_`, which `stack`, `tablet`,
// `badge` and `expectNoTabBar` all read. `stack()` is the navigation that tapped rows push onto:
// the tab's own on the phone, the hub pane's on the tablet. `expectOpened` sorts each opened
// screen into real or placeholder and collects unregistered placeholders in `placeholders_`.
// `TearDown` reports that list without failing the test, and `keep` writes a picture of the screen
// to the temp folder.
class MoreTabRoadTest : public testing_support::ScreenRoadTest {
  protected:
    // Placeholders are only reported, never failed on. Each name is joined with a leading space,
    // so {"A", "B"} prints as " A B". The base fixture's TearDown runs after the report.
    void TearDown() override {
        if (!placeholders_.empty()) {
            std::string names;
            for (const auto& name : placeholders_) names += " " + name;
            std::cout << "[ still placeholders ]" << names << "\n";
            // RecordProperty puts the same list into the test's XML result as a "placeholders"
            // attribute.
            RecordProperty("placeholders", names);
        }
        ScreenRoadTest::TearDown();
    }
    bool phone() const { return idiom() == kit::Idiom::Phone; }
    // An ASSERT in a void helper returns only from the helper, so a caller that is not idle goes
    // on past this call. `tapRow` returns the same check as a bool so that callers can assert on
    // it.
    void settleRoad() {
        ASSERT_TRUE(idle());
        host().advance(1);
        ASSERT_TRUE(idle());
    }
    // A tap on a tab of the root's bar.
    bool tapText(const std::string& text) {
        // Only a visible bar counts: screens pushed on the phone hide the tab bar, and then every
        // tap fails here.
        auto* bar = host().find<kit::TabBar>([](kit::TabBar& b) { return host::HeadlessHost::isVisible(b); });
        if (!bar) return false;
        for (const auto& item : bar->items())
            if (item->title() == text) {
                auto* button = bar->buttonForItem(item.get());
                return host().tap(*button);
            }
        return false;
    }
    void openMoreTab() {
        // The start's spinner goes first.
        settleRoad();
        // gtest evaluates the streamed message only when the check fails, so `->message` is read
        // only when an alert is actually showing.
        EXPECT_FALSE(visibleAlert()) << visibleAlert()->message;
        ASSERT_TRUE(tapText("更多"));
        settleRoad();
        // The page is looked up again on every call, so a second `openMoreTab` in the same test
        // refreshes `page_`.
        page_ = findController<TamvoMoreViewController>(root());
        ASSERT_TRUE(page_);
        ASSERT_TRUE(host::HeadlessHost::isVisible(*page_->view()));
        auto* bar = host().find<kit::TabBar>([](kit::TabBar& b) { return host::HeadlessHost::isVisible(b); });
        ASSERT_TRUE(bar);
        // The centre of the bar's first button is saved now, while the bar shows. `expectNoTabBar`
        // later hit-tests this point after a pushed screen has covered the bar.
        homeTab_ = host::HeadlessHost::screenCenter(*bar->buttonForItem(bar->items().front().get()));
        // The program's window (the sign-in pop-up's window is the account screens' matter).
        EXPECT_TRUE(testing_support::everyControlTappable(page_->view()->window()));
    }
    // On the phone a screen pushed from the tab covers the tab bar: none shows,
    // and where its 首页 was a tap reaches the screen, not the bar.
    void expectNoTabBar(const std::string& name) {
        // On the tablet the panes sit beside the bar, so nothing is checked.
        if (!phone()) return;
        host().settle();
        EXPECT_FALSE(host().find<kit::TabBar>([](kit::TabBar& b) {
            return host::HeadlessHost::isVisible(b);
        })) << name
            << " shows the tab bar";
        // The hit view fails the check if it lies inside any tab bar the host finds, whether or
        // not that bar is visible.
        auto* hit = kit::EventDispatcher::hitTest(homeTab_);
        EXPECT_FALSE(hit && host().find<kit::TabBar>([&](kit::TabBar& b) { return hit->isDescendantOf(&b); }))
            << name << " leaves the tab bar tappable";
    }
    // The reference dynamic_cast throws std::bad_cast on the phone page, so this is called only on
    // tablet branches.
    TamvoMoreViewController_iPad& tablet() { return dynamic_cast<TamvoMoreViewController_iPad&>(*page_); }
    kit::NavigationController& stack() {
        if (phone()) return *page_->navigationController();
        // The tablet page's children are indexed by pane number, and the hub pane's child is a
        // navigation controller.
        return dynamic_cast<kit::NavigationController&>(
            *tablet().childViewControllers()[size_t(TamvoMoreMenu::hubPane)]);
    }
    // The result is "" whenever the red image is hidden, whatever the label still holds. So ""
    // means no badge, not an empty count.
    std::string badge() const {
        auto& button = page_->MyPhoneBtn();
        return button.redImage().isHidden() ? std::string() : button.numLable().text();
    }
    ::testing::AssertionResult keep(const std::string& screen) {
        // The file is named member-<screen>-<idiom>.png. Returning the AssertionResult lets
        // EXPECT_TRUE show the renderer's own message.
        return testing_support::renderScreenshot(
            host(), tempDir() / ("member-" + screen + "-" + testing_support::idiomName(idiom()) + ".png"));
    }
    bool tapRow(kit::TableView& table, int section, int row) {
        // The row is scrolled to the top without animation and then settled, so its cell exists
        // before it is fetched. An offscreen row would have no cell.
        table.scrollToRowAtIndexPath({section, row}, kit::TableViewScrollPosition::Top, false);
        host().settle();
        auto cell = table.cellForRowAtIndexPath({section, row});
        if (!cell || !host().tap(*cell)) return false;
        // The comma operator runs `advance(1)` before the second `idle()`. This is the same idle,
        // advance, idle road as `settleRoad`, but returned as a bool.
        return idle() && (host().advance(1), idle());
    }
    // What a tap opened: the library's real screen where one registered the
    // name; a placeholder is noted until its library has joined.
    void expectOpened(const std::shared_ptr<kit::ViewController>& screen, const std::string& name) {
        // A null screen is fatal for this helper only.
        ASSERT_TRUE(screen) << name << " did not open";
        // A placeholder is the coming-soon screen. A real screen passes without its class being
        // compared to `name`.
        const bool placeholder = dynamic_cast<TamvoComingSoonViewController*>(screen.get()) != nullptr;
        // A placeholder for a name that is still unregistered is noted, not failed. A placeholder
        // for a registered name is a failure.
        if (placeholder && !kit::ClassRegistry::shared().isRegistered(name))
            placeholders_.push_back(name);
        else
            EXPECT_FALSE(placeholder) << name << " is registered but a placeholder opened";
    }
    void popStack() {
        // On the phone this goes back to the page itself; on the tablet it goes back to the hub
        // pane's root. The one-step advance lets the pop take effect.
        stack().popToRootViewControllerAnimated(false);
        host().advance(1);
    }
    void logInThroughTheTab() {
        // Logs in with the demo member's credentials. The badge reaching "3" is the sign that the
        // login has reached the page; the failure message shows the badge as it stood.
        logIn(kDemoUser, kDemoPassword);
        settleRoad();
        ASSERT_TRUE(runUntil([&] { return badge() == "3"; })) << "badge " << badge();
        settleRoad();
    }

    // Set by `openMoreTab`. Every helper that reads it dereferences it without a check.
    std::shared_ptr<TamvoMoreViewController> page_;
    std::vector<std::string> placeholders_;
    // The screen point of the first tab button, in screen coordinates.
    gfx::Point homeTab_;
};

TEST_P(MoreTabRoadTest, ReachLoggedOutTheHubAsksLoggedInEveryButtonAndRowOpensItsScreen) {
    openMoreTab();
    EXPECT_TRUE(keep("more-out"));
    // Logged out: the phone asks before every hub button, the tablet before 用户反馈 only.
    for (int button = 0; button < TamvoMoreMenu::hubButtonCount; ++button) {
        ASSERT_TRUE(host().tap(page_->hubButton(button)));
        settleRoad();
        // The phone asks before every button. The tablet asks only before the feedback button and
        // opens the other buttons' panes without asking.
        const bool asks = phone() || button == TamvoMoreMenu::feedbackButton;
        ASSERT_EQ(visibleAlert().has_value(), asks) << button;
        if (asks) {
            EXPECT_EQ(visibleAlert()->message, "请登录");
            // Pressing the first alert button closes the alert, so the next tap reaches the page.
            ASSERT_TRUE(pressAlertButton(0));
        }
    }

    logInThroughTheTab();
    // These names are indexed by button number, so their order must follow the TamvoMoreMenu
    // button indices.
    const char* phoneHub[] = {"TamvoMyPhoneViewController_iPhone", "TamvoMessageViewController_iPhone",
                              "TamvoLogistListViewController", "TamvoFeeBackViewController_iPhone"};
    for (int button = 0; button < TamvoMoreMenu::hubButtonCount; ++button) {
        ASSERT_TRUE(host().tap(page_->hubButton(button)));
        settleRoad();
        // On the phone a button pushes a screen, which is checked and then popped. On the tablet
        // it selects the pane of the same index, and nothing has to be undone.
        if (phone()) {
            expectOpened(stack().topViewController(), phoneHub[button]);
            expectNoTabBar(phoneHub[button]);
            popStack();
        } else {
            ASSERT_EQ(tablet().selectedIndex(), button);
            expectOpened(tablet().paneScreen(button), TamvoMoreMenu::paneScreen(button));
        }
    }
    // The feedback pane took the keyboard and lifted the page; done typing, it comes back down.
    page_->view()->window()->endEditing(true);
    settleRoad();
    // After the loop the tablet rests on the last pane. The hub button selects the hub pane again
    // on the tablet and pushes the hub on the phone.
    ASSERT_TRUE(host().tap(page_->hubButton(TamvoMoreMenu::hubButton)));
    settleRoad();
    auto hub = std::dynamic_pointer_cast<TamvoMyPhoneViewController>(stack().topViewController());
    ASSERT_TRUE(hub);
    const char* phoneRows[] = {"TamvoPersonViewController_iPhone",  "TamvoOrderViewController_iPhone",
                               "TamvoAddressViewController_iPhone", "TamvoMyMapViewController_iPhone",
                               "TamvoMyCouponViewController",       "TamvoMyAttentionViewController"};
    // These tablet names are checked exactly as written, row by row, in the same row order as the
    // phone's.
    const char* tabletRows[] = {"TamvoPersonViewController_iPad",  "TamvoorderViewController_iPad",
                                "TamvoAddressViewController_iPad", "TamvoMapViewController_iPad",
                                "TamvoCouponViewController",       "TamvoAttentionViewController_ipad"};
    for (int row = 0; row < TamvoMyPhoneViewController::kRowCount; ++row) {
        ASSERT_TRUE(tapRow(hub->moreTableView(), 0, row)) << row;
        expectOpened(stack().topViewController(), (phone() ? phoneRows : tabletRows)[row]);
        // The phone names serve only as labels here, since `expectNoTabBar` returns at once on the
        // tablet.
        expectNoTabBar(phoneRows[row]);
        // Only one screen is popped, so the hub stays on top for the next row.
        stack().popViewControllerAnimated(false);
        host().advance(1);
    }
    if (phone()) {
        // The hub itself is popped too, so the page and its avatar are on show for the tap.
        popStack();
        // The avatar opens the profile, as 个人资料管理 does.
        ASSERT_TRUE(host().tapAt(host::HeadlessHost::screenCenter(page_->userPic())));
        settleRoad();
        expectOpened(stack().topViewController(), "TamvoPersonViewController_iPhone");
        expectNoTabBar("the avatar's profile");
        popStack();
    }

    // The page's rows: settings, 功能介绍, 服务条款, 关于; then 修改密码 from settings.
    const char* phoneRowScreens[] = {"TamvoSystemViewController_iPhone", "TamvoFunctionViewController_iPhone",
                                     "TamvoServiceViewController", "", "TamvoAboutViewController_iPhone"};
    // Settings comes last, so that on the phone it stays pushed for the 修改密码 step that follows.
    for (int row : {int(TamvoMoreMenu::feature), int(TamvoMoreMenu::terms), int(TamvoMoreMenu::about),
                    int(TamvoMoreMenu::settings)}) {
        ASSERT_TRUE(tapRow(page_->moreTable(), 0, row)) << row;
        if (phone()) {
            expectOpened(stack().topViewController(), phoneRowScreens[row]);
            expectNoTabBar(phoneRowScreens[row]);
            if (row != TamvoMoreMenu::settings) popStack();
        } else if (row == TamvoMoreMenu::feature) {
            expectOpened(page_->presentedViewController(), "TamvoFunctionViewController_iPad");
            page_->dismissViewControllerAnimated(false);
            host().advance(1);
        } else {
            // Each of the other rows must select the pane that `paneOfRow` gives for it. That pane
            // must show its expected screen.
            ASSERT_EQ(tablet().selectedIndex(), *TamvoMoreMenu::paneOfRow(row));
            expectOpened(tablet().paneScreen(tablet().selectedIndex()),
                         TamvoMoreMenu::paneScreen(tablet().selectedIndex()));
        }
    }
    // The settings screen is the stack's top on the phone and the settings pane's screen on the
    // tablet.
    auto settings = phone()
                        ? std::dynamic_pointer_cast<TamvoSystemViewController>(stack().topViewController())
                        : std::dynamic_pointer_cast<TamvoSystemViewController>(
                              tablet().paneScreen(TamvoMoreMenu::settingsPane));
    ASSERT_TRUE(settings);
    ASSERT_TRUE(tapRow(settings->systemTable(), 0, TamvoSettingsModel::passwordRow));
    // The password screen is pushed on the phone but presented from the settings screen on the
    // tablet.
    if (phone())
        expectOpened(stack().topViewController(), "TamvoPasswordViewController_iPhone");
    else
        expectOpened(settings->presentedViewController(), "TamvoPasswordViewController_iPad");
}

TEST_P(MoreTabRoadTest, LoginShowsTheDemoMemberAndTheBadgeLogoutTakesThemAway) {
    openMoreTab();
    logInThroughTheTab();
    EXPECT_EQ(badge(), "3");
    if (phone()) {
        auto& page = dynamic_cast<TamvoMoreViewController_iPhone&>(*page_);
        // On the phone the name label carries the "用户名：" prefix; on the tablet it holds the bare
        // name.
        EXPECT_EQ(page.useNameLable().text(), "用户名：演示会员");
        EXPECT_EQ(page.creditsLable1().text(), "320");
        EXPECT_EQ(page.creditsLable2().text(), "88");
        EXPECT_TRUE(page.loginButton().isHidden());
    } else {
        EXPECT_EQ(tablet().useNameLable().text(), "演示会员");
        EXPECT_EQ(tablet().creditsLable1().text(), "320");
        EXPECT_EQ(tablet().creditsLable2().text(), "88");
        // A login on the tablet leaves the hub pane selected.
        EXPECT_EQ(tablet().selectedIndex(), TamvoMoreMenu::hubPane);
    }
    EXPECT_TRUE(keep("more-in"));
    if (phone()) {
        // Only the phone has a hub screen to photograph apart from the page, so it is pushed, kept
        // and popped.
        ASSERT_TRUE(host().tap(page_->hubButton(TamvoMoreMenu::hubButton)));
        settleRoad();
        EXPECT_TRUE(keep("hub"));
        popStack();
    }

    ASSERT_TRUE(tapRow(page_->moreTable(), 0, TamvoMoreMenu::settings));
    settleRoad();
    EXPECT_TRUE(keep("settings-in"));
    auto settings = phone()
                        ? std::dynamic_pointer_cast<TamvoSystemViewController>(stack().topViewController())
                        : std::dynamic_pointer_cast<TamvoSystemViewController>(
                              tablet().paneScreen(TamvoMoreMenu::settingsPane));
    ASSERT_TRUE(settings);
    // Section 1, row 0 is the row whose tap posts "userLogout". The test waits until exactly one
    // such post has been made.
    ASSERT_TRUE(tapRow(settings->systemTable(), 1, 0));
    ASSERT_TRUE(runUntil([&] { return postCount("userLogout") == 1; }));
    settleRoad();
    EXPECT_FALSE(TamvoLoginManager::shareManager()->isLogin());
    EXPECT_EQ(badge(), "");
    if (phone()) {
        auto& page = dynamic_cast<TamvoMoreViewController_iPhone&>(*page_);
        // The logout pops settings on the phone, so settings is opened again to look at its
        // logged-out table.
        EXPECT_EQ(stack().topViewController(), page_) << "settings popped";
        EXPECT_TRUE(page.userInfoView().isHidden());
        EXPECT_FALSE(page.loginButton().isHidden());
        ASSERT_TRUE(tapRow(page_->moreTable(), 0, TamvoMoreMenu::settings));
        settings = std::dynamic_pointer_cast<TamvoSystemViewController>(stack().topViewController());
    } else {
        EXPECT_FALSE(tablet().loginButton().isHidden());
        // The tablet stays on the settings pane through the logout.
        EXPECT_EQ(tablet().selectedIndex(), TamvoMoreMenu::settingsPane);
        settings = std::dynamic_pointer_cast<TamvoSystemViewController>(
            tablet().paneScreen(TamvoMoreMenu::settingsPane));
    }
    ASSERT_TRUE(settings);
    // Logged out, the settings table has a single section with four rows, and the section that
    // held the logout row is gone.
    EXPECT_EQ(settings->systemTable().numberOfSections(), 1);
    EXPECT_EQ(settings->systemTable().numberOfRowsInSection(0), 4);
    EXPECT_TRUE(keep("settings-out"));
}

// 我的话机's count, as the demo member with orders sees it on 更多, lies
// inside the white card of the hub buttons and inside its own button.
TEST_P(MoreTabRoadTest, TheHubCountBadgeLiesInsideItsCard) {
    // The check below measures the badge against the button's superview as the card. That matches
    // only the phone's layout.
    if (!phone())
        GTEST_SKIP() << "on the tablet each hub button is a card of its own, the count on its corner";
    openMoreTab();
    logInThroughTheTab();
    auto& button = page_->MyPhoneBtn();
    const auto& badge = button.redImage();
    ASSERT_TRUE(host::HeadlessHost::isVisible(badge));
    // The badge must be a direct subview of the button, so the button's superview is taken as the
    // card.
    ASSERT_EQ(badge.superview(), &button);
    const kit::View* card = button.superview();
    ASSERT_TRUE(card && card->borderWidth() > 0) << "the hub buttons stand on a bordered card";
    // Converting to a null view gives window coordinates, so all the frames compare in one space.
    const gfx::Rect badgeFrame = badge.convertRect(badge.bounds(), nullptr);
    const gfx::Rect buttonFrame = button.convertRect(button.bounds(), nullptr);
    // Inside the card's border and clear of its rounded corners' band.
    gfx::Rect cardFrame = card->convertRect(card->bounds(), nullptr);
    // The card frame shrinks by the border width on every side. A 300 x 100 card at (10, 20) with
    // a 1-point border becomes (11, 21, 298 x 98).
    const double inset = card->borderWidth();
    cardFrame = {cardFrame.minX() + inset, cardFrame.minY() + inset, cardFrame.width() - 2 * inset,
                 cardFrame.height() - 2 * inset};
    // Formats a rect for the failure messages only.
    const auto text = [](const gfx::Rect& r) {
        return "(" + std::to_string(r.minX()) + ", " + std::to_string(r.minY()) + ", " +
               std::to_string(r.width()) + " x " + std::to_string(r.height()) + ")";
    };
    EXPECT_TRUE(cardFrame.contains(badgeFrame))
        << "badge " << text(badgeFrame) << ", card " << text(cardFrame);
    EXPECT_TRUE(buttonFrame.contains(badgeFrame))
        << "badge " << text(badgeFrame) << ", button " << text(buttonFrame);
    // The count does not cover the button's icon or caption.
    EXPECT_FALSE(badgeFrame.intersects(button.mainImage().convertRect(button.mainImage().bounds(), nullptr)));
    EXPECT_FALSE(badgeFrame.intersects(button.btnName().convertRect(button.btnName().bounds(), nullptr)));
    EXPECT_TRUE(keep("more-badge"));
}

// The hub stays under the address list while the demo member's session
// ends there: from then on it shows nothing of hers, neither while nobody
// is logged in nor once the second member (no orders) logged in on the
// form the alert offers; her addresses show, and 返回 leads to a hub with
// no count.
TEST_P(MoreTabRoadTest, TheHubUnderAListForgetsTheCountWhenTheSessionEndsThere) {
    openMoreTab();
    logInThroughTheTab();
    // The hub on show: pushed by 我的话机 on the phone, the first pane on the tablet.
    const auto hub = [&]() -> std::shared_ptr<TamvoMyPhoneViewController> {
        // The whole stack is searched, not just its top, so the hub is found while the address
        // list lies over it.
        for (const auto& screen : stack().viewControllers())
            if (auto found = std::dynamic_pointer_cast<TamvoMyPhoneViewController>(screen)) return found;
        return nullptr;
    };
    const auto ordersBadge = [&] {
        auto shown = hub();
        auto cell =
            shown ? shown->moreTableView().cellForRowAtIndexPath({0, TamvoMyPhoneViewController::kOrdersRow})
                  : nullptr;
        // The orders row's cell is a different class on each device. "no hub" also stands for a
        // missing cell or a cell of neither class.
        if (auto* phoneCell = dynamic_cast<TamvoMyPhoneCell*>(cell.get())) return phoneCell->badgeText();
        if (auto* tabletCell = dynamic_cast<TamvoiPadMyPhoneCell*>(cell.get()))
            return tabletCell->badgeText();
        return std::string("no hub");
    };
    if (phone()) {
        ASSERT_TRUE(host().tap(page_->hubButton(TamvoMoreMenu::hubButton)));
        settleRoad();
    }
    ASSERT_TRUE(hub());
    ASSERT_EQ(ordersBadge(), "3");

    // All sessions end on the server before the tap, so the address list's request meets an ended
    // session.
    sampleServer().endAllSessions();
    ASSERT_TRUE(tapRow(hub()->moreTableView(), 0, 2)) << "收货地址管理";
    ASSERT_TRUE(runUntil([&] { return visibleAlert().has_value(); }));
    EXPECT_EQ(visibleAlert()->message, TamvoSessionEnd::kMessage);
    EXPECT_FALSE(TamvoLoginManager::shareManager()->isLogin());
    EXPECT_EQ(badge(), "") << "更多 shows nobody";
    // Any value other than "3" passes here, including "no hub".
    EXPECT_NE(ordersBadge(), "3") << "while nobody is logged in";

    ASSERT_TRUE(pressAlertButton(0));
    settleRoad();
    auto form = findController<TamvoLoginViewController>(root());
    ASSERT_TRUE(form && host::HeadlessHost::isVisible(*form->view()));
    // Each field is cleared first, then tapped and typed into as a person would. The pairs hold
    // the field's address and its text.
    for (auto [field, text] :
         {std::pair{&form->accountField(), kSecondUser}, {&form->passwordField(), kSecondPassword}}) {
        field->setText("");
        ASSERT_TRUE(host().tap(*field) && host().typeText(text));
    }
    // The phone's form is sent by its top bar's right button, the tablet's by its own login
    // button.
    if (auto* phoneForm = dynamic_cast<TamvoLoginViewController_iPhone*>(form.get()))
        ASSERT_TRUE(host().tap(phoneForm->topBar()->rightButton()));
    else
        ASSERT_TRUE(host().tap(dynamic_cast<TamvoLoginViewController_iPad&>(*form).loginButton()));
    ASSERT_TRUE(runUntil([] { return TamvoLoginManager::shareManager()->isLogin(); }));
    settleRoad();
    host().advance(3);
    settleRoad();
    // The logged-in ID must be the second member's ID written as a decimal string.
    EXPECT_EQ(TamvoLoginManager::shareManager()->userID(), std::to_string(memberIdOf(kSecondUser)));

    // The address checks run only if the address list is still on top once the login has settled.
    if (auto addresses = std::dynamic_pointer_cast<TamvoAddressViewController>(stack().topViewController())) {
        EXPECT_FALSE(addresses->model().rows().empty()) << "her addresses show";
        if (phone()) {
            auto* bar = host().find<TamvoNavgationView>(
                [&](TamvoNavgationView& b) { return b.isDescendantOf(addresses->view().get()); });
            ASSERT_TRUE(bar && host().tap(bar->backButton())) << "返回";
            settleRoad();
        }
    }
    ASSERT_TRUE(hub());
    // On the tablet the hub is a pane, not a pushed screen, so only the phone compares the stack's
    // top.
    EXPECT_TRUE(phone() ? stack().topViewController() == hub() : true) << "返回 leads to the hub";
    // An empty badge text means no count: the second member has no orders.
    EXPECT_EQ(ordersBadge(), "") << "she has no orders";
    EXPECT_EQ(badge(), "");
}

TEST_P(MoreTabRoadTest, SignInTwiceShowsThePopUpThenSaysItIsDoneForToday) {
    if (!phone()) GTEST_SKIP() << "the tablet's sign-in is its root's (tests/account)";
    openMoreTab();
    logInThroughTheTab();
    ASSERT_TRUE(TamvoSignWindowHook::isInstalled()) << "the account screens install the pop-up";
    // On the phone the sign-in is the right button of the page's top bar.
    auto& bar = *dynamic_cast<TamvoMoreViewController_iPhone&>(*page_).topBar();
    // The key window is recorded so that the test can see the pop-up take the front and then hand
    // it back.
    auto* key = kit::Window::keyWindow().get();
    ASSERT_TRUE(host().tap(bar.rightButton()));
    settleRoad();
    EXPECT_NE(kit::Window::keyWindow().get(), key) << "the pop-up's window comes to the front";
    // A tap at this fixed screen point must close the pop-up and return the key window to the
    // program's window.
    ASSERT_TRUE(host().tapAt({5, 300}));
    host().advance(1);
    EXPECT_EQ(kit::Window::keyWindow().get(), key);
    // The first sign-in must not end with the already-signed-in message.
    EXPECT_NE(hud().text, "今天您已签到过了，明天再来哦");
    ASSERT_TRUE(host().tap(bar.rightButton()));
    // A second tap waits for a success HUD, and that HUD must carry the already-signed-in text.
    ASSERT_TRUE(runUntil([&] { return hud().kind == ProgressHUD::Kind::success; }));
    EXPECT_EQ(hud().text, "今天您已签到过了，明天再来哦");
}

TEST_P(MoreTabRoadTest, SettingsStoreASwitchAtOnceAndClearingTheCacheKeepsTheMembersFiles) {
    openMoreTab();
    // What a session leaves behind: lists, pictures, the member's own files.
    for (const char* tab : {"首页", "产品"}) {
        ASSERT_TRUE(tapText(tab));
        settleRoad();
    }
    openMoreTab();
    logInThroughTheTab();
    ASSERT_TRUE(tapRow(page_->moreTable(), 0, TamvoMoreMenu::settings));
    auto settings = phone()
                        ? std::dynamic_pointer_cast<TamvoSystemViewController>(stack().topViewController())
                        : std::dynamic_pointer_cast<TamvoSystemViewController>(
                              tablet().paneScreen(TamvoMoreMenu::settingsPane));
    ASSERT_TRUE(settings);
    auto* fast = settings->switchOfRow(0);
    ASSERT_TRUE(fast);
    // The plist is read straight after the tap, with no settle in between, so the switch must be
    // stored at once.
    ASSERT_TRUE(host().tap(*fast));
    const auto stored = base::plist::readFile(base::documentsDir() / "systemConfig.plist");
    ASSERT_TRUE(stored);
    EXPECT_TRUE((*stored)["needFastFlag"].boolValue());

    const auto caches = base::cachesDir();
    const auto documents = base::documentsDir();
    // Writes a small file, making its folders first, only where nothing exists yet. Files that
    // already exist are left untouched.
    auto write = [](const std::filesystem::path& path) {
        if (std::filesystem::exists(path)) return;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << "kept";
    };
    // These are the files and folders that clearing the cache must remove.
    const std::vector<std::filesystem::path> gone = {caches / TamvoProductManager::kCategoryFileName,
                                                     caches / TamvoHomeManager::kHomeDataFileName,
                                                     caches / TamvoProductManager::kDetailCacheFolder,
                                                     caches / TamvoProductManager::kFilterCacheFolder,
                                                     documents / TamvoShopCartManager::kPaymentFileName,
                                                     documents / TamvoShopCartManager::kRegionFileName,
                                                     kit::ImageDownloader::diskCacheFolder()};
    // Those the session did not make (no goods opened, no settlement) are made here.
    for (const auto& path :
         {gone[0], gone[1], gone[2] / "x", gone[3] / "y", gone[4], gone[5], gone[6] / "z"}) {
        // A top-level file is checked as itself; for a folder entry the folder is checked. If
        // gone[2]'s folder already exists, nothing is written; otherwise the folder is made with a
        // file "x" in it.
        if (!std::filesystem::exists(
                path.parent_path() == caches || path.parent_path() == documents ? path : path.parent_path()))
            write(path);
    }
    const std::vector<std::filesystem::path> kept = {
        caches / TamvoProductManager::kSearchHistoryFileName,
        caches / TamvoProductManager::kFavouritesFileName, documents / "systemConfig.plist",
        documents / "login.plist", documents / "Preferences.plist"};
    // These are the member's own files, which clearing the cache must leave in place.
    for (const auto& path : kept) write(path);
    // Every path meant to be removed must exist before the clear, or its absence afterwards would
    // prove nothing.
    for (const auto& path : gone) ASSERT_TRUE(std::filesystem::exists(path)) << path;

    ASSERT_TRUE(tapRow(settings->systemTable(), 0, TamvoSettingsModel::clearCacheRow));
    // The alert must already be showing when `tapRow` returns, so the clearing has finished by
    // then.
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message, "缓存已经清除");
    for (const auto& path : gone) EXPECT_FALSE(std::filesystem::exists(path)) << path;
    for (const auto& path : kept) EXPECT_TRUE(std::filesystem::exists(path)) << path;
    ASSERT_TRUE(pressAlertButton(0));
    // Clearing the cache must not log the member out.
    EXPECT_TRUE(TamvoLoginManager::shareManager()->isLogin());
}

TEST_P(MoreTabRoadTest, TheFixedPagesAsTheyShow) {
    openMoreTab();
    // Each entry pairs a page row with the name its picture is kept under.
    const std::pair<int, const char*> pages[] = {{TamvoMoreMenu::about, "about"},
                                                 {TamvoMoreMenu::terms, "service"},
                                                 {TamvoMoreMenu::feature, "feature"}};
    for (const auto& [row, name] : pages) {
        ASSERT_TRUE(tapRow(page_->moreTable(), 0, row));
        settleRoad();
        EXPECT_TRUE(keep(name));
        if (phone()) {
            popStack();
        } else if (page_->presentedViewController()) {
            page_->dismissViewControllerAnimated(false);
            host().advance(1);
        }
    }
    // The remaining step applies to the tablet alone.
    if (phone()) return;
    // The apps screen is reached by its class name through the fixture's `open`, not through a
    // row. A null result fails.
    auto apps = open("TamvoRecommendApp_iPad");
    ASSERT_TRUE(apps);
    settleRoad();
    EXPECT_TRUE(keep("apps"));
}

// Instantiates every TEST_P of this fixture for both idioms, which is where `idiom()` and
// `phone()` take their value.
TAMVO_BOTH_IDIOMS(MoreTabRoadTest);

}  // namespace

}  // namespace more_tab_road_test
