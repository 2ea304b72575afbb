// What a login fills on the 更多 tab when the loads after it fail, on the
// sample server and both devices, in each way a server fails them (refused,
// closed before the work, an error page): the member panel shows nothing of
// her that reads as hers (no 0 points, no 用户名, no "--") and says what
// could not load with 重新加载; once the server answers any request again
// her name and points show, without her asking. And 我的话机 (pushed on the
// phone, the first pane on the tablet) whose order count could not load:
// its rows stand where they stand with the count and open their screens,
// the failure said where the badge stands.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "MoreTabRoad.h"
#include "kit/EventDispatcher.h"
#include "kit/Label.h"
#include "member/TamvoAddressViewController.h"
#include "member/TamvoMyPhoneViewController_iPhone.h"
#include "member/TamvoiPadMyPhoneCell.h"
#include "services/TamvoLoginManager.h"
#include "support/LoginLoadsFail.h"
#include "ui/TamvoMyPhoneCell.h"
#include "ui/TamvoNoNetworkMark.h"
#include "ui/TamvoNoNetworkView.h"

namespace member_panel_outages_road_test {

namespace {

using testing_support::LoadsFail;

// The seeded demo member.
constexpr const char* kDemoName = "演示会员";
constexpr const char* kDemoShopPoints = "320";
constexpr const char* kDemoForumPoints = "88";

class MemberPanelOutagesRoadTest : public testing_support::LoginLoadsFailRoad<member_test::MoreTabRoad> {
  protected:
    // The texts a person reads in the member panel (the name line and the points lines' view).
    std::vector<std::string> panelTexts() {
        std::vector<std::string> texts;
        auto* panel = page_->useNameLable().superview();
        for (auto* label : host().findAll<kit::Label>([&](kit::Label& label) {
                 return label.isDescendantOf(panel) && host::HeadlessHost::isVisible(label);
             }))
            texts.push_back(label->text());
        return texts;
    }
    // A default that would read as hers: no name, 0 points, the tablet's "用户名", "--".
    static bool readsAsADefault(const std::string& text) {
        return text == "0" || text == "用户名" || text == "用户名：" || text == "--";
    }
    bool showsHerData() {
        return page_->useNameLable().text() == (phone() ? std::string("用户名：") + kDemoName : kDemoName) &&
               page_->creditsLable1().text() == kDemoShopPoints &&
               page_->creditsLable2().text() == kDemoForumPoints && !page_->memberMark();
    }
    void backFromThePhonesHub() {
        if (!phone()) return;
        auto hub = topOf<TamvoMyPhoneViewController_iPhone>(stack());
        ASSERT_TRUE(hub && host().tap(hub->topBar()->backButton())) << "返回";
        settleRoad();
    }
};

TEST_P(MemberPanelOutagesRoadTest, ThePanelSaysWhatCouldNotLoadAndShowsHerDataOnceTheServerAnswers) {
    ASSERT_NO_FATAL_FAILURE(openMoreTab());
    for (const auto way : testing_support::kEveryWayLoadsFail) {
        SCOPED_TRACE(testing_support::nameOf(way));
        ASSERT_NO_FATAL_FAILURE(logInThenLoadsFail(way));
        settleRoad();
        for (const auto& text : panelTexts())
            EXPECT_FALSE(readsAsADefault(text)) << "reads as hers: " << text;
        EXPECT_TRUE(testing_support::saysItCouldNotLoad(page_->memberMark()));

        // The server answers again; she goes on to another hub screen (the
        // tablet's 物流查询, which could not load at the login, asks again as
        // it shows), whose load is answered: the panel fills without her
        // asking (on the phone while the hub covers the page).
        startServer();
        ASSERT_TRUE(tapHubButton(phone() ? TamvoMoreMenu::hubButton : TamvoMoreMenu::shipmentsButton));
        if (!phone()) {
            settleRoad();
            EXPECT_FALSE(member_test::tapTitled(host(), TamvoNoNetworkView::kReloadTitle,
                                                pane(TamvoMoreMenu::shipmentsPane).view().get()))
                << "物流查询 shown again still says it could not load";
        }
        EXPECT_TRUE(runUntil([&] { return showsHerData(); }))
            << page_->useNameLable().text() << " / " << page_->creditsLable1().text();
        ASSERT_NO_FATAL_FAILURE(backFromThePhonesHub());
        EXPECT_TRUE(showsHerData());
        EXPECT_TRUE(host::HeadlessHost::isVisible(page_->creditsLable1()));
        logOut();
        settleRoad();
    }
}

// 我的话机's rows, the hub button of the phone or the first pane of the tablet.
class HubRowsRoadTest : public MemberPanelOutagesRoadTest {
  protected:
    std::shared_ptr<TamvoMyPhoneViewController> openHub() {
        if (phone() && !tapHubButton(TamvoMoreMenu::hubButton)) return nullptr;
        return std::dynamic_pointer_cast<TamvoMyPhoneViewController>(stack().topViewController());
    }
    // Where each row stands on the screen.
    std::vector<gfx::Point> rowOrigins(TamvoMyPhoneViewController& hub) {
        std::vector<gfx::Point> origins;
        for (int row = 0; row < TamvoMyPhoneViewController::kRowCount; ++row) {
            auto cell = hub.moreTableView().cellForRowAtIndexPath({0, row});
            origins.push_back(cell ? host::HeadlessHost::screenPoint(*cell, {0, 0}) : gfx::Point{-1, -1});
        }
        return origins;
    }
    // Whether a tap at the middle of each row lands on that row.
    bool everyRowTakesItsTap(TamvoMyPhoneViewController& hub) {
        for (int row = 0; row < TamvoMyPhoneViewController::kRowCount; ++row) {
            auto cell = hub.moreTableView().cellForRowAtIndexPath({0, row});
            if (!cell || !host::HeadlessHost::isVisible(*cell)) return false;
            auto* hit = kit::EventDispatcher::hitTest(host::HeadlessHost::screenCenter(*cell));
            if (!hit || !hit->isDescendantOf(cell.get())) return false;
        }
        return true;
    }
    std::string ordersBadge(TamvoMyPhoneViewController& hub) {
        auto cell = hub.moreTableView().cellForRowAtIndexPath({0, TamvoMyPhoneViewController::kOrdersRow});
        if (auto* phoneCell = dynamic_cast<TamvoMyPhoneCell*>(cell.get())) return phoneCell->badgeText();
        if (auto* tabletCell = dynamic_cast<TamvoiPadMyPhoneCell*>(cell.get()))
            return tabletCell->badgeText();
        return "no row";
    }
    // The 重新加载 that shows inside the orders row, if one does.
    kit::Button* reloadOnTheOrdersRow(TamvoMyPhoneViewController& hub) {
        auto cell = hub.moreTableView().cellForRowAtIndexPath({0, TamvoMyPhoneViewController::kOrdersRow});
        return host().find<kit::Button>([&](kit::Button& button) {
            return cell && button.isDescendantOf(cell.get()) && host::HeadlessHost::isVisible(button) &&
                   button.currentTitle() == TamvoNoNetworkView::kReloadTitle;
        });
    }
};

TEST_P(HubRowsRoadTest, RowsStayWhereTheyStandWhenTheCountCannotLoadAndTheBadgesPlaceSaysIt) {
    ASSERT_NO_FATAL_FAILURE(openMoreTab());
    ASSERT_NO_FATAL_FAILURE(logInThenLoadsFail(LoadsFail::refused));
    settleRoad();
    auto hub = openHub();
    ASSERT_TRUE(hub);
    settleRoad();
    const auto failing = rowOrigins(*hub);
    EXPECT_TRUE(everyRowTakesItsTap(*hub)) << "a row cut off or under another view";
    auto* reload = reloadOnTheOrdersRow(*hub);
    ASSERT_TRUE(reload) << "the count that could not load is said on its row";
    EXPECT_TRUE(host::HeadlessHost::isVisible(*reload));
    EXPECT_EQ(ordersBadge(*hub), "") << "no count it could not read";

    // The rows work without the count: 收货地址管理 opens the book.
    ASSERT_TRUE(openHubRow("收货地址管理"));
    EXPECT_TRUE(topOf<TamvoAddressViewController>(stack()));
    stack().popToViewController(hub.get(), false);
    settleRoad();

    // The server answers again: 重新加载 on the row brings the count, and no row moved.
    startServer();
    reload = reloadOnTheOrdersRow(*hub);
    ASSERT_TRUE(reload && host().tap(*reload));
    settleRoad();
    EXPECT_FALSE(reloadOnTheOrdersRow(*hub));
    EXPECT_EQ(rowOrigins(*hub), failing) << "the rows moved when the count came";
    EXPECT_EQ(hub->readNum(), TamvoOrderCount::countIn(orderCounts()));
}

TAMVO_BOTH_IDIOMS(MemberPanelOutagesRoadTest);
TAMVO_BOTH_IDIOMS(HubRowsRoadTest);

}  // namespace

}  // namespace member_panel_outages_road_test
