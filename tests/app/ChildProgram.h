#pragma once
// The program run as a person runs it, in a child process, for the tests
// that watch it start, take hand-offs and end.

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
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/TamvoInstanceChannel.h"
#include "support/Patience.h"

extern char** environ;

namespace testing_support {

inline std::string readAll(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// A program in a child process: standard output through a pipe, standard
// error into a file, its own home and data folders, and its own runtime
// folder unless it is given another program's (a later invocation that
// hands its address to that program).
class ChildProgram {
  public:
    ChildProgram(const std::filesystem::path& scratch, std::string program,
                 std::vector<std::string> arguments, bool window,
                 std::optional<std::filesystem::path> runtime = std::nullopt)
        : scratch_(scratch), runtime_(runtime.value_or(scratch / "run")) {
        std::filesystem::create_directories(scratch_);
        std::filesystem::create_directories(runtime_);
        std::filesystem::permissions(runtime_, std::filesystem::perms::owner_all);
        std::vector<std::string> environment;
        const auto own = [&](const std::string& name, const std::string& value) {
            environment.push_back(name + "=" + value);
        };
        own("HOME", scratch_.string());
        own("XDG_DATA_HOME", (scratch_ / "data").string());
        own("XDG_CACHE_HOME", (scratch_ / "cache").string());
        own("XDG_CONFIG_HOME", (scratch_ / "config").string());
        own("XDG_RUNTIME_DIR", runtime_.string());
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
    std::filesystem::path channel() const { return runtime_ / "tamvo-shop" / "instance.sock"; }
    const std::filesystem::path& runtime() const { return runtime_; }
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
    std::filesystem::path runtime_;
    pid_t pid_ = -1;
    int output_ = -1;
    bool ended_ = false;
    std::string out_;
};

}  // namespace testing_support
