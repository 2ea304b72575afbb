#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "gfx/Bitmap.h"
#include "gfx/Image.h"
#include "kit/ImageView.h"
#include "support/TestFixture.h"

namespace image_view_test {

namespace {

// A photo-sized picture with detail in every corner, so any resampling shows.
std::shared_ptr<const gfx::Image> photo(gfx::Size size, std::uint32_t seed) {
    gfx::Bitmap bitmap(size, 1);
    auto& context = bitmap.context();
    for (int i = 0; i < 60; ++i) {
        const double x = (i * 37 + seed) % int(size.width), y = (i * 53 + seed * 3) % int(size.height);
        context.fillEllipse({x, y, 9.0 + i % 23, 7.0 + i % 17},
                            gfx::Color::rgb(((i + seed) * 37 % 100) / 100.0, (i * 59 % 100) / 100.0,
                                            ((i + 2 * seed) * 83 % 100) / 100.0));
    }
    return bitmap.image();
}

// The view drawn into a frame of `frameSize` points at `scale`, at `origin`.
std::shared_ptr<const gfx::Image> drawn(kit::ImageView& view, gfx::Point origin, double scale,
                                        gfx::Size frameSize = {120, 120}) {
    gfx::Bitmap frame(frameSize, scale);
    frame.context().translate(origin.x, origin.y);
    view.draw(frame.context());
    return frame.image();
}

// The same picture laid out by the content mode and drawn straight from its pixels.
std::shared_ptr<const gfx::Image> drawnStraight(const kit::ImageView& view, gfx::Point origin, double scale,
                                                gfx::Size frameSize = {120, 120}) {
    gfx::Bitmap frame(frameSize, scale);
    frame.context().translate(origin.x, origin.y);
    const auto image = view.currentImage();
    frame.context().drawImage(*image, kit::contentRect(view.contentMode(), image->size(), view.bounds()));
    return frame.image();
}

// How many pixels differ, and by at most how much in any channel.
struct PixelDifference {
    int pixels = 0;
    int worst = 0;
};

PixelDifference difference(const gfx::Image& a, const gfx::Image& b) {
    PixelDifference found;
    cairo_surface_t* sa = a.surface();
    cairo_surface_t* sb = b.surface();
    cairo_surface_flush(sa);
    cairo_surface_flush(sb);
    const int width = a.pixelWidth(), height = a.pixelHeight();
    for (int y = 0; y < height; ++y) {
        const auto* ra = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(sa) +
                                                                y * cairo_image_surface_get_stride(sa));
        const auto* rb = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(sb) +
                                                                y * cairo_image_surface_get_stride(sb));
        for (int x = 0; x < width; ++x) {
            if (ra[x] == rb[x]) continue;
            ++found.pixels;
            for (int shift = 0; shift < 32; shift += 8) {
                const int da = int(ra[x] >> shift & 0xff) - int(rb[x] >> shift & 0xff);
                found.worst = std::max(found.worst, std::abs(da));
            }
        }
    }
    return found;
}

class ImageViewTest : public testing_support::TamvoTest {};

}  // namespace

