// Every community list that loads from the server, on the sample server and
// both devices, entered while the server is stopped: the list says it could
// not be fetched (the no-network picture and "重新加载"), never a blank that
// reads as "nothing here"; once the server answers again a tap on
// "重新加载", a pull where the list has one, and a renewed login each bring
// its rows.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CommunityRoadSteps.h"
#include "forum/TamvoCollectListVC.h"
#include "forum/TamvoPostContentViewController.h"
#include "forum/TamvoPostVC.h"
#include "member/TamvoCustomMoreButton.h"
#include "member/TamvoMoreMenu.h"
#include "member/TamvoMoreViewController.h"
#include "server/SampleServer.h"
#include "social/TamvoForumUserCentre_Twins.h"
#include "social/TamvoFriendListVC.h"
#include "social/TamvoMessageViewController.h"
#include "social/TamvoMsgCenter.h"
#include "support/TextTaps.h"
#include "ui/TamvoNoNetworkView.h"
#include "ui/UITableViewPull.h"

namespace unreached_lists_road_test {

namespace {

using forum_roads::findShown;

enum class Way { reload, pull, login };

const char* wayName(Way way) {
    switch (way) {
        case Way::reload:
            return "重新加载";
        case Way::pull:
            return "a pull";
        case Way::login:
            return "a renewed login";
    }
    return "";
}

class UnreachedListsRoadTest : public forum_roads::CommunityRoadTest {
  protected:
    // One list: where it is entered from (the server answering), how it is
    // entered (a tap, the server away) and left, whether its rows show, and
    // its pull table (empty where the list has no pull).
    struct List {
        std::string name;
        std::function<void()> prepare;
        std::function<void(Way)> enter;
        std::function<void()> leave;
        std::function<bool()> rowsShow;
        std::function<UITableViewPull*()> pullTable;
        // What a person does after a login to see the list again, where the login took it away.
        std::function<void()> afterLogin = {};
    };

    void serverGone() { sampleServer().stop(); }
    void serverBack() { ASSERT_EQ(sampleServer().start(port_, tempDir() / "server-data"), port_); }
    // The no-network picture whose "重新加载" a person sees and can tap.
    TamvoNoNetworkView* shownPicture() {
        return host().find<TamvoNoNetworkView>([](TamvoNoNetworkView& view) {
            return host::HeadlessHost::isVisible(view.reloadButton()) &&
                   testing_support::insideItsClips(view.reloadButton());
        });
    }
    bool tapBack() {
        auto shown = host().findAll<kit::Button>([](kit::Button& b) {
            return b.currentTitle() == "返回" && host::HeadlessHost::isVisible(b) &&
                   testing_support::insideItsClips(b);
        });
        return !shown.empty() && host().tap(*shown.back());
    }
    void pull(UITableViewPull& table) {
        const auto top = host::HeadlessHost::screenPoint(table, {table.bounds().size.width / 2, 30});
        host().drag(top, {top.x, top.y + 200}, 0.5, 20);
        host().advance(1);
        settleRoad();
    }
    // The user centre's entry `entry`: tapped where the centre shows, else from the forum's bar.
    void openEntry(const std::string& entry) {
        if (tapText(entry)) {
            settleRoad();
            return;
        }
        ASSERT_NO_FATAL_FAILURE(openUserCentreEntry(entry));
    }
    std::shared_ptr<TamvoMoreViewController> morePage() {
        return testing_support::findController<TamvoMoreViewController>(root());
    }
    void tapMessagesHub() {
        auto page = morePage();
        ASSERT_TRUE(page && host().tap(page->hubButton(TamvoMoreMenu::messagesButton)));
        settleRoad();
    }

