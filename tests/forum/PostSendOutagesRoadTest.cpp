// A new thread and a reply sent from the community tab as the demo member
// sends them, on both devices, while the sample server fails. Refused: the
// composer says the post was not made and keeps what was typed. Late (the
// server stores the post after the program gave up): the spinner shows over
// the composer at once, more taps send nothing, and the program never says
// the post failed; it looks for the post among the member's own once the
// server answers (on its own, or first when 发表 / 确定 is tapped again),
// says it was made and goes on as after an answer, and the post is stored
// once.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CommunityRoadSteps.h"
#include "forum/TamvoNewPostComposer.h"
#include "forum/TamvoPostContentViewController.h"
#include "forum/TamvoReplayPostComposer.h"
#include "kit/Button.h"
#include "kit/TextField.h"
#include "net/HttpClient.h"
#include "net/Request.h"
#include "server/core/Database.h"
#include "services/TamvoForumManager.h"
#include "services/TamvoUnsettledSends.h"
#include "support/TapOutcome.h"

namespace post_send_outages_road_test {

namespace {

using forum_roads::findShown;

class PostSendOutagesRoadTest : public forum_roads::CommunityRoadTest {
  protected:
    void TearDown() override {
        net::HttpClient::setSendObserver({});
        CommunityRoadTest::TearDown();
    }
    // The home's new-thread button, the first board picked, `title` and a text typed.
    std::shared_ptr<TamvoNewPostComposer> newThreadComposer(const std::string& title) {
        openCommunityAsDemoMember();
        if (!tapNewThreadButton()) return nullptr;
        settleRoad();
        auto composer = findShown<TamvoNewPostComposer>(root());
        if (!composer || !tapText(TamvoNewPostComposer::kBoardPrompt)) return nullptr;
        host().advance(1);
        // The wheel's first board, as a person leaves it.
        if (composer->plateLable().text() == TamvoNewPostComposer::kBoardPrompt) return nullptr;
        // On the phone the keyboard raised for the title would cover the text's box.
        const bool phone = idiom() == kit::Idiom::Phone;
        if (phone && !type(composer->contentView(), kText)) return nullptr;
        if (!type(composer->titleText(), title)) return nullptr;
        if (!phone && !type(composer->contentView(), kText)) return nullptr;
        composer->view()->endEditing(true);
        host().advance(0.5);
        return composer;
    }
    // The first thread of 热贴, then 回复 with `text` typed.
    std::shared_ptr<TamvoReplayPostComposer> replyComposer(const std::string& text) {
        openCommunityAsDemoMember();
        if (!tapText("热贴")) return nullptr;
        settleRoad();
        const auto& hot = home()->forumArray()[1]->dataArray();
        if (hot.empty() || !tapText(hot.front()->postTitle())) return nullptr;
        settleRoad();
        auto thread = findShown<TamvoPostContentViewController>(root());
        if (!thread) return nullptr;
        topic_ = thread->postId();
        if (!tapText("回复")) return nullptr;
        settleRoad();
        auto composer = findShown<TamvoReplayPostComposer>(root());
        if (!composer || !type(composer->mainTextView(), text)) return nullptr;
        composer->view()->endEditing(true);
        host().advance(0.5);
        return composer;
    }
    bool type(kit::View& field, const std::string& text) {
        return host().tap(field) && host().typeText(text);
    }
    bool tapButton(const std::string& title) {
        auto* button = host().find<kit::Button>(
            [&](kit::Button& b) { return b.currentTitle() == title && host::HeadlessHost::isVisible(b); });
        return button && host().tap(*button);
    }
    std::int64_t threadsTitled(const std::string& title) {
        return sampleServer()
            .database()
            .queryOne("SELECT COUNT(*) AS n FROM forum_threads WHERE title = ?", {title})
            ->integer("n");
    }
    std::int64_t floorsSaying(const std::string& text) {
        return sampleServer()
            .database()
            .queryOne("SELECT COUNT(*) AS n FROM forum_floors WHERE thread_id = ? AND content = ?",
                      {topic_, text})
            ->integer("n");
    }
    // Counts the uploads of `action` the program sends from now on.
    void countSends(const std::string& action) {
        net::HttpClient::setSendObserver([this, action](const net::Request& request) {
            if (request.url.find(action) != std::string::npos) ++sends_;
        });
    }
    // Late: the send taps once and twice more while it waits, then the program gives up.
    void sendLateAndGiveUp(const char* button, kit::ViewController& composer, const char* deed) {
        answerLate();
        ASSERT_TRUE(tapButton(button));
        host().settle();
        EXPECT_TRUE(tap_outcome::waitsOver(*composer.view()));
        EXPECT_TRUE(tapButton(button));
        EXPECT_TRUE(tapButton(button));
        host().settle();
        ASSERT_TRUE(runUntil([&] { return sends_ > 0; }));
        EXPECT_EQ(sends_, 1) << "only one post went out";
        // Uploads leave from another thread: wait until the server holds it.
        ASSERT_TRUE(runUntil([&] { return sampleServer().heldRequests() > 0; }));
        net::HttpClient::timeOutEveryRequest();
        ASSERT_TRUE(runUntil([&] { return visibleAlert().has_value(); }));
        const auto words = tap_outcome::wordsShown();
        EXPECT_FALSE(tap_outcome::saysNotDone(words)) << words;
        EXPECT_NE(words.find(deed), std::string::npos) << words;
        ASSERT_TRUE(pressAlertButton(0));
        carryOutLateRequests();
    }

