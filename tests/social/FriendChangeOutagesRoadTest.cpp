// A friend request accepted from 社区 → the user centre → 我的好友, on both
// devices, while the sample server is late (it accepts after the program
// gave up): the spinner shows over the list at once, another 同意 sends
// nothing, the outcome is said to be not known yet, never "not done", and
// once the server answers the program finds the friend in the list and
// shows them.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "forum/CommunityRoadSteps.h"
#include "kit/ActionSheet.h"
#include "kit/Button.h"
#include "net/HttpClient.h"
#include "net/Request.h"
#include "services/TamvoFriendManager.h"
#include "services/TamvoUnsettledSends.h"
#include "social/TamvoFriendListCell.h"
#include "social/TamvoFriendListVC.h"
#include "support/TapOutcome.h"

namespace friend_change_outages_road_test {

namespace {

using forum_roads::findShown;

class FriendChangeOutagesRoadTest : public forum_roads::CommunityRoadTest {
  protected:
    void TearDown() override {
        net::HttpClient::setSendObserver({});
        CommunityRoadTest::TearDown();
    }
    bool openSection(TamvoFriendListVC& friends, int section) {
        auto* header = host().find<kit::Button>([&](kit::Button& b) {
            return b.tag() == section && b.frame().origin.x == 0 &&
                   b.frame().size.height == TamvoFriendListVC::kHeaderHeight &&
                   host::HeadlessHost::isVisible(b) && b.isDescendantOf(&friends.friendListTB());
        });
        if (!header || !host().tap(*header)) return false;
        host().advance(0.5);
        return true;
    }
    // 同意 on the first request, and the group `group` chosen in the sheet it raises.
    bool accept(TamvoFriendListVC& friends, int requests, const std::string& group) {
        auto cell = friends.friendListTB().cellForRowAtIndexPath(kit::IndexPath::forRow(0, requests));
        auto* request = dynamic_cast<TamvoUnVerifyCell*>(cell.get());
        if (!request || !host().tap(request->addBtn())) return false;
        host().advance(0.5);
        auto sheets = kit::ActionSheet::visibleSheets();
        if (sheets.empty()) return false;
        for (auto* choice : sheets.back()->buttons())
            if (choice->currentTitle() == group) {
                host().tap(*choice);
                host().advance(0.5);
                return true;
            }
        return false;
    }
    bool isFriendIn(TamvoFriendListVC& friends, const std::string& group, const std::string& nick) {
        for (int section = 0; section < friends.model().groupCount(); ++section) {
            if (friends.model().sectionTitle(section) != group) continue;
            for (const auto& person : base::json::arrayValue(*friends.model().groupAt(section), "friendList"))
                if (base::json::stringValue(person, "nickName") == nick) return true;
        }
        return false;
    }

    int accepts_ = 0;
};

TEST_P(FriendChangeOutagesRoadTest, LateAnAcceptedRequestIsFoundAmongTheFriendsAndNeverAcceptedTwice) {
    openCommunityAsDemoMember();
    openUserCentreEntry("我的好友");
    auto friends = findShown<TamvoFriendListVC>(root());
    ASSERT_TRUE(friends);
    const int requests = friends->model().groupCount();
    ASSERT_TRUE(openSection(*friends, requests));
    net::HttpClient::setSendObserver([this](const net::Request& request) {
        if (request.url.find("acceptFrind.action") != std::string::npos) ++accepts_;
    });

    answerLate();
    ASSERT_TRUE(accept(*friends, requests, "同事"));
    host().settle();
    EXPECT_TRUE(tap_outcome::waitsOver(*friends->view()));
    // 同意 again while it waits opens no sheet: nothing more can be sent.
    EXPECT_FALSE(accept(*friends, requests, "同事"));
    EXPECT_TRUE(kit::ActionSheet::visibleSheets().empty());
    host().settle();
    ASSERT_TRUE(runUntil([&] { return sampleServer().heldRequests() > 0; }));
    EXPECT_EQ(accepts_, 1);

    net::HttpClient::timeOutEveryRequest();
    host().settle();
    const auto words = tap_outcome::wordsShown();
    EXPECT_FALSE(tap_outcome::saysNotDone(words)) << words;
    EXPECT_NE(words.find(TamvoFriendManager::kAcceptDeed), std::string::npos) << words;
    ASSERT_TRUE(pressAlertButton(0));
    carryOutLateRequests();

    // The program looks on its own once the server answers, and shows what it found.
    host().advance(TamvoUnsettledSends::kFirstLook + 0.5);
    ASSERT_TRUE(runUntil([&] {
        host().advance(0.05);
        return !tap_outcome::wordsShown().empty();
    }));
    EXPECT_EQ(tap_outcome::wordsShown(),
              TamvoUnsettledSends::wordsFor(TamvoFriendManager::kAcceptDeed,
                                            TamvoUnsettledSends::Outcome::carriedOut));
    settleRoad();
    EXPECT_TRUE(isFriendIn(*friends, "同事", "机不离手")) << "the list shows what the server did";
    EXPECT_EQ(accepts_, 1) << "accepted twice";
    EXPECT_EQ(TamvoUnsettledSends::shared().count(), 0u);
}

TAMVO_BOTH_IDIOMS(FriendChangeOutagesRoadTest);

}  // namespace

}  // namespace friend_change_outages_road_test
