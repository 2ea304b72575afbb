// The forum message centre and the shop's message centre against the
// scripted server, on both idioms: page sizes and the end of paging, the
// empty first page, read marking once, late and failed pages, the one-second
// pull-up and what ends it.

#include <gtest/gtest.h>

#include "SocialScreenSupport.h"

#include "kit/ImageView.h"
#include "kit/TableView.h"
#include "kit/TableViewCell.h"
#include "net/HttpClient.h"
#include "services/TamvoMessageItem.h"
#include "social/TamvoForumMsgCell.h"
#include "social/TamvoMessageViewController.h"
#include "social/TamvoMsgCenter.h"
#include "support/TapOutcome.h"
#include "ui/UITableViewPull.h"

namespace message_centres_screen_test {

namespace {

// `count` forum messages from `first` on, unread when their number is even.
std::string forumMessages(int count, int first = 1, const std::string& text = "周末一起去门店看看新机吗？") {
    // Each item's messid runs from first to first + count - 1. For the positive ids used here, the
    // day digit 1 + id % 9 stays between 1 and 9, which fits the "0" written before it.
    std::string list;
    for (int i = 0; i < count; ++i) {
        const int id = first + i;
        // A comma goes before every item except the first.
        if (i) list += ",";
        list += R"({"messid":)" + std::to_string(id) + R"(,"content":")" + text +
                R"(","senddate":"2026-12-0)" + std::to_string(1 + id % 9) + R"( 10:00","status":)" +
                (id % 2 ? "true" : "false") + R"(,"sendusername":"第二会员"})";
    }
    return R"({"ResultStatus":200,"list":[)" + list + "]}";
}

class ForumMessagesScreenTest : public social_test::SocialScreenTest {
  protected:
    // The first-page reply is registered before the push, so the request the screen makes when it
    // appears gets this page.
    std::shared_ptr<TamvoMsgCenter> showMessages(const std::string& firstPage) {
        logIn();
        replyForum("POST", "message.action", firstPage);
        auto screen = push<TamvoMsgCenter>(twin("TamvoMsgCenter"));
        EXPECT_TRUE(quiet());
        return screen;
    }
    // Calls the table's next-page hook directly, not through a drag, and ignores whether quiet()
    // succeeds.
    void pullUp(TamvoMsgCenter& screen) {
        screen.tableViewNeedLoadNextPageData();
        quiet();
    }
};

TEST_P(ForumMessagesScreenTest, PagesOfTenAskTheNextAndAShortPageEndsPaging) {
    auto screen = showMessages(forumMessages(10));
    // Ten rows is a full page, so paging carries on.
    ASSERT_EQ(screen->msgArr().size(), 10u);
    EXPECT_TRUE(screen->backImageView().isHidden());
    const auto first = forumRequests("POST", "message.action").front();
    EXPECT_EQ(first.formValue("pageSize"), "10");
    EXPECT_EQ(first.formValue("pageNo"), "1");
    EXPECT_EQ(first.formValue("issys"), "0");

    replyForum("POST", "message.action", forumMessages(7, 11));
    pullUp(*screen);
    EXPECT_EQ(forumRequests("POST", "message.action").back().formValue("pageNo"), "2");
    EXPECT_EQ(screen->msgArr().size(), 17u);
    pullUp(*screen);
    EXPECT_EQ(forumRequests("POST", "message.action").size(), 2u) << "paging ended";
    EXPECT_FALSE(screen->msgTB().reloading()) << "the pull view folds back";

    // A pull-down asks for pageNo 1 again and replaces the 17 rows with the three with ids 100 to
    // 102.
    replyForum("POST", "message.action", forumMessages(3, 100));
    screen->tableViewNeedLoadNewData();
    ASSERT_TRUE(quiet());
    EXPECT_EQ(screen->msgArr().size(), 3u) << "a pull-down replaces the list";
    EXPECT_EQ(forumRequests("POST", "message.action").back().formValue("pageNo"), "1");
}

