// The contract package bought as a person buys it, against the seeded sample
// server: a variant of package goods 23, the buyer form with both card
// photos picked from the library and a pool number, the settlement paid from
// the balance; the number then leaves the pool, and a second order of the
// same number is refused.

#include <gtest/gtest.h>

#include "BuyerFormSteps.h"
#include "CheckoutRoadSupport.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "checkout/TamvoFillUserInfoVC.h"
#include "goods/TamvoGoodsVC.h"
#include "net/HttpClient.h"
#include "server/core/Database.h"
#include "server/core/ServerContext.h"
#include "server/core/Settings.h"
#include "support/GoodsDetailSteps.h"

namespace package_road_test {

namespace {

class PackageRoadTest : public checkout_test::CheckoutRoad {
  protected:
    void SetUp() override {
        CheckoutRoad::SetUp();
        // The pool offers its free numbers by id, so two grids can be compared.
        sampleServer().context().settings.set("phonePoolOrder", "fixed");
    }
    static bool poolAnswered() { return net::HttpClient::requestsUnderWay() == 0; }
    // The buyer form the detail of goods 23 pushes for its first variant.
    std::shared_ptr<TamvoFillUserInfoVC> packageForm() {
        testing_support::GoodsDetailSteps goods(host());
        auto detail = std::dynamic_pointer_cast<TamvoGoodsVC>(
            open(testing_support::GoodsDetailSteps::registerGoods(idiom(), "23")));
        if (!detail) return nullptr;
        idle();
        goods.chooseVariant(*detail, "购买套餐");
        if (!goods.tapView(*goods.button("购买套餐"), *detail)) return nullptr;
        idle();
        return std::dynamic_pointer_cast<TamvoFillUserInfoVC>(
            detail->navigationController()->viewControllers().back());
    }
    static std::vector<std::string> offered(const TamvoChoseNumView_iPhone& panel) {
        std::vector<std::string> numbers;
        for (std::size_t i = 0; panel.numberButton(i); ++i)
            numbers.push_back(panel.numberButton(i)->currentTitle());
        return numbers;
    }
};

TEST_P(PackageRoadTest, APackagePaidFromTheBalanceTakesItsNumberOutOfThePool) {
    logIn(kDemoUser, kDemoPassword);
    auto form = packageForm();
    ASSERT_TRUE(form);
    EXPECT_TRUE(everyControlTappable());
    checkout_test::BuyerFormSteps steps(host(), *form);
    steps.fillEverything(0, poolAnswered);
    ASSERT_TRUE(form->form().choseNumItem());
    const std::string numberId = base::json::stringValue(*form->form().choseNumItem(), "id");
    const std::string number = form->choosePhoneTF().text();
    ASSERT_FALSE(number.empty());
    const double before = balanceOf(kDemoUser);

    steps.finish();
    idle();
    auto screen = settlement();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(everyControlTappable());
    EXPECT_EQ(screen->model().orderType(), TamvoOrderSettlement::kContractPackage);
    ASSERT_EQ(screen->model().lines().size(), 1u);
    const double billed = screen->model().total();
    ASSERT_TRUE(confirmAndPay("账户余额支付"));
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message, "支付成功");
    const std::string orderId = screen->model().orderId();
    EXPECT_TRUE(isPaid(orderId));
    EXPECT_NEAR(balanceOf(kDemoUser), before - billed, 0.005);
    auto& db = sampleServer().database();
    const auto taken = db.queryOne("SELECT taken FROM phone_number WHERE id = ?", {std::stoll(numberId)});
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->integer("taken"), 1);
    // The order holds the number and both card photos.
    const auto order = db.queryOne("SELECT card_front, card_back, phone_number_id FROM orders WHERE id = ?",
                                   {std::stoll(orderId)});
    ASSERT_TRUE(order);
    EXPECT_EQ(order->integer("phone_number_id"), std::stoll(numberId));
    EXPECT_FALSE(order->text("card_front").empty());
    EXPECT_FALSE(order->text("card_back").empty());
    ASSERT_TRUE(pressAlertButton(0));
    host().advance(1);
    EXPECT_FALSE(screen->presentingViewController());

    // Back on the form: the pool no longer offers the number.
    auto* panel = steps.openNumbers(poolAnswered);
    ASSERT_TRUE(panel);
    // The mask takes every tap outside the panel: what the panel offers is what must take one.
    EXPECT_TRUE(testing_support::everyControlTappable(panel));
    const auto numbers = offered(*panel);
    EXPECT_FALSE(numbers.empty());
    EXPECT_EQ(std::count(numbers.begin(), numbers.end(), number), 0) << number;
    steps.closeMask();

    // The form still holds it: a second order of it is refused, nothing is paid.
    steps.finish();
    idle();
    auto again = settlement();
    ASSERT_TRUE(again);
    EXPECT_TRUE(everyControlTappable());
    ASSERT_NE(again, screen);
    ASSERT_TRUE(confirmAndPay("账户余额支付"));
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message, "号码已被选择了！");
    EXPECT_TRUE(again->model().orderId().empty());
    EXPECT_NEAR(balanceOf(kDemoUser), before - billed, 0.005);
}

}  // namespace

TAMVO_BOTH_IDIOMS(PackageRoadTest);

}  // namespace package_road_test
