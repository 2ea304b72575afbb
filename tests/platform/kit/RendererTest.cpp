#include <gtest/gtest.h>

#include <functional>
#include <memory>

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

class CountingView : public kit::View {
  public:
    using View::View;
    void draw(gfx::Context&) override { ++draws; }
    int draws = 0;
};

// A window over another: the one under it is drawn only when something of it can show.
TEST_F(RendererTest, AWindowHiddenUnderAnOpaqueFullScreenWindowIsNotDrawn) {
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
        auto under = std::make_shared<kit::Window>(screen);
        auto counted = std::make_shared<CountingView>(Rect{10, 10, 50, 50});
        under->addSubview(counted);
        under->makeKeyAndVisible();
        auto top = std::make_shared<kit::Window>(screen);
        auto page = std::make_shared<kit::View>(top->bounds());
        page->setBackgroundColor(Color::white());
        top->addSubview(page);
        top->makeKeyAndVisible();
        c.arrange(*top, *page);

        gfx::Bitmap frame(screen.size, 1);
        kit::Renderer::drawScreen(frame.context());
        EXPECT_EQ(counted->draws > 0, c.underDrawn);
        top->setHidden(true);
        under->setHidden(true);
    }
}

}  // namespace

}  // namespace renderer_test
