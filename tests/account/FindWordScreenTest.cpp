/*
 * Tests the password-recovery screen on both idioms, presented over a plain base controller with a
 * phone number already set. fill taps and types the code, the new password and the confirmation in
 * that order. tapSave taps the idiom's save control, and awaitRequests waits until the HTTP client
 * has no requests under way. The reset takes two steps: a POST checks the code and answers with a
 * codetoken, and a second POST sends that token back with the new password. The tests cover the
 * code countdown, the order of the form checks, the colouring of the password row, and the spinner
 * ending on refusal, on no answer and when the screen is left.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "account/AccountScreens.h"
#include "account/TamvoFindWordViewController_iPad.h"
#include "account/TamvoFindWordViewController_iPhone.h"
#include "account/TamvoSmsCountdown.h"
#include "kit/Button.h"
#include "kit/Label.h"
#include "net/HttpClient.h"
#include "support/ScreenTest.h"
#include "support/TapOutcome.h"
#include "ui/TamvoScreens.h"

namespace find_word_screen_test {

namespace {

class FindWordScreenTest : public testing_support::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        registerAccountScreens();
        base_ = std::make_shared<kit::ViewController>();
        // The base is shown first so that open has a controller to present the screen from.
        show(base_, false);
    }

    // As the login screen opens it: for the typed number, presented.
    TamvoFindWordViewController& open() {
        screen_ = std::dynamic_pointer_cast<TamvoFindWordViewController>(
            createScreen(idiom() == kit::Idiom::Phone ? "TamvoFindWordViewController_iPhone"
                                                      : "TamvoFindWordViewController_iPad",
                         "找回密码"));
        EXPECT_TRUE(screen_);
        // This number is what the code request sends as member.username.
        screen_->setPhoneNum("13800138000");
        base_->presentViewController(screen_, true);
        // The screen is presented with animation, so a second of the clock lets the presentation
        // finish before fields are tapped.
        host().advance(1);
        return *screen_;
    }
    // False once the base has dismissed the screen or presented nothing.
    bool isOpen() const { return base_->presentedViewController() == screen_; }
    void type(kit::TextField& field, std::string_view text) {
        ASSERT_TRUE(host().tap(field));
        ASSERT_TRUE(host().typeText(text));
    }
    void fill(std::string_view code, std::string_view password, std::string_view confirmation) {
        type(screen_->codeField(), code);
        type(screen_->newPasswordField(), password);
        type(screen_->confirmField(), confirmation);
    }
    void tapSave() {
        if (auto* phone = dynamic_cast<TamvoFindWordViewController_iPhone*>(screen_.get()))
            ASSERT_TRUE(host().tap(phone->topBar()->rightButton()));
        else
            ASSERT_TRUE(
                host().tap(dynamic_cast<TamvoFindWordViewController_iPad&>(*screen_).confirmButton()));
        // Settling after the tap lets any alert or HUD the save raised appear before the test
        // reads it.
        host().settle();
    }
    void awaitRequests() {
        ASSERT_TRUE(runUntil([] { return net::HttpClient::requestsUnderWay() == 0; }));
        host().settle();
    }

    std::shared_ptr<kit::ViewController> base_;
    std::shared_ptr<TamvoFindWordViewController> screen_;
};

// A bare status 200 counts as a code sent. After 1 second the label reads 59; 59 more seconds make
// 60 in all, and the countdown stops with the button enabled again.
TEST_P(FindWordScreenTest, TheCodeButtonCountsDownOnceACodeWasSent) {
    open();
    replyShopStatus("GET", "findpassword.action", 200);
    ASSERT_TRUE(host().tap(screen_->countdown().button()));
    awaitRequests();
    const auto sent = shopRequests("GET", "findpassword.action");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].queryValue("member.username"), "13800138000");
    EXPECT_TRUE(screen_->countdown().isCounting());
    ASSERT_TRUE(screen_->countdown().label());
    host().advance(1);
    EXPECT_EQ(screen_->countdown().label()->text(), "59");
    EXPECT_TRUE(keepScreenshot("account-findpassword-" + idiomName() + ".png"));
    host().advance(59);
    EXPECT_FALSE(screen_->countdown().isCounting());
    EXPECT_TRUE(screen_->countdown().button().isEnabled());
}

// No code sent, no minute to wait: the button takes the next tap at once and asks again.
TEST_P(FindWordScreenTest, NoCodeSentNoCountdown) {
    open();
    struct Case {
        const char* name;
        std::function<void()> answer;
        const char* words;
    };
    const std::vector<Case> cases{
        {"error page",
         [&] {
             server().reply("GET", shopPath("findpassword.action"),
                            testing_support::FakeReply::text("<html>Internal Server Error</html>", 500));
         },
         "服务器出错，未能获取验证码，请稍后重试"},
        {"refused",
         [&] { replyShop("GET", "findpassword.action", R"({"ResultStatus":999,"msg":"号码未注册"})"); },
         nullptr},
        {"dropped", [&] { server().dropConnection("GET", shopPath("findpassword.action")); }, nullptr},
    };
    // Each case adds exactly one request, so the totals must run 1, 2, 3. A countdown left running
    // would block the next tap.
    std::size_t asked = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.answer();
        ASSERT_TRUE(host().tap(screen_->countdown().button()));
        awaitRequests();
        EXPECT_EQ(shopRequests("GET", "findpassword.action").size(), ++asked);
        // Only the error page is checked for the HUD's words; the refused and dropped cases pass
        // nullptr and skip the check.
        if (c.words) EXPECT_EQ(hud().text, c.words);
        EXPECT_FALSE(screen_->countdown().isCounting());
        EXPECT_FALSE(screen_->countdown().label());
        EXPECT_TRUE(screen_->countdown().button().isEnabled());
        while (visibleAlert()) pressAlertButton(0);
        host().advance(3);
    }
}

// With an empty form the code prompt comes first. With a code but a confirmation that differs, the
// mismatch alert shows and no request at all is sent, so no code is spent checking it with the
// server.
TEST_P(FindWordScreenTest, FormChecksRunInOrderAndADifferentConfirmationSpendsNoCode) {
    open();
    tapSave();
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->title, "提示");
    EXPECT_EQ(visibleAlert()->message, "请输入验证码");
    ASSERT_TRUE(pressAlertButton(0));
    fill("123456", "abc123", "abc124");
    tapSave();
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message, "新密码必须和确认密码保持一致");
    EXPECT_TRUE(server().requests().empty());
}

// The field is cleared before each case, and tapping the code field leaves the password row, which
// colours it. Only "abc123" stays black; "abc", "abc_12" and the Chinese text turn red.
TEST_P(FindWordScreenTest, LeavingTheNewPasswordRowColoursIt) {
    open();
    struct Case {
        const char* text;
        gfx::Color colour;
    };
    for (const auto& c : {Case{"abc", gfx::Color::red()}, Case{"abc123", gfx::Color::black()},
                          Case{"abc_12", gfx::Color::red()}, Case{"一二三四五六", gfx::Color::red()}}) {
        SCOPED_TRACE(c.text);
        screen_->newPasswordField().setText("");
        type(screen_->newPasswordField(), c.text);
        ASSERT_TRUE(host().tap(screen_->codeField()));
        host().advance(1);
        EXPECT_EQ(screen_->newPasswordField().textColor(), c.colour);
    }
}

// The code check's codetoken "tok-1" reappears in the reset's form. The password goes out as
// typed, not hashed.
TEST_P(FindWordScreenTest, ResetSendsTheTokenAndThePasswordAsTyped) {
    open();
    replyShop(
        "POST", "findpassword!findSmsCode.action",
        R"({"ResultStatus":200,"editpasswordParams":{"codetoken":"tok-1","member.username":"13800138000"}})");
    replyShopStatus("POST", "findpassword!editPassWord.action", 200);
    fill("123456", "abc123", "abc123");
    tapSave();
    awaitRequests();
    host().advance(1);
    const auto checked = shopRequests("POST", "findpassword!findSmsCode.action");
    ASSERT_EQ(checked.size(), 1u);
    EXPECT_EQ(checked[0].formValue("code"), "123456");
    const auto reset = shopRequests("POST", "findpassword!editPassWord.action");
    ASSERT_EQ(reset.size(), 1u);
    EXPECT_EQ(reset[0].formValue("codetoken"), "tok-1");
    EXPECT_EQ(reset[0].formValue("member.password"), "abc123");
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::hidden);
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message, "密码修改成功");
    // The phone closes; the tablet stays until the member cancels.
    EXPECT_EQ(isOpen(), idiom() == kit::Idiom::Tablet);
}

// The form is filled once and reused for both roads, and each road installs the code check's reply
// again. Status 999 refuses the reset; a dropped connection brings the alert saying the password
// may have been set. The screen stays open on both roads, and alerts are closed before the next
// road.
TEST_P(FindWordScreenTest, RefusedOrUnansweredResetStopsTheSpinner) {
    open();
    fill("123456", "abc123", "abc123");
    for (int road = 0; road < 2; ++road) {
        SCOPED_TRACE(road == 0 ? "refused" : "no answer");
        replyShop("POST", "findpassword!findSmsCode.action",
                  R"({"ResultStatus":200,"editpasswordParams":{"codetoken":"tok-1"}})");
        if (road == 0)
            replyShopStatus("POST", "findpassword!editPassWord.action", 999);
        else
            server().dropConnection("POST", shopPath("findpassword!editPassWord.action"));
        tapSave();
        awaitRequests();
        EXPECT_NE(hud().kind, ProgressHUD::Kind::spinner);
        // A connection closed without an answer: the server may have set the
        // password, and she is told why she does not know.
        if (road == 1) {
            ASSERT_TRUE(visibleAlert());
            EXPECT_EQ(visibleAlert()->message,
                      std::string("与服务器的连接中断，") + TamvoFindWordViewController::kPasswordMaybeSet);
        }
        EXPECT_TRUE(isOpen());
        while (visibleAlert()) ASSERT_TRUE(pressAlertButton(0));
    }
}

// The reset's reply is held, so the wait ends once two requests past the earlier count went out:
// the code check and the reset. Dismissing the screen hides the spinner, and releasing the held
// reply afterwards does not bring it back.
TEST_P(FindWordScreenTest, LeavingBeforeTheResetIsAnsweredStopsTheSpinner) {
    open();
    replyShop("POST", "findpassword!findSmsCode.action",
              R"({"ResultStatus":200,"editpasswordParams":{"codetoken":"tok-1"}})");
    server().hold("POST", shopPath("findpassword!editPassWord.action"),
                  testing_support::FakeReply::json(R"({"ResultStatus":999})"));
    fill("123456", "abc123", "abc123");
    const auto before = server().requestCount();
    tapSave();
    // The code is checked first; the reset then waits for its answer.
    ASSERT_TRUE(runUntil([&] { return server().requestCount() >= before + 2; }));
    host().settle();
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::spinner);
    base_->dismissViewControllerAnimated(false);
    host().advance(1);
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::hidden);
    server().release();
    awaitRequests();
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::hidden);
}

// Runs every test once for each idiom.
TAMVO_BOTH_IDIOMS(FindWordScreenTest);

}  // namespace

}  // namespace find_word_screen_test
