/*
 * Resolves each setting from three property-list layers, searched in order: command-line flags,
 * then the user settings file, then Info.plist in the resources folder. The two files are read
 * lazily by loadIfNeeded on the first lookup after construction, setUserSettingsFile, reload or
 * reset. Every public member except the static ones takes mutex_ first, so the private helpers
 * assume it is held. string() fills ${Key} references recursively through expanded, and summary
 * lists the union of all layers' keys with secret values masked.
 */
#include "base/Settings.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <set>

#include "base/Folders.h"
#include "base/Log.h"

namespace base {
namespace {

// Limits how deeply ${Key} references nest. At depth 8 the text comes back with its references
// left as written, so a key that names itself stops instead of recursing forever.
constexpr int kMaxExpansionDepth = 8;

std::filesystem::path defaultUserSettingsFile() {
    std::filesystem::path config;
    // An XDG_CONFIG_HOME that is set but empty counts as unset. An empty HOME falls back to /tmp.
    // With HOME=/home/a and no XDG_CONFIG_HOME, the file is /home/a/.config/<app
    // folder>/settings.plist.
    if (const char* value = std::getenv("XDG_CONFIG_HOME"); value && *value) {
        config = value;
    } else {
        const char* home = std::getenv("HOME");
        config = std::filesystem::path(home && *home ? home : "/tmp") / ".config";
    }
    return config / "tamvo-shop" / "settings.plist";
}

plist::Value readSettingsFile(const std::filesystem::path& path) {
    std::error_code error;
    // A missing file is an empty layer, not an error. The error_code overload keeps exists from
    // throwing, and a filesystem error also reads as missing.
    if (!std::filesystem::exists(path, error)) return plist::Value::dictionary();
    auto value = plist::readFile(path);
    // A file that fails to parse, or whose root is not a dictionary, is logged and replaced by an
    // empty dictionary, so each file layer is a dictionary after loading.
    if (!value || !value->isDictionary()) {
        log("Settings file {} is not a dictionary; ignored", path.string());
        return plist::Value::dictionary();
    }
    return std::move(*value);
}

// Matches by substring after lower-casing ASCII, so any name containing one of the four words
// anywhere counts, such as "AnalyticsAppKey" or "RSA private key".
bool containsWordKey(std::string_view key) {
    std::string lower(key);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return lower.find("key") != std::string::npos || lower.find("secret") != std::string::npos ||
           lower.find("password") != std::string::npos || lower.find("token") != std::string::npos;
}

}  // namespace

Settings& Settings::shared() {
    static Settings settings;
    return settings;
}

void Settings::loadIfNeeded() {
    if (loaded_) return;
    // loaded_ is set before reading, so a failed or empty read is not retried until reload, reset
    // or setUserSettingsFile clears the flag.
    loaded_ = true;
    info_ = readSettingsFile(resourcesDir() / "Info.plist");
    // flags_ is not touched here, which is why flags survive reload.
    user_ = readSettingsFile(userFile_ ? *userFile_ : defaultUserSettingsFile());
}

const plist::Value* Settings::find(std::string_view key) {
    loadIfNeeded();
    // Topmost layer first: a flag hides the user file, which in turn hides Info.plist. A none
    // result, which is what a missing key gives, lets the next layer answer.
    for (const plist::Value* layer : {&flags_, &user_, &info_}) {
        const plist::Value& value = (*layer)[key];
        // The pointer refers into the layer, so it is valid only until setFlags or a load replaces
        // that layer.
        if (!value.isNone()) return &value;
    }
    return nullptr;
}

std::string Settings::expanded(std::string_view key, int depth) {
    const plist::Value* value = find(key);
    if (!value) return {};
    std::string text = value->textValue();
    if (value->type() != plist::Value::Type::text || depth >= kMaxExpansionDepth) return text;
    std::string result;
    std::size_t position = 0;
    while (position < text.size()) {
        std::size_t open = text.find("${", position);
        // When there is no "${", or one with no closing brace, the rest of the text is copied
        // verbatim and the loop ends.
        std::size_t close = open == std::string::npos ? std::string::npos : text.find('}', open + 2);
        if (close == std::string::npos) {
            result.append(text, position);
            break;
        }
        result.append(text, position, open - position);
        // The name between the braces is looked up through all layers again. A missing name
        // expands to an empty string, so "a${Nope}b" gives "ab".
        result += expanded(std::string_view(text).substr(open + 2, close - open - 2), depth + 1);
        position = close + 1;
    }
    return result;
}

std::string Settings::string(std::string_view key) {
    std::lock_guard lock(mutex_);
    return expanded(key, 0);
}

bool Settings::boolValue(std::string_view key) {
    std::lock_guard lock(mutex_);
    const plist::Value* value = find(key);
    // A missing key reads as false; otherwise plist::Value's own boolValue conversion decides.
    return value && value->boolValue();
}

plist::Value Settings::value(std::string_view key) {
    std::lock_guard lock(mutex_);
    const plist::Value* value = find(key);
    // Returns a copy, so the caller keeps nothing that points into the layers.
    return value ? *value : plist::Value();
}

bool Settings::has(std::string_view key) {
    std::lock_guard lock(mutex_);
    return find(key) != nullptr;
}

Settings::Flags Settings::parseFlags(int argc, const char* const argv[]) {
    Flags flags;
    int skipped = 0;
    // Starts at 1 to pass over argv[0].
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i] ? argv[i] : "";
        // An argument without a leading "--", and a bare "--", is only counted. Its text is never
        // logged.
        if (argument.size() <= 2 || argument.substr(0, 2) != "--") {
            ++skipped;
            continue;
        }
        argument.remove_prefix(2);
        // "--a=b=c" splits at the first '=', giving key a and value "b=c". "--a=" gives an empty
        // value.
        if (auto equals = argument.find('='); equals != std::string_view::npos) {
            flags.emplace_back(std::string(argument.substr(0, equals)),
                               std::string(argument.substr(equals + 1)));
        } else if (i + 1 < argc && argv[i + 1] && std::string_view(argv[i + 1]).substr(0, 2) != "--") {
            flags.emplace_back(std::string(argument), argv[++i]);
        } else {
            flags.emplace_back(std::string(argument), "1");
        }
    }
    if (skipped > 0) log("Ignored {} command-line argument(s) that are not --key value pairs", skipped);
    return flags;
}

