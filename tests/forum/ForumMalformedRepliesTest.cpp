// The community tab opened on replies whose entries hold fields of the wrong
// kind (null, text for a number, a number for text, an object, an array):
// threads, banners, boards and their types. The program stays up and every
// busy state ends, on both idioms.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "NeighbourScreens.h"
#include "forum/ForumScreens.h"
#include "forum/TamvoCustomSegmentView.h"
#include "forum/TamvoForumHome.h"
#include "forum/TamvoForumViewController_iPad.h"
#include "forum/TamvoForumViewController_iPhone.h"
#include "kit/ClassRegistry.h"
#include "kit/TableView.h"
#include "support/MalformedReplies.h"
#include "ui/TamvoScreens.h"
#include "ui/TamvoTourStops.h"

namespace forum_malformed_replies_test {

namespace {

using base::json::Json;

// Well-formed entries that serve() sends by default; each openWithEveryVariant call varies one of
// them while the others stay as they are here.
const Json kThread = Json::parse(R"({"sectionid":1001,"title":"1-1","username":"甲","createtime":"05-01",
    "imgurl":"upload/p.jpg","forumid":1,"isHaveVote":1,"votecount":3})");
const Json kBanner = Json::parse(R"({"imgurl":"b.jpg","sectionid":"77","title":"横幅"})");
const Json kType =
    Json::parse(R"({"typeNmae":"人像","typeId":5,"twoType":[{"typeNmae":"夜景人像","typeId":51}]})");
// kBoard nests kType under oneType, so the "board types" run reaches entries two levels down in
// the menu reply.
const Json kBoard = Json{{"forumName", "拍照技巧"}, {"forumId", 31}, {"oneType", Json::array({kType})}};

Json listOf(const Json& entry) {
    // Wraps a single entry in a status-200 reply.
    return Json{{"ResultStatus", 200}, {"list", Json::array({entry})}};
}

TamvoForumHome* homeOf(kit::ViewController& screen) {
    // The phone screen reaches its home through home() and the tablet through forumPane(); any
    // other screen gives null, and the openers then do nothing.
    if (auto* phone = dynamic_cast<TamvoForumViewController_iPhone*>(&screen)) return phone->home().get();
    if (auto* tablet = dynamic_cast<TamvoForumViewController_iPad*>(&screen)) return tablet->forumPane();
    return nullptr;
}

// The tips section from the board menu, then a tap on the bar's first board: its type chooser opens.
void openTipsChooser(kit::ViewController& screen) {
    auto* home = homeOf(screen);
    if (!home) return;
    // Section 2 is the one the openers treat as tips; the bar's first button is tapped only when a
    // bar exists and holds at least one button.
    home->reloadMainView(2);
    if (auto* bar = home->segmentedControl(); bar && !bar->buttonArray().empty())
        bar->buttonClick(*bar->buttonArray().front());
}

class ForumMalformedRepliesTest : public testing_support::MalformedScreenTest {
  protected:
    void SetUp() override {
        MalformedScreenTest::SetUp();
        // The registry is cleared and refilled so that only the forum and neighbour screens can be
        // created; TearDown clears it again along with the tour stops.
        kit::ClassRegistry::shared().clear();
        registerForumScreens();
        forum_test::registerNeighbourScreens();
        // The default replies, in place before any variant replaces one of them.
        serve(kThread, kBanner, Json::array({kBoard}));
    }
    void TearDown() override {
        TamvoTourStops::clear();
        kit::ClassRegistry::shared().clear();
        MalformedScreenTest::TearDown();
    }
    void serve(const Json& thread, const Json& banner, const Json& boards) {
        replyForum("GET", "categoryTopic.action", listOf(thread).dump());
        replyForum("GET", "foucsImg.action", listOf(banner).dump());
        // Boards come from a POST to menu.action under the key "forums", while threads and banners
        // come from GETs under "list".
        replyForum("POST", "menu.action", Json{{"ResultStatus", 200}, {"forums", boards}}.dump());
    }
    // The screen is created by class name chosen by idiom, and it counts as opened once a thread
    // request has been made.
    Screen tab(const std::string& name, std::function<void(const Json&)> replies,
               std::function<void(kit::ViewController&)> opened, std::vector<std::string> buttons) {
        return {
            name,
            std::move(replies),
            [this](const Json&) {
                return createScreen(idiom() == kit::Idiom::Tablet ? "TamvoForumViewController_iPad"
                                                                  : "TamvoForumViewController_iPhone",
                                    "社区");
            },
            [this](kit::ViewController&) { return !forumRequests("GET", "categoryTopic.action").empty(); },
            std::move(opened),
            std::move(buttons)};
    }
};

TEST_P(ForumMalformedRepliesTest, TheTabStaysUpAndEndsItsBusyStates) {
    openWithEveryVariant(tab("threads", [this](const Json& v) { serve(v, kBanner, Json::array({kBoard})); },
                             {}, {"图片", "投票", "查看结果", "我要投票", "新帖"}),
                         kThread);
    // The banner carousel heads the focus list; a tap on it opens its thread.
    openWithEveryVariant(
        tab(
            "banners", [this](const Json& v) { serve(kThread, v, Json::array({kBoard})); },
            [this](kit::ViewController& screen) {
                auto* home = homeOf(screen);
                // Returns without tapping when the table has no header view.
                if (!home || !home->forumTableView().tableHeaderView()) return;
                host().tapAt(host::HeadlessHost::screenCenter(*home->forumTableView().tableHeaderView()));
            },
            {}),
        kBanner);
    openWithEveryVariant(tab("boards", [this](const Json& v) { serve(kThread, kBanner, Json::array({v})); },
                             openTipsChooser, {}),
                         kBoard);
    openWithEveryVariant(tab("board types",
                             [this](const Json& v) {
                                 // Copies the good board and swaps its oneType for the varied
                                 // type, so only the type entry is malformed.
                                 Json board = kBoard;
                                 board["oneType"] = Json::array({v});
                                 serve(kThread, kBanner, Json::array({board}));
                             },
                             openTipsChooser, {}),
                         kType);
}

TAMVO_BOTH_IDIOMS(ForumMalformedRepliesTest);

}  // namespace

}  // namespace forum_malformed_replies_test
