/*
 * Supplies authorisation and a position to listeners keyed by owner. A position set in code wins
 * over the settings. Answers are always delivered later on the main queue and are checked against
 * the listeners again at delivery time.
 */
#include "sys/LocationSource.h"

#include "base/RunLoop.h"
#include "base/Settings.h"

namespace sys {

namespace {
constexpr const char* kDeniedMessage = "定位服务未开启";
constexpr const char* kUnknownMessage = "无法获取当前位置";
}  // namespace

LocationSource& LocationSource::shared() {
    static LocationSource source;
    return source;
}

bool LocationSource::isAuthorized() const {
    if (authorized_) return *authorized_;
    // Without an override, only the LocationDenied setting takes authorisation away.
    return !base::Settings::shared().boolValue("LocationDenied");
}

std::optional<Coordinate> LocationSource::position() const {
    if (driven_) return driven_;
    auto& settings = base::Settings::shared();
    if (!settings.has("FixedLatitude") || !settings.has("FixedLongitude")) return std::nullopt;
    try {
        // Both settings must parse and lie within ±90 and ±180; "91", or text that stod rejects,
        // gives nullopt.
        const double latitude = std::stod(settings.string("FixedLatitude"));
        const double longitude = std::stod(settings.string("FixedLongitude"));
        if (latitude < -90 || latitude > 90 || longitude < -180 || longitude > 180) return std::nullopt;
        return Coordinate{latitude, longitude};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void LocationSource::startUpdating(const void* owner, Listener listener) {
    // One listener per owner: starting again replaces it, and the new listener hears the current
    // state.
    listeners_[owner] = std::move(listener);
    tell(owner);
}

void LocationSource::stopUpdating(const void* owner) {
    listeners_.erase(owner);
}

void LocationSource::setPosition(Coordinate position) {
    driven_ = position;
    for (const auto& [owner, listener] : listeners_) tell(owner);
}

// Later, and only if the owner still listens then.
void LocationSource::tell(const void* owner) {
    base::mainQueue().async([this, owner] {
        const auto found = listeners_.find(owner);
        if (found == listeners_.end()) return;
        // Copied before the call, so a listener may stop updating, which erases its entry, while
        // it runs. Denial is checked before the position.
        const Listener listener = found->second;
        if (!isAuthorized()) {
            listener(std::nullopt, kDeniedMessage);
        } else if (const auto current = position()) {
            listener(current, "");
        } else {
            listener(std::nullopt, kUnknownMessage);
        }
    });
}

void LocationSource::reset() {
    authorized_.reset();
    driven_.reset();
    listeners_.clear();
}

}  // namespace sys
