// Every shop and member list or form that loads from the server, reached by
// taps with the sample server stopped, then with it answering again. Each
// says it could not load (the no-network picture with 重新加载, or in a
// form a message in place of what it could not show), never reads as empty
// nor asks to choose what it could not show; 重新加载, or a renewed login,
// brings the data.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MoreTabSteps.h"
#include "base/NotificationCenter.h"
#include "checkout/TamvoChangeAddressViewController_iPhone.h"
#include "checkout/TamvoOrderPayViewController.h"
#include "checkout/TamvoOrderPayViewController_iPad.h"
#include "checkout/TamvoOrderPayViewController_iPhone.h"
#include "checkout/TamvoShopCartViewController.h"
#include "kit/Button.h"
#include "kit/Label.h"
#include "kit/TableViewCell.h"
#include "member/TamvoAddressViewController.h"
#include "member/TamvoMyPhoneViewController.h"
#include "services/TamvoAddressItem.h"
#include "support/TextTaps.h"
#include "ui/TamvoNoNetworkView.h"

namespace unreachable_server_road_test {

namespace {

constexpr const char* kReload = TamvoNoNetworkView::kReloadTitle;

class UnreachableServerRoadTest : public orders_steps::MoreTabRoadTest {
  protected:
    // A visible button titled `title`, inside `within` when given.
    kit::Button* shownButton(const std::string& title, const kit::View* within = nullptr) {
        return host().find<kit::Button>([&](kit::Button& b) {
            return b.currentTitle() == title && host::HeadlessHost::isVisible(b) &&
                   (!within || b.isDescendantOf(within));
        });
    }
    // The rows a person sees in `screen`'s view.
    int shownRows(kit::ViewController& screen) {
        return int(host()
                       .findAll<kit::TableViewCell>([&](kit::TableViewCell& c) {
                           return c.isDescendantOf(screen.view().get()) && host::HeadlessHost::isVisible(c);
                       })
                       .size());
    }

