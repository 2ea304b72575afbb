// The more pages on the fake server: the member panel by login state, the
// waiting-order badge, the hub buttons and rows, and on the tablet the
// right-hand panes.

#include <gtest/gtest.h>

#include "MoreTabScreenSupport.h"
#include "base/Settings.h"
#include "kit/Button.h"
#include "kit/ImageView.h"
#include "kit/Label.h"
#include "kit/NavigationController.h"
#include "kit/RemoteImageView.h"
#include "member/MemberScreens.h"
#include "member/TamvoCustomMoreButton.h"
#include "member/TamvoMoreViewController_iPad.h"
#include "member/TamvoMoreViewController_iPhone.h"
#include "services/TamvoHotline.h"
#include "services/TamvoLoginManager.h"
#include "support/ScreenTest.h"
#include "sys/Application.h"
#include "ui/TamvoPersonPane.h"
#include "ui/TamvoScreens.h"
#include "ui/TamvoSignWindowHook.h"

namespace more_page_screen_test {

namespace {

using more_tab_test::nameOf;

// Path of the waiting-order count request: replyShop scripts its answer, shopRequests finds the
// GETs that reached it, and shopPath turns it into the server path held in the late-answer case.
constexpr const char* kCountAction = "order!getOrderNumber.action";

// The tablet profile as the more page holds it: it calls back when closed.
class PaneProfile : public more_tab_test::NamedScreen, public TamvoPersonPane {
  public:
    // Registered in SetUp under the tablet profile's class name, so the tablet page's profile pane
    // is this class and a test can cast it and call close.
    PaneProfile() : NamedScreen("TamvoPersonViewController_iPad") {}
    // Only a weak reference is kept, so the pane never keeps the page's delegate alive; once that
    // delegate is gone, close does nothing.
    void setPersonDelegate(std::weak_ptr<PersonDelegate> delegate) override {
        delegate_ = std::move(delegate);
    }
    // Stands for the profile closing: it calls switchTag on whichever delegate the page handed
    // over, which the tablet test expects to bring back the hub pane.
    void close() {
        if (auto d = delegate_.lock()) d->switchTag();
    }

  private:
    std::weak_ptr<PersonDelegate> delegate_;
};

// Runs once per idiom (TAMVO_BOTH_IDIOMS at the end); SetUp builds the phone or tablet more page,
// and tests meant for one idiom skip on the other.
class MorePageScreenTest : public testing_support::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        registerMemberScreens();
        more_tab_test::standIn({"TamvoMessageViewController_iPhone", "TamvoLogistListViewController",
                                "TamvoFeeBackViewController_iPhone", "TamvoPersonViewController_iPhone",
                                "TamvoMessageViewController_iPad", "TamvoExpressViewController_iPad",
                                "TamvoFeeBackViewController_iPad"});
        kit::ClassRegistry::shared().registerClass("TamvoPersonViewController_iPad",
                                                   [] { return std::make_shared<PaneProfile>(); });
        // dynamic_pointer_cast gives null if the screen made under that name is not a
        // TamvoMoreViewController; the ASSERT then ends SetUp before any test body reads page_.
        page_ = std::dynamic_pointer_cast<TamvoMoreViewController>(createScreen(
            phone() ? "TamvoMoreViewController_iPhone" : "TamvoMoreViewController_iPad", "更多"));
        ASSERT_TRUE(page_);
        show(page_, phone());
        // Advances the host one step so work queued while the page was being shown has run before
        // a test reads it.
        host().advance(1);
    }
    bool phone() const { return idiom() == kit::Idiom::Phone; }
    // A reference dynamic_cast throws std::bad_cast when the page is the phone class, so tests
    // call this only after their idiom check; phonePage is the same for the phone.
    TamvoMoreViewController_iPad& tablet() { return dynamic_cast<TamvoMoreViewController_iPad&>(*page_); }
    TamvoMoreViewController_iPhone& phonePage() {
        return dynamic_cast<TamvoMoreViewController_iPhone&>(*page_);
    }
    std::shared_ptr<kit::ViewController> top() { return navigation()->topViewController(); }

