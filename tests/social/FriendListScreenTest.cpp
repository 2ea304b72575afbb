// The friend list against the scripted server, on both idioms: groups and
// the request section, opening a group and a friend, the search, accepting
// and refusing requests, moving and deleting friends, adding a group; each
// action sends one request at a time and keeps what a sheet offered.

#include <gtest/gtest.h>

#include <algorithm>

#include "SocialScreenSupport.h"

#include "base/NotificationCenter.h"
#include "kit/Label.h"
#include "kit/TableView.h"
#include "kit/TextField.h"
#include "social/TamvoEditGroupVC.h"
#include "social/TamvoFriendListCell.h"
#include "social/TamvoFriendListVC.h"
#include "social/TamvoFriendSearchListVC.h"
#include "social/TamvoSendMsg.h"

namespace friend_list_screen_test {

namespace {

// Three groups for the tests to read back: friend 2 stands in both 我的好友 and 同事, so a search for 第二
// finds two entries. 网友 carries no friendList and opens to no rows. The ids 7, 8 and 9 are what an
// accept or a move sends as groupid; choosing 同事, for example, sends 8.
constexpr const char* kGroups = R"({"ResultStatus":200,"list":[
  {"groupid":7,"groupname":"我的好友","friendList":[
     {"frienduserid":2,"nickName":"第二会员","signed":"今天也要开心","headimg":""},
     {"frienduserid":5,"nickName":"Léa Martin","signed":"bonjour"}]},
  {"groupid":8,"groupname":"同事","friendList":[{"frienduserid":2,"nickName":"第二会员"}]},
  {"groupid":9,"groupname":"网友"}]})";
// Two pending requests: row 0 is frienduserid 11 and row 1 is 12. Because there are three groups
// above, the request section is section 3, after the groups.
constexpr const char* kRequests = R"({"ResultStatus":200,"list":[
  {"frienduserid":11,"nickName":"机不离手"},{"frienduserid":12,"nickName":"夜拍达人"}]})";

// Each test runs once per idiom, by the instantiation at the end, and phone() picks the branch
// where the two differ.
class FriendListScreenTest : public social_test::SocialScreenTest {
  protected:
    // Logs in, scripts both list answers, pushes the screen and waits until nothing is under way.
    // Passing only `groups` keeps the default requests.
    std::shared_ptr<TamvoFriendListVC> showFriends(const char* groups = kGroups,
                                                   const char* requests = kRequests) {
        logIn();
        replyForum("GET", "listFrind.action", groups);
        replyForum("GET", "listApplyFrind.action", requests);
        auto screen = push<TamvoFriendListVC>(twin("TamvoFriendListVC"));
        // EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions returning
        // void; a failure here is recorded and the screen is still returned.
        EXPECT_TRUE(screen);
        EXPECT_TRUE(quiet());
        // The log is cleared last, so every count a test reads covers only requests sent after the
        // screen first loaded. One listFrind.action after a delete therefore means exactly one
        // reload.
        server().clearLog();
        return screen;
    }
    // Toggles a section by tapping its header. The header is the visible button inside the table
    // whose tag equals the section index and whose frame starts at x 0. Half a second of host time
    // passes before any rows are read.
    void openSection(TamvoFriendListVC& screen, int section) {
        auto* header = host().find<kit::Button>([&](kit::Button& b) {
            return b.tag() == section && b.frame().origin.x == 0 && host::HeadlessHost::isVisible(b) &&
                   b.isDescendantOf(&screen.friendListTB());
        });
        ASSERT_TRUE(header);
        ASSERT_TRUE(host().tap(*header));
        host().advance(0.5);
    }
    // Index paths take the row first and the section second, so row(screen, 3, 1) is the second
    // request, id 12.
    kit::TableViewCell* row(TamvoFriendListVC& screen, int section, int row) {
        return screen.friendListTB().cellForRowAtIndexPath(kit::IndexPath::forRow(row, section)).get();
    }
    // Holds the next answer of `action` until release().
    void holdForum(const char* method, const char* action, const char* reply) {
        // The answer is set now but withheld by the server until release(). A test can then act
        // while the request is under way and count what was sent.
        server().hold(method, forumPath(action), testing_support::FakeReply::json(reply));
    }
};

