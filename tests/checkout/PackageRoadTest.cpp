// The contract package bought as a person buys it, against the seeded sample
// server: a variant of package goods 23, the buyer form with both card
// photos picked from the library and a pool number, the settlement paid; the
// number then leaves the pool and the form goes. The form filled with the
// keyboard, and left to the next member.

#include <gtest/gtest.h>

#include "BuyerFormSteps.h"
#include "CheckoutRoadSupport.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/TamvoHomeVC_iPad.h"
#include "checkout/TamvoFillUserInfoVC.h"
#include "goods/TamvoGoodsVC.h"
#include "kit/Keyboard.h"
#include "kit/KeyboardLift.h"
#include "kit/Label.h"
#include "net/HttpClient.h"
#include "server/core/Database.h"
#include "server/core/ServerContext.h"
#include "server/core/Settings.h"
#include "services/TamvoUnsettledSends.h"
#include "support/FormSight.h"
#include "support/GoodsDetailSteps.h"
#include "support/ServerRequestLog.h"
#include "support/TapOutcome.h"
#include "ui/TamvoScreens.h"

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
    // The buyer form the detail of goods 23 pushes for its first variant; on
    // the tablet with the detail in 首页's pane, where the home page opens goods.
    std::shared_ptr<TamvoFillUserInfoVC> packageForm(bool inHomePane = false) {
        testing_support::GoodsDetailSteps goods(host());
        const auto name = testing_support::GoodsDetailSteps::registerGoods(idiom(), "23");
        std::shared_ptr<TamvoGoodsVC> detail;
        auto home = testing_support::findController<TamvoHomeVC_iPad>(root());
        if (inHomePane && home) {
            detail = std::dynamic_pointer_cast<TamvoGoodsVC>(createScreen(name, "商品详情"));
            if (!detail) return nullptr;
            // As the home page opens a goods: the table slides aside for its pane.
            home->uncoverPane().pushViewController(detail, false);
            host().advance(1);
        } else {
            detail = std::dynamic_pointer_cast<TamvoGoodsVC>(open(name));
        }
        if (!detail) return nullptr;
        idle();
        goods.chooseVariant(*detail, "购买套餐");
        if (!goods.tapView(*goods.button("购买套餐"), *detail)) return nullptr;
        idle();
        return std::dynamic_pointer_cast<TamvoFillUserInfoVC>(
            detail->navigationController()->viewControllers().back());
    }
    // What a member leaves behind: the fields, the pool number, both photos.
    static void expectEmpty(TamvoFillUserInfoVC& form) {
        for (kit::TextField* field :
             {&form.nameTF(), &form.sexTF(), static_cast<kit::TextField*>(&form.idennumTF()),
              &form.birthdayTF(), &form.idenaddressTF(), &form.validitydateTF(),
              static_cast<kit::TextField*>(&form.phonenameTF()),
              static_cast<kit::TextField*>(&form.mailaddressTF()), &form.choosePhoneTF()})
            EXPECT_EQ(field->text(), "") << field->placeholder();
        EXPECT_FALSE(form.form().choseNumItem());
        EXPECT_FALSE(form.form().frontPhoto());
        EXPECT_FALSE(form.form().backPhoto());
        EXPECT_FALSE(form.aIdenImageBtn().isSelected());
        EXPECT_FALSE(form.bIdenImageBtn().isSelected());
        EXPECT_TRUE(form.aDelBtn().isHidden());
        EXPECT_TRUE(form.bDelBtn().isHidden());
    }
    // The logout of 系统设置's 退出当前帐号: the server ends the session and
    // every screen hears of it (as logIn posts the login screen's "userLogin").
    void logOutAsTheSettingsDo() {
        logOut();
        base::NotificationCenter::defaultCenter().post("orderNumChange", 0);
        base::NotificationCenter::defaultCenter().post("userLogout");
        idle();
    }
    static std::vector<std::string> offered(const TamvoChoseNumView_iPhone& panel) {
        std::vector<std::string> numbers;
        for (std::size_t i = 0; panel.numberButton(i); ++i)
            numbers.push_back(panel.numberButton(i)->currentTitle());
        return numbers;
    }
};

