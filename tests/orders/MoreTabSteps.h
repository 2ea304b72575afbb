#pragma once
// The roads to the order screens as a member takes them, by taps from the
// root's 更多 tab: its 我的话机 hub (the phone pushes it, the tablet shows it
// in the page's first pane) and the hub's rows, 物流查询 beside it. On the
// tablet every screen stays in the page's pane, under the root's search bar
// and tab bar, where a person sees it. Every screen a step opens must take a
// tap at the centre of each control it shows.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kit/NavigationController.h"
#include "kit/TabBar.h"
#include "kit/TableView.h"
#include "member/TamvoCustomMoreButton.h"
#include "member/TamvoMoreMenu.h"
#include "member/TamvoMoreViewController.h"
#include "member/TamvoMoreViewController_iPad.h"
#include "member/TamvoMyPhoneViewController.h"
#include "orders/TamvoOrderListViewController.h"
#include "orders/TamvoOrderViewController_iPhone.h"
#include "orders/TamvoorderViewController_iPad.h"
#include "support/ScreenRoadTest.h"

namespace orders_steps {

class MoreTabRoadTest : public testing_support::ScreenRoadTest {
  protected:
    bool phone() const { return idiom() == kit::Idiom::Phone; }

    // Requests and pictures idle, a second passed, idle again.
    bool settleRoad() {
        if (!idle()) return false;
        host().advance(1);
        return idle();
    }
    // A tap on the tab of that title in the root's bar.
    bool tapTab(const std::string& title) {
        auto* bar = host().find<kit::TabBar>([](kit::TabBar& b) { return host::HeadlessHost::isVisible(b); });
        if (!bar) return false;
        for (const auto& item : bar->items())
            if (item->title() == title) return host().tap(*bar->buttonForItem(item.get()));
        return false;
    }
    // A tap on a table's row, scrolled into sight first.
    bool tapRow(kit::TableView& table, int row) {
        table.scrollToRowAtIndexPath(kit::IndexPath::forRow(row, 0), kit::TableViewScrollPosition::Top,
                                     false);
        host().settle();
        auto cell = table.cellForRowAtIndexPath(kit::IndexPath::forRow(row, 0));
        return cell && host().tap(*cell) && settleRoad();
    }

    // Checks the controls of the screen that just opened; passes `screen` on.
    template <class Screen>
    std::shared_ptr<Screen> reached(std::shared_ptr<Screen> screen, const char* what) {
        if (screen) {
            EXPECT_TRUE(everyControlTappable()) << "on " << what;
        }
        return screen;
    }

    // The 更多 page, its tab tapped.
    TamvoMoreViewController* morePage() {
        if (!page_) {
            if (!settleRoad() || !tapTab("更多") || !settleRoad()) return nullptr;
            page_ = testing_support::findController<TamvoMoreViewController>(root());
        }
        return page_.get();
    }
    // Where the page's screens are pushed: the phone's tab navigation, the tablet's hub pane.
    kit::NavigationController* stack() {
        if (!morePage()) return nullptr;
        if (phone()) return page_->navigationController();
        return dynamic_cast<kit::NavigationController*>(
            page_->childViewControllers()[std::size_t(TamvoMoreMenu::hubPane)].get());
    }
    template <class Screen>
    std::shared_ptr<Screen> top() {
        auto* navigation = stack();
        return navigation ? std::dynamic_pointer_cast<Screen>(navigation->topViewController()) : nullptr;
    }

    // 我的话机, its button tapped.
    std::shared_ptr<TamvoMyPhoneViewController> openHub() {
        auto* page = morePage();
        if (!page || !host().tap(page->hubButton(TamvoMoreMenu::hubButton)) || !settleRoad()) return nullptr;
        return reached(top<TamvoMyPhoneViewController>(), "我的话机");
    }
    // The screen a row of 我的话机 opens.
    std::shared_ptr<kit::ViewController> openHubRow(int row) {
        auto hub = openHub();
        if (!hub || !tapRow(hub->moreTableView(), row)) return nullptr;
        return reached(stack()->topViewController(), TamvoMyPhoneViewController::titles()[std::size_t(row)]);
    }
    // 物流查询 beside 我的话机: the phone pushes the list, the tablet shows its pane.
    std::shared_ptr<kit::ViewController> openShipments() {
        auto* page = morePage();
        if (!page || !host().tap(page->hubButton(TamvoMoreMenu::shipmentsButton)) || !settleRoad())
            return nullptr;
        if (phone()) return reached(page->navigationController()->topViewController(), "物流查询");
        auto& tablet = dynamic_cast<TamvoMoreViewController_iPad&>(*page);
        return reached(tablet.paneScreen(TamvoMoreMenu::shipmentsPane), "物流查询");
    }
    // The orders of `kind` (0 unpaid, 1 pre-orders, 2 history): the phone
    // through the order menu's row, the tablet by the list's tab.
    std::shared_ptr<TamvoOrderListViewController> openOrders(int kind) {
        auto screen = openHubRow(TamvoMyPhoneViewController::kOrdersRow);
        if (phone()) {
            auto menu = std::dynamic_pointer_cast<TamvoOrderViewController_iPhone>(screen);
            if (!menu || !tapRow(menu->moreTableView(), kind)) return nullptr;
            return reached(top<TamvoOrderListViewController>(), "the order list");
        }
        auto list = std::dynamic_pointer_cast<TamvoorderViewController_iPad>(screen);
        if (list && kind != 0 && !(host().tap(list->tab(kind)) && settleRoad())) return nullptr;
        return reached(list, "the order list");
    }
    // Back to the root of the page's stack.
    void backToTheHub() {
        if (auto* navigation = stack()) navigation->popToRootViewControllerAnimated(false);
        host().advance(1);
        settleRoad();
    }

  private:
    std::shared_ptr<TamvoMoreViewController> page_;
};

}  // namespace orders_steps
