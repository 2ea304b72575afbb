// The show-order list, detail and reply in the headless host against the
// scripted server, on both idioms: paging 15 a page closed by 9 or fewer,
// rows of one height whatever the post's text, lost and late pages, the
// detail's header and its refresh on return, and the reply's checks and
// answers.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "AfterSaleSteps.h"
#include "base/Settings.h"
#include "kit/AlertView.h"
#include "kit/ClassRegistry.h"
#include "kit/Label.h"
#include "kit/NavigationController.h"
#include "kit/RemoteImageView.h"
#include "kit/ScrollView.h"
#include "kit/TextView.h"
#include "orders/OrdersScreens.h"
#include "orders/TamvoShowOrderCells.h"
#include "orders/TamvoShowOrder_Twins.h"
#include "support/ScreenTest.h"
#include "ui/TamvoNoNetworkView.h"
#include "ui/TamvoScreens.h"

namespace show_order_screen_test {

namespace {

using after_sale_test::tapBarButton;
// List and reply actions; shopPath and shopRequests resolve them against the shop host.
constexpr const char* kListAction = "show_order!list.action";
constexpr const char* kReplyAction = "show_order!reply.action";

// The content is spliced into the JSON text as is, so callers pass text with no quotes or
// backslashes; picture paths run "/upload/0.jpg", "/upload/1.jpg" and so on.
std::string showOrderPost(int id, int pictures, const std::string& content) {
    std::string imgs, replies;
    for (int i = 0; i < pictures; ++i)
        imgs += std::string(i ? "," : "") + "\"/upload/" + std::to_string(i) + ".jpg\"";
    // The day is 1+id%9, so post 12 is dated "2026-12-04", and replycount is id%3; "reploy" holds
    // one reply whatever replycount says.
    return R"({"id":")" + std::to_string(id) + R"(","title":"晒单)" + std::to_string(id) +
           R"(","username":"买家","createtime":"2026-12-0)" + std::to_string(1 + id % 9) +
           R"(","replycount":)" + std::to_string(id % 3) + R"(,"imgs":[)" + imgs + R"(],"content":")" +
           content + R"(","reploy":[{"username":"路人","createtime":"2026-12-10","content":"看着不错"}]})";
}

std::string showOrderPage(int count, int first = 1) {
    std::string list;
    for (int i = 0; i < count; ++i)
        list += std::string(i ? "," : "") + showOrderPost(first + i, i % 4, "好用");
    return R"({"ResultStatus":200,"list":[)" + list + "]}";
}

class ShowOrderScreenTest : public testing_support::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // Clearing before registering leaves only the order screens, so a class left over from
        // another test cannot be created by name.
        kit::ClassRegistry::shared().clear();
        registerOrdersScreens();
    }
    void TearDown() override {
        kit::ClassRegistry::shared().clear();
        ScreenTest::TearDown();
    }
    std::string twin(const std::string& base) const {
        // Screens are registered under a base name with the idiom suffix, for example
        // "TamvoShowOrderList_iPad" on a tablet.
        return base + (idiom() == kit::Idiom::Tablet ? "_iPad" : "_iPhone");
    }
    // Serves `total` show-orders 15 a page.
    void serveShowOrders(int total) {
        // The handler replaces any earlier one for the list path, so calling this again resets the
        // pages served.
        server().handle("GET", shopPath(kListAction), [total](const testing_support::RecordedRequest& r) {
            const int page = std::stoi(r.queryValue("pager.pageNumber"));
            // Rows on a page are total minus the rows before it, kept within 0 to 15: for 40,
            // pages 1 to 4 give 15, 15, 10 and 0.
            const int count = std::max(0, std::min(15, total - (page - 1) * 15));
            // Ids continue across pages, so page 3 starts at post 31.
            return testing_support::FakeReply::json(showOrderPage(count, (page - 1) * 15 + 1));
        });
    }
    // As the goods detail opens it.
    std::shared_ptr<TamvoShowOrderListVC> openList(const std::string& goodsId = "5") {
        auto list =
            std::dynamic_pointer_cast<TamvoShowOrderListVC>(createScreen(twin("TamvoShowOrderList"), "晒单"));
        EXPECT_TRUE(list);
        if (!list) return nullptr;
        list->setGoodsId(goodsId);
        // A plain root controller goes on first so the list is pushed over it, and popping the
        // list leaves that root showing.
        show(std::make_shared<kit::ViewController>(), true);
        navigation()->pushViewController(list, false);
        waitForPage(*list);
        return list;
    }
    bool waitForPage(const TamvoShowOrderListVC& list) {
        // Returns whether paging stopped loading within runUntil's limit; the further half second
        // runs either way.
        const bool answered = runUntil([&] {
            host().advance(0.1);
            return !list.paging().isLoading();
        });
        host().advance(0.5);
        return answered;
    }
    std::vector<testing_support::RecordedRequest> listRequests() { return shopRequests("GET", kListAction); }
    template <class Screen>
    std::shared_ptr<Screen> top() {
        // Null when the top controller is of another type, which the tests use to ask which screen
        // is showing.
        return std::dynamic_pointer_cast<Screen>(navigation()->viewControllers().back());
    }
    bool idle() {
        const auto before = server().requestCount();
        const bool done = runUntil([&] {
            host().advance(0.1);
            return server().requestCount() > before;
        });
        host().advance(1);
        return done;
    }
};

