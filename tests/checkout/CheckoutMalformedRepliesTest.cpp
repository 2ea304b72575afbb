// The checkout screens opened on replies whose entries hold fields of the
// wrong kind (null, text for a number, a number for text, an object, an
// array): payment methods, addresses, the pay answer and the number pool. The
// program stays up and every busy state ends, on both idioms.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "checkout/CheckoutScreens.h"
#include "checkout/TamvoChoseNumView_iPhone.h"
#include "checkout/TamvoFillUserInfoVC.h"
#include "checkout/TamvoOrderPayViewController.h"
#include "checkout/TamvoRechargeVC.h"
#include "kit/ActionSheet.h"
#include "kit/ClassRegistry.h"
#include "kit/TextField.h"
#include "services/TamvoShopCartItem.h"
#include "support/MalformedReplies.h"
#include "ui/TamvoActionMaskWindow.h"
#include "ui/TamvoOrderSettlement.h"
#include "ui/TamvoPackageForm.h"
#include "ui/TamvoScreens.h"
#include "ui/TamvoTourStops.h"

namespace checkout_malformed_replies_test {

namespace {

using base::json::Json;

// The five shop actions the checkout screens call. SetUp gives each a well-formed reply, so each
// case below only breaks the one it replaces.
constexpr const char* kAddressAction = "receiver!list.action";
constexpr const char* kPaymentAction = "payment_config!list.action";
constexpr const char* kSaveAction = "order!save.action";
constexpr const char* kPayAction = "order!pay.action";
constexpr const char* kPoolAction = "phone_no!list.action";

// Well-formed entries, each given to openWithEveryVariant as the base entry its wrong-kind
// variants start from.
const Json kMethod = Json::parse(R"({"id":1,"name":"余额支付"})");
const Json kAddress = Json::parse(R"({"id":"9","name":"李四","phone":"13900139000","address":"人民路2号",
    "addressinfo":"上海市黄浦区","isdefual":true,"deliveryfee":"10"})");
const Json kPaid = Json::parse(R"({"ResultStatus":200,"paymentType":"deposit","paymentStatus":"success"})");
const Json kPayInClient = Json::parse(R"({"ResultStatus":200,"paymentType":"alipay","paymentStatus":"wait",
    "paymentParams":{"orderSn":"2026001","amount":"10.00","subject":"星河","notifyUrl":"http://shop/notify"}})");
const Json kPoolNumber = Json::parse(R"({"id":1,"phone":"18600001001"})");

// Wraps one entry in a successful list reply. For example, listReply("list", kMethod) gives
// ResultStatus 200 with "list" holding the single payment method.
Json listReply(const char* key, const Json& entry) {
    return Json{{"ResultStatus", 200}, {key, Json::array({entry})}};
}

// One cart line: goods 101 in cart 11, price 10, quantity 1, total 10. Both the settlement and the
// buyer form are built on it.
std::shared_ptr<TamvoShopCartItem> line() {
    auto item = std::make_shared<TamvoShopCartItem>();
    item->setGoodsId("101");
    item->setCartid("11");
    item->setGoodsName("星河 黑 64G");
    item->setGoodsPrice(10);
    item->setGoodsNum(1);
    item->setTotalPrice(10);
    item->setSign("common");
    return item;
}