TEST_P(ForumMessagesScreenTest, AnEmptyFirstPageSaysSoAndATextlessRowIsFortyHigh) {
    auto screen = showMessages(R"({"ResultStatus":200,"list":[]})");
    EXPECT_TRUE(screen->msgArr().empty());
    EXPECT_EQ(hud().text, "暂无相关数据信息");
    EXPECT_TRUE(host::HeadlessHost::isVisible(screen->backImageView())) << "the empty list's picture";
    host().advance(2);

    // One message with empty content: its row must be 40 high.
    replyForum("POST", "message.action", forumMessages(1, 1, ""));
    screen->tableViewNeedLoadNewData();
    ASSERT_TRUE(quiet());
    ASSERT_EQ(screen->msgArr().size(), 1u);
    EXPECT_FALSE(host::HeadlessHost::isVisible(screen->backImageView())) << "rows hide the picture";
    EXPECT_EQ(screen->msgTB().rectForRowAtIndexPath(kit::IndexPath::forRow(0, 0)).size.height, 40);
}

TEST_P(ForumMessagesScreenTest, TappingAnUnreadRowMarksItReadOnce) {
    auto screen = showMessages(forumMessages(4));
    auto& table = screen->msgTB();
    auto cellAt = [&](int row) {
        return std::dynamic_pointer_cast<TamvoForumMsgCell>(
            table.cellForRowAtIndexPath(kit::IndexPath::forRow(row, 0)));
    };
    // Row 0 is message 1, which has an odd id and is already read, so tapping it sends no
    // read.action.
    ASSERT_TRUE(host().tap(*cellAt(0)));  // message 1 is read already
    host().advance(0.5);
    EXPECT_TRUE(forumRequests("POST", "read.action").empty());

    auto unread = cellAt(1);
    EXPECT_EQ(unread->buttomImageView().backgroundColor(), gfx::Color::rgb255(0xDD, 0xDD, 0xDD));
    server().hold("POST", forumPath("read.action"),
                  testing_support::FakeReply::json(R"({"ResultStatus":200})"));
    ASSERT_TRUE(host().tap(*unread));
    // Two requests are now in the log: the first page and the held read.action.
    ASSERT_TRUE(server().waitForRequests(2));
    ASSERT_TRUE(host().tap(*cellAt(1))) << "the HUD lets the second tap through";
    host().advance(0.3);
    server().release();
    ASSERT_TRUE(quiet());
    const auto marked = forumRequests("POST", "read.action");
    ASSERT_EQ(marked.size(), 1u);
    EXPECT_EQ(marked[0].formValue("messageId"), "2");
    EXPECT_TRUE(screen->msgArr()[1].item->megStatue());
    EXPECT_EQ(cellAt(1)->buttomImageView().backgroundColor(), gfx::Color::rgb255(0xEF, 0xEF, 0xEF));
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::hidden);

    // A refused marking stops the HUD and leaves the row unread.
    replyForumStatus("POST", "read.action", 404);
    // Row 3 is message 4, unread. The 404 keeps its status false, and the alert is dismissed
    // before the HUD is checked.
    ASSERT_TRUE(host().tap(*cellAt(3)));
    ASSERT_TRUE(quiet());
    EXPECT_EQ(forumRequests("POST", "read.action").size(), 2u);
    EXPECT_FALSE(screen->msgArr()[3].item->megStatue());
    pressAlertButton(0);
    host().advance(1);
    EXPECT_NE(hud().kind, ProgressHUD::Kind::spinner);
}

