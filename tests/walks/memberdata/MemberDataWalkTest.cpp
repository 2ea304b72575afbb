// One member's data on every registered screen, both devices, against the
// sample server. First the second sample member (no orders, no coupons)
// opens every screen where a person sees it: what each shows for her is
// what a screen opened fresh for her shows. Then the demo member (orders,
// coupons, friends, points) opens each screen; every screen alive in the
// program is read; her time ends by a road; every screen still alive is
// read again while nobody is logged in and once more after the second
// member logged in on the form the road offers. A text a screen showed for
// the demo member that it does not show when opened fresh for the second
// member (her counts, names, points, lists) must not show on it any more,
// and no screen alive shows any of her records (nick name, addresses, order
// numbers, coupon numbers, her friends' names). Times aside: a clock or a
// date on show changes by itself.
//
// Every screen takes one road, the shop API's session end (the screen
// stays as it was under the alert and the form); the screens that show a
// member's own counts and lists without being asked again (the 更多 page,
// the hub and its lists, the forum's member menus) take every road:
// 退出当前帐号 by taps where the tab bar shows, the shop API's session
// end, the forum API's, and a login as the second member on a login form
// opened while the demo member is still logged in.

#include <cxxabi.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "kit/ViewController.h"
#include "server/core/Database.h"
#include "services/TamvoLoginManager.h"
#include "support/MemberRoads.h"

namespace member_data_walk_test {

namespace {

std::string classOf(const kit::ViewController& screen) {
    const char* mangled = typeid(screen).name();
    int status = 0;
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && plain ? plain : mangled;
    std::free(plain);
    return name;
}

// A clock, a date or a span of time: it changes by itself, no member's.
bool isTimeLike(const std::string& text) {
    static const std::regex time(R"(\d{1,2}:\d{2}|\d{4}[-./年]\d{1,2}|\d+\s*(秒|分钟|小时|天)前|刚刚)");
    return std::regex_search(text, time);
}

using Texts = std::set<std::string>;

// What a screen shows: the text of every view of its view tree not hidden
// (shown in a window or kept out of sight by its owner), times aside. The
// views of another screen inside it (a child, a pane, a stack's screen) are
// that screen's, read on their own.
Texts textsOf(kit::ViewController& screen, const std::set<const kit::View*>& otherScreens) {
    Texts texts;
    std::function<void(kit::View&)> visit = [&](kit::View& view) {
        if (view.isHidden() || view.alpha() <= 0) return;
        auto text = view.displayedText();
        if (!text.empty() && !isTimeLike(text)) texts.insert(std::move(text));
        for (const auto& subview : view.subviews())
            if (!otherScreens.count(subview.get())) visit(*subview);
    };
    if (screen.isViewLoaded()) visit(*screen.view());
    return texts;
}

// The views of every screen alive.
std::set<const kit::View*> screenViews() {
    std::set<const kit::View*> views;
    for (const auto& screen : kit::ViewController::liveScreens())
        if (screen->isViewLoaded()) views.insert(screen->view().get());
    return views;
}

Texts textsOf(kit::ViewController& screen) {
    return textsOf(screen, screenViews());
}

class MemberDataWalkTest : public testing_support::MemberRoadsWalkTest {
  protected:
    // Screens whose texts the walk does not hold to the rule, each with its reason.
    static const std::map<std::string, std::string>& exceptions() {
        static const std::map<std::string, std::string> named{
            // The login form remembers the last login's name on purpose, so
            // the member who logged out logs in again with a password alone.
            {"TamvoLoginViewController_iPhone", "the login form remembers the last login's account"},
            {"TamvoLoginViewController_iPad", "the login form remembers the last login's account"},
        };
        return named;
    }
    // Screens the walk does not open for a road, each with its reason.
    static const std::map<std::string, std::string>& notWalked() {
        // The login's own forms show nobody's data until a login ends them,
        // and opened they cover the form each road offers.
        static const std::map<std::string, std::string> named{
            {"TamvoLoginViewController_iPhone", "the login form: what each road offers"},
            {"TamvoLoginViewController_iPad", "the login form: what each road offers"},
            {"TamvoRegistViewController_iPhone", "registration, over the login form: nobody's yet"},
            {"TamvoRegistViewController_iPad", "registration, over the login form: nobody's yet"},
            {"TamvoFindWordViewController_iPhone", "password retrieval, over the login form: nobody's"},
            {"TamvoFindWordViewController_iPad", "password retrieval, over the login form: nobody's"},
            {"TamvoThirdViewController", "an outside login's choice, over the login form: nobody's yet"},
            {"TamvoBindAccountViewController",
             "an outside login's binding, over the login form: nobody's yet"},
            {"TamvoBindViewController_iPad", "an outside login's binding, over the login form: nobody's yet"},
        };
        return named;
    }