TEST_P(ShowOrderScreenTest, PagesOfFifteenStayOpenUntilAPageOfNineOrFewer) {
    struct Case {
        int total;
        std::vector<std::size_t> shownAfterEachPull;  // rows after the first page, then each pull-up
        std::size_t requests;
    };
    const Case cases[] = {
        {9, {9, 9}, 1},             // a first page of 9 closes paging: the pull-up asks nothing
        {12, {12, 12, 12}, 2},      // 12 leaves it open; an empty page 2 closes it and keeps the rows
        {40, {15, 30, 40, 40}, 4},  // 10 rows leave paging open; the empty page 4 closes it
    };
    // Every case reuses one fixture: it serves its own totals, then pops the list and clears the
    // log so the request counts start again at zero.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total);
        serveShowOrders(c.total);
        auto list = openList();
        ASSERT_TRUE(list);
        EXPECT_EQ(list->showOrderList().size(), c.shownAfterEachPull[0]);
        for (std::size_t i = 1; i < c.shownAfterEachPull.size(); ++i) {
            list->tableViewNeedLoadNextPageData();
            ASSERT_TRUE(waitForPage(*list));
            EXPECT_EQ(list->showOrderList().size(), c.shownAfterEachPull[i]);
        }
        EXPECT_EQ(listRequests().size(), c.requests);
        EXPECT_FALSE(list->paging().hasNextPage());
        // The table must have left its pull-up state even when no request went out.
        EXPECT_FALSE(list->showTableView().reloading());
        // The first request carries openList's default goods id "5", a page size of 15 and page 1.
        const auto first = listRequests().front();
        EXPECT_EQ(first.queryValue("showOrder.goods.id"), "5");
        EXPECT_EQ(first.queryValue("pager.pageSize"), "15");
        EXPECT_EQ(first.queryValue("pager.pageNumber"), "1");
        navigation()->popViewControllerAnimated(false);
        host().advance(1);
        server().clearLog();
    }
}

// A post's text shows only in its detail: however long it is, its row is
// the title over the date, as high as its neighbours.
TEST_P(ShowOrderScreenTest, EveryRowIsItsTitleOverItsDateWhateverThePostsText) {
    // Post 3 has no username, pictures, replies or replycount, and posts 1 and 2 carry long
    // content that the rows must not show.
    replyShop("GET", kListAction,
              R"({"ResultStatus":200,"list":[)" + showOrderPost(1, 0, std::string(300, 'w')) + "," +
                  showOrderPost(2, 0, std::string(60, 'w')) +
                  R"(,{"id":"3","title":"没人回复","createtime":"2026-12-02","content":""}]})");
    auto list = openList();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->showOrderList().size(), 3u);
    EXPECT_NE(host().findByText("晒单1"), nullptr);
    // Post 1 has replycount 1%3 = 1; "0人回复" can only come from post 3, whose replycount is absent.
    EXPECT_NE(host().findByText("1人回复"), nullptr);
    EXPECT_NE(host().findByText("0人回复"), nullptr);
    EXPECT_TRUE(list->emptyBgView().isHidden());
    // All three rows fit on screen, so the count checks their heights as well as their number.
    EXPECT_EQ(list->showTableView().visibleCells().size(), 3u);
    EXPECT_TRUE(after_sale_test::rowsReadAsTwoLines(*list));
}