    // Logs in as the login screen does, with the count the server will answer.
    void logInWithCount(const std::string& reply) {
        // The reply is queued before the login so the count request set off by the userLogin post
        // gets this answer.
        replyShop("GET", kCountAction, reply);
        logIn();
        auto member = TamvoLoginManager::shareManager();
        // Credits are set as strings; the panel test expects "320" as it is and "87.6" shown
        // rounded as "88".
        member->setCredits("320");
        member->setCredits1("87.6");
        base::NotificationCenter::defaultCenter().post("userLogin");
        // Waits until a count GET has reached the server; being a gtest ASSERT inside a void
        // helper, a failure returns from this helper only, not from the calling test.
        ASSERT_TRUE(runUntil([&] { return !shopRequests("GET", kCountAction).empty(); }));
        host().settle();
    }
    std::string badge() {
        auto& button = page_->MyPhoneBtn();
        // An empty result means the red mark is hidden, whatever the number label still holds.
        return button.redImage().isHidden() ? std::string() : button.numLable().text();
    }
    bool badgeBecomes(const std::string& text) {
        // Polls through runUntil, so the badge may change a few host steps after the post that
        // caused it.
        return runUntil([&] { return badge() == text; });
    }
    bool tapRow(int row) {
        // Row index in section 0; a null cell (row not there) or a failed tap gives false instead
        // of crashing the test.
        auto cell = page_->moreTable().cellForRowAtIndexPath({0, row});
        if (!cell || !host().tap(*cell)) return false;
        host().advance(1);
        return true;
    }
    bool tapHubButton(int button) {
        if (!host().tap(page_->hubButton(button))) return false;
        host().advance(1);
        return true;
    }

    std::shared_ptr<TamvoMoreViewController> page_;
};

// The badge shows unPaidCount plus preCount: 60+40 is 100, shown as "...", while 99+0 shows "99",
// 2+1 shows "3" and 0+0 hides the badge.
TEST_P(MorePageScreenTest, TheBadgeFollowsTheCountAndStaysHiddenAfterALogoutWhateverComesLate) {
    EXPECT_EQ(badge(), "");
    logInWithCount(R"({"ResultStatus":200,"unPaidCount":60,"preCount":40})");
    EXPECT_TRUE(badgeBecomes("..."));
    const struct {
        const char* reply;
        const char* badge;
    } counts[] = {{R"({"ResultStatus":200,"unPaidCount":99,"preCount":0})", "99"},
                  {R"({"ResultStatus":200,"unPaidCount":2,"preCount":1})", "3"},
                  {R"({"ResultStatus":200,"unPaidCount":0,"preCount":0})", ""}};
    for (const auto& c : counts) {
        replyShop("GET", kCountAction, c.reply);
        // Each orderNumChange post makes the page ask for the count again, picking up the reply
        // queued just above.
        base::NotificationCenter::defaultCenter().post("orderNumChange", 0);
        EXPECT_TRUE(badgeBecomes(c.badge)) << c.reply;
    }
    // A refused count keeps the badge; "changePic" changes nothing.
    replyShop("GET", kCountAction, R"({"ResultStatus":200,"unPaidCount":4,"preCount":0})");
    base::NotificationCenter::defaultCenter().post("addOrderNum");
    ASSERT_TRUE(badgeBecomes("4"));
    // A 500 answer: the test waits for loading to end and one more step, then expects the badge
    // still at the last good count of 4.
    replyShopStatus("GET", kCountAction, 500);
    base::NotificationCenter::defaultCenter().post("orderNumChange", 0);
    ASSERT_TRUE(runUntil([&] { return !page_->isCountLoading(); }));
    host().advance(1);
    EXPECT_EQ(badge(), "4");
    base::NotificationCenter::defaultCenter().post("changePic");
    EXPECT_EQ(badge(), "4");

    // The shop's login time-out: a count asked for, then the logout, then the answer.
    server().hold("GET", shopPath(kCountAction),
                  testing_support::FakeReply::json(R"({"ResultStatus":200,"unPaidCount":5,"preCount":0})"));
    const auto sent = server().requestCount();
    base::NotificationCenter::defaultCenter().post("orderNumChange", 0);
    ASSERT_TRUE(server().waitForRequests(sent + 1));
    base::NotificationCenter::defaultCenter().post("userLogout");
    TamvoLoginManager::shareManager()->setIsLogin(false);
    // The badge must hide at once on logout, and stay hidden when the held answer of 5 arrives
    // afterwards.
    EXPECT_EQ(badge(), "");
    server().release();
    ASSERT_TRUE(runUntil([&] { return !page_->isCountLoading(); }));
    host().advance(1);
    EXPECT_EQ(badge(), "");
}

