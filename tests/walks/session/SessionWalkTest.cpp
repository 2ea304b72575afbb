// A session's end on every registered screen, on both devices against the
// sample server: the demo member logged in, every session dropped by the
// server, then the screen opened where a person sees it. A screen whose
// requests met the forgotten login ends it as every screen does: nobody is
// logged in, one alert says "登录超时，请重新登录", its button opens the login
// form, and once the member logged in there the screen asks again and shows
// what it asked for (no 401 after the login, no no-network view, no alert).
// A form that asks only on its control (the password change) has it
// tapped, before the session's end and again after the login. Screens that
// ask nothing of a member pass as they are.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "account/TamvoLoginViewController.h"
#include "account/TamvoPasswordViewController.h"
#include "account/TamvoPasswordViewController_iPad.h"
#include "account/TamvoPasswordViewController_iPhone.h"
#include "host/HeadlessHost.h"
#include "kit/Button.h"
#include "kit/TextField.h"
#include "kit/ViewController.h"
#include "services/TamvoLoginManager.h"
#include "services/TamvoSessionEnd.h"
#include "support/MemberRoads.h"
#include "ui/TamvoNavgationView.h"
#include "ui/TamvoNoNetworkView.h"

namespace session_walk_test {

namespace {

using server::RequestRecord;

class SessionWalkTest : public testing_support::MemberRoadsWalkTest {
  protected:
    // Screens the walk opens but whose road after the session's end it does
    // not follow to the end, each with its reason.
    static const std::map<std::string, std::string>& exceptions() {
        static const std::map<std::string, std::string> named{
            // The login form itself asks for nothing of a member; opened with
            // the login ended it would cover the form the alert opens.
            {"TamvoLoginViewController_iPhone", "the login form: it is what the session's end offers"},
            {"TamvoLoginViewController_iPad", "the login form: it is what the session's end offers"},
            // Opened from a screen that asks a member's request as it opens: that
            // screen meets the forgotten login first (and is walked itself), so
            // the alert stands before this one can open.
            {"TamvoDetailAddressViewController_iPhone", "opened from the address list, which meets it first"},
            {"TamvoAddressInfoViewController_iPad", "opened from the address list, which meets it first"},
            {"TamvoEditGroupVC_iPhone", "opened from the friend list, which meets it first"},
            {"TamvoEditGroupVC_iPad", "opened from the friend list, which meets it first"},
            {"TamvoSendMsg_iPhone", "opened from the friend list, which meets it first"},
            {"TamvoSendMsg_iPad", "opened from the friend list, which meets it first"},
            {"TamvoReplayPostViewController", "opened from a thread, whose collection mark meets it first"},
            {"TamvoReplayPostViewController_iPad",
             "opened from a thread, whose collection mark meets it first"},
            {"TamvoShowOrderDetail_iPhone",
             "opened from a goods detail, whose favourite mark meets it first"},
            {"TamvoShowOrderDetail_iPad", "opened from a goods detail, whose favourite mark meets it first"},
            {"TamvoShowOrderReply_iPhone", "opened from a goods detail, whose favourite mark meets it first"},
            {"TamvoShowOrderReply_iPad", "opened from a goods detail, whose favourite mark meets it first"},
            {"TamvoDiscountPack_iPhone", "opened from a goods detail, whose favourite mark meets it first"},
            {"TamvoDiscountPack_iPad", "opened from a goods detail, whose favourite mark meets it first"},
            {"TamvoFillUserInfoVC_iPhone", "opened from a goods detail, whose favourite mark meets it first"},
            {"TamvoFillUserInfoVC_iPad", "opened from a goods detail, whose favourite mark meets it first"},
            {"TamvoHistoryOrderViewController_iPhone",
             "opened from the order menu, whose counts meet it first"},
            {"TamvoCommentViewController_iPhone",
             "opened from the order history, under the order menu, whose counts meet it first"},
            {"TamvoBaskOrderViewController_iPhone",
             "opened from the order history, under the order menu, whose counts meet it first"},
            {"TamvoCommentViewController_iPad", "opened from the order list, which meets it first"},
            {"TamvoBaskViewController_iPad", "opened from the order list, which meets it first"},
        };
        return named;
    }

    // What a person does on a screen that asks the server only on a control:
    // the form filled, its control tapped. False when that could not be done.
    using ControlStep = std::function<bool(SessionWalkTest&, kit::ViewController&)>;
    static const std::map<std::string, ControlStep>& controlSteps() {
        // The password changed to itself, so the walk's later logins still hold.
        static const ControlStep changePassword = [](SessionWalkTest& walk, kit::ViewController& screen) {
            auto* form = dynamic_cast<TamvoPasswordViewController*>(&screen);
            if (!form) return false;
            for (auto* field : {&form->oldTextField(), &form->nowTextField(), &form->comirmField()}) {
                field->setText("");
                if (!walk.host().tap(*field) || !walk.host().typeText(kDemoPassword)) return false;
            }
            kit::Button* save = nullptr;
            if (auto* phoneForm = dynamic_cast<TamvoPasswordViewController_iPhone*>(form))
                save = &phoneForm->topBar()->rightButton();
            else
                save = &dynamic_cast<TamvoPasswordViewController_iPad&>(*form).saveButton();
            return walk.host().tap(*save) && walk.idle();
        };
        static const std::map<std::string, ControlStep> steps{
            {"TamvoPasswordViewController_iPhone", changePassword},
            {"TamvoPasswordViewController_iPad", changePassword},
        };
        return steps;
    }
    // Takes the control step of `name`, if it has one.
    void takeControlStep(const std::string& name, kit::ViewController& screen) {
        const auto step = controlSteps().find(name);
        if (step == controlSteps().end()) return;
        EXPECT_TRUE(step->second(*this, screen)) << "its control could not be reached";
        host().advance(1);
        idle();
    }

