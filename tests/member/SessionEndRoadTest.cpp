// A session's end met on the member's own screens, on the seeded sample
// server and both devices: the server restarted under 我的关注 (its
// 重新加载 then meets the forgotten login), or under 个人资料 (its save
// meets it). Each time the login ends as everywhere else: one alert
// "登录超时，请重新登录", 更多 shows nobody logged in, the alert's button opens
// the login form, and once the member logged in there the screen asks again
// and shows the member's data (or saves). The tablet's 更多 page makes its
// panes anew at a logout and a login, so there the row is opened again.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "MoreTabRoad.h"
#include "account/TamvoLoginViewController.h"
#include "account/TamvoLoginViewController_iPad.h"
#include "account/TamvoLoginViewController_iPhone.h"
#include "account/TamvoPersonForm.h"
#include "account/TamvoPersonViewController.h"
#include "goods/GoodsFavouritesVC.h"
#include "kit/Button.h"
#include "kit/TextField.h"
#include "services/TamvoLoginManager.h"
#include "services/TamvoSessionEnd.h"
#include "ui/TamvoNavgationView.h"
#include "ui/TamvoNoNetworkView.h"

namespace session_end_road_test {

namespace {

class SessionEndRoadTest : public member_test::MoreTabRoad {
  protected:
    void SetUp() override {
        MoreTabRoad::SetUp();
        port_ = sampleServer().port();
    }
    // The server goes away and comes back having forgotten every login.
    void stopServer() { sampleServer().stop(); }
    void restartServer() {
        sampleServer().start(port_, tempDir() / "server-data");
        sampleServer().endAllSessions();
    }

    // The 更多 page offers the login instead of a member's panel.
    bool morePageShowsNobody() const {
        if (auto* phonePage = dynamic_cast<TamvoMoreViewController_iPhone*>(page_.get()))
            return !phonePage->loginButton().isHidden() && phonePage->userInfoView().isHidden();
        auto* tabletPage = dynamic_cast<TamvoMoreViewController_iPad*>(page_.get());
        return tabletPage && !tabletPage->loginButton().isHidden();
    }

    std::shared_ptr<TamvoLoginViewController> shownLoginForm() {
        auto form = testing_support::findController<TamvoLoginViewController>(root());
        return form && host::HeadlessHost::isVisible(*form->view()) ? form : nullptr;
    }

    // One alert tells of the session's end, 更多 shows nobody logged in, and
    // the alert's button opens the login form, where the demo member logs in.
    void expectTheLoginEndedThenLogInThroughTheForm() {
        const auto alert = visibleAlert();
        ASSERT_TRUE(alert) << "no word of the session's end";
        EXPECT_EQ(alert->message, TamvoSessionEnd::kMessage);
        EXPECT_EQ(waitingAlertCount(), 0u) << "one alert";
        EXPECT_FALSE(TamvoLoginManager::shareManager()->isLogin());
        EXPECT_TRUE(morePageShowsNobody()) << "更多 still shows the member";

        ASSERT_TRUE(pressAlertButton(0));
        settleRoad();
        auto form = shownLoginForm();
        ASSERT_TRUE(form) << "the alert's button opens no login form";
        for (auto [field, text] : {std::pair{&form->accountField(), std::string_view(kDemoUser)},
                                   {&form->passwordField(), std::string_view(kDemoPassword)}}) {
            field->setText("");
            ASSERT_TRUE(host().tap(*field));
            ASSERT_TRUE(host().typeText(text));
        }
        if (auto* phoneForm = dynamic_cast<TamvoLoginViewController_iPhone*>(form.get()))
            ASSERT_TRUE(host().tap(phoneForm->topBar()->rightButton()));
        else
            ASSERT_TRUE(host().tap(dynamic_cast<TamvoLoginViewController_iPad&>(*form).loginButton()));
        settleRoad();
        // What the login showed (its toast) has faded.
        host().advance(3);
        settleRoad();
        EXPECT_TRUE(TamvoLoginManager::shareManager()->isLogin());
        EXPECT_FALSE(shownLoginForm()) << "the form stays after the login";
        EXPECT_FALSE(morePageShowsNobody());
    }

