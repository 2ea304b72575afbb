// A private message written from 社区 → the user centre → 我的好友 → a
// friend, on both devices, while the sample server is late: it takes the
// message and stores it only after the program gave up. The spinner shows
// over the composer at once and more taps on 发送 send nothing; the program
// never says the message was not sent (the server stored it), and the same
// words sent again are not stored a second time.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "forum/CommunityRoadSteps.h"
#include "kit/Button.h"
#include "net/HttpClient.h"
#include "net/Request.h"
#include "server/core/Database.h"
#include "services/TamvoFriendManager.h"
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

    int sends_ = 0;
};

TEST_P(MessageSendOutagesRoadTest, LateTheMessageIsNeverSaidUnsentAndSendingItAgainStoresItOnce) {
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

    // Sent again as a person would after such words: it may have arrived, so it is not sent twice.
    ASSERT_TRUE(tapSend());
    settleRoad();
    EXPECT_EQ(sends_, 1) << "the same words went out again";
    EXPECT_EQ(stored(text), 1) << "the message is stored twice";
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message, TamvoFriendManager::kMaybeDelivered);
    EXPECT_FALSE(tap_outcome::saysNotDone(visibleAlert()->message));
    ASSERT_TRUE(pressAlertButton(0));

    // Other words to the same friend go as ever.
    composer->msgTextView().setText(text + "，不见不散");
    ASSERT_TRUE(tapSend());
    settleRoad();
    EXPECT_EQ(stored(text + "，不见不散"), 1);
    EXPECT_FALSE(findShown<TamvoSendMsg>(root())) << "a message sent closes the composer";
}

TAMVO_BOTH_IDIOMS(MessageSendOutagesRoadTest);

}  // namespace

}  // namespace message_send_outages_road_test
