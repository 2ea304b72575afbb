// What every forum entry hands the thread view and the vote screen, both
// idioms, through stand-ins registered under their class names: list rows,
// the banner, picture slots, vote rows and pictures, 查看结果, 我要投票, and
// on the tablet the threads other panes open ("OpenPostContent").

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "ForumTaps.h"
#include "NeighbourScreens.h"
#include "RecordingForumScreens.h"
#include "base/NotificationCenter.h"
#include "forum/ForumScreens.h"
#include "forum/TamvoForumHome.h"
#include "forum/TamvoForumMainViewController_iPhone.h"
#include "forum/TamvoForumRightVC_iPad.h"
#include "forum/TamvoForumViewController_iPad.h"
#include "forum/TamvoForumViewController_iPhone.h"
#include "kit/ClassRegistry.h"
#include "kit/NavigationController.h"
#include "kit/Window.h"
#include "net/HttpClient.h"
#include "support/ScreenTest.h"
#include "ui/TamvoScreens.h"
#include "ui/UITableViewPull.h"

namespace forum_entry_test {

namespace {

using forum_recording::RecordingThreadView;
using forum_recording::RecordingVoteScreen;
using forum_recording::ThreadHandOver;
using testing_support::FakeReply;
using testing_support::RecordedRequest;

// Four threads of board `mid`, "<mid>-<n>", id mid·1000+n; the first of board 6 voted.
std::string entryBoardPage(const std::string& mid) {
    // An empty mid maps to board 0. For mid "6" the rows are ids 6001 to 6004 titled "6-1" to
    // "6-4", and only 6001 has isHaveVote 1.
    const int board = std::stoi(mid.empty() ? "0" : mid);
    nlohmann::json list = nlohmann::json::array();
    for (int n = 1; n <= 4; ++n)
        list.push_back({{"sectionid", board * 1000 + n},
                        {"title", mid + "-" + std::to_string(n)},
                        {"username", "丙"},
                        {"createtime", "05-03"},
                        {"imgurl", "upload/e.jpg"},
                        {"forumid", board},
                        {"isHaveVote", board == 6 && n == 1 ? 1 : 0},
                        {"votecount", n}});
    return nlohmann::json{{"ResultStatus", 200}, {"list", list}}.dump();
}

class ForumEntryHandOverTest : public testing_support::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        kit::ClassRegistry::shared().clear();
        registerForumScreens();
        forum_test::registerNeighbourScreens();
        RecordingThreadView::install();
        RecordingVoteScreen::install();
        // Topic requests are answered per request from their mid. Every section therefore gets its
        // own board's threads, and the expected ids reveal which board a list loaded.
        server().handle("GET", forumPath("categoryTopic.action"), [](const RecordedRequest& request) {
            return FakeReply::json(entryBoardPage(request.queryValue("mid")));
        });
        // The banner's sectionid is a string holding 9000000077, too big for 32 bits. The
        // expectation of 9000000077LL requires the hand-over to carry it as a 64-bit id.
        replyForum(
            "GET", "foucsImg.action",
            R"({"ResultStatus":200,"list":[{"imgurl":"b.jpg","sectionid":"9000000077","title":"横幅"}]})");
        replyForum("POST", "menu.action", R"({"ResultStatus":200,"forums":[]})");
        const bool phone = idiom() == kit::Idiom::Phone;
        // The tab class is chosen by idiom; home() and threadStack() below tell the two apart
        // again by dynamic_cast.
        tab =
            createScreen(phone ? "TamvoForumViewController_iPhone" : "TamvoForumViewController_iPad", "社区");
        show(tab, true);
        waitIdle();
    }
    // Lets what is under way answer (however loaded the machine) and the screen settle.
    void waitIdle() {
        // Three rounds, because a reply that arrives can start further requests, such as a list
        // loading after the menu.
        for (int round = 0; round < 3; ++round) {
            settle();
            // Held requests stay under way: two seconds at most.
            runUntil([] { return net::HttpClient::requestsUnderWay() == 0; }, 2.0);
            runUntil([] { return false; }, 0.05);
            settle();
        }
        host().advance(1);
        host().settle();
    }
    TamvoForumHome& home() const {
        if (auto* phone = dynamic_cast<TamvoForumViewController_iPhone*>(tab.get())) return *phone->home();
        // On anything other than the phone tab this casts to the tablet tab's reference; a tab of
        // neither class would throw std::bad_cast.
        return *dynamic_cast<TamvoForumViewController_iPad&>(*tab).forumPane();
    }
    // On the tablet threads open in the right pane's navigation controller; on the phone they open
    // in the main navigation.
    kit::NavigationController& threadStack() const {
        if (auto* tablet = dynamic_cast<TamvoForumViewController_iPad*>(tab.get())) return *tablet->rightVC();
        return *navigation();
    }
    // Runs `reach`, checks what the pushed thread got and goes back.
    void expectThread(const char* what, const std::function<void()>& reach, const ThreadHandOver& expected) {
        SCOPED_TRACE(what);
        auto& stack = threadStack();
        const auto depth = stack.viewControllers().size();
        reach();
        waitIdle();
        // Exactly one push is required; the depth is recorded before `reach` runs.
        ASSERT_EQ(stack.viewControllers().size(), depth + 1) << "no thread opened";
        auto thread = std::dynamic_pointer_cast<RecordingThreadView>(stack.topViewController());
        ASSERT_TRUE(thread);
        EXPECT_EQ(thread->handed.postId, expected.postId);
        EXPECT_EQ(thread->handed.postTitle, expected.postTitle);
        EXPECT_EQ(thread->handed.forumId, expected.forumId);
        EXPECT_EQ(thread->handed.isVote, expected.isVote);
        EXPECT_EQ(thread->handed.sectionString, expected.sectionString);
        EXPECT_TRUE(thread->hidesBottomBarWhenPushed());
        // Popping and waiting returns the stack to `depth`, so the next expectation starts from
        // the same state.
        stack.popViewControllerAnimated(false);
        waitIdle();
    }
    void tap(const std::string& text) { ASSERT_TRUE(forum_taps::tapText(host(), text)) << text; }
    // A tap on the button `text` that sits beside the title `title` (its row, or its slot on the tablet).
    void tapBeside(const std::string& title, const std::string& text) {
        // Several rows show the same button text, so a view counts only if a sibling under the
        // same superview shows `title`. Of several matches the first is tapped.
        auto buttons = host().findAll<kit::View>([&](kit::View& view) {
            if (view.displayedText() != text || !host::HeadlessHost::isVisible(view)) return false;
            const auto* parent = view.superview();
            if (!parent) return false;
            for (const auto& sibling : parent->subviews())
                if (sibling->displayedText() == title) return true;
            return false;
        });
        ASSERT_FALSE(buttons.empty()) << text << " beside " << title;
        host().tapAt(host::HeadlessHost::screenCenter(*buttons.front()));
    }

