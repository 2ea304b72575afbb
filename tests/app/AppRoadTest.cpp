// The program as tamvo-shop launches it, against the sample server: both
// idioms launch, log in, open a screen by name and come back, read an SMS
// code, and take the tour.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/TamvoTour.h"
#include "gfx/Image.h"
#include "host/HeadlessHost.h"
#include "kit/ClassRegistry.h"
#include "kit/NavigationController.h"
#include "kit/TabBar.h"
#include "kit/ViewController.h"
#include "services/TamvoLoginManager.h"
#include "support/ScreenRoadTest.h"
#include "ui/TamvoComingSoonViewController.h"
#include "ui/TamvoScreens.h"
#include "ui/TamvoTourStops.h"

namespace app_road_test {

namespace {

// A screen the test registers: one that closes the way it came on a tap.
constexpr const char* kUnbuilt = "TamvoRoadTestViewController";

// Fixture on ScreenRoadTest that makes kUnbuilt openable by name for each test and empties the
// tour stop list after it, so stops added by one test are not seen by TamvoTourStops::of in the
// next.
class AppRoadTest : public testing_support::ScreenRoadTest {
  protected:
    void SetUp() override {
        ScreenRoadTest::SetUp();
        // This runs after the base SetUp. The factory makes a new coming-soon screen each time the
        // name is opened.
        kit::ClassRegistry::shared().registerClass(
            kUnbuilt, [] { return std::make_shared<TamvoComingSoonViewController>("即将"); });
    }
    void TearDown() override {
        // The stops are cleared before the base teardown. Three of the tour tests add a stop for
        // kUnbuilt.
        TamvoTourStops::clear();
        ScreenRoadTest::TearDown();
    }
};

TEST_P(AppRoadTest, LaunchesLogsInOpensAScreenByNameAndTapsBack) {
    ASSERT_TRUE(root());
    // The bar taken is the first TabBar the host finds that is visible. Its five items match the
    // five tab pictures the tour tests expect first.
    auto* bar = host().find<kit::TabBar>([](kit::TabBar& bar) { return host::HeadlessHost::isVisible(bar); });
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->items().size(), 5u);

    logIn(kDemoUser, kDemoPassword);
    EXPECT_TRUE(TamvoLoginManager::shareManager()->isLogin());
    // One login makes exactly one userLogin post to the sample server.
    EXPECT_EQ(postCount("userLogin"), 1);

    // Opening by name goes through the class registry, so the screen is the one registered in
    // SetUp.
    auto screen = open(kUnbuilt);
    ASSERT_TRUE(std::dynamic_pointer_cast<TamvoComingSoonViewController>(screen));
    auto* words = host().findByText(TamvoComingSoonViewController::kComingSoonText);
    ASSERT_TRUE(words);
    // The tap goes to the text's superview, the part of the screen that closes it. idle() then
    // lets the close finish before the checks.
    ASSERT_TRUE(words->superview() && host().tap(*words->superview()));
    ASSERT_TRUE(idle());
    // Phone: popped off the tab's navigation; tablet: the navigation it was presented in goes.
    EXPECT_FALSE(screen->navigationController() &&
                 screen->navigationController()->topViewController() == screen);
    // The screen is off its navigation's top, nothing stays presented over the root, and the tab
    // bar is still on show.
    EXPECT_FALSE(root()->presentedViewController());
    EXPECT_TRUE(host::HeadlessHost::isVisible(*bar));
}

TEST_P(AppRoadTest, ReadsTheSmsCodeTheServerSentForARegistration) {
    const std::string mobile = "13700001234";
    // Before any request, the server has no register code for this number.
    EXPECT_EQ(smsCode(mobile, "register"), "");
    auto sent = testing_support::Pending<nlohmann::json>::make();
    TamvoLoginManager::shareManager()->getPhoneMessage(mobile, sent->complete(), sent->failure());
    // await fails the test if the request never finishes. The next check tells a send that gave no
    // value apart from one that did.
    ASSERT_TRUE(await(sent));
    ASSERT_TRUE(sent->value) << "the code was not sent";
    const auto code = smsCode(mobile, "register");
    EXPECT_EQ(code.size(), 6u);
    EXPECT_TRUE(std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; })) << code;
    // The code is kept per purpose: the same number has none for "retrieve".
    EXPECT_EQ(smsCode(mobile, "retrieve"), "");
}