TEST_P(MorePageScreenTest, LoggedOutTheHubButtonsAskToLogInAsEachPageSays) {
    for (int button = 0; button < TamvoMoreMenu::hubButtonCount; ++button) {
        ASSERT_TRUE(tapHubButton(button));
        // On the phone every hub button asks for a login; on the tablet only the feedback button
        // does, and the others switch straight to their pane.
        const bool asks = phone() || button == TamvoMoreMenu::feedbackButton;
        ASSERT_EQ(visibleAlert().has_value(), asks) << button;
        if (!asks) {
            // On the tablet the selected pane index equals the tapped button's index.
            EXPECT_EQ(tablet().selectedIndex(), button);
            continue;
        }
        EXPECT_EQ(visibleAlert()->message, "请登录");
        // The hub button's alert has an empty title; each other button's alert is titled "提示".
        EXPECT_EQ(visibleAlert()->title, button == TamvoMoreMenu::hubButton ? "" : "提示") << button;
        EXPECT_EQ(visibleAlert()->buttons, std::vector<std::string>{"确定"});
        ASSERT_TRUE(pressAlertButton(0));
        if (phone()) EXPECT_EQ(top(), page_);
    }
    // Confirming these alerts never asks for the login screen.
    EXPECT_EQ(postCount("pushToLogin"), 0);
}

TEST_P(MorePageScreenTest, ThePanelShowsTheMemberAndTheChangePictureMarkOnceAtEachLogin) {
    // Two login rounds check that the change-picture mark under the avatar is added once per login
    // and not piled up across logins.
    for (int round = 0; round < 2; ++round) {
        logInWithCount(R"({"ResultStatus":200,"unPaidCount":0,"preCount":0})");
        auto member = TamvoLoginManager::shareManager();
        member->setUserNickName("演示会员");
        base::NotificationCenter::defaultCenter().post("updataPersonInfo");
        // A mark is any visible ImageView placed directly inside the avatar view; after the logout
        // below, none may remain, visible or not.
        auto marks = host().findAll<kit::ImageView>([&](kit::ImageView& view) {
            return view.superview() == &page_->userPic() && host::HeadlessHost::isVisible(view);
        });
        EXPECT_EQ(marks.size(), 1u) << round;
        if (phone()) {
            auto& page = phonePage();
            EXPECT_FALSE(page.userInfoView().isHidden());
            EXPECT_TRUE(page.loginButton().isHidden());
            EXPECT_EQ(page.useNameLable().text(), "用户名：演示会员");
            EXPECT_EQ(page.creditsLable1().text(), "320");
            // "87.6" from logInWithCount rounded to "88".
            EXPECT_EQ(page.creditsLable2().text(), "88");
            // The foot table is 187 high when logged in and 230 when logged out.
            EXPECT_EQ(page.footTableView().frame().size.height, 187);
        } else {
            EXPECT_FALSE(tablet().creditView().isHidden());
            EXPECT_TRUE(tablet().loginButton().isHidden());
            EXPECT_EQ(tablet().useNameLable().text(), "演示会员");
            EXPECT_EQ(tablet().creditsLable2().text(), "88");
        }
        TamvoLoginManager::shareManager()->setIsLogin(false);
        base::NotificationCenter::defaultCenter().post("userLogout");
        host().advance(1);
        EXPECT_TRUE(host()
                        .findAll<kit::ImageView>(
                            [&](kit::ImageView& view) { return view.superview() == &page_->userPic(); })
                        .empty());
        if (phone()) {
            EXPECT_TRUE(phonePage().userInfoView().isHidden());
            EXPECT_FALSE(phonePage().loginButton().isHidden());
            EXPECT_EQ(phonePage().footTableView().frame().size.height, 230);
        } else {
            EXPECT_EQ(tablet().useNameLable().text(), "用户名");
            EXPECT_TRUE(tablet().creditView().isHidden());
        }
    }
    // The button icon image is made once and kept across both logins.
    if (phone()) EXPECT_TRUE(phonePage().buttonIconImage()) << "made once, kept";
}

