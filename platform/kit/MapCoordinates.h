#pragma once
// Places on the earth for the map view: a coordinate in degrees, a span of
// degrees, and a region (a span around a centre).

#include <cmath>

namespace kit {

struct Coordinate2D {
    double latitude = 0;   // degrees north, -90..90
    double longitude = 0;  // degrees east, -180..180

    friend bool operator==(const Coordinate2D&, const Coordinate2D&) = default;
    bool isValid() const {
        return std::isfinite(latitude) && std::isfinite(longitude) && latitude >= -90 && latitude <= 90 &&
               longitude >= -180 && longitude <= 180;
    }
};

struct CoordinateSpan {
    double latitudeDelta = 0;   // degrees from the south edge to the north edge
    double longitudeDelta = 0;  // degrees from the west edge to the east edge

    friend bool operator==(const CoordinateSpan&, const CoordinateSpan&) = default;
    bool isValid() const {
        return std::isfinite(latitudeDelta) && std::isfinite(longitudeDelta) && latitudeDelta >= 0 &&
               longitudeDelta >= 0;
    }
};

struct CoordinateRegion {
    Coordinate2D center;
    CoordinateSpan span;

    friend bool operator==(const CoordinateRegion&, const CoordinateRegion&) = default;
    bool isValid() const { return center.isValid() && span.isValid(); }
};

}  // namespace kit