    // Enters `list` with the server away, then checks `way` brings its rows once the server is back.
    void expectUnreachedThenReached(const List& list, Way way) {
        const std::string what = list.name + ", then " + wayName(way) + " on the " + idiomName();
        serverGone();
        ASSERT_NO_FATAL_FAILURE(list.enter(way)) << what;
        settleRoad();
        auto* picture = shownPicture();
        ASSERT_TRUE(picture) << what << ": no no-network picture, the list reads as empty";
        EXPECT_FALSE(list.rowsShow()) << what;
        EXPECT_TRUE(testing_support::everyControlTappable(picture)) << what << ": 重新加载 out of reach";
        ASSERT_NO_FATAL_FAILURE(serverBack());
        switch (way) {
            case Way::reload:
                ASSERT_TRUE(host().tap(picture->reloadButton())) << what;
                settleRoad();
                break;
            case Way::pull: {
                auto* table = list.pullTable();
                ASSERT_TRUE(table) << what;
                pull(*table);
                break;
            }
            case Way::login:
                logIn(kDemoUser, kDemoPassword);
                settleRoad();
                if (list.afterLogin) ASSERT_NO_FATAL_FAILURE(list.afterLogin()) << what;
                break;
        }
        EXPECT_TRUE(list.rowsShow()) << what << ": the rows did not come";
        EXPECT_FALSE(shownPicture()) << what << ": the picture stays over the rows";
        ASSERT_NO_FATAL_FAILURE(list.leave()) << what;
        settleRoad();
    }

    // Each list: prepared once, then entered once for each of its ways.
    std::vector<List> lists() {
        const auto backToList = [this] { ASSERT_TRUE(tapBack()); };
        const auto home = [this] { return this->home(); };
        std::vector<List> all;

        // A thread's floors, from the hot threads the server listed.
        all.push_back({"a thread's floors",
                       [this] {
                           ASSERT_TRUE(tapText("热贴"));
                           settleRoad();
                       },
                       [this, home](Way) {
                           ASSERT_TRUE(home());
                           const auto& hot = home()->forumArray()[1]->dataArray();
                           ASSERT_FALSE(hot.empty());
                           ASSERT_TRUE(tapText(hot.front()->postTitle()));
                       },
                       backToList,
                       [this] {
                           auto thread = findShown<TamvoPostContentViewController>(root());
                           return thread && !thread->model().floors().empty();
                       },
                       [this]() -> UITableViewPull* {
                           auto thread = findShown<TamvoPostContentViewController>(root());
                           return thread ? &thread->postTableView() : nullptr;
                       }});

        // A vote's options, from the vote threads the server listed.
        all.push_back({"a vote's options",
                       [this] {
                           ASSERT_TRUE(tapText("投票"));
                           settleRoad();
                       },
                       [this](Way) { ASSERT_TRUE(tapText("我要投票")); },
                       [this] { ASSERT_TRUE(tapText("取消")); },
                       [this] {
                           return host().find<kit::Label>([this](kit::Label& label) {
                               return label.text() == "1、" + firstOption_ &&
                                      host::HeadlessHost::isVisible(label);
                           }) != nullptr;
                       },
                       {}});

        // The forum home's lists not yet shown, one for each way.
        all.push_back(
            {"the forum home's lists", [] {},
             [this](Way way) {
                 ASSERT_TRUE(tapText(way == Way::reload ? "新帖" : way == Way::pull ? "图片" : "活动"));
             },
             [] {},
             [this, home] {
                 auto* shown = home();
                 return shown && !shown->forumArray()[shown->selectIndex()]->dataArray().empty();
             },
             [this, home]() -> UITableViewPull* { return home() ? &home()->forumTableView() : nullptr; }});

        const auto entryList = [&](const std::string& name, const std::string& entry,
                                   std::function<bool()> rowsShow, std::function<UITableViewPull*()> table,
                                   std::function<void()> then = {}) {
            all.push_back({name, [] {},
                           [this, entry, then](Way) {
                               ASSERT_NO_FATAL_FAILURE(openEntry(entry));
                               if (then) then();
                           },
                           backToList, std::move(rowsShow), std::move(table)});
        };
        entryList(
            "我的帖子", "我的帖子",
            [this] {
                auto posts = findShown<TamvoPostVC>(root());
                return posts && !posts->postSource()->dataArr().empty();
            },
            [this]() -> UITableViewPull* {
                auto posts = findShown<TamvoPostVC>(root());
                return posts ? &posts->myPostTB() : nullptr;
            });
        entryList(
            "我的回复", "我的帖子",
            [this] {
                auto posts = findShown<TamvoPostVC>(root());
                return posts && !posts->replySource()->dataArr().empty();
            },
            [this]() -> UITableViewPull* {
                auto posts = findShown<TamvoPostVC>(root());
                return posts ? &posts->myPostTB() : nullptr;
            },
            [this] {
                auto posts = findShown<TamvoPostVC>(root());
                ASSERT_TRUE(posts && host().tap(posts->myReplyBtn()));
            });
        entryList(
            "我的收藏", "我的收藏",
            [this] {
                auto collections = findShown<TamvoCollectListVC>(root());
                return collections && !collections->collectList().empty() &&
                       host::HeadlessHost::isVisible(collections->collectTB());
            },
            [this]() -> UITableViewPull* {
                auto collections = findShown<TamvoCollectListVC>(root());
                return collections ? &collections->collectTB() : nullptr;
            });
        entryList(
            "我的消息", "我的消息",
            [this] {
                auto messages = findShown<TamvoMsgCenter>(root());
                return messages && !messages->msgArr().empty();
            },
            [this]() -> UITableViewPull* {
                auto messages = findShown<TamvoMsgCenter>(root());
                return messages ? &messages->msgTB() : nullptr;
            });
        // The friends and the requests waiting (待验证好友): both must come.
        entryList("我的好友 and 待验证好友", "我的好友",
                  [this] {
                      auto friends = findShown<TamvoFriendListVC>(root());
                      return friends && friends->model().groupCount() > 0 &&
                             friends->model().hasRequestList() &&
                             host::HeadlessHost::isVisible(friends->friendListTB());
                  },
                  {});

        // The shop's messages to the member, from the more tab's 消息中心.
        all.push_back({"消息中心",
                       [this] {
                           // The phone's user centre, slid over the tab, closes by its ← first.
                           if (auto* close = buttonShowing(TamvoRightViewController_iPhone::kBackPicture)) {
                               ASSERT_TRUE(host().tap(*close));
                               settleRoad();
                           }
                           ASSERT_TRUE(tapText("更多"));
                           settleRoad();
                       },
                       [this](Way) { ASSERT_NO_FATAL_FAILURE(tapMessagesHub()); },
                       [this] {
                           // The tablet's hub shows it in a pane beside the page; another hub takes its
                           // place.
                           if (idiom() == kit::Idiom::Phone) {
                               ASSERT_TRUE(tapBack());
                               return;
                           }
                           auto page = morePage();
                           ASSERT_TRUE(page && host().tap(page->hubButton(TamvoMoreMenu::shipmentsButton)));
                       },
                       [this] {
                           auto messages =
                               testing_support::findController<TamvoMessageViewController>(root());
                           return messages && !messages->messageArray().empty();
                       },
                       {},
                       [this] {
                           // The tablet's page shows its hub again after any login.
                           if (idiom() == kit::Idiom::Tablet) ASSERT_NO_FATAL_FAILURE(tapMessagesHub());
                       }});
        return all;
    }

