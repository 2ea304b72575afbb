// A thread's star and a vote tapped by the demo member from the community
// tab, on both devices, while the sample server fails in the ways that
// leave their outcome unknown: the connection closed without an answer
// after the work or before it, and a stopped server that resumes. The
// outcome is never said to be "not done" while unknown; once the server
// answers the program looks on its own, says what it found, and the star,
// the vote count and the 投票 button show what the server holds; a tap
// meanwhile sends nothing before the look-up has answered, and a send found
// not done can be made again.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "CommunityRoadSteps.h"
#include "forum/TamvoPostContentViewController.h"
#include "kit/Button.h"
#include "kit/Window.h"
#include "net/Request.h"
#include "server/core/Database.h"
#include "services/TamvoForumItem.h"
#include "services/TamvoForumManager.h"
#include "services/TamvoUnsettledSends.h"
#include "support/TapOutcome.h"

namespace star_and_vote_outages_road_test {

namespace {

using forum_roads::findShown;
using Manager = TamvoForumManager;
using Outcome = TamvoUnsettledSends::Outcome;

constexpr int kVotes = 5;  // the 投票 list

// How the server fails the send.
enum class Fate { closedAfterTheWork, closedBeforeTheWork, stoppedThenResumed };

class StarAndVoteOutagesRoadTest : public forum_roads::CommunityRoadTest {
  protected:
    void SetUp() override {
        CommunityRoadTest::SetUp();
        watchSends([this](const net::Request& request) {
            for (const char* action : {"addColl.action", "delColl.action", "vote.action"})
                if (request.url.find(action) != std::string::npos) ++sends_[action];
        });
    }
    void TearDown() override {
        watchSends({});
        CommunityRoadTest::TearDown();
    }

    // The newest thread, opened from 新帖 as the demo member, its star empty.
    std::shared_ptr<TamvoPostContentViewController> openNewestThread() {
        openCommunityAsDemoMember();
        if (!tapText("新帖")) return nullptr;
        settleRoad();
        const auto& news = home()->forumArray()[2]->dataArray();
        if (news.empty() || !tapText(news.front()->postTitle())) return nullptr;
        settleRoad();
        auto thread = findShown<TamvoPostContentViewController>(root());
        if (thread && thread->collectButton().tag() != 0) {
            host().tap(thread->collectButton());
            settleRoad();
            pressAlertButton(0);
        }
        return thread && thread->collectButton().tag() == 0 ? thread : nullptr;
    }
    bool collectedOnServer(std::int64_t topic) {
        return sampleServer()
            .database()
            .queryOne("SELECT id FROM forum_collections WHERE member_id = ? AND thread_id = ?",
                      {memberIdOf(kDemoUser), topic})
            .has_value();
    }