TEST_P(MorePageScreenTest, TheStoreRowOpensTheNewestStorePage) {
    ASSERT_TRUE(tapRow(TamvoMoreMenu::store));
    const auto& urls = sys::Application::shared().recordedURLs();
    ASSERT_FALSE(urls.empty());
    // back() is the newest opened URL, which must be the store page from the settings.
    EXPECT_EQ(urls.back(), base::Settings::shared().string(base::setting::kAppStorePage));
}

TEST_P(MorePageScreenTest, PhoneLoggedInHubButtonsAndRowsPushTheirScreensWithoutTheTabBar) {
    if (!phone()) GTEST_SKIP() << "the tablet shows them in its pane";
    logInWithCount(R"({"ResultStatus":200,"unPaidCount":0,"preCount":0})");
    const char* hubScreens[] = {"TamvoMyPhoneViewController_iPhone", "TamvoMessageViewController_iPhone",
                                "TamvoLogistListViewController", "TamvoFeeBackViewController_iPhone"};
    // Button 0 is only checked to push something that hides the tab bar; buttons 1 to 3 are also
    // checked by name.
    for (int button = 0; button < 4; ++button) {
        ASSERT_TRUE(tapHubButton(button));
        EXPECT_NE(top(), page_);
        EXPECT_TRUE(top()->hidesBottomBarWhenPushed());
        if (button > 0) EXPECT_EQ(nameOf(top()), hubScreens[button]);
        navigation()->popViewControllerAnimated(false);
        host().settle();
    }
    // Only labels failure messages; the store row is skipped because it opens a URL rather than
    // pushing a screen.
    const char* rowScreens[] = {"TamvoSystemViewController_iPhone", "TamvoFunctionViewController_iPhone",
                                "TamvoServiceViewController", "", "TamvoAboutViewController_iPhone"};
    for (int row = 0; row < TamvoMoreMenu::rowCount; ++row) {
        if (row == TamvoMoreMenu::store) continue;
        ASSERT_TRUE(tapRow(row));
        ASSERT_NE(top(), page_) << row;
        // Each pushed screen's title is the row's title, except that the "关于" row's screen is
        // titled "关于VYRK".
        EXPECT_EQ(top()->title(), TamvoMoreMenu::rowTitles()[size_t(row)] == std::string("关于")
                                      ? "关于VYRK"
                                      : TamvoMoreMenu::rowTitles()[size_t(row)])
            << rowScreens[row];
        EXPECT_TRUE(top()->hidesBottomBarWhenPushed()) << rowScreens[row];
        navigation()->popViewControllerAnimated(false);
        host().settle();
    }
    // The avatar opens the profile, which hides the tab bar like the rest.
    ASSERT_TRUE(host().tapAt(host::HeadlessHost::screenCenter(page_->userPic())));
    host().advance(1);
    EXPECT_EQ(nameOf(top()), "TamvoPersonViewController_iPhone");
    EXPECT_TRUE(top()->hidesBottomBarWhenPushed());
}

