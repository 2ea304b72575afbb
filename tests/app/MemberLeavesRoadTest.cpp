// One member leaves while a screen still holds what they typed or picked,
// and another logs in: every such screen that can stay on screen meanwhile
// (in a tab the person leaves for 更多, or in a tablet pane) is closed or
// emptied, so nothing of the first member shows to the second and nothing
// can go out in the second member's name with the first one's words or
// addressee. The road runs on the sample server from the tab: the screen
// opened and filled by the demo member, then 更多 → 系统设置 → 退出当前帐号
// where the tab bar can be reached while the screen shows (otherwise the
// login ends as the server ends a session), then the second member's login
// and a look at the tab the screen was in. The buyer form has its own road
// of the same kind (PackageRoadTest.TheNextMemberFindsTheFormEmpty); the
// show-order reply is opened from a goods detail laid over what shows.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "checkout/CheckoutRoadSupport.h"
#include "forum/TamvoForumRightVC_iPad.h"
#include "forum/TamvoNewPostComposer.h"
#include "goods/TamvoGoodsVC.h"
#include "kit/TabBar.h"
#include "kit/TextView.h"
#include "member/TamvoFeedbackScreens.h"
#include "member/TamvoMoreMenu.h"
#include "member/TamvoMoreViewController.h"
#include "member/TamvoSystemViewController.h"
#include "orders/AfterSaleSteps.h"
#include "orders/TamvoShowOrderDetailVC.h"
#include "orders/TamvoShowOrderReplyVC.h"
#include "server/core/Database.h"
#include "services/TamvoLoginManager.h"
#include "social/TamvoForumUserCentre.h"
#include "social/TamvoFriendListVC.h"
#include "social/TamvoSendMsg.h"
#include "support/GoodsDetailSteps.h"
#include "support/TextTaps.h"
#include "ui/SideMenuController.h"

