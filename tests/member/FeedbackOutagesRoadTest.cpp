// 用户反馈 sent as the demo member sends it, from 更多 and from the
// community tab (the phone's board menu, the tablet's forum pane), on both
// devices, while the sample server closes the connection before or after
// the work, is late (it stores the text after the program gave up) or
// refuses. The spinner stands over the form, more taps send nothing; a text
// whose answer did not come is never called "not sent", and since nothing
// can ask the server whether it arrived, once it answers again she is told
// it may be there and it goes again only as she chooses. Refused, the text
// did not go and goes at once.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MemberScreenSupport.h"
#include "MoreTabRoad.h"
#include "kit/AlertView.h"
#include "kit/TextView.h"
#include "member/TamvoFeedbackViewController.h"
#include "net/HttpClient.h"
#include "net/Request.h"
#include "server/core/Database.h"
#include "services/TamvoUnsettledSends.h"
#include "support/TapOutcome.h"

namespace feedback_outages_road_test {

namespace {

class FeedbackOutagesRoadTest : public member_test::MoreTabRoad {
  protected:
    int stored(const std::string& text) {
        return int(
            sampleServer().database().query("SELECT id FROM feedback WHERE content = ?", {text}).size());
    }
    // 用户反馈 of the more page, the text typed.
    std::shared_ptr<TamvoFeedbackViewController> fromTheMorePage(const std::string& text) {
        openMoreTab();
        if (!tapHubButton(TamvoMoreMenu::feedbackButton)) return nullptr;
        auto& feedbackStack = phone() ? stack() : pane(TamvoMoreMenu::feedbackPane);
        auto screen = topOf<TamvoFeedbackViewController>(feedbackStack);
        if (!screen || !host().typeText(text)) return nullptr;
        return screen;
    }
    // 反馈 of the phone's board menu, or of the tablet's forum pane, the text typed.
    std::shared_ptr<TamvoFeedbackViewController> fromTheCommunity(const std::string& text) {
        settleRoad();
        if (!member_test::tapText(host(), "社区")) return nullptr;
        settleRoad();
        if (phone()) {
            // The bar's menu button at its left end.
            auto* menu = host().find<kit::Button>([](kit::Button& b) {
                return host::HeadlessHost::isVisible(b) && b.frame().origin.x == 7 &&
                       b.frame().size.width == 35;
            });
            if (!menu || !host().tap(*menu)) return nullptr;
            host().advance(1);
        }
        if (!member_test::tapText(host(), "反馈")) return nullptr;
        settleRoad();
        auto* box = host().find<kit::TextView>([](kit::TextView& v) { return v.isFirstResponder(); });
        for (const auto& live : kit::ViewController::liveScreens()) {
            auto screen = std::dynamic_pointer_cast<TamvoFeedbackViewController>(live);
            if (screen && box && &screen->mainTextView() == box)
                return host().typeText(text) ? screen : nullptr;
        }
        return nullptr;
    }
    // On the tablet the keyboard lifts the pane under the search bar: a
    // person puts it away before reaching 发表.
    void putKeyboardAway(TamvoFeedbackViewController& screen) {
        if (phone()) return;
        screen.view()->window()->endEditing(true);
        settleRoad();
    }
    bool tapSend(TamvoFeedbackViewController& screen) {
        return member_test::tapTitled(host(), "发表", screen.view().get());
    }
    // Counts the texts the program sends from now on.
    void countSends() {
        net::HttpClient::setSendObserver([this](const net::Request& request) {
            if (request.url.find("leave_message!save") != std::string::npos) ++sends_;
        });
    }
    void TearDown() override {
        net::HttpClient::setSendObserver({});
        MoreTabRoad::TearDown();
    }
    // The ways a text is left without an answer, and whether the server stored it.
    enum class Unanswered { closedBeforeTheWork, closedAfterTheWork, late };
    static int storedWhen(Unanswered how) { return how == Unanswered::closedBeforeTheWork ? 0 : 1; }
    // 发表 tapped (late, thrice while it waits) and left unanswered `how`: the
    // words never say "not sent" and promise her the choice.
    void leftUnanswered(TamvoFeedbackViewController& screen, Unanswered how) {
        putKeyboardAway(screen);
        countSends();
        if (how == Unanswered::late) answerLate();
        if (how != Unanswered::late) closeUnanswered(how == Unanswered::closedAfterTheWork);
        ASSERT_TRUE(tapSend(screen));
        host().settle();
        if (how == Unanswered::late) {
            EXPECT_TRUE(tap_outcome::waitsOver(*screen.view()));
            EXPECT_TRUE(tapSend(screen));
            EXPECT_TRUE(tapSend(screen));
            ASSERT_TRUE(runUntil([&] { return sampleServer().heldRequests() > 0; }));
        }
        const auto words = how == Unanswered::late ? tap_outcome::saidOnceGivenUp(host()) : settledWords();
        EXPECT_NE(words.find("由您决定是否再次发送"), std::string::npos) << words;
        EXPECT_FALSE(tap_outcome::saysNotDone(words)) << words;
        EXPECT_EQ(sends_, 1) << "only one text went out";
        ASSERT_TRUE(pressAlertButton(0));
    }
    std::string settledWords() {
        idle();
        const auto words = tap_outcome::wordsShown();
        EXPECT_FALSE(words.empty()) << "no answer is swallowed in silence";
        return words;
    }
    // The server answers again: in a few seconds she is asked, and nothing went meanwhile.
    void answersAgain(Unanswered how, const std::string& text) {
        if (how == Unanswered::late) carryOutLateRequests();
        startServer();
        EXPECT_EQ(stored(text), storedWhen(how));
        host().advance(TamvoUnsettledSends::kFirstLook + 0.5);
        idle();
        const auto asked = visibleAlert();
        ASSERT_TRUE(asked) << "she is not told";
        EXPECT_NE(asked->message.find("可能已经送达"), std::string::npos) << asked->message;
        EXPECT_FALSE(tap_outcome::saysNotDone(asked->message)) << asked->message;
        EXPECT_EQ(asked->buttons, (std::vector<std::string>{"取消", "仍要发送"}));
        EXPECT_EQ(sends_, 1) << "sent again unasked";
    }