TEST_P(MorePageScreenTest, PhoneTopBarDialsTheHotlineAndSignsInOnce) {
    if (!phone()) GTEST_SKIP() << "the tablet's sign-in belongs to its root";
    int popUps = 0;
    // The hook's lambda captures the local counter by reference, so the hook is emptied at the end
    // of the test.
    TamvoSignWindowHook::setShowSignWindow([&popUps] { ++popUps; });
    auto& bar = *phonePage().topBar();
    ASSERT_TRUE(host().tap(bar.leftButton()));
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message,
              "致电" + base::Settings::shared().string(base::setting::kHotlineDisplay) + "?");
    // The second alert button dials: a tel: URL is opened, then an alert with the cannot-call
    // message and the display number shows.
    ASSERT_TRUE(pressAlertButton(1));
    EXPECT_EQ(sys::Application::shared().recordedURLs().back(),
              "tel:" + base::Settings::shared().string(base::setting::kHotline));
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message, std::string(TamvoHotline::kCannotCallMessage) +
                                           base::Settings::shared().string(base::setting::kHotlineDisplay));
    // messageLineHolds checks that the caption and the number sit on one line of the alert
    // message.
    EXPECT_TRUE(visibleAlert()->messageLineHolds(
        TamvoHotline::kNumberCaption + base::Settings::shared().string(base::setting::kHotlineDisplay)))
        << "热线： parted from its number";
    ASSERT_TRUE(pressAlertButton(0));

    ASSERT_TRUE(host().tap(bar.rightButton()));
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message, "您尚未登录，无法签到，是否现在登录？");
    ASSERT_TRUE(pressAlertButton(1));
    EXPECT_EQ(postCount("pushToLogin"), 1);

    logIn();
    // A 200 sign-in shows the sign window once; the 400 that follows must show a HUD other than
    // the spinner, and the window count stays at one.
    for (int status : {200, 400}) {
        replyShopStatus("GET", "registr.action", status);
        ASSERT_TRUE(host().tap(bar.rightButton()));
        // The tap's spinner shows first; then the answer.
        ASSERT_TRUE(runUntil([&] {
            return popUps == 1 && (status == 200 || (hud().kind != ProgressHUD::Kind::hidden &&
                                                     hud().kind != ProgressHUD::Kind::spinner));
        }));
    }
    // The 400 answer's HUD text.
    EXPECT_EQ(hud().text, "今天您已签到过了，明天再来哦");
    EXPECT_EQ(popUps, 1);
    TamvoSignWindowHook::setShowSignWindow({});
}

TEST_P(MorePageScreenTest, TabletRowsAndButtonsSwitchThePaneInPlace) {
    if (phone()) GTEST_SKIP() << "the phone pushes";
    auto& page = tablet();
    const auto hub = page.paneScreen(TamvoMoreMenu::hubPane);
    EXPECT_EQ(page.selectedIndex(), TamvoMoreMenu::hubPane);
    ASSERT_TRUE(tapRow(TamvoMoreMenu::settings));
    EXPECT_EQ(page.selectedIndex(), TamvoMoreMenu::settingsPane);
    const auto settings = page.paneScreen(TamvoMoreMenu::settingsPane);
    EXPECT_TRUE(settings->view()->isDescendantOf(&page.rightMainView()));
    // Tapping the selected row again keeps the same pane.
    ASSERT_TRUE(tapRow(TamvoMoreMenu::settings));
    EXPECT_EQ(page.selectedIndex(), TamvoMoreMenu::settingsPane);
    ASSERT_TRUE(tapRow(TamvoMoreMenu::about));
    EXPECT_EQ(page.selectedIndex(), TamvoMoreMenu::aboutPane);
    ASSERT_TRUE(tapRow(TamvoMoreMenu::terms));
    EXPECT_EQ(page.selectedIndex(), TamvoMoreMenu::termsPane);
    // The feature row presents a screen modally instead of switching the pane.
    ASSERT_TRUE(tapRow(TamvoMoreMenu::feature));
    ASSERT_TRUE(page.presentedViewController());
    EXPECT_EQ(page.presentedViewController()->title(), "功能介绍");
    page.dismissViewControllerAnimated(false);
    host().advance(1);

    // A form's keyboard lifts the pane only by what it covers of the focused
    // field (tests/account/KeyboardLiftRoadTest.cpp): with no field focused
    // nothing moves, and the pane is down again afterwards.
    base::NotificationCenter::defaultCenter().post("changeFrame", true);
    EXPECT_EQ(page.rightMainView().frame().origin.y, 0);
    base::NotificationCenter::defaultCenter().post("changeFrame", false);
    EXPECT_EQ(page.rightMainView().frame().origin.y, 0);

    // Logged in: the profile through the avatar; its back returns to the hub.
    logInWithCount(R"({"ResultStatus":200,"unPaidCount":1,"preCount":0})");
    // The login makes a new hub pane screen, so the pointer taken before differs.
    EXPECT_NE(page.paneScreen(TamvoMoreMenu::hubPane), hub) << "made anew at the login";
    EXPECT_EQ(page.selectedIndex(), TamvoMoreMenu::hubPane);
    ASSERT_TRUE(host().tapAt(host::HeadlessHost::screenCenter(page.userPic())));
    host().advance(1);
    EXPECT_EQ(page.selectedIndex(), TamvoMoreMenu::profilePane);
    // The pane built from the registered PaneProfile; closing it calls the page's switchTag,
    // expected to select the hub again.
    std::dynamic_pointer_cast<PaneProfile>(page.paneScreen(TamvoMoreMenu::profilePane))->close();
    host().advance(1);
    EXPECT_EQ(page.selectedIndex(), TamvoMoreMenu::hubPane);
    ASSERT_TRUE(tapHubButton(TamvoMoreMenu::feedbackButton));
    EXPECT_FALSE(visibleAlert());
    EXPECT_EQ(page.selectedIndex(), TamvoMoreMenu::feedbackPane);
    // jumpToMyShop returns the tablet page to the hub pane.
    page.jumpToMyShop();
    host().advance(1);
    EXPECT_EQ(page.selectedIndex(), TamvoMoreMenu::hubPane);
}

