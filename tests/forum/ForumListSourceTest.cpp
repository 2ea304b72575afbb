// The paged list source against the scripted forum server: what each load
// asks for, how replies page, end and fail, and that an overtaken reply
// changes nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/Settings.h"
#include "forum/TamvoForum_iPhone.h"
#include "services/TamvoForumItem.h"
#include "support/ServicesTest.h"

namespace forum_list_source_test {

namespace {

// Turns each delegate callback into a short text so a test can check order and content with one
// vector compare; for example updataBackImage(hide=true, noNetwork=false) is logged as "back
// hide", and with hide=false and noNetwork=true as "back show offline".
class EventLog : public TamvoForumDelegate {
  public:
    void postSign(const std::shared_ptr<TamvoForumItem>& item) override {
        events.push_back("open " + std::to_string(item->postId()));
    }
    void reloadData() override { events.push_back("reload"); }
    void pushToVoteCtr(const std::shared_ptr<TamvoForumItem>& item) override {
        events.push_back("vote " + std::to_string(item->postId()));
    }
    void updataBackImage(TamvoForum_iPhone&, bool hide, bool noNetwork) override {
        events.push_back(std::string("back ") + (hide ? "hide" : "show") + (noNetwork ? " offline" : ""));
    }
    std::vector<std::string> events;
};

// A page reply of `count` posts numbered from `first`.
std::string pageOf(int count, int first = 1) {
    std::string list;
    for (int i = 0; i < count; ++i) {
        // The comma goes only between entries, so pageOf(0) yields an empty list that still
        // carries status 200; pageOf(2, 21) yields two entries whose sectionid values are 21 and
        // 22.
        if (i) list += ",";
        // The tests read sectionid back as the post id: after pageOf(20, 21) is appended,
        // ids()[20] is 21.
        list += R"({"sectionid":)" + std::to_string(first + i) + R"(,"title":"帖)" +
                std::to_string(first + i) + R"("})";
    }
    return R"({"ResultStatus":200,"list":[)" + list + "]}";
}

class ForumListSourceTest : public testing_support::ServicesTest {
  protected:
    // Each test gets a fresh list with section type 1 and select type 3, which are sent as cid=1
    // and mid=3 in every list request.
    void SetUp() override {
        ServicesTest::SetUp();
        list = std::make_shared<TamvoForum_iPhone>();
        list->setSectionType(1);
        list->setSelectType(3);
        list->setForumDelegate(log);
    }

    // Scripts the reply for the list endpoint; tests call it before starting the load that should
    // receive it.
    void answer(const std::string& body) { replyForum("GET", "categoryTopic.action", body); }
    size_t requestCount() const { return forumRequests("GET", "categoryTopic.action").size(); }
    // Runs until `count` page requests have been answered.
    void waitForReplies(size_t reloads) {
        // reloads is a running total over log->events, so after the log is cleared the count
        // starts again from 1. settle() then lets any follow-on work finish before the test
        // asserts.
        ASSERT_TRUE(runUntil([&] { return countOf("reload") >= reloads; }));
        settle();
    }
    size_t countOf(const std::string& event) const {
        return static_cast<size_t>(std::count(log->events.begin(), log->events.end(), event));
    }
    std::vector<int64_t> ids() const {
        std::vector<int64_t> result;
        for (const auto& post : list->dataArray()) result.push_back(post->postId());
        return result;
    }

    // Created with the fixture so SetUp can hand it to the list as its delegate.
    std::shared_ptr<EventLog> log = std::make_shared<EventLog>();
    std::shared_ptr<TamvoForum_iPhone> list;
};

