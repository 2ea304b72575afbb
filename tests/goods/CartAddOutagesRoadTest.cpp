// 加入购物车 on a goods detail reached from the 产品 tab as the demo member
// reaches it, on both devices, while the sample server fails: the spinner
// shows over the detail at once and lets its 返回 work, more taps send
// nothing more, and what she is told is true. Refused or erring: not added,
// and added once when the server is back. Late (the server does it after the
// program gave up): not known yet, never "not added"; once the server answers
// the program looks in her cart and says it was added, and a retry never adds
// it twice, also for goods her cart already held. Lost on the way (a hung
// server never got it): the program looks on its own once the server is back
// and says it was not added.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "catalogue/TamvoProductFliterVC.h"
#include "goods/GoodsCartHandOff.h"
#include "goods/GoodsVariantModel.h"
#include "goods/TamvoGoodsVC.h"
#include "kit/Label.h"
#include "kit/NavigationController.h"
#include "net/HttpClient.h"
#include "orders/MoreTabSteps.h"
#include "server/core/Database.h"
#include "services/TamvoShopCartItem.h"
#include "services/TamvoUnsettledSends.h"
#include "support/GoodsDetailSteps.h"
#include "support/TapOutcome.h"
#include "support/TextTaps.h"

namespace cart_add_outages_road_test {

namespace {

constexpr const char* kAdd = GoodsCartHandOff::kDeed;

class CartAddOutagesRoadTest : public orders_steps::MoreTabRoadTest {
  protected:
    void SetUp() override {
        MoreTabRoadTest::SetUp();
        logIn(kDemoUser, kDemoPassword);
    }
    // 产品, 手机配件, its first goods, a variant chosen: the product it puts in the cart.
    std::string openGoodsWithAVariant() {
        if (!tapTab("产品") || !settleRoad() || !tapRowText("手机配件") || !settleRoad()) return {};
        auto list = testing_support::findController<TamvoProductFliterVC>(root());
        if (!list || list->list().productArray().empty()) return {};
        if (!tapRowText(goodsJsonText(list->list().productArray()[0], "name")) || !settleRoad()) return {};
        detail_ = testing_support::findController<TamvoGoodsVC>(root());
        if (!detail_) return {};
        steps().chooseVariant(*detail_, kAdd);
        const auto* chosen = detail_->tableDelegate()->model().handOffEntry();
        return chosen ? goodsJsonText(*chosen, "productId") : std::string();
    }
    bool tapRowText(const std::string& text) {
        auto* label = host().find<kit::Label>([&](kit::Label& l) { return l.text() == text; });
        if (!label) return false;
        testing_support::scrollIntoItsTable(host(), *label);
        return testing_support::tapText(host(), text);
    }
    bool tapAdd() {
        auto* button = steps().button(kAdd);
        return button && steps().tapView(*button, *detail_);
    }
    // The goods's quantity in the demo member's cart, as the server keeps it.
    std::int64_t inCart(const std::string& productId) {
        const auto rows = sampleServer().database().query(
            "SELECT quantity FROM cart_items WHERE member_id = ? AND product_id = ?",
            {memberIdOf(kDemoUser), std::stoll(productId)});
        return rows.empty() ? 0 : rows.front().integer("quantity");
    }
    // The late server carries out what it holds (the cart's list), then holds
    // what comes next (the add the list's answer sends).
    void letTheCartBeReadThenHold() {
        ASSERT_TRUE(runUntil([&] { return sampleServer().heldRequests() == 1; }))
            << "the cart was never read";
        carryOutLateRequests();
        answerLate();
        ASSERT_TRUE(runUntil([&] { return sampleServer().heldRequests() == 1; })) << "the add never went out";
    }
    // Her cart holds one of the goods already: only more of it means an add was done.
    void holdOneAlready(const std::string& productId) {
        TamvoShopCartItem line;
        line.setGoodsId(productId);
        line.setGoodsNum(1);
        addToCart(line);
        ASSERT_EQ(inCart(productId), 1);
    }
    testing_support::GoodsDetailSteps steps() { return testing_support::GoodsDetailSteps(host()); }