TEST_P(ShowOrderScreenTest, ALostPageEndsThePullStepsBackAndIsAskedAgain) {
    const std::vector<
        std::pair<const char*, std::function<void(testing_support::FakeHttpServer&, const std::string&)>>>
        cases = {
            {"refused",
             [](auto& server, const std::string& path) {
                 // A JSON answer with a non-200 status, as opposed to the unparsable and
                 // unanswered cases below.
                 server.reply("GET", path, testing_support::FakeReply::json(R"({"ResultStatus":500})"));
             }},
            {"not JSON",
             [](auto& server, const std::string& path) {
                 server.reply("GET", path, testing_support::FakeReply::text("<html>"));
             }},
            {"no answer", [](auto& server, const std::string& path) { server.dropConnection("GET", path); }},
        };
    for (const auto& [name, lose] : cases) {
        SCOPED_TRACE(name);
        // Each case re-serves the pages because `lose` replaced the handler in the case before.
        serveShowOrders(40);
        auto list = openList();
        ASSERT_TRUE(list);
        // The loss is set up after the first page, so only the pull-up for page 2 fails.
        lose(server(), shopPath(kListAction));
        list->tableViewNeedLoadNextPageData();
        ASSERT_TRUE(waitForPage(*list));
        EXPECT_EQ(list->showOrderList().size(), 15u);
        EXPECT_FALSE(list->showTableView().reloading());
        // The working handler comes back, so the next pull-up can load the page that failed.
        serveShowOrders(40);
        list->tableViewNeedLoadNextPageData();
        ASSERT_TRUE(waitForPage(*list));
        // The retry asks for page 2 again, so the failed pull did not move the page number on.
        EXPECT_EQ(listRequests().back().queryValue("pager.pageNumber"), "2");
        EXPECT_EQ(list->showOrderList().size(), 30u);
        navigation()->popViewControllerAnimated(false);
        host().advance(2);
        server().clearLog();
    }
}

// A server that cannot be reached is said so with 重新加载, never the
// picture of a goods without show-orders; 重新加载 asks again.
TEST_P(ShowOrderScreenTest, AnUnreachableServerOffersToReloadInPlaceOfTheEmptyPicture) {
    // Nothing listens on the discard port of this machine.
    base::Settings::shared().setFlags({{base::setting::kShopHost, std::string("http://127.0.0.1:9")}});
    auto list = openList();
    ASSERT_TRUE(list);
    host().advance(3);  // the manager's message goes by
    EXPECT_TRUE(list->showOrderList().empty());
    EXPECT_FALSE(host::HeadlessHost::isVisible(list->emptyBgView())) << "it must not read as no show-orders";
    ASSERT_TRUE(host::HeadlessHost::isVisible(list->noNetworkView()));
    // The reload control must still take taps while the message is showing.
    EXPECT_TRUE(testing_support::everyControlTappable());

    // 重新加载 takes its tap and, the server still out of reach, the list
    // still says so.
    ASSERT_TRUE(host().tap(list->noNetworkView().reloadButton()));
    ASSERT_TRUE(waitForPage(*list));
    host().advance(3);
    // A second failure keeps the no-network view up and the empty picture hidden.
    EXPECT_TRUE(host::HeadlessHost::isVisible(list->noNetworkView()));
    EXPECT_FALSE(host::HeadlessHost::isVisible(list->emptyBgView()));
}

TEST_P(ShowOrderScreenTest, APullDownReplacesEveryRowAndReopensPaging) {
    // 39 posts arrive as 15, 15 and 9, so after two pull-ups the page of 9 closes paging.
    serveShowOrders(39);
    auto list = openList();
    ASSERT_TRUE(list);
    list->tableViewNeedLoadNextPageData();
    ASSERT_TRUE(waitForPage(*list));
    list->tableViewNeedLoadNextPageData();
    ASSERT_TRUE(waitForPage(*list));
    ASSERT_FALSE(list->paging().hasNextPage());
    // With 16 posts the pull-down gets a full first page of 15, which is more than 9 and so
    // reopens paging.
    serveShowOrders(16);
    list->tableViewNeedLoadNewData();
    ASSERT_TRUE(waitForPage(*list));
    EXPECT_EQ(list->showOrderList().size(), 15u);
    EXPECT_TRUE(list->paging().hasNextPage());
    // A first page without rows empties the list.
    replyShop("GET", kListAction, R"({"ResultStatus":200,"list":[]})");
    list->tableViewNeedLoadNewData();
    ASSERT_TRUE(waitForPage(*list));
    EXPECT_TRUE(list->showOrderList().empty());
    // An empty first page shows the empty picture and hides the table, not just its rows.
    EXPECT_FALSE(list->emptyBgView().isHidden());
    EXPECT_TRUE(list->showTableView().isHidden());
}

