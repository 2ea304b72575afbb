/*
 * Tests gesture recognizers on a single area view below a 20 pt strip, driven by host drags, taps,
 * pinches and raw dispatcher touches. Each recognizer added through the fixture logs "name:state"
 * for every action it sends. The logs are compared after runs of the same entry are collapsed into
 * one. The tests cover conflicts settled by a delegate, translation and velocity reporting,
 * recognizing together, long press, swipe, tap after double tap fails, and recovery after the
 * dispatcher drops its touches.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "host/HeadlessHost.h"
#include "kit/EventDispatcher.h"
#include "kit/LongPressGestureRecognizer.h"
#include "kit/PanGestureRecognizer.h"
#include "kit/PinchGestureRecognizer.h"
#include "kit/SwipeGestureRecognizer.h"
#include "kit/TapGestureRecognizer.h"
#include "kit/Window.h"
#include "support/TestFixture.h"

namespace gesture_test {

namespace {

using gfx::Point;
using gfx::Rect;

// Turns states into the names used in the log. The "?" is returned only for a value that none of
// the cases match.
const char* stateName(kit::GestureState s) {
    switch (s) {
        case kit::GestureState::Possible:
            return "possible";
        case kit::GestureState::Began:
            return "began";
        case kit::GestureState::Changed:
            return "changed";
        case kit::GestureState::Ended:
            return "ended";
        case kit::GestureState::Cancelled:
            return "cancelled";
        case kit::GestureState::Failed:
            return "failed";
    }
    return "?";
}

// A side menu's rules: the pan begins only slower than 600 pt/s and more
// sideways than upright; only the tap may run alongside another recognizer.
class MenuRules : public kit::GestureRecognizerDelegate {
  public:
    // Held weakly, so the rules do not own the tap. If the tap is gone, lock gives nullptr, which
    // matches no recognizer.
    std::weak_ptr<kit::GestureRecognizer> tap;
    bool gestureRecognizerShouldBegin(kit::GestureRecognizer& r) override {
        if (auto* pan = dynamic_cast<kit::PanGestureRecognizer*>(&r)) {
            const Point v = pan->velocityInView(r.view());
            const Point t = pan->translationInView(r.view());
            // Read as (|v.x| < 600 and t.y ≠ 0) ? |t.x|/|t.y| > 1 : |v.x| < 600. A fast pan is
            // always refused, and a slow pan with no vertical travel begins. For example, a 120×10
            // drag over 0.6 s is about 200 pt/s with a ratio of 12, so it begins. A 10×120 drag
            // has a ratio under 1 and is refused.
            return std::abs(v.x) < 600 && t.y != 0 ? std::abs(t.x) / std::abs(t.y) > 1 : std::abs(v.x) < 600;
        }
        return true;
    }
    bool shouldRecognizeSimultaneously(kit::GestureRecognizer& r, kit::GestureRecognizer&) override {
        // Only the tap, as the first recognizer asked, may run alongside the other one.
        return &r == tap.lock().get();
    }
};

class GestureTest : public testing_support::TamvoTest {
  protected:
    void SetUp() override {
        TamvoTest::SetUp();
        host = std::make_unique<host::HeadlessHost>();
        window = std::make_shared<kit::Window>();
        area = std::make_shared<kit::View>(Rect{0, 20, 320, 548});
        window->addSubview(area);
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        area.reset();
        window.reset();
        host.reset();
        TamvoTest::TearDown();
    }
    // Logs "name:state" for each action the recognizer sends.
    template <class R>
    std::shared_ptr<R> add(const std::string& name) {
        auto r = std::make_shared<R>();
        // Logs every action, including a stream of identical changed entries, which distinct()
        // collapses.
        r->addAction(
            [this, name](kit::GestureRecognizer& g) { log.push_back(name + ":" + stateName(g.state())); });
        area->addGestureRecognizer(r);
        return r;
    }
    // Collapses runs of the same entry, so "pan:changed" repeated across moves counts once.
    // Entries that repeat apart from each other are kept.
    std::vector<std::string> distinct() const {
        std::vector<std::string> out;
        for (auto& e : log) {
            if (out.empty() || out.back() != e) out.push_back(e);
        }
        return out;
    }
    std::unique_ptr<host::HeadlessHost> host;
    std::shared_ptr<kit::Window> window;
    std::shared_ptr<kit::View> area;
    std::vector<std::string> log;
};

TEST_F(GestureTest, TapAndPanOnOneViewResolveByTheirDelegate) {
    auto tap = add<kit::TapGestureRecognizer>("tap");
    auto pan = add<kit::PanGestureRecognizer>("pan");
    auto rules = std::make_shared<MenuRules>();
    rules->tap = tap;
    tap->setDelegate(rules);
    pan->setDelegate(rules);

    struct Case {
        const char* name;
        Point to;  // finger travel from (160, 300)
        double seconds;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"a tap", {0, 0}, 0.1, {"tap:ended"}},
        {"a slow sideways drag", {120, 10}, 0.6, {"pan:began", "pan:changed", "pan:ended"}},
        {"an upright drag", {10, 120}, 0.6, {}},
        {"a fast sideways flick", {200, 0}, 0.05, {}},
    };
    for (const auto& c : cases) {
        log.clear();
        host->advance(1);  // apart from the previous gesture
        // Each drag runs in 6 steps. The flick moves 200 pt in 0.05 s, about 4000 pt/s, so the
        // delegate refuses the pan. The upright and fast drags move too far to be taps, so nothing
        // is logged for them.
        host->drag({160, 300}, {160 + c.to.x, 300 + c.to.y}, c.seconds, 6);
        EXPECT_EQ(distinct(), c.expected) << c.name;
        // After each case, both recognizers must be back in Possible, ready for the next gesture.
        EXPECT_EQ(tap->state(), kit::GestureState::Possible) << c.name;
        EXPECT_EQ(pan->state(), kit::GestureState::Possible) << c.name;
    }
}

TEST_F(GestureTest, PanReportsTranslationAndVelocity) {
    auto pan = add<kit::PanGestureRecognizer>("pan");
    std::vector<Point> translations;
    Point lastVelocity;
    pan->addAction([&](kit::GestureRecognizer& g) {
        auto& p = static_cast<kit::PanGestureRecognizer&>(g);
        translations.push_back(p.translationInView(area.get()));
        lastVelocity = p.velocityInView(area.get());
    });
    // 100 pt in 10 steps over 0.5 s gives 200 pt/s, which is the final reported velocity.
    host->drag({100, 300}, {200, 300}, 0.5, 10);  // 10 pt each 0.05 s
    ASSERT_FALSE(translations.empty());
    EXPECT_EQ(translations.front(), (Point{10, 0}));  // began once past the slop
    EXPECT_EQ(translations.back(), (Point{100, 0}));
    EXPECT_NEAR(lastVelocity.x, 200, 1e-6);
}

TEST_F(GestureTest, SimultaneousRecognitionNeedsADelegate) {
    auto pinch = add<kit::PinchGestureRecognizer>("pinch");
    auto pan = add<kit::PanGestureRecognizer>("pan");
    double finalScale = 0;
    pinch->addAction([&](kit::GestureRecognizer& g) {
        finalScale = static_cast<kit::PinchGestureRecognizer&>(g).scale();
    });
    // Spreading the fingers from 100 pt apart to 200 pt apart gives a scale of 2. With no
    // delegate, the pan never begins while the pinch runs.
    host->pinch({160, 300}, 100, 200);
    EXPECT_NEAR(finalScale, 2, 1e-9);
    EXPECT_EQ(distinct().front(), "pinch:began");
    EXPECT_EQ(std::count(log.begin(), log.end(), "pan:began"), 0);

    class Together : public kit::GestureRecognizerDelegate {
        bool shouldRecognizeSimultaneously(kit::GestureRecognizer&, kit::GestureRecognizer&) override {
            return true;
        }
    };
    auto together = std::make_shared<Together>();
    // Only the pinch has this delegate, yet the test expects both recognizers to begin once it
    // says yes.
    pinch->setDelegate(together);
    log.clear();
    // Two fingers that part while moving sideways: both recognize.
    auto& events = kit::EventDispatcher::shared();
    events.touchesBegan({{1, {110, 300}}, {2, {210, 300}}});
    for (int i = 1; i <= 6; ++i) {
        host->advance(0.05);
        // Finger 1 moves 5 pt per step and finger 2 moves 25 pt per step. Over six steps the
        // fingers go from 100 pt apart to 220 pt apart, and their midpoint moves from x = 160 to x
        // = 250, so the touch both spreads and pans.
        events.touchesMoved({{1, {110.0 + 5 * i, 300}}, {2, {210.0 + 25 * i, 300}}});
    }
    events.touchesEnded({{1, {140, 300}}, {2, {360, 300}}});
    EXPECT_EQ(std::count(log.begin(), log.end(), "pinch:began"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "pan:began"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "pinch:ended"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "pan:ended"), 1);
}

TEST_F(GestureTest, LongPressSwipeAndDoubleTap) {
    auto press = add<kit::LongPressGestureRecognizer>("press");
    // A 0.3 s press is too short and logs nothing, while 0.8 s is long enough. Each recognizer is
    // removed before the next part of the test so it cannot react to the later gestures.
    host->longPress(*area, 0.3);
    EXPECT_TRUE(log.empty());
    host->longPress(*area, 0.8);
    EXPECT_EQ(distinct(), (std::vector<std::string>{"press:began", "press:ended"}));
    area->removeGestureRecognizer(press.get());

    log.clear();
    auto left = add<kit::SwipeGestureRecognizer>("left");
    left->setDirection(kit::SwipeLeft);
    host->advance(1);
    // A swipe in the wrong direction is ignored. The matching swipe logs a single ended entry with
    // no began.
    host->swipe(*area, kit::SwipeRight);
    EXPECT_TRUE(log.empty());
    host->swipe(*area, kit::SwipeLeft);
    EXPECT_EQ(log, (std::vector<std::string>{"left:ended"}));
    area->removeGestureRecognizer(left.get());

    // A single tap that waits for a double tap to fail.
    log.clear();
    auto single = add<kit::TapGestureRecognizer>("single");
    auto twice = add<kit::TapGestureRecognizer>("double");
    twice->setNumberOfTapsRequired(2);
    single->requireToFail(twice);
    host->advance(1);
    // The single tap is held back until the double tap fails. Nothing is logged right away, and
    // the single tap ends only after 0.4 s without a second tap.
    host->tap(*area);
    EXPECT_TRUE(log.empty());
    host->advance(0.4);
    EXPECT_EQ(log, (std::vector<std::string>{"single:ended"}));
    log.clear();
    host->advance(1);
    host->tap(*area);
    host->advance(0.1);
    // Two taps 0.1 s apart satisfy the double tap, so the held single tap never fires.
    host->tap(*area);
    host->advance(1);
    EXPECT_EQ(log, (std::vector<std::string>{"double:ended"}));
}

TEST_F(GestureTest, RecognizerStartsAfreshWhenTouchesAreDropped) {
    auto pan = add<kit::PanGestureRecognizer>("pan");
    auto& events = kit::EventDispatcher::shared();
    events.touchesBegan({{7, {100, 300}}});
    host->advance(0.05);
    events.touchesMoved({{7, {140, 300}}});
    // A 40 pt move within 0.05 s is enough for the pan to begin.
    EXPECT_EQ(pan->state(), kit::GestureState::Began);
    events.reset();  // a new host takes over mid-gesture
    // Dropping the touches puts the recognizer back in Possible with no ended or cancelled entry
    // being checked. The next drag then starts a fresh sequence.
    EXPECT_EQ(pan->state(), kit::GestureState::Possible);
    log.clear();
    host->drag({100, 300}, {200, 300});
    EXPECT_EQ(distinct(), (std::vector<std::string>{"pan:began", "pan:changed", "pan:ended"}));
    // Translation is measured from the new drag's start and covers its full 100 pt, with nothing
    // carried over from the dropped 40 pt move.
    EXPECT_EQ(pan->translationInView(area.get()), (Point{100, 0}));
}

}  // namespace

}  // namespace gesture_test
