// Time from process start to the first drawn frame of the root, headless,
// against the sample server on loopback: the whole `tamvo-shop
// --exit-after-first-frame` process is timed, from spawn to exit, on each
// idiom. "first start" runs on a fresh data folder (the launch guide shows
// over the root); "later start" on one where the guide was finished.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "BenchServer.h"
#include "base/Folders.h"
#include "base/UserDefaults.h"

extern char** environ;

namespace {

// Runs the program once with its data under `home`; false when it failed.
bool runOnce(const std::string& idiom, const std::filesystem::path& home) {
    const std::string server = BenchServer::shared().url();
    std::vector<std::string> arguments = {TAMVO_SHOP_PROGRAM, "--idiom", idiom,
                                          "--server",         server,    "--exit-after-first-frame"};
    std::vector<std::string> environment = {"XDG_DATA_HOME=" + (home / "data").string(),
                                            "XDG_CACHE_HOME=" + (home / "cache").string(),
                                            "XDG_CONFIG_HOME=" + (home / "config").string()};
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        if (!text.starts_with("XDG_")) environment.push_back(text);
    }
    std::vector<char*> argv, envp;
    for (auto& argument : arguments) argv.push_back(argument.data());
    for (auto& entry : environment) envp.push_back(entry.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The program's log lines would time the terminal.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return false;
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void startUp(benchmark::State& state, const std::string& idiom, bool firstStart) {
    BenchServer::shared();  // seeded before the clock runs
    const auto home = std::filesystem::temp_directory_path() /
                      ("tamvo-bench-home-" + std::to_string(::getpid()) + "-" + idiom);
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    if (!firstStart) {
        base::setDocumentsDir(home / "data" / "tamvo-shop");
        base::UserDefaults::standard().setBool("MainGuideStarted", true);
    }
    for (auto _ : state) {
        if (firstStart) {
            state.PauseTiming();
            std::filesystem::remove_all(home / "data", ignored);
            std::filesystem::remove_all(home / "cache", ignored);
            state.ResumeTiming();
        }
        if (!runOnce(idiom, home)) {
            state.SkipWithError("tamvo-shop failed");
            break;
        }
    }
    std::filesystem::remove_all(home, ignored);
}

void BM_FirstFramePhoneFirstStart(benchmark::State& state) {
    startUp(state, "phone", true);
}
void BM_FirstFramePhoneLaterStart(benchmark::State& state) {
    startUp(state, "phone", false);
}
void BM_FirstFrameTabletFirstStart(benchmark::State& state) {
    startUp(state, "tablet", true);
}
void BM_FirstFrameTabletLaterStart(benchmark::State& state) {
    startUp(state, "tablet", false);
}

}  // namespace

BENCHMARK(BM_FirstFramePhoneFirstStart)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_FirstFramePhoneLaterStart)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_FirstFrameTabletFirstStart)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_FirstFrameTabletLaterStart)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