    std::shared_ptr<TamvoGoodsVC> detail_;
};

TEST_P(CartAddOutagesRoadTest, RefusedOrErringTheDetailSaysItWasNotAddedAndAddsOnceTheServerIsBack) {
    const auto productId = openGoodsWithAVariant();
    ASSERT_FALSE(productId.empty());
    const std::pair<const char*, std::function<void()>> failures[] = {
        {"refused", [&] { stopServer(); }},
        {"error pages", [&] { answerWithErrorPages(); }},
    };
    for (const auto& [name, fail] : failures) {
        SCOPED_TRACE(name);
        fail();
        ASSERT_TRUE(tapAdd());
        idle();
        const auto words = tap_outcome::wordsShown();
        EXPECT_TRUE(tap_outcome::saysNotDone(words)) << words;
        EXPECT_NE(words.find(kAdd), std::string::npos) << words;
        host().advance(3);
        startServer();
        EXPECT_EQ(inCart(productId), 0);
    }
    ASSERT_TRUE(tapAdd());
    settleRoad();
    EXPECT_EQ(inCart(productId), 1);
    EXPECT_EQ(postCount("AddNewItemToShopCartSuc"), 1) << "she is taken to her cart";
}

TEST_P(CartAddOutagesRoadTest, LateTheOutcomeIsLookedUpInHerCartAndARetryAddsNothingTwice) {
    const auto productId = openGoodsWithAVariant();
    ASSERT_FALSE(productId.empty());
    holdOneAlready(productId);
    answerLate();
    ASSERT_TRUE(tapAdd());
    host().settle();
    EXPECT_TRUE(tap_outcome::waitsOver(*detail_->view()));
    // Two more taps while it waits send nothing.
    ASSERT_TRUE(tapAdd());
    ASSERT_TRUE(tapAdd());
    letTheCartBeReadThenHold();
    ASSERT_TRUE(tapAdd());
    host().settle();
    EXPECT_EQ(sampleServer().heldRequests(), 1u) << "only one add went out";

    // The program gives up; the server adds it afterwards.
    net::HttpClient::timeOutEveryRequest();
    host().settle();
    const auto words = tap_outcome::wordsShown();
    EXPECT_FALSE(tap_outcome::saysNotDone(words)) << words;
    EXPECT_NE(words.find(kAdd), std::string::npos) << words;
    pressAlertButton(0);
    carryOutLateRequests();
    EXPECT_EQ(inCart(productId), 2);

    // She tries again before the program looked: it looks first, adds nothing.
    ASSERT_TRUE(tapAdd());
    settleRoad();
    EXPECT_EQ(inCart(productId), 2) << "the retry added it a second time";
    EXPECT_EQ(postCount("AddNewItemToShopCartSuc"), 1) << "she goes on to her cart as after an answer";
    EXPECT_EQ(TamvoUnsettledSends::shared().count(), 0u);
}

TEST_P(CartAddOutagesRoadTest, LostOnTheWayTheProgramLooksOnItsOwnAndSaysItWasNotAdded) {
    const auto productId = openGoodsWithAVariant();
    ASSERT_FALSE(productId.empty());
    holdOneAlready(productId);
    answerLate();
    ASSERT_TRUE(tapAdd());
    host().settle();
    // The cart is read; then the server hangs, and the add never reaches it.
    ASSERT_TRUE(runUntil([&] { return sampleServer().heldRequests() == 1; })) << "the cart was never read";
    carryOutLateRequests();
    hangServer();
    host().advance(0.5);
    // The detail's way back is live while it waits.
    auto* navigation = detail_->navigationController();
    ASSERT_TRUE(navigation);
    ASSERT_TRUE(testing_support::tapText(host(), "返回"));
    host().advance(1);
    EXPECT_NE(navigation->topViewController(), detail_) << "返回 was taken during the wait";
    detail_.reset();
    tap_outcome::saidOnceGivenUp(host());
    pressAlertButton(0);

    startServer();
    host().advance(TamvoUnsettledSends::kFirstLook + 0.5);
    idle();
    // Not found once proves nothing yet: a second look-up must agree.
    host().advance(TamvoUnsettledSends::kSettle + 0.5);
    idle();
    host().settle();
    const auto found = tap_outcome::wordsShown();
    EXPECT_NE(found.find(std::string(kAdd) + "未成功"), std::string::npos) << found;
    EXPECT_EQ(inCart(productId), 1);
    EXPECT_EQ(TamvoUnsettledSends::shared().count(), 0u);
}

TEST_P(CartAddOutagesRoadTest, HungAndLeftByReturnTheWordComesWhereSheWent) {
    const auto productId = openGoodsWithAVariant();
    ASSERT_FALSE(productId.empty());
    hangServer();
    ASSERT_TRUE(tapAdd());
    host().settle();
    auto* navigation = detail_->navigationController();
    ASSERT_TRUE(navigation);
    ASSERT_TRUE(testing_support::tapText(host(), "返回"));
    host().advance(1);
    auto list = navigation->topViewController();
    ASSERT_NE(list, detail_) << "返回 was taken during the wait";
    detail_.reset();
    net::HttpClient::timeOutEveryRequest();
    ASSERT_TRUE(runUntil([&] {
        host().settle();
        return !tap_outcome::wordsShown().empty();
    })) << "no word ever came";
    const auto words = tap_outcome::wordsShown();
    EXPECT_TRUE(tap_outcome::saysNotDone(words)) << words;
    EXPECT_NE(words.find(kAdd), std::string::npos) << words;
    EXPECT_TRUE(tap_outcome::toldOver(*list->view()));
    startServer();
    EXPECT_EQ(inCart(productId), 0);
}

TEST_P(CartAddOutagesRoadTest, AWordOnShowStaysWhenSheLeavesTheDetailAtOnce) {
    const auto productId = openGoodsWithAVariant();
    ASSERT_FALSE(productId.empty());
    stopServer();
    ASSERT_TRUE(tapAdd());
    // The refusal comes at once; the clock stands while it does.
    ASSERT_TRUE(runUntil([&] {
        host().settle();
        return !tap_outcome::wordsShown().empty();
    }));
    const auto words = tap_outcome::wordsShown();
    ASSERT_TRUE(tap_outcome::saysNotDone(words)) << words;
    // She reads it on her way back to the list.
    auto* navigation = detail_->navigationController();
    ASSERT_TRUE(navigation);
    ASSERT_TRUE(testing_support::tapText(host(), "返回"));
    host().advance(0.5);
    auto list = navigation->topViewController();
    ASSERT_NE(list, detail_);
    EXPECT_EQ(tap_outcome::wordsShown(), words) << "leaving the detail took the word away";
    EXPECT_TRUE(tap_outcome::toldOver(*list->view()));
    startServer();
}

TAMVO_BOTH_IDIOMS(CartAddOutagesRoadTest);

}  // namespace

}  // namespace cart_add_outages_road_test
