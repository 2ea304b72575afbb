// A private message written from 社区 → the user centre → 我的好友 → a
// friend, on both devices, while the sample server is late: it takes the
// message and stores it only after the program gave up, or closes the
// connection after storing it. The spinner shows over the composer at once
// and more taps on 发送 send nothing; the program never says the message was
// not sent (the server stored it), and once the server answers again the
// same words go again only as she chooses.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "forum/CommunityRoadSteps.h"
#include "kit/AlertView.h"
#include "kit/Button.h"
#include "net/HttpClient.h"
#include "net/Request.h"
#include "server/core/Database.h"
#include "services/TamvoFriendManager.h"
#include "services/TamvoUnsettledSends.h"
#include "social/TamvoFriendListVC.h"
#include "social/TamvoSendMsg.h"
#include "support/TapOutcome.h"

namespace message_send_outages_road_test {

namespace {

using forum_roads::findShown;

class MessageSendOutagesRoadTest : public forum_roads::CommunityRoadTest {
  protected:
    void TearDown() override {
        net::HttpClient::setSendObserver({});
        CommunityRoadTest::TearDown();
    }
    // The composer of the first friend of the first group, `text` typed into it.
    std::shared_ptr<TamvoSendMsg> composerWith(const std::string& text) {
        openCommunityAsDemoMember();
        openUserCentreEntry("我的好友");
        auto friends = findShown<TamvoFriendListVC>(root());
        if (!friends) return nullptr;
        // The first group's header opens it.
        auto* header = host().find<kit::Button>([&](kit::Button& b) {
            return b.tag() == 0 && b.frame().origin.x == 0 &&
                   b.frame().size.height == TamvoFriendListVC::kHeaderHeight &&
                   host::HeadlessHost::isVisible(b) && b.isDescendantOf(&friends->friendListTB());
        });
        if (!header || !host().tap(*header)) return nullptr;
        host().advance(0.5);
        auto row = friends->friendListTB().cellForRowAtIndexPath(kit::IndexPath::forRow(0, 0));
        if (!row || !host().tap(*row)) return nullptr;
        settleRoad();
        auto composer = findShown<TamvoSendMsg>(root());
        if (!composer || !host().tap(composer->msgTextView()) || !host().typeText(text)) return nullptr;
        composer->view()->endEditing(true);
        host().advance(0.5);
        return composer;
    }
    bool tapSend() {
        auto* send = host().find<kit::Button>(
            [](kit::Button& b) { return b.currentTitle() == "发送" && host::HeadlessHost::isVisible(b); });
        return send && host().tap(*send);
    }
    std::int64_t stored(const std::string& text) {
        auto row = sampleServer().database().queryOne(
            "SELECT COUNT(*) AS n FROM forum_messages WHERE content = ?", {text});
        return row ? row->integer("n") : -1;
    }
    // Counts the private messages the program sends from now on.
    void countSends() {
        net::HttpClient::setSendObserver([this](const net::Request& request) {
            if (request.url.find("sendSms.action") != std::string::npos) ++sends_;
        });
    }

    // An alert's button, tapped as a person taps it.
    bool tapInAlert(const std::string& title) {
        auto alert = kit::AlertView::visibleAlert();
        auto* button = alert ? host().find<kit::Button>([&](kit::Button& b) {
            return b.currentTitle() == title && host::HeadlessHost::isVisible(b) &&
                   b.isDescendantOf(alert.get());
        })
                             : nullptr;
        return button && host().tap(*button);
    }

