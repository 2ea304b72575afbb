// 我的关注, reached from 更多 as the demo member reaches it, on both devices,
// while the sample server is late (it takes a goods off the list after the
// program gave up): the outcome is said to be not known yet, never "not
// done"; once the server answers the program looks on its own, says what it
// found, and the list on show drops the goods the server removed.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MemberScreenSupport.h"
#include "MoreTabRoad.h"
#include "goods/GoodsFavouritesVC.h"
#include "goods/GoodsVariantModel.h"
#include "goods/TamvoAttentionViewControllers.h"
#include "kit/Button.h"
#include "kit/TableViewCell.h"
#include "net/HttpClient.h"
#include "server/core/Database.h"
#include "services/TamvoProductManager.h"
#include "services/TamvoUnsettledSends.h"
#include "support/TapOutcome.h"

namespace favourites_outages_road_test {

namespace {

class FavouritesOutagesRoadTest : public member_test::MoreTabRoad {
  protected:
    std::vector<std::string> favouritesOnTheServer() {
        std::vector<std::string> ids;
        for (const auto& row : sampleServer().database().query(
                 "SELECT goods_id FROM goods_favourite WHERE member_id = ? ORDER BY goods_id",
                 {memberIdOf(kDemoUser)}))
            ids.push_back(std::to_string(row.integer("goods_id")));
        return ids;
    }
    static bool shows(const GoodsFavouritesVC& list, const std::string& goodsId) {
        for (const auto& entry : list.dataArray())
            if (goodsJsonText(entry, "goodsId") == goodsId) return true;
        return false;
    }
    // The first goods taken off as a person does it: the phone's row swiped
    // for its 删除, the tablet's 编辑 then the tile's delete button.
    bool removeFirst(GoodsFavouritesVC& list) {
        auto firstRow = [&] { return list.mainTable().cellForRowAtIndexPath(kit::IndexPath::forRow(0, 0)); };
        if (phone()) {
            auto cell = firstRow();
            if (!cell || !host().swipe(*cell, kit::SwipeLeft)) return false;
            host().advance(0.5);
            auto* remove = cell->deleteConfirmationButton();
            return remove && host().tap(*remove);
        }
        if (!member_test::tapTitled(host(), TamvoAttentionViewController_ipad::kEditTitle)) return false;
        host().advance(0.5);
        auto cell = firstRow();
        auto* remove = cell ? cell->viewWithTag(TamvoAttentionViewController_ipad::kLeftDeleteTag) : nullptr;
        return remove && host().tap(*remove);
    }
};

TEST_P(FavouritesOutagesRoadTest, AGoodsTheServerTookOffLateLeavesTheListOnShow) {
    logIn(kDemoUser, kDemoPassword);
    openMoreTab();
    ASSERT_TRUE(openHubRow("我的关注查询"));
    auto list = topOf<GoodsFavouritesVC>(stack());
    ASSERT_TRUE(list);
    ASSERT_EQ(list->dataArray().size(), favouritesOnTheServer().size());
    const auto goodsId = goodsJsonText(list->dataArray().front(), "goodsId");

    answerLate();
    ASSERT_TRUE(removeFirst(*list));
    host().settle();
    EXPECT_TRUE(tap_outcome::waitsOver(*list->view()));
    ASSERT_TRUE(runUntil([&] { return sampleServer().heldRequests() > 0; }));
    net::HttpClient::timeOutEveryRequest();
    host().settle();
    const auto words = tap_outcome::wordsShown();
    EXPECT_FALSE(tap_outcome::saysNotDone(words)) << words;
    EXPECT_NE(words.find(TamvoProductManager::kUnmarkDeed), std::string::npos) << words;
    pressAlertButton(0);
    carryOutLateRequests();
    const auto left = favouritesOnTheServer();
    ASSERT_EQ(std::count(left.begin(), left.end(), goodsId), 0) << "the server took it off";
    EXPECT_TRUE(shows(*list, goodsId)) << "nothing known yet";

    // The program looks on its own once the server answers, and the list follows.
    host().advance(TamvoUnsettledSends::kFirstLook + 0.5);
    ASSERT_TRUE(runUntil([&] {
        host().advance(0.05);
        return !tap_outcome::wordsShown().empty();
    }));
    EXPECT_EQ(tap_outcome::wordsShown(),
              TamvoUnsettledSends::wordsFor(TamvoProductManager::kUnmarkDeed,
                                            TamvoUnsettledSends::Outcome::carriedOut));
    settleRoad();
    EXPECT_FALSE(shows(*list, goodsId)) << "the list still shows what the server removed";
    EXPECT_EQ(list->dataArray().size(), left.size());
    EXPECT_EQ(TamvoUnsettledSends::shared().count(), 0u);
}

TAMVO_BOTH_IDIOMS(FavouritesOutagesRoadTest);

}  // namespace

}  // namespace favourites_outages_road_test
