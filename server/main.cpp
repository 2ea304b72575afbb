// tamvo-sample-server --port N --data DIR [--seed] [--host 127.0.0.1] [--setting key=value]...

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>

#include "server/SampleServer.h"
#include "server/core/Api.h"

namespace {

// Written only by onSignal and read by the loop at the end of main.
std::atomic<bool> stopRequested{false};

void onSignal(int) {
    stopRequested = true;
}

int usage() {
    std::cerr
        << "usage: tamvo-sample-server --port N --data DIR [--seed] [--host ADDRESS] [--setting key=value]\n";
    return 2;
}

}  // namespace

// Fontconfig's caches (behind the seed pictures' text) live until exit by design.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer reads this string as its suppression list, so leaks reported inside
    // libfontconfig.so are not counted.
    return "leak:libfontconfig.so\n";
}

int main(int argc, char** argv) {
    int port = 0;
    std::string dataDir;
    std::string host = "127.0.0.1";
    bool reseed = false;
    server::SampleServer sampleServer;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // A flag without its value, or any unknown argument, ends in usage() and exit code 2.
        bool hasValue = i + 1 < argc;
        if (arg == "--port" && hasValue) {
            auto value = server::Params::parseInteger(argv[++i]);
            // Text that is not an integer, or a port outside 0 to 65535, is refused.
            if (!value || *value < 0 || *value > 65535) return usage();
            port = static_cast<int>(*value);
        } else if (arg == "--data" && hasValue) {
            dataDir = argv[++i];
        } else if (arg == "--host" && hasValue) {
            host = argv[++i];
        } else if (arg == "--seed") {
            reseed = true;
        } else if (arg == "--setting" && hasValue) {
            std::string pair = argv[++i];
            // Splits at the first '=', so a value may itself contain '='. The setting reaches the
            // server before start.
            auto equals = pair.find('=');
            if (equals == std::string::npos) return usage();
            sampleServer.setSetting(pair.substr(0, equals), pair.substr(equals + 1));
        } else {
            return usage();
        }
    }
    if (dataDir.empty()) return usage();

    try {
        int bound = sampleServer.start(port, dataDir, reseed, host);
        // Prints the port that start returned rather than the one asked for, and flushes stdout so
        // a reader sees the line at once.
        std::printf("listening on http://%s:%d\n", host.c_str(), bound);
        std::fflush(stdout);
    } catch (const std::exception& error) {
        std::cerr << "tamvo-sample-server: " << error.what() << "\n";
        // A failed start exits with 1, apart from the 2 of a usage error.
        return 1;
    }
    // Handlers are installed only after a successful start; the loop then checks the flag every
    // 100 ms until SIGINT or SIGTERM sets it.
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    while (!stopRequested) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    sampleServer.stop();
    return 0;
}
