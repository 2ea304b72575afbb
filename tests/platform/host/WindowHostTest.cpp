#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>

#include "host/WindowHost.h"
#include "kit/Label.h"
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

}  // namespace

}  // namespace window_host_test
