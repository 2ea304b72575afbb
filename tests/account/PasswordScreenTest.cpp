/*
 * Drives the password screen against the fake server with no road through the tabs. SetUp
 * registers the account screens and shows a plain base controller. open() then pushes the idiom's
 * screen on the phone or presents it on the tablet, and keeps it in screen_. fill, tapSave and
 * awaitAnswer run one save: type the three fields, tap the idiom's save control, and wait for the
 * spinner to go. The fake server decides each road by holding, refusing or dropping the
 * modPassword request.
 */
#include <gtest/gtest.h>

#include "account/AccountScreens.h"
#include "account/TamvoPasswordViewController_iPad.h"
#include "account/TamvoPasswordViewController_iPhone.h"
#include "kit/Button.h"
#include "kit/NavigationController.h"
#include "kit/TextField.h"
#include "services/TamvoUnsettledSends.h"
#include "support/ScreenTest.h"
#include "support/TapOutcome.h"
#include "ui/TamvoScreens.h"

namespace password_screen_test {

namespace {

class PasswordScreenTest : public testing_support::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        registerAccountScreens();
        base_ = std::make_shared<kit::ViewController>();
        show(base_, true);
    }

    // As the settings open it: pushed on the phone, presented on the tablet.
    TamvoPasswordViewController& open() {
        const bool phone = idiom() == kit::Idiom::Phone;
        screen_ = std::dynamic_pointer_cast<TamvoPasswordViewController>(createScreen(
            phone ? "TamvoPasswordViewController_iPhone" : "TamvoPasswordViewController_iPad", "修改密码"));
        EXPECT_TRUE(screen_);
        if (phone)
            navigation()->pushViewController(screen_, true);
        else
            base_->presentViewController(screen_, true);
        host().advance(1);
        return *screen_;
    }
    // Looks where open() put the screen: the navigation's top on the phone, its presented
    // controller on the tablet.
    bool isOpen() const {
        return idiom() == kit::Idiom::Phone ? navigation()->topViewController() == screen_
                                            : navigation()->presentedViewController() == screen_;
    }
    void fill(std::string_view oldPassword, std::string_view newPassword, std::string_view confirmation) {
        for (auto [field, text] : {std::pair{&screen_->oldTextField(), oldPassword},
                                   {&screen_->nowTextField(), newPassword},
                                   {&screen_->comirmField(), confirmation}}) {
            ASSERT_TRUE(host().tap(*field));
            ASSERT_TRUE(host().typeText(text));
        }
    }
    void tapSave() {
        if (auto* phone = dynamic_cast<TamvoPasswordViewController_iPhone*>(screen_.get()))
            ASSERT_TRUE(host().tap(phone->topBar()->rightButton()));
        else
            ASSERT_TRUE(host().tap(dynamic_cast<TamvoPasswordViewController_iPad&>(*screen_).saveButton()));
        // Settling after the tap puts the spinner or the form's alert in place before the test
        // reads it.
        host().settle();
    }
    void awaitAnswer() {
        // Waits only until the HUD stops spinning; the half step after it lets what the answer
        // shows appear.
        ASSERT_TRUE(runUntil([&] { return hud().kind != ProgressHUD::Kind::spinner; }));
        host().advance(0.5);
    }

    std::shared_ptr<kit::ViewController> base_;
    std::shared_ptr<TamvoPasswordViewController> screen_;
};

TEST_P(PasswordScreenTest, LoggedOutIsToldToLogInWhateverTheFieldsHold) {
    open();
    fill("old123", "new123", "new123");
    tapSave();
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->title, "提示");
    EXPECT_EQ(visibleAlert()->message, "请登录");
    EXPECT_EQ(visibleAlert()->buttons, std::vector<std::string>{"确定"});
    // The login check runs before anything is sent, so the fake server saw no request at all.
    EXPECT_TRUE(server().requests().empty());
}

TEST_P(PasswordScreenTest, AcceptedChangeIsSentAsTypedAndCloses) {
    logIn();
    // Held, so the spinner is seen however quickly the server would answer.
    server().hold("POST", shopPath("member!modPassword.action"),
                  testing_support::FakeReply::json(R"({"ResultStatus":200})"));
    open();
    fill("o", "abc123", "abc123");
    // Counting first lets waitForRequests wait for exactly the one change this tap sends.
    const auto requestsBefore = server().requestCount();
    tapSave();
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::spinner);
    // The spinner shows while the reply is held, yet it is expected not to block touches.
    EXPECT_FALSE(hud().blocksTouches);
    ASSERT_TRUE(server().waitForRequests(requestsBefore + 1));
    server().release();
    awaitAnswer();
    const auto sent = shopRequests("POST", "member!modPassword.action");
    ASSERT_EQ(sent.size(), 1u);
    // The old and new passwords go out as typed: o and abc123.
    EXPECT_EQ(sent[0].formValue("oldPassword"), "o");
    EXPECT_EQ(sent[0].formValue("newPassword"), "abc123");
    EXPECT_FALSE(visibleAlert());
    EXPECT_FALSE(isOpen());
}

TEST_P(PasswordScreenTest, RefusalOrNoAnswerStopsTheSpinnerAndKeepsTheForm) {
    logIn();
    open();
    EXPECT_TRUE(keepScreenshot("account-password-" + idiomName() + ".png"));
    fill("wrong1", "abc123", "abc123");
    // Both roads reuse the form filled once: nothing is retyped, which is why the old password
    // still reads wrong1 after each.
    for (int road = 0; road < 2; ++road) {
        SCOPED_TRACE(road == 0 ? "refused" : "no answer");
        if (road == 0)
            replyShopStatus("POST", "member!modPassword.action", 403);
        else
            server().dropConnection("POST", shopPath("member!modPassword.action"));
        tapSave();
        awaitAnswer();
        if (road == 0) {
            ASSERT_TRUE(visibleAlert());
            EXPECT_EQ(visibleAlert()->message, "用户名或密码错误");
            ASSERT_TRUE(pressAlertButton(0));
        } else {
            // The connection closed without an answer: the server may have
            // changed it. Once it answers again the program looks (the new
            // password as the old one is refused: not changed) and says so.
            ASSERT_TRUE(visibleAlert());
            EXPECT_EQ(visibleAlert()->message,
                      "与服务器的连接中断，暂不知道修改密码是否成功。服务器答复后将为您核对。");
            // From here the server refuses, so the look-up that sends abc123 as the old password
            // is refused too, which reads as not changed.
            replyShopStatus("POST", "member!modPassword.action", 403);
            tap_outcome::lookUpsSettle(host(), [&] { return tap_outcome::answersIn(host()); });
            ASSERT_TRUE(visibleAlert());
            EXPECT_EQ(visibleAlert()->message,
                      TamvoUnsettledSends::wordsFor("修改密码", TamvoUnsettledSends::Outcome::notCarriedOut));
            ASSERT_TRUE(pressAlertButton(0));
            // The refused change, this one, and two look-ups that agree.
            const auto sent = shopRequests("POST", "member!modPassword.action");
            // Four sends: the refused change, the dropped one, and two look-ups.
            ASSERT_EQ(sent.size(), 4u);
            EXPECT_EQ(sent.back().formValue("oldPassword"), "abc123") << "a look-up, not the change again";
        }
        EXPECT_TRUE(isOpen());
        EXPECT_EQ(screen_->oldTextField().text(), "wrong1");
    }
}

TAMVO_BOTH_IDIOMS(PasswordScreenTest);

}  // namespace

}  // namespace password_screen_test
