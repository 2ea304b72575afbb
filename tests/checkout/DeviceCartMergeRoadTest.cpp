// The device cart merged at a login whose merge answer never came, on the
// seeded sample server: the merge closed after the work (the server merged,
// the program heard nothing), after it with a gateway's 504, or before it
// (nothing merged); then 退出当前帐号 and a login with the server answering.
// Every line put in the device cart is in her cart once, and the device
// keeps none of what her cart took.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "server/SampleServer.h"
#include "services/ShopCartStore.h"
#include "services/TamvoShopCartItem.h"
#include "services/TamvoShopCartManager.h"
#include "support/MemberRoads.h"

namespace device_cart_merge_road_test {

namespace {

class DeviceCartMergeRoadTest : public testing_support::MemberRoadsWalkTest {
  protected:
    // The clock turned a second at a time while the server answers: the look-ups settle.
    void serverAnswersAWhile() {
        for (int second = 0; second < 15; ++second) {
            host().advance(1);
            idle();
        }
    }
};

TEST_P(DeviceCartMergeRoadTest, AMergeWhoseAnswerNeverCameLeavesEveryLineInHerCartOnce) {
    struct Case {
        const char* name;
        server::AnswerFate fate;
        // 退出当前帐号 by taps on 更多 (the clock turns on the way), or at once
        // by the login manager, before anything was looked up.
        bool logOutByTaps;
    };
    const Case cases[] = {
        {"closed after the work, out at once", server::AnswerFate::carriedOutUnanswered, false},
        {"closed after the work, out by taps", server::AnswerFate::carriedOutUnanswered, true},
        {"a gateway's 504 after the work", server::AnswerFate::carriedOutGatewayPage, false},
        {"closed before the work", server::AnswerFate::closedUnanswered, false},
    };
    const auto goods = pickCartGoods(1);
    ASSERT_EQ(goods.size(), 1u);
    const auto id = goods.front().goodsId();
    auto cart = TamvoShopCartManager::shopCartManager();
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        logIn(kDemoUser, kDemoPassword);
        const int before = TamvoShopCartManager::quantityInCart(cartList(), id);
        logOut();
        // Logged out, one goods into the device cart, as the goods detail puts it.
        ASSERT_EQ(cart->deviceCart().add(goods.front()), ShopCartStore::Result::saved);

        sampleServer().setAnswerFate(each.fate, "cart_item!merger");
        logIn(kDemoUser, kDemoPassword);
        if (each.logOutByTaps)
            ASSERT_TRUE(logOutByTaps());
        else
            logOut();
        sampleServer().setAnswerFate(server::AnswerFate::answered);
        logIn(kDemoUser, kDemoPassword);
        serverAnswersAWhile();

        EXPECT_EQ(TamvoShopCartManager::quantityInCart(cartList(), id), before + 1);
        EXPECT_TRUE(cart->deviceCart().lines().empty()) << "the device keeps what her cart took";
        // Nothing is merged again at the next login either.
        logOut();
        logIn(kDemoUser, kDemoPassword);
        serverAnswersAWhile();
        EXPECT_EQ(TamvoShopCartManager::quantityInCart(cartList(), id), before + 1);
        logOut();
    }
}

// Every send the program makes by itself, without a tap (at its start, a
// login, a logout), taken from what the server stored meanwhile: each is
// looked up when its answer never came, or is named here with its reason.
TEST_P(DeviceCartMergeRoadTest, EverySendTheProgramMakesByItselfIsLookedUpOrNamed) {
    static const std::map<std::string, std::string> kOwnSends = {
        {"cart_item!merger.action",
         "looked up like any send: her cart against the one read before it (the road above)"},
        {"logout.action",
         "exception: the device has ended the login already and forgotten its session, which the "
         "server ends on its own; a repeat's answer would drop the next login's session cookie"},
        {"remote_notification!save.action",
         "exception: the server keeps one record per device token, so a repeat changes nothing and "
         "nothing shown depends on it: not looked up, it goes again once the server answers after an "
         "upload left unanswered, and at every login"},
        {"login.action", "not the program's own: the person's 登录, whose form tells how it ended"},
    };
    const auto goods = pickCartGoods(1);
    ASSERT_EQ(goods.size(), 1u);
    ASSERT_EQ(TamvoShopCartManager::shopCartManager()->deviceCart().add(goods.front()),
              ShopCartStore::Result::saved);
    logIn(kDemoUser, kDemoPassword);
    idle();
    ASSERT_TRUE(logOutByTaps());

    std::set<std::string> stored;
    for (const auto& answered : answeredRequests()) {
        if (answered.changed.empty()) continue;
        const auto& path = answered.record.path;
        const auto name = path.substr(path.rfind('/') + 1);
        stored.insert(name);
        EXPECT_TRUE(kOwnSends.count(name))
            << name << " stored something unasked and is neither looked up nor named";
    }
    EXPECT_TRUE(stored.count("cart_item!merger.action")) << "the login merged nothing";
}

TAMVO_BOTH_IDIOMS(DeviceCartMergeRoadTest);

}  // namespace

}  // namespace device_cart_merge_road_test
