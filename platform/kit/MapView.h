#pragma once
// A map: a region of the earth drawn on a plain grid of latitude and
// longitude lines (no tiles), with annotation views placed on it by the
// spherical Mercator projection.
//
// The region set is widened to the view's aspect (regionThatFits), so
// region() may answer a larger span than was set. A finger drag moves the
// region, a pinch zooms about the fingers; the delegate hears
// regionWillChange/regionDidChange around every change. A tap on an
// annotation view selects its annotation and opens the callout (when the
// view can show one and the annotation has a title); a tap elsewhere
// deselects. Views exist for the annotations in sight (and the selected
// one); the delegate makes them in viewForAnnotation, reusing views from
// dequeueReusableAnnotationView, or answers null for the map's own pin.
//
// While showsUserLocation is on, the map listens to its location provider
// and shows the position as a blue dot (the userLocation annotation).

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/MapCoordinates.h"
#include "kit/MapProjection.h"
#include "kit/View.h"

namespace base {
class Timer;
}

namespace kit {

class Control;
class GestureRecognizer;
class MapAnnotation;
class MapAnnotationView;
class MapCalloutView;
class MapLocationProvider;
class MapUserLocation;
class MapView;
class MapGestureRules;
class PanGestureRecognizer;
class PinchGestureRecognizer;
class TapGestureRecognizer;

class MapViewDelegate {
  public:
    virtual ~MapViewDelegate() = default;
    // Null: the map shows its own view (a pin, or the blue dot for the user).
    virtual std::shared_ptr<MapAnnotationView> viewForAnnotation(
        MapView& map, const std::shared_ptr<MapAnnotation>& annotation) {
        return nullptr;
    }
    virtual void didSelectAnnotationView(MapView& map, MapAnnotationView& view) {}
    virtual void didDeselectAnnotationView(MapView& map, MapAnnotationView& view) {}
    // The callout's accessory, when it is a control, was tapped.
    virtual void calloutAccessoryControlTapped(MapView& map, MapAnnotationView& view, Control& control) {}
    virtual void regionWillChange(MapView& map, bool animated) {}
    virtual void regionDidChange(MapView& map, bool animated) {}
    virtual void didUpdateUserLocation(MapView& map, MapUserLocation& userLocation) {}
    virtual void didFailToLocateUser(MapView& map, const std::string& error) {}
};

class MapView : public View {
  public:
    // Seconds an animated region change takes.
    static constexpr double regionAnimationDuration = 0.3;
    // Annotation views are kept this far outside the bounds.
    static constexpr double offscreenMargin = 64;

    explicit MapView(const gfx::Rect& frame = {});
    ~MapView() override;

    std::shared_ptr<MapViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<MapViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // The region shown. An invalid region (a coordinate out of range, a
    // negative or infinite span) is ignored.
    CoordinateRegion region() const;
    void setRegion(const CoordinateRegion& region, bool animated = false);
    Coordinate2D centerCoordinate() const { return region().center; }
    // Keeps the span.
    void setCenterCoordinate(const Coordinate2D& center, bool animated = false);
    // `region` widened to this view's aspect, around the same centre.
    CoordinateRegion regionThatFits(const CoordinateRegion& region) const;

    bool isZoomEnabled() const { return zoomEnabled_; }
    void setZoomEnabled(bool enabled);
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled);

    // A null view means this view's window, as with View::convertPoint.
    gfx::Point convertCoordinateToPoint(const Coordinate2D& coordinate, const View* toView) const;
    Coordinate2D convertPointToCoordinate(gfx::Point point, const View* fromView) const;

    // Annotations, in the order added (the user location among them once located).
    const std::vector<std::shared_ptr<MapAnnotation>>& annotations() const { return annotations_; }
    // Adding one that is already there does nothing.
    void addAnnotation(const std::shared_ptr<MapAnnotation>& annotation);
    void addAnnotations(const std::vector<std::shared_ptr<MapAnnotation>>& annotations);
    void removeAnnotation(const MapAnnotation* annotation);
    void removeAnnotations(const std::vector<std::shared_ptr<MapAnnotation>>& annotations);
    // The view shown for the annotation; null while it is out of sight.
    std::shared_ptr<MapAnnotationView> viewForAnnotation(const MapAnnotation* annotation) const;
    // A view that left with its annotation, ready for another one; null when none waits.
    std::shared_ptr<MapAnnotationView> dequeueReusableAnnotationView(const std::string& reuseIdentifier);