    // ---- The settlement, over the cart tab ----
    std::shared_ptr<TamvoOrderPayViewController> settlement() {
        for (auto shown = root()->presentedViewController(); shown; shown = shown->presentedViewController())
            if (auto screen = std::dynamic_pointer_cast<TamvoOrderPayViewController>(shown)) return screen;
        return nullptr;
    }
    // The cart tab with goods in it; the settlement comes on 结算.
    std::shared_ptr<TamvoShopCartViewController> cartWithGoods() {
        for (const auto& line : pickCartGoods(1)) addToCart(line);
        base::NotificationCenter::defaultCenter().post("AddNewItemToShopCartSuc");
        settleRoad();
        auto cart = testing_support::findController<TamvoShopCartViewController>(root());
        return cart && host::HeadlessHost::isVisible(*cart->view()) ? cart : nullptr;
    }
    bool settle(TamvoShopCartViewController& cart) { return host().tap(cart.settleButton()) && settleRoad(); }
    // What the settlement's address box says.
    std::string addressBoxText(TamvoOrderPayViewController& screen) {
        auto* label = host().find<kit::Label>([&](kit::Label& l) {
            return l.isDescendantOf(screen.view().get()) && host::HeadlessHost::isVisible(l) &&
                   l.text().find(TamvoOrderPayViewController::kAddressesUnknownText) != std::string::npos;
        });
        return label ? label->text() : std::string();
    }
    // The settlement's confirm: 确定 on the phone's bar, 去支付 on the tablet.
    bool confirm() {
        auto* button = shownButton(phone() ? "确定" : TamvoOrderPayViewController_iPad::kPayTitle);
        return button && host().tap(*button) && settleRoad();
    }
    // The address list the settlement's way to its addresses shows: the
    // phone's address change (a tap on the address box), the tablet's 地址管理.
    std::shared_ptr<kit::ViewController> openSettlementAddresses(TamvoOrderPayViewController& screen) {
        if (phone()) {
            auto& box = dynamic_cast<TamvoOrderPayViewController_iPhone&>(screen).addressLabel();
            // The box is a label: the screen's tap, not a control, takes the touch.
            host().tapAt(host::HeadlessHost::screenCenter(box));
            if (!settleRoad()) return nullptr;
        } else if (auto* manage = shownButton(TamvoOrderPayViewController_iPad::kManageTitle)) {
            if (!host().tap(*manage) || !settleRoad()) return nullptr;
        }
        auto navigation =
            std::dynamic_pointer_cast<kit::NavigationController>(screen.presentedViewController());
        return navigation ? navigation->topViewController() : nullptr;
    }
    // The 更多 tab, its stack back at its root.
    void showMoreTab() {
        tapTab("更多");
        settleRoad();
        backToTheHub();
    }
    void closeEverything() {
        while (root()->presentedViewController()) {
            auto top = root();
            while (top->presentedViewController()) top = top->presentedViewController();
            top->presentingViewController()->dismissViewControllerAnimated(false);
            host().advance(1);
        }
        while (visibleAlert()) pressAlertButton(0);
        settleRoad();
    }
};

// How the data is asked for again once the server answers.
enum class Again { reloadTap, renewedLogin };

// A list or form reached with the server stopped: the screen it shows in,
// and whether the data it could not load shows.
struct Reached {
    std::shared_ptr<kit::ViewController> screen;
    std::function<bool()> shows;
};

TEST_P(UnreachableServerRoadTest, EveryListAndFormSaysItCouldNotLoadAndLoadsOnceTheServerAnswers) {
    logIn(kDemoUser, kDemoPassword);
    for (const auto& line : pickCartGoods(1)) addToCart(line);

    // A row of 我的话机 tapped with the server stopped; the rows it shows.
    auto hubRow = [this](int row) -> Reached {
        showMoreTab();
        auto hub = openHub();
        if (!hub) return {};
        stopServer();
        if (!tapRow(hub->moreTableView(), row)) return {};
        auto screen = stack()->topViewController();
        return {screen, [this, screen] { return shownRows(*screen) > 0; }};
    };
    auto addresses = [this, hubRow]() -> Reached {
        auto reached = hubRow(2);
        auto list = std::dynamic_pointer_cast<TamvoAddressViewController>(reached.screen);
        if (!list) return {};
        EXPECT_TRUE(list->backImageView().isHidden()) << "no empty-list picture";
        return {list, [list] { return list->model().rows().size() == 2; }};
    };
    // The unpaid orders: the phone through the order menu's first row, the
    // tablet's hub row showing the lists at once.
    auto orders = [this]() -> Reached {
        showMoreTab();
        auto hub = openHub();
        if (!hub) return {};
        if (phone()) {
            if (!tapRow(hub->moreTableView(), TamvoMyPhoneViewController::kOrdersRow)) return {};
            auto menu = top<TamvoOrderViewController_iPhone>();
            if (!menu) return {};
            stopServer();
            if (!tapRow(menu->moreTableView(), 0)) return {};
        } else {
            stopServer();
            if (!tapRow(hub->moreTableView(), TamvoMyPhoneViewController::kOrdersRow)) return {};
        }
        auto screen = stack()->topViewController();
        return {screen, [this, screen] { return shownRows(*screen) > 0; }};
    };
    auto coupons = [hubRow] { return hubRow(4); };
    auto favourites = [hubRow] { return hubRow(5); };
    auto shipments = [this]() -> Reached {
        showMoreTab();
        stopServer();
        // The tablet's pane is built, and asks, as the page rebuilds its panes at a login.
        if (!phone()) base::NotificationCenter::defaultCenter().post("userLogin");
        auto screen = openShipments();
        if (!screen) return {};
        return {screen, [this, screen] { return shownRows(*screen) > 0; }};
    };
    // The cart tab, first shown with the server stopped.
    auto cart = [this]() -> Reached {
        stopServer();
        base::NotificationCenter::defaultCenter().post("AddNewItemToShopCartSuc");
        settleRoad();
        auto cart = testing_support::findController<TamvoShopCartViewController>(root());
        if (!cart || !host::HeadlessHost::isVisible(*cart->view())) return {};
        return {cart, [cart] { return !cart->model().isEmpty(); }};
    };
    // The settlement opened with the server stopped: its address box.
    auto settlementBox = [this]() -> Reached {
        auto cart = cartWithGoods();
        if (!cart) return {};
        stopServer();
        if (!settle(*cart)) return {};
        auto pay = settlement();
        if (!pay) return {};
        EXPECT_NE(addressBoxText(*pay), "") << "the address box says it could not load";
        EXPECT_TRUE(confirm());
        EXPECT_TRUE(visibleAlert());
        if (visibleAlert()) {
            EXPECT_EQ(visibleAlert()->message, TamvoOrderPayViewController::kAddressesUnknownMessage);
            pressAlertButton(0);
        }
        settleRoad();
        return {pay, [this, pay] {
                    const auto& address = pay->model().address();
                    // The phone's box reads "收货人：<name>", the tablet's the name alone.
                    return address && addressBoxText(*pay).empty() &&
                           (host().findByText(address->name()) ||
                            host().findByText("收货人：" + address->name()));
                }};
    };
    // The settlement's own address list (the phone's address change, the
    // tablet's 地址管理), opened with the server stopped.
    auto settlementList = [this]() -> Reached {
        auto cart = cartWithGoods();
        if (!cart || !settle(*cart)) return {};
        auto pay = settlement();
        if (!pay) return {};
        stopServer();
        auto screen = openSettlementAddresses(*pay);
        EXPECT_TRUE(screen) << "presented " << (pay->presentedViewController() ? "something" : "nothing");
        if (!screen) return {};
        return {screen, [this, screen] { return shownRows(*screen) == 2; }};
    };

    struct Case {
        const char* name;
        std::function<Reached()> reach;
        Again again;
    };
    const std::vector<Case> cases{
        {"购物车", cart, Again::reloadTap},
        {"收货地址管理", addresses, Again::reloadTap},
        {"收货地址管理", addresses, Again::renewedLogin},
        {"商品订单管理", orders, Again::reloadTap},
        {"商品订单管理", orders, Again::renewedLogin},
        {"我的消费券", coupons, Again::reloadTap},
        {"我的消费券", coupons, Again::renewedLogin},
        {"我的关注查询", favourites, Again::reloadTap},
        {"物流查询", shipments, Again::reloadTap},
        {"物流查询", shipments, Again::renewedLogin},
        {"订单结算", settlementBox, Again::reloadTap},
        {"订单结算", settlementBox, Again::renewedLogin},
        {"订单结算's addresses", settlementList, Again::reloadTap},
        {"订单结算's addresses", settlementList, Again::renewedLogin},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) +
                     (c.again == Again::reloadTap ? " / 重新加载" : " / a renewed login"));
        const auto reached = c.reach();
        if (!reached.screen) {
            ADD_FAILURE() << "not reached";
            startServer();
            closeEverything();
            continue;
        }
        auto* reload = shownButton(kReload, reached.screen->view().get());
        EXPECT_NE(reload, nullptr) << "重新加载 shows";
        EXPECT_FALSE(reached.shows()) << "nothing to show yet";
        EXPECT_TRUE(everyControlTappable());

        startServer();
        if (c.again == Again::reloadTap && reload) {
            EXPECT_TRUE(host().tap(*reload));
        } else {
            logIn(kDemoUser, kDemoPassword);
        }
        settleRoad();
        if (!reached.screen->view()->window()) {
            // The tablet's 更多 page rebuilds its panes at a login: the lists start afresh.
            EXPECT_FALSE(phone());
            EXPECT_EQ(shownButton(kReload), nullptr) << "nothing still reads as not loaded";
        } else {
            EXPECT_TRUE(reached.shows()) << "the data came";
            EXPECT_EQ(shownButton(kReload, reached.screen->view().get()), nullptr) << "重新加载 went";
        }
        closeEverything();
    }
}

TAMVO_BOTH_IDIOMS(UnreachableServerRoadTest);

}  // namespace

}  // namespace unreachable_server_road_test