TEST_P(ForumMessagesScreenTest, APageOlderThanAPullDownIsDroppedAndAFailedPageEndsThePull) {
    auto screen = showMessages(forumMessages(10));
    // Page 2, with ids 11 to 20, is held so that a pull-down can overtake it.
    server().hold("POST", forumPath("message.action"),
                  testing_support::FakeReply::json(forumMessages(10, 11)));
    screen->tableViewNeedLoadNextPageData();
    ASSERT_TRUE(server().waitForRequests(2));
    // The pull-down's page 1 of four rows is answered at once, before the held page 2.
    replyForum("POST", "message.action", forumMessages(4, 50));
    screen->tableViewNeedLoadNewData();
    ASSERT_TRUE(server().waitForRequests(3));
    // Steps the clock in 0.05-second ticks until the four pull-down rows are in place.
    ASSERT_TRUE(runUntil([&] {
        host().advance(0.05);
        return screen->msgArr().size() == 4;
    }));
    server().release();
    ASSERT_TRUE(quiet());
    // Releasing the old page 2 afterwards must not append its ten rows to the new list.
    EXPECT_EQ(screen->msgArr().size(), 4u) << "page 2 of the old list is not added to the new one";

    // A 500 to a pull-down keeps the four rows and folds the pull view back.
    replyForumStatus("POST", "message.action", 500);
    screen->tableViewNeedLoadNewData();
    ASSERT_TRUE(quiet());
    pressAlertButton(0);
    EXPECT_EQ(screen->msgArr().size(), 4u);
    EXPECT_FALSE(screen->msgTB().reloading());
}

TEST_P(ForumMessagesScreenTest, AReadMarkedAfterTheListWasLeftStillAsksForARecount) {
    auto screen = showMessages(forumMessages(2));
    server().hold("POST", forumPath("read.action"),
                  testing_support::FakeReply::json(R"({"ResultStatus":200})"));
    // Row 1 is message 2, which is unread, so the tap sends a held read.action.
    ASSERT_TRUE(host().tap(*screen->msgTB().cellForRowAtIndexPath(kit::IndexPath::forRow(1, 0))));
    ASSERT_TRUE(server().waitForRequests(2));
    ASSERT_TRUE(tapButton("返回"));
    std::weak_ptr<TamvoMsgCenter> left = screen;
    screen.reset();
    host().advance(1);
    EXPECT_FALSE(left.lock());
    const int before = postCount("updataReadInfo");
    server().release();
    ASSERT_TRUE(quiet());
    EXPECT_EQ(postCount("updataReadInfo"), before + 1) << "counted again once the server has it read";
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::hidden);
}

TEST_P(ForumMessagesScreenTest, ThePhonesBackAsksTheUserCentreToRecount) {
    auto screen = showMessages(forumMessages(1));
    ASSERT_TRUE(tapButton("返回"));
    EXPECT_NE(top(), screen.get());
    // Only the phone's 返回 posts updataReadInfo.
    EXPECT_EQ(postCount("updataReadInfo"), phone() ? 1 : 0);
}

// ---- Shop messages ----------------------------------------------------------------

std::string shopMessages(int count, int first = 1) {
    // Shop items have no id. The number after the content text is first + i, and its parity picks
    // the type: odd is system, even is logistics. The list sits under messageList rather than
    // list.
    std::string list;
    for (int i = 0; i < count; ++i) {
        if (i) list += ",";
        list += R"({"content":"您的订单已发货)" + std::to_string(first + i) +
                R"(","time":"2026-12-01 09:00","messageType":")" +
                ((first + i) % 2 ? "system" : "logistics") + R"("})";
    }
    return R"({"ResultStatus":200,"messageList":[)" + list + "]}";
}

// Fixture for the shop message centre. The phone asks for pages of 10 under pager.* form keys, and
// the other idiom asks for pages of 20 under page.* keys.
class ShopMessagesScreenTest : public social_test::SocialScreenTest {
  protected:
    int pageSize() const { return phone() ? 10 : 20; }
    std::string sizeKey() const { return phone() ? "pager.pageSize" : "page.pageSize"; }
    std::string numberKey() const { return phone() ? "pager.pageNumber" : "page.pageNumber"; }
    std::shared_ptr<TamvoMessageViewController> showMessages(const std::string& firstPage) {
        logIn();
        replyShop("POST", "message_center!getMessagePage.action", firstPage);
        auto screen = push<TamvoMessageViewController>(twin("TamvoMessageViewController"));
        EXPECT_TRUE(quiet());
        return screen;
    }
    // Another screen over it and back, as a person leaves and returns.
    void reappear() {
        // Pushes and pops a plain controller without animation, settling after each. The tests
        // then expect the list to ask for page 1 again.
        navigation()->pushViewController(std::make_shared<kit::ViewController>(), false);
        host().settle();
        navigation()->popViewControllerAnimated(false);
        host().settle();
    }
    std::vector<testing_support::RecordedRequest> pages() {
        return shopRequests("POST", "message_center!getMessagePage.action");
    }
};

