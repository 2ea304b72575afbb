// 用户反馈 sent as the demo member sends it, from 更多 and from the
// community tab (the phone's board menu, the tablet's forum pane), on both
// devices, while the sample server is late (it stores the text after the
// program gave up) or refuses. The spinner stands over the form, more taps
// send nothing; a text whose answer did not come is never called "not
// sent", and since nothing can ask the server whether it arrived, the same
// text is not sent again: the person is told it may already be there.
// Refused, the text did not go and goes once the server is back.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "MemberScreenSupport.h"
#include "MoreTabRoad.h"
#include "kit/TextView.h"
#include "member/TamvoFeedbackViewController.h"
#include "net/HttpClient.h"
#include "server/core/Database.h"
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
    // Late, tapped thrice, given up on, then stored by the server: the
    // words never say "not sent", and 发表 again sends nothing.
    void lateThenTheSameTextAgain(TamvoFeedbackViewController& screen, const std::string& text) {
        putKeyboardAway(screen);
        answerLate();
        ASSERT_TRUE(tapSend(screen));
        host().settle();
        EXPECT_TRUE(tap_outcome::waitsOver(*screen.view()));
        EXPECT_TRUE(tapSend(screen));
        EXPECT_TRUE(tapSend(screen));
        ASSERT_TRUE(runUntil([&] { return sampleServer().heldRequests() > 0; }));
        host().settle();
        EXPECT_EQ(sampleServer().heldRequests(), 1u) << "only one text went out";

        tap_outcome::saidOnceGivenUp(host());
        pressAlertButton(0);
        carryOutLateRequests();
        ASSERT_EQ(stored(text), 1);
        EXPECT_EQ(screen.mainTextView().text(), text) << "kept, as its fate is unknown";

        // As a person told nothing false would: 发表 again.
        ASSERT_TRUE(tapSend(screen));
        settleRoad();
        const auto again = tap_outcome::wordsShown();
        EXPECT_NE(again.find("可能已经送达"), std::string::npos) << again;
        EXPECT_FALSE(tap_outcome::saysNotDone(again)) << again;
        pressAlertButton(0);
        settleRoad();
        EXPECT_EQ(stored(text), 1) << "the same text was stored twice";
    }
};

TEST_P(FeedbackOutagesRoadTest, FromTheMorePageALateTextIsNeverCalledUnsentNorSentTwice) {
    logIn(kDemoUser, kDemoPassword);
    auto screen = fromTheMorePage("包装很好");
    ASSERT_TRUE(screen);
    lateThenTheSameTextAgain(*screen, "包装很好");
}

TEST_P(FeedbackOutagesRoadTest, FromTheCommunityALateTextIsNeverCalledUnsentNorSentTwice) {
    logIn(kDemoUser, kDemoPassword);
    auto screen = fromTheCommunity("论坛很好用");
    ASSERT_TRUE(screen);
    lateThenTheSameTextAgain(*screen, "论坛很好用");
}

// Refused: said not sent over the form, kept, and sent once the server is back.
TEST_P(FeedbackOutagesRoadTest, ARefusedTextIsSaidNotSentAndGoesOnceTheServerIsBack) {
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
    host().advance(3);
    startServer();
    ASSERT_TRUE(tapSend(*screen));
    settleRoad();
    EXPECT_EQ(stored("发货很快"), 1);
}

TAMVO_BOTH_IDIOMS(FeedbackOutagesRoadTest);

}  // namespace

}  // namespace feedback_outages_road_test
