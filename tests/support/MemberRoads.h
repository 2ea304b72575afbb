#pragma once
// The roads that end a member's time, for the walks that hold a screen to
// what it keeps of her once it ended: 退出当前帐号 by taps on 更多 → 系统设置,
// the shop API's or the forum API's answer to a forgotten session, and a
// login as someone else on a form opened while she is logged in; and the
// login form each road offers, filled and sent as a person does.
//
//   class XxxWalk : public testing_support::MemberRoadsWalkTest {};
//   TEST_P(XxxWalk, ...) {
//       for (const Road road : kEveryRoad) {
//           asTheMember(kDemoUser, kDemoPassword); ...
//           if (!endTheTime(road)) continue;
//           offerTheForm(road);
//           EXPECT_TRUE(logInOnTheForm(kSecondUser, kSecondPassword));
//       }
//   }

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "account/TamvoLoginViewController.h"
#include "account/TamvoLoginViewController_iPad.h"
#include "account/TamvoLoginViewController_iPhone.h"
#include "base/NotificationCenter.h"
#include "host/HeadlessHost.h"
#include "kit/Button.h"
#include "kit/TabBar.h"
#include "kit/TableView.h"
#include "kit/TextField.h"
#include "member/TamvoMoreMenu.h"
#include "member/TamvoMoreViewController.h"
#include "member/TamvoSystemViewController.h"
#include "services/TamvoForumManager.h"
#include "services/TamvoLoginManager.h"
#include "services/TamvoSessionEnd.h"
#include "services/TamvoShopCartManager.h"
#include "support/ScreenWalkTest.h"
#include "ui/TamvoNavgationView.h"

namespace testing_support {

class MemberRoadsWalkTest : public ScreenWalkTest {
  protected:
    enum class Road { logOutByTaps, shopSessionEnd, forumSessionEnd, otherMembersLogin };
    static constexpr Road kEveryRoad[] = {Road::logOutByTaps, Road::shopSessionEnd, Road::forumSessionEnd,
                                          Road::otherMembersLogin};

    static const char* nameOf(Road road) {
        switch (road) {
            case Road::logOutByTaps:
                return "退出当前帐号";
            case Road::shopSessionEnd:
                return "the shop API's session end";
            case Road::forumSessionEnd:
                return "the forum API's session end";
            case Road::otherMembersLogin:
                return "a login as someone else";
        }
        return "";
    }

    // Takes `road` as far as nobody is logged in, a session's end as far as
    // its alert shows (nothing for a login as someone else); false when it
    // cannot be taken while the screen shows.
    bool endTheTime(Road road) {
        switch (road) {
            case Road::logOutByTaps:
                return logOutByTaps();
            case Road::shopSessionEnd:
            case Road::forumSessionEnd:
                sessionEnds(road);
                return true;
            case Road::otherMembersLogin:
                return true;
        }
        return false;
    }
    // The login form the road offers.
    void offerTheForm(Road road) {
        switch (road) {
            case Road::logOutByTaps:
                return loginFormFromThePage();
            case Road::shopSessionEnd:
            case Road::forumSessionEnd:
                return pressTheSessionAlert();
            case Road::otherMembersLogin:
                return loginFormOffered();
        }
    }

    void settleRoad() {
        idle();
        host().advance(1);
        idle();
    }
    bool tapTabTitled(const std::string& title) {
        auto* bar = host().find<kit::TabBar>([](kit::TabBar& b) { return host::HeadlessHost::isVisible(b); });
        if (!bar) return false;
        for (const auto& item : bar->items())
            if (item->title() == title && host().tap(*bar->buttonForItem(item.get()))) {
                settleRoad();
                return true;
            }
        return false;
    }
    kit::Button* shownButtonTitled(const std::string& title, const kit::View* within = nullptr) {
        return host().find<kit::Button>([&](kit::Button& b) {
            return b.currentTitle() == title && b.isEnabled() && host::HeadlessHost::isVisible(b) &&
                   (!within || b.isDescendantOf(within));
        });
    }
    // Every alert on show pressed, one after the other.
    void pressEveryAlert() {
        while (visibleAlert()) {
            pressAlertButton(0);
            settleRoad();
        }
    }

