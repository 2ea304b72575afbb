#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "host/WindowHost.h"
#include "kit/Button.h"
#include "kit/Screen.h"
#include "kit/ScrollView.h"
#include "kit/Window.h"
#include "support/TestFixture.h"

namespace {

class StatusBarTest : public testing_support::TamvoTest {};

// A left click at a point of the screen, as SDL reports it (the window is
// the screen at scale 2).
void pushClick(gfx::Point point) {
    for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = int(point.x * 2);
        event.button.y = int(point.y * 2);
        SDL_PushEvent(&event);
    }
}

// In a child process on SDL's off-screen driver, as the other window host
// tests run. Exit code 0 when every check held, else the number of the
// first that failed.
int runClicks() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    host::WindowHost host(kit::Idiom::Phone, "test");
    if (!host.open()) return 100;
    auto window = std::make_shared<kit::Window>();
    // A bar button under the status bar's strip, and a list below it.
    auto button = std::make_shared<kit::Button>(gfx::Rect{0, 0, 320, 44});
    int taps = 0;
    button->addAction([&taps](kit::Control&) { ++taps; }, kit::ControlEventTouchUpInside);
    auto list = std::make_shared<kit::ScrollView>(gfx::Rect{0, 44, 320, 500});
    list->setContentSize({320, 3000});
    list->setContentOffset({0, 900});
    window->addSubview(button);
    window->addSubview(list);
    window->makeKeyAndVisible();

    std::vector<int> failed;
    auto check = [&failed](bool ok, int number) {
        if (!ok) failed.push_back(number);
    };
    base::Timer::schedule(0.1, false, [](base::Timer&) { pushClick({160, 10}); });
    base::Timer::schedule(0.8, false, [&](base::Timer&) {
        check(list->contentOffset().y == 0, 1);  // the bar scrolled the list
        check(taps == 0, 2);                     // and the button under it heard nothing
        pushClick({160, 30});
    });
    base::Timer::schedule(1.0, false, [&](base::Timer&) {
        check(taps == 1, 3);
        kit::Screen::main().setStatusBarHidden(true);
        list->setContentOffset({0, 900});
        pushClick({160, 10});
    });
    base::Timer::schedule(1.6, false, [&](base::Timer&) {
        check(taps == 2, 4);  // no bar: the strip is the button's
        check(list->contentOffset().y == 900, 5);
        host.quit();
    });
    host.run();
    return failed.empty() ? 0 : failed.front();
}

TEST_F(StatusBarTest, WindowHostClickOnTheBarScrollsToTopInsteadOfTouchingViews) {
    EXPECT_EXIT(_exit(runClicks()), testing::ExitedWithCode(0), "");
}

}  // namespace