    // An alert's button, tapped as a person taps it.
    bool tapInAlert(const std::string& title) {
        auto alert = kit::AlertView::visibleAlert();
        return alert && member_test::tapTitled(host(), title, alert.get());
    }
    // From the more page: left unanswered `how`, declined once the server
    // answers, then sent again by 发表 and 仍要发送.
    void declinedThenChosen(Unanswered how) {
        logIn(kDemoUser, kDemoPassword);
        const std::string text = "包装很好";
        auto screen = fromTheMorePage(text);
        ASSERT_TRUE(screen);
        leftUnanswered(*screen, how);
        answersAgain(how, text);
        ASSERT_TRUE(tapInAlert("取消"));
        settleRoad();
        EXPECT_EQ(sends_, 1) << "取消 sent it";
        EXPECT_EQ(screen->mainTextView().text(), text) << "kept, as its fate is unknown";

        // 发表 again: asked again, and 仍要发送 sends it once.
        ASSERT_TRUE(tapSend(*screen));
        settleRoad();
        ASSERT_TRUE(visibleAlert());
        EXPECT_NE(visibleAlert()->message.find("可能已经送达"), std::string::npos) << visibleAlert()->message;
        EXPECT_EQ(sends_, 1) << "sent before she chose";
        ASSERT_TRUE(tapInAlert("仍要发送"));
        settleRoad();
        EXPECT_EQ(sends_, 2);
        EXPECT_EQ(stored(text), storedWhen(how) + 1);
        EXPECT_EQ(tap_outcome::wordsShown(), "发表成功");
    }

    int sends_ = 0;
};

// Closed before or after the work, or late: once the server answers she is
// told it may have arrived; 取消 sends nothing, a later 发表 of the same
// text asks again, and 仍要发送 sends it once.
TEST_P(FeedbackOutagesRoadTest, ClosedBeforeTheWorkATextGoesAgainOnlyAsSheChooses) {
    declinedThenChosen(Unanswered::closedBeforeTheWork);
}

TEST_P(FeedbackOutagesRoadTest, ClosedAfterTheWorkATextGoesAgainOnlyAsSheChooses) {
    declinedThenChosen(Unanswered::closedAfterTheWork);
}

TEST_P(FeedbackOutagesRoadTest, LateATextGoesAgainOnlyAsSheChooses) {
    declinedThenChosen(Unanswered::late);
}

// From the community, 仍要发送 right in the alert that tells her sends it once.
TEST_P(FeedbackOutagesRoadTest, FromTheCommunitySendAnywayInTheAlertSendsItOnce) {
    logIn(kDemoUser, kDemoPassword);
    auto screen = fromTheCommunity("论坛很好用");
    ASSERT_TRUE(screen);
    leftUnanswered(*screen, Unanswered::closedAfterTheWork);
    answersAgain(Unanswered::closedAfterTheWork, "论坛很好用");
    ASSERT_TRUE(tapInAlert("仍要发送"));
    settleRoad();
    EXPECT_EQ(sends_, 2);
    EXPECT_EQ(stored("论坛很好用"), 2);
    EXPECT_EQ(tap_outcome::wordsShown(), "发表成功");
    pressAlertButton(0);
    // Nothing more goes, whatever the clock does.
    host().advance(30);
    idle();
    EXPECT_EQ(sends_, 2);
    EXPECT_FALSE(visibleAlert());
}

// Refused: said not sent over the form, kept, and sent at once when tapped again.
TEST_P(FeedbackOutagesRoadTest, ARefusedTextIsSaidNotSentAndGoesAtOnceWhenTappedAgain) {
    logIn(kDemoUser, kDemoPassword);
    auto screen = fromTheMorePage("发货很快");
    ASSERT_TRUE(screen);
    putKeyboardAway(*screen);
    stopServer();
    ASSERT_TRUE(tapSend(*screen));
    host().settle();
    idle();
    const auto words = tap_outcome::wordsShown();
    EXPECT_TRUE(tap_outcome::saysNotDone(words)) << words;
    EXPECT_EQ(screen->mainTextView().text(), "发货很快");
    startServer();
    // Nothing to choose: it goes at once.
    ASSERT_TRUE(tapSend(*screen));
    settleRoad();
    EXPECT_EQ(stored("发货很快"), 1);
}

TAMVO_BOTH_IDIOMS(FeedbackOutagesRoadTest);

}  // namespace

}  // namespace feedback_outages_road_test
