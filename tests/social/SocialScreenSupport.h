#pragma once
// What the social screen tests share: every class of the folder registered,
// taps on buttons and sheet buttons as a person finds them, and the screens
// shown on a navigation stack as their openers push them.

#include <memory>
#include <string>

#include "forum/ForumScreens.h"
#include "host/HeadlessHost.h"
#include "kit/ActionSheet.h"
#include "kit/Button.h"
#include "kit/ClassRegistry.h"
#include "kit/NavigationController.h"
#include "net/HttpClient.h"
#include "social/SocialScreens.h"
#include "support/ScreenTest.h"
#include "ui/TamvoScreens.h"
#include "ui/TamvoTourStops.h"

namespace social_test {

class SocialScreenTest : public testing_support::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        kit::ClassRegistry::shared().clear();
        registerSocialScreens();
        // The user centre opens the forum's own lists (my posts, collections) by name.
        registerForumScreens();
    }
    void TearDown() override {
        TamvoTourStops::clear();
        kit::ClassRegistry::shared().clear();
        ScreenTest::TearDown();
    }
    bool phone() const { return idiom() == kit::Idiom::Phone; }
    std::string twin(const std::string& base) const { return base + (phone() ? "_iPhone" : "_iPad"); }

    // A screen of `className` pushed over a plain root, as its opener pushes it.
    template <class Screen>
    std::shared_ptr<Screen> push(const std::string& className,
                                 const std::function<void(Screen&)>& prepare = {}) {
        auto screen = std::dynamic_pointer_cast<Screen>(createScreen(className, "x"));
        if (!screen) return nullptr;
        if (prepare) prepare(*screen);
        show(std::make_shared<kit::ViewController>(), true);
        navigation()->pushViewController(screen, false);
        host().settle();
        return screen;
    }
    kit::ViewController* top() const { return navigation()->topViewController().get(); }

    // The showing button titled `title`.
    kit::Button* button(const std::string& title) {
        return host().find<kit::Button>(
            [&](kit::Button& b) { return b.currentTitle() == title && host::HeadlessHost::isVisible(b); });
    }
    bool tapButton(const std::string& title) {
        auto* found = button(title);
        if (!found || !host().tap(*found)) return false;
        host().advance(0.5);
        return true;
    }
    // The sheet on screen, once it has slid in.
    std::shared_ptr<kit::ActionSheet> sheet() {
        host().advance(0.5);
        auto sheets = kit::ActionSheet::visibleSheets();
        return sheets.empty() ? nullptr : sheets.back();
    }
    // Chooses a sheet's button; "取消" on the tablet is a tap beside the box.
    bool chooseInSheet(const std::string& title) {
        auto shown = sheet();
        if (!shown) return false;
        for (auto* choice : shown->buttons()) {
            if (choice->currentTitle() != title) continue;
            host().tap(*choice);
            host().advance(0.5);
            return true;
        }
        if (title != "取消" || phone()) return false;
        host().tapAt({4, 4});
        host().advance(0.5);
        return true;
    }
    // Turns the loop until no request is under way and their answers have run.
    bool quiet() {
        const bool done = runUntil([&] {
            host().advance(0.05);
            return net::HttpClient::requestsUnderWay() == 0;
        });
        host().advance(0.5);
        return done;
    }
};

}  // namespace social_test
