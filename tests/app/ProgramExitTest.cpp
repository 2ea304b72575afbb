// The program ends cleanly under the sanitizers whatever is on screen: run
// as a person runs it, in a child process, headless and in a window (SDL's
// dummy display), with an alert up and with every kind of overlay up (alert,
// action sheet, HUD, popover), closed by SIGTERM in the window.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/TamvoInstanceChannel.h"
#include "support/Patience.h"
#include "support/TestFixture.h"

extern char** environ;

namespace program_exit_test {

using namespace testing_support;

namespace {

// Shows an alert in the running program ("订单支付失败": it cannot be read).
constexpr const char* kAlertURL = "vyrkApp://tamvopay/?%zz";

std::string readAll(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// A program in a child process: standard output through a pipe, standard
// error into a file, its own home, runtime and data folders.
class ChildProgram {
  public:
    ChildProgram(const std::filesystem::path& scratch, std::string program,
                 std::vector<std::string> arguments, bool window)
        : scratch_(scratch) {
        std::filesystem::create_directories(scratch_ / "run");
        std::filesystem::permissions(scratch_ / "run", std::filesystem::perms::owner_all);
        std::vector<std::string> environment;
        const auto own = [&](const std::string& name, const std::string& value) {
            environment.push_back(name + "=" + value);
        };
        own("HOME", scratch_.string());
        own("XDG_DATA_HOME", (scratch_ / "data").string());
        own("XDG_CACHE_HOME", (scratch_ / "cache").string());
        own("XDG_CONFIG_HOME", (scratch_ / "config").string());
        own("XDG_RUNTIME_DIR", (scratch_ / "run").string());
        own("SDL_VIDEODRIVER", window ? "dummy" : "");
        for (char** entry = environ; *entry; ++entry) {
            const std::string text = *entry;
            const std::string name = text.substr(0, text.find('='));
            // The keyring stays the person's: the child uses none.
            if (name == "DBUS_SESSION_BUS_ADDRESS") continue;
            bool overridden = false;
            for (const auto& mine : environment) overridden |= mine.starts_with(name + "=");
            if (!overridden) environment.push_back(text);
        }
        arguments.insert(arguments.begin(), program);

        int output[2];
        if (::pipe2(output, O_CLOEXEC) != 0) return;
        std::vector<char*> argv, envp;
        for (auto& a : arguments) argv.push_back(a.data());
        argv.push_back(nullptr);
        for (auto& e : environment) envp.push_back(e.data());
        envp.push_back(nullptr);
        const std::string errorFile = (scratch_ / "stderr.txt").string();
        pid_ = ::fork();
        if (pid_ == 0) {
            const int error = ::open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(output[1], STDOUT_FILENO);
            if (error >= 0) ::dup2(error, STDERR_FILENO);
            ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
        ::close(output[1]);
        output_ = output[0];
    }
    ~ChildProgram() {
        if (pid_ > 0 && !ended_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (output_ >= 0) ::close(output_);
    }

    bool started() const { return pid_ > 0 && output_ >= 0; }
    std::filesystem::path channel() const { return scratch_ / "run" / "tamvo-shop" / "instance.sock"; }
    const std::string& output() const { return out_; }
    std::string errors() const { return readAll(scratch_ / "stderr.txt"); }

    // Reads standard output for up to `seconds` of real time; false at its end.
    bool readFor(double seconds) {
        pollfd poll{output_, POLLIN, 0};
        if (::poll(&poll, 1, int(seconds * 1000)) <= 0) return true;
        char buffer[4096];
        const auto got = ::read(output_, buffer, sizeof buffer);
        if (got <= 0) return false;
        out_.append(buffer, std::size_t(got));
        return true;
    }
    // Reads the output until `condition` holds; false when the program
    // ended or the patience ran out first.
    bool waitFor(const std::function<bool()>& condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kPatience);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline || !readFor(0.1)) return false;
        }
        return true;
    }
    bool waitForOutput(const std::string& text) {
        return waitFor([&] { return out_.find(text) != std::string::npos; });
    }
    // Hands the program a URL through its instance channel once it listens.
    bool handURL(const std::string& url) {
        TamvoInstanceChannel::Message message;
        message.url = url;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kPatience);
        while (!TamvoInstanceChannel::send(channel(), message)) {
            // Waits on the child's output (or its end) between tries.
            if (std::chrono::steady_clock::now() > deadline || !readFor(0.1)) return false;
        }
        return true;
    }
    void terminate() { ::kill(pid_, SIGTERM); }
    // The wait status once the program ended (its output closed), or -1
    // when it did not end in time (then it is killed).
    int wait() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kPatience);
        while (readFor(0.5)) {
            if (std::chrono::steady_clock::now() > deadline) return -1;
        }
        int status = 0;
        if (::waitpid(pid_, &status, 0) != pid_) return -1;
        ended_ = true;
        return status;
    }

  private:
    std::filesystem::path scratch_;
    pid_t pid_ = -1;
    int output_ = -1;
    bool ended_ = false;
    std::string out_;
};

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
