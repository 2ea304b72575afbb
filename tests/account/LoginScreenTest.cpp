/*
 * Tests the login screen on its own, presented over an empty base controller while a fake server
 * answers shop and forum requests. `SetUp` registers the screens and shows the base. Each test
 * then calls `present()`, which builds the screen class for the device, wraps it in a navigation
 * without a bar and presents it, keeping it in `screen_`. The helpers type by tapping fields,
 * press the device's login button and wait until the login manager has nothing under way. Alerts,
 * the progress display, requests sent, `userLogin` posts and the remembered-login file are what
 * the tests read.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "AccountSteps.h"
#include "account/AccountScreens.h"
#include "account/TamvoLoginViewController_iPad.h"
#include "account/TamvoLoginViewController_iPhone.h"
#include "account/TamvoRememberedLogin.h"
#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/NavigationController.h"
#include "services/TamvoCommon.h"
#include "services/TamvoLoginManager.h"
#include "support/ScreenTest.h"
#include "support/TapOutcome.h"
#include "ui/TamvoComingSoonViewController.h"
#include "ui/TamvoScreens.h"
#include "ui/UnderLineLabel.h"

namespace login_screen_test {

namespace {

// One accepted login reply, used both as a plain canned reply and as the held one.
const char* kLoginReply =
    R"({"ResultStatus":200,"bbsuserid":"501","imageUrl":"","isAdmin":false,"userid":"1001"})";

class LoginScreenTest : public testing_support::ScreenTest {
  protected:
    // The base is shown before any test presents over it. `present()` relies on `base_` being on
    // screen.
    void SetUp() override {
        ScreenTest::SetUp();
        registerAccountScreens();
        base_ = std::make_shared<kit::ViewController>();
        show(base_, false);
    }

    std::string className() const {
        return idiom() == kit::Idiom::Phone ? "TamvoLoginViewController_iPhone"
                                            : "TamvoLoginViewController_iPad";
    }

    // As the roots present it: the root of a navigation without a bar, animated.
    TamvoLoginViewController& present() {
        // Every call builds a new screen and replaces `screen_`, so a second call reads what a
        // fresh screen starts with.
        screen_ = std::dynamic_pointer_cast<TamvoLoginViewController>(createScreen(className(), "登录"));
        EXPECT_TRUE(screen_);
        auto navigation = std::make_shared<kit::NavigationController>(screen_);
        navigation->setNavigationBarHidden(true);
        base_->presentViewController(navigation, true);
        host().advance(1);
        return *screen_;
    }
    bool isPresented() const { return base_->presentedViewController() != nullptr; }
    // What the login screen's navigation presents over itself.
    std::shared_ptr<kit::ViewController> presentedOverLogin() const {
        // The base presents the navigation, so whatever the login screen opens is presented by
        // that navigation.
        auto login = base_->presentedViewController();
        return login ? login->presentedViewController() : nullptr;
    }

    void type(kit::TextField& field, std::string_view text) {
        ASSERT_TRUE(host().tap(field));
        ASSERT_TRUE(host().typeText(text));
    }
    void fill(std::string_view account, std::string_view password) {
        type(screen_->accountField(), account);
        type(screen_->passwordField(), password);
    }
    // `settle` lets the work started by the tap run before the test looks at alerts or requests.
    void tapLogin() {
        if (auto* phone = dynamic_cast<TamvoLoginViewController_iPhone*>(screen_.get()))
            ASSERT_TRUE(host().tap(phone->topBar()->rightButton()));
        else
            ASSERT_TRUE(host().tap(dynamic_cast<TamvoLoginViewController_iPad&>(*screen_).loginButton()));
        host().settle();
    }
    // Waits for the login request to end one way or the other.
    void awaitLoginEnd() {
        // Finishes on success, refusal or a lost connection alike. It only waits for the manager
        // to stop working.
        ASSERT_TRUE(runUntil([] { return !TamvoLoginManager::shareManager()->isLoginUnderWay(); }));
        host().advance(1);
    }
    // Canned replies for the login and for the point and member-info requests, so each one finds
    // an answer.
    void answerLogin(const std::string& loginBody) {
        replyShop("GET", "login.action", loginBody);
        replyShop("GET", "member!getPoint.action", R"({"ResultStatus":200,"forumPoint":1,"shopPoint":"2"})");
        replyForum("POST", "getMemberInfo.action", R"({"ResultStatus":200,"name":"小明","sex":1})");
    }

    std::shared_ptr<kit::ViewController> base_;
    std::shared_ptr<TamvoLoginViewController> screen_;
};

TEST_P(LoginScreenTest, RefusesEmptyFieldsBeforeSending) {
    present();
    const std::string message = idiom() == kit::Idiom::Phone ? TamvoLoginViewController_iPhone::kEmptyMessage
                                                             : TamvoLoginViewController_iPad::kEmptyMessage;
    // Three pairs with at least one empty field each. Every pair must raise the same one-button
    // alert.
    for (auto [account, password] : {std::pair{"", ""}, {"13800138000", ""}, {"", "abc123"}}) {
        screen_->accountField().setText(account);
        screen_->passwordField().setText(password);
        tapLogin();
        auto alert = visibleAlert();
        ASSERT_TRUE(alert) << account << "/" << password;
        EXPECT_EQ(alert->title, "");
        EXPECT_EQ(alert->message, message);
        EXPECT_EQ(alert->buttons, std::vector<std::string>{"确定"});
        ASSERT_TRUE(pressAlertButton(0));
    }
    // Not one of the three taps sent a login request.
    EXPECT_TRUE(shopRequests("GET", "login.action").empty());
    EXPECT_TRUE(isPresented());
}

// Only the phone checks the characters; the tablet sends what was typed.
TEST_P(LoginScreenTest, PasswordWithOtherCharactersIsRefusedOnThePhoneSentOnTheTablet) {
    // A 403 is queued so the tablet's request ends as refused instead of waiting. The phone never
    // sends one.
    replyShopStatus("GET", "login.action", 403);
    present();
    fill("1380013800", "ab_");
    tapLogin();
    if (idiom() == kit::Idiom::Phone) {
        ASSERT_TRUE(visibleAlert());
        EXPECT_EQ(visibleAlert()->message, TamvoLoginViewController_iPhone::kFormatMessage);
        EXPECT_TRUE(shopRequests("GET", "login.action").empty());
        return;
    }
    awaitLoginEnd();
    const auto sent = shopRequests("GET", "login.action");
    ASSERT_EQ(sent.size(), 1u);
    // The password goes out as the MD5 of the typed text, underscore included.
    EXPECT_EQ(sent[0].queryValue("member.password"), TamvoCommon::MD5StringFrom("ab_"));
}

TEST_P(LoginScreenTest, AcceptedLoginIsRememberedPostsOnceAndCloses) {
    answerLogin(kLoginReply);
    // Held, so the spinner is seen however quickly the server would answer.
    server().hold("GET", shopPath("login.action"), testing_support::FakeReply::json(kLoginReply));
    present();
    // Ten digits and a three-letter password pass: only the hints showed them red.
    fill("1380013800", "abc");
    // Waiting for one more request than this count means the tap's own login request has reached
    // the server.
    const auto requestsBefore = server().requestCount();
    tapLogin();
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::spinner);
    // The spinner does not block touches, so the screen stays usable while the request is out.
    EXPECT_FALSE(hud().blocksTouches);
    ASSERT_TRUE(server().waitForRequests(requestsBefore + 1));
    server().release();
    awaitLoginEnd();

    const auto sent = shopRequests("GET", "login.action");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].queryValue("member.username"), "1380013800");
    EXPECT_EQ(sent[0].queryValue("member.password"), TamvoCommon::MD5StringFrom("abc"));
    EXPECT_EQ(postCount("userLogin"), 1);
    EXPECT_TRUE(TamvoLoginManager::shareManager()->isLogin());
    EXPECT_FALSE(isPresented());
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::hidden);

    // The second screen shows the remembered account and password, with the password still masked.
    auto& next = present();
    EXPECT_EQ(next.accountField().text(), "1380013800");
    EXPECT_EQ(next.passwordField().text(), "abc");
    EXPECT_TRUE(next.passwordField().isSecureTextEntry());
    EXPECT_TRUE(keepScreenshot("account-login-" + idiomName() + ".png"));
}

TEST_P(LoginScreenTest, ALoginAnsweredAfterTheScreenClosedStillReachesEveryScreen) {
    answerLogin(kLoginReply);
    server().hold("GET", shopPath("login.action"), testing_support::FakeReply::json(kLoginReply));
    present();
    fill("13800138000", "abc123");
    const auto requestsBefore = server().requestCount();
    tapLogin();
    ASSERT_TRUE(server().waitForRequests(requestsBefore + 1));
    // The person closes the form while the server still thinks.
    screen_->cancel();
    host().advance(1);
    EXPECT_FALSE(isPresented());
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::hidden);
    // The test drops its own reference too, so nothing keeps the closed screen alive when the
    // reply lands.
    screen_.reset();
    server().release();
    awaitLoginEnd();
    EXPECT_TRUE(TamvoLoginManager::shareManager()->isLogin());
    EXPECT_EQ(postCount("userLogin"), 1);
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::hidden);
    // The login that finished after the close is still remembered for the next screen.
    EXPECT_EQ(present().accountField().text(), "13800138000");
}

TEST_P(LoginScreenTest, RefusedOrLostLoginKeepsTheFormAndRemembersNothing) {
    // Road 0 gets a 403 and road 1 a closed connection. Each road presents a fresh screen and
    // cancels it at the end.
    for (int road = 0; road < 2; ++road) {
        SCOPED_TRACE(road == 0 ? "refused" : "no answer");
        if (road == 0)
            replyShopStatus("GET", "login.action", 403);
        else
            server().dropConnection("GET", shopPath("login.action"));
        present();
        fill("13800138000", "wrong1");
        tapLogin();
        awaitLoginEnd();
        EXPECT_EQ(hud().kind, ProgressHUD::Kind::hidden);
        ASSERT_TRUE(visibleAlert());
        EXPECT_EQ(visibleAlert()->message,
                  road == 0 ? "用户名或密码错误" : TamvoLoginManager::kNetworkFailedMessage);
        while (visibleAlert()) pressAlertButton(0);
        EXPECT_TRUE(isPresented());
        EXPECT_EQ(screen_->accountField().text(), "13800138000");
        EXPECT_EQ(screen_->passwordField().text(), "wrong1");
        EXPECT_EQ(postCount("userLogin"), 0);
        // A failed login writes no remembered-login file.
        EXPECT_FALSE(std::filesystem::exists(TamvoRememberedLogin::filePath()));
        screen_->cancel();
        host().advance(1);
        EXPECT_FALSE(isPresented());
    }
}

TEST_P(LoginScreenTest, ARefusedOrUnansweredOutsideLoginStopsTheSpinnerAndKeepsTheForm) {
    for (int road = 0; road < 2; ++road) {
        SCOPED_TRACE(road == 0 ? "refused" : "no answer");
        if (road == 0)
            replyShopStatus("GET", "login!thirdLogin.action", 1023);
        else
            server().dropConnection("GET", shopPath("login!thirdLogin.action"));
        present();
        // The third-party label opens a list of platforms, and a tap at a platform's centre starts
        // that login.
        ASSERT_TRUE(host().tap(screen_->thirdLable()));
        host().advance(1);
        auto* platform = host().findByText("新浪微博");
        ASSERT_TRUE(platform);
        ASSERT_TRUE(host().tapAt(host::HeadlessHost::screenCenter(*platform)));
        // The request count adds up across roads: road 0 waits for 1 request and road 1 for 2.
        ASSERT_TRUE(runUntil(
            [&] { return shopRequests("GET", "login!thirdLogin.action").size() == size_t(road + 1); }));
        awaitLoginEnd();
        EXPECT_NE(hud().kind, ProgressHUD::Kind::spinner);
        // Refused, the manager says why; without an answer (the connection
        // closed), a login changed nothing of hers: the screen says it did
        // not come, in passing.
        const auto words = tap_outcome::wordsShown();
        // A refusal ends in an alert. A dropped connection ends in a passing message in the
        // progress display.
        if (road == 0)
            EXPECT_TRUE(visibleAlert().has_value()) << words;
        else
            EXPECT_EQ(hud().text, "与服务器的连接中断，请稍后重试") << words;
        while (visibleAlert()) pressAlertButton(0);
        // Advances three frames before checking that the screen is still presented.
        host().advance(3);
        EXPECT_TRUE(isPresented());
        EXPECT_EQ(postCount("userLogin"), 0);
        screen_->cancel();
        host().advance(1);
    }
}

TEST_P(LoginScreenTest, ShowingThePasswordKeepsItsTextAndItsLimit) {
    present();
    host().advance(1);
    // The show-password switch starts off.
    EXPECT_TRUE(account_test::switchReadsOff(screen_->switchOne()));
    type(screen_->passwordField(), "abcdefghijklmno");
    ASSERT_TRUE(host().tap(screen_->switchOne()));
    host().advance(1);
    EXPECT_TRUE(account_test::switchReadsOn(screen_->switchOne()));
    EXPECT_FALSE(screen_->passwordField().isSecureTextEntry());
    EXPECT_TRUE(screen_->passwordField().isFirstResponder());
    EXPECT_EQ(screen_->passwordField().text(), "abcdefghijklmno");
    // Fifteen letters plus "一" would count seventeen wide, so that character is refused while "p"
    // makes sixteen. Then "q" is refused.
    ASSERT_TRUE(host().typeText("一p"));
    EXPECT_EQ(screen_->passwordField().text(), "abcdefghijklmnop");
    ASSERT_TRUE(host().typeText("q"));
    EXPECT_EQ(screen_->passwordField().text(), "abcdefghijklmnop");

    // Switching back masks the text again but keeps all sixteen letters.
    ASSERT_TRUE(host().tap(screen_->switchOne()));
    host().advance(1);
    EXPECT_TRUE(account_test::switchReadsOff(screen_->switchOne()));
    EXPECT_TRUE(screen_->passwordField().isSecureTextEntry());
    EXPECT_EQ(screen_->passwordField().text(), "abcdefghijklmnop");
}

TEST_P(LoginScreenTest, LinksOpenRegistrationAndRetrieval) {
    auto& screen = present();
    // With the account empty, the retrieval link gives an alert instead of opening anything.
    ASSERT_TRUE(host().tap(*screen.passwdLable().actionControl()));
    host().settle();
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message, TamvoLoginViewController::kEmptyForRetrievalMessage);
    ASSERT_TRUE(pressAlertButton(0));

    type(screen.accountField(), "13800138000");
    // With an account typed, the same link presents a screen over the login.
    ASSERT_TRUE(host().tap(*screen.passwdLable().actionControl()));
    host().advance(1);
    ASSERT_TRUE(presentedOverLogin());
    presentedOverLogin()->dismissViewControllerAnimated(false);
    host().advance(1);

    ASSERT_TRUE(host().tap(*screen.registLable().actionControl()));
    host().advance(1);
    // Registration is pushed on the phone, making two controllers in the stack, and presented over
    // the login on the tablet.
    if (idiom() == kit::Idiom::Phone)
        EXPECT_EQ(screen.navigationController()->viewControllers().size(), 2u);
    else
        EXPECT_TRUE(presentedOverLogin());
}

TAMVO_BOTH_IDIOMS(LoginScreenTest);

}  // namespace

}  // namespace login_screen_test
