#pragma once
// Where a map view hears the device's position from. The system's location
// source lives above this library, so the application hands it in:
//
//     map->setLocationProvider(kit::locationProviderFor(sys::LocationSource::shared()));
//
// Any source with startUpdating(owner, listener) and stopUpdating(owner),
// whose listener gets an optional coordinate (latitude, longitude) and an
// error text, fits. Positions may arrive later; the map checks that it is
// still there and still listening.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kit/MapCoordinates.h"

namespace kit {

class MapLocationProvider {
  public:
    // A position, or none and the reason.
    using Listener =
        std::function<void(const std::optional<Coordinate2D>& position, const std::string& error)>;

    virtual ~MapLocationProvider() = default;
    virtual void startUpdating(const void* owner, Listener listener) = 0;
    virtual void stopUpdating(const void* owner) = 0;
};

template <class Source>
class LocationProviderAdapter : public MapLocationProvider {
  public:
    explicit LocationProviderAdapter(Source& source) : source_(source) {}

    void startUpdating(const void* owner, Listener listener) override {
        source_.startUpdating(
            owner, [listener = std::move(listener)](const auto& position, const std::string& error) {
                if (position) {
                    listener(Coordinate2D{position->latitude, position->longitude}, error);
                } else {
                    listener(std::nullopt, error);
                }
            });
    }
    void stopUpdating(const void* owner) override { source_.stopUpdating(owner); }

  private:
    Source& source_;  // a process-wide source that outlives every map
};

template <class Source>
std::shared_ptr<MapLocationProvider> locationProviderFor(Source& source) {
    return std::make_shared<LocationProviderAdapter<Source>>(source);
}

}  // namespace kit