    // One annotation at a time is selected.
    std::vector<std::shared_ptr<MapAnnotation>> selectedAnnotations() const;
    void selectAnnotation(const std::shared_ptr<MapAnnotation>& annotation, bool animated);
    void deselectAnnotation(const MapAnnotation* annotation, bool animated);
    // The open callout, or null.
    MapCalloutView* calloutView() const;

    // Listens to the provider while on; needs a provider to show anything.
    bool showsUserLocation() const { return showsUserLocation_; }
    void setShowsUserLocation(bool shows);
    void setLocationProvider(std::shared_ptr<MapLocationProvider> provider);
    const std::shared_ptr<MapUserLocation>& userLocation() const { return userLocation_; }
    // The user's position is known and inside the region shown.
    bool isUserLocationVisible() const;

    void layoutSubviews() override;
    void draw(gfx::Context& context) override;

  protected:
    void didMoveToSuperview() override;

  private:
    friend class MapGestureRules;

    const MapProjection& projection() const;
    void applyProjection(const MapProjection& projection);
    void stopRegionAnimation();
    void stepRegionAnimation();
    void installRecognizers();
    void handleTap(TapGestureRecognizer& tap);
    void handlePan(PanGestureRecognizer& pan);
    void handlePinch(PinchGestureRecognizer& pinch);
    bool isOwnRecognizer(const GestureRecognizer& recognizer) const;
    void accessoryTapped(Control& control);
    void tellRegionWillChange(bool animated);
    void tellRegionDidChange(bool animated);

    // Annotation views.
    void updateAnnotationViews();
    std::shared_ptr<MapAnnotationView> makeView(const std::shared_ptr<MapAnnotation>& annotation);
    void enqueue(const std::shared_ptr<MapAnnotationView>& view);
    void placeView(MapAnnotationView& view) const;
    MapAnnotationView* annotationViewAt(gfx::Point point) const;
    bool isInSight(const MapAnnotation& annotation) const;

    // Callout.
    void showCallout(MapAnnotationView& view);
    void hideCallout();
    void placeCallout();

    // User location.
    void startLocating();
    void stopLocating();
    void heardLocation(const std::optional<Coordinate2D>& position, const std::string& error);

    void drawGrid(gfx::Context& context) const;

    std::weak_ptr<MapViewDelegate> delegate_;
    CoordinateRegion region_;
    mutable MapProjection projection_;
    bool zoomEnabled_ = true;
    bool scrollEnabled_ = true;

    struct RegionAnimation {
        MapProjection from;
        MapProjection to;
        double start = 0;
        std::shared_ptr<base::Timer> ticker;
    };
    std::unique_ptr<RegionAnimation> animation_;
    MapProjection gestureStart_;
    gfx::Point pinchAnchor_;

    std::vector<std::shared_ptr<MapAnnotation>> annotations_;
    std::map<const MapAnnotation*, std::shared_ptr<MapAnnotationView>> views_;
    std::map<std::string, std::vector<std::shared_ptr<MapAnnotationView>>> reuseQueue_;
    std::shared_ptr<MapAnnotation> selected_;
    std::shared_ptr<MapCalloutView> callout_;

    bool showsUserLocation_ = false;
    std::shared_ptr<MapLocationProvider> locationProvider_;
    std::shared_ptr<MapUserLocation> userLocation_;
    bool locating_ = false;

    std::shared_ptr<MapGestureRules> gestureRules_;
    std::shared_ptr<TapGestureRecognizer> tap_;
    std::shared_ptr<PanGestureRecognizer> pan_;
    std::shared_ptr<PinchGestureRecognizer> pinch_;
};

}  // namespace kit