TEST_P(ShowOrderScreenTest, TheDetailShowsTheRowAtOnceThenTheServersPostAndKeepsItWhenNoneComes) {
    // Every post on this page has one reply and the content "好用", which the detail shows before
    // its own answer arrives.
    replyShop("GET", kListAction, showOrderPage(3));
    auto list = openList();
    ASSERT_TRUE(list);
    // The post as the server has it now: three pictures and three replies,
    // the last one a few lines long.
    std::string longReply;
    for (int i = 0; i < 6; ++i) longReply += "手机收到了，屏幕很清楚，电池也耐用，";
    // From here on every list request gets the single post 3, including the detail's request by
    // showOrder.id.
    replyShop(
        "GET", kListAction,
        R"({"ResultStatus":200,"list":[{"id":"3","title":"晒单3","username":"买家","createtime":"2026-12-04",)"
        R"("imgs":["/a.jpg","/b.jpg","/c.jpg"],"content":"三张图",)"
        R"("reploy":[{"username":"甲","createtime":"1","content":"好"},{"username":"乙","createtime":"2","content":")" +
            std::string(400, 'z') + R"("},{"username":"丙","createtime":"3","content":")" + longReply +
            R"("}]}]})");
    // Row 2 holds post 3, the third post of the page.
    list->didSelectRowAtIndexPath(list->showTableView(), kit::IndexPath::forRow(2, 0));
    auto detail = top<TamvoShowOrderDetailVC>();
    ASSERT_TRUE(detail);
    // Before the answer: the row as the list had it.
    ASSERT_TRUE(detail->isViewLoaded());
    // The detail starts from the row's data and does not wait for the server.
    EXPECT_EQ(detail->replyArr().size(), 1u);
    EXPECT_EQ(base::json::stringValue(detail->showOrderItem(), "content"), "好用");
    ASSERT_TRUE(runUntil([&] {
        host().advance(0.1);
        return detail->replyArr().size() == 3u;
    }));
    host().advance(1);
    // The detail asks the list action for this post by showOrder.id, on page 1.
    EXPECT_EQ(listRequests().back().queryValue("showOrder.id"), "3");
    EXPECT_EQ(listRequests().back().queryValue("pager.pageNumber"), "1");
    auto pictures = host().findAll<kit::RemoteImageView>(
        [&](kit::RemoteImageView& v) { return v.superview() == &detail->picScrollView(); });
    ASSERT_EQ(pictures.size(), 3u);
    // These figures pin where the third picture sits and how wide the strip's content is for three
    // pictures.
    EXPECT_DOUBLE_EQ(pictures[2]->frame().origin.x, 326);
    EXPECT_DOUBLE_EQ(detail->picScrollView().contentSize().width, 480);
    const auto strip = detail->picScrollView().frame();
    // The post's text starts 3 points below the picture strip.
    EXPECT_DOUBLE_EQ(detail->contentLabel().frame().origin.y, strip.origin.y + strip.size.height + 3);
    const auto& table = detail->detailShowTB();
    // A one-character reply stays at the 60-point minimum, and the 400-character reply grows past
    // it.
    EXPECT_DOUBLE_EQ(table.rectForRowAtIndexPath(kit::IndexPath::forRow(0, 0)).size.height, 60);
    EXPECT_GT(table.rectForRowAtIndexPath(kit::IndexPath::forRow(1, 0)).size.height, 60);
    // Every reply shows whole: its text fits the label the row lays out.
    for (int row = 0; row < 3; ++row) {
        // Each row is scrolled into view and the host settles, so the cell exists and is laid out
        // before it is measured.
        detail->detailShowTB().scrollToRowAtIndexPath(kit::IndexPath::forRow(row, 0),
                                                      kit::TableViewScrollPosition::Top, false);
        host().settle();
        auto cell = std::dynamic_pointer_cast<TamvoShowOrderReplyCell>(
            detail->detailShowTB().cellForRowAtIndexPath(kit::IndexPath::forRow(row, 0)));
        ASSERT_TRUE(cell) << row;
        cell->layoutIfNeeded();
        const auto frame = cell->contentLabel->frame();
        // Measuring at the label's width with a 10000-point height gives the text's full height;
        // 0.5 leaves room for rounding.
        EXPECT_LE(cell->contentLabel->sizeThatFits({frame.size.width, 10000}).height, frame.size.height + 0.5)
            << "reply " << row << " loses its last lines";
        // The label must also end inside the cell, or the row height would cut it off.
        EXPECT_LE(frame.origin.y + frame.size.height, cell->contentView()->bounds().size.height) << row;
    }

    // An answer without the post changes nothing.
    replyShop("GET", kListAction, R"({"ResultStatus":200,"list":[]})");
    // Asks again directly; the wait below is for the third request, after the list page and the
    // detail's first ask.
    detail->getGoodsShowOrderList();
    host().advance(0.5);
    ASSERT_TRUE(server().waitForRequests(3));
    host().advance(1);
    EXPECT_EQ(detail->replyArr().size(), 3u);
    EXPECT_EQ(base::json::stringValue(detail->showOrderItem(), "content"), "三张图");
}

