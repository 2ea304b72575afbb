// Screens made by name: a registered class wins, anything else is a
// placeholder that closes the way it came.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/TamvoAppScreens.h"
#include "app/TamvoTabTable.h"
#include "base/NotificationCenter.h"
#include "gfx/Image.h"
#include "kit/ClassRegistry.h"
#include "kit/NavigationController.h"
#include "kit/ViewController.h"
#include "support/ScreenTest.h"
#include "ui/TamvoComingSoonViewController.h"
#include "ui/TamvoScreens.h"
#include "ui/TamvoTourStops.h"

namespace placeholder_test {

namespace {

// A class name that nothing registers, so asking for it takes the placeholder path and reports a
// failure naming it.
constexpr const char* kUnbuilt = "TamvoNotYetBuiltViewController";
// The notification the panel placeholder's tap action posts; postCount tells whether a tap ran
// that action, and a tab placeholder's tap must post it zero times.
constexpr const char* kRemovePanel = "removeFeeView";

class PlaceholderTest : public testing_support::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // Emptying the shared registry before the app's own registrations keeps a class registered
        // by an earlier test out of this one; TearDown empties it again.
        kit::ClassRegistry::shared().clear();
        registerAppScreens();
    }
    void TearDown() override {
        // Tour stops are shared state filled by registration, so they are cleared before the next
        // test registers again.
        TamvoTourStops::clear();
        kit::ClassRegistry::shared().clear();
        ScreenTest::TearDown();
    }
    // Taps the placeholder about its words, as a person taps anywhere on it.
    bool tapWords() {
        // The tap goes to the view holding the words rather than the words themselves; false when
        // the text does not show or the tap is not taken.
        auto* words = host().findByText(TamvoComingSoonViewController::kComingSoonText);
        if (!words || !words->superview() || !host().tap(*words->superview())) return false;
        // One second lets the closing pop or dismissal finish before the caller checks the stack.
        host().advance(1);
        return true;
    }
};

TEST_P(PlaceholderTest, ARegisteredClassWinsAnUnknownNameGetsATitledPlaceholderThatFailsTheTest) {
    auto real = std::make_shared<kit::ViewController>();
    // The factory hands back the same instance each time, so comparing pointers proves
    // createScreen used the registered class.
    kit::ClassRegistry::shared().registerClass("TamvoRealViewController", [real] { return real; });
    EXPECT_EQ(createScreen("TamvoRealViewController", "x"), real);

    // Captures what is logged while the unknown name is made, for the check that the log names it.
    testing_support::LogCapture log;
    std::shared_ptr<kit::ViewController> made;
    // The screen fixtures fail a test that shows one: every name the program opens is registered.
    EXPECT_NONFATAL_FAILURE(made = createScreen(kUnbuilt, "意见"),
                            "no screen class TamvoNotYetBuiltViewController; showing a placeholder");
    // The cast succeeds only for a placeholder, which takes its title from the second argument.
    auto placeholder = std::dynamic_pointer_cast<TamvoComingSoonViewController>(made);
    ASSERT_TRUE(placeholder);
    EXPECT_EQ(placeholder->title(), "意见");
    EXPECT_TRUE(log.contains(kUnbuilt));
}

TEST_P(PlaceholderTest, EveryNameTheShellCreatesIsALibrarysScreen) {
    // The fee screen and each tab's phone and tablet classes join the login and order-pay screens
    // of both idioms, whichever idiom the test runs in; each must be registered and must not come
    // back as a placeholder.
    std::vector<std::string> names{"TamvoFeeViewController"};
    for (const auto& tab : TamvoTabTable::tabs()) {
        names.push_back(tab.phoneClass);
        names.push_back(tab.tabletClass);
    }
    for (auto each : {kit::Idiom::Phone, kit::Idiom::Tablet}) {
        names.push_back(app_screens::loginScreen(each));
        names.push_back(app_screens::orderPayScreen(each));
    }
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(kit::ClassRegistry::shared().isRegistered(name));
        EXPECT_FALSE(std::dynamic_pointer_cast<TamvoComingSoonViewController>(createScreen(name, "x")));
    }
}