// Paid from the balance ("支付成功") or through the payment client ("订购成功"):
// the number leaves the pool, and the person is back on the goods with the
// form let go, so a second 完成 cannot order the same number again.
TEST_P(PackageRoadTest, APaidPackageTakesItsNumberOutOfThePoolAndLeavesTheForm) {
    logIn(kDemoUser, kDemoPassword);
    struct Case {
        const char* method;
        const char* told;
    } cases[] = {{"账户余额支付", "支付成功"}, {"手机客户端支付", "订购成功"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        auto form = packageForm();
        ASSERT_TRUE(form);
        EXPECT_TRUE(everyControlTappable());
        auto* navigation = form->navigationController();
        ASSERT_TRUE(navigation);
        const auto below = navigation->viewControllers().end()[-2];
        checkout_test::BuyerFormSteps steps(host(), *form);
        steps.fillEverything(0, poolAnswered);
        ASSERT_TRUE(form->form().choseNumItem());
        const std::string numberId = base::json::stringValue(*form->form().choseNumItem(), "id");
        const std::string number = form->choosePhoneTF().text();
        ASSERT_FALSE(number.empty());
        const double before = balanceOf(kDemoUser);
        const int clientPaid = postCount("alipaysuccess");

        steps.finish();
        idle();
        auto screen = settlement();
        ASSERT_TRUE(screen);
        EXPECT_TRUE(everyControlTappable());
        EXPECT_EQ(screen->model().orderType(), TamvoOrderSettlement::kContractPackage);
        ASSERT_EQ(screen->model().lines().size(), 1u);
        const double billed = screen->model().total();
        ASSERT_TRUE(confirmAndPay(c.method));
        if (std::string(c.told) == "订购成功") {
            ASSERT_TRUE(runUntil([&] {
                host().advance(0.1);
                return postCount("alipaysuccess") > clientPaid;
            }));
            idle();
        }
        ASSERT_TRUE(visibleAlert());
        EXPECT_EQ(visibleAlert()->message, c.told);
        const std::string orderId = screen->model().orderId();
        EXPECT_TRUE(isPaid(orderId));
        if (std::string(c.told) == "支付成功") EXPECT_NEAR(balanceOf(kDemoUser), before - billed, 0.005);
        auto& db = sampleServer().database();
        const auto taken = db.queryOne("SELECT taken FROM phone_number WHERE id = ?", {std::stoll(numberId)});
        ASSERT_TRUE(taken);
        EXPECT_EQ(taken->integer("taken"), 1);
        // The order holds the number and both card photos.
        const auto order = db.queryOne(
            "SELECT card_front, card_back, phone_number_id FROM orders WHERE id = ?", {std::stoll(orderId)});
        ASSERT_TRUE(order);
        EXPECT_EQ(order->integer("phone_number_id"), std::stoll(numberId));
        EXPECT_FALSE(order->text("card_front").empty());
        EXPECT_FALSE(order->text("card_back").empty());
        while (visibleAlert()) ASSERT_TRUE(pressAlertButton(0));
        host().advance(1);
        ASSERT_TRUE(idle());
        EXPECT_FALSE(screen->presentingViewController());

        // Back on the goods, the form gone and holding nothing.
        EXPECT_EQ(navigation->topViewController(), below);
        EXPECT_FALSE(form->form().choseNumItem());
        EXPECT_EQ(form->choosePhoneTF().text(), "");
        EXPECT_TRUE(everyControlTappable());

        // Opened again: empty, and the pool no longer offers the number.
        auto again = packageForm();
        ASSERT_TRUE(again);
        ASSERT_NE(again, form);
        expectEmpty(*again);
        checkout_test::BuyerFormSteps next(host(), *again);
        auto* panel = next.openNumbers(poolAnswered);
        ASSERT_TRUE(panel);
        // The mask takes every tap outside the panel: what the panel offers is what must take one.
        EXPECT_TRUE(testing_support::everyControlTappable(panel));
        const auto numbers = offered(*panel);
        EXPECT_FALSE(numbers.empty());
        EXPECT_EQ(std::count(numbers.begin(), numbers.end(), number), 0) << number;
        next.closeMask();
        navigation->popToViewController(below.get(), false);
        host().advance(1);
        // The detail goes too: the next case opens its own.
        navigation->popViewControllerAnimated(false);
        host().advance(1);
    }
}

// A member whose balance is too small is refused ("余额不足") and is back on
// the filled form; 完成 again and the payment client pay for the same number:
// their own unpaid order does not hold it against them, and one order for
// the number is left, paid. On the tablet the form lies in 首页's pane.
TEST_P(PackageRoadTest, ANumberRefusedByTheBalanceIsPaidThroughThePaymentClient) {
    logIn(kSecondUser, kSecondPassword);
    auto form = packageForm(true);
    ASSERT_TRUE(form);
    checkout_test::BuyerFormSteps steps(host(), *form);
    steps.fillEverything(0, poolAnswered);
    ASSERT_TRUE(form->form().choseNumItem());
    const auto numberId = std::stoll(base::json::stringValue(*form->form().choseNumItem(), "id"));
    const double before = balanceOf(kSecondUser);

    steps.finish();
    idle();
    auto refused = settlement();
    ASSERT_TRUE(refused);
    ASSERT_GT(refused->model().total(), before) << "the seeded balance must be too small";
    ASSERT_TRUE(confirmAndPay("账户余额支付"));
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message, "余额不足");
    ASSERT_TRUE(pressAlertButton(0));
    host().advance(1);
    ASSERT_TRUE(idle());
    EXPECT_FALSE(settlement());
    EXPECT_EQ(form->navigationController()->topViewController(), form);
    EXPECT_TRUE(form->form().choseNumItem()) << "the filled form stays";
    EXPECT_NEAR(balanceOf(kSecondUser), before, 0.005);
    const std::string firstOrder = refused->model().orderId();
    ASSERT_FALSE(firstOrder.empty());

    const int clientPaid = postCount("alipaysuccess");
    steps.finish();
    idle();
    auto retry = settlement();
    ASSERT_TRUE(retry);
    ASSERT_TRUE(confirmAndPay("手机客户端支付"));
    ASSERT_TRUE(runUntil([&] {
        host().advance(0.1);
        return postCount("alipaysuccess") > clientPaid;
    }));
    idle();
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message, "订购成功") << "not refused as taken";
    const std::string paid = retry->model().orderId();
    EXPECT_TRUE(isPaid(paid));
    EXPECT_NEAR(balanceOf(kSecondUser), before, 0.005) << "paid by the client, not the balance";

    // One live order holds the number: the paid one; the refused one is not left unpaid.
    const auto holders = sampleServer().database().query(
        "SELECT id, state FROM orders WHERE phone_number_id = ? AND state <> 'cancelled'", {numberId});
    ASSERT_EQ(holders.size(), 1u);
    EXPECT_EQ(std::to_string(holders.front().integer("id")), paid);
    EXPECT_EQ(holders.front().text("state"), "paid");
    for (const auto& unpaid : ordersOfType(0)) EXPECT_NE(unpaid->orderId(), firstOrder);
    while (visibleAlert()) ASSERT_TRUE(pressAlertButton(0));
    host().advance(1);
    ASSERT_TRUE(idle());
    EXPECT_TRUE(everyControlTappable());
}