// A page shorter than the page size of 20 ends the list: 0 posts shows the back image, while 5
// posts hides it but still ends the list. Only 20 posts leaves more to fetch. isContinue is true
// while the load runs, and every case moves pageNum to 2.
TEST_F(ForumListSourceTest, FirstPagesEndTheListUnlessFull) {
    struct Case {
        int posts;
        bool more;
        const char* back;
    };
    for (const auto& c :
         {Case{0, false, "back show"}, Case{5, false, "back hide"}, Case{20, true, "back hide"}}) {
        SCOPED_TRACE(c.posts);
        // All cases refresh the same list, so each case must see pageNum at 2 again and only its
        // own two events.
        log->events.clear();
        answer(pageOf(c.posts));
        list->refreshDataArray();
        EXPECT_TRUE(list->isContinue());
        waitForReplies(1);
        EXPECT_EQ(list->dataArray().size(), static_cast<size_t>(c.posts));
        EXPECT_EQ(list->isContinue(), c.more);
        EXPECT_EQ(list->pageNum(), 2);
        EXPECT_EQ(log->events, (std::vector<std::string>{c.back, "reload"}));
        EXPECT_EQ(hud().kind, ProgressHUD::Kind::hidden);
    }
}

// loadDataArray and refreshDataArray both ask for page 1 with len 100, and refreshFootArray asks
// for page 2 with len 200; the other parameters stay fixed.
TEST_F(ForumListSourceTest, RequestsDifferOnlyInLenAndPage) {
    list->setTypeID(7);
    answer(pageOf(20));
    list->loadDataArray();
    waitForReplies(1);
    list->refreshFootArray();
    waitForReplies(2);
    list->refreshDataArray();
    waitForReplies(3);

    const auto requests = forumRequests("GET", "categoryTopic.action");
    ASSERT_EQ(requests.size(), 3u);
    const std::vector<std::pair<std::string, std::string>> lenAndPage = {
        {"100", "1"}, {"200", "2"}, {"100", "1"}};
    for (size_t i = 0; i < requests.size(); ++i) {
        EXPECT_EQ(requests[i].query, (testing_support::TextPairs{{"cid", "1"},
                                                                 {"mid", "3"},
                                                                 {"len", lenAndPage[i].first},
                                                                 {"pageSize", "20"},
                                                                 {"pageNo", lenAndPage[i].second},
                                                                 {"typeId", "7"}}));
    }
}

TEST_F(ForumListSourceTest, PagesAppendUntilAShortPageAndALoadedListIsNotFetchedAgain) {
    answer(pageOf(20, 1));
    list->loadDataArray();
    waitForReplies(1);
    answer(pageOf(20, 21));
    list->refreshFootArray();
    waitForReplies(2);
    answer(pageOf(0));
    list->refreshFootArray();
    waitForReplies(3);
    EXPECT_EQ(list->dataArray().size(), 40u);
    EXPECT_EQ(list->dataArray().back()->postId(), 40);
    EXPECT_FALSE(list->isContinue());
    // The empty third page still advanced the page number, from 3 to 4.
    EXPECT_EQ(list->pageNum(), 4);

    log->events.clear();
    // With rows already loaded this sends no request and reports only "back hide", with no reload.
    list->loadDataArray();
    settle();
    EXPECT_EQ(requestCount(), 3u);
    EXPECT_EQ(log->events, std::vector<std::string>{"back hide"});
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::hidden);

    // A refresh after the end lets the list page again.
    answer(pageOf(20, 100));
    // A refresh restarts paging and replaces the rows: isContinue is true again and the first id
    // is 100, not 1.
    list->refreshDataArray();
    waitForReplies(1);
    EXPECT_TRUE(list->isContinue());
    EXPECT_EQ(ids().front(), 100);
}

