/*
 * Turns the program's arguments into a TamvoCommandLine. parse walks them once and takes each
 * value either after "=" or from the next argument. It stops at the first bad argument with an
 * error text, and checks the rule between --tour and --exit-after-first-frame only at the end.
 * settingFlags then turns the parsed fields into setting pairs, with explicit --setting pairs
 * last.
 */
#include "app/TamvoCommandLine.h"

#include <fmt/format.h>

#include <algorithm>
#include <string_view>

#include "host/WindowScale.h"

namespace {

bool isWebAddress(std::string_view url) {
    for (std::string_view scheme : {"http://", "https://"}) {
        if (url.starts_with(scheme) && url.size() > scheme.size()) return true;
    }
    return false;
}

// "127.0.0.1" of "http://127.0.0.1:8080/x".
std::string hostOf(std::string_view url) {
    // Reached only for addresses that passed isWebAddress, so "://" is always found.
    url.remove_prefix(url.find("://") + 3);
    url = url.substr(0, url.find_first_of("/?#"));
    if (url.starts_with('[')) return std::string(url.substr(0, url.find(']') + 1));
    return std::string(url.substr(0, url.find(':')));
}

}  // namespace

TamvoCommandLine TamvoCommandLine::parse(int argc, const char* const argv[]) {
    std::vector<std::string> arguments;
    // argv[0] is skipped. A null entry becomes an empty string, which then fails as "(not a
    // flag)".
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i] ? argv[i] : "");
    return parse(arguments);
}

TamvoCommandLine TamvoCommandLine::parse(const std::vector<std::string>& arguments) {
    TamvoCommandLine line;
    // Returns a copy carrying the error; fields parsed before the failure stay set in it.
    auto fail = [&line](std::string why) {
        line.error = std::move(why);
        return line;
    };
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        std::optional<std::string> value;
        // Only "--" arguments split at "=", and at the first one: "--setting=a=b" gives the value
        // "a=b", while "-h=x" stays whole and fails as unknown.
        if (const auto equals = name.find('='); name.starts_with("--") && equals != std::string::npos) {
            value = name.substr(equals + 1);
            name.erase(equals);
        }
        // A value given to help is dropped: "--help=x" still just asks for help.
        if (name == "--help" || name == "-h") {
            line.help = true;
            continue;
        }
        if (name == "--exit-after-first-frame") {
            if (value) return fail("--exit-after-first-frame takes no value");
            line.exitAfterFirstFrame = true;
            continue;
        }
        static constexpr std::string_view kValued[] = {"--idiom",         "--server", "--setting",
                                                       "--settings-file", "--tour",   "--open-url",
                                                       "--push",          "--scale"};
        if (std::find(std::begin(kValued), std::end(kValued), name) == std::end(kValued)) {
            // The argument is not repeated: a mistyped flag may hold a secret.
            return fail("unknown argument " + (name.starts_with("--") ? name : std::string("(not a flag)")));
        }
        if (!value) {
            // A trailing "--idiom" fails here. The next argument is taken as the value even when
            // it starts with "--".
            if (i + 1 >= arguments.size()) return fail(name + " needs a value");
            value = arguments[++i];
        }
        // Also catches the "=" form with nothing after it, such as "--tour=".
        if (value->empty()) return fail(name + " needs a value");
        if (name == "--idiom") {
            if (*value == "phone") {
                line.idiom = kit::Idiom::Phone;
            } else if (*value == "tablet") {
                line.idiom = kit::Idiom::Tablet;
            } else {
                return fail("--idiom is phone or tablet");
            }
        } else if (name == "--server") {
            if (!isWebAddress(*value)) return fail("--server needs an http:// or https:// address");
            while (value->ends_with('/')) value->pop_back();
            line.server = *value;
        } else if (name == "--setting") {
            const auto equals = value->find('=');
            // "=x" is rejected, while "k=" is accepted with an empty value.
            if (equals == std::string::npos || equals == 0) return fail("--setting takes KEY=VALUE");
            // --setting pairs accumulate, while every other valued flag given twice keeps its last
            // value.
            line.settings.emplace_back(value->substr(0, equals), value->substr(equals + 1));
        } else if (name == "--settings-file") {
            line.settingsFile = *value;
        } else if (name == "--tour") {
            line.tourDir = *value;
        } else if (name == "--open-url") {
            line.openURL = *value;
        } else if (name == "--push") {
            line.pushFile = *value;
        } else if (name == "--scale") {
            line.scale = host::parseWindowScale(*value);
            if (!line.scale) return fail("--scale is a number from 0.5 to 4");
        }
    }
    // Checked after the loop, so the two flags clash in either order.
    if (!line.tourDir.empty() && line.exitAfterFirstFrame)
        return fail("--tour and --exit-after-first-frame exclude each other");
    return line;
}

base::Settings::Flags TamvoCommandLine::settingFlags() const {
    base::Settings::Flags flags;
    if (idiom) flags.emplace_back("idiom", *idiom == kit::Idiom::Tablet ? "tablet" : "phone");
    if (scale) flags.emplace_back("WindowScale", fmt::format("{}", *scale));
    if (!server.empty()) {
        flags.emplace_back(base::setting::kShopHost, server);
        for (const char* root :
             {base::setting::kSiteRootURL, base::setting::kForumRootURL, base::setting::kShopWebAddress}) {
            flags.emplace_back(root, server + "/");
        }
        flags.emplace_back(base::setting::kReachabilityHost, hostOf(server));
    }
    // Appended after the pairs derived above, in the order they were given.
    for (const auto& setting : settings) flags.push_back(setting);
    return flags;
}

const char* TamvoCommandLine::usage() {
    return "usage: tamvo-shop [--idiom phone|tablet] [--server URL] [--setting KEY=VALUE]...\n"
           "                  [--settings-file PATH] [--tour DIR | --exit-after-first-frame]\n"
           "                  [--open-url URL] [--push FILE] [--scale N]\n"
           "  --idiom                  the device kind (default: the idiom setting, else phone)\n"
           "  --server                 the shop and forum host, e.g. http://127.0.0.1:8080\n"
           "  --setting                any setting, over the settings files (repeatable)\n"
           "  --settings-file          the user settings file to read instead of the default one\n"
           "  --tour                   headless: launch, swipe the guide away, show each tab and each tour\n"
           "                           stop, write PNGs to DIR (both idioms unless --idiom is given) and\n"
           "                           print their paths\n"
           "  --open-url               hand a URL to the running program, or start with it\n"
           "  --push                   hand a push payload (a JSON object in FILE) the same way\n"
           "  --scale                  window pixels a point, 0.5 to 4 (default: the largest of 2, 1.5\n"
           "                           and 1 whose window fits the display)\n"
           "  --exit-after-first-frame headless: launch, draw the first frame, end\n";
}
