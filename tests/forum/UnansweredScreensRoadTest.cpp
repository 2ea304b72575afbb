// Every community screen and the member's favourites, on the sample server
// and both devices, entered by taps while the server takes the requests and
// never answers, again while it answers each with an HTTP 500 page, and
// again while it closes each connection without a byte of answer: while
// the screen waits the HUD's spinner shows and nothing reads as its answer
// (no empty picture or text, no placeholder); once the time-out came (the
// error page, the close) the screen says so inside itself with 重新加载,
// and the spinner has gone. With connections closed, 重新加载 tapped while
// the server holds each request and then closes it waits and says anew
// that it could not load, as it was; with the server answering again,
// 重新加载 brings the rows.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CommunityRoadSteps.h"
#include "forum/TamvoCollectListVC.h"
#include "forum/TamvoForumLists.h"
#include "forum/TamvoPostContentViewController.h"
#include "forum/TamvoPostVC.h"
#include "goods/GoodsFavouritesVC.h"
#include "kit/ImageView.h"
#include "kit/Label.h"
#include "member/TamvoCustomMoreButton.h"
#include "member/TamvoMoreMenu.h"
#include "member/TamvoMoreViewController.h"
#include "member/TamvoMyPhoneViewController.h"
#include "net/HttpClient.h"
#include "social/TamvoFriendListVC.h"
#include "social/TamvoMessageViewController.h"
#include "social/TamvoMsgCenter.h"
#include "support/ReadsAsEmpty.h"
#include "ui/TamvoLoginOfferView.h"
#include "ui/TamvoNoNetworkView.h"

namespace unanswered_screens_road_test {

namespace {

using forum_roads::findShown;

enum class Failure { hung, errorPages, closed };

// The clients give up on a hung server after this much real time: long
// enough to look at a screen while it waits.
constexpr double kTimeout = 2.0;
// A server that holds each request closes it after this much real time.
constexpr double kHoldBeforeClosing = 1.0;

class UnansweredScreensRoadTest : public forum_roads::CommunityRoadTest {
  protected:
    // One screen: how to get where it opens from (the server answering),
    // the taps that open it (the server failing), the view it shows itself
    // in, and whether its rows show.
    struct Screen {
        std::string name;
        std::function<void()> prepare;
        std::function<void()> enter;
        std::function<kit::View*()> area;
        std::function<bool()> rowsShow;
        // What else must hold while the screen says it could not load.
        std::function<void()> unanswered = {};
        // A value shown as the member's (or the thread's) before it came; empty when none shows.
        std::function<std::string()> placeholder = {};
        // What closes it beyond the way back to the tabs.
        std::function<void()> leave = {};
    };

    void fail(Failure failure) {
        switch (failure) {
            case Failure::hung:
                return hangServer();
            case Failure::errorPages:
                return answerWithErrorPages();
            case Failure::closed:
                return closeUnanswered(false);
        }
    }
    static const char* nameOf(Failure failure) {
        switch (failure) {
            case Failure::hung:
                return " with the server hung";
            case Failure::errorPages:
                return " with error pages";
            case Failure::closed:
                return " with connections closed unanswered";
        }
        return "";
    }
    // Time for the taps' animations, with the requests left to wait.
    void step() {
        host().advance(0.5);
        host().advance(0.5);
    }
    std::string emptyStateIn(kit::View& area) { return reads_as_empty::emptyStateIn(host(), area); }
    kit::Button* reloadIn(kit::View& area) {
        return host().find<kit::Button>([&](kit::Button& b) {
            return b.currentTitle() == TamvoNoNetworkView::kReloadTitle && host::HeadlessHost::isVisible(b) &&
                   testing_support::insideItsClips(b) && b.isDescendantOf(&area);
        });
    }

