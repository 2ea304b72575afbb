#include "social/SocialTapWaits.h"

TamvoTapWait& SocialTapWaits::of(const std::string& key) {
    auto& wait = waits_[key];
    if (!wait) wait = std::make_unique<TamvoTapWait>();
    return *wait;
}
