/*
 * Shows a Mercator grid with annotation views and a callout on top. The region lives in region_
 * together with a projection cached for the current bounds size, and every change, whether from
 * setRegion, the animation timer, pan or pinch, goes through applyProjection, which repositions
 * annotation views and the callout and redraws. Annotation views are made through the delegate
 * only for annotations in sight or selected, and go back to a reuse queue keyed by identifier when
 * they leave. At most one annotation is selected, and the callout follows its view. A location
 * provider feeds heardLocation, which adds the user-location annotation with the first valid
 * position.
 */
#include "kit/MapView.h"

#include <algorithm>
#include <cmath>

#include "base/RunLoop.h"
#include "gfx/Context.h"
#include "kit/Control.h"
#include "kit/GestureRecognizer.h"
#include "kit/MapAnnotation.h"
#include "kit/MapAnnotationView.h"
#include "kit/MapCalloutView.h"
#include "kit/MapLocationProvider.h"
#include "kit/MapUserLocation.h"
#include "kit/MapUserLocationView.h"
#include "kit/PanGestureRecognizer.h"
#include "kit/PinchGestureRecognizer.h"
#include "kit/TapGestureRecognizer.h"

namespace kit {

namespace {

// Animation steps run on a repeating timer about 60 times a second.
constexpr double animationTick = 1.0 / 60;
constexpr double calloutEdgeMargin = 4;
// Grid lines about this far apart.
constexpr double gridSpacing = 60;
const gfx::Color landColor = gfx::Color::rgb255(240, 238, 228);
const gfx::Color beyondColor = gfx::Color::rgb255(214, 226, 236);
const gfx::Color minorLineColor = gfx::Color::rgb255(220, 216, 202);
const gfx::Color majorLineColor = gfx::Color::rgb255(196, 190, 172);

// Cubic ease: slow at both ends, half way at the midpoint; 0.25 gives 0.0625 and 0.75 gives
// 0.9375.
double easeInOut(double p) {
    return p < 0.5 ? 4 * p * p * p : 1 - std::pow(-2 * p + 2, 3) / 2;
}

// 1, 2 or 5 times a power of ten, at least `degrees`.
double niceStep(double degrees) {
    // Example: 0.37 gives a power of 0.1; 0.1 and 0.2 fall short, so 0.5 is returned.
    const double power = std::pow(10.0, std::floor(std::log10(degrees)));
    for (double factor : {1.0, 2.0, 5.0, 10.0}) {
        if (factor * power >= degrees) return factor * power;
    }
    return 10 * power;
}

bool isMultiple(double value, double step) {
    const double ratio = value / step;
    // A tolerance rather than exact division, since line positions build up by repeated addition
    // of the step and pick up rounding error.
    return std::abs(ratio - std::round(ratio)) < 1e-6;
}

}  // namespace

// The map's say over gestures: its tap runs beside the recognizers others
// put on annotation views, so a pin's own tap still selects the pin.
class MapGestureRules : public GestureRecognizerDelegate {
  public:
    // Weak, so the rules object held by the map does not keep the map alive.
    std::weak_ptr<View> owner;

