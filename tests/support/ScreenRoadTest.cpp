/*
 * Sets up and tears down the screen-road fixture and gives its helpers. SetUp runs the
 * sample-server fixture, clears the program's shared state, starts the picture and placeholder
 * watches, adds settings for the sample pictures and contacts, marks the launch guide as started,
 * and only then makes the headless host and launches the program. TearDown lets pending motion
 * finish and undoes those steps in reverse. The helpers drive the launched program through the
 * host: waiting for quiet, tapping tabs, finding tab screens and unwinding everything back to the
 * first tab.
 */
#include "support/ScreenRoadTest.h"

#include <cstdlib>
#include <filesystem>

#include "app/TamvoAppDelegate.h"
#include "app/TamvoShopProgram.h"
#include "app/TamvoTour.h"
#include "base/NotificationCenter.h"
#include "base/Settings.h"
#include "base/UserDefaults.h"
#include "host/HeadlessHost.h"
#include "kit/ActionSheet.h"
#include "kit/ClassRegistry.h"
#include "kit/NavigationController.h"
#include "kit/TabBar.h"
#include "kit/TabBarController.h"
#include "kit/ViewController.h"
#include "kit/Window.h"
#include "services/PaymentClientLink.h"
#include "services/TamvoUnsettledSends.h"
#include "sys/Analytics.h"
#include "sys/Application.h"
#include "sys/ImagePicker.h"
#include "sys/SocialClient.h"
#include "ui/SideMenuController.h"
#include "ui/TamvoScreens.h"
#include "ui/TamvoTourStops.h"