// A picture shown at another size than its pixels' is resampled once: many
// frames, the same frame moved by whole pixels, a second view showing it at
// the same size, cost nothing more. A new size, a new picture or a new screen
// scale resample once again, and going back to a size still kept does not.
TEST_F(ImageViewTest, APictureIsScaledOnceAcrossFramesAndAgainOnlyWhenItsPlaceChanges) {
    const auto picture = photo({480, 320}, 1);
    auto view = std::make_shared<kit::ImageView>(gfx::Rect{0, 0, 58, 58});
    view->setContentMode(kit::ContentMode::AspectFit);
    view->setImage(picture);

    const auto before = gfx::pictureScalings();
    for (int frame = 0; frame < 10; ++frame) drawn(*view, {4, 4 + frame * 7.0}, 2);
    EXPECT_EQ(gfx::pictureScalings() - before, 1u) << "ten frames scale the picture once";
    EXPECT_EQ(picture->keptCopyCount(), 1u);

    auto twin = std::make_shared<kit::ImageView>(gfx::Rect{0, 0, 58, 58});
    twin->setContentMode(kit::ContentMode::AspectFit);
    twin->setImage(picture);
    drawn(*twin, {30, 2}, 2);
    EXPECT_EQ(gfx::pictureScalings() - before, 1u) << "a second view at the same size shares the copy";

    view->setFrame({0, 0, 80, 60});
    drawn(*view, {4, 4}, 2);
    drawn(*view, {4, 11}, 2);
    EXPECT_EQ(gfx::pictureScalings() - before, 2u) << "a new size scales once more";

    view->setImage(photo({480, 320}, 2));
    drawn(*view, {4, 4}, 2);
    drawn(*view, {4, 18}, 2);
    EXPECT_EQ(gfx::pictureScalings() - before, 3u) << "a new picture scales once";

    drawn(*view, {4, 4}, 1);
    drawn(*view, {4, 9}, 1);
    EXPECT_EQ(gfx::pictureScalings() - before, 4u) << "a new screen scale scales once";

    drawn(*view, {4, 4}, 2);
    EXPECT_EQ(gfx::pictureScalings() - before, 4u) << "the copy for scale 2 is still kept";

    // Rows that cut the same bar into nine slices each time they are filled
    // share one stretchable picture, and so its copy.
    const auto bar = photo({40, 30}, 5);
    for (int row = 0; row < 5; ++row) {
        auto piece = std::make_shared<kit::ImageView>(gfx::Rect{0, 0, 100, 44});
        piece->setImage(bar->stretchable({10, 10, 10, 10}));
        drawn(*piece, {0, row * 44.0}, 2);
    }
    EXPECT_EQ(gfx::pictureScalings() - before, 5u) << "five rows' bars scale once";

    // A picture shown at its own pixels is copied as it is.
    auto exact = std::make_shared<kit::ImageView>(gfx::Rect{0, 0, 240, 160});
    exact->setImage(picture);
    drawn(*exact, {0, 0}, 2, {300, 200});
    EXPECT_EQ(gfx::pictureScalings() - before, 5u);
}

// Drawing from the kept copy gives the pixels drawing the picture straight
// would: every content mode, on whole and on half points, stretched pictures
// and see-through views included.
TEST_F(ImageViewTest, TheKeptCopyDrawsWhatThePictureDrawsInEveryContentMode) {
    const auto picture = photo({480, 320}, 3);
    const auto stretchable = photo({40, 30}, 4)->stretchable({10, 12, 10, 12});
    struct Case {
        const char* what;
        kit::ContentMode mode;
        gfx::Rect frame;
        bool stretched;
    } cases[] = {
        {"fill", kit::ContentMode::ScaleToFill, {0, 0, 58, 58}, false},
        {"fit", kit::ContentMode::AspectFit, {0, 0, 58, 58}, false},
        {"fit, an odd width", kit::ContentMode::AspectFit, {0, 0, 61, 70}, false},
        {"aspect fill", kit::ContentMode::AspectFill, {0, 0, 70, 53}, false},
        {"centre", kit::ContentMode::Center, {0, 0, 100, 90}, false},
        {"top left", kit::ContentMode::TopLeft, {0, 0, 50, 40}, false},
        {"nine slices", kit::ContentMode::ScaleToFill, {0, 0, 97, 45}, true},
    };
    for (const auto& c : cases) {
        for (const gfx::Point origin : {gfx::Point{4, 6}, gfx::Point{3.5, 10.5}}) {
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(origin.x));
            auto view = std::make_shared<kit::ImageView>(c.frame);
            view->setContentMode(c.mode);
            view->setImage(c.stretched ? stretchable : picture);
            const auto copied = drawn(*view, origin, 2);
            const auto straight = drawnStraight(*view, origin, 2);
            const auto found = difference(*copied, *straight);
            // Only where the picture's edge cuts a pixel may they differ, by
            // the rounding of compositing that pixel's share once more.
            const gfx::Rect shown = kit::contentRect(c.mode, view->image()->size(), view->bounds());
            EXPECT_LE(found.worst, 2);
            EXPECT_LE(found.pixels, int(4 * (shown.width() + shown.height()) + 4));
        }
    }
}

}  // namespace image_view_test