// The buyer form's fields keep their text and hints off their left border
// by the recharge's margin, and the captions under the card photo boxes stay
// once the pictures are in. On the tablet the form lies in 首页's pane.
TEST_P(PackageRoadTest, TheFormsFieldsAndCaptionsReadAsTheRechargesDo) {
    logIn(kDemoUser, kDemoPassword);
    auto form = packageForm(true);
    ASSERT_TRUE(form);
    checkout_test::BuyerFormSteps steps(host(), *form);
    steps.fillEverything(0, poolAnswered);
    ASSERT_TRUE(form->aIdenImageBtn().isSelected());
    ASSERT_TRUE(form->bIdenImageBtn().isSelected());
    for (auto* box : {&form->aIdenImageBtn(), &form->bIdenImageBtn()}) {
        const char* caption = box == &form->aIdenImageBtn() ? "正面" : "反面";
        SCOPED_TRACE(caption);
        auto* label = host().find<kit::Label>([&](kit::Label& l) { return l.text() == caption; });
        ASSERT_TRUE(label);
        ASSERT_TRUE(testing_support::dragIntoSight(host(), *label));
        EXPECT_TRUE(host::HeadlessHost::isVisible(*label));
        const auto shown = testing_support::onScreen(*label);
        const auto picture = testing_support::onScreen(*box);
        EXPECT_GE(shown.minY(), picture.maxY()) << "under its box";
        EXPECT_NEAR(shown.center().x, picture.center().x, 1);
    }
    std::vector<kit::TextField*> fields = {
        &form->nameTF(),      &form->sexTF(),         &form->idennumTF(),
        &form->birthdayTF(),  &form->idenaddressTF(), &form->validitydateTF(),
        &form->phonenameTF(), &form->mailaddressTF(), &form->choosePhoneTF()};
    std::vector<double> insets;
    for (auto* field : fields) insets.push_back(field->textRect().minX() - field->bounds().minX());
    // The form and its goods go, so the phone's tab bar shows again.
    auto* navigation = form->navigationController();
    ASSERT_TRUE(navigation);
    navigation->popViewControllerAnimated(false);
    navigation->popViewControllerAnimated(false);
    host().advance(1);

    auto recharge = openRecharge();
    ASSERT_TRUE(recharge);
    auto& number = recharge->numberTF();
    const double margin = number.textRect().minX() - number.bounds().minX();
    EXPECT_GT(margin, 0);
    for (std::size_t i = 0; i < fields.size(); ++i) EXPECT_EQ(insets[i], margin) << fields[i]->placeholder();
}

