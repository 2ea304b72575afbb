// The rest of the address book, reached from 更多 → 收货地址管理 → an address as
// the demo member reaches it, on both devices, while the sample server
// fails: 删除收货地址, 设置成默认收货地址 and 修改 show their spinner over the
// screen tapped, send once however often tapped, and say what is true.
// Late (the server does it after the program gave up): the outcome is not
// known yet, never "not done"; a retry looks in the book first and never
// does it twice or calls a done change a failure; left alone, the program
// looks on its own and the book on show follows. Refused: not done, and
// the screen stays for another try.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MemberScreenSupport.h"
#include "MoreTabRoad.h"
#include "member/AddressFormSteps.h"
#include "member/TamvoAddressScreens_Twins.h"
#include "net/HttpClient.h"
#include "server/core/Database.h"
#include "services/TamvoAddressItem.h"
#include "services/TamvoUnsettledSends.h"
#include "support/TapOutcome.h"

namespace address_book_outages_road_test {

namespace {

class AddressBookOutagesRoadTest : public member_test::MoreTabRoad {
  protected:
    struct Receiver {
        std::string id;
        std::string name;
        bool isDefault = false;
    };
    std::vector<Receiver> receivers() {
        std::vector<Receiver> found;
        for (const auto& row : sampleServer().database().query(
                 "SELECT id, name, is_default FROM receivers WHERE member_id = ? ORDER BY id",
                 {memberIdOf(kDemoUser)}))
            found.push_back(
                {std::to_string(row.integer("id")), row.text("name"), row.integer("is_default") != 0});
        return found;
    }
    // 收货地址管理 from the hub, then the second address (not the default) opened.
    std::shared_ptr<TamvoAddressDetailViewController> openSecondAddress() {
        logIn(kDemoUser, kDemoPassword);
        openMoreTab();
        if (!openHubRow("收货地址管理")) return nullptr;
        list_ = topOf<TamvoAddressViewController>(stack());
        if (!list_ || list_->model().rows().size() != 2) return nullptr;
        auto cell = list_->tableView().cellForRowAtIndexPath(kit::IndexPath::forRow(1, 0));
        if (!cell || !host().tap(*cell)) return nullptr;
        settleRoad();
        return topOf<TamvoAddressDetailViewController>(stack());
    }
    bool tapAction(const char* title) { return member_test::tapText(host(), title); }
    bool listShows() { return topOf<TamvoAddressViewController>(stack()) == list_; }

