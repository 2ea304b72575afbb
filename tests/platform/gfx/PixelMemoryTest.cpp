/*
 * Checks that pixel surfaces from newPixelSurface start fully transparent and take drawing, and
 * that images taken from them stay readable after the surface or Bitmap that made them is
 * destroyed. The first test runs one case per size, reads the near and far corner pixels before
 * and after a red paint, and reads the second time after the surface has been destroyed. The
 * second test draws a scale-2 frame, takes its image, repaints the frame black, and then checks
 * the image both directly and through a PNG round trip.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <memory>

#include "GfxTestSupport.h"
#include "gfx/Bitmap.h"
#include "gfx/Image.h"
#include "gfx/PixelMemory.h"
#include "support/TestFixture.h"

namespace pixel_memory_test {

using namespace gfx;
using gfx_test::near;
using gfx_test::probe;

class PixelMemoryTest : public testing_support::TamvoTest {};

// Small surfaces come from cairo, large ones from a mapping of their own;
// both must start clear, draw, and outlive nothing they point into.
TEST_F(PixelMemoryTest, SurfacesOfEverySizeStartClearAndTakeDrawing) {
    struct Case {
        int width, height;
        int expectedWidth, expectedHeight;
    };
    // Sizes below one pixel are raised to one: 0 x 0 gives 1 x 1, and -5 x 3 gives 1 x 3 with the
    // height kept.
    for (const Case c : {Case{0, 0, 1, 1}, Case{-5, 3, 1, 3}, Case{64, 64, 64, 64},
                         Case{2048, 1536, 2048, 1536}, Case{1001, 700, 1001, 700}}) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        cairo_surface_t* surface = newPixelSurface(c.width, c.height);
        ASSERT_EQ(cairo_surface_status(surface), CAIRO_STATUS_SUCCESS);
        ASSERT_EQ(cairo_image_surface_get_width(surface), c.expectedWidth);
        ASSERT_EQ(cairo_image_surface_get_height(surface), c.expectedHeight);
        const Image fresh(surface, 1);
        EXPECT_TRUE(near(fresh.pixel(0, 0), Color::clear()));
        // The far corner is read as well, so the whole allocation must be cleared and not just its
        // start.
        EXPECT_TRUE(near(fresh.pixel(c.expectedWidth - 1, c.expectedHeight - 1), Color::clear()));

        cairo_t* cr = cairo_create(surface);
        cairo_set_source_rgb(cr, 1, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_destroy(surface);  // the image keeps its own reference
        // This Image was made before the paint, so seeing red here shows it reads the surface's
        // live pixels and that they outlive the destroyed surface.
        EXPECT_TRUE(near(fresh.pixel(c.expectedWidth - 1, c.expectedHeight - 1), Color::rgb(1, 0, 0)));
    }
}

TEST_F(PixelMemoryTest, AFullScreenFrameCopiedOutLivesOnAfterTheFrameIsGone) {
    std::shared_ptr<const Image> copy;
    {
        Bitmap frame({1024, 768}, 2);
        frame.context().fillRect({0, 0, 1024, 768}, Color::white());
        frame.context().fillRect({1000, 700, 24, 68}, Color::rgb(0, 0, 1));
        copy = frame.image();
        frame.context().fillRect({0, 0, 1024, 768}, Color::black());  // the copy keeps what it saw
    }
    // The image is in pixels: 1024 points at scale 2 gives 2048.
    ASSERT_EQ(copy->pixelWidth(), 2048);
    EXPECT_TRUE(near(probe(*copy, 10, 10), Color::white()));
    // probe takes point coordinates, and (1010, 760) falls inside the blue rectangle spanning
    // 1000–1024 by 700–768.
    EXPECT_TRUE(near(probe(*copy, 1010, 760), Color::rgb(0, 0, 1)));
    const auto png = copy->pngData();
    ASSERT_FALSE(png.empty());
    // Decoding at the same scale 2 lets the same point coordinates reach the same pixel.
    const auto decoded = Image::fromBytes(png, 2);
    ASSERT_TRUE(decoded);
    EXPECT_TRUE(near(probe(*decoded, 1010, 760), Color::rgb(0, 0, 1)));
}

}  // namespace pixel_memory_test