// A member leaves, by logging out or by another member's login: the form
// they filled in (every field, the pool number, both card photos) is
// emptied, so the next member cannot settle with their identity.
TEST_P(PackageRoadTest, TheNextMemberFindsTheFormEmpty) {
    struct Case {
        const char* name;
        bool logsOutFirst;
    } cases[] = {{"logged out, then another member", true}, {"another member logs in", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logIn(kDemoUser, kDemoPassword);
        auto form = packageForm(true);
        ASSERT_TRUE(form);
        checkout_test::BuyerFormSteps steps(host(), *form);
        steps.fillEverything(0, poolAnswered);
        ASSERT_TRUE(form->form().choseNumItem());
        ASSERT_TRUE(form->aIdenImageBtn().isSelected());

        if (c.logsOutFirst) {
            logOutAsTheSettingsDo();
            expectEmpty(*form);
            // The program shows the tab the member was on, where the form lies.
            EXPECT_TRUE(everyControlTappable());
        }
        logIn(kSecondUser, kSecondPassword);
        idle();
        expectEmpty(*form);
        // 完成 asks for the first field; nothing goes to settlement.
        const int handed = postCount("saveOrderView");
        steps.finish();
        ASSERT_TRUE(visibleAlert());
        EXPECT_EQ(visibleAlert()->message, "请输入用户名");
        ASSERT_TRUE(pressAlertButton(0));
        host().advance(1);
        EXPECT_EQ(postCount("saveOrderView"), handed);
        EXPECT_FALSE(settlement());

        // The detail and its form go: the next case starts afresh.
        auto* navigation = form->navigationController();
        ASSERT_TRUE(navigation);
        navigation->popViewControllerAnimated(false);
        navigation->popViewControllerAnimated(false);
        host().advance(1);
        logOutAsTheSettingsDo();
    }
}

// The buyer form filled field by field with the keyboard: a field in sight
// is not moved under the finger by its tap, a field the keyboard would cover
// rises above it, a picker's closing moves nothing, and once the keyboard
// goes the form is back where the person left it. 联系电话 keeps digits alone.
TEST_P(PackageRoadTest, TheFormMovesOnlyWhatTheKeyboardCovers) {
    logIn(kDemoUser, kDemoPassword);
    auto form = packageForm();
    ASSERT_TRUE(form);
    auto& scroll = form->mainScrollView();
    // The person starts a little down the form, the ID number at its top.
    host().drag(testing_support::onScreen(form->idenaddressTF()).center(),
                testing_support::onScreen(form->nameTF()).center(), 1.0, 20);
    host().advance(2);
    const gfx::Point left = scroll.contentOffset();

    struct Field {
        kit::TextField* field;
        std::string typed, kept;
    } fields[] = {
        {&form->idennumTF(), checkout_test::BuyerFormSteps::kValidId,
         checkout_test::BuyerFormSteps::kValidId},
        {&form->idenaddressTF(), "北京市朝阳区一号", "北京市朝阳区一号"},
        {&form->phonenameTF(), "1380a013b8000", "13800138000"},
        {&form->mailaddressTF(), "buyer@shop.cn", "buyer@shop.cn"},
    };
    for (const auto& f : fields) {
        SCOPED_TRACE(f.field->placeholder());
        ASSERT_TRUE(testing_support::dragIntoSight(host(), *f.field));
        const gfx::Rect aimed = testing_support::onScreen(*f.field);
        ASSERT_TRUE(host().tapAt(aimed.center()));
        host().advance(1);
        ASSERT_TRUE(f.field->isFirstResponder()) << "the tap aimed at it missed it";
        const gfx::Rect shown = testing_support::onScreen(*f.field);
        const double keyboardTop = kit::Keyboard::shared().frame().minY();
        // In sight above the keyboard, and not moved at all when the keyboard left it in sight.
        EXPECT_LE(shown.maxY(), keyboardTop);
        EXPECT_GE(shown.minY(), testing_support::onScreen(scroll).minY());
        if (aimed.maxY() + kit::KeyboardLift::margin <= keyboardTop) EXPECT_EQ(shown, aimed);
        ASSERT_TRUE(host().typeText(f.typed));
        EXPECT_EQ(f.field->text(), f.kept);
    }
    EXPECT_TRUE(everyControlTappable());
    // The keyboard goes: the form is where the person left it, not at its top.
    form->mailaddressTF().resignFirstResponder();
    host().advance(1);
    EXPECT_EQ(scroll.contentOffset(), left);

    // The validity picker opens and closes; a tap meant for 联系电话 lands in it.
    ASSERT_TRUE(testing_support::dragIntoSight(host(), form->phonenameTF()));
    ASSERT_TRUE(testing_support::dragIntoSight(host(), form->validitydateTF()));
    const gfx::Rect phone = testing_support::onScreen(form->phonenameTF());
    ASSERT_TRUE(host().tap(form->validitydateTF()));
    host().advance(0.6);
    ASSERT_TRUE(form->datePicker());
    checkout_test::BuyerFormSteps(host(), *form).closeMask();
    EXPECT_FALSE(form->validitydateTF().text().empty());
    EXPECT_EQ(testing_support::onScreen(form->phonenameTF()), phone);
    ASSERT_TRUE(host().tapAt(phone.center()));
    host().advance(1);
    EXPECT_TRUE(form->phonenameTF().isFirstResponder());
    EXPECT_FALSE(form->mailaddressTF().isFirstResponder());
}

}  // namespace