    std::shared_ptr<TamvoAddressViewController> list_;
};

// 删除收货地址 with a late server, tapped three times, then again once the
// program gave up: one delete reaches the server, the retry finds it done
// and goes back to the book as the answer would have.
TEST_P(AddressBookOutagesRoadTest, ADeleteTheServerDidLateIsFoundByTheRetryAndNotSentTwice) {
    auto detail = openSecondAddress();
    ASSERT_TRUE(detail);
    const auto id = detail->addressItem()->opertionId();
    answerLate();
    ASSERT_TRUE(tapAction(TamvoAddressDetailViewController::kDeleteTitle));
    host().settle();
    EXPECT_TRUE(tap_outcome::waitsOver(*detail->view()));
    EXPECT_TRUE(tapAction(TamvoAddressDetailViewController::kDeleteTitle));
    EXPECT_TRUE(tapAction(TamvoAddressDetailViewController::kDefaultTitle));
    ASSERT_TRUE(runUntil([&] { return sampleServer().heldRequests() > 0; }));
    host().settle();
    EXPECT_EQ(sampleServer().heldRequests(), 1u) << "only one change went out";

    net::HttpClient::timeOutEveryRequest();
    host().settle();
    const auto words = tap_outcome::wordsShown();
    EXPECT_FALSE(tap_outcome::saysNotDone(words)) << words;
    EXPECT_NE(words.find("删除地址"), std::string::npos) << words;
    pressAlertButton(0);
    carryOutLateRequests();
    ASSERT_EQ(receivers().size(), 1u);

    ASSERT_TRUE(tapAction(TamvoAddressDetailViewController::kDeleteTitle));
    settleRoad();
    // What the retry's look-up found stays in front until she closes it.
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message,
              TamvoUnsettledSends::wordsFor("删除地址", TamvoUnsettledSends::Outcome::carriedOut));
    ASSERT_TRUE(pressAlertButton(0));
    EXPECT_FALSE(visibleAlert());
    EXPECT_TRUE(listShows()) << "the detail went on as after an answer";
    ASSERT_EQ(list_->model().rows().size(), 1u);
    EXPECT_NE(list_->model().rows()[0]->opertionId(), id);
    EXPECT_EQ(TamvoUnsettledSends::shared().count(), 0u);
}

// 设置成默认收货地址 with a late server, then 返回 during the wait: the program
// looks on its own once the server answers, says what it found, and the
// book on show marks the new default.
TEST_P(AddressBookOutagesRoadTest, ADefaultSetLateIsLookedUpOnItsOwnAndTheBookOnShowFollows) {
    auto detail = openSecondAddress();
    ASSERT_TRUE(detail);
    answerLate();
    ASSERT_TRUE(tapAction(TamvoAddressDetailViewController::kDefaultTitle));
    host().settle();
    EXPECT_TRUE(tap_outcome::waitsOver(*detail->view()));
    ASSERT_TRUE(runUntil([&] { return sampleServer().heldRequests() > 0; }))
        << "the change reached the server";
    ASSERT_TRUE(member_test::tapTitled(host(), "返回"));
    host().advance(1);
    EXPECT_TRUE(listShows()) << "返回 was taken during the wait";
    detail.reset();
    tap_outcome::saidOnceGivenUp(host());
    pressAlertButton(0);
    carryOutLateRequests();
    ASSERT_TRUE(receivers()[1].isDefault);

    host().advance(TamvoUnsettledSends::kFirstLook + 0.5);
    idle();
    host().settle();
    const auto found = tap_outcome::wordsShown();
    EXPECT_NE(found.find("设为默认地址已成功"), std::string::npos) << found;
    settleRoad();
    ASSERT_EQ(list_->model().rows().size(), 2u);
    EXPECT_TRUE(list_->model().rows()[1]->isdefual()) << "the book on show still marks the old default";
    EXPECT_EQ(TamvoUnsettledSends::shared().count(), 0u);
}

// 修改 → 保存 with the server refusing: not done, said over the form, which
// keeps what was typed; with the server back the change is saved.
TEST_P(AddressBookOutagesRoadTest, AModifyTheServerRefusedIsSaidNotDoneAndSavedOnceItIsBack) {
    auto detail = openSecondAddress();
    ASSERT_TRUE(detail);
    const auto before = receivers()[1].name;
    ASSERT_TRUE(member_test::tapTitled(host(), "修改"));
    settleRoad();
    auto form = topOf<TamvoNewAddressViewController>(stack());
    ASSERT_TRUE(form && form->isModifyAddress());
    ASSERT_TRUE(member_test::typeIntoAddressRow(host(), *form, 0, "华"));
    form->view()->endEditing(true);
    settleRoad();
    stopServer();
    ASSERT_TRUE(member_test::tapTitled(host(), "保存"));
    host().settle();
    idle();
    const auto words = tap_outcome::wordsShown();
    EXPECT_TRUE(tap_outcome::saysNotDone(words)) << words;
    EXPECT_NE(words.find("修改地址"), std::string::npos) << words;
    EXPECT_EQ(topOf<TamvoNewAddressViewController>(stack()), form) << "the form stays with what was typed";
    host().advance(3);

    startServer();
    ASSERT_TRUE(member_test::tapTitled(host(), "保存"));
    settleRoad();
    EXPECT_TRUE(listShows());
    EXPECT_EQ(receivers()[1].name, before + "华");
}

TAMVO_BOTH_IDIOMS(AddressBookOutagesRoadTest);

}  // namespace

}  // namespace address_book_outages_road_test