    // 投票's list shown, and the sheet of its first thread she has not voted on, an option ticked.
    std::shared_ptr<TamvoForumItem> openVoteSheet() {
        if (!tapText("投票")) return nullptr;
        settleRoad();
        const auto& rows = home()->forumArray()[kVotes]->dataArray();
        const auto open =
            std::find_if(rows.begin(), rows.end(), [](const auto& post) { return !post->voteStatus(); });
        if (open == rows.end()) return nullptr;
        auto post = *open;
        return openSheetOf(post->postId()) && tickFirstOption() ? post : nullptr;
    }
    // 我要投票 on the thread's row (重新加载 first where the list could not load).
    bool openSheetOf(std::int64_t topic) {
        auto& votes = *home()->forumArray()[kVotes];
        if (votes.dataArray().empty()) {
            if (!tapText("重新加载")) return false;
            settleRoad();
        }
        const auto& rows = votes.dataArray();
        const auto row =
            std::find_if(rows.begin(), rows.end(), [&](const auto& post) { return post->postId() == topic; });
        if (row == rows.end() || !tapWithin("我要投票", postView(votes, int(row - rows.begin()))))
            return false;
        settleRoad();
        return sheet() != nullptr;
    }
    bool tickFirstOption() {
        auto* option =
            host().find<kit::View>([](kit::View& view) { return view.displayedText().rfind("1、", 0) == 0; });
        return option && host().tapAt(host::HeadlessHost::screenCenter(*option));
    }
    // An alert shows (the answer or its end came).
    bool alertComes() {
        return runUntil([&] {
            host().settle();
            return visibleAlert().has_value();
        });
    }
    kit::Window* sheet() { return home() ? home()->maskWindow() : nullptr; }
    bool tapVote() { return sheet() && tapWithin("投票", sheet()); }
    bool tapWithin(const std::string& text, const kit::View* within) {
        if (!within) return false;
        auto shown = host().findAll<kit::View>([&](kit::View& view) {
            return view.displayedText() == text && host::HeadlessHost::isVisible(view) &&
                   view.isDescendantOf(within);
        });
        return !shown.empty() && host().tapAt(host::HeadlessHost::screenCenter(*shown.front()));
    }
    // The thread's row in the shown list as the list holds it now.
    std::shared_ptr<TamvoForumItem> voteRow(std::int64_t topic) {
        const auto& rows = home()->forumArray()[kVotes]->dataArray();
        const auto row =
            std::find_if(rows.begin(), rows.end(), [&](const auto& post) { return post->postId() == topic; });
        return row == rows.end() ? nullptr : *row;
    }
    std::int64_t votesOnServer(std::int64_t topic) {
        return sampleServer()
            .database()
            .queryOne("SELECT vote_count FROM forum_threads WHERE id = ?", {topic})
            ->integer("vote_count");
    }
    bool votedOnServer(std::int64_t topic) {
        return sampleServer()
            .database()
            .queryOne("SELECT item_id FROM forum_votes WHERE thread_id = ? AND member_id = ?",
                      {topic, memberIdOf(kDemoUser)})
            .has_value();
    }

    // `tap` sent under `fate`: the words say the outcome is not known and
    // she closes them. A stopped server also holds the first look-up, which
    // it carries out first as it resumes: read before the send, it does not
    // find it.
    template <class Tap>
    void sendUnanswered(Fate fate, const char* action, Tap tap) {
        if (fate == Fate::stoppedThenResumed)
            suspendServerAtSendOf(action);
        else
            closeUnanswered(fate == Fate::closedAfterTheWork);
        ASSERT_TRUE(tap());
        if (fate == Fate::stoppedThenResumed) {
            ASSERT_TRUE(runUntil([&] { return sampleServer().heldRequests() > 0; }));
            tap_outcome::saidOnceGivenUp(host());
        } else {
            ASSERT_TRUE(alertComes());
        }
        const auto words = tap_outcome::wordsShown();
        EXPECT_FALSE(tap_outcome::saysNotDone(words)) << words;
        EXPECT_NE(words.find("暂不知道"), std::string::npos) << words;
        ASSERT_TRUE(pressAlertButton(0));
        host().settle();
    }
    // The server answering again: everything she is told until the finding
    // (a stopped server's look-up held meanwhile is carried out first).
    std::vector<std::string> serverBack(Fate fate) {
        if (fate == Fate::stoppedThenResumed) {
            const auto held = sampleServer().heldRequests();
            host().advance(TamvoUnsettledSends::kFirstLook + 0.5);
            EXPECT_TRUE(runUntil([&] { return sampleServer().heldRequests() > held; }))
                << "no look-up went out";
            resumeServer(server::ResumeOrder::lookUpsFirst);
        } else {
            startServer();
        }
        // Nothing else asks the server meanwhile: the look-up comes on its own timer.
        return tap_outcome::toldWithin(
            host(), TamvoUnsettledSends::kLongestWait + TamvoUnsettledSends::kSettle + 1,
            [&] { ASSERT_TRUE(idle()); }, tap_outcome::Alerts::readAndClosed);
    }

