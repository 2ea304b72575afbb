#pragma once
// A sample-server data folder seeded once per test program. Seeding draws
// every picture, so it runs once; each test then works on its own copy of the
// folder. The folder goes when the program ends. Header-only: it needs the
// sample_server library, which only the programs that start a server link.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>

#include "server/SampleServer.h"

namespace testing_support {

inline const std::filesystem::path& seededServerData() {
    static std::once_flag once;
    static std::filesystem::path folder;
    std::call_once(once, [] {
        folder = std::filesystem::temp_directory_path() / ("tamvo-seed-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        server::SampleServer seeding;
        seeding.start(0, folder, true);
        seeding.stop();
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        });
    });
    return folder;
}

}  // namespace testing_support
