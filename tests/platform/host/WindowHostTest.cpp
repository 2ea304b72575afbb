#include <gtest/gtest.h>

#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "base/RunLoop.h"
#include "host/SdlLibrary.h"
#include "host/WindowHost.h"
#include "kit/Label.h"
#include "kit/TextField.h"
#include "kit/Window.h"
#include "support/TestFixture.h"

namespace window_host_test {

namespace {

class WindowHostTest : public testing_support::TamvoTest {};

// The window host on SDL's off-screen driver, so no display is needed. It
// runs in a child process that ends with _exit: the video drivers that SDL
// loads keep memory that the leak checker would blame on us.
int runWindowHost() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    host::WindowHost host(kit::Idiom::Phone, "test");
    if (!host.open()) return 2;
    auto window = std::make_shared<kit::Window>();
    auto label = std::make_shared<kit::Label>(gfx::Rect{20, 100, 280, 30});
    label->setText("你好");
    window->addSubview(label);
    window->makeKeyAndVisible();

    int framesAtQuiet = -1;
    bool quietStayedQuiet = false;
    // Each step schedules the next, so a stalled machine cannot run two steps
    // in one turn of the loop (with no chance to draw between them).
    base::Timer::schedule(0.2, false, [&](base::Timer&) {
        framesAtQuiet = host.framesDrawn();
        base::Timer::schedule(0.2, false, [&](base::Timer&) {
            quietStayedQuiet = host.framesDrawn() == framesAtQuiet;  // nothing changed: nothing drawn
            label->setText("再见");
            base::Timer::schedule(0.2, false, [&](base::Timer&) { host.quit(); });
        });
    });
    host.run();
    const bool ok = framesAtQuiet >= 1 && quietStayedQuiet && host.framesDrawn() == framesAtQuiet + 1;
    return ok ? 0 : 1;
}

TEST_F(WindowHostTest, DrawsOnlyWhenSomethingChangedAndQuits) {
    EXPECT_EXIT(_exit(runWindowHost()), testing::ExitedWithCode(0), "");
}

// The window waits for its next event; meanwhile a descriptor the run loop
// watches (a reply on a socket) is ready. Its handler runs at once, not when
// the next timer (a guard 20 seconds away) ends the wait.
int runWindowHostWokenByTheLoop() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    host::WindowHost host(kit::Idiom::Phone, "test");
    if (!host.open()) return 2;
    auto window = std::make_shared<kit::Window>();
    window->makeKeyAndVisible();
    int reply[2] = {-1, -1};
    if (::pipe(reply) != 0) return 3;
    auto& loop = base::RunLoop::main();
    bool handled = false;
    bool guardFired = false;
    base::Timer::schedule(0.1, false, [&](base::Timer&) {
        // Ready before it is watched, after this turn looked at descriptors:
        // only the next wait can see it.
        [[maybe_unused]] auto written = ::write(reply[1], "x", 1);
        loop.watchFd(reply[0], POLLIN, [&](short) {
            handled = true;
            loop.unwatchFd(reply[0]);
            host.quit();
        });
    });
    base::Timer::schedule(20, false, [&](base::Timer&) {
        guardFired = true;
        host.quit();
    });
    host.run();
    return handled && !guardFired ? 0 : 1;
}

TEST_F(WindowHostTest, AWaitingWindowRunsTheLoopsWorkAtOnce) {
    EXPECT_EXIT(_exit(runWindowHostWokenByTheLoop()), testing::ExitedWithCode(0), "");
}

class ReturnCounter : public kit::TextFieldDelegate {
  public:
    int returns = 0;
    bool textFieldShouldReturn(kit::TextField&) override {
        ++returns;
        return true;
    }
};

// The computer's keys reach the focused field as the drawn keys do: text,
// backspace, and Return as the field's return (which ends its editing).
int runWindowHostTyping() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    host::WindowHost host(kit::Idiom::Phone, "test");
    if (!host.open()) return 2;
    const auto* sdl = host::SdlLibrary::load();
    auto window = std::make_shared<kit::Window>();
    auto field = std::make_shared<kit::TextField>(gfx::Rect{20, 100, 280, 30});
    auto delegate = std::make_shared<ReturnCounter>();
    field->setDelegate(delegate);
    bool endedOnExit = false;
    field->addAction([&](kit::Control&) { endedOnExit = true; }, kit::ControlEventEditingDidEndOnExit);
    window->addSubview(field);
    window->makeKeyAndVisible();
    field->becomeFirstResponder();
    base::Timer::schedule(0.1, false, [&](base::Timer&) {
        SDL_Event text{};
        text.type = SDL_TEXTINPUT;
        std::snprintf(text.text.text, sizeof text.text.text, "%s", "ab");
        sdl->PushEvent(&text);
        for (SDL_Keycode key : {SDLK_BACKSPACE, SDLK_RETURN}) {
            SDL_Event press{};
            press.type = SDL_KEYDOWN;
            press.key.keysym.sym = key;
            sdl->PushEvent(&press);
        }
        base::Timer::schedule(0.2, false, [&](base::Timer&) { host.quit(); });
    });
    host.run();
    const bool ok =
        field->text() == "a" && delegate->returns == 1 && endedOnExit && !field->isFirstResponder();
    return ok ? 0 : 1;
}

TEST_F(WindowHostTest, TheComputersKeysTypeDeleteAndReturnIntoTheFocusedField) {
    EXPECT_EXIT(_exit(runWindowHostTyping()), testing::ExitedWithCode(0), "");
}

}  // namespace

}  // namespace window_host_test
