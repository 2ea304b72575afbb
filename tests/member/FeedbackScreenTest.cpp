// The feedback screens against the scripted server: the phone's screen, the
// tablet more page's and the forum pane's panel. Empty texts and (on the
// tablet's) a missing login are refused, a text goes out once as typed, and
// each screen ends its own way.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "MemberScreenSupport.h"
#include "kit/AlertView.h"
#include "kit/Keyboard.h"
#include "kit/NavigationController.h"
#include "kit/TextView.h"
#include "kit/Window.h"
#include "member/TamvoFeedbackForm.h"
#include "member/TamvoFeedbackScreens.h"
#include "support/ScreenTest.h"

namespace feedback_screen_test {

namespace {

// Counts the calls the tablet screen makes to its delegate; the tests expect one after a sent text
// and none after a refused one.
class FeedbackRecorder : public FeeBackDelegate {
  public:
    void jumpToMyShop() override { ++jumps; }
    int jumps = 0;
};

class FeedbackScreenTest : public testing_support::ScreenTest {
  protected:
    // The test's idiom decides which screen showScreen builds and whether the tablet-only tests
    // run or skip.
    bool tablet() const { return idiom() == kit::Idiom::Tablet; }
    // The idiom's own screen: the phone's pushed, the tablet's in its pane's navigation.
    std::shared_ptr<TamvoFeedbackViewController> showScreen() {
        // An empty root goes under the screen so the screen is pushed onto a stack; on the phone a
        // successful send is then seen as the screen no longer being on top.
        auto root = std::make_shared<kit::ViewController>();
        show(root, true);
        navigation()->setNavigationBarHidden(true);
        std::shared_ptr<TamvoFeedbackViewController> screen;
        if (tablet()) {
            // Only the tablet pane is handed the recorder, so on the phone jumps stays 0 whatever
            // happens.
            auto pane = std::make_shared<TamvoFeeBackViewController_iPad>();
            pane->setDelegate(recorder_);
            screen = pane;
        } else {
            screen = std::make_shared<TamvoFeeBackViewController_iPhone>();
        }
        // The screen is pushed without animation, and the half-second advance then lets it appear
        // and take the keyboard before the test checks first responder.
        navigation()->pushViewController(screen, false);
        host().advance(0.5);
        return screen;
    }
    // Counts every save POST the scripted server has seen since the test began, not only the
    // latest ones, so values only grow during a test.
    std::size_t sends() const { return shopRequests("POST", "leave_message!save.action").size(); }
    // Needs a visible alert; the ASSERT only leaves this helper, so the calling test goes on after
    // a failure here. Each key action must report false and leave the box's text as it was.
    static void expectAlertTakesTheKeys(kit::TextView& box) {
        const auto alert = kit::AlertView::visibleAlert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(kit::Window::keyWindow().get(), alert->window()) << "the alert's window has the keys";
        const std::string before = box.text();
        EXPECT_FALSE(kit::Keyboard::typeText("ab"));
        EXPECT_FALSE(kit::Keyboard::deleteBackward());
        EXPECT_FALSE(kit::Keyboard::pressReturn());
        EXPECT_EQ(box.text(), before) << "typed into the box behind the alert";
    }
    std::shared_ptr<FeedbackRecorder> recorder_ = std::make_shared<FeedbackRecorder>();
};

TEST_P(FeedbackScreenTest, AnEmptyTextIsRefusedAndATextGoesOutOnceAsTyped) {
    logIn();
    auto screen = showScreen();
    EXPECT_TRUE(screen->mainTextView().isFirstResponder());
    ASSERT_TRUE(member_test::tapTitled(host(), "发表"));
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message, TamvoFeedbackForm::kEmpty);
    // The alert takes the keys: what a person types while it asks reaches
    // nothing behind it, neither by the drawn keys nor the computer's.
    expectAlertTakesTheKeys(screen->mainTextView());
    pressAlertButton(0);
    EXPECT_EQ(sends(), 0u);

    // The box kept the keyboard: what is typed next goes into it.
    EXPECT_TRUE(screen->mainTextView().isFirstResponder());
    if (auto* hint = screen->hintLabel()) EXPECT_FALSE(hint->isHidden());
    ASSERT_TRUE(host().typeText("x"));
    EXPECT_EQ(screen->mainTextView().text(), "x");
    if (auto* hint = screen->hintLabel()) {
        EXPECT_TRUE(hint->isHidden());
        ASSERT_TRUE(host().deleteBackward());
        EXPECT_FALSE(hint->isHidden());
    }
    // Spaces and a newline around the text, so the check on the sent form shows the text goes out
    // untrimmed.
    screen->mainTextView().setText(" 送货很快\n ");
    // The reply is held so the second tap on 发表 lands while the first send is still waiting; one
    // recorded request afterwards shows the second tap sent nothing.
    server().hold("POST", shopPath("leave_message!save.action"),
                  testing_support::FakeReply::json(R"({"ResultStatus":200})"));
    ASSERT_TRUE(member_test::tapTitled(host(), "发表"));
    ASSERT_TRUE(runUntil([&] { return sends() == 1; }));
    ASSERT_TRUE(member_test::tapTitled(host(), "发表"));
    host().advance(0.5);
    // Only once the held reply is let go can the success alert appear.
    server().release();
    ASSERT_TRUE(runUntil([&] { return visibleAlert().has_value(); }));
    EXPECT_EQ(visibleAlert()->message, "发表成功");
    pressAlertButton(0);
    host().advance(1);
    const auto sent = shopRequests("POST", "leave_message!save.action");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].form.size(), 1u);
    EXPECT_EQ(sent[0].formValue("msg.content"), " 送货很快\n ");
    // The tablet stays on screen, keeps the text and calls its delegate once; the phone leaves its
    // screen instead.
    if (tablet()) {
        EXPECT_EQ(recorder_->jumps, 1);
        EXPECT_EQ(screen->mainTextView().text(), " 送货很快\n ");
    } else {
        EXPECT_NE(navigation()->topViewController(), screen);
    }
}

