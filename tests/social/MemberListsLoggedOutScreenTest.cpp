// The member's own lists opened with nobody logged in, on both idioms: each
// offers the login in the list's place (its 登录 opens the login form) and
// asks the server nothing, and nothing in it reads as an empty list. A login
// then takes the offer away and asks for the list.

#include <gtest/gtest.h>

#include "SocialScreenSupport.h"

#include "base/NotificationCenter.h"
#include "services/TamvoLoginManager.h"
#include "support/ReadsAsEmpty.h"
#include "ui/TamvoLoginOfferView.h"

namespace member_lists_logged_out_screen_test {

namespace {

class MemberListsLoggedOutScreenTest : public social_test::SocialScreenTest {
  protected:
    TamvoLoginOfferView* shownOffer(kit::ViewController& screen) {
        return host().find<TamvoLoginOfferView>([&](TamvoLoginOfferView& v) {
            return host::HeadlessHost::isVisible(v) && v.isDescendantOf(screen.view().get());
        });
    }
};

TEST_P(MemberListsLoggedOutScreenTest, NobodyLoggedInIsOfferedTheLoginNeverAnEmptyList) {
    for (const char* base : {"TamvoMsgCenter", "TamvoFriendListVC", "TamvoMessageViewController",
                             "TamvoPostVC", "TamvoCollectListVC"}) {
        SCOPED_TRACE(base);
        const auto asked = server().requestCount();
        auto screen = push<kit::ViewController>(twin(base));
        ASSERT_TRUE(screen);
        ASSERT_TRUE(quiet());
        EXPECT_EQ(server().requestCount(), asked) << "asked with nobody logged in";
        EXPECT_EQ(reads_as_empty::emptyStateIn(host(), *screen->view()), "");
        EXPECT_NE(hud().kind, ProgressHUD::Kind::spinner);
        auto* offer = shownOffer(*screen);
        ASSERT_TRUE(offer) << "no login offered";
        EXPECT_TRUE(testing_support::everyControlTappable(screen->view().get()));
        const int before = postCount("pushToLogin");
        ASSERT_TRUE(host().tap(offer->loginButton()));
        EXPECT_EQ(postCount("pushToLogin"), before + 1) << "登录 opens no login form";

        logIn();
        base::NotificationCenter::defaultCenter().post("userLogin");
        ASSERT_TRUE(quiet());
        EXPECT_FALSE(shownOffer(*screen)) << "the offer stays after the login";
        EXPECT_GT(server().requestCount(), asked) << "the login asked for nothing";
        TamvoLoginManager::shareManager()->setIsLogin(false);
    }
}

}  // namespace

TAMVO_BOTH_IDIOMS(MemberListsLoggedOutScreenTest);

}  // namespace member_lists_logged_out_screen_test