TEST_P(ShowOrderScreenTest, APostWithoutPicturesHidesTheStripAndStartsItsTextUnderTheDate) {
    replyShop(
        "GET", kListAction,
        R"({"ResultStatus":200,"list":[{"id":"8","title":"无图","createtime":"2026-12-01","content":"文字"}]})");
    auto list = openList();
    ASSERT_TRUE(list);
    list->didSelectRowAtIndexPath(list->showTableView(), kit::IndexPath::forRow(0, 0));
    host().advance(1);
    auto detail = top<TamvoShowOrderDetailVC>();
    ASSERT_TRUE(detail);
    EXPECT_TRUE(detail->picScrollView().isHidden());
    // The date label reads "发表时间:" followed by the post's createtime.
    auto* date = host().findByText("发表时间:2026-12-01");
    ASSERT_NE(date, nullptr);
    EXPECT_DOUBLE_EQ(detail->contentLabel().frame().origin.y,
                     date->frame().origin.y + date->frame().size.height + 3);
    // A post without "reploy" leaves the reply array empty.
    EXPECT_TRUE(detail->replyArr().empty());
}

class ShowOrderReplyTest : public ShowOrderScreenTest {
  protected:
    // The reply screen of post 3, opened from its detail.
    std::shared_ptr<TamvoShowOrderReplyVC> openReply() {
        // The list's page, or the one post the detail asks for, as the server answers them.
        server().handle("GET", shopPath(kListAction), [](const testing_support::RecordedRequest& r) {
            const auto post = r.queryValue("showOrder.id");
            return testing_support::FakeReply::json(post.empty() ? showOrderPage(3)
                                                                 : showOrderPage(1, std::stoi(post)));
        });
        auto list = openList();
        if (!list) return nullptr;
        // Row 2 opens post 3, whose id the reply's POST is expected to carry.
        list->didSelectRowAtIndexPath(list->showTableView(), kit::IndexPath::forRow(2, 0));
        host().advance(1);
        EXPECT_TRUE(after_sale_test::quiet(host()));
        EXPECT_TRUE(tapBarButton(host(), true));  // 回复
        host().advance(1);
        return top<TamvoShowOrderReplyVC>();
    }
    std::string emptyText() const {
        // The two idioms word the empty-text error and the success message differently.
        return idiom() == kit::Idiom::Tablet ? "请输入回复信息" : "请输入回复内容";
    }
    std::string acceptedText() const { return idiom() == kit::Idiom::Tablet ? "回复成功" : "提交成功"; }
};

