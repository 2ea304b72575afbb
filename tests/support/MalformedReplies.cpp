/*
 * Builds malformed variants of a reply entry and drives MalformedScreenTest through them: each
 * variant is served, its screen pushed over an empty controller, the clock turned until quiet,
 * then its buttons and its highest row tapped, with busyStates checked after every step.
 * busyStates gathers a spinning HUD, loading pull and refresh views and visible turning spinners;
 * waitQuiet waits until that list is empty and no request is under way. Taps only reach views that
 * are visible and whose centre lies inside every clipping ancestor.
 */
#include "support/MalformedReplies.h"

#include <functional>

#include "host/HeadlessHost.h"
#include "kit/ActivityIndicator.h"
#include "kit/NavigationController.h"
#include "kit/TableViewCell.h"
#include "net/HttpClient.h"
#include "ui/ProgressHUD.h"
#include "ui/PullRefreshView.h"
#include "ui/RefreshTheView.h"

namespace testing_support {

namespace {

using base::json::Json;

// `entry` with every scalar at any depth replaced by `leaf(scalar)`.
Json mapLeaves(const Json& value, const std::function<Json(const Json&)>& leaf) {
    // Objects and arrays are rebuilt with the same keys and element order, so only scalars change;
    // a scalar entry goes straight to `leaf`.
    if (value.is_object()) {
        Json mapped = Json::object();
        for (const auto& [key, inner] : value.items()) mapped[key] = mapLeaves(inner, leaf);
        return mapped;
    }
    if (value.is_array()) {
        Json mapped = Json::array();
        for (const auto& inner : value) mapped.push_back(mapLeaves(inner, leaf));
        return mapped;
    }
    return leaf(value);
}

// Text for a number and a number for text: "4" for 4, 101 for "101", 7 for "星河".
Json swapped(const Json& scalar) {
    // Booleans become text as well, so each scalar's type flips.
    if (scalar.is_number() || scalar.is_boolean()) return base::json::toString(scalar);
    if (scalar.is_string()) {
        const auto number = base::json::parse(base::json::toString(scalar));
        // Text that does not parse as a number falls back to 7, so the result is still a number.
        return number && number->is_number() ? *number : Json(7);
    }
    // Null and any other kind of scalar become the text "7".
    return Json("7");
}

// Only top-level fields are replaced, and nested structure is dropped; an entry that is not an
// object comes back unchanged, so for an array entry these five variants equal the entry.
Json everyField(const Json& entry, const Json& value) {
    if (!entry.is_object()) return entry;
    Json mapped = Json::object();
    for (const auto& [key, inner] : entry.items()) mapped[key] = value;
    return mapped;
}

}  // namespace

std::vector<MalformedVariant> malformedVariants(const Json& entry) {
    // Captured by reference in the lambdas below, which all run before this function returns.
    const Json object = Json{{"x", 1}};
    const Json array = Json::array({1, "x"});
    return {
        {"every value null", mapLeaves(entry, [](const Json&) { return Json(); })},
        {"numbers as text, text as numbers", mapLeaves(entry, swapped)},
        {"every value an object", mapLeaves(entry, [&](const Json&) { return object; })},
        {"every value an array", mapLeaves(entry, [&](const Json&) { return array; })},
        {"every field null", everyField(entry, Json())},
        {"every field text", everyField(entry, Json("x"))},
        {"every field a number", everyField(entry, Json(4))},
        {"every field an object", everyField(entry, object)},
        {"every field an array", everyField(entry, array)},
        {"entry null", Json()},
        {"entry text", Json("x")},
        {"entry a number", Json(4)},
        {"entry an array", array},
    };
}

std::vector<std::string> busyStates(const host::HeadlessHost& host) {
    std::vector<std::string> busy;
    if (auto hud = ProgressHUD::sharedView(); hud->display().kind == ProgressHUD::Kind::spinner)
        busy.push_back("HUD spinning");
    for (auto* pull : host.findAll<PullRefreshView>())
        if (pull->state() == PullRefreshView::State::Loading) busy.push_back("pull view loading");
    for (auto* refresh : host.findAll<RefreshTheView>())
        if (refresh->isLoading()) busy.push_back("refresh view loading");
    for (auto* spinner : host.findAll<kit::ActivityIndicator>())
        if (spinner->isAnimating() && host::HeadlessHost::isVisible(*spinner))
            busy.push_back("spinner turning");
    return busy;
}

// Returns false when runUntil gives up at its 10.0 limit while something is still busy.
bool MalformedScreenTest::waitQuiet(const std::function<bool()>& done) {
    int steps = 0;
    return runUntil(
        [&] {
            host().advance(0.25);
            settle();
            // At least eight steps of 0.25 (2.0 of the host's clock) must pass, so a load started
            // just after the push is still seen under way.
            return ++steps >= 8 && (!done || done()) && net::HttpClient::requestsUnderWay() == 0 &&
                   busyStates(host()).empty();
        },
        10.0);
}

namespace {

// Whether the view's centre lies inside every clipping ancestor.
bool insideClips(const kit::View& view) {
    // The centre is converted with no target view, then back into each clipping ancestor's own
    // coordinates for the bounds check.
    const gfx::Point centre = view.convertPoint({view.bounds().midX(), view.bounds().midY()}, nullptr);
    for (const kit::View* clip = view.superview(); clip; clip = clip->superview())
        if (clip->clipsToBounds() && !clip->bounds().contains(clip->convertPointFrom(centre, nullptr)))
            return false;
    return true;
}

bool shows(const kit::View& view) {
    return host::HeadlessHost::isVisible(view) && insideClips(view);
}

}  // namespace

bool MalformedScreenTest::tapFirstRow() {
    kit::TableViewCell* first = nullptr;
    double firstY = 0;
    for (auto* cell : host().findAll<kit::TableViewCell>([](kit::TableViewCell& c) { return shows(c); })) {
        const double y = host::HeadlessHost::screenCenter(*cell).y;
        // The smallest screen y wins; on a tie the cell found first stays.
        if (!first || y < firstY) {
            first = cell;
            firstY = y;
        }
    }
    return first && host().tapAt(host::HeadlessHost::screenCenter(*first));
}

bool MalformedScreenTest::tapTitled(const std::string& title) {
    // "加入关注*" gives wanted "加入关注", matched as a beginning through rfind at 0; a lone "*" leaves an
    // empty wanted that matches any text.
    const bool prefix = !title.empty() && title.back() == '*';
    const std::string wanted = prefix ? title.substr(0, title.size() - 1) : title;
    auto* view = host().find<kit::View>([&](kit::View& v) {
        const auto text = v.displayedText();
        return (prefix ? text.rfind(wanted, 0) == 0 : text == wanted) && shows(v);
    });
    return view && host().tapAt(host::HeadlessHost::screenCenter(*view));
}

void MalformedScreenTest::closeAlerts() {
    // Stops at the first failed press, or after ten alerts.
    for (int i = 0; i < 10 && pressAlertButton(0); ++i) settle();
}

void MalformedScreenTest::openWithEveryVariant(const Screen& screen, const base::json::Json& entry) {
    for (const auto& variant : malformedVariants(entry)) {
        SCOPED_TRACE(screen.name + ", " + variant.name + ": " + variant.value.dump());
        screen.serve(variant.value);
        auto controller = screen.create(variant.value);
        ASSERT_TRUE(controller);
        // A fresh empty root first, so each variant starts on its own navigation stack.
        show(std::make_shared<kit::ViewController>(), true);
        navigation()->pushViewController(controller, false);
        EXPECT_TRUE(waitQuiet([&] { return !screen.loaded || screen.loaded(*controller); }))
            << "still busy on opening: " << ::testing::PrintToString(busyStates(host()));
        if (screen.opened) {
            screen.opened(*controller);
            EXPECT_TRUE(waitQuiet()) << "still busy once opened: "
                                     << ::testing::PrintToString(busyStates(host()));
            closeAlerts();
        }
        for (const auto& title : screen.buttons) {
            // Each button found is tapped and then waited on until quiet.
            if (!tapTitled(title)) continue;  // a malformed entry may leave a button out
            EXPECT_TRUE(waitQuiet()) << "still busy after " << title << ": "
                                     << ::testing::PrintToString(busyStates(host()));
            closeAlerts();
            // A button that pushed another screen is popped back, so the next button is looked for
            // on the screen under test.
            if (navigation()->topViewController() != controller) {
                navigation()->popToViewController(controller.get(), false);
                host().advance(0.5);
            }
        }
        if (tapFirstRow()) {
            EXPECT_TRUE(waitQuiet()) << "still busy after the first row: "
                                     << ::testing::PrintToString(busyStates(host()));
        }
        closeAlerts();
        EXPECT_EQ(busyStates(host()), std::vector<std::string>{});
        // The screen is replaced and the HUD dismissed so nothing left by this variant counts as
        // busy in the next.
        show(std::make_shared<kit::ViewController>(), true);
        host().advance(1);
        ProgressHUD::sharedView()->dismiss();
    }
}

}  // namespace testing_support
