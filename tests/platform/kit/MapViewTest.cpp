/*
 * Tests the map view against a Mercator projection worked out by hand and through a headless host:
 * placing pins, converting between points and coordinates, fitting regions to the view's aspect,
 * selection and callouts, drags and pinches, animated region changes, reuse of views by
 * identifier, and a user location fed by a fake location source. Each test starts from a 320 by
 * 400 map placed 20 points down in a key window, showing a 0.1 degree square around Beijing. Its
 * delegate is a Recorder whose event log is cleared once setup has settled. The Recorder logs each
 * delegate call and builds the pin views itself, taking dequeued ones first, so its counts of
 * views made and pin taps show whether views are reused and whether a pin's own gesture runs.
 * Positions reach the map only when a test calls TestLocationSource::tell.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "gfx/Image.h"
#include "host/HeadlessHost.h"
#include "kit/Button.h"
#include "kit/Label.h"
#include "kit/MapAnnotation.h"
#include "kit/MapAnnotationView.h"
#include "kit/MapCalloutView.h"
#include "kit/MapLocationProvider.h"
#include "kit/MapUserLocation.h"
#include "kit/MapUserLocationView.h"
#include "kit/MapView.h"
#include "kit/TapGestureRecognizer.h"
#include "kit/Window.h"
#include "support/TestFixture.h"

namespace {

using gfx::Point;
using kit::Coordinate2D;
using kit::CoordinateRegion;
using kit::MapAnnotation;
using kit::MapAnnotationView;
using kit::MapView;

constexpr double pi = std::numbers::pi;
// screen() adds this to turn map points into the window points the host taps and drags at.
constexpr double mapTop = 20;  // the map's place in the window
// A square span of 0.1 degrees; the map grows one side of it to match its 320 by 400 aspect.
const CoordinateRegion beijing{{39.9, 116.4}, {0.1, 0.1}};

// Mercator by hand: the map's projection must agree with these.
double mercatorY(double latitude) {
    // ln(tan(π/4 + φ/2)), where latitude·π/360 is φ/2 in radians; at latitude 0 this is
    // ln(tan(π/4)) = ln 1 = 0.
    return std::log(std::tan(pi / 4 + latitude * pi / 360));
}
// The longitude span in radians divided by the projected height between the top and bottom edges;
// a region fits a view without distortion when this equals the view's width over height, for
// example 320/400 = 0.8.
double worldWidthOverHeight(const CoordinateRegion& r) {
    const double height = mercatorY(r.center.latitude + r.span.latitudeDelta / 2) -
                          mercatorY(r.center.latitude - r.span.latitudeDelta / 2);
    return (r.span.longitudeDelta * pi / 180) / height;
}

// Compares each axis on its own, within 1e-6 points unless a tolerance is given.
void expectNear(Point actual, Point expected, double tolerance = 1e-6) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// Records what the map tells its delegate, and makes pin views with a
// reuse identifier, a callout accessory and a tap of their own (as the
// store screen puts on its pins).
class Recorder : public kit::MapViewDelegate {
  public:
    // Delegate calls in the order they arrived, as text such as "select <title>".
    std::vector<std::string> events;
    // Counts only views built here; dequeued views do not add to it.
    int viewsMade = 0;
    int pinTaps = 0;
    // Runs inside the pin's own tap action, after pinTaps is counted; the rebuild test uses it.
    std::function<void()> onPinTap;
    std::shared_ptr<kit::Button> lastAccessory;

    std::shared_ptr<MapAnnotationView> viewForAnnotation(
        MapView& map, const std::shared_ptr<MapAnnotation>& annotation) override {
        // For the user's location it returns null and lets the map supply its own view, which the
        // location test expects to be a MapUserLocationView.
        if (dynamic_cast<kit::MapUserLocation*>(annotation.get())) return nullptr;
        // Views with the "store" identifier are dequeued first. Only on a miss is a new one built
        // with a callout, an accessory button and a tap recogniser, so a reused view keeps all
        // three.
        auto view = map.dequeueReusableAnnotationView("store");
        if (!view) {
            view = std::make_shared<MapAnnotationView>(annotation, "store");
            view->setCanShowCallout(true);
            auto accessory = std::make_shared<kit::Button>(gfx::Rect{0, 0, 24, 24});
            accessory->setTitle("i");
            view->setRightCalloutAccessoryView(accessory);
            auto tap = std::make_shared<kit::TapGestureRecognizer>();
            tap->addAction([this](kit::GestureRecognizer&) {
                ++pinTaps;
                if (onPinTap) onPinTap();
            });
            view->addGestureRecognizer(tap);
            ++viewsMade;
        }
        // The cast is sound here because every accessory placed on these views in this file is a
        // Button.
        lastAccessory = std::static_pointer_cast<kit::Button>(view->rightCalloutAccessoryView());
        // Rebinds a dequeued view to the annotation it is now showing.
        view->setAnnotation(annotation);
        return view;
    }
    void didSelectAnnotationView(MapView&, MapAnnotationView& view) override {
        // An empty title logs "select " with nothing after it, as the no-callout test expects.
        events.push_back("select " + view.annotation()->title());
    }
    void didDeselectAnnotationView(MapView&, MapAnnotationView& view) override {
        events.push_back("deselect " + view.annotation()->title());
    }
    void calloutAccessoryControlTapped(MapView&, MapAnnotationView& view, kit::Control&) override {
        events.push_back("accessory " + view.annotation()->title());
    }
    void regionWillChange(MapView&, bool animated) override {
        events.push_back(animated ? "willChange animated" : "willChange");
    }
    void regionDidChange(MapView&, bool animated) override {
        events.push_back(animated ? "didChange animated" : "didChange");
    }
    void didUpdateUserLocation(MapView&, kit::MapUserLocation& location) override {
        events.push_back("located");
    }
    void didFailToLocateUser(MapView&, const std::string& error) override {
        events.push_back("failed " + error);
    }
};

// Shaped like the system's location source: positions arrive when the test says.
struct FakePosition {
    double latitude;
    double longitude;
};
class TestLocationSource {
  public:
    using Listener = std::function<void(const std::optional<FakePosition>&, const std::string&)>;
    // Keyed by owner, so starting twice from one owner replaces its listener and stopping removes
    // only that owner's.
    std::map<const void*, Listener> listeners;

    void startUpdating(const void* owner, Listener listener) { listeners[owner] = std::move(listener); }
    void stopUpdating(const void* owner) { listeners.erase(owner); }
    void tell(std::optional<FakePosition> position, const std::string& error = {}) {
        // Loops over a copy of the map, so a listener that starts or stops updating during the
        // call does not disturb the loop.
        for (auto& [owner, listener] : std::map(listeners)) listener(position, error);
    }
};

class MapViewTest : public testing_support::TamvoTest {
  protected:
    // The region is set once the map has a frame in a visible window, and settle lets layout apply
    // it; the events from setup are then cleared so each test sees only its own.
    void SetUp() override {
        TamvoTest::SetUp();
        host = std::make_unique<host::HeadlessHost>();
        window = std::make_shared<kit::Window>();
        map = std::make_shared<MapView>(gfx::Rect{0, mapTop, 320, 400});
        recorder = std::make_shared<Recorder>();
        map->setDelegate(recorder);
        window->addSubview(map);
        window->makeKeyAndVisible();
        map->setRegion(beijing);
        host->settle();
        recorder->events.clear();
    }
    void TearDown() override {
        map.reset();
        window.reset();
        host.reset();
        TamvoTest::TearDown();
    }
    std::shared_ptr<MapAnnotation> store(Coordinate2D at, std::string title, std::string subtitle = {}) {
        return std::make_shared<MapAnnotation>(at, std::move(title), std::move(subtitle));
    }
    // In the map's own coordinates, where (0,0) is the map's top-left corner.
    Point pointOf(Coordinate2D c) { return map->convertCoordinateToPoint(c, map.get()); }
    // Where the pin's point touches the map.
    Point pinTip(const MapAnnotationView& view) {
        // The pin's point is the bottom centre of its frame.
        const gfx::Rect f = view.frame();
        return {f.midX(), f.maxY()};
    }
    // Only y is shifted, because the map's frame starts at x 0 in the window.
    Point screen(Point inMap) { return {inMap.x, inMap.y + mapTop}; }

    std::unique_ptr<host::HeadlessHost> host;
    std::shared_ptr<kit::Window> window;
    std::shared_ptr<MapView> map;
    std::shared_ptr<Recorder> recorder;
};

TEST_F(MapViewTest, PlacesAnnotationsByTheMercatorProjectionOfTheRegion) {
    const CoordinateRegion shown = map->region();
    EXPECT_NEAR(shown.center.latitude, 39.9, 1e-9);
    EXPECT_NEAR(shown.center.longitude, 116.4, 1e-9);
    // The shown longitude span may be wider than the 0.1 asked for, since fitting grows one side;
    // it is never narrower.
    const double lonDelta = shown.span.longitudeDelta;
    ASSERT_GE(lonDelta, 0.1 - 1e-9);

    auto centre = store({39.9, 116.4}, "centre");
    auto east = store({39.9, 116.4 + lonDelta / 2}, "east");
    auto north = store({39.93, 116.38}, "north-west");
    map->addAnnotations({centre, east, north});

    // The region's centre lands at the view's centre, (160,200), and a point half the longitude
    // span east lands on the right edge, x 320.
    expectNear(pointOf(centre->coordinate()), {160, 200});
    expectNear(pointOf(east->coordinate()), {320, 200});
    // By hand: points per radian of longitude, the same down the view.
    const double scale = 320 / (lonDelta * pi / 180);
    // The store is 0.02 degrees west, so its x is left of 160, and 0.03 degrees north, so its y is
    // above 200.
    const Point northPoint{160 - 0.02 * pi / 180 * scale, 200 - (mercatorY(39.93) - mercatorY(39.9)) * scale};
    expectNear(pointOf(north->coordinate()), northPoint);

    // The pins stand with their points on those places.
    for (auto& annotation : {centre, east, north}) {
        auto view = map->viewForAnnotation(annotation.get());
        ASSERT_TRUE(view) << annotation->title();
        expectNear(pinTip(*view), pointOf(annotation->coordinate()));
    }
    // Into window coordinates, and back from a point to the place.
    expectNear(map->convertCoordinateToPoint(centre->coordinate(), nullptr), {160, 200 + mapTop});
    const Coordinate2D back = map->convertPointToCoordinate(northPoint, map.get());
    EXPECT_NEAR(back.latitude, 39.93, 1e-9);
    EXPECT_NEAR(back.longitude, 116.38, 1e-9);
}

TEST_F(MapViewTest, ARegionSetBeforeTheMapHasASizeShowsOnceItHasOne) {
    auto late = std::make_shared<MapView>();
    window->addSubview(late);
    late->setRegion(beijing);
    auto centre = store({39.9, 116.4}, "centre");
    late->addAnnotation(centre);
    // The map has no frame yet, so no pin view exists for the annotation.
    EXPECT_EQ(late->viewForAnnotation(centre.get()), nullptr);  // nowhere to show it yet

    late->setFrame({0, 0, 200, 100});
    host->settle();
    auto view = late->viewForAnnotation(centre.get());
    ASSERT_TRUE(view);
    expectNear(pinTip(*view), {100, 50});
    // At 200 by 100 the fitted region must be twice as wide as it is tall in projected units, and
    // it gains longitude rather than losing latitude.
    EXPECT_NEAR(worldWidthOverHeight(late->region()), 2.0, 1e-6);
    EXPECT_GE(late->region().span.latitudeDelta, 0.1 - 1e-9);
}

TEST_F(MapViewTest, PlacesAcrossTheDateLineBesideTheCentre) {
    map->setRegion({{0, 179.99}, {0.1, 0.1}});
    const double perDegree = 320 / map->region().span.longitudeDelta;
    // 179.99 plus 0.02 wraps to -179.99, so that place lies 0.02 degrees east of the centre, just
    // right of 160, and not across the whole world.
    EXPECT_NEAR(pointOf({0, -179.99}).x, 160 + 0.02 * perDegree, 1e-6);
    EXPECT_NEAR(map->convertPointToCoordinate({160 + 0.02 * perDegree, 200}, map.get()).longitude, -179.99,
                1e-9);
}

TEST_F(MapViewTest, RegionThatFitsKeepsTheViewsAspectAndShowsAllThatWasAsked) {
    const CoordinateRegion asked[] = {
        {{39.9, 116.4}, {0.1, 0.1}},   // wider than the view: grows north and south
        {{39.9, 116.4}, {0.5, 0.01}},  // taller: grows east and west
        {{-33.9, 151.2}, {2, 2}},      // south of the equator
        {{70, 20}, {10, 3}},           // far north, where degrees of latitude stretch
        {{0, 0}, {0, 0}},              // nothing: the deepest zoom
    };
    for (const auto& region : asked) {
        SCOPED_TRACE(region.span.latitudeDelta);
        const CoordinateRegion fitted = map->regionThatFits(region);
        // Every fitted region takes on the view's 0.8 aspect, whatever was asked.
        EXPECT_NEAR(worldWidthOverHeight(fitted), 320.0 / 400.0, 1e-6);
        EXPECT_EQ(fitted.center, region.center);
        EXPECT_GE(fitted.span.latitudeDelta, region.span.latitudeDelta - 1e-9);
        EXPECT_GE(fitted.span.longitudeDelta, region.span.longitudeDelta - 1e-9);
        // One span is kept as asked and only the other grows. The zero-span case is exempt, where
        // the deepest zoom may set both spans.
        const bool exactOneWay = std::abs(fitted.span.latitudeDelta - region.span.latitudeDelta) < 1e-9 ||
                                 std::abs(fitted.span.longitudeDelta - region.span.longitudeDelta) < 1e-9;
        EXPECT_TRUE(exactOneWay || region.span.longitudeDelta == 0);

        // setRegion applies the same fit that regionThatFits returns.
        map->setRegion(region);
        EXPECT_NEAR(map->region().span.longitudeDelta, fitted.span.longitudeDelta, 1e-9);
        EXPECT_NEAR(map->region().span.latitudeDelta, fitted.span.latitudeDelta, 1e-9);
    }
}

TEST_F(MapViewTest, TappingAPinSelectsItAndOpensItsCalloutTappingElsewhereDeselects) {
    // The first store has a subtitle and the second has none, so the two callouts are shown
    // differently.
    auto first = store({39.9, 116.4}, "朝阳门店", "朝阳区工体北路 8 号");
    auto second = store({39.88, 116.43}, "东直门店");
    map->addAnnotations({first, second});
    host->settle();

    // One tap both selects the pin and runs the pin's own tap recogniser.
    ASSERT_TRUE(host->tap(*map->viewForAnnotation(first.get())));
    ASSERT_EQ(map->selectedAnnotations().size(), 1u);
    EXPECT_EQ(map->selectedAnnotations()[0], first);
    EXPECT_TRUE(map->viewForAnnotation(first.get())->isSelected());
    EXPECT_EQ(recorder->pinTaps, 1);  // the pin's own tap ran too
    auto* callout = map->calloutView();
    ASSERT_TRUE(callout);
    EXPECT_TRUE(host->isVisible(callout->titleLabel()));
    EXPECT_EQ(callout->titleLabel().text(), "朝阳门店");
    EXPECT_EQ(callout->subtitleLabel().text(), "朝阳区工体北路 8 号");
    EXPECT_TRUE(host->isVisible(callout->subtitleLabel()));
    // The callout's arrow points at the top of the pin.
    const gfx::Rect pin = map->viewForAnnotation(first.get())->frame();
    // arrowX is measured from the callout's left edge, and the arrow's tip at the callout's bottom
    // meets the top centre of the pin.
    expectNear({callout->frame().minX() + callout->arrowX(), callout->frame().maxY()},
               {pin.midX(), pin.minY()});

    // The accessory reports to the delegate and keeps the selection.
    ASSERT_TRUE(host->tap(*callout->accessoryView()));
    // Tapping the accessory only logs "accessory"; the selection stays.
    EXPECT_EQ(map->selectedAnnotations().size(), 1u);

    // Another pin takes the selection over; a second title-only callout.
    ASSERT_TRUE(host->tap(*map->viewForAnnotation(second.get())));
    EXPECT_FALSE(map->viewForAnnotation(first.get())->isSelected());
    ASSERT_TRUE(map->calloutView());
    EXPECT_EQ(map->calloutView()->titleLabel().text(), "东直门店");
    EXPECT_FALSE(host->isVisible(map->calloutView()->subtitleLabel()));

    // Empty ground: nothing stays selected.
    ASSERT_TRUE(host->tapAt(screen({20, 380})));
    // A tap on empty ground deselects and closes the callout.
    EXPECT_TRUE(map->selectedAnnotations().empty());
    EXPECT_EQ(map->calloutView(), nullptr);
    // Selecting the second pin logs the first pin's deselection before its own selection.
    EXPECT_EQ(recorder->events,
              (std::vector<std::string>{"select 朝阳门店", "accessory 朝阳门店", "deselect 朝阳门店",
                                        "select 东直门店", "deselect 东直门店"}));
}

// A screen whose pin tap redraws every pin (removes and adds them all
// again) still gets the tapped store selected.
TEST_F(MapViewTest, APinTapThatRebuildsEveryPinStillSelectsTheTappedOne) {
    auto first = store({39.9, 116.4}, "朝阳门店");
    auto second = store({39.88, 116.43}, "东直门店");
    const std::vector<std::shared_ptr<MapAnnotation>> stores{first, second};
    map->addAnnotations(stores);
    // The pin's tap removes and re-adds every annotation while the tap is still being handled.
    recorder->onPinTap = [this, stores] {
        map->removeAnnotations(stores);
        map->addAnnotations(stores);
    };
    ASSERT_TRUE(host->tap(*map->viewForAnnotation(second.get())));
    EXPECT_EQ(recorder->pinTaps, 1);
    ASSERT_EQ(map->selectedAnnotations().size(), 1u);
    EXPECT_EQ(map->selectedAnnotations()[0], second);
    EXPECT_TRUE(map->viewForAnnotation(second.get())->isSelected());
    EXPECT_FALSE(map->viewForAnnotation(first.get())->isSelected());
    // Still two views made: the rebuild took the dequeued views back instead of making new ones.
    EXPECT_EQ(recorder->viewsMade, 2);
}

TEST_F(MapViewTest, NoCalloutWithoutATitleOrWhenTheViewCannotShowOne) {
    auto untitled = store({39.9, 116.4}, "");
    map->addAnnotation(untitled);
    // An annotation with an empty title is selected but gets no callout.
    map->selectAnnotation(untitled, false);
    EXPECT_EQ(map->selectedAnnotations().size(), 1u);
    EXPECT_EQ(map->calloutView(), nullptr);

    auto titled = store({39.91, 116.41}, "西单店");
    map->addAnnotation(titled);
    map->viewForAnnotation(titled.get())->setCanShowCallout(false);
    map->selectAnnotation(titled, false);
    EXPECT_EQ(map->calloutView(), nullptr);
    // Selecting the titled store first deselects the untitled one, which logs "deselect " with an
    // empty title.
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"select ", "deselect ", "select 西单店"}));
}

TEST_F(MapViewTest, DraggingMovesTheRegionByTheDraggedDistance) {
    auto pin = store({39.9, 116.4}, "centre");
    map->addAnnotation(pin);
    // The place under the finger where the drag starts.
    const Coordinate2D under = map->convertPointToCoordinate({100, 200}, map.get());

    host->drag(screen({100, 200}), screen({160, 280}));

    // The drag moves by (60,80), so that place follows the finger to (160,280), and the centre pin
    // goes from (160,200) to (220,280).
    expectNear(pointOf(under), {160, 280}, 1e-6);
    expectNear(pinTip(*map->viewForAnnotation(pin.get())), {220, 280}, 1e-6);
    // Dragging right and down brings land from the west and north into view, so the centre moves
    // west and north.
    EXPECT_LT(map->region().center.longitude, 116.4);
    EXPECT_GT(map->region().center.latitude, 39.9);
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"willChange", "didChange"}));
}

TEST_F(MapViewTest, PinchZoomsAboutTheFingers) {
    const double before = map->region().span.longitudeDelta;
    const Coordinate2D under = map->convertPointToCoordinate({100, 150}, map.get());

    // The fingers spread from 60 to 120 points apart, which doubles the zoom: the span halves and
    // the place under the fingers stays where it was.
    host->pinch(screen({100, 150}), 60, 120);

    EXPECT_NEAR(map->region().span.longitudeDelta, before / 2, 1e-9);
    expectNear(pointOf(under), {100, 150}, 1e-6);
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"willChange", "didChange"}));

    // Zooming out stops at the whole world.
    host->pinch(screen({160, 200}), 200, 10);
    host->pinch(screen({160, 200}), 200, 10);
    host->pinch(screen({160, 200}), 200, 10);
    // Each pinch shrinks the fingers' spread twentyfold; three of them would go well past the
    // whole world, so the span stops at 360 degrees.
    EXPECT_NEAR(map->region().span.longitudeDelta, 360, 1e-9);
}

TEST_F(MapViewTest, AnimatedRegionChangeArrivesOnTheClockInvalidRegionsAreIgnored) {
    const CoordinateRegion target{{31.23, 121.47}, {0.2, 0.2}};
    // An animated change logs willChange at once, and didChange only when the clock passes the
    // animation's duration.
    map->setRegion(target, true);
    EXPECT_EQ(recorder->events, std::vector<std::string>{"willChange animated"});
    host->advance(MapView::regionAnimationDuration / 2);
    const double halfway = map->region().center.longitude;
    // Halfway through, the centre longitude lies between the start, 116.4, and the target, 121.47.
    EXPECT_GT(halfway, 116.4);
    EXPECT_LT(halfway, 121.47);
    host->advance(MapView::regionAnimationDuration);
    EXPECT_NEAR(map->region().center.latitude, 31.23, 1e-9);
    EXPECT_NEAR(map->region().center.longitude, 121.47, 1e-9);
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"willChange animated", "didChange animated"}));

    recorder->events.clear();
    const CoordinateRegion before = map->region();
    // A latitude past 90, a negative span and a NaN span are each ignored: the region stays the
    // same and the delegate hears nothing.
    map->setRegion({{95, 10}, {1, 1}});
    map->setRegion({{10, 10}, {-1, 1}});
    map->setRegion({{10, 10}, {1, std::nan("")}});
    EXPECT_EQ(map->region(), before);
    EXPECT_TRUE(recorder->events.empty());
}

TEST_F(MapViewTest, ViewsOfRemovedOrDistantAnnotationsAreReusedByIdentifier) {
    auto a = store({39.9, 116.4}, "a");
    auto b = store({39.91, 116.41}, "b");
    map->addAnnotations({a, b});
    // One view is built for each of the two stores.
    EXPECT_EQ(recorder->viewsMade, 2);
    auto viewOfA = map->viewForAnnotation(a.get());
    map->selectAnnotation(a, false);

    // Removing a selected annotation takes its view out of the tree, deselects it and clears the
    // selection, which logs "deselect a".
    map->removeAnnotation(a.get());
    EXPECT_EQ(viewOfA->superview(), nullptr);
    EXPECT_FALSE(viewOfA->isSelected());
    EXPECT_TRUE(map->selectedAnnotations().empty());

    auto c = store({39.89, 116.39}, "c");
    map->addAnnotation(c);
    // The new store c takes a's view back from the reuse queue and rebinds it, so no view is
    // built.
    EXPECT_EQ(recorder->viewsMade, 2);
    EXPECT_EQ(map->viewForAnnotation(c.get()), viewOfA);
    EXPECT_EQ(viewOfA->annotation(), c);
    expectNear(pinTip(*viewOfA), pointOf(c->coordinate()));

    // Moved far away, the pins leave the view tree; back again, they reuse.
    map->setRegion({{0, 0}, {0.1, 0.1}});
    // At (0,0) both Beijing pins are off the map and have no views; back over Beijing they get
    // views from the queue, still with only two views built.
    EXPECT_EQ(map->viewForAnnotation(b.get()), nullptr);
    EXPECT_EQ(map->viewForAnnotation(c.get()), nullptr);
    map->setRegion(beijing);
    EXPECT_TRUE(map->viewForAnnotation(b.get()));
    EXPECT_TRUE(map->viewForAnnotation(c.get()));
    EXPECT_EQ(recorder->viewsMade, 2);
    // Each setRegion without animation logs one willChange and didChange pair.
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"select a", "deselect a", "willChange", "didChange",
                                                          "willChange", "didChange"}));
}

TEST_F(MapViewTest, UserLocationComesFromTheLocationSource) {
    TestLocationSource source;
    map->setLocationProvider(kit::locationProviderFor(source));
    // The source is not used until the map is asked to show the user's location.
    EXPECT_TRUE(source.listeners.empty());  // not until asked
    map->setShowsUserLocation(true);
    ASSERT_EQ(source.listeners.size(), 1u);
    EXPECT_TRUE(map->userLocation()->isUpdating());
    EXPECT_FALSE(map->isUserLocationVisible());

    source.tell(FakePosition{39.905, 116.395});
    // The first position adds the user location as the map's only annotation.
    ASSERT_EQ(map->annotations().size(), 1u);
    EXPECT_EQ(map->annotations()[0], map->userLocation());
    auto dot = std::dynamic_pointer_cast<kit::MapUserLocationView>(
        map->viewForAnnotation(map->userLocation().get()));
    ASSERT_TRUE(dot);
    // The dot is centred on the position, unlike pins, which stand with their tip on it.
    expectNear(dot->center(), pointOf({39.905, 116.395}));
    EXPECT_TRUE(map->isUserLocationVisible());

    // A later position moves the same dot; a refusal leaves it where it was.
    source.tell(FakePosition{39.91, 116.41});
    EXPECT_EQ(map->annotations().size(), 1u);
    expectNear(dot->center(), pointOf({39.91, 116.41}));
    // A failure with no position reaches the delegate with its message, and the dot stays at the
    // last position.
    source.tell(std::nullopt, "定位服务未开启");
    expectNear(dot->center(), pointOf({39.91, 116.41}));
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"located", "located", "failed 定位服务未开启"}));

    // Turning the user location off stops listening and removes its annotation.
    map->setShowsUserLocation(false);
    EXPECT_TRUE(source.listeners.empty());
    EXPECT_TRUE(map->annotations().empty());
    EXPECT_FALSE(map->isUserLocationVisible());
}

TEST_F(MapViewTest, AMapThatIsGoneStopsListening) {
    TestLocationSource source;
    map->setLocationProvider(kit::locationProviderFor(source));
    map->setShowsUserLocation(true);
    // A copy of the map's listener, kept past the map's destruction.
    auto listener = source.listeners.begin()->second;
    map->removeFromSuperview();
    map.reset();
    EXPECT_TRUE(source.listeners.empty());
    // A position that arrives after the map has gone, as a late update would; the test passes only
    // if this call returns normally.
    listener(FakePosition{1, 2}, "");  // a position already on its way
}

// Three stores, one callout open, for people to look at; kept when
// $TAMVO_SCREENSHOT_DIR is set.
TEST_F(MapViewTest, RendersStorePinsWithAnOpenCallout) {
    // A separate phone-sized map, 320 by 548, draws the screenshot.
    auto phone = std::make_shared<MapView>(gfx::Rect{0, 20, 320, 548});
    window->addSubview(phone);
    phone->setRegion({{39.915, 116.404}, {0.04, 0.04}});
    auto first = store({39.925, 116.395}, "王府井店", "东城区王府井大街 255 号");
    auto second = store({39.908, 116.412}, "崇文门店");
    auto third = store({39.902, 116.392}, "前门店");
    phone->addAnnotations({first, second, third});
    auto accessory = std::make_shared<kit::Button>(gfx::Rect{0, 0, 22, 22});
    accessory->setTitle("›");
    accessory->setTitleColor(gfx::Color::rgb255(0, 122, 255));
    phone->viewForAnnotation(first.get())->setRightCalloutAccessoryView(accessory);
    phone->selectAnnotation(first, false);

    const auto path = tempDir() / "mapview.png";
    ASSERT_TRUE(host->renderWindow(*window, path));
    testing_support::keepScreenshot(path);
    auto shot = gfx::Image::fromFile(path);
    ASSERT_TRUE(shot);
    // A pin's orange head a little above its point; the callout white.
    const Point tip = phone->convertCoordinateToPoint(second->coordinate(), nullptr);
    // The shot is read at two pixels per point, 33 points above the pin's tip where its head is
    // drawn.
    const gfx::Color head = shot->pixel(int(2 * tip.x), int(2 * (tip.y - 33)));
    EXPECT_GT(head.r, 0.7);
    EXPECT_LT(head.g, 0.6);
    EXPECT_LT(head.b, 0.2);
    // The callout's bounds in window coordinates; the point sampled is 6 by 4 points inside its
    // top-left corner.
    const gfx::Rect bubble = phone->calloutView()->convertRect(phone->calloutView()->bounds(), nullptr);
    const gfx::Color inside = shot->pixel(int(2 * (bubble.minX() + 6)), int(2 * (bubble.minY() + 4)));
    EXPECT_GT(inside.r, 0.95);
    EXPECT_GT(inside.b, 0.95);
}

}  // namespace