    int sends_ = 0;
};

TEST_P(MessageSendOutagesRoadTest, LateTheMessageIsNeverSaidUnsentAndGoesAgainOnlyAsSheChooses) {
    const std::string text = "周六上午十点门店见 " + testing_support::idiomName(idiom());
    auto composer = composerWith(text);
    ASSERT_TRUE(composer);
    countSends();
    answerLate();
    ASSERT_TRUE(tapSend());
    host().settle();
    EXPECT_TRUE(tap_outcome::waitsOver(*composer->view()));
    // Two more taps while it waits send nothing.
    EXPECT_TRUE(tapSend());
    EXPECT_TRUE(tapSend());
    host().settle();
    EXPECT_EQ(sends_, 1) << "only one message went out";

    // The program gives up once the server holds it; the server stores it afterwards.
    ASSERT_TRUE(runUntil([&] { return sampleServer().heldRequests() > 0; }));
    net::HttpClient::timeOutEveryRequest();
    host().settle();
    const auto words = tap_outcome::wordsShown();
    EXPECT_FALSE(tap_outcome::saysNotDone(words)) << words;
    EXPECT_NE(words.find(TamvoFriendManager::kMessageDeed), std::string::npos) << words;
    ASSERT_TRUE(pressAlertButton(0));
    carryOutLateRequests();
    EXPECT_EQ(stored(text), 1);
    EXPECT_EQ(composer->msgTextView().text(), text) << "the words stay in sight";

    // Sent again as a person would after such words: the server answers
    // again, and she is asked first; 取消 sends nothing.
    ASSERT_TRUE(tapSend());
    settleRoad();
    EXPECT_EQ(sends_, 1) << "sent again before she chose";
    ASSERT_TRUE(visibleAlert());
    EXPECT_NE(visibleAlert()->message.find("可能已经送达"), std::string::npos) << visibleAlert()->message;
    EXPECT_FALSE(tap_outcome::saysNotDone(visibleAlert()->message));
    ASSERT_TRUE(tapInAlert("取消"));
    settleRoad();
    EXPECT_EQ(sends_, 1) << "取消 sent it";
    EXPECT_FALSE(composer->isSending()) << "her wait goes on after she declined";
    EXPECT_FALSE(visibleAlert());

    // Asked again on the next tap; 仍要发送 sends it once.
    ASSERT_TRUE(tapSend());
    settleRoad();
    ASSERT_TRUE(tapInAlert("仍要发送"));
    settleRoad();
    EXPECT_EQ(sends_, 2);
    EXPECT_EQ(stored(text), 2);
    EXPECT_FALSE(findShown<TamvoSendMsg>(root())) << "a message sent closes the composer";
}

// Closed after the work: once the server answers she is told it may have
// arrived, right where she is, and 仍要发送 there sends it once.
TEST_P(MessageSendOutagesRoadTest, ClosedAfterTheWorkSheIsToldOnceTheServerAnswersAndChooses) {
    const std::string text = "明天下午见 " + testing_support::idiomName(idiom());
    auto composer = composerWith(text);
    ASSERT_TRUE(composer);
    countSends();
    closeUnanswered(true);
    ASSERT_TRUE(tapSend());
    idle();
    const auto words = tap_outcome::wordsShown();
    EXPECT_FALSE(tap_outcome::saysNotDone(words)) << words;
    EXPECT_NE(words.find("由您决定是否再次发送"), std::string::npos) << words;
    ASSERT_TRUE(pressAlertButton(0));
    startServer();
    EXPECT_EQ(stored(text), 1);
    host().advance(TamvoUnsettledSends::kFirstLook + 0.5);
    idle();
    ASSERT_TRUE(visibleAlert()) << "she is not told";
    EXPECT_EQ(visibleAlert()->buttons, (std::vector<std::string>{"取消", "仍要发送"}));
    EXPECT_EQ(sends_, 1) << "sent again unasked";
    ASSERT_TRUE(tapInAlert("仍要发送"));
    settleRoad();
    EXPECT_EQ(sends_, 2);
    EXPECT_EQ(stored(text), 2);
    host().advance(30);
    idle();
    EXPECT_EQ(sends_, 2) << "sent a third time";
}

TAMVO_BOTH_IDIOMS(MessageSendOutagesRoadTest);

}  // namespace

}  // namespace message_send_outages_road_test
