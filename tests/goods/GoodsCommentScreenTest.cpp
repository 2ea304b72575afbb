// The goods comment list in the headless host against the scripted server:
// paging 10, 10, 5; the filters; refused, failed and late pages; the rate
// header and the reply bubble, on both idioms.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "goods/GoodsScreens.h"
#include "goods/TamvoCommentCell.h"
#include "goods/TamvoGoodsComment.h"
#include "kit/ClassRegistry.h"
#include "kit/Label.h"
#include "kit/NavigationController.h"
#include "services/TamvoCommon.h"
#include "support/ReadsAsEmpty.h"
#include "support/ScreenTest.h"
#include "support/TapOutcome.h"
#include "ui/TamvoScreens.h"
#include "ui/TamvoTourStops.h"
#include "ui/UITableViewPull.h"

namespace goods_comment_screen_test {

namespace {

// The shop action the comment list asks; its requests are counted and read back by their query
// values.
constexpr const char* kCommentListAction = "comment!list.action";

// A page of `count` comments of a goods with `total` of them; the first of each page has a shop reply.
std::string commentPage(int count, int total, int page) {
    // Numbers run on across pages, so page 2's first comment is 买家11; purchase days cycle through
    // 1 to 9.
    std::string comments;
    for (int i = 0; i < count; ++i) {
        if (i) comments += ",";
        const int number = (page - 1) * 10 + i + 1;
        comments +=
            R"({"level":4,"username":"买家)" + std::to_string(number) +
            R"(","content":"用了一周，很好用。","buydate":"2026-11-0)" + std::to_string(1 + i % 9) +
            R"(","specinfo":[{"specname":"颜色","specvalue":"黑"},{"specname":"容量","specvalue":"64G"}])";
        // Only the first comment of each page carries a two-line shop reply, so each page has one
        // taller row.
        if (i == 0) comments += R"(,"reply":[{"replyContent":"感谢您的支持！\n欢迎再次光临。"}])";
        comments += "}";
    }
    // good 3, middle 1 and bad total - 4 always add up to total; 25 gives 21 bad, which is 84%.
    return R"({"ResultStatus":200,"allcommentnum":)" + std::to_string(total) +
           R"(,"goodcommentnum":3,"middlecommentnum":1,"worsecommentnum":)" + std::to_string(total - 4) +
           R"(,"comments":[)" + comments + "]}";
}

class GoodsCommentScreenTest : public testing_support::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The registry is cleared before registering and again in TearDown, so screens registered
        // in one test do not carry into the next.
        kit::ClassRegistry::shared().clear();
        registerGoodsScreens();
    }
    void TearDown() override {
        // Tour stops are cleared before the registry so no stop outlives the screens it was set
        // on.
        TamvoTourStops::clear();
        kit::ClassRegistry::shared().clear();
        ScreenTest::TearDown();
    }
    // Serves `total` comments ten a page, whatever the filter.
    void serveComments(int total) {
        server().handle("GET", shopPath(kCommentListAction),
                        [total](const testing_support::RecordedRequest& r) {
                            // The page comes from the request's own query. With 25 comments page 1
                            // and page 2 hold 10, page 3 holds min(10, 5) = 5, and page 4 holds
                            // max(0, -5) = 0.
                            const int page = std::stoi(r.queryValue("page.pageNumber"));
                            const int count = std::max(0, std::min(10, total - (page - 1) * 10));
                            return testing_support::FakeReply::json(commentPage(count, total, page));
                        });
    }
    std::shared_ptr<TamvoGoodsComment> showComments(const std::string& goodsId = "1") {
        const auto twin =
            idiom() == kit::Idiom::Tablet ? "TamvoGoodsComment_iPad" : "TamvoGoodsComment_iPhone";
        auto screen = std::dynamic_pointer_cast<TamvoGoodsComment>(createScreen(twin, "x"));
        EXPECT_TRUE(screen);
        if (!screen) return nullptr;
        // The id is set before the push, so the first load already asks for this goods.
        screen->setProduct_id(goodsId);
        show(std::make_shared<kit::ViewController>(), true);
        navigation()->pushViewController(screen, false);
        waitForPage(*screen);
        return screen;
    }
    bool waitForPage(const TamvoGoodsComment& screen) {
        // Polls every quarter second until the paging state stops loading; the half second after
        // lets the table draw the page. It returns false only if runUntil gave up while still
        // loading.
        const bool answered = runUntil([&] {
            host().advance(0.25);
            return !screen.paging().isLoading();
        });
        host().advance(0.5);
        return answered;
    }
    std::size_t commentRequests() { return shopRequests("GET", kCommentListAction).size(); }
    // Filter buttons are tagged from kGoodsCommentFirstTag upward, so 0 is the whole list and 3
    // the negative one.
    KQCommentSegBtn* filterButton(int filter) {
        return host().find<KQCommentSegBtn>(
            [&](KQCommentSegBtn& b) { return b.tag() == kGoodsCommentFirstTag + filter; });
    }
};

