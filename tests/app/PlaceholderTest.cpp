// Screens made by name: a registered class wins, anything else is a
// placeholder that closes the way it came.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/TamvoAppScreens.h"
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

constexpr const char* kUnbuilt = "TamvoNotYetBuiltViewController";

class PlaceholderTest : public testing_support::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        kit::ClassRegistry::shared().clear();
        registerAppScreens();
    }
    void TearDown() override {
        TamvoTourStops::clear();
        kit::ClassRegistry::shared().clear();
        ScreenTest::TearDown();
    }
    // Taps the placeholder about its words, as a person taps anywhere on it.
    bool tapWords() {
        auto* words = host().findByText(TamvoComingSoonViewController::kComingSoonText);
        if (!words || !words->superview() || !host().tap(*words->superview())) return false;
        host().advance(1);
        return true;
    }
};

TEST_P(PlaceholderTest, ARegisteredClassWinsAnUnknownNameGetsATitledPlaceholderAndALogLine) {
    auto real = std::make_shared<kit::ViewController>();
    kit::ClassRegistry::shared().registerClass("TamvoRealViewController", [real] { return real; });
    EXPECT_EQ(createScreen("TamvoRealViewController", "x"), real);

    testing_support::LogCapture log;
    auto placeholder =
        std::dynamic_pointer_cast<TamvoComingSoonViewController>(createScreen(kUnbuilt, "意见"));
    ASSERT_TRUE(placeholder);
    EXPECT_EQ(placeholder->title(), "意见");
    EXPECT_TRUE(log.contains(kUnbuilt));

    // The shell's names that no library took are placeholders, and stay
    // the real one's once a library registered it first.
    kit::ClassRegistry::shared().clear();
    kit::ClassRegistry::shared().registerClass(app_screens::loginScreen(idiom()), [real] { return real; });
    registerShellScreens();
    EXPECT_EQ(createScreen(app_screens::loginScreen(idiom()), "x"), real);
    EXPECT_TRUE(std::dynamic_pointer_cast<TamvoComingSoonViewController>(
        createScreen(app_screens::orderPayScreen(idiom()), "x")));
}

TEST_P(PlaceholderTest, ATapClosesItTheWayItCame) {
    auto base = std::make_shared<kit::ViewController>();

    // Pushed: popped, the screen below shows again.
    show(base, true);
    navigation()->pushViewController(createScreen(kUnbuilt, "甲"), false);
    host().settle();
    ASSERT_TRUE(tapWords());
    ASSERT_EQ(navigation()->viewControllers().size(), 1u);
    EXPECT_EQ(navigation()->viewControllers()[0], base);

    // Presented, alone or as the first screen of a navigation: dismissed.
    for (bool inNavigation : {false, true}) {
        auto screen = createScreen(kUnbuilt, "乙");
        std::shared_ptr<kit::ViewController> presented = screen;
        if (inNavigation) presented = std::make_shared<kit::NavigationController>(screen);
        navigation()->presentViewController(presented, false);
        host().settle();
        ASSERT_TRUE(tapWords()) << inNavigation;
        EXPECT_FALSE(navigation()->presentedViewController()) << inNavigation;
    }

    // The first screen of a tab has nowhere to go: it stays.
    auto tab = createScreen(kUnbuilt, "丙");
    show(tab, true);
    ASSERT_TRUE(tapWords());
    EXPECT_EQ(navigation()->topViewController(), tab);
    EXPECT_EQ(postCount(app_screens::kRemoveFeedbackPanel), 0);
}

TEST_P(PlaceholderTest, APanelPlaceholderShownAsAPaneRunsItsTapAction) {
    constexpr const char* kUnbuiltPanel = "TamvoNotYetBuiltPanel";
    registerPlaceholder(kUnbuiltPanel, "面板", [] {
        base::NotificationCenter::defaultCenter().post(app_screens::kRemoveFeedbackPanel);
    });
    auto pane = std::make_shared<kit::ViewController>();
    show(pane, false);
    auto panel = createScreen(kUnbuiltPanel, "x");
    ASSERT_TRUE(std::dynamic_pointer_cast<TamvoComingSoonViewController>(panel));
    EXPECT_EQ(panel->title(), "面板");
    pane->view()->addSubview(panel->view());
    host().settle();
    ASSERT_TRUE(tapWords());
    EXPECT_EQ(postCount(app_screens::kRemoveFeedbackPanel), 1);
}

TEST_P(PlaceholderTest, RegisteringTwiceAddsNoSecondTourStop) {
    TamvoTourStops::clear();
    registerShellScreens();
    registerShellScreens();
    const auto stops = TamvoTourStops::of(idiom());
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].className, app_screens::loginScreen(idiom()));
    EXPECT_EQ(stops[0].show, TamvoTourStop::Show::present);
    EXPECT_FALSE(stops[0].loggedIn);

    TamvoTourStops::add({"TamvoB", idiom(), true, TamvoTourStop::Show::push});
    TamvoTourStops::add({"TamvoC", idiom(), false, TamvoTourStop::Show::push});
    std::vector<std::string> order;
    for (const auto& stop : TamvoTourStops::of(idiom())) order.push_back(stop.className);
    // Those without a login first, each group in the order added.
    EXPECT_EQ(order, (std::vector<std::string>{app_screens::loginScreen(idiom()), "TamvoC", "TamvoB"}));
}

TEST_P(PlaceholderTest, AScreenThatAsksForAMissingPictureFails) {
    EXPECT_NONFATAL_FAILURE(gfx::Image::named("tamvo_no_such_picture.png"), "tamvo_no_such_picture.png");
    // Asked again, the cached placeholder fails the test as well.
    EXPECT_NONFATAL_FAILURE(gfx::Image::named("tamvo_no_such_picture.png"), "tamvo_no_such_picture.png");
}

TEST_P(PlaceholderTest, KeepsScreenshotsNamedForTheirIdiomOnly) {
    show(createScreen(kUnbuilt, "丁"), true);
    EXPECT_TRUE(keepScreenshot("app-placeholder-" + idiomName() + ".png"));
    const std::string other = idiom() == kit::Idiom::Phone ? "tablet" : "phone";
    EXPECT_FALSE(keepScreenshot("app-placeholder-" + other + ".png"));
}

TAMVO_BOTH_IDIOMS(PlaceholderTest);

}  // namespace

}  // namespace placeholder_test