// Four sections come from three groups plus the requests, and all start closed with no rows.
// Section 0 opens to its two friends and section 3 to the two requests. 网友 has no friendList, so
// it opens to none.
TEST_P(FriendListScreenTest, GroupsAndRequestsShowClosedAndOpenOnATap) {
    auto screen = showFriends();
    auto& table = screen->friendListTB();
    EXPECT_FALSE(table.isHidden());
    EXPECT_TRUE(screen->emptyView().isHidden());
    ASSERT_EQ(table.numberOfSections(), 4);
    for (int section = 0; section < 4; ++section) EXPECT_EQ(table.numberOfRowsInSection(section), 0);
    EXPECT_NE(host().findByText("待验证好友"), nullptr);
    EXPECT_TRUE(screen->addNewGroupBtn().isEnabled());

    openSection(*screen, 0);
    openSection(*screen, 3);
    EXPECT_EQ(table.numberOfRowsInSection(0), 2);
    auto* cell = dynamic_cast<TamvoFriendListCell*>(row(*screen, 0, 0));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->nickNameLabel().text(), "第二会员");
    EXPECT_EQ(cell->signLabel().text(), "今天也要开心");
    EXPECT_EQ(table.numberOfRowsInSection(3), 2);
    EXPECT_NE(host().findByText("机不离手"), nullptr);
    openSection(*screen, 2);
    EXPECT_EQ(table.numberOfRowsInSection(2), 0) << "a group without friends opens to no rows";

    // A request row tapped beside its buttons opens nothing.
    auto* request = row(*screen, 3, 0);
    // Point (30, 30) lies inside the first request row, away from its accept and refuse buttons,
    // and the screen must stay on top.
    ASSERT_TRUE(request && host().tapAt(host::HeadlessHost::screenPoint(*request, {30, 30})));
    host().advance(0.5);
    EXPECT_EQ(top(), screen.get());
}

TEST_P(FriendListScreenTest, NeitherListHoldsEntriesSoTheEmptyViewStays) {
    // With both lists empty the table hides and the empty view stays, on either idiom.
    auto screen = showFriends(R"({"ResultStatus":200,"list":[]})", R"({"ResultStatus":200,"list":[]})");
    EXPECT_TRUE(screen->friendListTB().isHidden());
    EXPECT_FALSE(screen->emptyView().isHidden());
}

TEST_P(FriendListScreenTest, AFriendOpensTheComposerOnThePhoneAndPostsToTheForumPaneOnTheTablet) {
    auto screen = showFriends();
    openSection(*screen, 0);
    // Row 1 of section 0 is Léa Martin, id 5, the second friend in kGroups.
    ASSERT_TRUE(host().tap(*row(*screen, 0, 1)));
    host().advance(0.5);
    if (phone()) {
        auto* composer = dynamic_cast<TamvoSendMsg*>(top());
        ASSERT_TRUE(composer);
        EXPECT_EQ(base::json::intValue(composer->userItem(), "frienduserid"), 5);
        EXPECT_EQ(composer->userLabel().text(), "Léa Martin");
    } else {
        EXPECT_EQ(top(), screen.get()) << "the tablet list opens nothing itself";
        // On the tablet the tap posts addSubMessage with the nick in its info and no object.
        // Asserting that exactly one was posted also guarantees that find_if below finds it.
        ASSERT_EQ(postCount("addSubMessage"), 1);
        const auto& posted = this->posted();
        const auto it =
            std::find_if(posted.begin(), posted.end(), [](auto& n) { return n.name == "addSubMessage"; });
        const auto* nick = it->info<nlohmann::json>("nickName");
        ASSERT_TRUE(nick);
        EXPECT_EQ(*nick, "Léa Martin");
        EXPECT_FALSE(it->object.has_value());
    }
}