    // The screens that show the member's own counts, names and lists
    // without being opened again: they take every road.
    static bool takesEveryRoad(const std::string& name) {
        static const std::set<std::string> named{
            "TamvoMoreViewController_iPhone",    "TamvoMoreViewController_iPad",
            "TamvoMyPhoneViewController_iPhone", "TamvoMyPhoneViewController_iPad",
            "TamvoAddressViewController_iPhone", "TamvoAddressViewController_iPad",
            "TamvoOrderViewController_iPhone",   "TamvoorderViewController_iPad",
            "TamvoMyCouponViewController",       "TamvoCouponViewController",
            "TamvoRightViewController_iPhone",   "TamvoForumUserMsgVC_iPad",
            "TamvoFriendListVC_iPhone",          "TamvoFriendListVC_iPad",
        };
        return named.count(name) > 0;
    }

    void SetUp() override {
        MemberRoadsWalkTest::SetUp();
        if (HasFatalFailure()) return;
        demoRecords_ = recordsOf(kDemoUser);
        const auto second = recordsOf(kSecondUser);
        for (const auto& text : second) demoRecords_.erase(text);
    }

    // The demo member's records as the sample server holds them, each a
    // text at least three characters long: nick name, signature, e-mail,
    // delivery addresses and their receivers, order numbers, coupon
    // numbers, friends' nick names.
    Texts recordsOf(const std::string& user) {
        const auto id = std::to_string(memberIdOf(user));
        const std::string queries[] = {
            "SELECT name AS value FROM members WHERE id = " + id,
            "SELECT sign AS value FROM members WHERE id = " + id,
            "SELECT email AS value FROM members WHERE id = " + id,
            "SELECT address AS value FROM receivers WHERE member_id = " + id,
            "SELECT name AS value FROM receivers WHERE member_id = " + id,
            "SELECT order_sn AS value FROM orders WHERE member_id = " + id,
            "SELECT coupon_num AS value FROM coupons WHERE member_id = " + id,
            "SELECT m.name AS value FROM forum_friends f JOIN members m ON m.id = f.friend_id"
            " WHERE f.member_id = " +
                id,
        };
        Texts records;
        for (const auto& query : queries)
            for (const auto& row : sampleServer().database().query(query)) {
                auto text = row.text("value");
                if (text.size() >= 3) records.insert(std::move(text));
            }
        return records;
    }

    // The login on the form the road offered, what alerts it brought
    // answered before it is checked.
    ::testing::AssertionResult logInOnTheOfferedForm(const std::string& user, const std::string& password) {
        return logInOnTheForm(user, password, [this] { pressEveryAlert(); });
    }

    // ---- What the screens show --------------------------------------------

    // Every screen of the walk opened fresh for the second member: what
    // each shows for her alone.
    void learnWhatTheSecondMemberSees() {
        asTheMember(kSecondUser, kSecondPassword);
        for (const auto& name : walkedScreens()) {
            if (unopenable(idiom()).count(name)) continue;
            auto screen = openWhereShown(name);
            if (screen) freshForTheSecond_[name] = textsOf(*screen);
            screen.reset();
            backToTheTabs();
        }
        logOut();
        base::NotificationCenter::defaultCenter().post("userLogout");
        backToTheTabs();
    }

    struct Read {
        std::weak_ptr<kit::ViewController> screen;
        std::string name;
        Texts texts;
    };
    // Every screen alive, read.
    static std::vector<Read> readEveryLiveScreen() {
        const auto others = screenViews();
        std::vector<Read> read;
        for (const auto& screen : kit::ViewController::liveScreens())
            read.push_back({screen, classOf(*screen), textsOf(*screen, others)});
        return read;
    }