    static constexpr const char* kText = "雨后的公园适合拍倒影";
    int sends_ = 0;
    std::int64_t topic_ = 0;
};

TEST_P(PostSendOutagesRoadTest, RefusedTheComposerSaysTheThreadWasNotPostedAndKeepsIt) {
    const std::string title = "倒影拍摄心得 拒绝 " + testing_support::idiomName(idiom());
    auto composer = newThreadComposer(title);
    ASSERT_TRUE(composer);
    stopServer();
    ASSERT_TRUE(tapButton("发表"));
    ASSERT_TRUE(runUntil([&] { return !tap_outcome::wordsShown().empty(); }));
    const auto words = tap_outcome::wordsShown();
    EXPECT_TRUE(tap_outcome::saysNotDone(words)) << words;
    EXPECT_NE(words.find(TamvoForumManager::kNewThreadDeed), std::string::npos) << words;
    EXPECT_EQ(findShown<TamvoNewPostComposer>(root()), composer) << "the composer stays for another try";
    EXPECT_EQ(composer->titleText().text(), title);
    host().advance(3);

    startServer();
    ASSERT_TRUE(tapButton("发表"));
    ASSERT_TRUE(runUntil([&] { return visibleAlert().has_value(); }));
    EXPECT_EQ(visibleAlert()->message, "发帖成功");
    ASSERT_TRUE(pressAlertButton(0));
    settleRoad();
    EXPECT_EQ(threadsTitled(title), 1);
}

TEST_P(PostSendOutagesRoadTest, LateANewThreadSentAgainIsLookedForFirstAndPostedOnce) {
    const std::string title = "倒影拍摄心得 " + testing_support::idiomName(idiom());
    auto composer = newThreadComposer(title);
    ASSERT_TRUE(composer);
    countSends("saveTopic.action");
    ASSERT_NO_FATAL_FAILURE(sendLateAndGiveUp("发表", *composer, TamvoForumManager::kNewThreadDeed));
    EXPECT_EQ(threadsTitled(title), 1);
    EXPECT_EQ(findShown<TamvoNewPostComposer>(root()), composer) << "the composer waits for what is found";

    // The person sends again before the program looked: it looks first.
    ASSERT_TRUE(tapButton("发表"));
    ASSERT_TRUE(runUntil([&] { return !tap_outcome::wordsShown().empty(); }));
    EXPECT_EQ(tap_outcome::wordsShown(),
              TamvoUnsettledSends::wordsFor(TamvoForumManager::kNewThreadDeed,
                                            TamvoUnsettledSends::Outcome::carriedOut));
    settleRoad();
    EXPECT_EQ(sends_, 1) << "the thread went out again";
    EXPECT_EQ(threadsTitled(title), 1) << "the thread is stored twice";
    composer.reset();
    EXPECT_FALSE(findShown<TamvoNewPostComposer>(root())) << "the composer went on as after an answer";
    EXPECT_EQ(TamvoUnsettledSends::shared().count(), 0u);
}

TEST_P(PostSendOutagesRoadTest, LateAReplyIsFoundOnItsOwnAndTheComposerGoesOn) {
    const std::string text = "同感，雨后光线柔和 " + testing_support::idiomName(idiom());
    auto composer = replyComposer(text);
    ASSERT_TRUE(composer);
    countSends("replyTopic.action");
    ASSERT_NO_FATAL_FAILURE(sendLateAndGiveUp("确定", *composer, TamvoForumManager::kReplyDeed));
    EXPECT_EQ(floorsSaying(text), 1);

    // Nobody sends again: the program looks on its own once the server answers.
    host().advance(TamvoUnsettledSends::kFirstLook + 0.5);
    ASSERT_TRUE(runUntil([&] { return !tap_outcome::wordsShown().empty(); }));
    EXPECT_EQ(tap_outcome::wordsShown(),
              TamvoUnsettledSends::wordsFor(TamvoForumManager::kReplyDeed,
                                            TamvoUnsettledSends::Outcome::carriedOut));
    settleRoad();
    composer.reset();
    EXPECT_FALSE(findShown<TamvoReplayPostComposer>(root())) << "the composer went on as after an answer";
    EXPECT_EQ(sends_, 1);
    EXPECT_EQ(floorsSaying(text), 1);
    EXPECT_EQ(TamvoUnsettledSends::shared().count(), 0u);
}

TAMVO_BOTH_IDIOMS(PostSendOutagesRoadTest);

}  // namespace

}  // namespace post_send_outages_road_test