TEST_P(FeedbackScreenTest, ARefusedTextStaysForAnotherTry) {
    logIn();
    auto screen = showScreen();
    screen->mainTextView().setText("很好");
    // Status 999 is not the 200 the success reply uses, so the send is refused.
    replyShopStatus("POST", "leave_message!save.action", 999);
    ASSERT_TRUE(member_test::tapTitled(host(), "发表"));
    // Waits both for the request and for the spinner to go, so the checks below see the settled
    // screen rather than one still sending.
    ASSERT_TRUE(runUntil([&] { return sends() == 1 && hud().kind == ProgressHUD::Kind::hidden; }));
    host().advance(1);
    EXPECT_EQ(navigation()->topViewController(), screen);
    EXPECT_EQ(screen->mainTextView().text(), "很好");
    EXPECT_FALSE(screen->isSending());
    EXPECT_EQ(recorder_->jumps, 0);
}

// The tablet's screen asks for a login before anything else; its text ends
// at the keyboard and its pane is never lifted (发表 would go with it).
TEST_P(FeedbackScreenTest, TheTabletScreenAsksForALoginAndEndsItsTextAtTheKeyboard) {
    if (!tablet()) GTEST_SKIP() << "the phone's openers ask for the login";
    auto screen = showScreen();
    // The keyboard frame is turned into the screen view's coordinates; the box's bottom edge must
    // not pass the keyboard's top.
    const auto keyboardTop =
        screen->view()->convertRectFrom(kit::Keyboard::shared().frame(), nullptr).origin.y;
    const auto text = screen->mainTextView().frame();
    EXPECT_LE(text.origin.y + text.size.height, keyboardTop);

    // No logIn in this test, so both an empty and a filled text get the login message, which shows
    // the login check comes before the empty check.
    for (const char* typed : {"", "很好"}) {
        screen->mainTextView().setText(typed);
        ASSERT_TRUE(member_test::tapTitled(host(), "发表"));
        ASSERT_TRUE(visibleAlert());
        EXPECT_EQ(visibleAlert()->message, TamvoFeedbackForm::kNeedLogin);
        pressAlertButton(0);
    }
    EXPECT_EQ(sends(), 0u);
    // After the keyboard is dismissed no changeFrame post may have been made, meaning the pane was
    // never moved.
    screen->view()->endEditing(true);
    host().advance(0.5);
    EXPECT_EQ(postCount("changeFrame"), 0);
}

TEST_P(FeedbackScreenTest, TheForumPanelAsksToBeTakenAwayWhenClosedOrSent) {
    if (!tablet()) GTEST_SKIP() << "the panel is the tablet forum pane's";
    logIn();
    auto pane = std::make_shared<kit::ViewController>();
    show(pane, false);
    // The panel's view is added straight into the pane, with no navigation, so it can only end by
    // posting kRemoveFeeView.
    auto panel = std::make_shared<TamvoFeeViewController>();
    pane->view()->addSubview(panel->view());
    host().advance(0.5);
    EXPECT_TRUE(panel->mainTextView().isFirstResponder());
    ASSERT_TRUE(panel->tipLable());
    ASSERT_TRUE(member_test::tapTitled(host(), "发表"));
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message, TamvoFeedbackForm::kEmpty);
    expectAlertTakesTheKeys(panel->mainTextView());
    pressAlertButton(0);
    EXPECT_TRUE(panel->mainTextView().isFirstResponder()) << "the panel keeps the keyboard too";
    ASSERT_TRUE(member_test::tapTitled(host(), "取消"));
    // 取消 posts the removal once; a successful send posts it again, hence the wait for a count of
    // two below.
    EXPECT_EQ(postCount(TamvoFeeViewController::kRemoveFeeView), 1);
    EXPECT_EQ(sends(), 0u);

    panel->mainTextView().setText("论坛很好用");
    replyShop("POST", "leave_message!save.action", R"({"ResultStatus":200})");
    ASSERT_TRUE(member_test::tapTitled(host(), "发表"));
    ASSERT_TRUE(runUntil([&] { return postCount(TamvoFeeViewController::kRemoveFeeView) == 2; }));
    EXPECT_EQ(sends(), 1u);
}

}  // namespace

// Supplies the idioms the TEST_P cases run under; the tablet-only cases skip when tablet() is
// false.
TAMVO_BOTH_IDIOMS(FeedbackScreenTest);

}  // namespace feedback_screen_test
