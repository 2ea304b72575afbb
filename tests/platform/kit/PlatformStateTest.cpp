/*
 * Checks that PlatformState's tearDown takes down everything shown on a tablet headless host (a
 * popover, an action sheet, a visible and a second alert, registered layers and the window's root)
 * while the window stays in the window list. The test builds the host and window itself. The
 * fixture's TearDown tears the shared state down again before releasing them. Layers are
 * registered with addLayer, whose returned handle removeLayer takes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/HeadlessHost.h"
#include "kit/ActionSheet.h"
#include "kit/AlertView.h"
#include "kit/PlatformState.h"
#include "kit/PopoverController.h"
#include "kit/ViewController.h"
#include "kit/Window.h"
#include "support/TestFixture.h"

namespace platform_state_test {

// A screen with a popover up, as the pickers keep theirs.
class PopoverScreen : public kit::ViewController {
  public:
    // The screen keeps the popover controller alive, so the popover lives only as long as the
    // screen does.
    std::shared_ptr<kit::PopoverController> popover;
};

class PlatformStateTest : public testing_support::TamvoTest {
  protected:
    void TearDown() override {
        // Runs before the window and host are released, so whatever the shared state still holds
        // is taken down while the host it was shown on still exists, and the next test starts with
        // empty shared state.
        kit::PlatformState::shared().tearDown();
        window.reset();
        host.reset();
        TamvoTest::TearDown();
    }
    std::unique_ptr<host::HeadlessHost> host;
    std::shared_ptr<kit::Window> window;
};

TEST_F(PlatformStateTest, TearDownTakesDownEveryOverlayAndRootButLeavesOwnedWindows) {
    host = std::make_unique<host::HeadlessHost>(kit::Idiom::Tablet);
    window = std::make_shared<kit::Window>();
    auto screen = std::make_shared<PopoverScreen>();
    kit::ViewController::setRootViewController(*window, screen);
    window->makeKeyAndVisible();
    host->settle();

    // Presented without animation, so the card is up without advancing any clock.
    screen->popover = std::make_shared<kit::PopoverController>(std::make_shared<kit::ViewController>());
    screen->popover->presentPopoverFromRect({100, 100, 40, 40}, *screen->view(), kit::PopoverArrowDirectionUp,
                                            false);
    std::make_shared<kit::ActionSheet>("分享", std::weak_ptr<kit::ActionSheetDelegate>(), "取消",
                                       std::nullopt, std::vector<std::string>{"微信"})
        ->showInView(*screen->view());
    const std::weak_ptr<kit::AlertViewDelegate> noDelegate;
    // A second alert is shown while the first is up, so teardown has to clear the shown alert and
    // whatever waits behind it.
    std::make_shared<kit::AlertView>("提示", "一", noDelegate, "确定")->show();
    std::make_shared<kit::AlertView>("提示", "二", noDelegate, "确定")->show();
    std::vector<std::string> layersTakenDown;
    auto& state = kit::PlatformState::shared();
    const auto first = state.addLayer([&] { layersTakenDown.push_back("first"); });
    const auto second = state.addLayer([&] { layersTakenDown.push_back("second"); });
    // This layer is removed before teardown, so its callback must not be run; the expected list
    // below leaves it out.
    const auto dropped = state.addLayer([&] { layersTakenDown.push_back("dropped"); });
    state.removeLayer(dropped);
    // Lets the presentations above finish before their visibility is asserted.
    host->settle();
    ASSERT_TRUE(kit::AlertView::visibleAlert());
    ASSERT_EQ(kit::ActionSheet::visibleSheets().size(), 1u);
    ASSERT_TRUE(screen->popover->isPopoverVisible());
    // After the test's own reference is dropped, only references kept elsewhere hold the screen.
    // Its expiry after teardown shows the root, and with it the popover the screen owns, was
    // released.
    const std::weak_ptr<PopoverScreen> weakScreen = screen;
    screen.reset();

    state.tearDown();
    // Latest first, each once.
    EXPECT_EQ(layersTakenDown, (std::vector<std::string>{"second", "first"}));
    EXPECT_FALSE(kit::AlertView::visibleAlert());
    EXPECT_EQ(kit::AlertView::waitingCount(), 0u);
    EXPECT_TRUE(kit::ActionSheet::visibleSheets().empty());
    // The root and its popover went with the roots; the window stays its owner's.
    EXPECT_TRUE(weakScreen.expired());
    EXPECT_EQ(kit::ViewController::rootViewController(*window), nullptr);
    EXPECT_FALSE(kit::Window::keyWindow());
    // The window list still holds exactly the fixture's window: teardown drops the root and key
    // status but not the window.
    EXPECT_EQ(kit::Window::windows(), std::vector<std::shared_ptr<kit::Window>>{window});

    // A second call finds nothing left; a new alert shows afresh.
    state.tearDown();
    EXPECT_EQ(layersTakenDown.size(), 4u);
    state.removeLayer(first);
    state.removeLayer(second);
    // An alert shown after teardown becomes the visible one, so no leftover alert or queue entry
    // stands in front of it.
    std::make_shared<kit::AlertView>("提示", "三", noDelegate, "确定")->show();
    host->settle();
    ASSERT_TRUE(kit::AlertView::visibleAlert());
    EXPECT_EQ(kit::AlertView::visibleAlert()->message(), "三");
}

}  // namespace platform_state_test