TEST_P(GoodsCommentScreenTest, PagesOfTenUntilAShortOneThenPullsAskNothing) {
    serveComments(25);
    auto screen = showComments();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->rows().size(), 10u);
    EXPECT_EQ(shopRequests("GET", kCommentListAction)[0].queryValue("goods.id"), "1");
    EXPECT_EQ(shopRequests("GET", kCommentListAction)[0].queryValue("page.pageSize"), "10");
    // The whole-list filter sends an empty comment kind.
    EXPECT_EQ(shopRequests("GET", kCommentListAction)[0].queryValue("comment.commType"), "");
    EXPECT_NE(host().findByText("买家1"), nullptr);
    EXPECT_NE(host().findByText("颜色:黑 容量:64G "), nullptr);
    EXPECT_EQ(filterButton(0)->detailTitleLabel().text(), "25");
    EXPECT_EQ(filterButton(1)->detailTitleLabel().text(), "3");
    // 3 good of 25 is 12%; 1 of 25 4%; 21 of 25 84%.
    EXPECT_NE(host().findByText("12%"), nullptr);
    EXPECT_NE(host().findByText("84%"), nullptr);

    // Two more pulls bring pages 2 and 3: 10 + 10 + 5 = 25 rows.
    screen->tableViewNeedLoadNextPageData();
    ASSERT_TRUE(waitForPage(*screen));
    screen->tableViewNeedLoadNextPageData();
    ASSERT_TRUE(waitForPage(*screen));
    EXPECT_EQ(screen->rows().size(), 25u);
    EXPECT_EQ(shopRequests("GET", kCommentListAction).back().queryValue("page.pageNumber"), "3");
    // Page 3 came back short, so this pull sends nothing and the count stays at 3.
    screen->tableViewNeedLoadNextPageData();
    host().advance(1);
    EXPECT_EQ(commentRequests(), 3u);
    EXPECT_FALSE(screen->paging().hasNextPage());
}