TEST_P(ShowOrderReplyTest, AnEmptyTextIsRefusedBeforeTheLoginIsAskedFor) {
    auto reply = openReply();
    ASSERT_TRUE(reply);
    // The text view takes focus as soon as the reply screen opens.
    EXPECT_TRUE(reply->replyTextView().isFirstResponder());
    // With empty text the error HUD comes and no login alert, so the text check runs before the
    // login check.
    ASSERT_TRUE(tapBarButton(host(), true));
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::error);
    EXPECT_EQ(hud().text, emptyText());
    EXPECT_FALSE(visibleAlert());

    // Lets the error HUD go by before the next send.
    host().advance(2);
    reply->replyTextView().setText("好看");
    ASSERT_TRUE(tapBarButton(host(), true));
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->title, "");
    EXPECT_EQ(visibleAlert()->message, "您尚未登录，无法回复，是否现在登录？");
    // Cancelling posts no pushToLogin notification; only 确定 posts one.
    pressAlertButton(0);  // 取消
    EXPECT_EQ(postCount("pushToLogin"), 0);
    ASSERT_TRUE(tapBarButton(host(), true));
    pressAlertButton(1);  // 确定
    EXPECT_EQ(postCount("pushToLogin"), 1);
    // The typed text survives the login prompt, and no reply was sent without a login.
    EXPECT_EQ(reply->replyTextView().text(), "好看");
    EXPECT_TRUE(shopRequests("POST", kReplyAction).empty());
}

TEST_P(ShowOrderReplyTest, AnAcceptedReplyGoesBackToTheDetailWhichAsksForThePostAgain) {
    logIn();
    auto reply = openReply();
    ASSERT_TRUE(reply);
    replyShopStatus("POST", kReplyAction, 200);
    reply->replyTextView().setText("  ");  // blanks are sent as typed
    // Counting list requests before sending lets the test tell when the detail asks for the post
    // again.
    const auto asked = listRequests().size();
    ASSERT_TRUE(tapBarButton(host(), true));
    ASSERT_TRUE(runUntil([&] {
        host().advance(0.1);
        return top<TamvoShowOrderDetailVC>() != nullptr;
    }));
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::text);
    EXPECT_EQ(hud().text, acceptedText());
    ASSERT_TRUE(runUntil([&] {
        host().advance(0.1);
        return listRequests().size() > asked;
    }));
    const auto sent = shopRequests("POST", kReplyAction).at(0);
    EXPECT_EQ(sent.formValue("showOrder.id"), "3");
    // The form sends the post id and the text exactly as typed, blanks included.
    EXPECT_EQ(sent.formValue("showOrder.content"), "  ");
}

TEST_P(ShowOrderReplyTest, ARefusedReplySaysSoAndKeepsTheText) {
    logIn();
    auto reply = openReply();
    ASSERT_TRUE(reply);
    replyShopStatus("POST", kReplyAction, 12345);  // a status the table has no message for
    reply->replyTextView().setText("还想要");
    ASSERT_TRUE(tapBarButton(host(), true));
    ASSERT_TRUE(runUntil([&] {
        host().advance(0.05);
        // Polls in small steps until the error HUD shows, since the answer arrives asynchronously.
        return hud().kind == ProgressHUD::Kind::error;
    }));
    EXPECT_EQ(hud().text, "对不起暂时无法回复");
    // A refused reply stays on the reply screen with its text, so it can be sent again.
    EXPECT_EQ(top<TamvoShowOrderReplyVC>(), reply);
    EXPECT_EQ(reply->replyTextView().text(), "还想要");
}

TEST_P(ShowOrderReplyTest, ASecondSendWhileTheFirstIsUnderWayIsIgnored) {
    logIn();
    auto reply = openReply();
    ASSERT_TRUE(reply);
    // The POST's answer is held until release, which keeps the first send under way.
    server().hold("POST", shopPath(kReplyAction),
                  testing_support::FakeReply::json(R"({"ResultStatus":200})"));
    reply->replyTextView().setText("一次");
    ASSERT_TRUE(after_sale_test::quiet(host()));
    const auto before = server().requestCount();
    ASSERT_TRUE(tapBarButton(host(), true));
    // Waits until the first POST has reached the server before the extra taps.
    ASSERT_TRUE(server().waitForRequests(before + 1));
    ASSERT_TRUE(tapBarButton(host(), true));
    ASSERT_TRUE(tapBarButton(host(), true));
    host().advance(0.5);
    // Only after the two extra taps is the held answer let through.
    server().release();
    ASSERT_TRUE(runUntil([&] {
        host().advance(0.1);
        return top<TamvoShowOrderDetailVC>() != nullptr;
    }));
    host().advance(1);
    // The extra taps while the first send was under way produced no second POST.
    EXPECT_EQ(shopRequests("POST", kReplyAction).size(), 1u);
}

TAMVO_BOTH_IDIOMS(ShowOrderScreenTest);
TAMVO_BOTH_IDIOMS(ShowOrderReplyTest);

}  // namespace

}  // namespace show_order_screen_test