    int port_ = 0;
    std::string firstOption_;
};

TEST_P(UnreachedListsRoadTest, EveryListSaysItCouldNotBeFetchedAndReloadAPullAndALoginBringItsRows) {
    port_ = sampleServer().port();
    ASSERT_NO_FATAL_FAILURE(openCommunityAsDemoMember());
    // The first option of the first vote thread, read while the server answers.
    ASSERT_TRUE(tapText("投票"));
    settleRoad();
    ASSERT_TRUE(tapText("我要投票"));
    settleRoad();
    auto* option = host().find<kit::Label>([](kit::Label& label) {
        return label.text().rfind("1、", 0) == 0 && host::HeadlessHost::isVisible(label);
    });
    ASSERT_TRUE(option) << "the vote's options with the server answering";
    firstOption_ = option->text().substr(std::string("1、").size());
    ASSERT_TRUE(tapText("取消"));
    settleRoad();

    for (const auto& list : lists()) {
        SCOPED_TRACE(list.name);
        ASSERT_NO_FATAL_FAILURE(list.prepare());
        for (Way way : {Way::reload, Way::pull, Way::login}) {
            if (way == Way::pull && !list.pullTable) continue;
            ASSERT_NO_FATAL_FAILURE(expectUnreachedThenReached(list, way));
        }
    }
}

TAMVO_BOTH_IDIOMS(UnreachedListsRoadTest);

}  // namespace

}  // namespace unreached_lists_road_test
