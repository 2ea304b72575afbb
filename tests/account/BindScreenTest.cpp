/*
 * Tests the screen that binds an outside account, as it is pushed onto a presented login
 * navigation, on phone and tablet. SetUp shows a plain base controller. openBind presents the
 * idiom's login screen in a navigation with a hidden bar, then pushes the idiom's bind screen,
 * which carries a sina weibo account. bindWith types the account and password, taps the idiom's
 * submit button and waits until the login manager is no longer busy. The tests then read the login
 * request's query, the alert, the HUD and whether the login stack closed.
 */
#include <gtest/gtest.h>

#include "account/AccountScreens.h"
#include "account/TamvoBindAccountViewController.h"
#include "account/TamvoBindViewController_iPad.h"
#include "account/TamvoRegistViewController.h"
#include "account/TamvoRememberedLogin.h"
#include "account/TamvoThirdViewController.h"
#include "kit/Button.h"
#include "kit/NavigationController.h"
#include "services/TamvoCommon.h"
#include "services/TamvoLoginManager.h"
#include "support/ScreenTest.h"
#include "ui/TamvoScreens.h"
#include "ui/UnderLineLabel.h"

namespace bind_screen_test {

namespace {

// A successful login answer that carries forum and shop user ids, used for the bind that goes
// through.
const char* kBindLoginReply =
    R"({"ResultStatus":200,"bbsuserid":"501","imageUrl":"","isAdmin":false,"userid":"1001"})";

// The bind screens as the outside-account choice pushes them onto the login navigation.
class BindScreenTest : public testing_support::ScreenTest {
  protected:
    // The base is shown without animation so that openBind has a controller to present the login
    // navigation from.
    void SetUp() override {
        ScreenTest::SetUp();
        registerAccountScreens();
        base_ = std::make_shared<kit::ViewController>();
        show(base_, false);
    }
    std::shared_ptr<TamvoLoginViewController> openBind() {
        auto login = std::dynamic_pointer_cast<TamvoLoginViewController>(
            createScreen(idiom() == kit::Idiom::Phone ? "TamvoLoginViewController_iPhone"
                                                      : "TamvoLoginViewController_iPad",
                         "登录"));
        // The login screen becomes the navigation's root, so the bind screen sits one step above
        // it.
        login_ = std::make_shared<kit::NavigationController>(login);
        login_->setNavigationBarHidden(true);
        base_->presentViewController(login_, false);
        auto bind = std::dynamic_pointer_cast<TamvoLoginViewController>(createScreen(
            idiom() == kit::Idiom::Phone ? "TamvoBindAccountViewController" : "TamvoBindViewController_iPad",
            "绑定"));
        EXPECT_TRUE(bind);
        // The provider, the outside user, its token and a display name. The first test checks that
        // the user and the token reach the login query.
        bind->setBindingAccount({"sinaweibo", "sinaweibo-user", "token-1", "微博用户"});
        login_->pushViewController(bind, false);
        host().advance(1);
        return bind;
    }
    // Each field is tapped before typing so the text lands in it. A failed ASSERT returns from
    // this helper at once.
    void bindWith(TamvoLoginViewController& bind, std::string_view account, std::string_view password) {
        for (auto [field, text] :
             {std::pair{&bind.accountField(), account}, {&bind.passwordField(), password}}) {
            ASSERT_TRUE(host().tap(*field));
            ASSERT_TRUE(host().typeText(text));
        }
        if (auto* phone = dynamic_cast<TamvoBindAccountViewController*>(&bind))
            ASSERT_TRUE(host().tap(phone->topBar()->rightButton()));
        else
            ASSERT_TRUE(host().tap(dynamic_cast<TamvoBindViewController_iPad&>(bind).loginButton()));
        // Waits for the login manager to finish, so request counts, notices and alerts are final
        // before the test reads them.
        ASSERT_TRUE(runUntil([] { return !TamvoLoginManager::shareManager()->isLoginUnderWay(); }));
        host().advance(1);
    }