// While the comments are asked the list waits behind its spinner: no count
// or share reads as the answer (a goods with 25 comments is never "0"), and
// a filter tapped again while its page comes asks nothing more.
TEST_P(GoodsCommentScreenTest, WhileItWaitsNoCountReadsAsTheAnswerAndAFilterAsksOnce) {
    // The reply is held until release(), so the screen is caught while its first page is still on
    // the way.
    server().hold("GET", shopPath(kCommentListAction),
                  testing_support::FakeReply::json(commentPage(10, 25, 1)));
    const auto twin = idiom() == kit::Idiom::Tablet ? "TamvoGoodsComment_iPad" : "TamvoGoodsComment_iPhone";
    auto screen = std::dynamic_pointer_cast<TamvoGoodsComment>(createScreen(twin, "x"));
    ASSERT_TRUE(screen);
    screen->setProduct_id("1");
    show(std::make_shared<kit::ViewController>(), true);
    navigation()->pushViewController(screen, false);
    // The request has reached the server before the screen's waiting state is read.
    ASSERT_TRUE(server().waitForRequests(1));
    host().settle();
    EXPECT_TRUE(tap_outcome::waitsOver(*screen->view()));
    for (int filter = 0; filter < TamvoGoodsComment::kFilterCount; ++filter) {
        const auto count = filterButton(filter)->detailTitleLabel().text();
        EXPECT_TRUE(count.empty()) << "filter " << filter << " reads " << count << " while it waits";
    }
    EXPECT_EQ(host().findByText("0%"), nullptr);
    // An empty string means no empty-state text shows while the page is only on its way.
    EXPECT_EQ(reads_as_empty::emptyStateIn(host(), *screen->view()), "");
    // Filter 0 is the one whose page is already on its way, so tapping it must not ask again.
    ASSERT_TRUE(host().tap(*filterButton(0)));
    host().advance(0.5);
    EXPECT_EQ(commentRequests(), 1u) << "the filter on its way was asked again";

    server().release();
    ASSERT_TRUE(waitForPage(*screen));
    EXPECT_EQ(filterButton(0)->detailTitleLabel().text(), "25");
    // Once the page is in, the spinner HUD no longer shows.
    EXPECT_NE(ProgressHUD::sharedView()->display().kind, ProgressHUD::Kind::spinner);
}

TEST_P(GoodsCommentScreenTest, TheBadFilterAsksPageOneOfNegativeCommentsWithoutTheRateHeader) {
    serveComments(25);
    auto screen = showComments();
    ASSERT_TRUE(screen);
    // Page 2 is loaded first so the switch visibly drops back from 20 rows to page 1's 10.
    screen->tableViewNeedLoadNextPageData();
    ASSERT_TRUE(waitForPage(*screen));
    ASSERT_EQ(screen->rows().size(), 20u);

    ASSERT_TRUE(host().tap(*filterButton(3)));
    ASSERT_TRUE(waitForPage(*screen));
    const auto asked = shopRequests("GET", kCommentListAction).back();
    EXPECT_EQ(asked.queryValue("comment.commType"), "negative");
    EXPECT_EQ(asked.queryValue("page.pageNumber"), "1");
    EXPECT_EQ(screen->rows().size(), 10u);  // page 1 of the filter replaces the rows
    EXPECT_TRUE(filterButton(3)->isSelected());
    EXPECT_FALSE(filterButton(0)->isSelected());
    // Under a kind filter the rate view is either out of the view tree or hidden; back on the
    // whole list it is in the tree again.
    auto* header = screen->cmtRateView().superview();
    EXPECT_TRUE(header == nullptr || header->isHidden());

    ASSERT_TRUE(host().tap(*filterButton(0)));
    ASSERT_TRUE(waitForPage(*screen));
    EXPECT_EQ(shopRequests("GET", kCommentListAction).back().queryValue("comment.commType"), "");
    EXPECT_NE(screen->cmtRateView().superview(), nullptr);
}

TEST_P(GoodsCommentScreenTest, AGoodsWithoutCommentsKeepsTheEmptyViewAndShowsZeroCounts) {
    replyShop("GET", kCommentListAction,
              R"({"ResultStatus":200,"allcommentnum":0,"goodcommentnum":0,"comments":[]})");
    auto screen = showComments("11");
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->rows().empty());
    EXPECT_NE(host().findByText("暂无评价"), nullptr);
    // Once the answer is in, zero counts read "0", unlike the blank counts while it waits.
    for (int filter = 0; filter < 4; ++filter)
        EXPECT_EQ(filterButton(filter)->detailTitleLabel().text(), "0");
}

// A refused or undecodable page, or none at all, changes no rows, ends the
// pull's loading and steps back, so the next pull asks that page again.
struct LostCommentPage {
    const char* name;
    // Scripts the lost answer at the given shop path on the fake server.
    std::function<void(testing_support::FakeHttpServer&, const std::string&)> answer;
};

