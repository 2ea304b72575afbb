#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "GfxTestSupport.h"
#include "gfx/Bitmap.h"
#include "gfx/Context.h"
#include "gfx/Image.h"
#include "gfx/TextLayout.h"
#include "support/TestFixture.h"

namespace context_test {

using namespace gfx;
using gfx_test::near;
using gfx_test::probe;

class ContextTest : public testing_support::TamvoTest {};

TEST_F(ContextTest, RoundedShadowedBoxWithTextRendersToPng) {
    const Color blue = Color::rgb255(0x30, 0x5a, 0xe0);
    Bitmap bitmap({200, 120}, 2);
    auto& context = bitmap.context();
    context.fillRect({0, 0, 200, 120}, Color::white());
    context.setShadow(Shadow{Color::black().withAlpha(0.5), {0, 6}, 4});
    context.fillRoundedRect({20, 20, 120, 60}, 12, blue);
    context.setShadow(std::nullopt);
    TextLayout text("购物车 Cart", Font::boldSystem(16));
    context.drawText(text, {30, 30}, Color::white());

    const auto file = tempDir() / "box.png";
    ASSERT_TRUE(bitmap.writePng(file));
    const auto image = Image::fromFile(file, 2);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), (Size{200, 120}));

    EXPECT_TRUE(near(probe(*image, 120, 70), blue, 0.01));           // inside, away from the text
    EXPECT_TRUE(near(probe(*image, 195, 5), Color::white(), 0.01));  // far from it all
    // The rounded corner leaves the background showing (the shadow falls lower).
    EXPECT_TRUE(near(probe(*image, 21, 21), Color::white(), 0.02));
    // Below the box, where the offset shadow falls: grey, darker near the box.
    const Color underBox = probe(*image, 80, 82), further = probe(*image, 80, 90);
    EXPECT_LT(underBox.r, 0.85);
    EXPECT_NEAR(underBox.r, underBox.b, 0.01);
    EXPECT_LT(underBox.r, further.r);
    EXPECT_TRUE(near(probe(*image, 80, 100), Color::white(), 0.02));

    // The text is drawn in white over the blue, within its measured box.
    const Size textSize = text.size();
    int whiteInside = 0, whiteOutside = 0;
    for (double y = 26; y < 74; y += 0.5) {  // the box less its rounded corners
        for (double x = 26; x < 134; x += 0.5) {
            const bool inText = x >= 30 && x < 30 + textSize.width && y >= 30 && y < 30 + textSize.height;
            const Color c = probe(*image, x, y);
            const bool isWhite = std::min({c.r, c.g, c.b}) > 0.9;
            (inText ? whiteInside : whiteOutside) += isWhite ? 1 : 0;
        }
    }
    EXPECT_GT(whiteInside, 100);
    EXPECT_EQ(whiteOutside, 0);
}

TEST_F(ContextTest, TransformsAndClipsNestWithSaveAndRestore) {
    Bitmap bitmap({100, 100}, 2);
    auto& context = bitmap.context();
    EXPECT_EQ(context.transform(), AffineTransform::scaling(2, 2));

    context.save();
    context.translate(50, 50);
    context.scale(2, 2);
    context.clipToRect({0, 0, 10, 5});
    EXPECT_EQ(context.clipBounds(), (Rect{0, 0, 10, 5}));
    context.fillRect({-100, -100, 300, 300}, Color::red());  // only the clip shows
    context.restore();
    // Steps Cairo would take as fatal are skipped; the context keeps working.
    context.restore();
    context.rotate(std::nan(""));
    context.scale(0, 1);
    context.concat(AffineTransform::scaling(1, 0));
    EXPECT_EQ(context.transform(), AffineTransform::scaling(2, 2));

    context.save();
    context.translate(10, 80);
    context.rotate(std::numbers::pi / 2);  // x now runs down, y runs left
    context.fillRect({0, 0, 10, 5}, Color::green());
    context.restore();

    const auto image = bitmap.image();
    EXPECT_TRUE(near(probe(*image, 60, 55), Color::red()));
    EXPECT_TRUE(near(probe(*image, 69, 59), Color::red()));
    EXPECT_EQ(probe(*image, 71, 55).a, 0);
    EXPECT_EQ(probe(*image, 60, 61).a, 0);
    EXPECT_EQ(probe(*image, 40, 40).a, 0);
    EXPECT_TRUE(near(probe(*image, 7, 85), Color::green()));
    EXPECT_EQ(probe(*image, 12, 85).a, 0);
}

TEST_F(ContextTest, LayerAppliesItsAlphaOnceToTheWhole) {
    Bitmap bitmap({40, 20}, 1);
    auto& context = bitmap.context();
    context.beginLayer(0.5);
    context.fillRect({0, 0, 30, 20}, Color::red());
    context.fillRect({10, 0, 30, 20}, Color::red());  // overlaps the first
    context.endLayer();
    context.fillRect({0, 0, 5, 5}, Color::blue().withAlpha(0.5));
    const auto image = bitmap.image();
    EXPECT_TRUE(near(image->pixel(15, 10), Color::red().withAlpha(0.5), 0.01));
    EXPECT_TRUE(near(image->pixel(35, 10), Color::red().withAlpha(0.5), 0.01));
    // Drawing after the layer is back at full strength.
    EXPECT_GT(image->pixel(2, 2).b, 0.6);
}