    // 更多 → 系统设置 → 退出当前帐号; false when the tab bar lies under the screen.
    bool logOutByTaps() {
        if (!tapTabTitled(TamvoMoreViewController::kTitle)) return false;
        auto page = findController<TamvoMoreViewController>(root());
        if (!page) return false;
        auto row = page->moreTable().cellForRowAtIndexPath({0, TamvoMoreMenu::settings});
        EXPECT_TRUE(row && host().tap(*row));
        settleRoad();
        auto settings = findController<TamvoSystemViewController>(root());
        auto logout = settings ? settings->systemTable().cellForRowAtIndexPath({1, 0}) : nullptr;
        EXPECT_TRUE(logout && host().tap(*logout)) << "退出当前帐号";
        EXPECT_TRUE(runUntil([] { return !TamvoLoginManager::shareManager()->isLogin(); }));
        settleRoad();
        return true;
    }
    // The 更多 page's 登录, once nobody is logged in.
    void loginFormFromThePage() {
        auto page = findController<TamvoMoreViewController>(root());
        auto* login = page ? shownButtonTitled("登录", page->view().get()) : nullptr;
        EXPECT_TRUE(login && host().tap(*login)) << "the page's 登录";
        settleRoad();
    }
    // The server forgets every session; a member's request of the road's API
    // meets it (the cart asks for its lines of the shop's, the user centre
    // for its counts of the forum's) and the alert that ends the login shows.
    void sessionEnds(Road road) {
        sampleServer().endAllSessions();
        if (road == Road::shopSessionEnd)
            TamvoShopCartManager::shopCartManager()->getShoppingCartList({}, {});
        else
            TamvoForumManager::shareManager()->getUnreadNum({}, {});
        EXPECT_TRUE(runUntil([&] { return visibleAlert().has_value(); })) << "no word of the session's end";
    }
    // The alert's 确定: the login form it offers.
    void pressTheSessionAlert() {
        if (auto alert = visibleAlert()) {
            EXPECT_EQ(alert->message, TamvoSessionEnd::kMessage);
            pressAlertButton(0);
        }
        settleRoad();
    }
    // The login form a screen opens while the member is logged in (as a
    // guest's prompt or the session's alert does).
    void loginFormOffered() {
        base::NotificationCenter::defaultCenter().post("pushToLogin");
        settleRoad();
    }

    std::shared_ptr<TamvoLoginViewController> shownLoginForm() {
        auto form = findController<TamvoLoginViewController>(root());
        return form && host::HeadlessHost::isVisible(*form->view()) ? form : nullptr;
    }
    // `form` filled with `user` and `password` and sent by its 登录; what the
    // login showed (its toast) fades, what asks again is answered.
    ::testing::AssertionResult sendTheLoginForm(TamvoLoginViewController& form, std::string_view user,
                                                std::string_view password) {
        for (auto [field, text] :
             {std::pair{&form.accountField(), user}, {&form.passwordField(), password}}) {
            field->setText("");
            if (!host().tap(*field) || !host().typeText(text))
                return ::testing::AssertionFailure() << "the form's field takes no typing";
        }
        kit::Button* login = nullptr;
        if (auto* phoneForm = dynamic_cast<TamvoLoginViewController_iPhone*>(&form))
            login = &phoneForm->topBar()->rightButton();
        else
            login = &dynamic_cast<TamvoLoginViewController_iPad&>(form).loginButton();
        if (!host().tap(*login)) return ::testing::AssertionFailure() << "登录 takes no tap";
        idle();
        host().advance(3);
        idle();
        return ::testing::AssertionSuccess();
    }
    // The login form on show sent as `user`; `beforeTheCheck` runs once it
    // was sent, before the login is checked.
    ::testing::AssertionResult logInOnTheForm(const std::string& user, const std::string& password,
                                              const std::function<void()>& beforeTheCheck = {}) {
        auto form = shownLoginForm();
        if (!form) return ::testing::AssertionFailure() << "no login form shows";
        if (auto sent = sendTheLoginForm(*form, user, password); !sent) return sent;
        if (beforeTheCheck) beforeTheCheck();
        if (!loggedInAs(user)) return ::testing::AssertionFailure() << "the login did not take";
        return ::testing::AssertionSuccess();
    }

    bool loggedInAs(const std::string& user) {
        auto login = TamvoLoginManager::shareManager();
        return login->isLogin() && login->userID() == std::to_string(memberIdOf(user));
    }
    // `user` logged in (through the login manager), whoever was before.
    void asTheMember(const std::string& user, const std::string& password) {
        if (loggedInAs(user)) return;
        if (TamvoLoginManager::shareManager()->isLogin()) logOut();
        logIn(user, password);
        idle();
    }
};

}  // namespace testing_support
