// Every paged list of the program at its end, both devices, as the demo
// member: each registered screen opened where a person sees it; each that
// shows a paged list table is paged to its last page, then a finger pulls it
// up past its end. The pull-up view says there is nothing more (or shows
// nothing, the list shorter than its view), no spinner turns, nothing is
// asked of the server and the table is not left loading.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "host/HeadlessHost.h"
#include "kit/ActivityIndicator.h"
#include "kit/Label.h"
#include "kit/ViewController.h"
#include "net/HttpClient.h"
#include "support/ScreenWalkTest.h"
#include "ui/ProgressHUD.h"
#include "ui/UITableViewPull.h"

namespace paged_list_end_walk_test {

namespace {

class PagedListEndWalkTest : public testing_support::ScreenWalkTest {
  protected:
    // What the server was asked but pictures (rows scrolled into sight fetch theirs).
    std::size_t asksButPictures() const {
        std::size_t asks = 0;
        for (const auto& record : serverRequests())
            asks += record.path.find("/pictures/") == std::string::npos;
        return asks;
    }
    // The paged tables a person sees on `screen`.
    std::vector<UITableViewPull*> pagedTables(kit::ViewController& screen) {
        return host().findAll<UITableViewPull>([&](UITableViewPull& table) {
            return host::HeadlessHost::isVisible(table) && table.isDescendantOf(screen.view().get()) &&
                   table.pullDelegate();
        });
    }
    // Asks the next page as a pull-up does, until the list knows its last page is in.
    bool pageToTheEnd(UITableViewPull& table) {
        for (int page = 0; page < 12; ++page) {
            auto owner = table.pullDelegate();
            if (!owner) return false;
            if (!owner->tableViewHasNextPage()) return true;
            owner->tableViewNeedLoadNextPageData();
            host().advance(1);
            if (!idle()) return false;
            table.doneLoadingTableViewData();
        }
        return false;
    }
};

TEST_P(PagedListEndWalkTest, EveryPagedListAtItsEndSaysNothingMoreAndAsksNothing) {
    logIn(kDemoUser, kDemoPassword);
    const std::string nothingMore = PullRefreshView::kNothingMoreText;
    std::set<std::string> withPagedList;
    for (const auto& name : walkedScreens()) {
        if (unopenable(idiom()).count(name)) continue;
        auto screen = openWhereShown(name);
        if (!screen) continue;  // openWhereShown said why
        for (auto* table : pagedTables(*screen)) {
            withPagedList.insert(name);
            ASSERT_TRUE(pageToTheEnd(*table)) << name << ": its last page never came";
            table->setContentOffset(table->maximumContentOffset());
            host().settle();
            const auto asked = asksButPictures();
            const gfx::Point middle = host::HeadlessHost::screenCenter(*table);
            host().drag({middle.x, middle.y + 100}, {middle.x, middle.y - 100}, 0.5, 20);
            bool spun = false;
            std::vector<std::string> texts;
            for (int frame = 0; frame < 120; ++frame) {
                const auto& footer = *table->footerView();
                spun = spun ||
                       (footer.spinner().isAnimating() && host::HeadlessHost::isVisible(footer.spinner()));
                const auto& words = footer.statusLabel();
                const double at = host::HeadlessHost::screenCenter(words).y;
                const double top = host::HeadlessHost::screenPoint(*table, table->contentOffset()).y;
                if (host::HeadlessHost::isVisible(words) && at > top &&
                    at < top + table->bounds().size.height && (texts.empty() || texts.back() != words.text()))
                    texts.push_back(words.text());
                host().advance(1.0 / 60);
            }
            ASSERT_TRUE(idle());
            EXPECT_FALSE(spun) << name;
            EXPECT_FALSE(table->reloading()) << name;
            EXPECT_EQ(asksButPictures(), asked) << name << " asked for a page past its last";
            const bool fills = table->contentSize().height > table->bounds().size.height;
            EXPECT_EQ(texts, fills ? std::vector<std::string>{nothingMore} : std::vector<std::string>{})
                << name;
        }
        screen.reset();
        backToTheTabs();
    }
    // The walk reached the lists that page (each idiom's twin of these).
    for (const char* expected : {"TamvoPostContentViewController", "TamvoForumViewController",
                                 "TamvoCollectListVC", "TamvoPostVC", "TamvoMsgCenter", "TamvoGoodsComment",
                                 "TamvoDiscountPack", "TamvoShowOrderList", "TamvoHDDetailVC"}) {
        bool found = false;
        for (const auto& name : withPagedList) found = found || name.rfind(expected, 0) == 0;
        EXPECT_TRUE(found) << expected << " among " << testing::PrintToString(withPagedList);
    }
}

// Every paged list pulled down by a finger while the server hangs: the
// pull's header says 加载中... with its own spinner, and that is the one
// wait on the screen: no HUD spinner over the list it refreshes.
TEST_P(PagedListEndWalkTest, APullOverAHungServerShowsItsHeaderAsTheOneWait) {
    logIn(kDemoUser, kDemoPassword);
    std::set<std::string> pulled;
    for (const auto& name : walkedScreens()) {
        if (unopenable(idiom()).count(name)) continue;
        auto screen = openWhereShown(name);
        if (!screen) continue;  // openWhereShown said why
        for (auto* table : pagedTables(*screen)) {
            pulled.insert(name);
            ASSERT_TRUE(idle());
            table->setContentOffset({0, 0});
            host().settle();
            hangServer();
            const gfx::Point top = host::HeadlessHost::screenPoint(*table, {table->bounds().midX(), 0});
            host().drag({top.x, top.y + 20}, {top.x, top.y + 200}, 0.5, 20);
            host().advance(1);
            const auto& header = *table->headerView();
            EXPECT_EQ(header.state(), PullRefreshView::State::Loading) << name;
            EXPECT_TRUE(host::HeadlessHost::isVisible(header.statusLabel())) << name;
            EXPECT_EQ(header.statusLabel().text(), "加载中...") << name;
            EXPECT_TRUE(ProgressHUD::spinnerBoxes().empty())
                << name << ": a HUD spinner over the pulled list";
            net::HttpClient::timeOutEveryRequest();
            ASSERT_TRUE(runUntil([] { return net::HttpClient::requestsUnderWay() == 0; }));
            startServer();
            host().advance(2);
            ASSERT_TRUE(idle());
        }
        screen.reset();
        backToTheTabs();
    }
    EXPECT_GE(pulled.size(), 6u) << testing::PrintToString(pulled);
}

TAMVO_BOTH_IDIOMS(PagedListEndWalkTest);

}  // namespace

}  // namespace paged_list_end_walk_test
