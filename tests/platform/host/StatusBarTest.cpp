#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "host/WindowHost.h"
#include "kit/Button.h"
#include "kit/Screen.h"
#include "kit/ScrollView.h"
#include "kit/Window.h"
#include "support/TestFixture.h"

namespace status_bar_test {

namespace {

class StatusBarTest : public testing_support::TamvoTest {};

// A left click at a point of the screen, as SDL reports it in the window's
// pixels (the window is the screen at the host's scale).
void pushClick(gfx::Point point, double scale) {
    for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = int(point.x * scale);
        event.button.y = int(point.y * scale);
        SDL_PushEvent(&event);
    }
}

// In a child process on SDL's off-screen driver, as the other window host
// tests run. Exit code 0 when every check held, else the number of the
// first that failed (10 + the step that never came).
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

    // The window host runs on the real clock, so each step waits for what it
    // expects (with a generous limit) instead of for a fixed time.
    int failed = 0;
    int step = 0;
    double waited = 0;
    constexpr double kPoll = 0.02;
    constexpr double kLimit = 10.0;
    const auto fail = [&](int number) {
        if (failed == 0) failed = number;
        host.quit();
    };
    pushClick({160, 10}, host.scale());
    auto poll = base::Timer::schedule(kPoll, true, [&](base::Timer&) {
        waited += kPoll;
        if (waited > kLimit) return fail(10 + step);
        switch (step) {
            case 0:  // the bar scrolls the list to the top
                if (list->contentOffset().y != 0) return;
                if (taps != 0) return fail(2);  // and the button under it heard nothing
                pushClick({160, 30}, host.scale());
                break;
            case 1:  // below the strip, the button hears the click
                if (taps != 1) return;
                kit::Screen::main().setStatusBarHidden(true);
                list->setContentOffset({0, 900});
                pushClick({160, 10}, host.scale());
                break;
            case 2:  // no bar: the strip is the button's, and the list stays
                if (taps != 2) return;
                if (list->contentOffset().y != 900) return fail(5);
                host.quit();
                break;
        }
        ++step;
        waited = 0;
    });
    host.run();
    poll->invalidate();
    return failed;
}

TEST_F(StatusBarTest, WindowHostClickOnTheBarScrollsToTopInsteadOfTouchingViews) {
    EXPECT_EXIT(_exit(runClicks()), testing::ExitedWithCode(0), "");
}

}  // namespace

}  // namespace status_bar_test
