#pragma once
// The flags of tamvo-shop:
//   --idiom phone|tablet       the device kind (default: the "idiom" setting, else phone)
//   --server URL               the shop and forum host (http:// or https://)
//   --setting KEY=VALUE        any setting, over the settings files (repeatable)
//   --settings-file PATH       the user settings file to read instead of the default one
//   --tour DIR                 headless: launch, guide away, each tab, each tour stop, as PNG files in DIR
//   --open-url URL             hand a URL to the running program (or to a new one)
//   --push FILE                hand a push payload (a JSON object) the same way
//   --scale N                  window pixels a point (default: the largest of 2, 1.5, 1 that fits)
//   --exit-after-first-frame   headless: launch, draw one frame, end (for timing)
// Each takes its value as the next argument or after "=".

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/Settings.h"
#include "kit/Screen.h"

struct TamvoCommandLine {
    std::optional<kit::Idiom> idiom;
    std::string server;
    std::vector<std::pair<std::string, std::string>> settings;
    std::string settingsFile;
    std::string tourDir;
    std::string openURL;
    std::string pushFile;
    std::optional<double> scale;
    bool exitAfterFirstFrame = false;
    bool help = false;
    // Why the arguments cannot be used; empty when they can.
    std::string error;

    static TamvoCommandLine parse(const std::vector<std::string>& arguments);
    static TamvoCommandLine parse(int argc, const char* const argv[]);
    static const char* usage();

    // The settings the flags give, in the order they override each other:
    // the idiom, the window scale, the host and the addresses made from it,
    // then --setting.
    base::Settings::Flags settingFlags() const;
};
