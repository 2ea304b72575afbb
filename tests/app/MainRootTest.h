#pragma once
// Fixture of the root controller tests: the services fixture (fake shop
// server, HUD, alerts, posted notifications), a headless host of one idiom,
// the shell's screens registered as the program registers them, and the
// root of that idiom in a key window, as the application delegates make it.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/TamvoAppScreens.h"
#include "base/UserDefaults.h"
#include "gfx/Image.h"
#include "host/HeadlessHost.h"
#include "kit/ClassRegistry.h"
#include "kit/NavigationController.h"
#include "kit/TabBarItem.h"
#include "kit/Window.h"
#include "services/TamvoShopCartItem.h"
#include "support/ServicesTest.h"
#include "ui/TamvoComingSoonViewController.h"
#include "ui/TamvoLaunchGuideVC.h"
#include "ui/TamvoLaunchGuide_iPad.h"
#include "ui/TamvoOrderSettlement.h"
#include "ui/TamvoSignWindowHook.h"

namespace root_test {

// A settlement screen that keeps what the root hands it.
class RecordingSettlement : public kit::ViewController, public TamvoOrderSettlement {
  public:
    struct Call {
        OrderLines lines;
        int type = 0;
        std::optional<base::UserInfo> form;
    };
    void refreshData(const OrderLines& lines, int productType,
                     const std::optional<base::UserInfo>& userform) override {
        calls.push_back({lines, productType, userform});
    }
    std::vector<Call> calls;
};

class RootTest : public testing_support::ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        kit::ClassRegistry::shared().clear();
        TamvoSignWindowHook::setShowSignWindow({});
        resetGuides();
    }
    void TearDown() override {
        if (window_) kit::ViewController::setRootViewController(*window_, nullptr);
        root_.reset();
        window_.reset();
        resetGuides();
        TamvoSignWindowHook::setShowSignWindow({});
        kit::ClassRegistry::shared().clear();
        host_.reset();
        ServicesTest::TearDown();
    }
    // Closes what a guide shows and forgets both guides, as a new start would.
    static void resetGuides() {
        const auto close = [](TamvoLaunchGuide& guide) {
            if (auto window = guide.guideWindow()) {
                kit::ViewController::setRootViewController(*window, nullptr);
                window->setHidden(true);
            }
        };
        close(*TamvoLaunchGuideVC::sharedView());
        close(*TamvoLaunchGuide_iPad::sharedView());
        TamvoLaunchGuideVC::resetSharedView();
        TamvoLaunchGuide_iPad::resetSharedView();
    }

    // Starts the program's shell: the shell's screens registered (after any
    // the test registered first; the screen libraries' own stay out, so the
    // roots are tested over createScreen's placeholders), the root made by name and
    // shown in a key window.
    void start(kit::Idiom idiom) {
        host_ = std::make_unique<host::HeadlessHost>(idiom);
        registerShellScreens();
        root_ = kit::ClassRegistry::shared().create(idiom == kit::Idiom::Tablet ? app_screens::kTabletRoot
                                                                                : app_screens::kPhoneRoot);
        ASSERT_TRUE(root_);
        window_ = std::make_shared<kit::Window>();
        kit::ViewController::setRootViewController(*window_, root_);
        window_->makeKeyAndVisible();
        host_->settle();
    }
    // As after a first start whose guide was swiped away.
    static void markGuideFinished() { base::UserDefaults::standard().setBool("MainGuideStarted", true); }
    void startPastGuide(kit::Idiom idiom) {
        markGuideFinished();
        start(idiom);
    }

    // What the root presents, and what that presents in turn.
    std::vector<std::shared_ptr<kit::ViewController>> presentedChain() const {
        std::vector<std::shared_ptr<kit::ViewController>> chain;
        for (auto c = root_->presentedViewController(); c; c = c->presentedViewController())
            chain.push_back(c);
        return chain;
    }
    // The screen a presented controller shows: the root of a navigation controller, or itself.
    static kit::ViewController* shownScreen(const std::shared_ptr<kit::ViewController>& presented) {
        if (auto* navigation = dynamic_cast<kit::NavigationController*>(presented.get()))
            return navigation->viewControllers().empty() ? nullptr
                                                         : navigation->viewControllers().front().get();
        return presented.get();
    }
    void dismissAll() {
        root_->dismissViewControllerAnimated(false);
        host_->advance(1);
    }
    void post(const std::string& name, base::UserInfo info = {}) {
        base::NotificationCenter::defaultCenter().post(name, {}, std::move(info));
        host_->advance(1);
    }
    static TamvoOrderSettlement::OrderLines lines(int count) {
        TamvoOrderSettlement::OrderLines result;
        for (int i = 0; i < count; ++i) {
            auto line = std::make_shared<TamvoShopCartItem>();
            line->setGoodsId(std::to_string(100 + i));
            result.push_back(line);
        }
        return result;
    }

    // Kept for people to look at when $TAMVO_SCREENSHOT_DIR is set.
    void screenshot(const std::string& name) {
        const auto path = tempDir() / name;
        ASSERT_TRUE(host_->renderScreen(path));
        testing_support::keepScreenshot(path);
    }

    static std::filesystem::path imagesDir() {
        const char* source = std::getenv("TAMVO_SOURCE_DIR");
        return std::filesystem::path(source ? source : ".") / "resources" / "images";
    }

    // A tab's title, its pictures (`stem` + "_p"/"_n", drawn from the SVG
    // sources), their insets and the selected title's colour.
    static void expectTabItem(const kit::TabBarItem& item, const std::string& title, const std::string& stem,
                              const gfx::EdgeInsets& insets) {
        EXPECT_EQ(item.title(), title);
        EXPECT_EQ(item.finishedSelectedImage(), gfx::Image::named(stem + "_p.png")) << stem;
        EXPECT_EQ(item.finishedUnselectedImage(), gfx::Image::named(stem + "_n.png")) << stem;
        EXPECT_TRUE(std::filesystem::exists(imagesDir() / (stem + "_p.svg"))) << stem;
        EXPECT_TRUE(std::filesystem::exists(imagesDir() / (stem + "_n.svg"))) << stem;
        EXPECT_EQ(item.imageInsets(), insets);
        EXPECT_EQ(item.titleColor(true), gfx::Color::orange());
    }

    std::unique_ptr<host::HeadlessHost> host_;
    std::shared_ptr<kit::Window> window_;
    std::shared_ptr<kit::ViewController> root_;
};

}  // namespace root_test
