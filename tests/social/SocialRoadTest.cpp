// The community side of the running program against the seeded sample
// server, on both devices, from the community tab: the user centre with its
// badges, logged in and out; a friend request accepted into a group; a
// private message sent and read by its addressee; groups added, renamed and
// deleted, a friend moved, deleted and searched; the default group kept
// from deletion and a move offering only other groups; a swiped friend
// sliding aside for its 删除; an empty message list's picture; the shop's
// messages from the more tab; a private message sent while the server hangs
// or errs.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "account/TamvoLoginViewController.h"
#include "account/TamvoLoginViewController_iPad.h"
#include "account/TamvoLoginViewController_iPhone.h"
#include "base/NotificationCenter.h"
#include "forum/TamvoPostVC.h"
#include "kit/ActionSheet.h"
#include "kit/Button.h"
#include "kit/ImageView.h"
#include "kit/Keyboard.h"
#include "kit/Label.h"
#include "kit/NavigationController.h"
#include "kit/RemoteImageView.h"
#include "kit/Screen.h"
#include "kit/TableView.h"
#include "kit/TextField.h"
#include "member/TamvoCustomMoreButton.h"
#include "member/TamvoMoreMenu.h"
#include "member/TamvoMoreViewController.h"
#include "net/HttpClient.h"
#include "server/core/Database.h"
#include "services/TamvoFriendManager.h"
#include "services/TamvoLoginManager.h"
#include "services/TamvoMessageItem.h"
#include "social/KQAccountCell.h"
#include "social/TamvoEditGroupVC.h"
#include "social/TamvoForumMsgCell.h"
#include "social/TamvoForumUserCentre.h"
#include "social/TamvoFriendListCell.h"
#include "social/TamvoFriendListVC.h"
#include "social/TamvoFriendSearchListVC.h"
#include "social/TamvoMessageViewController.h"
#include "social/TamvoMsgCenter.h"
#include "social/TamvoSendMsg.h"
#include "support/ScreenRoadTest.h"
#include "support/ScreenWindow.h"
#include "support/TapOutcome.h"
#include "ui/ProgressHUD.h"
#include "ui/SideMenuController.h"
#include "ui/TamvoLoginOfferView.h"
#include "ui/TamvoScreens.h"

namespace social_road_test {

namespace {

using testing_support::findController;

class SocialRoadTest : public testing_support::ScreenRoadTest {
  protected:
    bool phone() const { return idiom() == kit::Idiom::Phone; }
    void settleRoad() {
        ASSERT_TRUE(idle());
        host().advance(1.5);
        ASSERT_TRUE(idle());
    }
    // Every control of a screen the road opened takes a tap where it shows
    // (on the tablet in its pane under the root's bars; on the phone in its tab).
    ::testing::AssertionResult tappable(kit::ViewController* screen) {
        if (!screen) return ::testing::AssertionFailure() << "no screen";
        return testing_support::everyControlTappable(screen->view().get());
    }
    ::testing::AssertionResult keep(const std::string& screen) {
        return testing_support::renderScreenshot(
            host(), tempDir() / ("social-" + screen + "-" + testing_support::idiomName(idiom()) + ".png"));
    }
    bool tapButton(const std::string& title) {
        auto shown = host().findAll<kit::Button>(
            [&](kit::Button& b) { return b.currentTitle() == title && host::HeadlessHost::isVisible(b); });
        if (shown.empty() || !host().tap(*shown.back())) return false;
        host().advance(0.5);
        return true;
    }
    bool tapText(const std::string& text) {
        auto* shown = host().find<kit::View>([&](kit::View& view) {
            return view.displayedText() == text && host::HeadlessHost::isVisible(view);
        });
        return shown && host().tapAt(host::HeadlessHost::screenCenter(*shown));
    }
    // On the tablet the sheet's box stands inside the friend list's pane.
    ::testing::AssertionResult sheetInsideThePane(TamvoFriendListVC& friends) {
        host().advance(0.5);
        auto sheets = kit::ActionSheet::visibleSheets();
        if (sheets.empty()) return ::testing::AssertionFailure() << "no sheet shows";
        if (phone()) return ::testing::AssertionSuccess();
        const auto& list = *friends.view();
        const auto pane = list.convertRect(list.bounds(), nullptr);
        const auto box = sheets.back()->convertRect(sheets.back()->bounds(), nullptr);
        if (box.minX() < pane.minX() || box.maxX() > pane.maxX())
            return ::testing::AssertionFailure() << "the box spans " << box.minX() << ".." << box.maxX()
                                                 << ", the pane " << pane.minX() << ".." << pane.maxX();
        return ::testing::AssertionSuccess();
    }
    bool chooseInSheet(const std::string& title) {
        host().advance(0.5);
        auto sheets = kit::ActionSheet::visibleSheets();
        if (sheets.empty()) return false;
        for (auto* choice : sheets.back()->buttons())
            if (choice->currentTitle() == title) {
                host().tap(*choice);
                host().advance(0.5);
                return true;
            }
        return false;
    }

