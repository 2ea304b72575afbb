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
#include "account/TamvoPersonViewController.h"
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
#include "member/TamvoFeedbackViewController.h"
#include "member/TamvoMyPhoneViewController.h"
#include "member/TamvoStoreMapViewController.h"
#include "orders/TamvoLogistViewController.h"
#include "services/TamvoAddressItem.h"
#include "support/FormSight.h"
#include "support/TapOutcome.h"
#include "support/TextTaps.h"
#include "sys/LocationSource.h"
#include "ui/TamvoMyPhoneCell.h"
#include "ui/TamvoNoNetworkView.h"

namespace unreachable_server_road_test {

namespace {

constexpr const char* kReload = TamvoNoNetworkView::kReloadTitle;

class UnreachableServerRoadTest : public orders_steps::MoreTabRoadTest {
  protected:
    void SetUp() override {
        MoreTabRoadTest::SetUp();
        // Beside the sample server's stores.
        sys::LocationSource::shared().setPosition({39.93, 116.42});
    }
    void TearDown() override {
        sys::LocationSource::shared().reset();
        MoreTabRoadTest::TearDown();
    }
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
    // The settlement's address box while it says it could not load, and what it says.
    kit::Label* addressBoxLabel(TamvoOrderPayViewController& screen) {
        return host().find<kit::Label>([&](kit::Label& l) {
            return l.isDescendantOf(screen.view().get()) && host::HeadlessHost::isVisible(l) &&
                   l.text().find(TamvoOrderPayViewController::kAddressesUnknownText) != std::string::npos;
        });
    }
    std::string addressBoxText(TamvoOrderPayViewController& screen) {
        auto* label = addressBoxLabel(screen);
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

// The tablet's profile that could not load shows in the 更多 page's pane:
// the 更多 tab tapped again leads back to the hub, as a phone tab returns
// to its first screen.
TEST_P(UnreachableServerRoadTest, TheMoreTabTappedAgainLeavesAProfileThatCouldNotLoad) {
    if (phone()) GTEST_SKIP() << "the phone's 更多 tab returns its stack to the page (the kit's tab rule)";
    logIn(kDemoUser, kDemoPassword);
    showMoreTab();
    auto hub = openHub();
    ASSERT_TRUE(hub);
    stopServer();
    ASSERT_TRUE(tapRow(hub->moreTableView(), TamvoMyPhoneViewController::kProfileRow));
    settleRoad();
    auto person = testing_support::findController<TamvoPersonViewController>(root());
    ASSERT_TRUE(person);
    ASSERT_NE(shownButton(kReload, person->view().get()), nullptr) << "the profile says it could not load";

    tapTab("更多");
    settleRoad();
    EXPECT_FALSE(host::HeadlessHost::isVisible(*person->view())) << "the profile still shows";
    EXPECT_TRUE(host::HeadlessHost::isVisible(*hub->view())) << "the hub shows again";
    startServer();
}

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
    // 个人资料管理: nothing of the form (its defaults) reads as the member's.
    auto profile = [this, hubRow]() -> Reached {
        hubRow(TamvoMyPhoneViewController::kProfileRow);
        auto person = testing_support::findController<TamvoPersonViewController>(root());
        if (!person) return {};
        EXPECT_FALSE(host::HeadlessHost::isVisible(person->sexLable())) << "no sex the member did not give";
        EXPECT_FALSE(host::HeadlessHost::isVisible(person->addressLable())) << "no region of hers";
        EXPECT_FALSE(host::HeadlessHost::isVisible(person->idTextField())) << "no empty nick name";
        // The tablet's 取消 hides with the form's header: 返回 leads out in its place.
        if (!phone()) EXPECT_NE(shownButton("返回", person->view().get()), nullptr) << "a way out shows";
        return {person, [person] {
                    return person->isProfileLoaded() &&
                           host::HeadlessHost::isVisible(person->idTextField()) &&
                           !person->idTextField().text().empty();
                }};
    };
    // 身边话机查询: no map reads as one without stores.
    auto stores = [hubRow]() -> Reached {
        auto map = std::dynamic_pointer_cast<TamvoStoreMapViewController>(hubRow(3).screen);
        if (!map) return {};
        EXPECT_FALSE(host::HeadlessHost::isVisible(map->mymapkit())) << "no map without its stores";
        return {map, [map] {
                    return !map->model().stores().empty() && host::HeadlessHost::isVisible(map->mymapkit());
                }};
    };
    // A shipment's route, its row tapped in 物流查询 with the server stopped.
    auto route = [this]() -> Reached {
        showMoreTab();
        auto list = openShipments();
        if (!list) return {};
        auto* table = host().find<kit::TableView>([&](kit::TableView& t) {
            return t.isDescendantOf(list->view().get()) && host::HeadlessHost::isVisible(t);
        });
        stopServer();
        if (!table || !tapRow(*table, 0)) return {};
        auto screen = testing_support::findController<TamvoLogistViewController>(root());
        if (!screen) return {};
        EXPECT_FALSE(host::HeadlessHost::isVisible(screen->emptyImage())) << "no empty-truck picture";
        return {screen, [screen] { return !screen->rows().empty(); }};
    };
    // The phone's order menu: counts it could not read are not shown as none.
    auto orderMenu = [this]() -> Reached {
        showMoreTab();
        auto hub = openHub();
        if (!hub) return {};
        stopServer();
        if (!tapRow(hub->moreTableView(), TamvoMyPhoneViewController::kOrdersRow)) return {};
        auto menu = top<TamvoOrderViewController_iPhone>();
        if (!menu) return {};
        return {menu, [menu] { return menu->readNum1() > 0; }};
    };
    // 我的话机's order count: one it could not read is not shown as none
    // (the tablet's hub stands in its pane, so its count is asked anew).
    auto hubCount = [this]() -> Reached {
        showMoreTab();
        stopServer();
        auto hub = openHub();
        if (!hub) return {};
        if (!phone()) {
            base::NotificationCenter::defaultCenter().post("orderNumChange");
            settleRoad();
        }
        EXPECT_EQ(hub->readNum(), TamvoMyPhoneCell::kNoBadge) << "no count it could not read";
        return {hub, [hub] { return hub->readNum() > 0; }};
    };
    // The cart's lines asked again with the server stopped: those last shown may be stale.
    auto staleCart = [this]() -> Reached {
        auto cart = cartWithGoods();
        if (!cart || cart->model().isEmpty()) return {};
        stopServer();
        base::NotificationCenter::defaultCenter().post("reloadShopChart");
        settleRoad();
        EXPECT_TRUE(cart->model().isEmpty()) << "no line the cart may no longer hold";
        return {cart, [cart] { return !cart->model().isEmpty(); }};
    };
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
        // What it says stands clear of the 重新加载 beside or under it.
        auto* said = addressBoxLabel(*pay);
        auto* reload = shownButton(kReload, pay->view().get());
        EXPECT_TRUE(reload);
        if (said && reload)
            EXPECT_FALSE(testing_support::onScreen(*said).intersects(testing_support::onScreen(*reload)));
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
    std::vector<Case> cases{
        {"购物车", cart, Again::reloadTap},
        {"购物车 with lines", staleCart, Again::reloadTap},
        {"个人资料管理", profile, Again::reloadTap},
        {"个人资料管理", profile, Again::renewedLogin},
        {"身边话机查询", stores, Again::reloadTap},
        {"物流查询 → a shipment", route, Again::reloadTap},
        {"我的话机", hubCount, Again::reloadTap},
        {"我的话机", hubCount, Again::renewedLogin},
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
    if (phone()) {
        cases.push_back({"商品订单", orderMenu, Again::reloadTap});
        cases.push_back({"商品订单", orderMenu, Again::renewedLogin});
    }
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

// 用户反馈's 发表 with the server stopped says the text did not go and keeps
// it; with the server answering, the same 发表 sends it.
TEST_P(UnreachableServerRoadTest, FeedbackThatCouldNotBeSentSaysSoAndGoesOnceTheServerAnswers) {
    logIn(kDemoUser, kDemoPassword);
    showMoreTab();
    auto* page = morePage();
    ASSERT_TRUE(page);
    ASSERT_TRUE(host().tap(page->hubButton(TamvoMoreMenu::feedbackButton)));
    settleRoad();
    auto feedback = testing_support::findController<TamvoFeedbackViewController>(root());
    ASSERT_TRUE(feedback);
    ASSERT_TRUE(host().tap(feedback->mainTextView()));
    ASSERT_TRUE(host().typeText("送货很快"));
    stopServer();
    auto* send = shownButton("发表", feedback->view().get());
    ASSERT_NE(send, nullptr);
    ASSERT_TRUE(host().tap(*send));
    host().settle();
    idle();
    const auto words = tap_outcome::wordsShown();
    EXPECT_TRUE(tap_outcome::saysNotDone(words)) << "a text that did not go is said so: " << words;
    settleRoad();
    EXPECT_EQ(feedback->mainTextView().text(), "送货很快") << "kept for another try";

    startServer();
    ASSERT_TRUE(host().tap(*send));
    settleRoad();
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message, "发表成功");
}

TAMVO_BOTH_IDIOMS(UnreachableServerRoadTest);

}  // namespace

}  // namespace unreachable_server_road_test
