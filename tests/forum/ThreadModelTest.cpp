// The thread's state without a window: paging of floors by numbered
// requests, answers a restart overtook, the only-author filter, the measure
// each floor keeps, floor names, and the vote result's shares and height.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "forum/TamvoVoteView.h"
#include "forum/ThreadModel.h"
#include "gfx/Font.h"
#include "kit/Label.h"
#include "services/TamvoCommon.h"
#include "services/TamvoForumManager.h"
#include "services/TamvoPostItem.h"
#include "services/TamvoVoteItem.h"
#include "support/ServicesTest.h"

namespace thread_model_test {

namespace {

// `count` floors numbered from `first`, by user `first` (so floor 0's poster names the page).
ThreadModel::Posts someFloors(int first, int count, const std::string& picture = "") {
    ThreadModel::Posts floors;
    for (int n = first; n < first + count; ++n) {
        auto floor = std::make_shared<TamvoPostItem>();
        floor->setPostContent("第" + std::to_string(n) + "楼的话");
        floor->setUserId(first);
        floor->setForumId(2);
        floor->setContentUrl(picture);
        floors.push_back(floor);
    }
    return floors;
}

ThreadModel::Votes someOptions(std::initializer_list<int> counts, const std::string& name = "选项") {
    ThreadModel::Votes options;
    for (int count : counts) {
        auto option = std::make_shared<TamvoVoteItem>();
        option->setCount(count);
        option->setVoteItemName(name);
        options.push_back(option);
    }
    return options;
}

// Searches the request's items in order and returns the first value under `key`, or "(none)" when
// the key is absent, so a test can assert that a parameter is not sent at all.
std::string param(const net::Params& params, const std::string& key) {
    for (const auto& [name, value] : params.items())
        if (name == key) return value;
    return "(none)";
}

// Derives from ServicesTest, which provides the replyForum stub and runUntil that the server test
// at the end relies on.
class ThreadModelTest : public testing_support::ServicesTest {};

TEST_F(ThreadModelTest, FortyFiveFloorsComeInThreePagesAndPagingEnds) {
    ThreadModel model;
    // 9000000001 is above 2^32, so the topicid check below fails if the id is narrowed to 32 bits
    // anywhere on the way to the parameters.
    model.setPostId(9000000001LL);
    // restart hands back a request for page 1; floorParams builds that request's parameters and
    // accept takes the answer for it.
    auto first = model.restart();
    const auto params = model.floorParams(first);
    // Twenty floors to a page is the size every paging check below counts against.
    EXPECT_EQ(param(params, "pageSize"), "20");
    EXPECT_EQ(param(params, "pageNo"), "1");
    EXPECT_EQ(param(params, "topicid"), "9000000001") << "ids are 64-bit";
    EXPECT_EQ(param(params, "userid"), "(none)");
    ASSERT_TRUE(model.accept(first, someFloors(1, 20)));
    // Each pass asks for the next page and checks its pageNo: from 21 gives 21/20+1 = 2 and 40
    // floors shown, from 41 gives 41/20+1 = 3 and 45 shown. The last page holds 5 floors, fewer
    // than 20.
    for (auto [from, count, shown] : {std::tuple{21, 20, 40u}, std::tuple{41, 5, 45u}}) {
        auto next = model.next();
        ASSERT_TRUE(next);
        EXPECT_EQ(param(model.floorParams(*next), "pageNo"), std::to_string(from / 20 + 1));
        ASSERT_TRUE(model.accept(*next, someFloors(from, count)));
        EXPECT_EQ(model.floors().size(), shown);
    }
    EXPECT_FALSE(model.hasNextPage());
    EXPECT_FALSE(model.next()) << "a short page ends paging";

    // A page of exactly 20 keeps paging on; an empty one then ends it without a floor.
    ThreadModel exact;
    auto page = exact.restart();
    ASSERT_TRUE(exact.accept(page, someFloors(1, 20)));
    auto more = exact.next();
    ASSERT_TRUE(more);
    ASSERT_TRUE(exact.accept(*more, {}));
    EXPECT_EQ(exact.floors().size(), 20u);
    EXPECT_FALSE(exact.next());
}

TEST_F(ThreadModelTest, EveryRestartReopensPagingAndDropsWhatItOvertook) {
    ThreadModel model;
    auto first = model.restart();
    ASSERT_TRUE(model.accept(first, someFloors(1, 20)));
    auto second = model.next();
    ASSERT_TRUE(model.accept(*second, someFloors(21, 3)));
    // A page of 20 and then one of 3 gives 23 floors, and the short page has closed paging.
    ASSERT_FALSE(model.next()) << "fully paged";

    // Appearing again (a reply was posted): page 1, and paging is open again.
    auto again = model.restart();
    EXPECT_EQ(param(model.floorParams(again), "pageNo"), "1");
    ASSERT_TRUE(model.accept(again, someFloors(1, 20)));
    // An answer to page 1 replaces the floors instead of adding to them, so 23 becomes 20.
    EXPECT_EQ(model.floors().size(), 20u) << "page 1 replaces the floors";
    auto next = model.next();
    ASSERT_TRUE(next) << "a restart opens paging again";

    // A restart while that page is on its way: its late answer is dropped.
    auto restart = model.restart();
    EXPECT_FALSE(model.accept(*next, someFloors(21, 20)));
    EXPECT_EQ(model.floors().size(), 20u);
    EXPECT_FALSE(model.fail(*next)) << "a stale failure changes nothing either";
    // The newest restart's own answer still counts, and its 2 floors replace the 20.
    ASSERT_TRUE(model.accept(restart, someFloors(100, 2)));
    ASSERT_EQ(model.floors().size(), 2u);
    EXPECT_EQ(model.floors()[0]->postContent(), "第100楼的话");
}

TEST_F(ThreadModelTest, OnlyAuthorSendsTheStartersIdAndTogglesBack) {
    ThreadModel model;
    // toggleOnlyAuthor returns a fresh request like restart does. With no floor yet there is no
    // starter to read, so the filter is sent as userid "0".
    auto before = model.toggleOnlyAuthor();
    EXPECT_EQ(param(model.floorParams(before), "userid"), "0") << "before any floor arrived";
    ASSERT_TRUE(model.accept(before, someFloors(7, 3)));
    // The starter is taken from the arrived floors: someFloors(7, 3) are all by user 7.
    EXPECT_EQ(model.useId(), 7);
    // 3 floors, fewer than 20, close paging for the filtered view too.
    EXPECT_FALSE(model.next()) << "the starter's short page ends paging";
    // Toggling back drops the userid parameter entirely rather than sending an empty or zero one.
    auto all = model.toggleOnlyAuthor();
    EXPECT_FALSE(model.isOnlyAuthor());
    EXPECT_EQ(param(model.floorParams(all), "userid"), "(none)");
    ASSERT_TRUE(model.accept(all, someFloors(1, 20)));
    EXPECT_TRUE(model.next()) << "back to all floors pages again";
}

TEST_F(ThreadModelTest, EachFloorIsMeasuredOnceAndItsMeasureGivesTheRow) {
    // The expectations below measure text against 263 and the vote panel against 270, the first
    // two of these numbers.
    ThreadModel model({263, 270, 200, 0});
    model.setIsVote(true);
    auto page = model.restart();
    // Floor 0 keeps the picture, floor 1 loses it, and floor 2 gets 600 characters of text, so
    // three different measures come out of one page.
    auto floors = someFloors(1, 3, "upload/p.jpg");
    floors[1]->setContentUrl("");
    floors[2]->setPostContent(std::string(600, 'x'));
    ASSERT_TRUE(model.accept(page, floors));
    // Each accepted floor is measured on arrival, so the count is 3 right after accept. The reads
    // that follow must not raise it.
    EXPECT_EQ(model.measurements(), 3);
    (void)model.measure(0).rowHeight();
    (void)model.measure(1).rowHeight();
    EXPECT_EQ(model.measurements(), 3) << "reading a measure measures nothing";

    const double h = TamvoCommon::heightForString(floors[1]->postContent(), gfx::Font::system(13),
                                                  {263, std::numeric_limits<double>::max()},
                                                  gfx::LineBreakMode::tailTruncation);
    // A floor without a picture is its text height rounded down, plus 1, plus 120. For example, h
    // = 15.6 gives 15 + 1 + 120 = 136.
    EXPECT_EQ(model.measure(1).rowHeight(), std::floor(h) + 1 + 120) << "no picture, no panel";
    // Floor 0 has a picture, so its measure carries a picture band of 102. The server test later
    // shows 0 for a floor without imgurl.
    EXPECT_EQ(model.measure(0).band, 102);
    // h is the height of one short line, so a 600-character text must wrap to more than three such
    // lines.
    EXPECT_GT(model.measure(2).textHeight, 3 * h) << "a long text wraps";

    // Options with two-line names: the panel is taller than 25 a row plus 40,
    // and floor 0's row grows by exactly the panel the cell draws.
    EXPECT_EQ(model.measure(0).panel, 20) << "the panel of a vote whose options have not come";
    // Subtracting the panel gives the rest of the row, so the check at the end shows that
    // setQuestions changes only the panel.
    const double without = model.measure(0).rowHeight() - model.measure(0).panel;
    auto options = someOptions({3, 1, 0}, std::string(120, 'y'));
    // setQuestions re-measures floor 0's panel against the new options, each named with 120
    // characters.
    model.setQuestions(options);
    const double panel = TamvoVoteView::heightFor(options, 270);
    // With one-line names, three options would take 25 × 3 + 40 = 115. Longer names must push the
    // panel above that.
    EXPECT_GT(panel, 25 * 3 + 40);
    EXPECT_EQ(model.measure(0).panel, panel);
    EXPECT_EQ(model.measure(0).rowHeight(), without + panel);
    // A real view at width 270 draws the same options, and its drawn height must match the
    // measured panel exactly, or the row would clip or leave a gap.
    TamvoVoteView view({22, 0, 270, 0});
    view.setListArray(options);
    EXPECT_EQ(view.updataView(200), panel) << "drawn as measured";
    EXPECT_EQ(model.measure(1).panel, 0) << "only floor 0 carries the panel";
}

TEST_F(ThreadModelTest, FloorNames) {
    // Rows 0 to 3 have their own names; from row 4 the name is the row plus one, so row 44 is 45楼.
    const std::pair<int, const char*> names[] = {{0, "楼主"}, {1, "沙发"}, {2, "板凳"},
                                                 {3, "地板"}, {4, "5楼"},  {44, "45楼"}};
    for (const auto& [row, name] : names) EXPECT_EQ(threadFloorName(row), name) << row;
}

TEST_F(ThreadModelTest, VoteSharesAndTheResultsHeight) {
    struct Case {
        std::initializer_list<int> counts;
        std::vector<int> percents;
    };
    // Shares are truncated whole percents: 1/3 gives 33 each (summing to 99), a zero total gives 0
    // instead of dividing by zero, 3 and 1 give 75 and 25, and no options give no shares.
    const Case cases[] = {{{1, 1, 1}, {33, 33, 33}}, {{0, 0}, {0, 0}}, {{3, 1}, {75, 25}}, {{}, {}}};
    for (const auto& test : cases)
        EXPECT_EQ(TamvoVoteView::sharePercents(someOptions(test.counts)), test.percents);

    // A vote view with no options still draws 20 high and reports zero participants.
    TamvoVoteView empty({0, 0, 270, 0});
    EXPECT_EQ(empty.updataView(200), 20) << "a vote without options";
    EXPECT_EQ(empty.voteNumLable().text(), "已经有0人参与");
    EXPECT_EQ(empty.voteStatueLable().text(), "投票正在进行中");

    // Eleven options: the eleventh takes the first colour again; drawing again replaces what was drawn.
    TamvoVoteView view({0, 0, 270, 0});
    // Eleven options with one vote each make 11 participants.
    view.setListArray(someOptions({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
    view.updataView(200);
    // Drawing a second time must leave the same number of subviews, so updataView clears what it
    // drew before adding anew.
    const auto drawn = view.subviews().size();
    view.updataView(200);
    EXPECT_EQ(view.subviews().size(), drawn);
    EXPECT_EQ(view.voteNumLable().text(), "已经有11人参与");
    std::vector<gfx::Color> bars;
    // Bars are picked out as subviews kBarHeight tall that start at x = 0, one per option.
    for (const auto& sub : view.subviews())
        if (sub->frame().size.height == TamvoVoteView::kBarHeight && sub->frame().origin.x == 0)
            bars.push_back(sub->backgroundColor());
    ASSERT_EQ(bars.size(), 11u);
    EXPECT_EQ(bars[10], view.colorArray()[0]);
}

TEST_F(ThreadModelTest, FloorsFromTheServerAreMeasuredAsTheyArrive) {
    // The stubbed answer mixes a string userid ("31") with a number (32), and a number postType
    // with a string one, so parsing must accept both forms. The quote markup in floor 1 is
    // expected to come out as a leading 引用：.
    replyForum("GET", "topicInfo.action", R"({"ResultStatus":200,"list":[
        {"content":"<p>开帖</p>","isFirst":true,"userid":"31","username":"甲","imgurl":"upload/a.jpg","postType":2},
        {"content":"<blockquote>旧话</blockquote><p>新话</p>","isFirst":false,"userid":32,"username":"乙","imgurl":"","postType":"2"}]})");
    ThreadModel model;
    auto page = model.restart();
    bool answered = false;
    // The real manager sends floorParams for the restart's request. Success feeds accept with that
    // same request; failure leaves answered false, so runUntil does not see an answer.
    TamvoForumManager::shareManager()->getPostContent(
        model.floorParams(page),
        [&](const TamvoForumManager::Posts& floors) { answered = model.accept(page, floors); },
        [&](const net::Request*, const net::Error*) { answered = false; });
    ASSERT_TRUE(runUntil([&] { return answered; }));
    ASSERT_EQ(model.floors().size(), 2u);
    // The starter comes from floor 0's userid, given as the string "31".
    EXPECT_EQ(model.useId(), 31);
    EXPECT_EQ(model.replyForumId(), 2);
    EXPECT_EQ(model.measure(0).band, 102);
    EXPECT_EQ(model.measure(1).band, 0);
    // rfind at position 0 returning 0 means the content starts with the text.
    EXPECT_EQ(model.floors()[1]->postContent().rfind("引用：", 0), 0u);
}

}  // namespace

}  // namespace thread_model_test