    void expectUnansweredThenAnswered(const Screen& screen, Failure failure) {
        const std::string what = screen.name + nameOf(failure) + " on the " + idiomName();
        SCOPED_TRACE(what);
        ASSERT_NO_FATAL_FAILURE(screen.prepare());
        ASSERT_NO_FATAL_FAILURE(fail(failure));
        ASSERT_NO_FATAL_FAILURE(screen.enter());
        step();
        auto* area = screen.area();
        ASSERT_TRUE(area) << "the screen did not open";
        if (failure == Failure::hung) {
            ASSERT_GT(net::HttpClient::requestsUnderWay(), 0u)
                << "nothing waited: the time-out came too soon";
            EXPECT_EQ(hud().kind, ProgressHUD::Kind::spinner) << "no spinner while it waits";
            EXPECT_EQ(emptyStateIn(*area), "") << "reads as answered while it waits";
            if (screen.placeholder) EXPECT_EQ(screen.placeholder(), "") << "a placeholder while it waits";
            EXPECT_FALSE(screen.rowsShow());
        }
        // The time-out (or the error page) ends every wait.
        // (A hung server's requests give up now, as their time-out would make them.)
        ASSERT_TRUE(reloadShownOnceNothingWaits(screen, kTimeout + 20, failure == Failure::hung))
            << "no 重新加载 inside the screen once the server failed to answer";
        readTheMessageOut();
        area = screen.area();
        ASSERT_TRUE(area);
        auto* reload = reloadIn(*area);
        ASSERT_TRUE(reload);
        EXPECT_EQ(emptyStateIn(*area), "");
        EXPECT_FALSE(screen.rowsShow());
        EXPECT_NE(hud().kind, ProgressHUD::Kind::spinner) << "the spinner stays after the failure";
        EXPECT_TRUE(testing_support::everyControlTappable(area)) << "重新加载 out of reach";
        if (screen.unanswered) ASSERT_NO_FATAL_FAILURE(screen.unanswered());
        if (screen.placeholder) EXPECT_EQ(screen.placeholder(), "") << "a placeholder for what never came";
        if (failure == Failure::closed) ASSERT_NO_FATAL_FAILURE(reloadEndedByAClose(screen, reload));

        ASSERT_NO_FATAL_FAILURE(startServer());
        ASSERT_TRUE(host().tap(*reload));
        settleRoad();
        area = screen.area();
        ASSERT_TRUE(area);
        EXPECT_TRUE(screen.rowsShow()) << "重新加载 brought no rows";
        EXPECT_FALSE(reloadIn(*area)) << "重新加载 stays over the rows";
        EXPECT_EQ(emptyStateIn(*area), "");
        if (screen.leave) ASSERT_NO_FATAL_FAILURE(screen.leave());
        backToTheTabs();
    }

    // Within `limit` seconds the screen shows 重新加载 and nothing waits;
    // `timeOutHung` gives every request up at each step, as its time-out would.
    bool reloadShownOnceNothingWaits(const Screen& screen, double limit, bool timeOutHung = false) {
        return runUntil(
            [&] {
                if (timeOutHung) net::HttpClient::timeOutEveryRequest();
                host().advance(0.1);
                auto* area = screen.area();
                return area && reloadIn(*area) && net::HttpClient::requestsUnderWay() == 0;
            },
            limit);
    }

    // A person reads the failure's message out before tapping on.
    void readTheMessageOut() {
        for (int waited = 0; waited < 10 && hud().kind != ProgressHUD::Kind::hidden; ++waited)
            host().advance(1);
        host().advance(1);
    }

    // 重新加载 tapped while the server holds each request and then closes
    // its connection unanswered: it waits, and once the close ended the
    // wait it says so again in the same place, nothing read as an answer.
    void reloadEndedByAClose(const Screen& screen, kit::Button*& reload) {
        ASSERT_NO_FATAL_FAILURE(hangThenCloseServer(kHoldBeforeClosing));
        ASSERT_TRUE(host().tap(*reload));
        host().advance(0.2);
        EXPECT_GT(net::HttpClient::requestsUnderWay(), 0u) << "重新加载 asked nothing";
        EXPECT_EQ(hud().kind, ProgressHUD::Kind::spinner) << "no spinner while 重新加载 waits";
        auto* area = screen.area();
        ASSERT_TRUE(area);
        EXPECT_EQ(emptyStateIn(*area), "") << "reads as answered while 重新加载 waits";
        // The close, long before the clients' own time-out, ends the wait.
        ASSERT_TRUE(reloadShownOnceNothingWaits(screen, kHoldBeforeClosing + 20))
            << "no 重新加载 inside the screen once the close ended its wait";
        readTheMessageOut();
        area = screen.area();
        ASSERT_TRUE(area);
        reload = reloadIn(*area);
        ASSERT_TRUE(reload) << "重新加载 ended by a close took its 重新加载 away";
        EXPECT_EQ(emptyStateIn(*area), "") << "重新加载 ended by a close reads as an empty answer";
        EXPECT_FALSE(screen.rowsShow());
        if (screen.placeholder) EXPECT_EQ(screen.placeholder(), "") << "a placeholder for what never came";
    }

    // ---- Where the screens open ----------------------------------------