TEST_P(AppRoadTest, TourSnapsTheTabsThenEachStopLoggingInForThoseThatNeedIt) {
    // The stop needs a login (the third field) and is pushed. The two settings give the tour the
    // demo account to log in with.
    TamvoTourStops::add({kUnbuilt, idiom(), true, TamvoTourStop::Show::push});
    addSetting(TamvoTour::kMemberSetting, kDemoUser);
    addSetting(TamvoTour::kPasswordSetting, kDemoPassword);
    TamvoTour tour(host(), tempDir() / "tour");
    const auto written = tour.run();
    EXPECT_TRUE(tour.completed());

    std::vector<std::string> names;
    for (const auto& path : written) {
        names.push_back(path.filename().string());
        // Each picture must be over 1000 bytes.
        EXPECT_GT(std::filesystem::file_size(path), 1000u) << path;
    }
    // The guide is done: five tabs, then every stop of the idiom, ours last (it needs the login).
    const auto stops = TamvoTourStops::of(idiom());
    // Pictures are numbered from 1: tabs take 1 to 5 and stops go on from 6. With three stops, for
    // example, names has 8 entries and ours, the last, is number 5 + 3 = 8.
    ASSERT_EQ(names.size(), 5u + stops.size());
    EXPECT_EQ(names[0], TamvoTour::fileName(idiom(), 1, "tab1"));
    EXPECT_EQ(names[4], TamvoTour::fileName(idiom(), 5, "tab5"));
    for (std::size_t i = 0; i < stops.size(); ++i)
        EXPECT_EQ(names[5 + i], TamvoTour::fileName(idiom(), int(6 + i), stops[i].className));
    EXPECT_EQ(names.back(), TamvoTour::fileName(idiom(), int(5 + stops.size()), kUnbuilt));
    EXPECT_TRUE(TamvoLoginManager::shareManager()->isLogin());
    // Each stop is taken away after its picture.
    EXPECT_FALSE(root()->presentedViewController());
}

// With no member setting, the tour logs in nowhere. Stops that need a login are left out and take
// no number, so the remaining stops are numbered from 6 with no gaps.
TEST_P(AppRoadTest, TourWithoutAMemberSettingSkipsTheStopsThatNeedALogin) {
    TamvoTourStops::add({kUnbuilt, idiom(), true, TamvoTourStop::Show::push});
    TamvoTour tour(host(), tempDir() / "tour");
    const auto written = tour.run();
    EXPECT_TRUE(tour.completed());
    std::vector<std::filesystem::path> expected;
    for (const auto& stop : TamvoTourStops::of(idiom()))
        if (!stop.loggedIn) expected.push_back(stop.className);
    ASSERT_EQ(written.size(), 5u + expected.size());  // five tabs, then the stops that need no login
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(written[5 + i].filename(), TamvoTour::fileName(idiom(), int(6 + i), expected[i].string()));
    // The tour did not log in.
    EXPECT_FALSE(TamvoLoginManager::shareManager()->isLogin());
}

TEST_P(AppRoadTest, TourTakesAStopsStepsOnItsOpenScreenInOrderBeforeTheSnap) {
    std::vector<std::string> taken;
    // This stop needs no login, so the tour takes it without credentials.
    TamvoTourStop stop{kUnbuilt, idiom(), false, TamvoTourStop::Show::push};
    for (std::string name : {"first", "second"}) {
        // Each step captures its own copy of the name and records whether it ran while the
        // coming-soon screen was loaded and visible.
        stop.steps.push_back([&taken, name](kit::ViewController& screen) {
            const bool open = dynamic_cast<TamvoComingSoonViewController*>(&screen) &&
                              screen.isViewLoaded() && host::HeadlessHost::isVisible(*screen.view());
            taken.push_back(name + (open ? " on the open screen" : " elsewhere"));
        });
    }
    TamvoTourStops::add(stop);
    TamvoTour tour(host(), tempDir() / "tour");
    const auto written = tour.run();
    EXPECT_TRUE(tour.completed());
    EXPECT_EQ(taken, (std::vector<std::string>{"first on the open screen", "second on the open screen"}));
    ASSERT_FALSE(written.empty());
    // The last picture's number equals the count written, because numbering starts at 1.
    EXPECT_EQ(written.back().filename(), TamvoTour::fileName(idiom(), int(written.size()), kUnbuilt));
}

TEST_P(AppRoadTest, AScreenThatAsksForAMissingPictureOrAnUnregisteredScreenFails) {
    // EXPECT_NONFATAL_FAILURE passes only if the call reports a nonfatal failure whose message
    // contains the given text. The unknown class still gets a placeholder screen.
    EXPECT_NONFATAL_FAILURE(gfx::Image::named("tamvo_no_such_picture.png"), "tamvo_no_such_picture.png");
    EXPECT_NONFATAL_FAILURE(createScreen("TamvoNoSuchViewController", "x"),
                            "no screen class TamvoNoSuchViewController; showing a placeholder");
}

TAMVO_BOTH_IDIOMS(AppRoadTest);

}  // namespace

}  // namespace app_road_test
