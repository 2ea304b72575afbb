/*
 * Tests a table view that loads fresh data on a pull down and the next page on a pull up, driven
 * by real drags in a headless window. PagedList serves the rows, hands the table's scroll and
 * end-of-drag callbacks back to it, and counts the two load requests. Each test lays out the
 * table, drags it with `pull` or jumps to the end with `showLastRow`, and lets time pass. It then
 * checks the load counts, the views' state, texts and frames, and the table's insets and offsets.
 * A load lasts until `doneLoadingTableViewData` is called; while it lasts, further pulls start
 * nothing.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "WindowTest.h"
#include "host/HeadlessHost.h"
#include "kit/ActivityIndicator.h"
#include "kit/ImageView.h"
#include "kit/Label.h"
#include "kit/Window.h"
#include "ui/UITableViewPull.h"

namespace pull_table_test {

namespace {

using State = PullRefreshView::State;

// A paged list as the screens write one: it serves the rows, forwards its
// scroll callbacks and hears the two pulls.
class PagedList : public PullRefreshDelegate, public kit::TableViewDataSource, public kit::TableViewDelegate {
  public:
    // Held weakly; the callbacks lock it and use it unchecked, so they assume the table is alive
    // while it calls them.
    std::weak_ptr<UITableViewPull> table;
    int rows = 20;
    int newDataCalls = 0;
    int nextPageCalls = 0;
    // Ends the load inside the pull (no more pages, or a request that failed at once).
    bool endsAtOnce = false;
    bool hasNextPage = true;
    // Pull-down texts seen while the finger moved.
    std::vector<std::string> headerTexts;

    // With `endsAtOnce` set, the load ends before the pull's own callback returns, which the table
    // must cope with.
    void tableViewNeedLoadNewData() override {
        ++newDataCalls;
        if (endsAtOnce) table.lock()->doneLoadingTableViewData();
    }
    void tableViewNeedLoadNextPageData() override {
        ++nextPageCalls;
        if (endsAtOnce) table.lock()->doneLoadingTableViewData();
    }
    bool tableViewHasNextPage() override { return hasNextPage; }
    int numberOfRowsInSection(kit::TableView&, int) override { return rows; }
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override {
        auto cell = tableView.dequeueReusableCellWithIdentifier("row");
        if (!cell) cell = std::make_shared<kit::TableViewCell>(kit::TableViewCellStyle::Default, "row");
        cell->textLabel().setText("商品 " + std::to_string(indexPath.row + 1));
        return cell;
    }
    // The table reacts to scrolling only through this forwarding, so without it no pull would ever
    // trigger. A text is recorded only when it differs from the last one, so `headerTexts` holds
    // each change once, in order.
    void scrollViewDidScroll(kit::ScrollView&) override {
        auto t = table.lock();
        t->tableViewDidScroll();
        if (t->headerView() && t->isDragging()) {
            const auto& text = t->headerView()->statusLabel().text();
            if (headerTexts.empty() || headerTexts.back() != text) headerTexts.push_back(text);
        }
    }
    // Releasing the finger is what starts a load, so the table must hear the end of every drag.
    void scrollViewDidEndDragging(kit::ScrollView&, bool) override {
        table.lock()->tableViewDidEndDragging();
    }
};

// Builds today's date at the given local time. `tm_isdst = -1` lets `mktime` decide daylight
// saving itself.
std::time_t todayAt(int hour, int minute) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = 0;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

class PullTableTest : public testing_support::WindowTest {
  protected:
    static constexpr double kTableHeight = 400;

    void SetUp() override {
        WindowTest::SetUp();
        // The rows are 44 high, so 20 rows make 880 points of content in a table 400 high: enough
        // to scroll, and the footer sits at y 880.
        table_ = std::make_shared<UITableViewPull>(gfx::Rect{0, 20, 320, kTableHeight});
        list_ = std::make_shared<PagedList>();
        list_->table = table_;
        table_->setDataSource(list_);
        table_->setDelegate(list_);
        table_->setPullDelegate(list_);
        // The table takes the clock from `now_`, so the last-updated line can be checked against a
        // fixed time.
        table_->setDateSource([this] { return now_; });
        window_->addSubview(table_);
        host_->settle();
    }
    void TearDown() override {
        // Drops the fixture's reference before the base class tears down the window and host.
        table_.reset();
        WindowTest::TearDown();
    }
    // A finger on the table moving `dy` points down (negative: up), then let go.
    void pull(double dy) {
        // Starts in the middle of the visible table (200 of 400 points below the current offset)
        // so every drag has room, wherever the table is scrolled.
        const gfx::Point from =
            host::HeadlessHost::screenPoint(*table_, {160, table_->contentOffset().y + 200});
        host_->drag(from, {from.x, from.y + dy}, 0.5, 20);
        host_->settle();
    }
    void showLastRow() {
        table_->setContentOffset(table_->maximumContentOffset());
        host_->settle();
    }

    std::shared_ptr<UITableViewPull> table_;
    std::shared_ptr<PagedList> list_;
    // 15:07 appears as 03:07 in the last-updated line, because that line uses the twelve-hour
    // clock.
    std::time_t now_ = todayAt(15, 7);
};

TEST_F(PullTableTest, PullViewsAppearWithTheFirstReloadAroundTheContent) {
    // Before the first `reloadData` there are no pull views, so a long pull below loads nothing.
    EXPECT_FALSE(table_->headerView());
    EXPECT_FALSE(table_->footerView());
    pull(220);
    EXPECT_EQ(list_->newDataCalls, 0);
    EXPECT_FALSE(table_->reloading());

    table_->reloadData();
    host_->settle();
    ASSERT_TRUE(table_->headerView() && table_->footerView());
    // The header is 300 high and sits just above the content. The footer sits right under the last
    // row, at 20 × 44 = 880.
    EXPECT_EQ(table_->headerView()->frame(), (gfx::Rect{0, -300, 320, 300}));
    EXPECT_EQ(table_->footerView()->frame(), (gfx::Rect{0, 20 * 44.0, 320, 300}));
    // The footer shows here because 880 points of content are more than the 400-point table.
    EXPECT_FALSE(table_->footerView()->isHidden());
    EXPECT_EQ(table_->headerView()->statusLabel().text(), "下拉即可刷新");
    EXPECT_EQ(table_->footerView()->statusLabel().text(), "上拉即可更新");
    EXPECT_EQ(table_->headerView()->lastUpdatedLabel().text(), "最后更新:今天 03:07");

    // The views follow the table's width.
    table_->setFrame({0, 20, 480, kTableHeight});
    host_->settle();
    EXPECT_EQ(table_->headerView()->frame().size.width, 480);
    EXPECT_EQ(table_->footerView()->frame().size.width, 480);
}

struct PullDownCase {
    const char* name;
    double fingerMove;
    bool refreshes;
};

// Runs the same pull-down test at a short distance and a long one; `refreshes` says whether the
// pull must pass the trigger.
class PullDownTest : public PullTableTest, public testing::WithParamInterface<PullDownCase> {};

TEST_P(PullDownTest, ReleasingPastTheTriggerReloadsFromTheFirstPage) {
    table_->reloadData();
    host_->settle();
    pull(GetParam().fingerMove);
    const auto& header = *table_->headerView();
    EXPECT_EQ(list_->newDataCalls, GetParam().refreshes ? 1 : 0);
    EXPECT_EQ(list_->nextPageCalls, 0);
    EXPECT_EQ(table_->reloading(), GetParam().refreshes);
    // The header shows this text only while the pull is past the trigger, so seeing it must match
    // whether a refresh happened.
    const bool sawPulling = std::find(list_->headerTexts.begin(), list_->headerTexts.end(),
                                      "松开后立即刷新") != list_->headerTexts.end();
    EXPECT_EQ(sawPulling, GetParam().refreshes);
    if (!GetParam().refreshes) {
        EXPECT_EQ(header.state(), State::Normal);
        // A short pull springs back to the top once the finger is gone.
        advance(1);
        EXPECT_EQ(table_->contentOffset().y, 0);
        return;
    }
    EXPECT_EQ(header.state(), State::Loading);
    EXPECT_EQ(header.statusLabel().text(), "加载中...");
    EXPECT_TRUE(header.spinner().isAnimating());
    EXPECT_TRUE(header.arrow().isHidden());
    advance(1);
    // Held open above the first row while the list loads.
    EXPECT_EQ(table_->contentInset().top, PullRefreshView::kPullDownLoadingInset);
    EXPECT_EQ(table_->contentOffset().y, -PullRefreshView::kPullDownLoadingInset);
}

INSTANTIATE_TEST_SUITE_P(Distances, PullDownTest,
                         testing::Values(PullDownCase{"ShortOfTheTrigger", 60, false},
                                         PullDownCase{"PastTheTrigger", 220, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PullTableTest, LoadingBlocksFurtherPullsUntilDoneThenCloses) {
    table_->reloadData();
    host_->settle();
    pull(220);
    advance(1);
    ASSERT_EQ(list_->newDataCalls, 1);

    // While loading, a second pull down and a pull up at the end must both be ignored.
    pull(220);
    showLastRow();
    pull(-220);
    EXPECT_EQ(list_->newDataCalls, 1);
    EXPECT_EQ(list_->nextPageCalls, 0);

    // The reply arrives a while later: rows replaced, table reloaded, loading ended.
    now_ = todayAt(21, 45);
    table_->setContentOffset({0, 0});
    list_->rows = 10;
    table_->reloadData();
    table_->doneLoadingTableViewData();
    EXPECT_FALSE(table_->reloading());
    EXPECT_EQ(table_->headerView()->state(), State::Normal);
    EXPECT_EQ(table_->headerView()->statusLabel().text(), "下拉即可刷新");
    EXPECT_EQ(table_->headerView()->lastUpdatedLabel().text(), "最后更新:今天 09:45");
    EXPECT_FALSE(table_->headerView()->spinner().isAnimating());
    // The inset is released by an animation, so the header only closes after `kCloseDuration`.
    advance(PullRefreshView::kCloseDuration);
    EXPECT_EQ(table_->contentInset(), gfx::EdgeInsets{});

    // Once loading has ended, a pull works again.
    pull(220);
    EXPECT_EQ(list_->newDataCalls, 2);
}

TEST_F(PullTableTest, PullingUpAtTheEndLoadsTheNextPage) {
    table_->reloadData();
    showLastRow();
    pull(-220);
    EXPECT_EQ(list_->nextPageCalls, 1);
    EXPECT_EQ(list_->newDataCalls, 0);
    EXPECT_TRUE(table_->reloading());
    const auto& footer = *table_->footerView();
    EXPECT_EQ(footer.state(), State::Loading);
    EXPECT_EQ(footer.statusLabel().text(), "加载中...");
    advance(1);
    // While the next page loads, the footer is kept open by a bottom inset equal to the pull-up
    // trigger.
    EXPECT_EQ(table_->contentInset().bottom, PullRefreshView::kPullUpTrigger);

    // The next page came: the pull-up view moves below the new last row.
    list_->rows = 40;
    table_->reloadData();
    table_->doneLoadingTableViewData();
    // After the reload the footer moves under the new content: 40 rows × 44 = 1760.
    EXPECT_EQ(table_->footerView()->frame().origin.y, 40 * 44.0);
    EXPECT_EQ(footer.state(), State::Normal);

    // A small pull up at the end of the new content loads nothing.
    advance(1);
    showLastRow();
    // A 60-point pull is short of the trigger, so no request is made.
    pull(-60);
    EXPECT_EQ(list_->nextPageCalls, 1);
}

TEST_F(PullTableTest, ShortListAsksForTheNextPageAtTheEndOfAnyDragButAPullDown) {
    // 3 rows × 44 = 132 points, which is shorter than the 400-point table, so the footer is
    // hidden.
    list_->rows = 3;
    table_->reloadData();
    host_->settle();
    EXPECT_TRUE(table_->footerView()->isHidden());

    // With a short list, even a 20-point drag down asks for the next page when it ends.
    pull(20);
    EXPECT_EQ(list_->nextPageCalls, 1);
    table_->doneLoadingTableViewData();
    advance(1);

    // A long pull down still refreshes from the first page and does not ask for another page.
    pull(220);
    EXPECT_EQ(list_->newDataCalls, 1);
    EXPECT_EQ(list_->nextPageCalls, 1);
}

// A list with no more pages (or whose request failed at once) ends the load
// inside the pull itself; the table is not left loading.
TEST_F(PullTableTest, LoadEndedInsideThePullLeavesTheTableFree) {
    list_->endsAtOnce = true;
    table_->reloadData();
    showLastRow();
    pull(-220);
    EXPECT_EQ(list_->nextPageCalls, 1);
    EXPECT_FALSE(table_->reloading());
    EXPECT_EQ(table_->footerView()->state(), State::Normal);
    advance(1);
    EXPECT_EQ(table_->contentInset(), gfx::EdgeInsets{});

    // The table is free again, so each new pull makes a new request.
    pull(-220);
    EXPECT_EQ(list_->nextPageCalls, 2);
    advance(1);
    table_->setContentOffset({0, 0});
    pull(220);
    EXPECT_EQ(list_->newDataCalls, 1);
    EXPECT_FALSE(table_->reloading());
}

// Once the last page is in, the pull-up view says so where it shows, and a
// pull-up past the end starts nothing: no spinner, no inset, no call.
TEST_F(PullTableTest, OnceTheLastPageIsInThePullUpViewSaysSoAndLoadsNothing) {
    // Counts the spinner as shown if it is animating or visible on screen.
    const auto spinnerShows = [this] {
        const auto& spinner = table_->footerView()->spinner();
        return spinner.isAnimating() || host::HeadlessHost::isVisible(spinner);
    };
    // The last page came in answer to a pull-up: the load ends on "nothing more".
    table_->reloadData();
    showLastRow();
    pull(-220);
    ASSERT_EQ(list_->nextPageCalls, 1);
    // With `hasNextPage` false, ending the load leaves the footer on `kNothingMoreText`.
    list_->rows = 25;
    list_->hasNextPage = false;
    table_->reloadData();
    table_->doneLoadingTableViewData();
    advance(1);
    const auto& footer = *table_->footerView();
    EXPECT_EQ(footer.state(), State::Normal);
    EXPECT_EQ(footer.statusLabel().text(), PullRefreshView::kNothingMoreText);
    EXPECT_FALSE(spinnerShows());
    EXPECT_FALSE(host::HeadlessHost::isVisible(footer.arrow()));
    showLastRow();
    EXPECT_TRUE(host::HeadlessHost::isVisible(footer.statusLabel())) << "the words show under the last row";

    // Three drags that would otherwise ask for a page: a long pull at the end, a short one, and a
    // list shorter than the table dragged up.
    struct Case {
        const char* name;
        int rows;
        double pull;
    };
    for (const Case& c : {Case{"pulled up past the end", 25, -220}, Case{"a short pull at the end", 25, -60},
                          Case{"a list shorter than the table, dragged up", 3, -220}}) {
        list_->rows = c.rows;
        table_->reloadData();
        advance(1);
        showLastRow();
        std::vector<std::string> texts;
        bool spun = false;
        list_->headerTexts.clear();
        const gfx::Point from =
            host::HeadlessHost::screenPoint(*table_, {160, table_->contentOffset().y + 200});
        // Drags by hand instead of calling `pull`, so that the frames after release can be sampled
        // one by one.
        host_->drag(from, {from.x, from.y + c.pull}, 0.5, 20);
        // Samples 60 frames of 1/60 s, one second in all, recording each change of the footer text
        // and whether the spinner ever showed.
        for (int frame = 0; frame < 60; ++frame) {
            spun = spun || spinnerShows();
            if (texts.empty() || texts.back() != footer.statusLabel().text())
                texts.push_back(footer.statusLabel().text());
            host_->advance(1.0 / 60);
        }
        advance(1);
        // The count stays at 1, the request made before paging ended.
        EXPECT_EQ(list_->nextPageCalls, 1) << c.name;
        EXPECT_FALSE(table_->reloading()) << c.name;
        EXPECT_FALSE(spun) << c.name;
        EXPECT_EQ(texts, std::vector<std::string>{PullRefreshView::kNothingMoreText}) << c.name;
        EXPECT_EQ(table_->contentInset(), gfx::EdgeInsets{}) << c.name;
        EXPECT_EQ(table_->contentOffset(), table_->maximumContentOffset()) << c.name << ": back at the end";
    }

    // A pull-down that opens paging again gives the pull-up its words back.
    list_->rows = 20;
    list_->hasNextPage = true;
    table_->reloadData();
    EXPECT_EQ(footer.statusLabel().text(), "上拉即可更新");
    showLastRow();
    EXPECT_TRUE(host::HeadlessHost::isVisible(footer.lastUpdatedLabel()));
    pull(-220);
    EXPECT_EQ(list_->nextPageCalls, 2);
    EXPECT_TRUE(spinnerShows());
}

TEST_F(PullTableTest, WithoutADelegateAPullStillWaitsForDone) {
    // An empty pull delegate: the pull still enters loading, and nothing but
    // `doneLoadingTableViewData` ends it.
    table_->setPullDelegate({});
    table_->reloadData();
    host_->settle();
    pull(220);
    EXPECT_TRUE(table_->reloading());
    EXPECT_EQ(table_->headerView()->state(), State::Loading);
    table_->doneLoadingTableViewData();
    EXPECT_FALSE(table_->reloading());
}

TEST_F(PullTableTest, LastUpdatedLineUsesTheTwelveHourClock) {
    // Midnight shows as 12, noon stays 12, and the hour is always two digits.
    EXPECT_EQ(PullRefreshView::lastUpdatedText(todayAt(0, 5)), "最后更新:今天 12:05");
    EXPECT_EQ(PullRefreshView::lastUpdatedText(todayAt(12, 30)), "最后更新:今天 12:30");
    EXPECT_EQ(PullRefreshView::lastUpdatedText(todayAt(9, 0)), "最后更新:今天 09:00");
}

// Pulled down and loading, for people to look at; kept when $TAMVO_SCREENSHOT_DIR is set.
TEST_F(PullTableTest, RendersPulledDown) {
    table_->reloadData();
    host_->settle();
    // The screenshot is taken after the header has settled open in its loading state.
    pull(220);
    advance(1);
    ASSERT_TRUE(keepScreenshot("pull-refresh.png"));
    EXPECT_TRUE(host::HeadlessHost::isVisible(table_->headerView()->statusLabel()));
}

}  // namespace

}  // namespace pull_table_test