TEST_P(FriendListScreenTest, SearchFindsFriendsByPartOfTheirNickNameAndOpensTheComposer) {
    auto screen = showFriends();
    auto& field = screen->friendSearchTF();
    ASSERT_TRUE(tapButton("搜索"));
    // With the field still empty, the search raises no HUD at all and sends nothing.
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::hidden) << "an empty search does nothing";

    ASSERT_TRUE(host().tap(field));
    ASSERT_TRUE(host().typeText("nobody"));
    ASSERT_TRUE(tapButton("搜索"));
    EXPECT_EQ(hud().text, "没有符合条件的好友");
    EXPECT_EQ(top(), screen.get());
    host().advance(2);

    // setText fills the field without typing. Part of a nick is enough: 第二 matches friend 2 in
    // both 我的好友 and 同事, so there are two results, and no listFrind.action is sent.
    field.setText("第二");
    ASSERT_TRUE(tapButton("搜索"));
    auto* results = dynamic_cast<TamvoFriendSearchListVC*>(top());
    ASSERT_TRUE(results);
    EXPECT_EQ(results->searchFriendArr().size(), 2u) << "a friend in two groups stands twice";
    EXPECT_TRUE(forumRequests("GET", "listFrind.action").empty()) << "the search sends nothing";
    // Row 1 of the results is the second entry for friend 2, so the composer carries id 2. On both
    // idioms it is pushed, and no addSubMessage is posted.
    auto second = results->searchFriendTB().cellForRowAtIndexPath(kit::IndexPath::forRow(1, 0));
    ASSERT_TRUE(second && host().tap(*second));
    host().advance(0.5);
    auto* composer = dynamic_cast<TamvoSendMsg*>(top());
    ASSERT_TRUE(composer) << "the tablet pushes its composer here too";
    EXPECT_EQ(base::json::intValue(composer->userItem(), "frienduserid"), 2);
    EXPECT_EQ(postCount("addSubMessage"), 0);
}

TEST_P(FriendListScreenTest, AcceptingOffersTheGroupsShownThenAndCancelSendsNothing) {
    auto screen = showFriends();
    openSection(*screen, 3);
    ASSERT_TRUE(tapButton("接受"));
    auto shown = sheet();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->title(), "请选择分组");
    // Three group buttons from kGroups plus 取消, which is the sheet's cancel button at index 3.
    ASSERT_EQ(shown->numberOfButtons(), 4);
    EXPECT_EQ(shown->buttonTitleAtIndex(3), "取消");
    EXPECT_EQ(shown->cancelButtonIndex(), 3);
    ASSERT_TRUE(chooseInSheet("取消"));
    EXPECT_TRUE(kit::ActionSheet::visibleSheets().empty());
    EXPECT_TRUE(forumRequests("GET", "acceptFrind.action").empty());

    // The groups change while the sheet shows: its buttons keep the groups they named.
    replyForumStatus("GET", "acceptFrind.action", 200);
    auto* second = dynamic_cast<TamvoUnVerifyCell*>(row(*screen, 3, 1));
    ASSERT_TRUE(second && host().tap(second->addBtn()));
    ASSERT_TRUE(sheet());
    // The ModifyGroupInPost post below makes the screen reload its groups, which now hold only 新组.
    // The open sheet still names 同事, and choosing it sends groupid 8 from when the sheet was
    // built.
    replyForum("GET", "listFrind.action",
               R"({"ResultStatus":200,"list":[{"groupid":30,"groupname":"新组"}]})");
    base::NotificationCenter::defaultCenter().post("ModifyGroupInPost");
    ASSERT_TRUE(quiet());
    ASSERT_TRUE(chooseInSheet("同事"));
    ASSERT_TRUE(quiet());
    const auto accepted = forumRequests("GET", "acceptFrind.action");
    ASSERT_EQ(accepted.size(), 1u);
    EXPECT_EQ(accepted[0].queryValue("frindid"), "12") << "the second row's request";
    EXPECT_EQ(accepted[0].queryValue("groupid"), "8");
    // The log was cleared in showFriends, so this single listApplyFrind.action is the reload that
    // followed the accept.
    EXPECT_EQ(forumRequests("GET", "listApplyFrind.action").size(), 1u) << "both lists reload";
}

