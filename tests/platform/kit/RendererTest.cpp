/*
 * Checks what Renderer draws for the screen and the status bar. It covers the status-bar clock
 * following the run loop's wall time and redrawing as its minute turns, skipping a window hidden
 * under an opaque full-screen one, leaving out a background only where opaque subviews cover it
 * fully, and keeping a shadow out from under an opaque pane. Each test builds windows, calls
 * drawScreen or drawStatusBar into a Bitmap, and reads back draw counts, display generations or
 * single pixels. Windows are hidden at the end of each case so later cases draw only their own.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include "gfx/Bitmap.h"
#include "gfx/Image.h"
#include "kit/Renderer.h"
#include "kit/Screen.h"
#include "kit/View.h"
#include "kit/Window.h"
#include "support/TestFixture.h"

namespace renderer_test {

namespace {

using gfx::Color;
using gfx::Rect;

class RendererTest : public testing_support::TamvoTest {};

// Records how often the renderer asks it to draw, so a test can tell whether a view under other
// windows was drawn at all.
class CountingView : public kit::View {
  public:
    using View::View;
    void draw(gfx::Context&) override { ++draws; }
    int draws = 0;
};

// Seconds since the epoch of a local time of day.
double localTime(int hour, int minute, int second) {
    // Fields left zero-initialised by the braces stay zero; only the date and time of day are set.
    std::tm fields{};
    fields.tm_year = 126;
    fields.tm_mon = 11;
    fields.tm_mday = 15;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    // -1 lets mktime work out whether daylight saving applies, so the result is the given local
    // time of day in the process's time zone.
    fields.tm_isdst = -1;
    return double(std::mktime(&fields));
}

// The status bar's pixels as drawn now.
std::string statusBarPixels() {
    gfx::Bitmap bar(kit::Screen::main().statusBarFrame().size, 1);
    kit::Renderer::drawStatusBar(bar.context());
    // The raw bytes, stride times pixel height, are copied into a string so two drawings can be
    // compared for equality byte for byte.
    return std::string(reinterpret_cast<const char*>(bar.pixels()),
                       std::size_t(bar.stride() * bar.pixelHeight()));
}

// The clock reads the time of day from the run loop's clock and asks to be
// drawn again as its minute turns; a fixed time (the tour's) stays put.
TEST_F(RendererTest, TheStatusBarClockShowsTheTimeOfDayAndTurnsWithTheRunLoopsClock) {
    for (const auto idiom : {kit::Idiom::Phone, kit::Idiom::Tablet}) {
        SCOPED_TRACE(idiom == kit::Idiom::Phone ? "phone" : "tablet");
        auto& screen = kit::Screen::main();
        screen.configure(idiom);
        // The clock is set again for each idiom, since the first pass has moved it on.
        clock().setWallTime(localTime(10, 59, 30));
        EXPECT_EQ(screen.statusBarTime(), "10:59");
        const std::string before = statusBarPixels();
        const auto generation = kit::View::displayGeneration();
        // Worked numbers: 10:59:30 plus 29 seconds is 10:59:59, still the same minute, so no
        // redraw is asked for. The next 1.5 seconds reach 11:00:00.5, turning the minute.
        advance(29);
        EXPECT_EQ(screen.statusBarTime(), "10:59");
        EXPECT_EQ(kit::View::displayGeneration(), generation) << "nothing new to draw yet";
        advance(1.5);
        EXPECT_EQ(screen.statusBarTime(), "11:00");
        EXPECT_GT(kit::View::displayGeneration(), generation) << "the new minute is drawn without a touch";
        EXPECT_TRUE(statusBarPixels() != before) << "the bar still shows 10:59";

        screen.setFixedStatusBarTime("09:41");
        EXPECT_EQ(screen.statusBarTime(), "09:41");
        const std::string fixed = statusBarPixels();
        const auto fixedGeneration = kit::View::displayGeneration();
        advance(120);
        EXPECT_TRUE(statusBarPixels() == fixed) << "the fixed time moved";
        EXPECT_EQ(kit::View::displayGeneration(), fixedGeneration);
        screen.configure(idiom);
        // The clock has moved 29 + 1.5 + 120 seconds past 10:59:30, to 11:02:00.5. Reconfiguring
        // drops the fixed time and reads it.
        EXPECT_EQ(screen.statusBarTime(), "11:02") << "a fresh screen reads the clock again";
    }
}

// A window over another: the one under it is drawn only when something of it can show.
TEST_F(RendererTest, AWindowHiddenUnderAnOpaqueFullScreenWindowIsNotDrawn) {
    // Both windows are made screen-sized, so the top one can hide the one under it entirely.
    const Rect screen = kit::Screen::main().bounds();
    struct Case {
        const char* what;
        std::function<void(kit::Window& top, kit::View& page)> arrange;
        bool underDrawn;
    } cases[] = {
        {"an opaque page over the screen", [](kit::Window&, kit::View&) {}, false},
        {"an opaque window",
         [](kit::Window& top, kit::View& page) {
             top.setBackgroundColor(Color::white());
             page.setBackgroundColor(Color::clear());
         },
         false},
        {"a clear page", [](kit::Window&, kit::View& page) { page.setBackgroundColor(Color::clear()); },
         true},
        {"a translucent page",
         [](kit::Window&, kit::View& page) { page.setBackgroundColor(Color::white().withAlpha(0.9)); }, true},
        {"a faded page", [](kit::Window&, kit::View& page) { page.setAlpha(0.5); }, true},
        {"a faded window", [](kit::Window& top, kit::View&) { top.setAlpha(0.99); }, true},
        {"a page short of the screen",
         [](kit::Window&, kit::View& page) { page.setFrame(page.frame().inset(0, 1)); }, true},
        {"rounded corners", [](kit::Window&, kit::View& page) { page.setCornerRadius(8); }, true},
        {"a hidden page", [](kit::Window&, kit::View& page) { page.setHidden(true); }, true},
        {"a hidden window", [](kit::Window& top, kit::View&) { top.setHidden(true); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The counted view sits at (10, 10) in the lower window, so any drawing of that window
        // reaches it.
        auto under = std::make_shared<kit::Window>(screen);
        auto counted = std::make_shared<CountingView>(Rect{10, 10, 50, 50});
        under->addSubview(counted);
        under->makeKeyAndVisible();
        auto top = std::make_shared<kit::Window>(screen);
        auto page = std::make_shared<kit::View>(top->bounds());
        page->setBackgroundColor(Color::white());
        top->addSubview(page);
        top->makeKeyAndVisible();
        // The arrangement is applied after both windows are made key and visible, so each case
        // changes an already-shown top window. Only the first two cases leave the lower window
        // fully covered.
        c.arrange(*top, *page);

        gfx::Bitmap frame(screen.size, 1);
        kit::Renderer::drawScreen(frame.context());
        // Only whether it was drawn matters, not how often.
        EXPECT_EQ(counted->draws > 0, c.underDrawn);
        // Both windows are hidden so that later cases, drawing the whole screen, see only their
        // own windows.
        top->setHidden(true);
        under->setHidden(true);
    }
}

// A background is left out only where an opaque subview (or a clear one's
// opaque subview) paints over all of it: wherever anything lets it through,
// it shows.
TEST_F(RendererTest, ABackgroundShowsWhereverNoOpaqueSubviewCoversIt) {
    // Blending rule used below: white at alpha 0.5 over red gives (1, 0.5, 0.5). Red's red channel
    // stays 1, and the green and blue channels go from 0 to halfway to white's 1.
    const Color red = Color::rgb(1, 0, 0), white = Color::white();
    struct Case {
        const char* what;
        std::function<void(kit::View& middle, kit::View& cover)> arrange;
        Color seen;  // at the middle's corner pixel, (10, 40), below the status bar
    } cases[] = {
        {"an opaque cover", [](kit::View&, kit::View&) {}, white},
        {"a translucent cover",
         [](kit::View&, kit::View& cover) { cover.setBackgroundColor(Color::white().withAlpha(0.5)); },
         Color::rgb(1, 0.5, 0.5)},
        {"a faded middle", [](kit::View& middle, kit::View&) { middle.setAlpha(0.5); },
         Color::rgb(1, 0.5, 0.5)},
        {"a hidden cover", [](kit::View&, kit::View& cover) { cover.setHidden(true); }, red},
        {"a cover short of the corner",
         [](kit::View&, kit::View& cover) {
             cover.setFrame({4, 4, 96, 96});
         },
         red},
        {"rounded corners clipping the cover",
         [](kit::View& middle, kit::View&) {
             middle.setCornerRadius(8);
             middle.setClipsToBounds(true);
         },
         red},
        {"a shrunk cover",
         [](kit::View&, kit::View& cover) { cover.setTransform(gfx::AffineTransform::scaling(0.5, 0.5)); },
         red},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The window sits at the origin, so back's top-left corner in window coordinates is the
        // checked pixel (10, 40).
        auto window = std::make_shared<kit::Window>(Rect{0, 0, 200, 200});
        window->setBackgroundColor(white);
        auto back = std::make_shared<kit::View>(Rect{10, 40, 100, 100});
        back->setBackgroundColor(red);
        // The middle view has no background of its own, so only its opaque subview can cover
        // back's red.
        auto middle = std::make_shared<kit::View>(back->bounds());
        auto cover = std::make_shared<kit::View>(back->bounds());
        cover->setBackgroundColor(white);
        middle->addSubview(cover);
        back->addSubview(middle);
        window->addSubview(back);
        window->makeKeyAndVisible();
        // Applied after the window is shown, so each change takes effect on an already-visible
        // hierarchy.
        c.arrange(*middle, *cover);

        gfx::Bitmap frame(kit::Screen::main().bounds().size, 1);
        kit::Renderer::drawScreen(frame.context());
        // The top-left pixel is where each uncovering case first lets red through. The inset cover
        // starts 4 points in, the clipped rounded corner cuts it, and the half-scale transform
        // leaves the corners uncovered.
        const Color got = frame.image()->pixel(10, 40);
        // A tolerance of 0.02 per channel allows for rounding in blending.
        EXPECT_NEAR(got.r, c.seen.r, 0.02);
        EXPECT_NEAR(got.g, c.seen.g, 0.02);
        EXPECT_NEAR(got.b, c.seen.b, 0.02);
        window->setHidden(true);
    }
}

// A pane's shadow falls around it; under a pane that lets light through, it
// shows inside too.
TEST_F(RendererTest, AShadowIsLeftOutOnlyUnderAnOpaquePane) {
    for (const bool translucent : {false, true}) {
        SCOPED_TRACE(translucent ? "translucent" : "opaque");
        auto window = std::make_shared<kit::Window>(Rect{0, 0, 200, 200});
        window->setBackgroundColor(Color::white());
        auto pane = std::make_shared<kit::View>(Rect{20, 40, 100, 100});
        pane->setBackgroundColor(translucent ? Color::white().withAlpha(0.5) : Color::white());
        pane->setShadowOpacity(1);
        pane->setShadowColor(Color::black());
        pane->setShadowRadius(4);
        pane->setShadowOffset({0, 0});
        // With a zero offset and the path set to the pane's bounds, the shadow spreads evenly
        // around the pane's edges, out to its 4-point radius.
        pane->setShadowPath(pane->bounds());
        window->addSubview(pane);
        window->makeKeyAndVisible();

        gfx::Bitmap frame(kit::Screen::main().bounds().size, 1);
        kit::Renderer::drawScreen(frame.context());
        const auto shown = frame.image();
        // (18, 90) is 2 points left of the pane's edge at x 20, inside the 4-point shadow.
        EXPECT_LT(shown->pixel(18, 90).r, 0.9) << "the shadow beside the pane";
        // (70, 90) is the pane's centre, where only the pane and whatever shows through it are
        // seen.
        const double inside = shown->pixel(70, 90).r;
        if (translucent)
            EXPECT_LT(inside, 0.9) << "the shadow seen through the pane";
        else
            EXPECT_GT(inside, 0.99) << "the pane's own white";
        // Hidden so the next pass's window is the only one drawn.
        window->setHidden(true);
    }
}

}  // namespace

}  // namespace renderer_test