// A separate fixture so the lost-page cases get their own idiom instantiation.
class GoodsCommentLostPageTest : public GoodsCommentScreenTest {};

TEST_P(GoodsCommentLostPageTest, ALostPageChangesNoRowsAndIsAskedAgain) {
    const std::vector<LostCommentPage> cases = {
        {"refused",
         [](auto& server, const std::string& path) {
             server.reply("GET", path, testing_support::FakeReply::json(R"({"ResultStatus":500})"));
         }},
        {"not JSON",
         [](auto& server, const std::string& path) {
             server.reply("GET", path, testing_support::FakeReply::text("<html>"));
         }},
        {"no answer", [](auto& server, const std::string& path) { server.dropConnection("GET", path); }},
    };
    // Each case opens a fresh screen on a working server, so page 1 loads before the loss is
    // scripted.
    for (const auto& lost : cases) {
        SCOPED_TRACE(lost.name);
        serveComments(25);
        auto screen = showComments();
        ASSERT_TRUE(screen);
        // From here on the list's requests are answered in this lost way, replacing the handler
        // serveComments set.
        lost.answer(server(), shopPath(kCommentListAction));
        // A pull past the last row, as a person's finger makes it.
        auto* table = host().find<UITableViewPull>();
        ASSERT_TRUE(table && table->footerView());
        // Asks for page 2, which is lost; the rows stay at page 1's 10.
        table->reloadTableViewDataSource(*table->footerView());
        ASSERT_TRUE(waitForPage(*screen));
        EXPECT_EQ(screen->rows().size(), 10u);
        host().advance(1);
        EXPECT_FALSE(table->reloading()) << "the pull view ends its loading";
        screen->tableViewNeedLoadNewData();  // a pull-down refused too keeps page 1
        ASSERT_TRUE(waitForPage(*screen));
        EXPECT_EQ(screen->rows().size(), 10u);
        host().advance(1);

        // The working handler again; the next pull asks page 2, not 3, which shows the lost pull
        // stepped its page back.
        serveComments(25);
        screen->tableViewNeedLoadNextPageData();
        ASSERT_TRUE(waitForPage(*screen));
        EXPECT_EQ(shopRequests("GET", kCommentListAction).back().queryValue("page.pageNumber"), "2");
        EXPECT_EQ(screen->rows().size(), 20u);
        // The screen is popped and the request log cleared, so the next case's counts and last
        // request are its own.
        navigation()->popViewControllerAnimated(false);
        host().advance(2);
        server().clearLog();
    }
}

TEST_P(GoodsCommentScreenTest, ALateAnswerOfThePreviousFilterIsDropped) {
    serveComments(25);
    auto screen = showComments();
    ASSERT_TRUE(screen);
    // Only the good filter's request is held; the first page was already answered by
    // serveComments.
    server().hold("GET", shopPath(kCommentListAction),
                  testing_support::FakeReply::json(commentPage(10, 25, 1)));
    ASSERT_TRUE(host().tap(*filterButton(1)));
    // Waits until the held request has reached the server, so its answer is surely still pending.
    ASSERT_TRUE(runUntil([&] {
        host().advance(0.1);
        return commentRequests() == 2u;
    }));
    // The next request, the moderate filter's, answers at once with 2 comments.
    replyShop("GET", kCommentListAction, commentPage(2, 25, 1));
    ASSERT_TRUE(host().tap(*filterButton(2)));
    ASSERT_TRUE(waitForPage(*screen));
    EXPECT_EQ(screen->rows().size(), 2u);
    // The held good-filter page now arrives after the moderate one it was overtaken by.
    server().release();  // the good filter's page comes last
    host().advance(1);
    settle();
    host().advance(1);
    EXPECT_EQ(screen->rows().size(), 2u);
    // The late page neither replaced the 2 rows nor moved the filter off 2, the moderate one.
    EXPECT_EQ(screen->cmtType(), 2);
}