TEST_P(FriendListScreenTest, OneRequestPerActionWhileItIsUnderWay) {
    auto screen = showFriends();
    openSection(*screen, 3);
    // The refusal's answer is held, so the second 拒绝 lands while the first is still under way; it
    // must add no request.
    holdForum("GET", "refuseFrind.action", R"({"ResultStatus":200})");
    ASSERT_TRUE(tapButton("拒绝"));
    ASSERT_TRUE(server().waitForRequests("GET", forumPath("refuseFrind.action"), 1));
    ASSERT_TRUE(tapButton("拒绝"));
    host().advance(0.5);
    EXPECT_EQ(forumRequests("GET", "refuseFrind.action").size(), 1u);
    server().release();
    ASSERT_TRUE(quiet());
    // After release a refusal reloads only the requests, never the friends list.
    EXPECT_EQ(forumRequests("GET", "listApplyFrind.action").size(), 1u) << "a refusal reloads the requests";
    EXPECT_TRUE(forumRequests("GET", "listFrind.action").empty());

    // One request per entry: the same request twice goes once, another at once.
    server().clearLog();
    holdForum("GET", "acceptFrind.action", R"({"ResultStatus":200})");
    openSection(*screen, 3);
    auto accept = [&](int request, const char* group) {
        auto* cell = dynamic_cast<TamvoUnVerifyCell*>(row(*screen, 3, request));
        ASSERT_TRUE(cell && host().tap(cell->addBtn()));
        ASSERT_TRUE(chooseInSheet(group));
        host().advance(0.3);
    };
    // Row 0 (id 11) goes into 网友. Its answer stays held, so this accept is still under way through
    // the next steps.
    accept(0, "网友");
    // A second 接受 on the same request while it waits opens no sheet (a
    // group chosen on it would send the accept again).
    auto* waiting = dynamic_cast<TamvoUnVerifyCell*>(row(*screen, 3, 0));
    ASSERT_TRUE(waiting && host().tap(waiting->addBtn()));
    EXPECT_FALSE(sheet()) << "a second sheet for the request under way";
    accept(1, "同事");
    // Both accepts are in flight before release, so the one for id 12 went out without waiting for
    // id 11's answer.
    ASSERT_TRUE(server().waitForRequests(2));
    server().release();
    ASSERT_TRUE(quiet());
    auto accepted = forumRequests("GET", "acceptFrind.action");
    ASSERT_EQ(accepted.size(), 2u);
    // Two connections: the server may take them in either order.
    std::sort(accepted.begin(), accepted.end(),
              [](const auto& a, const auto& b) { return a.queryValue("frindid") < b.queryValue("frindid"); });
    EXPECT_EQ(accepted[0].queryValue("frindid"), "11");
    EXPECT_EQ(accepted[1].queryValue("frindid"), "12");
    EXPECT_EQ(accepted[1].queryValue("groupid"), "8");
}

TEST_P(FriendListScreenTest, ALongPressMovesTheFriendPressedIntoTheChosenGroup) {
    auto screen = showFriends();
    openSection(*screen, 0);
    replyForum("POST", "moveFrind.action", R"({"ResultStatus":200})");
    // Row 1 of section 0 is Léa Martin, id 5, and the long press raises the menu tagged
    // kMoveMenuTag.
    ASSERT_TRUE(host().longPress(*row(*screen, 0, 1)));
    auto menu = sheet();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->tag(), TamvoFriendListVC::kMoveMenuTag);
    ASSERT_TRUE(chooseInSheet("取消"));
    ASSERT_TRUE(host().longPress(*row(*screen, 0, 1))) << "a new press opens the menu again";
    ASSERT_TRUE(sheet());
    // The list reloads (and closes) before the answer, with other friends in
    // other places: the friend pressed is still the one moved, and the target
    // sheet offers the groups as they are when it shows.
    replyForum("GET", "listFrind.action", R"({"ResultStatus":200,"list":[
        {"groupid":9,"groupname":"网友","friendList":[{"frienduserid":2,"nickName":"第二会员"}]},
        {"groupid":31,"groupname":"球友"}]})");
    // This post triggers the reload scripted just above. The groups become 网友 and 球友, friend 2 now
    // sits in 网友, and the sections close.
    base::NotificationCenter::defaultCenter().post("DeleteNewGroupInPost");
    ASSERT_TRUE(quiet());
    ASSERT_TRUE(chooseInSheet("移动分组"));
    auto target = sheet();
    ASSERT_TRUE(target);
    EXPECT_EQ(target->title(), "选择移动到的分组");
    // The target sheet offers the two groups as they stand after the reload, plus 取消; the three
    // from kGroups are gone.
    ASSERT_EQ(target->numberOfButtons(), 3);
    EXPECT_EQ(target->buttonTitleAtIndex(0), "网友");
    EXPECT_EQ(target->buttonTitleAtIndex(1), "球友");
    EXPECT_EQ(target->buttonTitleAtIndex(2), "取消");
    ASSERT_TRUE(chooseInSheet("球友"));
    ASSERT_TRUE(quiet());
    const auto moved = forumRequests("POST", "moveFrind.action");
    ASSERT_EQ(moved.size(), 1u);
    // The friend pressed, id 5, is sent even though no group lists them after the reload, together
    // with 球友's id 31.
    EXPECT_EQ(moved[0].formValue("friendId"), "5");
    EXPECT_EQ(moved[0].formValue("groupId"), "31");
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::hidden);
    EXPECT_FALSE(screen->model().isOpen(0)) << "reloaded: every section closed";
}