class CheckoutMalformedRepliesTest : public testing_support::MalformedScreenTest {
  protected:
    // Clears the class registry before registering the checkout screens, so createScreen finds
    // only those names. It logs in before scripting replies.
    void SetUp() override {
        MalformedScreenTest::SetUp();
        kit::ClassRegistry::shared().clear();
        registerCheckoutScreens();
        logIn();
        replyShop("GET", kAddressAction, listReply("list", kAddress).dump());
        replyShop("GET", kPaymentAction, listReply("list", kMethod).dump());
        replyShop("POST", kSaveAction, R"({"ResultStatus":200,"orderId":"88"})");
        replyShop("POST", kPayAction, kPaid.dump());
        replyShop("GET", kPoolAction, listReply("phoneNos", kPoolNumber).dump());
    }
    // Clears sheets, the mask window, tour stops and the registry before the base teardown, so no
    // state from one test carries into the next.
    void TearDown() override {
        kit::ActionSheet::resetAll();
        TamvoActionMaskWindow::resetForTesting();
        TamvoTourStops::clear();
        kit::ClassRegistry::shared().clear();
        MalformedScreenTest::TearDown();
    }
    std::string twin(const std::string& stem) const {
        // Picks the idiom's class name, e.g. "TamvoRechargeVC" becomes "TamvoRechargeVC_iPad" on
        // the tablet.
        return stem + (idiom() == kit::Idiom::Tablet ? "_iPad" : "_iPhone");
    }
    std::function<bool(kit::ViewController&)> asked(const char* action) {
        // The returned check ignores the controller. It holds once at least one GET for the action
        // has been recorded.
        return [this, action](kit::ViewController&) { return !shopRequests("GET", action).empty(); };
    }
    // Taps the first button of the sheet on screen, once it has slid in.
    void tapFirstSheetButton() {
        // Waits half a second for the sheet to slide in. If no sheet shows, or the newest sheet
        // has no buttons (as a malformed method list can leave it), it returns without tapping.
        host().advance(0.5);
        auto sheets = kit::ActionSheet::visibleSheets();
        if (sheets.empty() || sheets.back()->buttons().empty()) return;
        host().tap(*sheets.back()->buttons().front());
        host().settle();
    }
    // A recharge of 13000000000 paid with the sheet's first method.
    void recharge(kit::ViewController& controller) {
        // The cast depends on rechargeScreen's factory having built the recharge screen.
        auto& screen = static_cast<TamvoRechargeVC&>(controller);
        host().tap(screen.numberTF());
        host().settle();
        // The field is emptied first, so the number is not appended to text already in it.
        screen.numberTF().setText("");
        host().typeText("13000000000");
        // Editing ends before the recharge button is tapped, so the typed number is committed
        // first.
        screen.view()->endEditing(true);
        host().settle();
        host().tap(screen.rechargeButton());
        tapFirstSheetButton();
    }
    Screen rechargeScreen(const std::string& name, std::function<void(const Json&)> replies) {
        return {name,
                std::move(replies),
                [this](const Json&) { return createScreen(twin("TamvoRechargeVC"), "手机充值"); },
                asked(kPaymentAction),
                [this](kit::ViewController& screen) { recharge(screen); },
                {}};
    }
    // The settlement of one line, confirmed and paid with the sheet's first method.
    Screen settlementScreen(const std::string& name, std::function<void(const Json&)> replies) {
        return {name,
                std::move(replies),
                [this](const Json&) {
                    // The cast yields null when the registry builds some other class. refreshData
                    // is then skipped, and the null goes back as the screen.
                    auto screen = std::dynamic_pointer_cast<TamvoOrderPayViewController>(
                        createScreen(twin("TamvoOrderPayViewController"), "订单结算"));
                    if (screen) screen->refreshData({line()}, TamvoOrderSettlement::kCartOrder, std::nullopt);
                    return screen;
                },
                asked(kPaymentAction),
                [this](kit::ViewController&) {
                    // The confirm button differs by idiom: 去支付 on the tablet, 确定 on the phone.
                    tapTitled(idiom() == kit::Idiom::Tablet ? "去支付" : "确定");
                    tapFirstSheetButton();
                },
                {}};
    }
};

TEST_P(CheckoutMalformedRepliesTest, EveryScreenStaysUpAndEndsItsBusyStates) {
    openWithEveryVariant(rechargeScreen("recharge, methods",
                                        [this](const Json& v) {
                                            replyShop("GET", kPaymentAction, listReply("list", v).dump());
                                        }),
                         kMethod);
    openWithEveryVariant(rechargeScreen("recharge, pay answer",
                                        [this](const Json& v) {
                                            // A variant that is not an object becomes an empty
                                            // object, and ResultStatus is then set to 200. A null
                                            // variant, for instance, becomes just
                                            // {"ResultStatus":200}, so only the entry's own fields
                                            // vary.
                                            Json reply = v.is_object() ? v : Json::object();
                                            reply["ResultStatus"] = 200;
                                            replyShop("POST", kPayAction, reply.dump());
                                        }),
                         kPayInClient);
    openWithEveryVariant(settlementScreen("settlement, methods",
                                          [this](const Json& v) {
                                              replyShop("GET", kPaymentAction, listReply("list", v).dump());
                                          }),
                         kMethod);
    openWithEveryVariant(settlementScreen("settlement, addresses",
                                          [this](const Json& v) {
                                              replyShop("GET", kAddressAction, listReply("list", v).dump());
                                          }),
                         kAddress);
    // The buyer form's number pool: the panel opens and its first number is chosen.
    openWithEveryVariant(
        {"buyer form, numbers",
         [this](const Json& v) { replyShop("GET", kPoolAction, listReply("phoneNos", v).dump()); },
         [this](const Json&) {
             auto screen = std::dynamic_pointer_cast<TamvoFillUserInfoVC>(
                 createScreen(twin("TamvoFillUserInfoVC"), "填写资料"));
             // The form gets pool id "3" and an order array of the single line. The null check
             // guards a failed cast, as in the settlement.
             if (screen)
                 screen->setGoodsItem(
                     {{TamvoPackageForm::kPoolIdKey, std::string("3")},
                      {TamvoPackageForm::kOrderArrayKey, TamvoOrderSettlement::OrderLines{line()}}});
             return screen;
         },
         {},
         [this](kit::ViewController& controller) {
             auto& screen = static_cast<TamvoFillUserInfoVC&>(controller);
             host().tap(screen.choosePhoneTF());
             // Tapping the phone field starts the pool request. The wait lasts until that GET has
             // gone out.
             waitQuiet([&] { return !shopRequests("GET", kPoolAction).empty(); });
             auto* panel = screen.choseNumView();
             // With a malformed pool, the panel may not exist or may have no first number.
             // Returning here still lets the run check that the busy states end.
             if (!panel || !panel->numberButton(0)) return;
             host().tap(*panel->numberButton(0));
             host().tap(panel->confirmBtn());
             // One more second lets the confirm's work finish before the variant is judged.
             host().advance(1);
         },
         {}},
        kPoolNumber);
}

TAMVO_BOTH_IDIOMS(CheckoutMalformedRepliesTest);

}  // namespace

}  // namespace checkout_malformed_replies_test