    std::shared_ptr<TamvoMoreViewController> morePage() {
        return testing_support::findController<TamvoMoreViewController>(root());
    }
    void openMoreTab() {
        ASSERT_TRUE(tapText("更多"));
        settleRoad();
        ASSERT_TRUE(morePage());
    }
    // The user centre: the phone's right menu, the tablet's left pane.
    void openUserCentre(const std::string& entry) {
        ASSERT_NO_FATAL_FAILURE(openCommunity());
        if (shows(entry)) return;
        auto* toggle = buttonShowing(idiom() == kit::Idiom::Phone ? "VYRK_iPhone_forumpage_grzlbtn_n.png"
                                                                  : "VYRK_iPhone_forumpage_bkbtn_n.png");
        ASSERT_TRUE(toggle && host().tap(*toggle)) << "the user centre's button";
        settleRoad();
        ASSERT_TRUE(shows(entry));
    }
    bool shows(const std::string& text) {
        return host().find<kit::View>([&](kit::View& view) {
            return view.displayedText() == text && host::HeadlessHost::isVisible(view) &&
                   testing_support::insideItsClips(view);
        }) != nullptr;
    }
    template <class T>
    kit::View* viewOf() {
        auto screen = findShown<T>(root());
        return screen && screen->isViewLoaded() ? screen->view().get() : nullptr;
    }
    kit::View* homeView() {
        auto* shown = home();
        return shown ? shown->view().get() : nullptr;
    }
    bool listShows(int list) {
        auto* shown = home();
        return shown && shown->selectIndex() == list && !shown->forumArray()[list]->dataArray().empty();
    }

