// The settlement's address box could not load its list; she adds an address
// through the settlement's own way to the book and comes back. Saved at
// once: the box asks again as it shows. The save's answer did not come and
// the list asked on her way back failed too: once the server answers, the
// program finds the address saved and the box shows her addresses by
// itself. No 重新加载 tapped either way.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CheckoutRoadSupport.h"

#include "checkout/TamvoOrderPayViewController_iPad.h"
#include "checkout/TamvoOrderPayViewController_iPhone.h"
#include "kit/Button.h"
#include "kit/Label.h"
#include "member/AddressFormSteps.h"
#include "member/TamvoNewAddressViewController.h"
#include "net/HttpClient.h"
#include "services/TamvoAddressItem.h"
#include "services/TamvoUnsettledSends.h"
#include "support/TapOutcome.h"
#include "ui/TamvoRegionPickerModel.h"

namespace settlement_address_found_road_test {

namespace {

class SettlementAddressFoundRoadTest : public checkout_test::CheckoutRoad {
  protected:
    bool tapTitled(const std::string& title) {
        auto* button = host().find<kit::Button>(
            [&](kit::Button& b) { return b.currentTitle() == title && host::HeadlessHost::isVisible(b); });
        if (!button || !host().tap(*button)) return false;
        host().advance(0.5);
        return true;
    }
    std::shared_ptr<kit::ViewController> presentedTop(TamvoOrderPayViewController& pay) {
        auto navigation = std::dynamic_pointer_cast<kit::NavigationController>(pay.presentedViewController());
        return navigation ? navigation->topViewController() : nullptr;
    }
    // 添加 reached the way the settlement offers: the phone's address box,
    // then 地址管理; the tablet's 地址管理.
    std::shared_ptr<TamvoNewAddressViewController> addressForm(TamvoOrderPayViewController& pay) {
        if (auto* phonePay = dynamic_cast<TamvoOrderPayViewController_iPhone*>(&pay)) {
            // The box is a label: the screen's tap, not a control, takes the touch.
            host().tapAt(host::HeadlessHost::screenCenter(phonePay->addressLabel()));
            if (!idle() || !presentedTop(pay)) return nullptr;
        }
        if (!tapTitled(TamvoOrderPayViewController_iPad::kManageTitle) || !idle()) return nullptr;
        if (!tapTitled("添加") || !idle()) return nullptr;
        return std::dynamic_pointer_cast<TamvoNewAddressViewController>(presentedTop(pay));
    }
    bool fill(TamvoNewAddressViewController& form, const std::string& name) {
        for (const auto& [row, text] : {std::pair{0, name},
                                        {1, std::string("13900139001")},
                                        {2, std::string("100021")},
                                        {4, std::string("建国路2号")}})
            if (!member_test::typeIntoAddressRow(host(), form, row, text)) return false;
        form.view()->endEditing(true);
        auto regionRow = form.addressTable().cellForRowAtIndexPath(kit::IndexPath::forRow(3, 0));
        if (!regionRow || !host().tap(*regionRow)) return false;
        host().advance(0.5);
        for (int component = 0; component < 3; ++component)
            form.regionModel().didSelectRow(form.pickerView(), 0, component);
        host().advance(0.5);
        return !form.field(3)->text().empty();
    }
    // The box's words while its list could not be loaded, and its 重新加载.
    bool boxSaysNotLoaded(TamvoOrderPayViewController& pay) {
        return host().find<kit::Label>([&](kit::Label& l) {
            return l.isDescendantOf(pay.view().get()) && host::HeadlessHost::isVisible(l) &&
                   l.text().find(TamvoOrderPayViewController::kAddressesUnknownText) != std::string::npos;
        }) && host::HeadlessHost::isVisible(pay.addressReloadButton());
    }

    // The settlement of the cart opened while the server refused: its box could not load.
    std::shared_ptr<TamvoOrderPayViewController> settlementThatCouldNotLoad() {
        logIn(kDemoUser, kDemoPassword);
        addToCart(accessoryLine());
        if (!cartTab()) return nullptr;
        stopServer();
        auto pay = settleCart();
        EXPECT_TRUE(pay && boxSaysNotLoaded(*pay));
        startServer();
        return pay;
    }
    // The box shows her addresses, the one named `name` among them.
    void expectBoxShowsAddresses(TamvoOrderPayViewController& pay, const std::string& name) {
        EXPECT_FALSE(boxSaysNotLoaded(pay)) << "the box still says it could not load";
        const auto& address = pay.model().address();
        ASSERT_TRUE(address);
        EXPECT_TRUE(host().findByText(address->name()) || host().findByText("收货人：" + address->name()));
        const auto& book = pay.model().addresses();
        EXPECT_TRUE(std::any_of(book.begin(), book.end(), [&](const auto& a) { return a->name() == name; }));
    }
};

// Saved at once, and she comes back without choosing (返回): the box asks again as it shows.
TEST_P(SettlementAddressFoundRoadTest, AnAddressSavedAtOnceShowsInTheBoxThatCouldNotLoad) {
    auto pay = settlementThatCouldNotLoad();
    ASSERT_TRUE(pay);
    auto form = addressForm(*pay);
    ASSERT_TRUE(form);
    ASSERT_TRUE(fill(*form, "钱敏"));
    ASSERT_TRUE(tapTitled("保存"));
    ASSERT_TRUE(idle());
    // Back on the list the save returned to, then out (the phone through the address change).
    for (int screens = tablet() ? 1 : 2; screens > 0; --screens) ASSERT_TRUE(tapTitled("返回"));
    ASSERT_TRUE(idle());
    ASSERT_FALSE(pay->presentedViewController());
    expectBoxShowsAddresses(*pay, "钱敏");
}

TEST_P(SettlementAddressFoundRoadTest, AnAddressFoundSavedShowsInTheBoxThatCouldNotLoad) {
    auto pay = settlementThatCouldNotLoad();
    ASSERT_TRUE(pay);
    auto form = addressForm(*pay);
    ASSERT_TRUE(form);
    ASSERT_TRUE(fill(*form, "赵敏"));
    answerLate();
    ASSERT_TRUE(tapTitled("保存"));
    ASSERT_TRUE(runUntil([&] { return sampleServer().heldRequests() == 1; }));
    tap_outcome::saidOnceGivenUp(host());
    ASSERT_TRUE(pressAlertButton(0));
    // Back to the settlement (the phone through the address change); every
    // list asked on the way gets no answer either.
    const std::vector<std::string> backs = tablet() ? std::vector<std::string>{"取消", "返回"}
                                                    : std::vector<std::string>{"返回", "返回", "返回"};
    for (const auto& back : backs) ASSERT_TRUE(tapTitled(back)) << back;
    host().advance(1);
    ASSERT_FALSE(pay->presentedViewController());
    net::HttpClient::timeOutEveryRequest();
    host().settle();
    while (visibleAlert()) pressAlertButton(0);
    EXPECT_TRUE(boxSaysNotLoaded(*pay)) << "the list asked on the way back got no answer";

    // The server carries out what it held; the look-up finds the address saved.
    carryOutLateRequests();
    host().advance(TamvoUnsettledSends::kFirstLook + 0.5);
    ASSERT_TRUE(idle());
    EXPECT_EQ(tap_outcome::wordsShown(), "已为您核对：保存地址已成功");
    expectBoxShowsAddresses(*pay, "赵敏");
}

TAMVO_BOTH_IDIOMS(SettlementAddressFoundRoadTest);

}  // namespace

}  // namespace settlement_address_found_road_test