TEST_P(GoodsCommentScreenTest, AShopReplyMakesTheRowTallerAndSitsUnderThePurchaseDate) {
    // Two comments: the first carries the shop reply, the second has none.
    serveComments(2);
    auto screen = showComments();
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->rows().size(), 2u);
    const auto& answered = screen->rows()[0];
    const auto& plain = screen->rows()[1];
    EXPECT_EQ(answered.replyText, "客服回复：感谢您的支持！\n欢迎再次光临。");
    EXPECT_GT(answered.replyHeight, plain.contentHeight);  // both lines are measured
    // Both rows share the same comment text, so the reply alone accounts for the difference: its
    // height plus 20.
    EXPECT_DOUBLE_EQ(answered.rowHeight(), plain.rowHeight() + answered.replyHeight + 20);
    auto* cell =
        host().find<TamvoCommentCell>([](TamvoCommentCell& c) { return !c.commentView->isHidden(); });
    ASSERT_NE(cell, nullptr);
    // The bubble starts exactly at the purchase date label's bottom edge.
    EXPECT_DOUBLE_EQ(cell->commentView->frame().origin.y,
                     cell->buyDateLabel->frame().origin.y + cell->buyDateLabel->frame().size.height);
    EXPECT_DOUBLE_EQ(cell->commentView->contentLable->frame().size.height, answered.replyHeight);
    // The unanswered row's cell keeps its bubble hidden.
    EXPECT_EQ(host().find<TamvoCommentCell>([](TamvoCommentCell& c) { return c.commentView->isHidden(); }) !=
                  nullptr,
              true);
}

// A long comment and reply wrap in the width the idiom's cell lays them out
// in: the row's measured heights are the heights that text takes there.
TEST_P(GoodsCommentScreenTest, LongTextIsMeasuredInTheWidthItIsLaidOutIn) {
    std::string text;
    // Twelve repeats make the text long enough to wrap over many lines on either idiom.
    for (int i = 0; i < 12; ++i) text += "屏幕很清楚，电池用两天，拍照也不错。";
    replyShop(
        "GET", kCommentListAction,
        R"({"ResultStatus":200,"allcommentnum":1,"goodcommentnum":1,"comments":[{"level":5,"username":"甲",)"
        R"("content":")" +
            text + R"(","buydate":"2026-11-01","reply":[{"replyContent":")" + text + R"("}]}]})");
    auto screen = showComments();
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->rows().size(), 1u);
    const auto& row = screen->rows()[0];
    auto* cell = host().find<TamvoCommentCell>();
    ASSERT_NE(cell, nullptr);
    // Measures a label's text at its own laid-out width with room for 1000 in height, rounded up
    // the same way the row's heights are.
    const auto laidOut = [](const kit::Label& label) {
        return std::ceil(
            TamvoCommon::heightForString(label.text(), label.font(), {label.frame().size.width, 1000}));
    };
    // Above the minimum, so the equality checks below compare real measured heights and not the
    // floor.
    EXPECT_GT(row.contentHeight, GoodsCommentRow::kMinContentHeight);
    EXPECT_DOUBLE_EQ(laidOut(*cell->contentLabel), row.contentHeight);
    EXPECT_DOUBLE_EQ(cell->contentLabel->frame().size.height, row.contentHeight);
    EXPECT_DOUBLE_EQ(laidOut(*cell->commentView->contentLable), row.replyHeight);
    // The row holds the bubble under the purchase date.
    EXPECT_GE(row.rowHeight(), cell->commentView->frame().maxY());
}

// Each fixture runs once per idiom, phone and tablet.
TAMVO_BOTH_IDIOMS(GoodsCommentScreenTest);
TAMVO_BOTH_IDIOMS(GoodsCommentLostPageTest);

}  // namespace

}  // namespace goods_comment_screen_test