void Settings::setFlags(Flags flags) {
    std::lock_guard lock(mutex_);
    // Replaces rather than merges, so earlier flags are dropped. No reload is needed because find
    // reads flags_ directly.
    flags_ = plist::Value::dictionary();
    for (auto& [key, value] : flags) flags_.set(key, plist::Value(std::move(value)));
}

void Settings::setUserSettingsFile(std::filesystem::path path) {
    std::lock_guard lock(mutex_);
    userFile_ = std::move(path);
    // The new file is read on the next lookup.
    loaded_ = false;
}

std::filesystem::path Settings::userSettingsFile() {
    std::lock_guard lock(mutex_);
    return userFile_ ? *userFile_ : defaultUserSettingsFile();
}

void Settings::reload() {
    std::lock_guard lock(mutex_);
    loaded_ = false;
}

void Settings::reset() {
    std::lock_guard lock(mutex_);
    loaded_ = false;
    userFile_.reset();
    // info_ and user_ stay in memory until the next lookup reads them again.
    flags_ = plist::Value::dictionary();
}

bool Settings::isSecret(std::string_view key) {
    // These keys count as secret even though their names lack the words containsWordKey looks for.
    // std::less<> lets count take a string_view without building a string.
    static const std::set<std::string, std::less<>> named = {setting::kPartner, setting::kSeller,
                                                             setting::kWeChatAppId, setting::kQQAppId};
    return named.count(key) > 0 || containsWordKey(key);
}

std::string Settings::summary() {
    std::lock_guard lock(mutex_);
    loadIfNeeded();
    std::set<std::string, std::less<>> keys;
    for (const plist::Value* layer : {&flags_, &user_, &info_}) {
        // The set gathers the keys of every layer, sorted and with duplicates removed.
        for (const auto& entry : layer->dictionaryValue()) keys.insert(entry.first);
    }
    std::string text;
    for (const auto& key : keys) {
        // Unexpanded, so a ${Key} reference cannot pull a secret into the text.
        std::string value = find(key)->textValue();
        // For a secret, the text shows only whether its value is empty.
        text += key + " = " + (isSecret(key) ? (value.empty() ? "(empty)" : "(set, hidden)") : value) + "\n";
    }
    return text;
}

}  // namespace base