TEST_F(ContextTest, LayerCastsOneShadowForAllItHolds) {
    for (const std::optional<Rect> bounds :
         {std::optional<Rect>(), std::optional<Rect>(Rect{10, 10, 35, 20})}) {
        SCOPED_TRACE(bounds ? "with bounds" : "without bounds");
        Bitmap bitmap({60, 60}, 2);
        auto& context = bitmap.context();
        context.setShadow(Shadow{Color::black(), {0, 10}, 0});
        context.beginLayer(1, bounds);
        context.fillRect({10, 10, 20, 20}, Color::white());
        context.fillRect({25, 10, 20, 20}, Color::white());
        context.endLayer();
        const auto image = bitmap.image();
        EXPECT_TRUE(near(probe(*image, 20, 35), Color::black()));
        EXPECT_TRUE(near(probe(*image, 40, 35), Color::black()));
        EXPECT_TRUE(near(probe(*image, 27, 20), Color::white()));  // the shadow stays under the content
        EXPECT_EQ(probe(*image, 20, 45).a, 0);
    }
}

TEST_F(ContextTest, StrokesFollowWidthDashAndCap) {
    Bitmap bitmap({100, 40}, 1);
    auto& context = bitmap.context();
    context.strokeLine({10, 10}, {90, 10}, Color::black(), {.width = 4, .dash = {10, 10}});
    context.strokeLine({10, 30}, {90, 30}, Color::black(), {.width = 4, .cap = LineCap::square});
    // A dash of zeros would break Cairo for good: it draws solid instead.
    context.strokeLine({10, 20}, {90, 20}, Color::black(), {.width = 2, .dash = {0, 0}});
    const auto image = bitmap.image();
    EXPECT_EQ(image->pixel(15, 10).a, 1);  // on
    EXPECT_EQ(image->pixel(25, 10).a, 0);  // off
    EXPECT_EQ(image->pixel(35, 10).a, 1);
    EXPECT_EQ(image->pixel(10, 11).a, 1);  // within half the width
    EXPECT_EQ(image->pixel(10, 12).a, 0);
    EXPECT_EQ(image->pixel(9, 30).a, 1);  // the square cap reaches past the end
    EXPECT_EQ(image->pixel(50, 20).a, 1);
}

TEST_F(ContextTest, StretchableImageKeepsItsCaps) {
    Bitmap frame({30, 30}, 2);
    frame.context().fillRect({0, 0, 30, 30}, Color::red());
    frame.context().fillRect({10, 10, 10, 10}, Color::blue());
    const auto plain = frame.image();
    const auto stretchable = plain->stretchable({10, 10, 10, 10});

    Bitmap canvas({100, 40}, 2);
    canvas.context().drawImage(*stretchable, {0, 0, 100, 40});
    canvas.context().drawImage(*plain, {0, 50, 100, 40});
    const auto sliced = canvas.image();
    EXPECT_TRUE(near(probe(*sliced, 5, 5), Color::red()));
    EXPECT_TRUE(near(probe(*sliced, 50, 5), Color::red()));
    EXPECT_TRUE(near(probe(*sliced, 15, 20), Color::blue()));  // the caps did not grow
    EXPECT_TRUE(near(probe(*sliced, 85, 20), Color::blue()));
    EXPECT_TRUE(near(probe(*sliced, 95, 20), Color::red()));
    // Too small for both caps: they share the room, nothing is drawn outside it.
    Bitmap small({10, 10}, 2);
    small.context().drawImage(*stretchable, {0, 0, 10, 10});
    EXPECT_TRUE(near(probe(*small.image(), 2, 2), Color::red()));
}

TEST_F(ContextTest, ImageDrawsStretchedWithAlpha) {
    Bitmap tile({2, 2}, 1);
    tile.context().fillRect({0, 0, 1, 2}, Color::green());
    tile.context().fillRect({1, 0, 1, 2}, Color::blue());
    Bitmap canvas({40, 20}, 1);
    canvas.context().drawImage(*tile.image(), {0, 0, 40, 20}, 0.5);
    const auto image = canvas.image();
    EXPECT_TRUE(near(image->pixel(3, 10), Color::green().withAlpha(0.5), 0.01));
    EXPECT_TRUE(near(image->pixel(36, 10), Color::blue().withAlpha(0.5), 0.01));
}

TEST_F(ContextTest, PathsAndEllipsesFillWhatTheyOutline) {
    Path triangle;
    triangle.moveTo({0, 0});
    triangle.lineTo({40, 0});
    triangle.curveTo({40, 20}, {20, 40}, {0, 40});
    triangle.close();
    EXPECT_EQ(triangle.bounds(), (Rect{0, 0, 40, 40}));

    Bitmap bitmap({100, 50}, 2);
    auto& context = bitmap.context();
    context.fillPath(triangle, Color::red());
    context.fillEllipse({50, 0, 40, 20}, Color::blue());
    context.strokeEllipse({50, 25, 40, 20}, Color::green(), {.width = 2});
    const auto image = bitmap.image();
    EXPECT_TRUE(near(probe(*image, 5, 5), Color::red()));
    EXPECT_TRUE(near(probe(*image, 20, 20), Color::red()));  // inside the curve
    EXPECT_EQ(probe(*image, 37, 37).a, 0);                   // beyond it
    EXPECT_TRUE(near(probe(*image, 70, 10), Color::blue()));
    EXPECT_EQ(probe(*image, 51, 1).a, 0);                        // outside the ellipse's corner
    EXPECT_TRUE(near(probe(*image, 50.5, 35), Color::green()));  // on the outline
    EXPECT_EQ(probe(*image, 70, 35).a, 0);                       // a stroke leaves the inside empty
}

}  // namespace context_test