TEST_F(ForumListSourceTest, AFailedNextPageKeepsTheRowsAndAFailedFirstPageEmptiesThem) {
    answer(pageOf(20));
    list->loadDataArray();
    waitForReplies(1);

    // Neither an unknown status (999) nor a server error (500) on the next page touches the rows
    // or the page number. Every alert left open is dismissed before the next round.
    for (int status : {999, 500}) {
        SCOPED_TRACE(status);
        replyForumStatus("GET", "categoryTopic.action", status);
        list->refreshFootArray();
        // Waits for exactly one more reload than has been seen so far.
        waitForReplies(countOf("reload") + 1);
        EXPECT_EQ(list->dataArray().size(), 20u);
        EXPECT_EQ(list->pageNum(), 2);
        EXPECT_TRUE(list->isContinue());
        EXPECT_EQ(hud().kind, ProgressHUD::Kind::hidden);
        while (pressAlertButton(0)) {
        }
    }

    // The same page is asked for again, and arrives in its place.
    answer(pageOf(20, 21));
    list->refreshFootArray();
    waitForReplies(countOf("reload") + 1);
    // The retry asks for pageNo 2 again, and row 20, the first row of that page, carries id 21.
    EXPECT_EQ(forumRequests("GET", "categoryTopic.action").back().queryValue("pageNo"), "2");
    EXPECT_EQ(ids()[20], 21);

    // A dropped connection on a refresh empties the list and resets pageNum to 1.
    server().dropConnection("GET", forumPath("categoryTopic.action"));
    list->refreshDataArray();
    waitForReplies(countOf("reload") + 1);
    EXPECT_TRUE(list->dataArray().empty());
    EXPECT_EQ(list->pageNum(), 1);
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::hidden);
}

TEST_F(ForumListSourceTest, AnOvertakenPageChangesNothing) {
    answer(pageOf(20, 1));
    list->loadDataArray();
    waitForReplies(1);

    server().hold("GET", forumPath("categoryTopic.action"), testing_support::FakeReply::json(pageOf(20, 21)));
    list->refreshFootArray();
    // Ensures the held next-page request has reached the server before the refresh starts, so the
    // refresh really overtakes it.
    ASSERT_TRUE(server().waitForRequests(2));
    answer(pageOf(3, 500));
    list->refreshDataArray();
    waitForReplies(2);
    EXPECT_EQ(ids(), (std::vector<int64_t>{500, 501, 502}));
    // The spinner stays up because the held request is still outstanding.
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::spinner) << "the overtaken request still runs";

    // The held page arrives at last: it ends the spinner and changes nothing.
    server().release();
    ASSERT_TRUE(runUntil([&] { return hud().kind == ProgressHUD::Kind::hidden; }));
    EXPECT_EQ(ids(), (std::vector<int64_t>{500, 501, 502}));
    // pageNum 2 is the refresh's; the late page did not advance it to 3.
    EXPECT_EQ(list->pageNum(), 2);
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::hidden);
}

TEST_F(ForumListSourceTest, BannersReplaceOnlyOnSuccess) {
    replyForum("GET", "foucsImg.action",
               R"({"ResultStatus":200,"list":[{"imgurl":"a.jpg","sectionid":7,"title":"甲"},
                   {"imgurl":"http://x/b.jpg","sectionid":8,"title":"乙"}]})");
    list->loadPicDataArray();
    ASSERT_TRUE(runUntil([&] { return !log->events.empty(); }));
    EXPECT_EQ(list->picArray().size(), 2u);
    // The banner request asks for count=5.
    EXPECT_EQ(forumRequests("GET", "foucsImg.action").at(0).queryValue("count"), "5");

    replyForumStatus("GET", "foucsImg.action", 500);
    list->loadPicDataArray();
    ASSERT_TRUE(runUntil([&] { return forumRequests("GET", "foucsImg.action").size() == 2; }));
    // The predicate never holds, so this only lets 0.2 run, giving the failing reply time to
    // arrive before the checks.
    runUntil([] { return false; }, 0.2);
    settle();
    EXPECT_EQ(list->picArray().size(), 2u);
    EXPECT_FALSE(visibleAlert());
}

TEST_F(ForumListSourceTest, PictureAddresses) {
    // Absolute addresses pass through unchanged; relative ones are prefixed with the forum root
    // setting.
    EXPECT_EQ(TamvoForum_iPhone::pictureAddress("http://cdn/x.jpg"), "http://cdn/x.jpg");
    const auto root = base::Settings::shared().string(base::setting::kForumRootURL);
    EXPECT_EQ(TamvoForum_iPhone::pictureAddress("upload/x.jpg"), root + "upload/x.jpg");
}

}  // namespace

}  // namespace forum_list_source_test