    std::shared_ptr<kit::ViewController> tab;
};

TEST_P(ForumEntryHandOverTest, EveryEntryHandsItsThreadOver) {
    const std::string news = "手机资讯区";
    // Expected fields in order: postId, title, forumId, isVote, section. For row "1-2" of board 1
    // these are id 1002, forum 1, no vote, and the news section string.
    expectThread("a focus row", [&] { tap("1-2"); }, {1002, "1-2", 1, false, news});
    expectThread("the banner",
                 [&] {
                     auto banner = home().forumTableView().tableHeaderView();
                     ASSERT_TRUE(banner);
                     host().tap(*banner);
                 },
                 {9000000077LL, "横幅", 1, false, news});
    tap("图片");
    waitIdle();
    // Picture slot "4-3" gives id 4003 and forum 4, showing that the pictures list loaded board 4.
    expectThread("a picture slot", [&] { tap("4-3"); }, {4003, "4-3", 4, false, news});
    tap("新帖");
    waitIdle();
    expectThread("a new-thread row", [&] { tap("3-4"); }, {3004, "3-4", 3, false, news});
    tap("投票");
    waitIdle();
    // On the tablet the title lies on the vote's picture area.
    expectThread("a vote row or its picture", [&] { tap("6-2"); }, {6002, "6-2", 6, true, news});
    expectThread("查看结果 logged out", [&] { tapBeside("6-1", "查看结果"); }, {6001, "6-1", 6, true, news});
    expectThread("评论", [&] { tapBeside("6-2", "评论"); }, {6002, "6-2", 6, true, news});

    // Logged in, 我要投票 opens the vote screen for its thread in the overlay.
    logIn();
    // The login notification is posted by hand so the lists rebuild their rows for a logged-in
    // member.
    base::NotificationCenter::defaultCenter().post("userLogin");
    waitIdle();
    expectThread("查看结果 of the voted thread", [&] { tapBeside("6-1", "查看结果"); },
                 {6001, "6-1", 6, true, news});
    tapBeside("6-2", "我要投票");
    waitIdle();
    // lastMade is weak; lock() is null if no vote screen was made or it is already gone.
    auto vote = RecordingVoteScreen::lastMade().lock();
    ASSERT_TRUE(vote);
    EXPECT_EQ(vote->topicId, 6002);
    EXPECT_EQ(vote->postTitle, "6-2");
    // The vote screen must report back to the home, compared through the VoteDelegate base.
    EXPECT_EQ(vote->delegate.lock().get(), static_cast<VoteDelegate*>(&home()));
    ASSERT_TRUE(home().maskWindow());
    // The overlay window is removed before the tablet-only part, so it cannot take the taps that
    // follow.
    home().removeWindow();
    waitIdle();

    if (idiom() == kit::Idiom::Phone) return;
    // The sectionid goes into the notification exactly as given, as a JSON string or a number.
    // Both forms are checked to reach the thread as the same 64-bit id.
    auto open = [](nlohmann::json id, int forumId) {
        return [id, forumId] {
            base::NotificationCenter::defaultCenter().post(
                "OpenPostContent", {},
                base::UserInfo{{"sectionid", id},
                               {"title", nlohmann::json("我的帖")},
                               {"forumid", nlohmann::json(forumId)}});
        };
    };
    // Forum 6 makes this a vote in the news section. The string "9000000123" must arrive as the id
    // 9000000123.
    expectThread("a vote from my posts", open("9000000123", 6), {9000000123LL, "我的帖", 6, true, news});
    base::NotificationCenter::defaultCenter().post("closePostContent");
    // Numeric id 7007 in forum 7 is handed over as no vote and with the 热门评测 section, so the
    // section string follows the forumId.
    expectThread("a review from my posts", open(7007, 7), {7007, "我的帖", 7, false, "热门评测"});
}

TAMVO_BOTH_IDIOMS(ForumEntryHandOverTest);

}  // namespace

}  // namespace forum_entry_test
