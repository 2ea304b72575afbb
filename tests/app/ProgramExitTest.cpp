// The program ends cleanly under the sanitizers whatever is on screen: run
// as a person runs it, in a child process, headless and in a window (SDL's
// dummy display), with an alert up and with every kind of overlay up (alert,
// action sheet, HUD, popover), closed by SIGTERM in the window.

#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ChildProgram.h"
#include "support/TestFixture.h"

namespace program_exit_test {

using namespace testing_support;

namespace {

// Shows an alert in the running program ("订单支付失败": it cannot be read).
constexpr const char* kAlertURL = "vyrkApp://tamvopay/?%zz";

void expectCleanExit(ChildProgram& child) {
    const int status = child.wait();
    const std::string errors = child.errors();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status << "\n" << errors;
    for (const char* report : {"AddressSanitizer", "LeakSanitizer", "runtime error"})
        EXPECT_EQ(errors.find(report), std::string::npos) << errors;
}

}  // namespace

class ProgramExitTest : public TamvoTest {
  protected:
    std::vector<std::string> flags(const char* idiom, std::vector<std::string> more = {}) {
        std::vector<std::string> all = {"--idiom", idiom, "--server", "http://127.0.0.1:9"};
        all.insert(all.end(), more.begin(), more.end());
        return all;
    }
};

TEST_F(ProgramExitTest, HeadlessEndsCleanlyWithAnAlertOrEveryOverlayUp) {
    for (const char* idiom : {"phone", "tablet"}) {
        SCOPED_TRACE(idiom);
        {
            ChildProgram program(tempDir() / idiom / "alert", TAMVO_SHOP_PROGRAM,
                                 flags(idiom, {"--exit-after-first-frame", "--open-url", kAlertURL}), false);
            ASSERT_TRUE(program.started());
            expectCleanExit(program);
        }
        ChildProgram probe(tempDir() / idiom / "overlays", TAMVO_EXIT_PROBE,
                           flags(idiom, {"--exit-after-first-frame"}), false);
        ASSERT_TRUE(probe.started());
        EXPECT_TRUE(probe.waitForOutput("overlays up")) << probe.output() << probe.errors();
        expectCleanExit(probe);
    }
}

TEST_F(ProgramExitTest, WindowEndsCleanlyOnSigtermWithAnAlertOrEveryOverlayUp) {
    for (const char* idiom : {"phone", "tablet"}) {
        SCOPED_TRACE(idiom);
        {
            ChildProgram program(tempDir() / idiom / "alert", TAMVO_SHOP_PROGRAM, flags(idiom), true);
            ASSERT_TRUE(program.started());
            ASSERT_TRUE(program.handURL(kAlertURL)) << program.errors();
            program.terminate();
            expectCleanExit(program);
        }
        ChildProgram probe(tempDir() / idiom / "overlays", TAMVO_EXIT_PROBE, flags(idiom), true);
        ASSERT_TRUE(probe.started());
        ASSERT_TRUE(probe.waitForOutput("overlays up")) << probe.output() << probe.errors();
        probe.terminate();
        expectCleanExit(probe);
    }
}

TEST_F(ProgramExitTest, ATourEndsCleanlyOnSigtermBetweenItsSteps) {
    const auto pictures = tempDir() / "tour" / "pictures";
    std::filesystem::create_directories(pictures);
    ChildProgram tour(tempDir() / "tour", TAMVO_SHOP_PROGRAM, flags("phone", {"--tour", pictures.string()}),
                      false);
    ASSERT_TRUE(tour.started());
    // Under way once its first picture is written.
    ASSERT_TRUE(tour.waitFor([&] { return !std::filesystem::is_empty(pictures); })) << tour.errors();
    tour.terminate();
    expectCleanExit(tour);
}

}  // namespace program_exit_test