    std::shared_ptr<kit::ViewController> base_;
    std::shared_ptr<kit::NavigationController> login_;
};

// The password goes out as the MD5 of "demo123", not as typed. userLogin is posted once, and the
// whole presented stack is dismissed.
TEST_P(BindScreenTest, BindsWithTheMd5PasswordAndTheOutsideAccountThenClosesTheStack) {
    replyShop("GET", "login.action", kBindLoginReply);
    replyShop("GET", "member!getPoint.action", R"({"ResultStatus":200,"forumPoint":1,"shopPoint":"2"})");
    replyForum("POST", "getMemberInfo.action", R"({"ResultStatus":200,"name":"小明","sex":1})");
    auto bind = openBind();
    EXPECT_TRUE(bind->registLable().isHidden());
    EXPECT_TRUE(keepScreenshot("account-bind-" + idiomName() + ".png"));
    bindWith(*bind, "13800138000", "demo123");
    const auto sent = shopRequests("GET", "login.action");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].queryValue("member.password"), TamvoCommon::MD5StringFrom("demo123"));
    EXPECT_EQ(sent[0].queryValue("member.thirdAccount"), "sinaweibo-user");
    EXPECT_EQ(sent[0].queryValue("member.thirdToken"), "token-1");
    EXPECT_EQ(postCount("userLogin"), 1);
    EXPECT_FALSE(base_->presentedViewController());
    // Only the tablet's bind remembers the login for the form.
    EXPECT_EQ(TamvoRememberedLogin().load().account, idiom() == kit::Idiom::Phone ? "" : "13800138000");
}

// "ab_12" holds an underscore. The phone refuses it with its own message and sends no request. The
// tablet sends it, gets 403 and shows a slightly different message. On both idioms the HUD hides
// and the bind screen stays on top.
TEST_P(BindScreenTest, APasswordWithOtherCharactersIsRefusedOnThePhoneAndSentOnTheTablet) {
    replyShopStatus("GET", "login.action", 403);
    auto bind = openBind();
    bindWith(*bind, "13800138000", "ab_12");
    ASSERT_TRUE(visibleAlert());
    const bool phone = idiom() == kit::Idiom::Phone;
    EXPECT_EQ(visibleAlert()->message, phone ? "用户名或者密码错误" : "用户名或密码错误");
    EXPECT_EQ(shopRequests("GET", "login.action").size(), phone ? 0u : 1u);
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::hidden);
    EXPECT_EQ(login_->topViewController(), bind);
}

// A dropped connection yields exactly one request, the login manager's network-failure message and
// no userLogin notice.
TEST_P(BindScreenTest, ABindWithoutAnAnswerStopsTheSpinnerAndStays) {
    server().dropConnection("GET", shopPath("login.action"));
    auto bind = openBind();
    bindWith(*bind, "13800138000", "demo123");
    EXPECT_EQ(shopRequests("GET", "login.action").size(), 1u);
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::hidden);
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message, TamvoLoginManager::kNetworkFailedMessage);
    EXPECT_EQ(login_->topViewController(), bind);
    EXPECT_EQ(postCount("userLogin"), 0);
}

// Phone only. The choice screen is pushed, and its register button pushes the registration screen.
TEST_P(BindScreenTest, PhoneChoiceScreenOffersBindingAndRegistering) {
    if (idiom() != kit::Idiom::Phone) GTEST_SKIP() << "the tablet offers the choice in a sheet";
    auto choice = std::make_shared<TamvoThirdViewController>();
    choice->setUseId({"sinaweibo", "sinaweibo-user", "token-1", ""});
    show(choice, true);
    navigation()->setNavigationBarHidden(true);
    host().advance(1);
    EXPECT_TRUE(keepScreenshot("account-third-phone.png"));
    ASSERT_TRUE(host().tap(choice->registButton()));
    host().advance(1);
    EXPECT_TRUE(std::dynamic_pointer_cast<TamvoRegistViewController>(navigation()->topViewController()));
}

// Runs every test once for each idiom.
TAMVO_BOTH_IDIOMS(BindScreenTest);

}  // namespace

}  // namespace bind_screen_test
