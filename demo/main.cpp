// tamvo-kit-demo [--idiom phone|tablet] [--headless out.png]
// Shows the sample screen in a window, or renders it to a PNG without a display.

#include <cstdio>
#include <string>

#include "base/Log.h"
#include "demo/DemoScreen.h"
#include "host/HeadlessHost.h"
#include "host/WindowHost.h"
#include "kit/Window.h"

int main(int argc, char** argv) {
    kit::Idiom idiom = kit::Idiom::Phone;
    std::string headless;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--idiom" && i + 1 < argc) {
            const std::string value = argv[++i];
            if (value == "tablet")
                idiom = kit::Idiom::Tablet;
            else if (value != "phone") {
                std::fprintf(stderr, "unknown idiom \"%s\": use phone or tablet\n", value.c_str());
                return 2;
            }
        } else if (arg == "--headless" && i + 1 < argc) {
            headless = argv[++i];
        } else {
            std::fprintf(stderr, "usage: %s [--idiom phone|tablet] [--headless out.png]\n", argv[0]);
            return 2;
        }
    }

    if (!headless.empty()) {
        host::HeadlessHost host(idiom);
        auto window = demo::buildDemoScreen();
        // Let the spinners turn a little so the picture shows them mid-turn.
        host.advance(0.2);
        if (!host.renderScreen(headless)) {
            base::log("cannot write {}", headless);
            return 1;
        }
        return 0;
    }

    host::WindowHost host(idiom, "Tamvo kit demo");
    if (!host.open()) return 1;
    auto window = demo::buildDemoScreen();
    host.run();
    return 0;
}