    // A showing button or label titled `text` inside `screen`, tapped.
    bool tapShown(kit::ViewController& screen, std::string_view text) {
        auto* view = host().find<kit::View>([&](kit::View& v) {
            return v.displayedText() == text && v.isDescendantOf(screen.view().get()) &&
                   host::HeadlessHost::isVisible(v);
        });
        while (view && !host().tap(*view)) view = view->superview();
        if (!view) return false;
        settleRoad();
        return true;
    }

    int port_ = 0;
};

TEST_P(SessionEndRoadTest, FavouritesReloadedAfterTheServerForgotTheLoginOfferTheLoginThenTheList) {
    logIn(kDemoUser, kDemoPassword);
    openMoreTab();
    stopServer();
    ASSERT_TRUE(openHubRow("我的关注查询"));
    auto favourites = topOf<GoodsFavouritesVC>(stack());
    ASSERT_TRUE(favourites);
    ASSERT_TRUE(host::HeadlessHost::isVisible(favourites->noNetworkView()))
        << "no 重新加载 without the server";

    restartServer();
    ASSERT_TRUE(tapShown(*favourites, TamvoNoNetworkView::kReloadTitle));
    ASSERT_NO_FATAL_FAILURE(expectTheLoginEndedThenLogInThroughTheForm());

    if (phone()) {
        EXPECT_EQ(topOf<GoodsFavouritesVC>(stack()), favourites) << "the list that asked stays";
    } else {
        ASSERT_TRUE(openHubRow("我的关注查询"));
        favourites = topOf<GoodsFavouritesVC>(stack());
        ASSERT_TRUE(favourites);
    }
    EXPECT_EQ(favourites->dataArray().size(), 5u) << "the demo member's five favourites";
    EXPECT_FALSE(host::HeadlessHost::isVisible(favourites->noNetworkView()));
    EXPECT_FALSE(favourites->isShowingEmptyPicture());
    EXPECT_FALSE(visibleAlert());
}

TEST_P(SessionEndRoadTest, AProfileSavedAfterTheServerForgotTheLoginOffersTheLoginThenSaves) {
    logIn(kDemoUser, kDemoPassword);
    openMoreTab();
    ASSERT_TRUE(openHubRow("个人资料管理"));
    auto profile = testing_support::findController<TamvoPersonViewController>(root());
    ASSERT_TRUE(profile && host::HeadlessHost::isVisible(*profile->view()));
    ASSERT_TRUE(runUntil([&] { return profile->isProfileLoaded(); }));
    auto* sign = host().find<kit::TextField>([](kit::TextField& field) {
        return field.tag() == person_form::kSignTag && host::HeadlessHost::isVisible(field);
    });
    ASSERT_TRUE(sign);
    ASSERT_TRUE(host().tap(*sign));
    ASSERT_TRUE(host().typeText("换了签名"));
    const std::string typed = sign->text();

    stopServer();
    restartServer();
    const std::string save = phone() ? "保存" : "修改";
    ASSERT_TRUE(tapShown(*profile, save));
    ASSERT_NO_FATAL_FAILURE(expectTheLoginEndedThenLogInThroughTheForm());

    // The session's end took the profile away with what was typed in it (no
    // member's input outlives their time): opened again, it asks anew.
    {
        ASSERT_TRUE(openHubRow("个人资料管理"));
        profile = testing_support::findController<TamvoPersonViewController>(root());
        ASSERT_TRUE(profile && host::HeadlessHost::isVisible(*profile->view()));
        ASSERT_TRUE(runUntil([&] { return profile->isProfileLoaded(); })) << "the profile asked again";
        sign = host().find<kit::TextField>([](kit::TextField& field) {
            return field.tag() == person_form::kSignTag && host::HeadlessHost::isVisible(field);
        });
        ASSERT_TRUE(sign);
        EXPECT_NE(sign->text(), typed) << "what was typed before the session's end is gone";
        sign->setText(typed);
    }
    ASSERT_TRUE(tapShown(*profile, save));
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message, "保存成功");
    EXPECT_TRUE(runUntil([&] { return TamvoLoginManager::shareManager()->signString() == typed; }))
        << "the profile as the server keeps it";
}

TAMVO_BOTH_IDIOMS(SessionEndRoadTest);

}  // namespace

}  // namespace session_end_road_test