    // The community tab, then its user centre: the phone's right menu, the tablet's left pane.
    std::shared_ptr<TamvoForumUserCentre> openUserCentre() {
        EXPECT_TRUE(tapText("社区"));
        settleRoad();
        const gfx::Rect button = phone() ? gfx::Rect{275, 10, 35, 32} : gfx::Rect{12, 11, 35, 32};
        auto* toggle = host().find<kit::Button>(
            [&](kit::Button& b) { return b.frame() == button && host::HeadlessHost::isVisible(b); });
        EXPECT_TRUE(toggle && host().tap(*toggle));
        settleRoad();
        auto centre = findController<TamvoForumUserCentre>(root());
        EXPECT_TRUE(tappable(centre.get()));
        return centre;
    }
    // The stack the user centre's screens go onto.
    kit::NavigationController* stackOf(TamvoForumUserCentre& centre) {
        if (!phone()) return centre.navigationController();
        auto* menu = dynamic_cast<SideMenuController*>(centre.parentViewController());
        return menu && menu->mainVC() ? menu->mainVC()->navigationController() : nullptr;
    }
    template <class T>
    std::shared_ptr<T> openRow(TamvoForumUserCentre& centre, int row) {
        auto cell = centre.optionTB().cellForRowAtIndexPath(kit::IndexPath::forRow(row, 0));
        EXPECT_TRUE(cell && host().tap(*cell));
        settleRoad();
        auto* stack = stackOf(centre);
        auto screen = stack ? std::dynamic_pointer_cast<T>(stack->topViewController()) : nullptr;
        EXPECT_TRUE(tappable(screen.get()));
        return screen;
    }
    // The demo member logged in and 好友 opened from the user centre by taps.
    struct FriendsRoad {
        std::shared_ptr<TamvoForumUserCentre> centre;
        std::shared_ptr<TamvoFriendListVC> friends;
    };
    FriendsRoad openDemoFriends() {
        logIn(kDemoUser, kDemoPassword);
        FriendsRoad road{openUserCentre(), nullptr};
        if (road.centre) road.friends = openRow<TamvoFriendListVC>(*road.centre, 4);
        return road;
    }
    void back(TamvoForumUserCentre& centre) {
        ASSERT_TRUE(tapButton("返回"));
        settleRoad();
        ASSERT_EQ(stackOf(centre)->topViewController().get(),
                  phone() ? stackOf(centre)->viewControllers().front().get() : &centre);
    }
    std::optional<std::string> badge(TamvoForumUserCentre& centre, int row, int tag) {
        auto cell = centre.optionTB().cellForRowAtIndexPath(kit::IndexPath::forRow(row, 0));
        auto* shown = cell ? cell->contentView()->viewWithTag(tag) : nullptr;
        if (!shown || shown->isHidden()) return std::nullopt;
        return dynamic_cast<kit::Label*>(shown->subviews().front().get())->text();
    }
    void openSection(TamvoFriendListVC& friends, int section) {
        if (friends.model().isOpen(section)) return;
        auto* header = host().find<kit::Button>([&](kit::Button& b) {
            return b.tag() == section && b.frame().origin.x == 0 && b.frame().size.height == 35 &&
                   host::HeadlessHost::isVisible(b) && b.isDescendantOf(&friends.friendListTB());
        });
        ASSERT_TRUE(header && host().tap(*header));
        host().advance(0.5);
    }
    int sectionOf(TamvoFriendListVC& friends, const std::string& group) {
        for (int section = 0; section < friends.model().groupCount(); ++section)
            if (friends.model().sectionTitle(section) == group) return section;
        return -1;
    }
    bool friendIn(TamvoFriendListVC& friends, const std::string& group, const std::string& nick) {
        const int section = sectionOf(friends, group);
        const auto* entry = friends.model().groupAt(section);
        if (!entry) return false;
        for (const auto& person : base::json::arrayValue(*entry, "friendList"))
            if (base::json::stringValue(person, "nickName") == nick) return true;
        return false;
    }
    kit::TableViewCell* row(TamvoFriendListVC& friends, int section, int row) {
        return friends.friendListTB().cellForRowAtIndexPath(kit::IndexPath::forRow(row, section)).get();
    }
    // The group editor a section's arrow opens.
    std::shared_ptr<TamvoEditGroupVC> openEditor(TamvoForumUserCentre& centre, TamvoFriendListVC& friends,
                                                 int section) {
        auto arrows = host().findAll<kit::Button>([&](kit::Button& b) {
            return b.tag() == section && b.frame().size.width == 35 && host::HeadlessHost::isVisible(b) &&
                   b.isDescendantOf(&friends.friendListTB());
        });
        if (arrows.size() != 1u || !host().tap(*arrows[0])) return nullptr;
        settleRoad();
        auto editor = std::dynamic_pointer_cast<TamvoEditGroupVC>(stackOf(centre)->topViewController());
        EXPECT_TRUE(tappable(editor.get()));
        return editor;
    }
    bool shows(const std::string& title) {
        return host().find<kit::Button>([&](kit::Button& b) {
            return b.currentTitle() == title && host::HeadlessHost::isVisible(b);
        }) != nullptr;
    }
    // The more tab's page.
    std::shared_ptr<TamvoMoreViewController> morePage() {
        return findController<TamvoMoreViewController>(root());
    }
    // The shop's messages, from the more tab's 消息中心: pushed on the phone, a pane of the tablet's page.
    std::shared_ptr<TamvoMessageViewController> openShopMessages() {
        EXPECT_TRUE(tapText("更多"));
        settleRoad();
        auto page = morePage();
        EXPECT_TRUE(page && host().tap(page->hubButton(TamvoMoreMenu::messagesButton)));
        settleRoad();
        auto screen = findController<TamvoMessageViewController>(root());
        EXPECT_TRUE(tappable(screen.get()));
        return screen;
    }
    // The HUD's box lies within the screen.
    ::testing::AssertionResult hudBoxInSight() {
        const auto* box = ProgressHUD::sharedView()->hudView();
        if (!box) return ::testing::AssertionFailure() << "no HUD box";
        const auto shown = box->convertRect(box->bounds(), nullptr);
        if (!kit::Screen::main().bounds().contains(shown))
            return ::testing::AssertionFailure()
                   << "the box stands at " << shown.minX() << "," << shown.minY();
        return ::testing::AssertionSuccess();
    }
    // The composer a friend opened: on the stack on the phone, in the forum pane on the tablet.
    std::shared_ptr<TamvoSendMsg> composer() { return findController<TamvoSendMsg>(root()); }

