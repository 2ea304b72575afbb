#pragma once
// What the roads through the 更多 tab share: the running program on the
// seeded sample server, reached as a person reaches it: a tap on the tab,
// on a hub button, on a row by the text it shows. On the tablet the hub is
// the first pane of the page; on the phone 我的话机 pushes it.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host/HeadlessHost.h"
#include "kit/NavigationController.h"
#include "kit/TabBar.h"
#include "kit/TableView.h"
#include "kit/TableViewCell.h"
#include "member/TamvoCustomMoreButton.h"
#include "member/TamvoMoreViewController_iPad.h"
#include "member/TamvoMoreViewController_iPhone.h"
#include "member/TamvoMyPhoneViewController.h"
#include "support/ScreenRoadTest.h"
#include "support/ScreenWindow.h"
#include "support/TextTaps.h"

namespace member_test {

class MoreTabRoad : public testing_support::ScreenRoadTest {
  protected:
    bool phone() const { return idiom() == kit::Idiom::Phone; }
    void settleRoad() {
        ASSERT_TRUE(idle());
        host().advance(1);
        ASSERT_TRUE(idle());
    }
    // A tap on a tab of the root's bar.
    bool tapTab(const std::string& text) {
        auto* bar = host().find<kit::TabBar>([](kit::TabBar& b) { return host::HeadlessHost::isVisible(b); });
        if (!bar) return false;
        for (const auto& item : bar->items())
            if (item->title() == text) return host().tap(*bar->buttonForItem(item.get()));
        return false;
    }
    void openMoreTab() {
        // The start's spinner goes first.
        settleRoad();
        ASSERT_TRUE(tapTab("更多"));
        settleRoad();
        page_ = testing_support::findController<TamvoMoreViewController>(root());
        ASSERT_TRUE(page_);
        ASSERT_TRUE(host::HeadlessHost::isVisible(*page_->view()));
    }
    TamvoMoreViewController_iPad& tablet() { return dynamic_cast<TamvoMoreViewController_iPad&>(*page_); }
    // The navigation the hub's rows push onto: the tab's on the phone, the hub pane's on the tablet.
    kit::NavigationController& stack() {
        if (phone()) return *page_->navigationController();
        return pane(TamvoMoreMenu::hubPane);
    }
    kit::NavigationController& pane(int index) {
        return dynamic_cast<kit::NavigationController&>(*tablet().childViewControllers()[size_t(index)]);
    }
    // A tap on a hub button of the page, as a person finds it.
    bool tapHubButton(int button) {
        if (!host().tap(page_->hubButton(button))) return false;
        settleRoad();
        return true;
    }
    // Opens the hub (the phone pushes it) and taps its row titled `title`.
    bool openHubRow(const std::string& title) {
        if (phone() && !std::dynamic_pointer_cast<TamvoMyPhoneViewController>(stack().topViewController()) &&
            !tapHubButton(TamvoMoreMenu::hubButton))
            return false;
        auto hub = std::dynamic_pointer_cast<TamvoMyPhoneViewController>(stack().topViewController());
        if (!hub) return false;
        for (int row = 0; row < TamvoMyPhoneViewController::kRowCount; ++row) {
            if (TamvoMyPhoneViewController::titles()[size_t(row)] != title) continue;
            // A person scrolls to a row that the no-network view pushed down.
            hub->moreTableView().scrollToRowAtIndexPath({0, row}, kit::TableViewScrollPosition::None, false);
            host().settle();
            auto cell = hub->moreTableView().cellForRowAtIndexPath({0, row});
            if (!cell || !host().tap(*cell)) return false;
            settleRoad();
            return true;
        }
        return false;
    }
    // The screen on top of the navigation `screen` is in.
    template <class Screen>
    std::shared_ptr<Screen> topOf(kit::NavigationController& navigation) {
        return std::dynamic_pointer_cast<Screen>(navigation.topViewController());
    }

    std::shared_ptr<TamvoMoreViewController> page_;
};

}  // namespace member_test
