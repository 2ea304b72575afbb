#pragma once
// A place shown on a map view: a coordinate with an optional title and
// subtitle (the callout's lines). Applications derive from it to carry
// their own data. The map holds its annotations by shared pointer; an
// annotation knows nothing of the maps that show it, so a moved coordinate
// shows once the map next places its views (remove and add it to move it at once).

#include <string>

#include "kit/MapCoordinates.h"

namespace kit {

class MapAnnotation {
  public:
    MapAnnotation() = default;
    explicit MapAnnotation(Coordinate2D coordinate, std::string title = {}, std::string subtitle = {})
        : coordinate_(coordinate), title_(std::move(title)), subtitle_(std::move(subtitle)) {}
    virtual ~MapAnnotation() = default;

    const Coordinate2D& coordinate() const { return coordinate_; }
    void setCoordinate(const Coordinate2D& coordinate) { coordinate_ = coordinate; }
    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    const std::string& subtitle() const { return subtitle_; }
    void setSubtitle(std::string subtitle) { subtitle_ = std::move(subtitle); }

  private:
    Coordinate2D coordinate_;
    std::string title_;
    std::string subtitle_;
};

}  // namespace kit