TEST_P(ShopMessagesScreenTest, AFullPageKeepsPagingAndAPullUpAsksTheNextASecondLater) {
    auto screen = showMessages(shopMessages(pageSize()));
    ASSERT_EQ(screen->messageArray().size(), std::size_t(pageSize()));
    EXPECT_EQ(pages()[0].formValue(sizeKey()), std::to_string(pageSize()));
    EXPECT_EQ(pages()[0].formValue(numberKey()), "1");
    EXPECT_FALSE(screen->footer().isHidden());
    EXPECT_TRUE(screen->backImageView().isHidden());
    // A page of two or more rows has both types, and each type shows its own label.
    EXPECT_NE(host().findByText("系统推送消息"), nullptr);
    EXPECT_NE(host().findByText("物流推送消息"), nullptr);

    // A short second page: 4 of 10 on the phone, 10 of 20 otherwise, with numbers from 100.
    replyShop("POST", "message_center!getMessagePage.action", shopMessages(phone() ? 4 : 10, 100));
    screen->loadMoreFooterBeginRefreshing(screen->footer());
    // The pull-up waits one second before asking. After 0.9 seconds there is still only page 1,
    // and after 1.1 seconds page 2 has gone out.
    host().advance(0.9);
    EXPECT_EQ(pages().size(), 1u) << "not before its second";
    host().advance(0.2);
    ASSERT_TRUE(quiet());
    ASSERT_EQ(pages().size(), 2u);
    EXPECT_EQ(pages()[1].formValue(numberKey()), "2");
    EXPECT_EQ(screen->messageArray().size(), std::size_t(pageSize() + (phone() ? 4 : 10)));
    EXPECT_TRUE(screen->footer().isHidden()) << "a short page ends paging";
    // With the footer hidden, a pull-up sends nothing even after two seconds.
    screen->loadMoreFooterBeginRefreshing(screen->footer());
    host().advance(2);
    EXPECT_EQ(pages().size(), 2u);
}

// A shop message opens nothing: the row a person tapped shows the tap and
// lets it go, on both devices, and asks nothing.
TEST_P(ShopMessagesScreenTest, ATappedRowOpensNothingAndDoesNotStaySelected) {
    auto screen = showMessages(shopMessages(3));
    auto& table = screen->messageTable();
    auto cell = table.cellForRowAtIndexPath(kit::IndexPath::forRow(1, 0));
    ASSERT_TRUE(cell);
    const auto asked = server().requests().size();
    ASSERT_TRUE(host().tap(*cell));
    host().advance(1);
    // The tap must not leave the row selected or highlighted, and must not push a screen.
    EXPECT_FALSE(table.indexPathForSelectedRow()) << "the row stays selected";
    EXPECT_FALSE(cell->isSelected());
    EXPECT_FALSE(cell->isHighlighted());
    EXPECT_EQ(navigation()->topViewController(), screen);
    EXPECT_EQ(server().requests().size(), asked);
}

