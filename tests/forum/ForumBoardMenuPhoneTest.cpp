// The phone board menu beside the forum home: sections switch the home and
// slide it back, the hotline row offers a call, feedback needs a login.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ForumScreenRegistry.h"
#include "ForumTaps.h"
#include "forum/ForumScreens.h"
#include "forum/TamvoForumMainViewController_iPhone.h"
#include "forum/TamvoForumViewController_iPhone.h"
#include "forum/TamvoLeftViewController_iPhone.h"
#include "kit/Button.h"
#include "kit/ClassRegistry.h"
#include "kit/NavigationController.h"
#include "support/ScreenTest.h"
#include "sys/Application.h"
#include "ui/SideMenuController.h"
#include "ui/TamvoComingSoonViewController.h"
#include "ui/TamvoNavgationView.h"
#include "ui/TamvoScreens.h"

namespace forum_board_menu_phone_test {

namespace {

class ForumBoardMenuPhoneTest : public testing_support::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The registry is cleared before registering, so screens registered by earlier tests
        // cannot answer createScreen here.
        kit::ClassRegistry::shared().clear();
        forum_test::registerForumAndNeighbourScreens();
        // Canned forum replies. The menu reply carries one forum with id 31, which the section
        // test later expects to find as the mid of the topic request.
        replyForum("GET", "categoryTopic.action",
                   R"({"ResultStatus":200,"list":[{"sectionid":1,"title":"帖一"}]})");
        replyForum("GET", "foucsImg.action", R"({"ResultStatus":200,"list":[]})");
        replyForum("POST", "menu.action",
                   R"({"ResultStatus":200,"forums":[{"forumName":"拍照技巧","forumId":31}]})");
        // dynamic_pointer_cast yields null if the registry builds some other class under this
        // name, and the ASSERT below catches that.
        tab = std::dynamic_pointer_cast<TamvoForumViewController_iPhone>(
            createScreen("TamvoForumViewController_iPhone", "社区"));
        ASSERT_TRUE(tab);
        show(tab, true);
        waitIdle();
        // A borrowed raw pointer into the left view controller held by the tab's menu controller.
        // It stays valid only while `tab` keeps that controller alive.
        menu =
            dynamic_cast<TamvoLeftViewController_iPhone*>(tab->menuController()->leftViewController().get());
        ASSERT_TRUE(menu);
    }
    void waitIdle() {
        // The predicate is never true, so runUntil simply runs the loop for the full 0.3 seconds
        // before settling.
        runUntil([] { return false; }, 0.3);
        settle();
        host().settle();
    }
    // The home's menu button, as a person taps it.
    void openMenu() {
        // The menu button carries no title, so it is found by geometry: x 7, width 35. If the
        // home's layout moves it, find returns null and the ASSERT fails.
        auto* button = host().find<kit::Button>(
            [](kit::Button& b) { return b.frame().origin.x == 7 && b.frame().size.width == 35; });
        ASSERT_TRUE(button);
        ASSERT_TRUE(host().tap(*button));
        // One second lets the slide finish before showingLeftView is checked.
        host().advance(1);
        ASSERT_TRUE(tab->menuController()->showingLeftView());
    }
    bool tapRow(const std::string& title) { return forum_taps::tapText(host(), title); }

    std::shared_ptr<TamvoForumViewController_iPhone> tab;
    TamvoLeftViewController_iPhone* menu = nullptr;
};

// A section tap must close the menu, switch the home to index 7 and mark menu row 2. It must also
// request that section's topics with mid 31, the forumId taken from the canned menu reply.
TEST_P(ForumBoardMenuPhoneTest, SectionsSwitchTheHomeAndCloseTheMenu) {
    openMenu();
    ASSERT_TRUE(tapRow("使用技巧"));
    host().advance(1);
    waitIdle();
    EXPECT_FALSE(tab->menuController()->showingLeftView());
    EXPECT_EQ(tab->home()->selectIndex(), 7);
    EXPECT_EQ(menu->selectNum(), 2);
    // back() is the latest topic request, the one the section tap made after the opening load.
    EXPECT_EQ(forumRequests("GET", "categoryTopic.action").back().queryValue("mid"), "31");

    openMenu();
    ASSERT_TRUE(tapRow("热门评测"));
    host().advance(1);
    waitIdle();
    EXPECT_EQ(tab->home()->selectIndex(), 6);
    // After a second section the home's middle label shows that section's title with the suffix.
    EXPECT_EQ(tab->home()->middleLable().text(), "热门评测.Hot");
}

TEST_P(ForumBoardMenuPhoneTest, HotlineAsksBeforeCallingAndKeepsTheSectionHighlighted) {
    openMenu();
    ASSERT_TRUE(tapRow("客服"));
    auto alert = visibleAlert();
    ASSERT_TRUE(alert);
    // The message shows the number with spaces, while the recorded URL below carries the digits
    // alone.
    EXPECT_EQ(alert->message, "致电4001 2345 67?");
    EXPECT_EQ(alert->buttons, (std::vector<std::string>{"取消", "好"}));
    // The row picked before the hotline is still selected; the hotline tap does not take the
    // highlight.
    ASSERT_TRUE(menu->leftTableView().indexPathForSelectedRow());
    EXPECT_EQ(menu->leftTableView().indexPathForSelectedRow()->row, 0);
    // Button 1 is the second title, so the call is made and recorded by the application.
    ASSERT_TRUE(pressAlertButton(1));
    const auto& urls = sys::Application::shared().recordedURLs();
    ASSERT_FALSE(urls.empty());
    EXPECT_EQ(urls.back(), "tel:4001234567");
    // A further alert remains after the call. Button 0 dismisses it, and the menu is still open
    // afterwards.
    ASSERT_TRUE(visibleAlert()) << "the number to call from another phone";
    ASSERT_TRUE(pressAlertButton(0));
    EXPECT_TRUE(tab->menuController()->showingLeftView()) << "the menu stays open";
}

TEST_P(ForumBoardMenuPhoneTest, FeedbackNeedsALoginAndThenOpensOverTheTab) {
    openMenu();
    ASSERT_TRUE(tapRow("反馈"));
    auto alert = visibleAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message, "请登录");
    ASSERT_TRUE(pressAlertButton(0));
    // The first button of the login alert posts exactly one pushToLogin notification.
    EXPECT_EQ(postCount("pushToLogin"), 1);

    logIn();
    waitIdle();
    ASSERT_TRUE(tapRow("反馈"));
    waitIdle();
    // After login, feedback pushes exactly one screen onto the navigation stack. That screen must
    // not be the coming-soon placeholder.
    ASSERT_EQ(navigation()->viewControllers().size(), 2u);
    EXPECT_FALSE(dynamic_cast<TamvoComingSoonViewController*>(navigation()->topViewController().get()))
        << "the member library's feedback form";
}

INSTANTIATE_TEST_SUITE_P(Phone, ForumBoardMenuPhoneTest, ::testing::Values(kit::Idiom::Phone),
                         ::testing_support::IdiomTestName());

}  // namespace

}  // namespace forum_board_menu_phone_test
