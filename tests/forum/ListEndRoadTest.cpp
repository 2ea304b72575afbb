// The end of the community's paged lists in the running program against the
// sample server, both devices: a thread shorter than a page, one of exactly
// two pages and the seeded 45-floor one, and the 热贴 board list, each pulled
// up at its end by a finger. Once the last page is in, the pull-up view says
// there is nothing more, no spinner turns and nothing is asked; while the list
// cannot know (a last page that was full) one pull asks and then it knows.
// And a flick at speed past a thread's end keeps floors on the screen at
// every frame of its bounce.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "CommunityRoadSteps.h"
#include "forum/TamvoForumHome.h"
#include "forum/TamvoForum_iPhone.h"
#include "forum/TamvoPostContentViewController.h"
#include "kit/ActivityIndicator.h"
#include "kit/Label.h"
#include "kit/NavigationController.h"
#include "server/SampleServer.h"
#include "server/core/Database.h"
#include "server/modules/ForumStore.h"
#include "services/TamvoForumItem.h"
#include "support/ScreenRoadTest.h"
#include "ui/UITableViewPull.h"

namespace list_end_road_test {

namespace {

// The 热贴 tab's list among the home's lists.
constexpr int kHotTab = 1;

// What a person sees of a pull-up view while and after a finger pulls the list up at its end.
struct PullSeen {
    bool spun = false;               // the spinner showed at some frame
    std::vector<std::string> texts;  // the words it showed, in turn
    int floorRequests = 0;           // pages asked of the server
};

class ListEndRoadTest : public forum_roads::CommunityRoadTest {
  protected:
    void SetUp() override {
        CommunityRoadTest::SetUp();
        sampleServer().setRequestObserver([this](const server::RequestRecord& record) {
            if (record.path.find("topicInfo") != std::string::npos ||
                record.path.find("categoryTopic") != std::string::npos)
                ++pageRequests_;
        });
    }
    void TearDown() override {
        sampleServer().setRequestObserver({});
        CommunityRoadTest::TearDown();
    }

    // A thread of `floors` floors in the seeded long thread's board, newer
    // than every seeded one, so it heads the 热贴 list.
    void seedThread(const std::string& title, int floors, int newer) {
        auto& db = sampleServer().database();
        const auto board = db.queryOne(R"(
SELECT t.board_id, t.sub_board_id FROM forum_threads t
WHERE (SELECT COUNT(*) FROM forum_floors f WHERE f.thread_id = t.id) = 45 LIMIT 1)");
        ASSERT_TRUE(board);
        const auto member = db.queryOne("SELECT id FROM members ORDER BY id LIMIT 1")->integer("id");
        server::ForumStore store(db);
        db.transaction([&] {
            const std::string day = "2030-01-0" + std::to_string(newer);
            const auto thread =
                store.createThread({board->integer("board_id"), board->integer("sub_board_id")}, 0, title,
                                   member, day + " 08:00:00");
            for (int n = 0; n < floors; ++n)
                store.addFloor(thread, member, "<p>第" + std::to_string(n + 1) + "层</p>", n == 0,
                               day + " 09:" + (n < 10 ? "0" : "") + std::to_string(n) + ":00", {});
        });
    }
    // The 热贴 list shown and its row titled `title` tapped; the thread it opened.
    std::shared_ptr<TamvoPostContentViewController> openFromHot(const std::string& title) {
        if (!tapText("热贴")) return nullptr;
        settleRoad();
        auto* shown = home();
        if (!shown) return nullptr;
        auto& hot = *shown->forumArray()[kHotTab];
        auto* stack = threadStack();
        stack_ = stack;
        for (int page = 0; page < 8; ++page) {
            const auto& rows = hot.dataArray();
            const auto at = std::find_if(rows.begin(), rows.end(),
                                         [&](const auto& post) { return post->postTitle() == title; });
            if (at != rows.end()) {
                auto* row = postView(hot, int(at - rows.begin()));
                if (!row || !stack || !host().tap(*row)) return nullptr;
                settleRoad();
                return std::dynamic_pointer_cast<TamvoPostContentViewController>(stack->topViewController());
            }
            if (!hot.isContinue()) break;
            shown->tableViewNeedLoadNextPageData();
            host().advance(TamvoForumHome::kRefreshDelay);
            settleRoad();
        }
        return nullptr;
    }
    // The list scrolled to its end, a finger pulling it up 220 points and
    // letting go, then three seconds of frames and the answers.
    PullSeen pullUpAtTheEnd(UITableViewPull& table) {
        table.setContentOffset(table.maximumContentOffset());
        host().settle();
        const int before = pageRequests_;
        PullSeen seen;
        const auto look = [&] {
            const auto& footer = *table.footerView();
            const auto& spinner = footer.spinner();
            seen.spun = seen.spun || (spinner.isAnimating() && host::HeadlessHost::isVisible(spinner));
            // The words count where a person sees them: inside the list's frame on the screen.
            const auto& words = footer.statusLabel();
            const double at = host::HeadlessHost::screenCenter(words).y;
            const double top = host::HeadlessHost::screenPoint(table, table.contentOffset()).y;
            const bool inSight =
                host::HeadlessHost::isVisible(words) && at > top && at < top + table.bounds().size.height;
            if (inSight && (seen.texts.empty() || seen.texts.back() != words.text()))
                seen.texts.push_back(words.text());
        };
        const gfx::Point middle = host::HeadlessHost::screenCenter(table);
        host().drag({middle.x, middle.y + 110}, {middle.x, middle.y - 110}, 0.5, 20);
        for (int frame = 0; frame < 180; ++frame) {
            look();
            host().advance(1.0 / 60);
        }
        EXPECT_TRUE(idle());
        look();
        seen.floorRequests = pageRequests_ - before;
        return seen;
    }