TEST_P(FriendListScreenTest, ASwipeDeletesAFriendOnceAndRequestRowsCannotBeSwiped) {
    auto screen = showFriends();
    openSection(*screen, 0);
    openSection(*screen, 3);
    auto& table = screen->friendListTB();
    // Row 0 of section 3 is a request, and swiping it raises no delete confirmation.
    ASSERT_TRUE(host().swipe(*row(*screen, 3, 0), kit::SwipeLeft));
    host().advance(0.5);
    EXPECT_FALSE(table.rowShowingDeleteConfirmation());

    // The delete's answer is held, so a second swipe and delete can be made on the same row while
    // it is under way.
    holdForum("GET", "delFrind.action", R"({"ResultStatus":200})");
    ASSERT_TRUE(host().swipe(*row(*screen, 0, 0), kit::SwipeLeft));
    host().advance(0.5);
    auto* cell = dynamic_cast<TamvoFriendListCell*>(row(*screen, 0, 0));
    ASSERT_TRUE(cell && cell->deleteConfirmationButton());
    EXPECT_FALSE(cell->signLabel().isHidden()) << "the row slides aside: both lines stay";
    EXPECT_EQ(cell->deleteConfirmationButton()->currentTitle(), "删除");
    ASSERT_TRUE(host().tap(*cell->deleteConfirmationButton()));
    ASSERT_TRUE(server().waitForRequests("GET", forumPath("delFrind.action"), 1));
    host().advance(0.5);
    // The row stays until the reload: a second swipe and press while the first is under way.
    auto* again = dynamic_cast<TamvoFriendListCell*>(row(*screen, 0, 0));
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->signLabel().isHidden());
    ASSERT_TRUE(host().swipe(*again, kit::SwipeLeft));
    host().advance(0.5);
    ASSERT_TRUE(again->deleteConfirmationButton());
    ASSERT_TRUE(host().tap(*again->deleteConfirmationButton()));
    host().advance(0.5);
    server().release();
    ASSERT_TRUE(quiet());
    const auto deleted = forumRequests("GET", "delFrind.action");
    ASSERT_EQ(deleted.size(), 1u);
    // One delete goes out, for friend 2 in row 0. It is followed by one friends-list reload and no
    // requests reload.
    EXPECT_EQ(deleted[0].queryValue("frindid"), "2");
    EXPECT_EQ(forumRequests("GET", "listFrind.action").size(), 1u);
    EXPECT_TRUE(forumRequests("GET", "listApplyFrind.action").empty());
}