// Paid from the balance while the server is stopped; it resumes with the
// look-ups first, so the look-up asked meanwhile reads the unpaid orders
// before the package's order is stored. 确定 right after the resume stores
// nothing twice (the number cannot be taken twice either), and she is told
// the order was stored.
TEST_P(PackageRoadTest, StoppedAndResumedLookUpsFirstThePackagesOrderIsFoundAndStoredOnce) {
    logIn(kDemoUser, kDemoPassword);
    auto form = packageForm();
    ASSERT_TRUE(form);
    checkout_test::BuyerFormSteps steps(host(), *form);
    steps.fillEverything(0, poolAnswered);
    steps.finish();
    ASSERT_TRUE(idle());
    auto screen = settlement();
    ASSERT_TRUE(screen);
    testing_support::ServerRequestLog log(sampleServer());
    const auto countOrders = [&] {
        return sampleServer()
            .database()
            .query("SELECT id FROM orders WHERE member_id = ?", {memberIdOf(kDemoUser)})
            .size();
    };
    const auto ordersBefore = countOrders();

    // Stopped as the save is sent, once the unpaid orders it reads first were answered.
    suspendServerAtSendOf("order!saveCombo.action");
    ASSERT_TRUE(confirm());
    ASSERT_TRUE(tapSheetButton("账户余额支付"));
    ASSERT_TRUE(runUntil([&] {
        host().settle();
        return sampleServer().heldRequests() == 1;
    }));
    // The upload gives up on the global queue; its end comes a moment later.
    net::HttpClient::timeOutEveryRequest();
    ASSERT_TRUE(runUntil([&] {
        host().settle();
        return !tap_outcome::wordsShown().empty();
    })) << "no answer is swallowed in silence";
    EXPECT_FALSE(tap_outcome::saysNotDone(tap_outcome::wordsShown())) << tap_outcome::wordsShown();
    pressAlertButton(0);
    ASSERT_TRUE(firstLookUpHeld()) << "the look-up did not go out";

    resumeServer(server::ResumeOrder::lookUpsFirst);
    EXPECT_EQ(countOrders(), ordersBefore + 1) << "the server stored the held save";
    ASSERT_TRUE(idle());
    // A word over the screen may take her taps for a moment: she taps again once it lets her.
    bool tapped = confirm();
    for (int tries = 0; !tapped && tries < 6; ++tries) {
        host().advance(0.5);
        tapped = confirm();
    }
    ASSERT_TRUE(tapped) << "确定 cannot be tapped";
    tapSheetButton("账户余额支付");
    const auto told = tap_outcome::toldWithin(
        host(), 10, [&] { ASSERT_TRUE(idle()); }, tap_outcome::Alerts::readAndClosed);
    EXPECT_TRUE(tap_outcome::anyHolds(told, "提交订单已成功")) << tap_outcome::joined(told);
    for (const auto& words : told) EXPECT_FALSE(tap_outcome::saysNotDone(words)) << words;
    EXPECT_EQ(log.count("order!saveCombo.action"), 1u) << "the retry sent the order a second time";
    EXPECT_EQ(countOrders(), ordersBefore + 1);
    EXPECT_EQ(TamvoUnsettledSends::shared().count(), 0u);
}

TAMVO_BOTH_IDIOMS(PackageRoadTest);

}  // namespace package_road_test
