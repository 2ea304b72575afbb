/*
 * Keeps one process-wide DeviceInfo behind a mutex, read from this machine on first use and
 * replaced by setDeviceInfo(). Each replacement raises a generation number, and userAgent()
 * formats the header again only when the generation it cached is older. Accept-Language turns
 * locale names into language tags and is built from the environment once.
 */
#include "net/DeviceInfo.h"

#include <fmt/format.h>
#include <sys/utsname.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <vector>

namespace net {

namespace {

std::mutex& infoMutex() {
    static std::mutex mutex;
    return mutex;
}

// Read from the machine on the first call; callers hold infoMutex() while they use it.
DeviceInfo& currentInfo() {
    static DeviceInfo info = DeviceInfo::fromSystem();
    return info;
}

// Changed under infoMutex(); read without it by those that only ask whether
// the description changed (with every request).
std::atomic<std::uint64_t> infoGeneration{1};
// Guarded by infoMutex().
std::string cachedUserAgent;
// Starts below infoGeneration's 1, so the first userAgent() call always formats.
std::uint64_t userAgentGeneration = 0;

// "zh_CN.UTF-8@euro" → "zh-Hans"; "en_US" → "en-US"; "C" → "".
std::string languageTag(std::string_view locale) {
    // Drops the codeset and modifier: "zh_CN.UTF-8@euro" becomes "zh_CN".
    auto cut = locale.find_first_of(".@");
    if (cut != std::string_view::npos) locale = locale.substr(0, cut);
    if (locale.empty() || locale == "C" || locale == "POSIX") return {};
    std::string language(locale.substr(0, locale.find('_')));
    std::string region = locale.find('_') == std::string_view::npos
                             ? std::string()
                             : std::string(locale.substr(locale.find('_') + 1));
    // Any Chinese region but TW, HK or MO, and no region at all, gives "zh-Hans": "zh" alone is
    // "zh-Hans".
    if (language == "zh") {
        bool traditional = region == "TW" || region == "HK" || region == "MO";
        return traditional ? "zh-Hant" : "zh-Hans";
    }
    return region.empty() ? language : language + "-" + region;
}

}  // namespace

DeviceInfo DeviceInfo::fromSystem() {
    DeviceInfo info;
    std::error_code error;
    // When the link cannot be read, a fixed name is used instead.
    auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    info.executableName = error ? "tamvo-shop" : exe.filename().string();
    info.version = "1.0";
    info.systemName = "Linux";
    struct utsname names {};
    // If uname fails, systemVersion and deviceModel stay empty.
    if (uname(&names) == 0) {
        info.systemVersion = names.release;
        info.deviceModel = names.machine;
    }
    return info;
}

void setDeviceInfo(DeviceInfo info) {
    std::lock_guard lock(infoMutex());
    currentInfo() = std::move(info);
    // Raised under the same lock as the assignment, so userAgent() always pairs a description with
    // its own generation.
    ++infoGeneration;
}

std::uint64_t deviceInfoGeneration() {
    return infoGeneration.load(std::memory_order_acquire);
}

DeviceInfo deviceInfo() {
    std::lock_guard lock(infoMutex());
    return currentInfo();
}

std::string userAgent(const DeviceInfo& info) {
    // With screenScale 2 the last part reads "Scale/2.00".
    return fmt::format("{}/{} ({}; {} {}; Scale/{:.2f})", info.executableName, info.version, info.deviceModel,
                       info.systemName, info.systemVersion, info.screenScale);
}

std::string userAgent() {
    std::lock_guard lock(infoMutex());
    if (userAgentGeneration != infoGeneration) {
        cachedUserAgent = userAgent(currentInfo());
        userAgentGeneration = infoGeneration;
    }
    return cachedUserAgent;
}

std::string acceptLanguage(std::string_view languageVariable, std::string_view messagesLocale) {
    std::vector<std::string> tags;
    auto take = [&tags](std::string_view locale) {
        auto tag = languageTag(locale);
        // Empty tags and repeats are skipped, and the first place a tag was seen is kept.
        if (!tag.empty() && std::find(tags.begin(), tags.end(), tag) == tags.end()) tags.push_back(tag);
    };
    // Each colon-separated entry is taken in order; an empty entry gives no tag.
    while (!languageVariable.empty()) {
        auto colon = languageVariable.find(':');
        take(languageVariable.substr(0, colon));
        languageVariable =
            colon == std::string_view::npos ? std::string_view() : languageVariable.substr(colon + 1);
    }
    // The messages locale comes after every LANGUAGE entry, so its quality is the lowest.
    take(messagesLocale);
    if (tags.empty()) tags.push_back("en");
    // With six tags, q runs from 1 down to 0.5.
    if (tags.size() > 6) tags.resize(6);

    std::string header;
    for (std::size_t i = 0; i < tags.size(); ++i) {
        if (i > 0) header += ", ";
        // q is 1 - 0.1 × i printed with one significant digit: i = 0 gives "1", i = 1 gives "0.9".
        header += fmt::format("{};q={:.1g}", tags[i], 1.0 - 0.1 * static_cast<double>(i));
    }
    return header;
}

std::string acceptLanguage() {
    // Built on the first call only: later changes to the environment are not seen.
    static const std::string header = [] {
        auto variable = [](const char* name) {
            const char* value = std::getenv(name);
            return std::string(value ? value : "");
        };
        // The locale of messages: LC_ALL overrides LC_MESSAGES, which overrides LANG.
        std::string locale = variable("LC_ALL");
        if (locale.empty()) locale = variable("LC_MESSAGES");
        if (locale.empty()) locale = variable("LANG");
        return acceptLanguage(variable("LANGUAGE"), locale);
    }();
    return header;
}

}  // namespace net