    int pageRequests_ = 0;
    // The stack the last thread went onto (the home is out of sight under it).
    kit::NavigationController* stack_ = nullptr;
};

TEST_P(ListEndRoadTest, AtTheEndOfACompleteListThePullUpSaysNothingMoreAndAsksNothing) {
    seedThread("五层短帖", 5, 2);
    seedThread("整两页帖", 2 * ThreadModel::kPageSize, 1);
    openCommunity();
    const std::string nothingMore = PullRefreshView::kNothingMoreText;

    struct Case {
        const char* title;
        int floors;
        // Pulls that ask for a page the list cannot know is not there (its last page was full).
        int pagesAsked;
    };
    const Case threads[] = {
        {"五层短帖", 5, 0},
        {"整两页帖", 40, 2},  // page 2, then an empty page 3
        {"", 45, 2},          // the seeded thread: pages 2 and 3
    };
    for (const auto& c : threads) {
        std::shared_ptr<TamvoPostContentViewController> thread;
        if (c.title[0] != '\0') {
            thread = openFromHot(c.title);
        } else {
            const auto& rows = home()->forumArray()[kHotTab]->dataArray();
            const auto seeded = std::find_if(rows.begin(), rows.end(),
                                             [](const auto& post) { return post->replyCount() == 44; });
            ASSERT_NE(seeded, rows.end());
            thread = openFromHot((*seeded)->postTitle());
        }
        ASSERT_TRUE(thread) << c.floors;
        auto& table = thread->postTableView();
        for (int asked = 0; asked < c.pagesAsked; ++asked) {
            const auto seen = pullUpAtTheEnd(table);
            EXPECT_EQ(seen.floorRequests, 1) << c.floors << " floors, pull " << asked + 1;
            EXPECT_TRUE(seen.spun) << "a page is on its way: the spinner says so";
        }
        EXPECT_EQ(thread->model().floors().size(), std::size_t(c.floors));
        for (int again = 0; again < 2; ++again) {
            const auto seen = pullUpAtTheEnd(table);
            EXPECT_FALSE(seen.spun) << c.floors << " floors";
            EXPECT_EQ(seen.floorRequests, 0) << c.floors << " floors";
            // Shorter than the view, the list shows no pull-up view at all.
            const bool fills = table.contentSize().height > table.bounds().size.height;
            EXPECT_EQ(seen.texts, fills ? std::vector<std::string>{nothingMore} : std::vector<std::string>{})
                << c.floors << " floors";
            EXPECT_EQ(table.contentInset(), gfx::EdgeInsets{}) << c.floors << " floors";
            EXPECT_FALSE(table.reloading());
        }
        ASSERT_TRUE(stack_ && stack_->popViewControllerAnimated(false));
        settleRoad();
    }

    // The 热贴 board list itself, paged to its end, does the same.
    ASSERT_TRUE(tapText("热贴"));
    settleRoad();
    auto& hot = *home()->forumArray()[kHotTab];
    auto& list = home()->forumTableView();
    for (int page = 0; page < 10 && hot.isContinue(); ++page) {
        const auto seen = pullUpAtTheEnd(list);
        EXPECT_EQ(seen.floorRequests, 1);
    }
    ASSERT_FALSE(hot.isContinue());
    const auto rows = hot.dataArray().size();
    const auto seen = pullUpAtTheEnd(list);
    EXPECT_FALSE(seen.spun);
    EXPECT_EQ(seen.floorRequests, 0);
    EXPECT_EQ(hot.dataArray().size(), rows);
    EXPECT_EQ(seen.texts, std::vector<std::string>{nothingMore});
}

// A fast flick up at a thread's end: at every frame of the bounce floors
// still fill most of the view, and it comes to rest on the last one.
TEST_P(ListEndRoadTest, AFastFlickPastAThreadsEndKeepsFloorsOnTheScreenAtEveryFrame) {
    seedThread("整两页帖", 2 * ThreadModel::kPageSize, 1);
    openCommunity();
    auto thread = openFromHot("整两页帖");
    ASSERT_TRUE(thread);
    auto& table = thread->postTableView();
    ASSERT_NO_FATAL_FAILURE(pullUpAtTheEnd(table));
    ASSERT_EQ(thread->model().floors().size(), 40u);

    for (const double seconds : {0.05, 0.02, 0.008}) {
        table.setContentOffset({0, table.maximumContentOffset().y - 900});
        host().settle();
        const gfx::Point middle = host::HeadlessHost::screenCenter(table);
        host().drag({middle.x, middle.y + 150}, {middle.x, middle.y - 150}, seconds, 3);
        ASSERT_TRUE(table.isDecelerating());
        double farthest = 0;
        for (int frame = 0; frame < 240 && table.isDecelerating(); ++frame) {
            host().advance(1.0 / 60);
            farthest = std::max(farthest, table.contentOffset().y - table.maximumContentOffset().y);
            const auto cells = table.visibleCells();
            const bool floorShows = std::any_of(cells.begin(), cells.end(), [](const auto& cell) {
                return host::HeadlessHost::isVisible(*cell);
            });
            ASSERT_TRUE(floorShows) << "frame " << frame << " of a flick of " << seconds << " s";
        }
        EXPECT_GT(farthest, 0) << "the flick reached the end and bounced";
        EXPECT_LE(farthest, table.bounds().size.height / 4 + 1e-6) << seconds;
        host().advance(2);
        EXPECT_EQ(table.contentOffset(), table.maximumContentOffset()) << seconds;
        EXPECT_FALSE(table.reloading()) << "a flick is no pull";
    }
}

TAMVO_BOTH_IDIOMS(ListEndRoadTest);

}  // namespace

}  // namespace list_end_road_test
