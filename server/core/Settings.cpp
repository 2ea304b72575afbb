#include "server/core/Settings.h"

namespace server {

// set overwrites any earlier value of the key; value copies the stored text out under the lock, or
// returns the fallback for an unknown key.
void Settings::set(std::string key, std::string value) {
    std::lock_guard lock(mutex_);
    values_[std::move(key)] = std::move(value);
}

std::string Settings::value(std::string_view key, std::string_view fallback) const {
    std::lock_guard lock(mutex_);
    auto found = values_.find(key);
    return found == values_.end() ? std::string(fallback) : found->second;
}

}  // namespace server