    bool shouldRecognizeSimultaneously(GestureRecognizer& recognizer, GestureRecognizer& other) override {
        auto map = std::static_pointer_cast<MapView>(owner.lock());
        if (!map) return false;
        // True only when one recognizer of the pair is the map's tap and the pair is not made up
        // of the map's own recognizers alone.
        const bool mapTap = &recognizer == map->tap_.get() || &other == map->tap_.get();
        return mapTap && !(map->isOwnRecognizer(recognizer) && map->isOwnRecognizer(other));
    }
};

MapView::MapView(const gfx::Rect& frame) : View(frame) {
    setClipsToBounds(true);
    setBackgroundColor(landColor);
    // The starting region covers the whole world: 360° across and 170°, about twice
    // maximumLatitude, down.
    region_ = {{0, 0}, {170, 360}};
    userLocation_ = std::make_shared<MapUserLocation>();
}

MapView::~MapView() {
    // Stops the ticker and the location updates so neither calls back after the map is gone.
    if (animation_ && animation_->ticker) animation_->ticker->invalidate();
    if (locating_ && locationProvider_) locationProvider_->stopUpdating(this);
}

// Region ----------------------------------------------------------------------

const MapProjection& MapView::projection() const {
    // Rebuilt from region_ whenever the bounds size changes, so a resize keeps the region
    // (refitted to the new aspect) rather than the scale.
    if (projection_.viewSize() != bounds().size) projection_ = MapProjection(region_, bounds().size);
    return projection_;
}

CoordinateRegion MapView::region() const {
    return projection().region();
}

CoordinateRegion MapView::regionThatFits(const CoordinateRegion& region) const {
    return MapProjection::regionThatFits(region, bounds().size);
}

void MapView::setRegion(const CoordinateRegion& region, bool animated) {
    // An invalid region is ignored, leaving the map unchanged.
    if (!region.isValid()) return;
    const MapProjection target(region, bounds().size);
    // A running animation is cut short first; its delegate gets regionDidChange before the new
    // change's regionWillChange.
    stopRegionAnimation();
    std::weak_ptr<View> weak = weak_from_this();
    // Animating needs a weak pointer for the timer, so a map not held by a shared pointer changes
    // at once, as does an empty old or new projection.
    const bool canAnimate =
        animated && areAnimationsEnabled() && !weak.expired() && !target.isEmpty() && !projection().isEmpty();
    if (!canAnimate) {
        tellRegionWillChange(false);
        applyProjection(target);
        tellRegionDidChange(false);
        return;
    }
    tellRegionWillChange(true);
    animation_ = std::make_unique<RegionAnimation>();
    animation_->from = projection();
    animation_->to = target;
    animation_->start = base::RunLoop::main().now();
    // The timer holds only a weak pointer, so ticks after the map is destroyed do nothing.
    animation_->ticker = base::Timer::schedule(animationTick, true, [weak](base::Timer&) {
        if (auto self = std::static_pointer_cast<MapView>(weak.lock())) self->stepRegionAnimation();
    });
}

void MapView::setCenterCoordinate(const Coordinate2D& center, bool animated) {
    // Keeps the current span; setRegion refits it to the view's aspect.
    setRegion({center, region().span}, animated);
}

void MapView::stepRegionAnimation() {
    if (!animation_) return;
    // Progress is linear in time and eased before interpolating.
    const double progress = (base::RunLoop::main().now() - animation_->start) / regionAnimationDuration;
    if (progress < 1) {
        applyProjection(MapProjection::interpolated(animation_->from, animation_->to, easeInOut(progress)));
        return;
    }
    // The target is copied before animation_, which owns it, is reset.
    const MapProjection target = animation_->to;
    animation_->ticker->invalidate();
    animation_.reset();
    applyProjection(target);
    tellRegionDidChange(true);
}

// A region change cut short ends where it got to.
void MapView::stopRegionAnimation() {
    if (!animation_) return;
    animation_->ticker->invalidate();
    animation_.reset();
    tellRegionDidChange(true);
}

void MapView::applyProjection(const MapProjection& projection) {
    projection_ = projection;
    // region_ follows each applied projection, so a later resize rebuilds from the latest region.
    region_ = projection.region();
    updateAnnotationViews();
    placeCallout();
    setNeedsDisplay();
}

void MapView::tellRegionWillChange(bool animated) {
    if (auto d = delegate()) d->regionWillChange(*this, animated);
}

void MapView::tellRegionDidChange(bool animated) {
    if (auto d = delegate()) d->regionDidChange(*this, animated);
}

gfx::Point MapView::convertCoordinateToPoint(const Coordinate2D& coordinate, const View* toView) const {
    return convertPoint(projection().pointForCoordinate(coordinate), toView);
}

Coordinate2D MapView::convertPointToCoordinate(gfx::Point point, const View* fromView) const {
    return projection().coordinateForPoint(convertPointFrom(point, fromView));
}

// Gestures --------------------------------------------------------------------

void MapView::setZoomEnabled(bool enabled) {
    zoomEnabled_ = enabled;
    if (pinch_) pinch_->setEnabled(enabled);
}

void MapView::setScrollEnabled(bool enabled) {
    scrollEnabled_ = enabled;
    if (pan_) pan_->setEnabled(enabled);
}

void MapView::didMoveToSuperview() {
    // A null tap_ marks recognizers not yet installed; if the map has no shared owner yet,
    // installRecognizers returns early and the next move retries.
    if (!tap_) installRecognizers();
}

void MapView::installRecognizers() {
    auto self = std::static_pointer_cast<MapView>(sharedSelf());
    if (!self) return;
    gestureRules_ = std::make_shared<MapGestureRules>();
    gestureRules_->owner = self;

    tap_ = std::make_shared<TapGestureRecognizer>();
    tap_->addTarget(self, &MapView::handleTap);
    tap_->setDelegate(gestureRules_);
    // The tap lets touches through to subviews, so pins and callout controls still receive them.
    tap_->setCancelsTouchesInView(false);
    addGestureRecognizer(tap_);

    pan_ = std::make_shared<PanGestureRecognizer>();
    // One finger only, so two-finger gestures are left to the pinch.
    pan_->setMaximumNumberOfTouches(1);
    pan_->addTarget(self, &MapView::handlePan);
    pan_->setDelegate(gestureRules_);
    pan_->setEnabled(scrollEnabled_);
    addGestureRecognizer(pan_);

    pinch_ = std::make_shared<PinchGestureRecognizer>();
    pinch_->addTarget(self, &MapView::handlePinch);
    pinch_->setDelegate(gestureRules_);
    pinch_->setEnabled(zoomEnabled_);
    addGestureRecognizer(pinch_);
}

bool MapView::isOwnRecognizer(const GestureRecognizer& recognizer) const {
    return &recognizer == tap_.get() || &recognizer == pan_.get() || &recognizer == pinch_.get();
}

void MapView::handleTap(TapGestureRecognizer& tap) {
    if (tap.state() != GestureState::Ended) return;
    const gfx::Point point = tap.locationInView(this);
    // Taps on the callout are left to its contents.
    if (auto* callout = calloutView(); callout && callout->frame().contains(point)) return;
    if (MapAnnotationView* view = annotationViewAt(point)) {
        // Tapping the pin already selected keeps it selected.
        if (view->annotation() != selected_) selectAnnotation(view->annotation(), true);
        return;
    }
    // A tap on empty map clears the selection.
    if (selected_) deselectAnnotation(selected_.get(), true);
}

void MapView::handlePan(PanGestureRecognizer& pan) {
    switch (pan.state()) {
        case GestureState::Began:
            stopRegionAnimation();
            // Every later step moves this snapshot by the total translation, so small steps don't
            // accumulate rounding.
            gestureStart_ = projection();
            tellRegionWillChange(false);
            [[fallthrough]];
        case GestureState::Changed:
            applyProjection(gestureStart_.movedBy(pan.translationInView(this)));
            break;
        case GestureState::Ended:
        case GestureState::Cancelled:
            applyProjection(gestureStart_.movedBy(pan.translationInView(this)));
            tellRegionDidChange(false);
            break;
        default:
            break;
    }
}

void MapView::handlePinch(PinchGestureRecognizer& pinch) {
    switch (pinch.state()) {
        case GestureState::Began:
            stopRegionAnimation();
            gestureStart_ = projection();
            // The anchor is fixed where the pinch began, so the place under the fingers then stays
            // put.
            pinchAnchor_ = pinch.locationInView(this);
            tellRegionWillChange(false);
            [[fallthrough]];
        case GestureState::Changed:
            applyProjection(gestureStart_.zoomedBy(pinch.scale(), pinchAnchor_));
            break;
        case GestureState::Ended:
        case GestureState::Cancelled:
            applyProjection(gestureStart_.zoomedBy(pinch.scale(), pinchAnchor_));
            tellRegionDidChange(false);
            break;
        default:
            break;
    }
}

// Annotations -----------------------------------------------------------------

void MapView::addAnnotation(const std::shared_ptr<MapAnnotation>& annotation) {
    addAnnotations({annotation});
}

void MapView::addAnnotations(const std::vector<std::shared_ptr<MapAnnotation>>& annotations) {
    for (const auto& annotation : annotations) {
        // Null annotations and ones already on the map, compared by pointer, are skipped.
        if (!annotation ||
            std::find(annotations_.begin(), annotations_.end(), annotation) != annotations_.end())
            continue;
        annotations_.push_back(annotation);
    }
    // Views are made once, after all annotations are added.
    updateAnnotationViews();
}

void MapView::removeAnnotation(const MapAnnotation* annotation) {
    const auto it = std::find_if(annotations_.begin(), annotations_.end(),
                                 [&](const auto& a) { return a.get() == annotation; });
    if (it == annotations_.end()) return;
    // The copy keeps the annotation alive while the delegate hears its deselection.
    auto keep = *it;
    if (selected_ == keep) deselectAnnotation(annotation, false);
    // The delegate heard the deselection and may have changed the list.
    if (const auto still = std::find(annotations_.begin(), annotations_.end(), keep);
        still != annotations_.end())
        annotations_.erase(still);
    // Views are keyed by the annotation's address, so the view is found even if the delegate
    // changed the list.
    if (const auto view = views_.find(annotation); view != views_.end()) {
        auto leaving = view->second;
        views_.erase(view);
        enqueue(leaving);
    }
}

void MapView::removeAnnotations(const std::vector<std::shared_ptr<MapAnnotation>>& annotations) {
    for (const auto& annotation : annotations) removeAnnotation(annotation.get());
}

std::shared_ptr<MapAnnotationView> MapView::viewForAnnotation(const MapAnnotation* annotation) const {
    const auto it = views_.find(annotation);
    return it == views_.end() ? nullptr : it->second;
}

std::shared_ptr<MapAnnotationView> MapView::dequeueReusableAnnotationView(
    const std::string& reuseIdentifier) {
    const auto it = reuseQueue_.find(reuseIdentifier);
    // Nothing queued gives null, and the caller makes a new view.
    if (it == reuseQueue_.end() || it->second.empty()) return nullptr;
    auto view = it->second.back();
    it->second.pop_back();
    view->prepareForReuse();
    return view;
}

bool MapView::isInSight(const MapAnnotation& annotation) const {
    if (projection().isEmpty()) return false;
    const gfx::Point point = projection().pointForCoordinate(annotation.coordinate());
    // The margin keeps views for places just off screen, so pins reaching into the edge still
    // show.
    return bounds().inset(-offscreenMargin, -offscreenMargin).contains(point);
}

// Views for the annotations in sight (and the selected one); views of the
// others go back to the reuse queue.
void MapView::updateAnnotationViews() {
    // The delegate may add or remove annotations while it makes a view.
    const auto annotations = annotations_;
    for (const auto& annotation : annotations) {
        // Annotations removed by the delegate during this pass are skipped.
        if (std::find(annotations_.begin(), annotations_.end(), annotation) == annotations_.end()) continue;
        const auto it = views_.find(annotation.get());
        // The selected annotation keeps its view even off screen, so its selection and callout
        // survive.
        const bool wanted = annotation == selected_ || isInSight(*annotation);
        if (!wanted) {
            if (it != views_.end()) {
                auto leaving = it->second;
                views_.erase(it);
                enqueue(leaving);
            }
            continue;
        }
        if (it != views_.end()) {
            placeView(*it->second);
            continue;
        }
        auto view = makeView(annotation);
        // If a nested update already gave this annotation a view, the newly made one is dropped.
        if (!view || views_.count(annotation.get())) continue;
        views_[annotation.get()] = view;
        if (calloutView()) {
            // New views go under the callout so it stays on top.
            insertSubviewBelow(view, callout_.get());
        } else {
            addSubview(view);
        }
        placeView(*view);
    }
}

std::shared_ptr<MapAnnotationView> MapView::makeView(const std::shared_ptr<MapAnnotation>& annotation) {
    std::shared_ptr<MapAnnotationView> view;
    if (auto d = delegate()) view = d->viewForAnnotation(*this, annotation);
    if (!view) {
        // Without a delegate view, the user's location gets the dot and others a pin that shows
        // callouts.
        if (annotation == userLocation_) {
            view = std::make_shared<MapUserLocationView>(annotation);
        } else {
            view = std::make_shared<MapAnnotationView>(annotation);
            view->setCanShowCallout(true);
        }
    }
    // A dequeued view arrives with no annotation, since enqueue clears it.
    if (view->annotation() != annotation) view->setAnnotation(annotation);
    return view;
}

void MapView::enqueue(const std::shared_ptr<MapAnnotationView>& view) {
    view->removeFromSuperview();
    view->setSelected(false, false);
    // It no longer keeps its annotation alive; the next user sets its own.
    view->setAnnotation(nullptr);
    // Views without an identifier are dropped rather than queued.
    if (!view->reuseIdentifier().empty()) reuseQueue_[view->reuseIdentifier()].push_back(view);
}

void MapView::placeView(MapAnnotationView& view) const {
    if (!view.annotation()) return;
    // Places the view's centre at the coordinate's view point plus its placement offset.
    view.setCenter(projection().pointForCoordinate(view.annotation()->coordinate()) + view.placementOffset());
}

MapAnnotationView* MapView::annotationViewAt(gfx::Point point) const {
    // Front-most first, in reverse drawing order, skipping hidden views and views not tracked for
    // a current annotation.
    for (auto it = subviews().rbegin(); it != subviews().rend(); ++it) {
        auto* view = dynamic_cast<MapAnnotationView*>(it->get());
        if (!view || view->isHidden() || !view->annotation()) continue;
        if (views_.count(view->annotation().get()) && view->frame().contains(point)) return view;
    }
    return nullptr;
}

// Selection -------------------------------------------------------------------

std::vector<std::shared_ptr<MapAnnotation>> MapView::selectedAnnotations() const {
    // Selection holds at most one annotation.
    if (!selected_) return {};
    return {selected_};
}

void MapView::selectAnnotation(const std::shared_ptr<MapAnnotation>& annotation, bool animated) {
    if (!annotation || annotation == selected_) return;
    // Only annotations on the map can be selected.
    if (std::find(annotations_.begin(), annotations_.end(), annotation) == annotations_.end()) return;
    // The delegate hears the old deselection before the new selection.
    if (selected_) deselectAnnotation(selected_.get(), animated);
    selected_ = annotation;
    // Updating first gives the selected annotation a view even if it is off screen.
    updateAnnotationViews();
    auto view = viewForAnnotation(annotation.get());
    // No view or a disabled one undoes the selection; the second update returns an off-screen view
    // to the queue.
    if (!view || !view->isEnabled()) {
        selected_.reset();
        updateAnnotationViews();
        return;
    }
    view->setSelected(true, animated);
    // The view is raised above the other pins but kept below a shown callout.
    if (calloutView()) {
        insertSubviewBelow(view, callout_.get());
    } else {
        bringSubviewToFront(view.get());
    }
    // A callout needs a view that allows one and a non-empty title.
    if (view->canShowCallout() && !annotation->title().empty()) showCallout(*view);
    if (auto d = delegate()) d->didSelectAnnotationView(*this, *view);
}

void MapView::deselectAnnotation(const MapAnnotation* annotation, bool animated) {
    // Only the currently selected annotation can be deselected.
    if (!selected_ || selected_.get() != annotation) return;
    auto keep = selected_;
    selected_.reset();
    // The callout is gone before the delegate hears of the deselection.
    hideCallout();
    if (auto view = viewForAnnotation(annotation)) {
        view->setSelected(false, animated);
        if (auto d = delegate()) d->didDeselectAnnotationView(*this, *view);
    }
    // An off-screen view that was kept only for the selection goes back to the queue.
    updateAnnotationViews();
}

// Callout ---------------------------------------------------------------------

MapCalloutView* MapView::calloutView() const {
    // The callout counts as shown only while it is this map's subview.
    return callout_ && callout_->superview() == this ? callout_.get() : nullptr;
}

void MapView::showCallout(MapAnnotationView& view) {
    if (!callout_) callout_ = std::make_shared<MapCalloutView>();
    const auto& accessory = view.rightCalloutAccessoryView();
    if (auto* control = dynamic_cast<Control*>(accessory.get())) {
        if (auto self = std::static_pointer_cast<MapView>(sharedSelf())) {
            // Once per control, however often its callout opens.
            control->removeTarget(this, ControlEventTouchUpInside);
            control->addTarget(self, &MapView::accessoryTapped, ControlEventTouchUpInside);
        }
    }
    // The bubble may be as wide as the map less a margin on each side.
    callout_->configure(view.annotation()->title(), view.annotation()->subtitle(), accessory,
                        bounds().size.width - 2 * calloutEdgeMargin);
    addSubview(callout_);
    placeCallout();
}

void MapView::hideCallout() {
    if (callout_) callout_->removeFromSuperview();
}

void MapView::placeCallout() {
    auto* callout = calloutView();
    if (!callout || !selected_) return;
    auto view = viewForAnnotation(selected_.get());
    if (!view) return;
    const gfx::Rect pin = view->frame();
    // The arrow points at the top middle of the view, moved by its callout offset.
    const gfx::Point tip = gfx::Point{pin.midX(), pin.minY()} + view->calloutOffset();
    const gfx::Size size = callout->bounds().size;
    const double maxX = std::max(calloutEdgeMargin, bounds().size.width - size.width - calloutEdgeMargin);
    // Example: map 320 wide, callout 124 wide, tip at x 20: x would be -42, is clamped to 4, and
    // setArrowX(16) then moves the arrow to 17.
    const double x = std::clamp(tip.x - size.width / 2, calloutEdgeMargin, maxX);
    // The callout's bottom, the arrow's point, sits on the tip.
    callout->setFrame({x, tip.y - size.height, size.width, size.height});
    callout->setArrowX(tip.x - x);
}

void MapView::accessoryTapped(Control& control) {
    if (!selected_) return;
    auto view = viewForAnnotation(selected_.get());
    // Controls of views no longer selected are ignored.
    if (!view || view->rightCalloutAccessoryView().get() != &control) return;
    if (auto d = delegate()) d->calloutAccessoryControlTapped(*this, *view, control);
}

// User location ---------------------------------------------------------------

void MapView::setShowsUserLocation(bool shows) {
    if (shows == showsUserLocation_) return;
    showsUserLocation_ = shows;
    if (shows) {
        startLocating();
    } else {
        stopLocating();
        // Turning it off removes the annotation and forgets the position, so turning it back on
        // waits for a fresh one.
        removeAnnotation(userLocation_.get());
        userLocation_->setLocation(std::nullopt);
    }
}

void MapView::setLocationProvider(std::shared_ptr<MapLocationProvider> provider) {
    // Updates stop with the old provider before it is replaced.
    stopLocating();
    locationProvider_ = std::move(provider);
    if (showsUserLocation_) startLocating();
}

void MapView::startLocating() {
    if (!locationProvider_ || locating_) return;
    std::weak_ptr<View> weak = weak_from_this();
    // A map not held by a shared pointer does not start, and locating_ stays false.
    if (weak.expired()) return;
    locating_ = true;
    userLocation_->setUpdating(true);
    // The map's address is the owner key that stopUpdating later passes back.
    locationProvider_->startUpdating(
        this, [weak](const std::optional<Coordinate2D>& position, const std::string& error) {
            if (auto self = std::static_pointer_cast<MapView>(weak.lock()))
                self->heardLocation(position, error);
        });
}

void MapView::stopLocating() {
    if (!locating_) return;
    locating_ = false;
    userLocation_->setUpdating(false);
    if (locationProvider_) locationProvider_->stopUpdating(this);
}

void MapView::heardLocation(const std::optional<Coordinate2D>& position, const std::string& error) {
    // Positions arriving after updates stopped are dropped.
    if (!locating_) return;
    // A missing or invalid position reaches the delegate as a failure with the provider's error
    // text.
    if (!position || !position->isValid()) {
        if (auto d = delegate()) d->didFailToLocateUser(*this, error);
        return;
    }
    userLocation_->setLocation(*position);
    // The first position adds the annotation; later ones only move its view and the callout.
    if (std::find(annotations_.begin(), annotations_.end(), userLocation_) == annotations_.end()) {
        addAnnotation(userLocation_);
    } else {
        updateAnnotationViews();
        placeCallout();
    }
    if (auto d = delegate()) d->didUpdateUserLocation(*this, *userLocation_);
}

bool MapView::isUserLocationVisible() const {
    const auto& location = userLocation_->location();
    if (!showsUserLocation_ || !location || projection().isEmpty()) return false;
    // Unlike isInSight, this uses the bounds with no margin.
    return bounds().contains(projection().pointForCoordinate(*location));
}

// Layout and drawing ----------------------------------------------------------

void MapView::layoutSubviews() {
    // Refreshes the cached projection for the new bounds.
    projection();
    region_ = projection_.region();
    updateAnnotationViews();
    placeCallout();
}

void MapView::draw(gfx::Context& context) {
    // A view without area draws nothing.
    if (projection().isEmpty()) return;
    drawGrid(context);
}

// Latitude and longitude lines at a round step about gridSpacing apart,
// every fifth line stronger; outside the Mercator square a pale sea.
void MapView::drawGrid(gfx::Context& context) const {
    const MapProjection& p = projection();
    const double width = bounds().size.width, height = bounds().size.height;
    const CoordinateRegion shown = p.region();
    const double degreesPerPoint = shown.span.longitudeDelta / width;
    // Example: 36° across 360 points is 0.1° per point, so about 6° per 60 points, rounded up by
    // niceStep to 10°.
    const double step = niceStep(degreesPerPoint * gridSpacing);
    // A zero or non-finite step, as from an empty span, would never end the loops.
    if (!(step > 0) || !std::isfinite(step)) return;

    // The square's north and south edges in view rows; a north edge below the top means the view
    // shows past the pole.
    const double northEdge = p.pointForCoordinate({MapProjection::maximumLatitude, shown.center.longitude}).y;
    const double southEdge =
        p.pointForCoordinate({-MapProjection::maximumLatitude, shown.center.longitude}).y;
    if (northEdge > 0) context.fillRect({0, 0, width, northEdge}, beyondColor);
    if (southEdge < height) context.fillRect({0, southEdge, width, height - southEdge}, beyondColor);
    // Lines are drawn only between the square's edges.
    const double top = std::max(0.0, northEdge), bottom = std::min(height, southEdge);

    const gfx::StrokeStyle minor{0.5};
    const gfx::StrokeStyle major{1};
    // Longitude is linear across the view: no need to project each line.
    const double west = shown.center.longitude - shown.span.longitudeDelta / 2;
    // Starts at the first multiple of the step east of the west edge.
    for (double lon = std::ceil(west / step) * step; lon <= west + shown.span.longitudeDelta; lon += step) {
        const double x = (lon - west) / degreesPerPoint;
        // Multiples of five steps are the stronger lines.
        const bool strong = isMultiple(lon, step * 5);
        context.strokeLine({x, top}, {x, bottom}, strong ? majorLineColor : minorLineColor,
                           strong ? major : minor);
    }
    // The latitude range comes from the top and bottom rows shown; latitude is not linear down the
    // view, so each line is projected.
    const double north = p.coordinateForPoint({0, top}).latitude;
    const double south = p.coordinateForPoint({0, bottom}).latitude;
    for (double lat = std::ceil(south / step) * step; lat <= north; lat += step) {
        const double y = p.pointForCoordinate({lat, shown.center.longitude}).y;
        const bool strong = isMultiple(lat, step * 5);
        context.strokeLine({0, y}, {width, y}, strong ? majorLineColor : minorLineColor,
                           strong ? major : minor);
    }
}

}  // namespace kit