TEST_P(ShopMessagesScreenTest, ARestartCancelsTheWaitingPageAndDropsOldAnswers) {
    auto screen = showMessages(shopMessages(pageSize()));
    // The pull-up is half-way through its one-second wait when the list reappears and asks for
    // page 1.
    screen->loadMoreFooterBeginRefreshing(screen->footer());
    host().advance(0.5);
    reappear();  // shown again: page 1 anew
    // Page 1 answered before the old pull-up's second is up; then the second passes.
    ASSERT_TRUE(runUntil([] { return net::HttpClient::requestsUnderWay() == 0; }));
    host().settle();
    // Runs the clock past the old pull-up's second; its page 2 must never be asked for.
    host().advance(2);
    ASSERT_TRUE(quiet());
    ASSERT_EQ(pages().size(), 2u) << "page 1 again, and no page 2 from the old pull-up";
    EXPECT_EQ(pages()[1].formValue(numberKey()), "1");
    EXPECT_EQ(screen->messageArray().size(), std::size_t(pageSize()));

    // An answer to the list before the last start is not added to it.
    server().hold("POST", shopPath("message_center!getMessagePage.action"),
                  testing_support::FakeReply::json(shopMessages(pageSize(), 500)));
    screen->loadMoreFooterBeginRefreshing(screen->footer());
    // 1.1 seconds lets the pull-up's held page-2 request go out. The reappearance then asks for
    // page 1, which gets three rows at once.
    host().advance(1.1);
    ASSERT_TRUE(server().waitForRequests(3));
    replyShop("POST", "message_center!getMessagePage.action", shopMessages(3));
    reappear();
    ASSERT_TRUE(server().waitForRequests(4));
    ASSERT_TRUE(runUntil([&] {
        host().advance(0.05);
        return screen->messageArray().size() == 3;
    }));
    server().release();
    ASSERT_TRUE(quiet());
    // The released old page 2 is not added to the restarted three-row list.
    EXPECT_EQ(screen->messageArray().size(), 3u);
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::hidden);
}

TEST_P(ShopMessagesScreenTest, EmptyRefusedAndFailedPagesLeaveNoSpinner) {
    auto screen = showMessages(shopMessages(0));
    EXPECT_TRUE(screen->messageArray().empty());
    EXPECT_FALSE(screen->backImageView().isHidden());
    EXPECT_TRUE(screen->footer().isHidden());

    // The status 500 gets an error reply, and 0 selects a dropped connection instead.
    for (int status : {500, 0}) {
        if (status)
            replyShopStatus("POST", "message_center!getMessagePage.action", status);
        else
            server().dropConnection("POST", shopPath("message_center!getMessagePage.action"));
        reappear();
        ASSERT_TRUE(quiet());
        // Dismisses every alert left by the failure before the spinner is checked.
        while (pressAlertButton(0)) {
        }
        host().advance(1);
        EXPECT_NE(hud().kind, ProgressHUD::Kind::spinner) << status;
    }
}

TEST_P(ShopMessagesScreenTest, LeavingWhileAPageLoadsStopsItsSpinner) {
    logIn();
    server().hold("POST", shopPath("message_center!getMessagePage.action"),
                  testing_support::FakeReply::json(shopMessages(pageSize())));
    auto screen = push<TamvoMessageViewController>(twin("TamvoMessageViewController"));
    ASSERT_TRUE(server().waitForRequests(1));
    host().advance(0.5);
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::spinner);
    // Popping the list while its page is still held must hide the spinner, even though the reply
    // comes only afterwards.
    navigation()->popViewControllerAnimated(false);
    host().advance(0.5);
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::hidden) << "no spinner left behind the list";
    server().release();
    ASSERT_TRUE(quiet());
}

// 返回 while the first page is asked: its time-out is still told, where the person now is.
TEST_P(ShopMessagesScreenTest, AListLeftWhileItsPageNeverCameIsToldOnceItTimesOut) {
    logIn();
    // A hold with no reply, so the page never arrives until the forced time-out below.
    server().hold("POST", shopPath("message_center!getMessagePage.action"));
    push<TamvoMessageViewController>(twin("TamvoMessageViewController"));
    ASSERT_TRUE(server().waitForRequests(1));
    host().settle();
    ASSERT_EQ(hud().kind, ProgressHUD::Kind::spinner);
    navigation()->popViewControllerAnimated(false);
    host().settle();
    // Nothing is shown after leaving while the request is still open; the time-out's words appear
    // only afterwards.
    EXPECT_EQ(tap_outcome::wordsShown(), "") << "nothing is told while the page may still come";
    net::HttpClient::timeOutEveryRequest();
    host().settle();
    EXPECT_NE(tap_outcome::wordsShown(), "") << "the page that never came is told";
    pressAlertButton(0);
    server().release();
}

}  // namespace

// Runs the forum and the shop tests on each idiom.
TAMVO_BOTH_IDIOMS(ForumMessagesScreenTest);
TAMVO_BOTH_IDIOMS(ShopMessagesScreenTest);

}  // namespace message_centres_screen_test