TEST_P(PlaceholderTest, ATapClosesItTheWayItCame) {
    auto base = std::make_shared<kit::ViewController>();

    // Pushed: popped, the screen below shows again.
    show(base, true);
    navigation()->pushViewController(std::make_shared<TamvoComingSoonViewController>("甲"), false);
    host().settle();
    ASSERT_TRUE(tapWords());
    // After the tap only the base is left on the stack, so the placeholder was popped.
    ASSERT_EQ(navigation()->viewControllers().size(), 1u);
    EXPECT_EQ(navigation()->viewControllers()[0], base);

    // Presented, alone or as the first screen of a navigation: dismissed.
    for (bool inNavigation : {false, true}) {
        std::shared_ptr<kit::ViewController> screen = std::make_shared<TamvoComingSoonViewController>("乙");
        std::shared_ptr<kit::ViewController> presented = screen;
        // As the root of its own navigation the placeholder has nothing to pop back to, so closing
        // it must dismiss the presentation.
        if (inNavigation) presented = std::make_shared<kit::NavigationController>(screen);
        navigation()->presentViewController(presented, false);
        host().settle();
        ASSERT_TRUE(tapWords()) << inNavigation;
        // Streaming inNavigation tells the two cases apart when one fails.
        EXPECT_FALSE(navigation()->presentedViewController()) << inNavigation;
    }

    // The first screen of a tab has nowhere to go: it stays.
    std::shared_ptr<kit::ViewController> tab = std::make_shared<TamvoComingSoonViewController>("丙");
    show(tab, true);
    ASSERT_TRUE(tapWords());
    EXPECT_EQ(navigation()->topViewController(), tab);
    // This placeholder has no tap action, so the tap posts nothing either.
    EXPECT_EQ(postCount(kRemovePanel), 0);
}

TEST_P(PlaceholderTest, APanelPlaceholderShownAsAPaneRunsItsTapAction) {
    auto pane = std::make_shared<kit::ViewController>();
    show(pane, false);
    // The second argument is the tap action, which runs when the placeholder sits inside a pane
    // instead of being pushed or presented.
    auto panel = std::make_shared<TamvoComingSoonViewController>(
        "面板", [] { base::NotificationCenter::defaultCenter().post(kRemovePanel); });
    EXPECT_EQ(panel->title(), "面板");
    // Only the panel's view goes into the pane; the pane's stack is left alone.
    pane->view()->addSubview(panel->view());
    host().settle();
    ASSERT_TRUE(tapWords());
    // One tap posts the notification exactly once.
    EXPECT_EQ(postCount(kRemovePanel), 1);
}

TEST_P(PlaceholderTest, RegisteringTwiceAddsNoSecondTourStop) {
    // Cleared first so the count below holds only what registerShellScreens adds.
    TamvoTourStops::clear();
    registerShellScreens();
    registerShellScreens();
    const auto stops = TamvoTourStops::of(idiom());
    // A single stop after two calls: registering again adds no second stop.
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].className, app_screens::loginScreen(idiom()));
    EXPECT_EQ(stops[0].show, TamvoTourStop::Show::present);
    EXPECT_FALSE(stops[0].loggedIn);

    // TamvoB needs a login and TamvoC does not, so TamvoC comes before TamvoB though it was added
    // later.
    TamvoTourStops::add({"TamvoB", idiom(), true, TamvoTourStop::Show::push});
    TamvoTourStops::add({"TamvoC", idiom(), false, TamvoTourStop::Show::push});
    std::vector<std::string> order;
    for (const auto& stop : TamvoTourStops::of(idiom())) order.push_back(stop.className);
    // Those without a login first, each group in the order added.
    EXPECT_EQ(order, (std::vector<std::string>{app_screens::loginScreen(idiom()), "TamvoC", "TamvoB"}));
}

TEST_P(PlaceholderTest, AScreenThatAsksForAMissingPictureFails) {
    // A missing picture reports a nonfatal failure that names the file.
    EXPECT_NONFATAL_FAILURE(gfx::Image::named("tamvo_no_such_picture.png"), "tamvo_no_such_picture.png");
    // Asked again, the cached placeholder fails the test as well.
    EXPECT_NONFATAL_FAILURE(gfx::Image::named("tamvo_no_such_picture.png"), "tamvo_no_such_picture.png");
}

TEST_P(PlaceholderTest, KeepsScreenshotsNamedForTheirIdiomOnly) {
    show(std::make_shared<TamvoComingSoonViewController>("丁"), true);
    // Only a name carrying the running idiom keeps its screenshot; the other idiom's name is
    // refused.
    EXPECT_TRUE(keepScreenshot("app-placeholder-" + idiomName() + ".png"));
    const std::string other = idiom() == kit::Idiom::Phone ? "tablet" : "phone";
    EXPECT_FALSE(keepScreenshot("app-placeholder-" + other + ".png"));
}

TAMVO_BOTH_IDIOMS(PlaceholderTest);

}  // namespace

}  // namespace placeholder_test
