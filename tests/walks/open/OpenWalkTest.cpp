// The walk's opener covers the program: every screen the idiom shows, but
// for the few it names as out of its reach, opens where a person sees it,
// with a sample item where it shows one, shows in the window as a person can
// use it (no placeholder, every control it shows takes a tap), and the walk
// finds the bare tabs again after it. Logged in, every such screen; logged
// out, every one a guest reaches, without being asked to log in.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/HeadlessHost.h"
#include "kit/NavigationController.h"
#include "kit/ViewController.h"
#include "support/ScreenWalkTest.h"
#include "ui/TamvoComingSoonViewController.h"

namespace open_walk_test {
namespace {

class OpenWalkTest : public testing_support::ScreenWalkTest {
  protected:
    // Opens each screen of `names` where it shows and checks it as a person finds it.
    void walk(const std::vector<std::string>& names) {
        for (const auto& name : names) {
            SCOPED_TRACE(name);
            const auto before = serverRequests().size();
            auto screen = openWhereShown(name);
            if (auto asked = itemRequest(name); screen && !asked.empty()) {
                const auto all = serverRequests();
                EXPECT_TRUE(std::any_of(all.begin() + std::ptrdiff_t(before), all.end(),
                                        [&](const auto& request) {
                                            return request.path.ends_with(asked) && request.status == 200;
                                        }))
                    << name << " was not shown its sample item: no " << asked << " answered 200";
            }
            if (screen) {
                EXPECT_TRUE(screen->isViewLoaded() && host::HeadlessHost::isVisible(*screen->view()))
                    << name << " does not show in the window";
                auto* soon = host().findByText(TamvoComingSoonViewController::kComingSoonText);
                EXPECT_FALSE(soon && host::HeadlessHost::isVisible(*soon)) << name << " shows a placeholder";
                EXPECT_FALSE(visibleAlert()) << name << " says: " << visibleAlert()->message;
                EXPECT_TRUE(everyControlTappable()) << name;
            }
            backToTheTabs();
            EXPECT_FALSE(root()->presentedViewController()) << "after " << name;
            auto first = tabScreen(0);
            auto* navigation = first ? first->navigationController() : nullptr;
            EXPECT_TRUE(first && (!navigation || navigation->topViewController() == first))
                << "the first tab is not back at its root after " << name;
        }
    }
    // The request a screen handed its sample item makes for it, answered
    // 200 only for an item the sample server holds.
    static std::string itemRequest(const std::string& name) {
        static const std::vector<std::pair<std::string, std::string>> asked{
            {"TamvoGoodsVC_", "goods!goodsDetial.action"},
            {"TamvoGoodsComment_", "comment!list.action"},
            {"TamvoGoodsInfoVC_", "goods!goodsParams.action"},
            {"TamvoShowOrderList_", "show_order!list.action"},
            {"TamvoLogistViewController_", "order!routeQuery.action"},
            {"TamvoVoteViewController_", "voteItemList.action"},
            {"TamvoPostContentViewController_", "topicInfo.action"},
            {"TamvoHDDetailVC_", "mobie_manager!twoList.action"},
            {"TamvoFillUserInfoVC_", "goods!goodsDetial.action"},
        };
        for (const auto& [stem, path] : asked)
            if (name.rfind(stem, 0) == 0) return path;
        return {};
    }
    std::vector<std::string> openable(bool loggedIn) {
        std::vector<std::string> names;
        for (const auto& name : walkedScreens())
            if (!unopenable(idiom()).count(name) && (loggedIn || !needsLogin(name))) names.push_back(name);
        return names;
    }
};

TEST_P(OpenWalkTest, EveryScreenOpensWhereShownForTheMember) {
    logIn(kDemoUser, kDemoPassword);
    idle();
    const auto names = openable(true);
    EXPECT_GT(names.size(), walkedScreens().size() * 9 / 10) << "the walk leaves too many screens out";
    walk(names);
}

TEST_P(OpenWalkTest, EveryScreenAGuestReachesOpensWithoutALogin) {
    const auto names = openable(false);
    // The shop, the forum and the login's own screens are a guest's.
    for (const char* guests : {"TamvoHomeVC", "TamvoGoodsVC", "TamvoRegistViewController"}) {
        const std::string name = std::string(guests) + (idiom() == kit::Idiom::Tablet ? "_iPad" : "_iPhone");
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    }
    // The member's own, and a vote, which a guest's tap on a vote thread does not open.
    for (const char* members : {"TamvoPersonViewController", "TamvoVoteViewController"}) {
        const std::string name = std::string(members) + (idiom() == kit::Idiom::Tablet ? "_iPad" : "_iPhone");
        EXPECT_EQ(std::find(names.begin(), names.end(), name), names.end()) << name;
    }
    walk(names);
}

TEST_P(OpenWalkTest, TheScreensOutOfReachAreRegisteredScreensOfTheIdiomWithAReason) {
    const auto walked = walkedScreens();
    EXPECT_FALSE(walked.empty());
    for (const auto& [name, reason] : unopenable(idiom())) {
        EXPECT_NE(std::find(walked.begin(), walked.end(), name), walked.end())
            << name << " is no registered screen of the idiom";
        EXPECT_FALSE(reason.empty()) << name;
    }
    // The other idiom's twins are left out.
    for (const auto& name : walked) EXPECT_TRUE(shownBy(name, idiom())) << name;
    const std::string otherTwin = idiom() == kit::Idiom::Tablet ? "TamvoGoodsVC_iPhone" : "TamvoGoodsVC_iPad";
    EXPECT_EQ(std::find(walked.begin(), walked.end(), otherTwin), walked.end());
}

TAMVO_BOTH_IDIOMS(OpenWalkTest);

}  // namespace
}  // namespace open_walk_test