    std::map<std::string, int> sends_;
};

struct Case {
    const char* name;
    Fate fate;
    bool done;  // whether the server did it
};
const Case kCases[] = {
    {"closed after the work", Fate::closedAfterTheWork, true},
    {"closed before the work", Fate::closedBeforeTheWork, false},
    {"stopped, then resumed", Fate::stoppedThenResumed, true},
};

TEST_P(StarAndVoteOutagesRoadTest, TheStarFollowsTheServerOnceItAnswers) {
    auto thread = openNewestThread();
    ASSERT_TRUE(thread);
    const auto topic = thread->postId();
    auto& star = thread->collectButton();
    for (const auto& c : kCases) {
        for (const bool collecting : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (collecting ? ", 收藏" : ", 取消收藏"));
            const char* action = collecting ? "addColl.action" : "delColl.action";
            const char* deed = collecting ? Manager::kCollectDeed : Manager::kUncollectDeed;
            ASSERT_EQ(star.tag() != 0, !collecting);
            const int sent = sends_[action];
            ASSERT_NO_FATAL_FAILURE(sendUnanswered(c.fate, action, [&] { return host().tap(star); }));
            // A stopped server carries it out as it resumes.
            if (c.fate != Fate::stoppedThenResumed) EXPECT_EQ(collectedOnServer(topic), collecting == c.done);
            EXPECT_EQ(star.tag() != 0, !collecting) << "nothing is known yet";
            if (c.fate != Fate::stoppedThenResumed) {
                // Tapped again while the server still closes: the look-up comes first, and gets no answer.
                ASSERT_TRUE(host().tap(star));
                ASSERT_TRUE(alertComes());
                EXPECT_FALSE(tap_outcome::saysNotDone(tap_outcome::wordsShown()))
                    << tap_outcome::wordsShown();
                ASSERT_TRUE(pressAlertButton(0));
            }
            EXPECT_EQ(sends_[action], sent + 1) << "sent again before anything was known";

            const auto told = serverBack(c.fate);
            const auto found =
                TamvoUnsettledSends::wordsFor(deed, c.done ? Outcome::carriedOut : Outcome::notCarriedOut);
            EXPECT_TRUE(tap_outcome::anyHolds(told, found)) << tap_outcome::joined(told);
            if (c.done) EXPECT_FALSE(tap_outcome::anyHolds(told, "未成功")) << tap_outcome::joined(told);
            settleRoad();
            EXPECT_EQ(star.tag() != 0, collectedOnServer(topic))
                << "the star does not show what the server holds";
            EXPECT_EQ(sends_[action], sent + 1);
            if (c.done) continue;
            // Found not done: the star sends it again.
            ASSERT_TRUE(host().tap(star));
            settleRoad();
            ASSERT_TRUE(visibleAlert());
            EXPECT_EQ(visibleAlert()->message, collecting ? "收藏成功" : "取消收藏");
            ASSERT_TRUE(pressAlertButton(0));
            EXPECT_EQ(sends_[action], sent + 2);
            EXPECT_EQ(collectedOnServer(topic), collecting);
            EXPECT_EQ(star.tag() != 0, collecting);
        }
    }
    EXPECT_EQ(TamvoUnsettledSends::shared().count(), 0u);
}

// 取消收藏 closed after the work; she goes back and opens the thread again
// while the server still closes: her mark cannot be read, so no star shows
// for her to tap (an empty one would read as the server's, and its tap would
// ask for a 收藏 she did not mean). Once the server answers she is told what
// was found and the star shows the server's mark.
TEST_P(StarAndVoteOutagesRoadTest, AThreadOpenedWhileHerMarkCannotBeReadShowsNoStarUntilItIs) {
    auto thread = openNewestThread();
    ASSERT_TRUE(thread);
    const auto topic = thread->postId();
    const auto title = thread->postTitle();
    ASSERT_TRUE(host().tap(thread->collectButton()));
    settleRoad();
    ASSERT_TRUE(pressAlertButton(0));
    ASSERT_TRUE(collectedOnServer(topic));
    ASSERT_NO_FATAL_FAILURE(sendUnanswered(Fate::closedAfterTheWork, "delColl.action",
                                           [&] { return host().tap(thread->collectButton()); }));
    ASSERT_FALSE(collectedOnServer(topic));

    auto back = host().findAll<kit::Button>(
        [](kit::Button& b) { return b.currentTitle() == "返回" && host::HeadlessHost::isVisible(b); });
    ASSERT_FALSE(back.empty());
    ASSERT_TRUE(host().tap(*back.back()));
    settleRoad();
    thread.reset();
    ASSERT_TRUE(tapText(title));
    settleRoad();
    auto reopened = findShown<TamvoPostContentViewController>(root());
    ASSERT_TRUE(reopened);
    EXPECT_FALSE(host::HeadlessHost::isVisible(reopened->collectButton()))
        << "a star shows a mark nobody read";

    const auto told = serverBack(Fate::closedAfterTheWork);
    EXPECT_TRUE(tap_outcome::anyHolds(
        told, TamvoUnsettledSends::wordsFor(Manager::kUncollectDeed, Outcome::carriedOut)))
        << tap_outcome::joined(told);
    settleRoad();
    ASSERT_TRUE(host::HeadlessHost::isVisible(reopened->collectButton()));
    EXPECT_EQ(reopened->collectButton().tag(), 0) << "the star does not show what the server holds";
    EXPECT_EQ(sends_["addColl.action"], 1) << "a 收藏 went out she did not ask for";
}

TEST_P(StarAndVoteOutagesRoadTest, TheVoteCountAndItsButtonFollowTheServerOnceItAnswers) {
    openCommunityAsDemoMember();
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto post = openVoteSheet();
        ASSERT_TRUE(post) << "a thread to vote on, its sheet and an option";
        const auto topic = post->postId();
        const int sent = sends_["vote.action"];
        ASSERT_NO_FATAL_FAILURE(sendUnanswered(c.fate, "vote.action", [&] { return tapVote(); }));
        if (c.fate != Fate::stoppedThenResumed) EXPECT_EQ(votedOnServer(topic), c.done);
        // The sheet stays (no answer is no refusal); a 投票 while the server
        // still closes looks first and gets no answer.
        EXPECT_TRUE(sheet()) << "a vote not known to have failed closed its sheet";
        if (sheet() && c.fate != Fate::stoppedThenResumed) {
            ASSERT_TRUE(tapVote());
            ASSERT_TRUE(alertComes());
            EXPECT_FALSE(tap_outcome::saysNotDone(tap_outcome::wordsShown())) << tap_outcome::wordsShown();
            ASSERT_TRUE(pressAlertButton(0));
        }
        EXPECT_EQ(sends_["vote.action"], sent + 1) << "sent again before anything was known";

        const auto told = serverBack(c.fate);
        const auto found = TamvoUnsettledSends::wordsFor(
            Manager::kVoteDeed, c.done ? Outcome::carriedOut : Outcome::notCarriedOut);
        EXPECT_TRUE(tap_outcome::anyHolds(told, found)) << tap_outcome::joined(told);
        settleRoad();
        EXPECT_EQ(sends_["vote.action"], sent + 1);
        if (!c.done) {
            // Found not done: 投票 sends it again (the tablet's sheet opened anew).
            if (!sheet()) ASSERT_TRUE(openSheetOf(topic));
            ASSERT_TRUE(tickFirstOption());
            ASSERT_TRUE(tapVote());
            settleRoad();
            EXPECT_EQ(sends_["vote.action"], sent + 2);
            EXPECT_TRUE(votedOnServer(topic));
        }
        EXPECT_FALSE(sheet()) << "the sheet still offers a vote the server counted";
        auto row = voteRow(topic);
        ASSERT_TRUE(row) << "the list holds the thread";
        EXPECT_TRUE(row->voteStatus()) << "the row still offers 我要投票";
        EXPECT_EQ(row->voteCount(), votesOnServer(topic));
    }
    EXPECT_EQ(TamvoUnsettledSends::shared().count(), 0u);
}

TAMVO_BOTH_IDIOMS(StarAndVoteOutagesRoadTest);

}  // namespace

}  // namespace star_and_vote_outages_road_test
