#pragma once
// The annotation a map view keeps for the device's own position while it
// shows the user's location; it joins the map's annotations with the first
// position heard.

#include <optional>

#include "kit/MapAnnotation.h"

namespace kit {

class MapUserLocation : public MapAnnotation {
  public:
    static constexpr const char* defaultTitle = "当前位置";

    MapUserLocation() { setTitle(defaultTitle); }

    // True while the map listens to its location source.
    bool isUpdating() const { return updating_; }
    void setUpdating(bool updating) { updating_ = updating; }
    // The last position heard, none before the first.
    const std::optional<Coordinate2D>& location() const { return location_; }
    void setLocation(std::optional<Coordinate2D> location) {
        location_ = location;
        if (location) setCoordinate(*location);
    }

  private:
    bool updating_ = false;
    std::optional<Coordinate2D> location_;
};

}  // namespace kit