namespace testing_support {

namespace {

// Runs both before the launch and after teardown, so a previous test's shared objects, payment
// link, launch guides and registered classes never reach this program, and this test's never reach
// the next.
void dropProgramState() {
    sys::Application::shared().reset();
    sys::SocialClient::shared().reset();
    sys::Analytics::shared().reset();
    sys::ImagePicker::shared().reset();
    PaymentClientLink::setShared(nullptr);
    TamvoShopProgram::closeLaunchGuides();
    kit::ClassRegistry::shared().clear();
}

// Falls back to the working folder when TAMVO_SOURCE_DIR is unset; with it set to /src the result
// is /src/resources/sample.
std::filesystem::path samplePictures() {
    const char* source = std::getenv("TAMVO_SOURCE_DIR");
    return std::filesystem::path(source ? source : ".") / "resources" / "sample";
}

}  // namespace

// Defaulted here rather than in the header, so the unique_ptr members are destroyed where
// TamvoShopProgram, which the header only forward-declares, is a complete type.
ScreenRoadTest::ScreenRoadTest() = default;
ScreenRoadTest::~ScreenRoadTest() = default;

void ScreenRoadTest::SetUp() {
    // The base fixture comes first: addSetting and tempDir() below depend on the server and
    // folders it makes.
    SampleServerTest::SetUp();
    dropProgramState();
    pictures_ = std::make_unique<MissingPictureWatch>();
    placeholders_ = std::make_unique<PlaceholderWatch>();
    // Both settings are added before the program is made and launched below.
    addSetting("PicturesFolder", samplePictures().string());
    addSetting("ContactsFile", (samplePictures() / "contacts.vcf").string());
    // As after a first start whose launch guide was swiped away.
    base::UserDefaults::standard().setBool("MainGuideStarted", true);

    host_ = std::make_unique<host::HeadlessHost>(idiom());
    // The instance socket lies under the test's own temp folder, so every test's program gets a
    // path of its own.
    program_ = std::make_unique<TamvoShopProgram>(TamvoCommandLine{}, tempDir() / "run" / "instance.sock");
    delegate_ = program_->launch(idiom());
    // A fatal failure here ends SetUp, and the test body does not run.
    ASSERT_TRUE(delegate_);
    ASSERT_TRUE(idle()) << "the launched program did not go quiet";
}

void ScreenRoadTest::TearDown() {
    // Whatever a test left moving (a screen being presented, say) finishes
    // first, as it would on screen; a presentation cut off halfway keeps its
    // two screens alive through the pending completion.
    if (host_) host_->advance(1.0);
    // The delegate, program and host go before the shared state is dropped; the watches go last,
    // so they cover the program's whole life, including its destruction.
    delegate_.reset();
    program_.reset();
    host_.reset();
    dropProgramState();
    placeholders_.reset();
    pictures_.reset();
    SampleServerTest::TearDown();
}

std::shared_ptr<kit::ViewController> ScreenRoadTest::root() const {
    // Null when the launch gave no delegate.
    return delegate_ ? delegate_->viewController() : nullptr;
}

std::shared_ptr<kit::ViewController> ScreenRoadTest::open(const std::string& className) {
    // EXPECT rather than ASSERT: the caller still gets the possibly null screen and decides what
    // to do with it.
    auto screen = openScreen(className, true);
    EXPECT_TRUE(screen) << "nothing shows to open " << className << " over";
    EXPECT_TRUE(idle()) << className << " did not go quiet";
    return screen;
}

bool ScreenRoadTest::idle(double realTimeLimit) {
    return TamvoTour::waitUntilIdle(*host_, realTimeLimit);
}

bool ScreenRoadTest::firstLookUpHeld() {
    // The count before the clock moves; only a request held after it counts as the look-up.
    const auto held = sampleServer().heldRequests();
    // Half a second past kFirstLook, so the look-up's timer has surely fired.
    host_->advance(TamvoUnsettledSends::kFirstLook + 0.5);
    // Each turn settles what the clock queued; false when the held count never grows within
    // runUntil's limit.
    return runUntil([&] {
        host_->settle();
        return sampleServer().heldRequests() > held;
    });
}

::testing::AssertionResult ScreenRoadTest::keepScreenshot(const std::string& file) {
    const std::string ending = "-" + idiomName() + ".png";
    // A name that does not end in "-" + idiomName() + ".png" fails before anything is rendered.
    if (!file.ends_with(ending))
        return ::testing::AssertionFailure() << file << " does not end in " << ending;
    return renderScreenshot(*host_, tempDir() / file);
}

bool ScreenRoadTest::tapTab(int index, bool waitForReplies) {
    // The first visible bar the host finds; a bar hidden behind a presented screen does not count.
    auto* bar =
        host().find<kit::TabBar>([](kit::TabBar& each) { return host::HeadlessHost::isVisible(each); });
    // False for no bar, a negative index or one past the last item.
    if (!bar || index < 0 || size_t(index) >= bar->items().size()) return false;
    auto* button = bar->buttonForItem(bar->items()[size_t(index)].get());
    if (!button || !host().tap(*button)) return false;
    // idle() also waits for the replies the tap started; settle() only runs what is already
    // queued.
    if (waitForReplies)
        idle();
    else
        host().settle();
    return true;
}

std::shared_ptr<kit::ViewController> ScreenRoadTest::tabScreen(int index) const {
    auto top = root();
    if (!top) return nullptr;
    std::shared_ptr<kit::ViewController> tab;
    if (auto* tabs = dynamic_cast<kit::TabBarController*>(top.get())) {
        // With a tab bar controller, only the selected tab is answered; any other index gives
        // null.
        if (tabs->selectedIndex() != index) return nullptr;
        tab = tabs->selectedViewController();
    } else if (index >= 0 && size_t(index) < top->childViewControllers().size()) {
        tab = top->childViewControllers()[size_t(index)];
    }
    if (auto* navigation = dynamic_cast<kit::NavigationController*>(tab.get()))
        return navigation->viewControllers().empty() ? nullptr : navigation->viewControllers().front();
    return tab;
}

void ScreenRoadTest::backToTheTabs() {
    // At most ten alerts are answered, so an alert that keeps showing again cannot hold the loop
    // forever.
    for (int alerts = 0; visibleAlert() && alerts < 10; ++alerts) {
        // The cancel button when there is one (first), else the only button.
        pressAlertButton(0);
        // Half a second lets the dismissed alert go before the next check.
        host().advance(0.5);
    }
    // Each sheet is dismissed through its cancel index, without animation.
    for (const auto& sheet : kit::ActionSheet::visibleSheets())
        sheet->dismissWithClickedButtonIndex(sheet->cancelButtonIndex(), false);
    // The keyboard goes down; the tablet forum's feedback form slides away as its menu takes it.
    for (const auto& window : kit::Window::windows()) window->endEditing(true);
    // Posted so the tablet forum's feedback form is taken away by its menu.
    base::NotificationCenter::defaultCenter().post("removeFeeView");
    // Every screen presents through the root: one dismissal takes the whole
    // chain away (a child asking again would queue a dismissal of whatever
    // the root presents next).
    if (root() && root()->presentedViewController()) {
        root()->dismissViewControllerAnimated(false);
        host().advance(0.5);
    }
    // Pops every navigation at or under the root to its root screen, depth first through the
    // children.
    std::function<void(const std::shared_ptr<kit::ViewController>&)> unwind =
        [&](const std::shared_ptr<kit::ViewController>& at) {
            if (!at) return;
            if (auto* navigation = dynamic_cast<kit::NavigationController*>(at.get()))
                navigation->popToRootViewControllerAnimated(false);
            for (const auto& child : at->childViewControllers()) unwind(child);
        };
    unwind(root());
    // The community's side menus slide back over the forum.
    if (auto menu = findController<SideMenuController>(root())) menu->showRootController(false);
    // A second of clock lets the side menu's slide back and the dismissals finish before the tab
    // is tapped.
    host().advance(1.0);
    tapTab(TamvoTourStop::homeTab);
    idle();
}

}  // namespace testing_support