    // The first friend's composer with `text` typed and the keyboard put down.
    std::shared_ptr<TamvoSendMsg> composerWithText(TamvoFriendListVC& friends, const std::string& text) {
        openSection(friends, 0);
        if (!host().tap(*row(friends, 0, 0))) return nullptr;
        settleRoad();
        auto shown = composer();
        if (!shown || !host().tap(shown->msgTextView()) || !host().typeText(text)) return nullptr;
        shown->view()->endEditing(true);
        host().advance(0.5);
        return shown;
    }
};

TEST_P(SocialRoadTest, TheUserCentreShowsTheMemberAndTheUnreadBadgesThenTheLoggedOutForm) {
    logIn(kDemoUser, kDemoPassword);
    auto centre = openUserCentre();
    ASSERT_TRUE(centre);
    auto account = std::dynamic_pointer_cast<KQAccountCell>(
        centre->optionTB().cellForRowAtIndexPath(kit::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(account);
    EXPECT_EQ(account->textLabel().text(), "演示会员");
    EXPECT_EQ(account->detailTextLabel()->text(), "所在地区:北京市朝阳区");
    EXPECT_EQ(badge(*centre, 1, kMessagesBadgeTag), "2");
    EXPECT_EQ(badge(*centre, 4, kFriendsBadgeTag), "1");
    EXPECT_TRUE(keep("usercentre"));

    // A logout closes what the user centre opened.
    ASSERT_TRUE(openRow<TamvoMsgCenter>(*centre, 1));
    logOut();
    settleRoad();
    auto* stack = stackOf(*centre);
    ASSERT_TRUE(stack);
    EXPECT_EQ(stack->topViewController().get(),
              phone() ? stack->viewControllers().front().get() : centre.get());
    EXPECT_EQ(account->textLabel().text(), "登录账户");
    EXPECT_FALSE(badge(*centre, 1, kMessagesBadgeTag));
    EXPECT_FALSE(badge(*centre, 4, kFriendsBadgeTag));
    EXPECT_TRUE(keep("usercentre-loggedout"));
    auto rowCell = centre->optionTB().cellForRowAtIndexPath(kit::IndexPath::forRow(3, 0));
    ASSERT_TRUE(rowCell && host().tap(*rowCell));
    host().advance(0.5);
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message, "您尚未登录，是否现在登录？");
    pressAlertButton(0);
}

// Logged out, a member's row asks for the login first; once the login is in,
// the row the person chose opens, not the user centre again. A login
// refused at the question leaves nothing waiting for a later one.
TEST_P(SocialRoadTest, TheRowThatAskedForTheLoginOpensOnceItIsIn) {
    auto centre = openUserCentre();
    ASSERT_TRUE(centre);
    auto* stack = stackOf(*centre);
    ASSERT_TRUE(stack);
    const auto atRest = stack->topViewController();
    auto chooseMyPosts = [&](int answer) {
        auto cell = centre->optionTB().cellForRowAtIndexPath(kit::IndexPath::forRow(3, 0));
        ASSERT_TRUE(cell && host().tap(*cell));
        host().advance(0.5);
        ASSERT_TRUE(visibleAlert());
        ASSERT_EQ(visibleAlert()->message, TamvoForumUserCentre::kLoginQuestion);
        ASSERT_TRUE(pressAlertButton(answer));
        settleRoad();
    };
    // 取消, then a login from elsewhere: the user centre stays as it was.
    ASSERT_NO_FATAL_FAILURE(chooseMyPosts(0));
    logIn(kSecondUser, kSecondPassword);
    settleRoad();
    EXPECT_EQ(stack->topViewController(), atRest);
    logOut();
    settleRoad();

    // 确定: the login form, and after the login 我的帖子.
    ASSERT_NO_FATAL_FAILURE(chooseMyPosts(1));
    auto form = std::dynamic_pointer_cast<kit::NavigationController>(root()->presentedViewController());
    ASSERT_TRUE(form);
    auto login = std::dynamic_pointer_cast<TamvoLoginViewController>(form->topViewController());
    ASSERT_TRUE(login);
    for (auto [field, text] :
         {std::pair{&login->accountField(), kDemoUser}, {&login->passwordField(), kDemoPassword}}) {
        field->setText("");
        ASSERT_TRUE(host().tap(*field));
        ASSERT_TRUE(host().typeText(text));
    }
    if (auto* onPhone = dynamic_cast<TamvoLoginViewController_iPhone*>(login.get()))
        ASSERT_TRUE(host().tap(onPhone->topBar()->rightButton()));
    else
        ASSERT_TRUE(host().tap(dynamic_cast<TamvoLoginViewController_iPad&>(*login).loginButton()));
    settleRoad();
    ASSERT_TRUE(TamvoLoginManager::shareManager()->isLogin());
    EXPECT_FALSE(root()->presentedViewController());
    auto posts = std::dynamic_pointer_cast<TamvoPostVC>(stack->topViewController());
    ASSERT_TRUE(posts) << "the user centre shows, not 我的帖子";
    EXPECT_TRUE(host::HeadlessHost::isVisible(*posts->view()));
    EXPECT_TRUE(tappable(posts.get()));
}

TEST_P(SocialRoadTest, AFriendRequestIsAcceptedIntoAGroupByTheSheet) {
    auto [centre, friends] = openDemoFriends();
    ASSERT_TRUE(centre && friends);
    const int requests = friends->model().groupCount();
    ASSERT_EQ(requests, 3) << "我的好友, 同事, 网友";
    openSection(*friends, 0);
    openSection(*friends, requests);
    EXPECT_NE(host().findByText("第二会员"), nullptr);
    EXPECT_NE(host().findByText("机不离手"), nullptr);
    ASSERT_TRUE(tapButton("添加分组"));
    friends->view()->endEditing(true);
    settleRoad();
    EXPECT_TRUE(keep("friends"));
    ASSERT_TRUE(tapButton("删除"));

    auto* request = dynamic_cast<TamvoUnVerifyCell*>(row(*friends, requests, 0));
    ASSERT_TRUE(request);
    ASSERT_EQ(request->nickNameLabel().text(), "机不离手");
    ASSERT_TRUE(host().tap(request->addBtn()));
    host().advance(0.5);
    auto sheets = kit::ActionSheet::visibleSheets();
    ASSERT_FALSE(sheets.empty());
    EXPECT_EQ(sheets.back()->title(), "请选择分组");
    if (!phone()) {
        // The tablet's box stands over the friend list it was asked from, in the left pane.
        const auto& list = *friends->view();
        const auto from = host::HeadlessHost::screenPoint(list, {0, 0});
        const gfx::Rect shown{from.x, from.y, list.bounds().size.width, list.bounds().size.height};
        EXPECT_LE(shown.maxX(), 262) << "the friend list lies in the left pane";
        EXPECT_TRUE(shown.contains(host::HeadlessHost::screenCenter(*sheets.back())))
            << "the sheet's box is centred away from the list it belongs to";
    }
    ASSERT_TRUE(chooseInSheet("同事"));
    settleRoad();
    EXPECT_TRUE(friendIn(*friends, "同事", "机不离手")) << "the server has it";
    EXPECT_EQ(friends->model().numberOfSections(), 4);

    // No request is left: the open 待验证好友 says so under its header, as the other empty lists do.
    openSection(*friends, requests);
    ASSERT_TRUE(friends->model().isOpen(requests));
    ASSERT_EQ(friends->friendListTB().numberOfRowsInSection(requests), 1);
    auto* none = dynamic_cast<TamvoNoRequestCell*>(row(*friends, requests, 0));
    ASSERT_TRUE(none) << "nothing under the header";
    EXPECT_TRUE(host::HeadlessHost::isVisible(none->picture()));
    EXPECT_TRUE(host::HeadlessHost::isVisible(none->textLine()));
    EXPECT_EQ(none->textLine().text(), TamvoNoRequestCell::kText);
    const auto list = friends->friendListTB().convertRect(friends->friendListTB().bounds(), nullptr);
    for (const kit::View* shown : {static_cast<const kit::View*>(&none->picture()),
                                   static_cast<const kit::View*>(&none->textLine())}) {
        const auto at = shown->convertRect(shown->bounds(), nullptr);
        EXPECT_TRUE(list.contains({at.midX(), at.midY()})) << "in the list, under its header";
    }
    EXPECT_NEAR(none->picture().convertRect(none->picture().bounds(), nullptr).midX(), list.midX(), 1);
    EXPECT_FALSE(friends->canEditRowAtIndexPath(friends->friendListTB(), kit::IndexPath::forRow(0, requests)))
        << "nothing to delete";
    EXPECT_TRUE(tappable(friends.get()));
    EXPECT_TRUE(keep("friends-no-request"));
    back(*centre);
    EXPECT_FALSE(badge(*centre, 4, kFriendsBadgeTag)) << "no request waits any more";
}

TEST_P(SocialRoadTest, AMessageToAFriendReachesItsAddresseeWhoReadsIt) {
    logIn(kDemoUser, kDemoPassword);
    auto centre = openUserCentre();
    ASSERT_TRUE(centre);
    auto messages = openRow<TamvoMsgCenter>(*centre, 1);
    ASSERT_TRUE(messages);
    EXPECT_EQ(messages->msgArr().size(), 3u);
    EXPECT_TRUE(keep("messages"));
    back(*centre);

    auto friends = openRow<TamvoFriendListVC>(*centre, 4);
    ASSERT_TRUE(friends);
    openSection(*friends, 0);
    ASSERT_TRUE(host().tap(*row(*friends, 0, 0)));
    settleRoad();
    auto first = composer();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->userLabel().text(), "第二会员");
    EXPECT_TRUE(first->msgTextView().isFirstResponder()) << "the box takes the keys as it opens";
    if (!phone()) {
        // The keyboard put down by a tap beside the box, another tab and back
        // (the phone's composer hides the tabs): the composer is held, the
        // keyboard stays down until asked for.
        ASSERT_TRUE(host().tapAt(host::HeadlessHost::screenCenter(first->userLabel())));
        host().advance(0.5);
        ASSERT_EQ(kit::Keyboard::shared().visibleHeight(), 0);
        ASSERT_TRUE(tapText("首页"));
        settleRoad();
        ASSERT_TRUE(tapText("社区"));
        settleRoad();
        ASSERT_EQ(composer(), first);
        EXPECT_FALSE(first->msgTextView().isFirstResponder());
        EXPECT_EQ(kit::Keyboard::shared().visibleHeight(), 0) << "the keyboard came up by itself";
    }
    // Nothing typed: a word why, and the box still takes a tap and the text.
    ASSERT_TRUE(tapButton("发送"));
    EXPECT_EQ(hud().text, TamvoSendMsg::kEmpty);
    host().advance(2);
    ASSERT_TRUE(host().tap(first->msgTextView()));
    host().advance(0.5);
    EXPECT_TRUE(first->msgTextView().isFirstResponder());
    ASSERT_TRUE(host().typeText("周末一起去门店看看新机吗？"));
    EXPECT_TRUE(tappable(first.get()));
    EXPECT_TRUE(keep("compose"));
    friends->view()->endEditing(true);
    ASSERT_TRUE(tapButton("发送"));
    EXPECT_TRUE(runUntil([&] {
        host().advance(0.05);
        return hud().text == "发送成功";
    }));
    // Said where a person sees it, though the composer slides away as it shows.
    host().advance(0.3);
    EXPECT_EQ(hud().text, "发送成功");
    EXPECT_TRUE(hudBoxInSight());
    settleRoad();
    EXPECT_FALSE(composer()) << "sending closes it";
    if (!phone()) {
        // The forum pane opens a new composer for the next friend.
        ASSERT_TRUE(host().tap(*row(*friends, 0, 0)));
        settleRoad();
        auto second = composer();
        ASSERT_TRUE(second);
        EXPECT_NE(second, first);
        ASSERT_TRUE(tapButton("返回"));
        settleRoad();
    } else {
        back(*centre);
    }

    logOut();
    logIn(kSecondUser, kSecondPassword);
    settleRoad();
    EXPECT_EQ(badge(*centre, 1, kMessagesBadgeTag), "1");
    auto inbox = openRow<TamvoMsgCenter>(*centre, 1);
    ASSERT_TRUE(inbox && !inbox->msgArr().empty());
    const auto& newest = *inbox->msgArr().front().item;
    EXPECT_EQ(newest.megContent(), "周末一起去门店看看新机吗？");
    EXPECT_FALSE(newest.megStatue());
    auto cell = std::dynamic_pointer_cast<TamvoForumMsgCell>(
        inbox->msgTB().cellForRowAtIndexPath(kit::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(cell && host().tap(*cell));
    settleRoad();
    EXPECT_TRUE(newest.megStatue());
    EXPECT_EQ(cell->buttomImageView().backgroundColor(), gfx::Color::rgb255(0xEF, 0xEF, 0xEF));
    back(*centre);
    EXPECT_FALSE(badge(*centre, 1, kMessagesBadgeTag));
}

// A message marked read whose answer never came (the connection closed
// before or after the server did it): the row stays as it was and she is
// told the outcome is not known; once the server answers, the message is
// looked up in her list and what was found is told and shown, the read
// sent once.
TEST_P(SocialRoadTest, AReadMarkLeftUnansweredIsLookedUpInTheListAndShownAsTheServerHasIt) {
    logIn(kDemoUser, kDemoPassword);
    auto centre = openUserCentre();
    ASSERT_TRUE(centre);
    auto messages = openRow<TamvoMsgCenter>(*centre, 1);
    ASSERT_TRUE(messages);
    int marks = 0;
    net::HttpClient::setSendObserver([&](const net::Request& request) {
        if (request.url.find("read.action") != std::string::npos) ++marks;
    });
    struct ObserverEnd {
        ~ObserverEnd() { net::HttpClient::setSendObserver({}); }
    } observerEnd;
    for (const bool afterTheWork : {false, true}) {
        SCOPED_TRACE(afterTheWork ? "closed after the work" : "closed before the work");
        const auto& rows = messages->msgArr();
        const auto unread =
            std::find_if(rows.begin(), rows.end(), [](const auto& row) { return !row.item->megStatue(); });
        ASSERT_NE(unread, rows.end()) << "no unread message to mark";
        const auto item = unread->item;
        const int index = int(unread - rows.begin());
        marks = 0;
        closeUnanswered(afterTheWork);
        auto cell = messages->msgTB().cellForRowAtIndexPath(kit::IndexPath::forRow(index, 0));
        ASSERT_TRUE(cell && host().tap(*cell));
        idle();
        const auto words = tap_outcome::wordsShown();
        EXPECT_NE(words.find("暂不知道标记已读是否成功"), std::string::npos) << words;
        EXPECT_FALSE(item->megStatue()) << "shown read before anything knew it";
        ASSERT_TRUE(pressAlertButton(0));
        ASSERT_NO_FATAL_FAILURE(startServer());
        tap_outcome::lookUpsSettle(host(), [&] { idle(); });
        const auto found = tap_outcome::wordsShown();
        EXPECT_EQ(found, afterTheWork ? "已为您核对：标记已读已成功" : "已为您核对：标记已读未成功，请重试");
        EXPECT_EQ(item->megStatue(), afterTheWork) << "the row does not show what the server holds";
        EXPECT_EQ(marks, 1) << "marked again unasked";
        ASSERT_TRUE(pressAlertButton(0));
        settleRoad();
    }
}

// A private message with the server stopped, then answering every request
// with an error page: 发送 shows the spinner over the composer and a second
// tap sends nothing; the composer says the message was not sent (the server
// could not have stored it) and keeps the text. With the server back one
// 发送 stores it once. (A server that gives no answer in time:
// MessageSendOutagesRoadTest.)
TEST_P(SocialRoadTest, AMessageTheServerCouldNotTakeSaysSoKeepsItsTextAndIsStoredOnceLater) {
    constexpr const char* kText = "明天下午三点门店见";
    auto [centre, friends] = openDemoFriends();
    ASSERT_TRUE(centre && friends);
    auto shown = composerWithText(*friends, kText);
    ASSERT_TRUE(shown);

    int sends = 0;
    net::HttpClient::setSendObserver([&](const net::Request& request) {
        if (request.url.find("sendSms.action") != std::string::npos) ++sends;
    });
    struct ObserverEnd {
        ~ObserverEnd() { net::HttpClient::setSendObserver({}); }
    } observerEnd;
    const auto stored = [&] {
        auto row = sampleServer().database().queryOne(
            "SELECT COUNT(*) AS n FROM forum_messages WHERE content = ?", {std::string(kText)});
        return row ? row->integer("n") : -1;
    };
    for (const bool stopped : {true, false}) {
        SCOPED_TRACE(stopped ? "the server stopped" : "error pages");
        if (stopped)
            stopServer();
        else
            answerWithErrorPages();
        sends = 0;
        ASSERT_TRUE(tapButton("发送"));
        ASSERT_TRUE(runUntil([&] {
            host().advance(0.05);
            return !tap_outcome::wordsShown().empty();
        })) << "no word once no answer can come";
        const auto words = tap_outcome::wordsShown();
        EXPECT_TRUE(tap_outcome::saysNotDone(words)) << words;
        EXPECT_NE(words.find(TamvoFriendManager::kMessageDeed), std::string::npos) << words;
        host().advance(3);
        EXPECT_EQ(sends, 1);
        EXPECT_EQ(shown->msgTextView().text(), kText) << "the text is lost";
        EXPECT_FALSE(shown->isSending());
        EXPECT_NE(hud().kind, ProgressHUD::Kind::spinner);
        EXPECT_EQ(composer(), shown) << "the composer stays for another try";
        ASSERT_NO_FATAL_FAILURE(startServer());
        EXPECT_EQ(stored(), 0);
    }
    ASSERT_TRUE(tapButton("发送"));
    EXPECT_TRUE(runUntil([&] {
        host().advance(0.05);
        return hud().text == TamvoSendMsg::kSent;
    }));
    settleRoad();
    EXPECT_FALSE(composer()) << "sending closes it";
    EXPECT_EQ(stored(), 1);
}

// The tablet shows the friend list and the composer side by side: a group
// saved in the list while a message waits shows its spinner over the list,
// and the message's spinner stays over the composer until its own end.
TEST_P(SocialRoadTest, AGroupSavedBesideAWaitingMessageLeavesTheMessagesSpinnerInPlace) {
    if (phone()) GTEST_SKIP() << "the phone shows the list and the composer one at a time";
    constexpr const char* kText = "周末一起去看新机";
    auto [centre, friends] = openDemoFriends();
    ASSERT_TRUE(centre && friends);
    auto shown = composerWithText(*friends, kText);
    ASSERT_TRUE(shown);

    suspendServerAtSendOf("sendSms.action");
    ASSERT_TRUE(tapButton("发送"));
    ASSERT_TRUE(runUntil([&] {
        host().settle();
        return sampleServer().heldRequests() == 1;
    }));
    EXPECT_TRUE(tap_outcome::spinnerOver(*shown->view()));
    ASSERT_TRUE(tapButton("添加分组"));
    ASSERT_TRUE(host().typeText("同窗"));
    ASSERT_TRUE(tapButton("保存"));
    ASSERT_TRUE(runUntil([&] {
        host().settle();
        return sampleServer().heldRequests() == 2;
    }));
    host().advance(0.5);
    EXPECT_TRUE(tap_outcome::spinnerOver(*friends->view())) << "the group's save";
    EXPECT_TRUE(tap_outcome::spinnerOver(*shown->view())) << "the message still waits";
    EXPECT_TRUE(shown->isSending());

    resumeServer(server::ResumeOrder::asTheyCame);
    settleRoad();
    EXPECT_FALSE(composer()) << "sending closes it";
    EXPECT_TRUE(ProgressHUD::spinnerBoxes().empty()) << "a spinner outlived its wait";
    EXPECT_GE(sectionOf(*friends, "同窗"), 0);
    auto stored = sampleServer().database().queryOne(
        "SELECT COUNT(*) AS n FROM forum_messages WHERE content = ?", {std::string(kText)});
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->integer("n"), 1);
}

TEST_P(SocialRoadTest, GroupsAreAddedRenamedAndDeletedAndFriendsSearchedMovedAndDeleted) {
    auto [centre, friends] = openDemoFriends();
    ASSERT_TRUE(centre && friends);

    ASSERT_TRUE(tapButton("添加分组"));
    ASSERT_TRUE(host().typeText("家人"));
    ASSERT_TRUE(tapButton("保存"));
    settleRoad();
    const int added = sectionOf(*friends, "家人");
    ASSERT_GE(added, 0);
    auto arrows = host().findAll<kit::Button>([&](kit::Button& b) {
        return b.tag() == added && b.frame().size.width == 35 && host::HeadlessHost::isVisible(b) &&
               b.isDescendantOf(&friends->friendListTB());
    });
    ASSERT_EQ(arrows.size(), 1u);
    ASSERT_TRUE(host().tap(*arrows[0]));
    settleRoad();
    auto editor = std::dynamic_pointer_cast<TamvoEditGroupVC>(stackOf(*centre)->topViewController());
    ASSERT_TRUE(editor);
    EXPECT_TRUE(tappable(editor.get()));
    EXPECT_TRUE(keep("editgroup"));
    editor->groupNameTF().setText("亲人");
    ASSERT_TRUE(tapButton("保存"));
    settleRoad();
    EXPECT_EQ(stackOf(*centre)->topViewController(), friends);
    const int renamed = sectionOf(*friends, "亲人");
    ASSERT_GE(renamed, 0);
    auto again = host().findAll<kit::Button>([&](kit::Button& b) {
        return b.tag() == renamed && b.frame().size.width == 35 && host::HeadlessHost::isVisible(b) &&
               b.isDescendantOf(&friends->friendListTB());
    });
    ASSERT_EQ(again.size(), 1u);
    ASSERT_TRUE(host().tap(*again[0]));
    settleRoad();
    ASSERT_TRUE(tapButton("删除分组"));
    settleRoad();
    EXPECT_LT(sectionOf(*friends, "亲人"), 0);

    // Search 第二 → results → the composer.
    friends->friendSearchTF().setText("第二");
    ASSERT_TRUE(tapButton("搜索"));
    settleRoad();
    auto results = std::dynamic_pointer_cast<TamvoFriendSearchListVC>(stackOf(*centre)->topViewController());
    ASSERT_TRUE(results);
    ASSERT_EQ(results->searchFriendArr().size(), 1u);
    EXPECT_TRUE(tappable(results.get()));
    EXPECT_TRUE(keep("search"));
    ASSERT_TRUE(host().tap(*results->searchFriendTB().cellForRowAtIndexPath(kit::IndexPath::forRow(0, 0))));
    settleRoad();
    ASSERT_TRUE(std::dynamic_pointer_cast<TamvoSendMsg>(stackOf(*centre)->topViewController()));
    stackOf(*centre)->popToViewController(friends.get(), false);
    settleRoad();
    EXPECT_EQ(friends->friendSearchTF().text(), "") << "the last search's words are still in the field";

    // A long press moves 第二会员 into 同事; a swipe deletes them.
    openSection(*friends, 0);
    ASSERT_TRUE(host().longPress(*row(*friends, 0, 0)));
    ASSERT_TRUE(chooseInSheet("移动分组"));
    ASSERT_TRUE(chooseInSheet("同事"));
    settleRoad();
    EXPECT_TRUE(friendIn(*friends, "同事", "第二会员"));
    EXPECT_FALSE(friendIn(*friends, "我的好友", "第二会员"));
    const int colleagues = sectionOf(*friends, "同事");
    openSection(*friends, colleagues);
    ASSERT_TRUE(host().swipe(*row(*friends, colleagues, 0), kit::SwipeLeft));
    host().advance(0.5);
    auto* cell = row(*friends, colleagues, 0);
    ASSERT_TRUE(cell && cell->deleteConfirmationButton());
    ASSERT_TRUE(host().tap(*cell->deleteConfirmationButton()));
    settleRoad();
    EXPECT_FALSE(friendIn(*friends, "同事", "第二会员"));
}

TEST_P(SocialRoadTest, SavingAnEmptyGroupNameSaysSoInTheAddBarAndTheEditor) {
    auto [centre, friends] = openDemoFriends();
    ASSERT_TRUE(centre && friends);
    // A name of blanks reads as empty: the server would refuse it with a bare
    // "bad request" (or, for the ideographic space, keep a blank name).
    const std::vector<std::string> emptyNames{"", "   ", "\u3000\u3000", " \u3000 "};
    for (const auto& name : emptyNames) {
        ASSERT_TRUE(tapButton("添加分组"));
        if (!name.empty()) {
            ASSERT_TRUE(host().typeText(name));
        }
        ASSERT_TRUE(tapButton("保存"));
        EXPECT_EQ(hud().text, "请输入组名") << "\"" << name << "\"";
        host().advance(2);
        EXPECT_TRUE(tappable(friends.get()));
        ASSERT_TRUE(tapButton("删除"));
    }

    // A name wiped out by the keys, the keyboard still up, or replaced by blanks.
    auto editor = openEditor(*centre, *friends, sectionOf(*friends, "同事"));
    ASSERT_TRUE(editor);
    for (const auto& name : emptyNames) {
        ASSERT_TRUE(host().tap(editor->groupNameTF()));
        host().advance(0.5);
        ASSERT_TRUE(host().deleteBackward(8));
        ASSERT_EQ(editor->groupNameTF().text(), "");
        if (!name.empty()) {
            ASSERT_TRUE(host().typeText(name));
        }
        ASSERT_TRUE(tapButton("保存"));
        EXPECT_EQ(hud().text, "请输入分组名") << "\"" << name << "\"";
        if (name.empty()) {
            EXPECT_TRUE(keep("editgroup-empty"));
        }
        host().advance(2);
        EXPECT_EQ(stackOf(*centre)->topViewController(), editor);
    }
    ASSERT_TRUE(tapButton("取消"));
    settleRoad();
    EXPECT_GE(sectionOf(*friends, "同事"), 0);
}

TEST_P(SocialRoadTest, TheDefaultGroupOffersNoDeleteAndAMoveOffersOnlyTheOtherGroups) {
    auto [centre, friends] = openDemoFriends();
    ASSERT_TRUE(centre && friends);
    ASSERT_EQ(sectionOf(*friends, "我的好友"), 0);

    // The server keeps the default group: renamed, never deleted.
    ASSERT_TRUE(openEditor(*centre, *friends, 0));
    EXPECT_FALSE(shows("删除分组"));
    EXPECT_TRUE(shows("保存"));
    EXPECT_TRUE(shows("取消"));
    EXPECT_TRUE(keep("editgroup-default"));
    ASSERT_TRUE(tapButton("取消"));
    settleRoad();
    ASSERT_EQ(stackOf(*centre)->topViewController(), friends);
    // Any other group still offers it.
    ASSERT_TRUE(openEditor(*centre, *friends, sectionOf(*friends, "同事")));
    EXPECT_TRUE(shows("删除分组"));
    ASSERT_TRUE(tapButton("取消"));
    settleRoad();

    // 第二会员 is in 我的好友: the move offers 同事 and 网友 only.
    openSection(*friends, 0);
    ASSERT_TRUE(friendIn(*friends, "我的好友", "第二会员"));
    ASSERT_TRUE(host().longPress(*row(*friends, 0, 0)));
    EXPECT_TRUE(sheetInsideThePane(*friends)) << "移动分组";
    if (!phone()) EXPECT_TRUE(keep("move-sheet"));
    ASSERT_TRUE(chooseInSheet("移动分组"));
    EXPECT_TRUE(sheetInsideThePane(*friends)) << "选择移动到的分组";
    host().advance(0.5);
    auto sheets = kit::ActionSheet::visibleSheets();
    ASSERT_FALSE(sheets.empty());
    std::vector<std::string> offered;
    for (auto* choice : sheets.back()->buttons())
        if (choice->currentTitle() != "取消") offered.push_back(choice->currentTitle());
    EXPECT_EQ(offered, (std::vector<std::string>{"同事", "网友"}));
    ASSERT_TRUE(chooseInSheet("网友"));
    settleRoad();
    EXPECT_TRUE(friendIn(*friends, "网友", "第二会员"));
}

TEST_P(SocialRoadTest, ASwipedFriendSlidesAsideForDeleteWithBothLinesInSight) {
    auto [centre, friends] = openDemoFriends();
    ASSERT_TRUE(centre && friends);
    openSection(*friends, 0);
    auto* cell = dynamic_cast<TamvoFriendListCell*>(row(*friends, 0, 0));
    ASSERT_TRUE(cell);
    ASSERT_EQ(cell->nickNameLabel().text(), "第二会员");
    ASSERT_EQ(cell->signLabel().text(), "今天也要开心");
    auto onScreen = [](const kit::View& view) { return view.convertRect(view.bounds(), nullptr); };
    const double nameLeft = onScreen(cell->nickNameLabel()).minX();

    ASSERT_TRUE(host().swipe(*cell, kit::SwipeLeft));
    host().advance(0.5);
    auto* remove = cell->deleteConfirmationButton();
    ASSERT_NE(remove, nullptr);
    const auto button = onScreen(*remove);
    for (const kit::Label* line : {&cell->nickNameLabel(), &cell->signLabel()}) {
        EXPECT_TRUE(host::HeadlessHost::isVisible(*line)) << line->text();
        const auto text = onScreen(*line);
        EXPECT_LE(text.minX() + line->sizeThatFits({0, 0}).width, button.minX())
            << "删除 lies over " << line->text();
    }
    EXPECT_LT(onScreen(cell->nickNameLabel()).minX(), nameLeft) << "the row slid aside";
    // Within its pane: the avatar (the row's leftmost) stays whole in the list, left of 删除.
    const auto list = onScreen(friends->friendListTB());
    const auto avatar = onScreen(cell->headIconIV());
    EXPECT_TRUE(host::HeadlessHost::isVisible(cell->headIconIV()));
    EXPECT_GE(avatar.minX(), list.minX()) << "the avatar left the pane";
    EXPECT_LE(avatar.maxX(), button.minX());
    EXPECT_TRUE(tappable(friends.get()));
    EXPECT_TRUE(keep("friends-swiped"));

    // A tap on the list below the rows puts the row back, deleting nobody.
    const auto& table = friends->friendListTB();
    ASSERT_TRUE(host().tapAt(host::HeadlessHost::screenPoint(
        table, {table.bounds().size.width / 2, table.bounds().size.height - 20})));
    host().advance(0.5);
    EXPECT_EQ(cell->deleteConfirmationButton(), nullptr);
    EXPECT_EQ(onScreen(cell->nickNameLabel()).minX(), nameLeft);
    EXPECT_TRUE(friendIn(*friends, "我的好友", "第二会员"));
}

TEST_P(SocialRoadTest, AnEmptyMessageListShowsTheEmptyPicture) {
    // The second member has no forum messages yet.
    logIn(kSecondUser, kSecondPassword);
    auto centre = openUserCentre();
    ASSERT_TRUE(centre);
    auto messages = openRow<TamvoMsgCenter>(*centre, 1);
    ASSERT_TRUE(messages);
    EXPECT_TRUE(messages->msgArr().empty());
    auto& picture = messages->backImageView();
    EXPECT_TRUE(host::HeadlessHost::isVisible(picture));
    const auto page = messages->view()->convertRect(messages->view()->bounds(), nullptr);
    const auto shown = picture.convertRect(picture.bounds(), nullptr);
    EXPECT_TRUE(page.contains({shown.midX(), shown.midY()})) << "the picture lies on the list's page";
    EXPECT_NEAR(shown.midX(), page.midX(), 1) << "centred on the page";
    EXPECT_TRUE(keep("messages-empty"));
}

TEST_P(SocialRoadTest, TheShopsMessagesListSystemAndLogisticsPushesOrOfferTheLoginWhenLoggedOut) {
    logIn(kDemoUser, kDemoPassword);
    settleRoad();
    auto screen = openShopMessages();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->messageArray().size(), 5u);
    EXPECT_NE(host().findByText("系统推送消息"), nullptr);
    EXPECT_NE(host().findByText("物流推送消息"), nullptr);
    EXPECT_TRUE(screen->footer().isHidden());
    EXPECT_TRUE(screen->backImageView().isHidden());
    EXPECT_TRUE(keep("sysmessages"));
    if (phone()) ASSERT_TRUE(tapButton("返回"));
    settleRoad();

    logOut();
    settleRoad();
    if (phone()) {
        // The phone's hub asks for a login before it opens the list.
        ASSERT_TRUE(host().tap(morePage()->hubButton(TamvoMoreMenu::messagesButton)));
        settleRoad();
        ASSERT_TRUE(visibleAlert());
        EXPECT_EQ(visibleAlert()->message, "请登录");
        pressAlertButton(0);
        EXPECT_FALSE(findController<TamvoMessageViewController>(root()));
        return;
    }
    // Nobody's messages are not an empty list: the login is offered in their place.
    auto loggedOut = openShopMessages();
    ASSERT_TRUE(loggedOut);
    EXPECT_TRUE(loggedOut->messageArray().empty());
    EXPECT_FALSE(host::HeadlessHost::isVisible(loggedOut->backImageView()));
    EXPECT_TRUE(host::HeadlessHost::isVisible(loggedOut->loginOffer().loginButton()));
    EXPECT_TRUE(tappable(loggedOut.get()));
    EXPECT_TRUE(keep("sysmessages-loggedout"));
    ASSERT_TRUE(host().tap(loggedOut->loginOffer().loginButton()));
    settleRoad();
    EXPECT_TRUE(findController<TamvoLoginViewController>(root())) << "登录 opens the login form";
}

// The friend list asked again while a friend's composer shows (the group
// editor's change posts the reload): on the tablet its spinner and the
// manager's word of the failure stand over the list's own pane, not over the
// composer in the other pane; on the phone, where the composer covers the
// list, no spinner stands over the composer.
TEST_P(SocialRoadTest, AFriendListReloadBesideTheComposerIsWaitedForAndToldOverItsOwnPane) {
    auto [centre, friends] = openDemoFriends();
    ASSERT_TRUE(centre && friends);
    openSection(*friends, 0);
    ASSERT_TRUE(host().tap(*row(*friends, 0, 0)));
    settleRoad();
    ASSERT_TRUE(composer());
    shortenTimeouts(1.5);
    hangServer();
    base::NotificationCenter::defaultCenter().post("ModifyGroupInPost");
    host().advance(0.5);
    const auto& list = *friends->view();
    const auto pane = list.convertRect(list.bounds(), nullptr);
    const auto overThePane = [&](const char* what) -> ::testing::AssertionResult {
        const auto* box = ProgressHUD::sharedView()->hudView();
        if (!box) return ::testing::AssertionFailure() << "no HUD box for " << what;
        const auto shown = box->convertRect(box->bounds(), nullptr);
        if (shown.minX() < pane.minX() || shown.maxX() > pane.maxX())
            return ::testing::AssertionFailure()
                   << what << " spans " << shown.minX() << ".." << shown.maxX() << ", the list's pane "
                   << pane.minX() << ".." << pane.maxX();
        return ::testing::AssertionSuccess();
    };
    if (phone()) {
        EXPECT_NE(hud().kind, ProgressHUD::Kind::spinner) << "a spinner over the composer";
    } else {
        ASSERT_EQ(hud().kind, ProgressHUD::Kind::spinner);
        EXPECT_TRUE(overThePane("the spinner"));
    }
    ASSERT_TRUE(runUntil([&] {
        host().advance(0.05);
        return hud().kind == ProgressHUD::Kind::error;
    })) << "the failure is not told";
    EXPECT_EQ(hud().text, "请求超时。");
    if (!phone()) EXPECT_TRUE(overThePane("the word"));
    EXPECT_FALSE(friends->friendListTB().isHidden()) << "the rows shown went";
}

}  // namespace

TAMVO_BOTH_IDIOMS(SocialRoadTest);

}  // namespace social_road_test