namespace member_leaves_road_test {

namespace {

using testing_support::findController;

constexpr const char* kTyped = "第一位会员写的话";
constexpr const char* kRechargeNumber = "13012345678";
// The first sample member's default address, which the settlement picks for them.
constexpr const char* kFirstMembersStreet = "建国路88号现代城2号楼1201";

class MemberLeavesRoadTest : public checkout_test::CheckoutRoad {
  protected:
    bool phone() const { return idiom() == kit::Idiom::Phone; }
    void settleRoad() {
        idle();
        host().advance(1.5);
        idle();
    }
    bool tapText(const std::string& text) {
        const bool tapped = testing_support::tapText(host(), text);
        settleRoad();
        return tapped;
    }
    kit::TabBar* tabBar() {
        return host().find<kit::TabBar>([](kit::TabBar& bar) { return host::HeadlessHost::isVisible(bar); });
    }
    // The tab titled `title`, tapped where the bar shows it; false when no bar shows.
    bool tapTab(const std::string& title) {
        auto* bar = tabBar();
        if (!bar) return false;
        for (const auto& item : bar->items())
            if (item->title() == title) {
                const bool tapped = host().tap(*bar->buttonForItem(item.get()));
                settleRoad();
                return tapped;
            }
        return false;
    }
    // Types `text` into `field` as a person does: a tap, the keys, the keyboard put away.
    bool typeInto(kit::View& field, const std::string& text) {
        if (!host().tap(field)) return false;
        host().advance(0.5);
        const bool typed = host().typeText(text);
        field.endEditing(true);
        host().advance(0.5);
        return typed;
    }
    // 更多 → 系统设置 → 退出当前帐号, as a person logs out.
    void logOutByTheMoreTab() {
        ASSERT_TRUE(tapTab("更多"));
        auto page = findController<TamvoMoreViewController>(root());
        ASSERT_TRUE(page);
        auto row = page->moreTable().cellForRowAtIndexPath({0, TamvoMoreMenu::settings});
        ASSERT_TRUE(row && host().tap(*row));
        settleRoad();
        auto settings = findController<TamvoSystemViewController>(root());
        ASSERT_TRUE(settings);
        auto logout = settings->systemTable().cellForRowAtIndexPath({1, 0});
        ASSERT_TRUE(logout && host().tap(*logout));
        ASSERT_TRUE(runUntil([] { return !TamvoLoginManager::shareManager()->isLogin(); }));
        settleRoad();
    }
    // The login ended by the server (an expired session): the program says so as the settings do.
    void sessionEnds() {
        logOut();
        base::NotificationCenter::defaultCenter().post("orderNumChange", 0);
        base::NotificationCenter::defaultCenter().post("userLogout");
        settleRoad();
    }
    // The community tab's user centre, then 我的好友 and the first friend of the first group.
    void openFriendComposer() {
        ASSERT_TRUE(tapTab("社区"));
        const gfx::Rect toggleFrame = phone() ? gfx::Rect{275, 10, 35, 32} : gfx::Rect{12, 11, 35, 32};
        auto* toggle = host().find<kit::Button>(
            [&](kit::Button& b) { return b.frame() == toggleFrame && host::HeadlessHost::isVisible(b); });
        ASSERT_TRUE(toggle && host().tap(*toggle));
        settleRoad();
        auto centre = findController<TamvoForumUserCentre>(root());
        ASSERT_TRUE(centre);
        auto friendsRow = centre->optionTB().cellForRowAtIndexPath(kit::IndexPath::forRow(4, 0));
        ASSERT_TRUE(friendsRow && host().tap(*friendsRow));
        settleRoad();
        auto friends = findController<TamvoFriendListVC>(root());
        ASSERT_TRUE(friends);
        if (!friends->model().isOpen(0)) {
            auto* header = host().find<kit::Button>([&](kit::Button& b) {
                return b.tag() == 0 && b.frame().origin.x == 0 && b.frame().size.height == 35 &&
                       host::HeadlessHost::isVisible(b) && b.isDescendantOf(&friends->friendListTB());
            });
            ASSERT_TRUE(header && host().tap(*header));
            host().advance(0.5);
        }
        auto first = friends->friendListTB().cellForRowAtIndexPath(kit::IndexPath::forRow(0, 0));
        ASSERT_TRUE(first && host().tap(*first));
        settleRoad();
    }
    // The board menu's 反馈: beside the forum pane on the tablet, slid out on the phone.
    void openForumFeedback() {
        ASSERT_TRUE(tapTab("社区"));
        if (phone()) {
            auto* menuButton = host().find<kit::Button>([](kit::Button& b) {
                return host::HeadlessHost::isVisible(b) && b.frame().origin.x == 7 &&
                       b.frame().size.width == 35;
            });
            ASSERT_TRUE(menuButton && host().tap(*menuButton));
            host().advance(1);
        }
        ASSERT_TRUE(tapText("反馈"));
    }
    std::shared_ptr<kit::ViewController> forumFeedback() {
        if (phone()) return findController<TamvoFeeBackViewController_iPhone>(root());
        auto pane = findController<TamvoForumRightVC_iPad>(root());
        return pane && pane->feeBackCtr() ? pane->feeBackCtr()->shared_from_this() : nullptr;
    }
    // A goods' 晒单 row, its first post, then the post's 回复.
    std::shared_ptr<TamvoShowOrderReplyVC> openShowOrderReply() {
        const auto seeded = sampleServer().database().queryOne("SELECT goods_id FROM show_order LIMIT 1");
        if (!seeded) return nullptr;
        auto detail =
            std::dynamic_pointer_cast<TamvoGoodsVC>(open(testing_support::GoodsDetailSteps::registerGoods(
                idiom(), std::to_string(seeded->integer("goods_id")))));
        if (!detail || !detail->navigationController()) return nullptr;
        auto* navigation = detail->navigationController();
        if (!testing_support::GoodsDetailSteps(host()).tapShowOrderRow(*detail)) return nullptr;
        settleRoad();
        auto list = std::dynamic_pointer_cast<TamvoShowOrderListVC>(navigation->topViewController());
        if (!list) return nullptr;
        auto post = list->showTableView().cellForRowAtIndexPath(kit::IndexPath::forRow(0, 0));
        if (!post || !host().tap(*post)) return nullptr;
        settleRoad();
        if (!std::dynamic_pointer_cast<TamvoShowOrderDetailVC>(navigation->topViewController()))
            return nullptr;
        if (!after_sale_test::tapBarButton(host(), true)) return nullptr;  // 回复
        settleRoad();
        return std::dynamic_pointer_cast<TamvoShowOrderReplyVC>(navigation->topViewController());
    }
    // Whether any view that shows holds `text`.
    bool showsAnywhere(const std::string& text) {
        return host().find<kit::View>([&](kit::View& view) {
            return host::HeadlessHost::isVisible(view) &&
                   view.displayedText().find(text) != std::string::npos;
        }) != nullptr;
    }
};

// A screen holding a member's input: how it is reached and filled by the
// first member, the tab it lives in, and what the second member must find.
struct HeldScreen {
    const char* name;
    const char* tab;
    // Whether the tablet keeps the screen in a pane the 更多 tab can be tapped beside.
    bool staysBesideTheTabletBar;
    // What the first member typed, which must show nowhere afterwards.
    std::string typed;
    // Opens and fills the screen; answers it.
    std::function<std::shared_ptr<kit::ViewController>()> fill;
    // Looks at what is left of it for the second member.
    std::function<void(const std::weak_ptr<kit::ViewController>&)> expectForgotten;
};

// Whether `screen` is gone from sight: released, or no longer in a window.
bool closed(const std::weak_ptr<kit::ViewController>& screen) {
    auto held = screen.lock();
    return !held || !held->isViewLoaded() || !held->view()->window();
}

TEST_P(MemberLeavesRoadTest, ScreensHoldingAMembersInputForgetItForTheNextMember) {
    // The community's menus stay out once opened: the shop's roads come
    // first, and last the user centre the friends are reached from.
    const std::vector<HeldScreen> screens = {
        {"话费充值", "产品", true, kRechargeNumber,
         [&]() -> std::shared_ptr<kit::ViewController> {
             auto recharge = openRecharge();
             if (!recharge) return nullptr;
             EXPECT_TRUE(typeInto(recharge->numberTF(), kRechargeNumber));
             EXPECT_EQ(recharge->typeNameLabel().text(), "中国联通");
             return recharge;
         },
         [&](const std::weak_ptr<kit::ViewController>& held) {
             auto recharge = std::dynamic_pointer_cast<TamvoRechargeVC>(held.lock());
             ASSERT_TRUE(recharge) << "the form stays, empty";
             EXPECT_EQ(recharge->numberTF().text(), "");
             EXPECT_EQ(recharge->typeNameLabel().text(), "");
         }},
        {"订单结算", "购物车", false, kFirstMembersStreet,
         [&]() -> std::shared_ptr<kit::ViewController> {
             addToCart(accessoryLine());
             auto screen = settleCart();
             if (!screen) return nullptr;
             settleRoad();
             return screen;
         },
         [&](const std::weak_ptr<kit::ViewController>& held) {
             EXPECT_TRUE(closed(held)) << "the settlement of the last member's lines closes";
             EXPECT_FALSE(settlement());
         }},
        {"意见反馈 of the forum", "社区", true, kTyped,
         [&]() -> std::shared_ptr<kit::ViewController> {
             openForumFeedback();
             auto feedback = std::dynamic_pointer_cast<TamvoFeedbackViewController>(forumFeedback());
             if (!feedback) return nullptr;
             EXPECT_TRUE(typeInto(feedback->mainTextView(), kTyped));
             EXPECT_EQ(feedback->mainTextView().text(), kTyped);
             return feedback;
         },
         [&](const std::weak_ptr<kit::ViewController>& held) {
             auto feedback = std::dynamic_pointer_cast<TamvoFeedbackViewController>(held.lock());
             if (!feedback) return;
             EXPECT_EQ(feedback->mainTextView().text(), "");
             if (auto* hint = feedback->hintLabel())
                 EXPECT_FALSE(hint->isHidden()) << "the hint over the empty text";
             // The emptied panel stays over the forum pane until its 取消.
             if (phone()) return;
             auto* cancel = host().find<kit::Button>([&](kit::Button& b) {
                 return b.currentTitle() == "取消" && b.isDescendantOf(feedback->view().get());
             });
             EXPECT_TRUE(cancel && host().tap(*cancel));
             settleRoad();
         }},
        {"发帖", "社区", false, kTyped,
         [&]() -> std::shared_ptr<kit::ViewController> {
             // The home hears of the login before its button opens the composer.
             settleRoad();
             EXPECT_TRUE(tapTab("社区"));
             auto* button = host().find<kit::Button>([](kit::Button& b) {
                 return host::HeadlessHost::isVisible(b) &&
                        b.imageForState(kit::ControlStateNormal) ==
                            gfx::Image::named("VYRK_iPhone_Tsbar_forum_post_btn_n.png");
             });
             if (!button || !host().tap(*button)) return nullptr;
             settleRoad();
             auto composer = findController<TamvoNewPostComposer>(root());
             if (!composer) return nullptr;
             EXPECT_TRUE(typeInto(composer->contentView(), kTyped));
             return composer;
         },
         [&](const std::weak_ptr<kit::ViewController>& held) {
             EXPECT_TRUE(closed(held)) << "the composer closes";
             EXPECT_FALSE(findController<TamvoNewPostComposer>(root()));
         }},
        {"发私信 to a friend", "社区", true, kTyped,
         [&]() -> std::shared_ptr<kit::ViewController> {
             openFriendComposer();
             auto composer = findController<TamvoSendMsg>(root());
             if (!composer) return nullptr;
             EXPECT_TRUE(composer->userItem().contains(TamvoMessageComposer::kFriendUserIdKey));
             EXPECT_TRUE(typeInto(composer->msgTextView(), kTyped));
             EXPECT_EQ(composer->msgTextView().text(), kTyped);
             return composer;
         },
         [&](const std::weak_ptr<kit::ViewController>& held) {
             EXPECT_TRUE(closed(held)) << "the composer closes";
             EXPECT_FALSE(findController<TamvoSendMsg>(root()));
             if (auto composer = std::dynamic_pointer_cast<TamvoSendMsg>(held.lock())) {
                 // Whoever still holds it finds no addressee and no words to send.
                 EXPECT_FALSE(composer->userItem().contains(TamvoMessageComposer::kFriendUserIdKey));
                 EXPECT_EQ(composer->msgTextView().text(), "");
             }
         }},
        {"回复 to a show-order", "产品", false, kTyped,
         [&]() -> std::shared_ptr<kit::ViewController> {
             EXPECT_TRUE(tapTab("产品"));
             auto reply = openShowOrderReply();
             if (!reply) return nullptr;
             EXPECT_TRUE(typeInto(reply->replyTextView(), kTyped));
             return reply;
         },
         [&](const std::weak_ptr<kit::ViewController>& held) {
             auto reply = std::dynamic_pointer_cast<TamvoShowOrderReplyVC>(held.lock());
             ASSERT_TRUE(reply) << "the reply stays, empty";
             EXPECT_EQ(reply->replyTextView().text(), "");
         }},
    };

    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.name);
        logIn(kDemoUser, kDemoPassword);
        idle();
        std::weak_ptr<kit::ViewController> held = screen.fill();
        ASSERT_FALSE(held.expired()) << "reached and filled";
        EXPECT_TRUE(showsAnywhere(screen.typed));

        // The person leaves for 更多 where the bar can be tapped beside the screen.
        const bool barReached = tabBar() != nullptr;
        if (!phone() && screen.staysBesideTheTabletBar)
            EXPECT_TRUE(barReached) << "the pane stays beside the bar";
        if (barReached)
            logOutByTheMoreTab();
        else
            sessionEnds();
        logIn(kSecondUser, kSecondPassword);
        settleRoad();
        if (barReached) EXPECT_TRUE(tapTab(screen.tab));

        EXPECT_FALSE(showsAnywhere(screen.typed)) << "nothing the first member typed shows";
        screen.expectForgotten(held);

        logOut();
        backToTheTabs();
    }
}

}  // namespace

TAMVO_BOTH_IDIOMS(MemberLeavesRoadTest);

}  // namespace member_leaves_road_test