    static bool isMemberRefusal(const RequestRecord& record) {
        return record.status == TamvoSessionEnd::kNotLoggedInStatus &&
               record.path.find("/api/") != std::string::npos;
    }

    // A no-network view a person sees anywhere in the window.
    bool noNetworkViewShows() {
        return host().find<TamvoNoNetworkView>(
                   [](TamvoNoNetworkView& view) { return host::HeadlessHost::isVisible(view); }) != nullptr;
    }

    // Logged in, every session dropped by the server: `name` opened where
    // shown (into `screen`). Returns the requests the server refused as not
    // logged in.
    std::vector<RequestRecord> openAfterTheSessionsEnded(const std::string& name,
                                                         std::shared_ptr<kit::ViewController>& screen) {
        if (!TamvoLoginManager::shareManager()->isLogin()) logIn(kDemoUser, kDemoPassword);
        idle();
        sampleServer().endAllSessions();
        const auto mark = serverRequests().size();
        screen = openWhereShown(name);
        if (!screen) return {};
        host().advance(1);
        idle();
        takeControlStep(name, *screen);
        std::vector<RequestRecord> refused;
        const auto requests = serverRequests();
        for (std::size_t i = mark; i < requests.size(); ++i)
            if (isMemberRefusal(requests[i])) refused.push_back(requests[i]);
        return refused;
    }
};

TEST_P(SessionWalkTest, EveryScreenThatMeetsTheForgottenLoginEndsItOffersTheFormAndAsksAgain) {
    int endedOn = 0;
    for (const auto& name : walkedScreens()) {
        if (testing_support::ScreenWalkTest::unopenable(idiom()).count(name) || exceptions().count(name))
            continue;
        SCOPED_TRACE(name);
        std::shared_ptr<kit::ViewController> screen;
        const auto refused = openAfterTheSessionsEnded(name, screen);
        if (refused.empty()) {
            // Nothing of a member was asked: it passes as it is.
            backToTheTabs();
            continue;
        }
        ++endedOn;
        std::set<std::string> refusedPaths;
        for (const auto& record : refused) refusedPaths.insert(record.path);

        EXPECT_FALSE(TamvoLoginManager::shareManager()->isLogin()) << "the login goes on after a 401";
        const auto alert = visibleAlert();
        if (!alert) {
            ADD_FAILURE() << "no word of the session's end";
            backToTheTabs();
            continue;
        }
        EXPECT_EQ(alert->message, TamvoSessionEnd::kMessage);
        EXPECT_EQ(waitingAlertCount(), 0u) << "more than one alert";
        ASSERT_TRUE(pressAlertButton(0));
        idle();
        host().advance(1);
        idle();
        auto form = shownLoginForm();
        if (!form) {
            ADD_FAILURE() << "the alert's button opens no login form";
            backToTheTabs();
            continue;
        }
        const auto afterTheAlert = serverRequests().size();
        // The demo member logs in through the form the alert opened.
        EXPECT_TRUE(sendTheLoginForm(*form, kDemoUser, kDemoPassword));
        EXPECT_TRUE(TamvoLoginManager::shareManager()->isLogin());
        EXPECT_FALSE(shownLoginForm()) << "the form stays after the login";
        // A screen the login's end took away with the member's data (the
        // tablet's 更多 panes, made anew; the settlement) is opened again; a
        // form's control is tapped again, as the person does.
        if (!screen->view() || !host::HeadlessHost::isVisible(*screen->view())) {
            backToTheTabs();
            screen = openWhereShown(name);
            if (!screen) continue;
            host().advance(1);
            idle();
        }
        takeControlStep(name, *screen);

        // The screen asks again, and the server answers it as the member's.
        const auto requests = serverRequests();
        std::set<std::string> askedAgain;
        for (std::size_t i = afterTheAlert; i < requests.size(); ++i) {
            EXPECT_FALSE(isMemberRefusal(requests[i])) << requests[i].path << " refused after the login";
            if (refusedPaths.count(requests[i].path) && requests[i].status == 200)
                askedAgain.insert(requests[i].path);
        }
        EXPECT_FALSE(askedAgain.empty()) << "nothing refused was asked again: " << *refusedPaths.begin();
        EXPECT_FALSE(noNetworkViewShows()) << "a no-network view after the login";
        if (auto left = visibleAlert()) ADD_FAILURE() << "an alert after the login: " << left->message;
        backToTheTabs();
    }
    // The walk met the forgotten login somewhere, or it proved nothing.
    EXPECT_GT(endedOn, 0);
}

TAMVO_BOTH_IDIOMS(SessionWalkTest);

}  // namespace

}  // namespace session_walk_test