// After a logout nothing of the member stays in the panes: they are made
// anew once the screen that logged out has finished; settings keep showing.
TEST_P(MorePageScreenTest, TabletLogoutMakesThePanesAnewKeepingOnlySettingsOnShow) {
    if (phone()) GTEST_SKIP() << "the phone pushes";
    auto& page = tablet();
    // Run once with settings shown and once with the profile shown; only settings stays selected
    // after the logout.
    for (int shown : {int(TamvoMoreMenu::settingsPane), int(TamvoMoreMenu::profilePane)}) {
        logInWithCount(R"({"ResultStatus":200,"unPaidCount":0,"preCount":0})");
        page.switchView(shown);
        host().advance(1);
        const auto before = page.paneScreen(shown);
        const auto hubBefore = page.paneScreen(TamvoMoreMenu::hubPane);
        TamvoLoginManager::shareManager()->setIsLogin(false);
        base::NotificationCenter::defaultCenter().post("userLogout");
        // The panes are rebuilt only after the host advances, never inside the userLogout post
        // itself.
        EXPECT_EQ(page.paneScreen(shown), before) << "not while the poster's handler runs";
        host().advance(1);
        EXPECT_NE(page.paneScreen(TamvoMoreMenu::hubPane), hubBefore) << shown;
        EXPECT_NE(page.paneScreen(shown), before) << shown;
        const int expected = shown == TamvoMoreMenu::settingsPane ? shown : int(TamvoMoreMenu::hubPane);
        EXPECT_EQ(page.selectedIndex(), expected);
        EXPECT_TRUE(page.paneScreen(expected)->view()->isDescendantOf(&page.rightMainView()));
        // The old panes do not pile up: the page keeps exactly paneCount children.
        EXPECT_EQ(page.childViewControllers().size(), size_t(TamvoMoreMenu::paneCount));
    }
}

TEST_P(MorePageScreenTest, TabletLoginButtonAlwaysAsksForTheLoginScreen) {
    if (phone()) GTEST_SKIP() << "the phone's hides once logged in";
    // Both the tap and a direct call ask for the login screen, one post each.
    ASSERT_TRUE(host().tap(tablet().loginButton()));
    EXPECT_EQ(postCount("pushToLogin"), 1);
    tablet().loginBtnClick(tablet().loginButton());
    EXPECT_EQ(postCount("pushToLogin"), 2);
}

// Instantiates every test of the fixture for both the phone and tablet idioms.
TAMVO_BOTH_IDIOMS(MorePageScreenTest);

}  // namespace

}  // namespace more_page_screen_test