    std::vector<Screen> screens() {
        std::vector<Screen> all;
        const auto nothing = [] {};
        const auto community = [this] { ASSERT_NO_FATAL_FAILURE(openCommunity()); };

        // The community's first list, its banners and its menu, as the tab opens.
        all.push_back({"the community", nothing, [this] { ASSERT_TRUE(tapText("社区")); },
                       [this] { return homeView(); }, [this] { return listShows(forum_lists::kFocus); }});

        // A thread's floors, from the hot threads the server listed.
        all.push_back({"a thread",
                       [this] {
                           ASSERT_NO_FATAL_FAILURE(openCommunity());
                           ASSERT_TRUE(tapText("热贴"));
                           settleRoad();
                       },
                       [this] {
                           ASSERT_TRUE(home());
                           const auto& hot = home()->forumArray()[1]->dataArray();
                           ASSERT_FALSE(hot.empty());
                           ASSERT_TRUE(tapText(hot.front()->postTitle()));
                       },
                       [this] { return viewOf<TamvoPostContentViewController>(); },
                       [this] {
                           auto thread = findShown<TamvoPostContentViewController>(root());
                           return thread && !thread->model().floors().empty();
                       }});

        // A vote's options, over the vote threads the server listed.
        all.push_back(
            {"a vote",
             [this] {
                 ASSERT_NO_FATAL_FAILURE(openCommunity());
                 ASSERT_TRUE(tapText("投票"));
                 settleRoad();
             },
             [this] { ASSERT_TRUE(tapText("我要投票")); },
             [this]() -> kit::View* { return home() ? home()->maskWindow() : nullptr; },
             [this] {
                 return host().find<kit::Label>([](kit::Label& label) {
                     return label.text().rfind("1、", 0) == 0 && host::HeadlessHost::isVisible(label);
                 }) != nullptr;
             },
             {},
             [this]() -> std::string {
                 // The count of votes comes with the options.
                 auto* count = host().find<kit::Label>([](kit::Label& label) {
                     return label.text().rfind("已有投票数", 0) == 0 && host::HeadlessHost::isVisible(label);
                 });
                 return count ? count->text() : "";
             },
             [this] {
                 ASSERT_TRUE(tapText("取消"));
                 step();
             }});

        // Three of the list tabs, each asked when first shown.
        for (const auto& [tab, list] :
             std::vector<std::pair<std::string, int>>{{"新帖", 2}, {"图片", 3}, {"活动", 4}})
            all.push_back({tab, community, [this, tab = tab] { ASSERT_TRUE(tapText(tab)); },
                           [this] { return homeView(); }, [this, list = list] { return listShows(list); }});

        // The menu's boards; the tips board asks for the board bar too.
        for (const auto& [board, list] :
             std::vector<std::pair<std::string, int>>{{"热门评测", forum_lists::kHotReviews},
                                                      {"使用技巧", forum_lists::kTips},
                                                      {"玩家分享", forum_lists::kShares}})
            all.push_back({board,
                           [this] {
                               ASSERT_NO_FATAL_FAILURE(openCommunity());
                               ASSERT_NO_FATAL_FAILURE(showBoardMenu());
                           },
                           [this, board = board] { ASSERT_TRUE(tapText(board)); },
                           [this] { return homeView(); },
                           [this, list = list] {
                               return listShows(list) &&
                                      (list != forum_lists::kTips || home()->segmentedControl() != nullptr);
                           }});

        // The member's own lists, from the user centre.
        const auto entry = [&](const std::string& name, std::function<kit::View*()> area,
                               std::function<bool()> rowsShow) {
            all.push_back({name, [this, name] { ASSERT_NO_FATAL_FAILURE(openUserCentre(name)); },
                           [this, name] { ASSERT_TRUE(tapText(name)); }, std::move(area),
                           std::move(rowsShow)});
        };
        entry(
            "我的消息", [this] { return viewOf<TamvoMsgCenter>(); },
            [this] {
                auto messages = findShown<TamvoMsgCenter>(root());
                return messages && !messages->msgArr().empty();
            });
        entry(
            "我的收藏", [this] { return viewOf<TamvoCollectListVC>(); },
            [this] {
                auto collections = findShown<TamvoCollectListVC>(root());
                return collections && !collections->collectList().empty() &&
                       host::HeadlessHost::isVisible(collections->collectTB());
            });
        // Both tabs: the replies come with the posts.
        entry(
            "我的帖子", [this] { return viewOf<TamvoPostVC>(); },
            [this] {
                auto posts = findShown<TamvoPostVC>(root());
                return posts && !posts->postSource()->dataArr().empty() &&
                       !posts->replySource()->dataArr().empty();
            });
        entry(
            "我的好友", [this] { return viewOf<TamvoFriendListVC>(); },
            [this] {
                auto friends = findShown<TamvoFriendListVC>(root());
                return friends && friends->model().groupCount() > 0 && friends->model().hasRequestList() &&
                       host::HeadlessHost::isVisible(friends->friendListTB());
            });

        // The shop's messages, from the more tab.
        all.push_back({"消息中心", [this] { ASSERT_NO_FATAL_FAILURE(openMoreTab()); },
                       [this] {
                           auto page = morePage();
                           ASSERT_TRUE(page && host().tap(page->hubButton(TamvoMoreMenu::messagesButton)));
                       },
                       [this] { return viewOf<TamvoMessageViewController>(); },
                       [this] {
                           auto messages = findShown<TamvoMessageViewController>(root());
                           return messages && !messages->messageArray().empty();
                       }});

        // The favourite goods, from the more tab's 我的话机; the tablet's 编辑
        // goes with the rows.
        all.push_back({"我的关注",
                       [this] {
                           ASSERT_NO_FATAL_FAILURE(openMoreTab());
                           ASSERT_TRUE(host().tap(morePage()->hubButton(TamvoMoreMenu::hubButton)));
                           settleRoad();
                       },
                       [this] {
                           auto hub = findShown<TamvoMyPhoneViewController>(root());
                           ASSERT_TRUE(hub);
                           auto& table = hub->moreTableView();
                           const kit::IndexPath row{0, 5};
                           ASSERT_EQ(std::string(TamvoMyPhoneViewController::titles()[5]), "我的关注查询");
                           table.scrollToRowAtIndexPath(row, kit::TableViewScrollPosition::None, false);
                           host().settle();
                           auto cell = table.cellForRowAtIndexPath(row);
                           ASSERT_TRUE(cell && host().tap(*cell));
                       },
                       [this] { return viewOf<GoodsFavouritesVC>(); },
                       [this] {
                           auto favourites = findShown<GoodsFavouritesVC>(root());
                           return favourites && !favourites->dataArray().empty() &&
                                  host::HeadlessHost::isVisible(favourites->mainTable()) && editShows();
                       },
                       [this] {
                           if (idiom() == kit::Idiom::Tablet)
                               EXPECT_FALSE(editShows()) << "编辑 stays over the no-network picture";
                       }});
        return all;
    }
    // The tablet favourites' 编辑 shows and takes a tap (the phone has none).
    bool editShows() {
        if (idiom() == kit::Idiom::Phone) return true;
        auto favourites = findShown<GoodsFavouritesVC>(root());
        if (!favourites) return false;
        return host().find<kit::Button>([&](kit::Button& b) {
            return b.currentTitle() == "编辑" && b.isEnabled() && host::HeadlessHost::isVisible(b) &&
                   b.isDescendantOf(favourites->view().get());
        }) != nullptr;
    }

    void walk(Failure failure) {
        logIn(kDemoUser, kDemoPassword);
        // Connections closed end each wait, not the clients' time-out.
        if (failure != Failure::closed) shortenTimeouts(kTimeout);
        for (const auto& screen : screens())
            ASSERT_NO_FATAL_FAILURE(expectUnansweredThenAnswered(screen, failure));
    }
};

TEST_P(UnansweredScreensRoadTest, AHungServerShowsASpinnerThenSaysSoAndReloadBringsTheRows) {
    walk(Failure::hung);
}

TEST_P(UnansweredScreensRoadTest, ErrorPagesInPlaceOfRepliesAreSaidAndReloadBringsTheRows) {
    walk(Failure::errorPages);
}

TEST_P(UnansweredScreensRoadTest, ConnectionsClosedUnansweredAreSaidAndReloadBringsTheRows) {
    walk(Failure::closed);
}

TAMVO_BOTH_IDIOMS(UnansweredScreensRoadTest);

}  // namespace

}  // namespace unanswered_screens_road_test
