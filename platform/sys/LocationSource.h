#pragma once
// Where the device is: a fixed position from the "FixedLatitude" and
// "FixedLongitude" settings, or one that tests drive with setPosition().
// Watchers hear positions later on the main queue. "LocationDenied" (or
// setAuthorized(false)) refuses them with an error text.

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace sys {

struct Coordinate {
    double latitude = 0;
    double longitude = 0;
    bool operator==(const Coordinate&) const = default;
};

class LocationSource {
  public:
    using Listener = std::function<void(const std::optional<Coordinate>&, const std::string& error)>;

    static LocationSource& shared();

    bool isAuthorized() const;
    void setAuthorized(std::optional<bool> authorized) { authorized_ = authorized; }

    // The listener hears the current position (or the refusal), then every change.
    void startUpdating(const void* owner, Listener listener);
    void stopUpdating(const void* owner);
    bool isUpdating(const void* owner) const { return listeners_.count(owner) > 0; }

    std::optional<Coordinate> position() const;
    void setPosition(Coordinate position);

    void reset();

  private:
    LocationSource() = default;
    void tell(const void* owner);

    std::optional<bool> authorized_;
    std::optional<Coordinate> driven_;
    std::map<const void*, Listener> listeners_;
};

}  // namespace sys