TEST_P(FriendListScreenTest, TheAddGroupBarSavesANameOnceAndItsDeleteSendsNothing) {
    auto screen = showFriends();
    auto& table = screen->friendListTB();
    const auto rest = table.frame();
    ASSERT_TRUE(tapButton("添加分组"));
    ASSERT_TRUE(screen->addNewGroupView());
    // The open bar moves the table down by 30 and turns the button into 保存. An empty name is
    // refused with 请输入组名.
    EXPECT_EQ(table.frame().origin.y, rest.origin.y + 30);
    EXPECT_EQ(screen->addNewGroupBtn().currentTitle(), "保存");
    ASSERT_TRUE(tapButton("保存"));
    EXPECT_EQ(hud().text, "请输入组名");
    host().advance(2);

    ASSERT_TRUE(host().typeText("家人"));
    ASSERT_TRUE(tapButton("删除"));
    EXPECT_EQ(table.frame(), rest);
    EXPECT_EQ(screen->addNewGroupBtn().currentTitle(), "添加分组");
    ASSERT_TRUE(tapButton("添加分组"));
    // The name field is the bar's subview tagged 11. Reopened after 删除, it shows nothing of the
    // name typed before.
    auto* field = dynamic_cast<kit::TextField*>(screen->addNewGroupView()->viewWithTag(11));
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), "") << "abandoned: nothing kept, nothing sent";
    EXPECT_TRUE(forumRequests("POST", "addFrindGroup.action").empty());

    // While a name is on its way 添加分组 is off: a second tap opens no bar
    // and sends nothing; the answer turns it on again.
    holdForum("POST", "addFrindGroup.action", R"({"ResultStatus":200})");
    ASSERT_TRUE(host().typeText("家人"));
    ASSERT_TRUE(tapButton("保存"));
    ASSERT_TRUE(server().waitForRequests("POST", forumPath("addFrindGroup.action"), 1));
    // While the save is held the bar has closed and 添加分组 is off. A tap at its centre must neither
    // reopen the bar nor move the table.
    EXPECT_EQ(screen->addNewGroupBtn().currentTitle(), "添加分组");
    EXPECT_FALSE(screen->addNewGroupBtn().isEnabled()) << "off while the group is saved";
    host().tapAt(host::HeadlessHost::screenCenter(screen->addNewGroupBtn()));
    host().advance(0.5);
    EXPECT_EQ(screen->addNewGroupBtn().currentTitle(), "添加分组") << "no bar opens";
    EXPECT_EQ(table.frame(), rest);
    EXPECT_TRUE(field->text().empty());
    host().advance(2);
    server().release();
    ASSERT_TRUE(quiet());
    const auto added = forumRequests("POST", "addFrindGroup.action");
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].formValue("groupName"), "家人");
    // One listFrind.action after the save means a successful add reloads the groups once, and 添加成功
    // is shown.
    EXPECT_EQ(forumRequests("GET", "listFrind.action").size(), 1u);
    EXPECT_EQ(hud().text, "添加成功");
    EXPECT_TRUE(screen->addNewGroupBtn().isEnabled());
    ASSERT_TRUE(tapButton("添加分组"));
    EXPECT_EQ(screen->addNewGroupBtn().currentTitle(), "保存");
    host().advance(2);
    ASSERT_TRUE(tapButton("删除"));

    // A refused save (status 400) shows an error HUD, keeps the bar closed and turns the button
    // back on.
    replyForumStatus("POST", "addFrindGroup.action", 400);
    ASSERT_TRUE(tapButton("添加分组"));
    ASSERT_TRUE(host().typeText("家人"));
    ASSERT_TRUE(tapButton("保存"));
    // Polls in steps of 0.05 of host time until the error HUD shows, so no single fixed advance
    // has to cover the answer's arrival.
    ASSERT_TRUE(runUntil([&] {
        host().advance(0.05);
        return hud().kind == ProgressHUD::Kind::error;
    }));
    EXPECT_EQ(screen->addNewGroupBtn().currentTitle(), "添加分组") << "the bar stays closed";
    EXPECT_TRUE(screen->addNewGroupBtn().isEnabled()) << "a refusal turns it on again";
}

TEST_P(FriendListScreenTest, TheArrowOpensTheEditorOfAGroupWithAnId) {
    // The first group carries its id as the string "7" and the second has none. The requests keep
    // their default, so the request section adds a third arrow.
    auto screen = showFriends(R"({"ResultStatus":200,"list":[{"groupid":"7","groupname":"我的好友"},
        {"groupname":"无编号"}]})");
    // Arrow buttons are told apart by their width of 35, visible inside the table. They come in
    // order: the two groups, then the requests.
    auto arrows = host().findAll<kit::Button>([&](kit::Button& b) {
        return b.frame().size.width == 35 && host::HeadlessHost::isVisible(b) &&
               b.isDescendantOf(&screen->friendListTB());
    });
    ASSERT_EQ(arrows.size(), 3u);
    ASSERT_TRUE(host().tap(*arrows[2]));  // the requests' arrow
    ASSERT_TRUE(host().tap(*arrows[1]));  // a group without id
    host().advance(0.5);
    EXPECT_EQ(top(), screen.get());
    ASSERT_TRUE(host().tap(*arrows[0]));
    host().advance(0.5);
    auto* editor = dynamic_cast<TamvoEditGroupVC*>(top());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->groupNameTF().text(), "我的好友");
    EXPECT_EQ(button("删除分组"), nullptr) << "the first group is the member's default one, which stays";
    EXPECT_NE(button("保存"), nullptr);
}

}  // namespace

// Runs each test above once for the phone idiom and once for the tablet idiom.
TAMVO_BOTH_IDIOMS(FriendListScreenTest);

}  // namespace friend_list_screen_test
