/*
 * Opens outside addresses by spawning the opener program directly, with the address as its only
 * argument and its output sent to /dev/null. A refused address is answered at once. A started
 * opener is awaited on a detached thread, and every answer reaches `done` through the main queue.
 */
#include "sys/DesktopBrowser.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <thread>
#include <vector>

#include "base/Log.h"
#include "base/RunLoop.h"

extern char** environ;

namespace sys {

namespace {

// Posts the answer to the main queue, whichever thread calls; a null `done` hears nothing.
void answer(std::function<void(bool)> done, bool opened) {
    if (done) base::mainQueue().async([done = std::move(done), opened] { done(opened); });
}

}  // namespace

bool DesktopBrowser::isOutsideAddress(const std::string& url) {
    const auto scheme = urlScheme(url);
    if (scheme != "http" && scheme != "https") return false;
    if (url.size() <= scheme.size() + 3 || url.compare(scheme.size(), 3, "://") != 0) return false;
    return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= ' ' || c == 0x7F; });
}

bool DesktopBrowser::open(const std::string& url, std::function<void(bool opened)> done) const {
    if (!isOutsideAddress(url)) {
        base::log("not an outside address, not opened: {}", url);
        answer(std::move(done), false);
        return false;
    }
    // The opener's own output stays out of the program's.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    std::string program = opener_, address = url;
    // Copies, because argv takes non-const char pointers.
    std::vector<char*> argv{program.data(), address.data(), nullptr};
    pid_t child = 0;
    const int failed = posix_spawnp(&child, program.c_str(), &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (failed != 0) {
        base::log("cannot start {} for {}: error {}", opener_, url, failed);
        answer(std::move(done), false);
        return false;
    }
    // The opener may wait for the browser it started: its end is awaited
    // on a thread of its own, never on the main thread or the shared pool.
    std::thread([child, done = std::move(done)]() mutable {
        int status = 0;
        pid_t ended = -1;
        do {
            ended = ::waitpid(child, &status, 0);
        } while (ended < 0 && errno == EINTR);
        // Only a normal exit with status 0 counts as opened; a signal or a failed wait gives
        // false. The wait also reaps the child.
        answer(std::move(done), ended == child && WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }).detach();
    return true;
}

Application::OutsideLauncher DesktopBrowser::launcher() const {
    // Captures a copy, so the launcher stays usable after this object is gone.
    return [browser = *this](const std::string& url, std::function<void(bool)> done) {
        browser.open(url, std::move(done));
    };
}

}  // namespace sys