    // What a screen read as the demo member's still shows of her: any of
    // her records and, for the screen the walk opened (`walked`), a text
    // she saw there that it does not show opened fresh for the second
    // member. Nothing when the screen has gone.
    std::vector<std::string> leftOf(const Read& before, const kit::ViewController* walked) {
        auto screen = before.screen.lock();
        if (!screen || exceptions().count(before.name)) return {};
        const auto now = textsOf(*screen);
        std::vector<std::string> left;
        const auto fresh = freshForTheSecond_.find(before.name);
        if (screen.get() == walked && fresh != freshForTheSecond_.end())
            for (const auto& text : before.texts)
                if (now.count(text) && !fresh->second.count(text)) left.push_back(text);
        for (const auto& text : now)
            for (const auto& record : demoRecords_)
                if (text.find(record) != std::string::npos) left.push_back(text);
        return left;
    }
    // Every screen of `before` still alive, checked; the failures name the screen and the texts.
    void expectNothingOfTheDemoMember(const std::vector<Read>& before, const kit::ViewController* walked,
                                      const char* when) {
        for (const auto& read : before) {
            const auto left = leftOf(read, walked);
            if (left.empty()) continue;
            std::string list;
            for (const auto& text : left) list += " «" + text + "»";
            ADD_FAILURE() << read.name << " still shows the demo member's" << list << " " << when;
        }
    }

    std::map<std::string, Texts> freshForTheSecond_;
    Texts demoRecords_;
};

TEST_P(MemberDataWalkTest, NoScreenShowsAMembersDataOnceTheirTimeEnded) {
    const auto began = std::chrono::steady_clock::now();
    learnWhatTheSecondMemberSees();
    ASSERT_FALSE(freshForTheSecond_.empty());
    const auto learnt = std::chrono::steady_clock::now();

    std::map<Road, int> taken;
    int walked = 0;
    for (const auto& name : walkedScreens()) {
        if (unopenable(idiom()).count(name) || notWalked().count(name)) continue;
        SCOPED_TRACE(name);
        std::vector<Road> roads{Road::shopSessionEnd};
        if (takesEveryRoad(name)) roads.assign(std::begin(kEveryRoad), std::end(kEveryRoad));
        for (const Road road : roads) {
            SCOPED_TRACE(nameOf(road));
            asTheMember(kDemoUser, kDemoPassword);
            auto screen = openWhereShown(name);
            if (!screen) {
                backToTheTabs();
                break;
            }
            // Held by address only: whether it stays is the program's matter.
            const kit::ViewController* walkedScreen = screen.get();
            std::weak_ptr<kit::ViewController> held = screen;
            screen.reset();
            const auto before = readEveryLiveScreen();
            if (!endTheTime(road)) {
                // The tab bar lies under a screen pushed over the phone's tab.
                backToTheTabs();
                continue;
            }
            // A session's end is read once its alert stands and what it ended settled.
            if (road == Road::shopSessionEnd || road == Road::forumSessionEnd) settleRoad();
            ++taken[road];
            if (road != Road::otherMembersLogin) {
                EXPECT_FALSE(TamvoLoginManager::shareManager()->isLogin());
                expectNothingOfTheDemoMember(before, held.expired() ? nullptr : walkedScreen,
                                             "while nobody is logged in");
            }
            offerTheForm(road);
            EXPECT_TRUE(logInOnTheOfferedForm(kSecondUser, kSecondPassword));
            expectNothingOfTheDemoMember(before, held.expired() ? nullptr : walkedScreen,
                                         "after the second member's login");
            logOut();
            backToTheTabs();
        }
        ++walked;
        backToTheTabs();
    }
    for (const Road road : {Road::shopSessionEnd, Road::forumSessionEnd, Road::otherMembersLogin})
        EXPECT_GT(taken[road], 0) << nameOf(road) << " was never taken";
    EXPECT_GT(taken[Road::logOutByTaps], 0) << "退出当前帐号 was never taken";
    const auto ended = std::chrono::steady_clock::now();
    const auto seconds = [](auto from, auto to) { return std::chrono::duration<double>(to - from).count(); };
    std::printf(
        "member data walk (%s): %d screens, roads taken %d/%d/%d/%d, %.1f s learning, %.1f s walking\n",
        idiomName().c_str(), walked, taken[Road::logOutByTaps], taken[Road::shopSessionEnd],
        taken[Road::forumSessionEnd], taken[Road::otherMembersLogin], seconds(began, learnt),
        seconds(learnt, ended));
}

}  // namespace

TAMVO_BOTH_IDIOMS(MemberDataWalkTest);

}  // namespace member_data_walk_test
