// Every emoji a person can type draws as a picture: the text layout's
// fallback reaches a colour emoji font for what the system family lacks, so
// no emoji is drawn as the box of an unknown glyph.

#include <gtest/gtest.h>
#include <pango/pango.h>

#include <cmath>
#include <string>

#include "gfx/Bitmap.h"
#include "gfx/Color.h"
#include "gfx/Context.h"
#include "gfx/Image.h"
#include "gfx/TextLayout.h"

namespace emoji_test {

using namespace gfx;

TEST(EmojiTest, TypedEmojiFindAFontAndDrawInColour) {
    // A thumb (not in the system family nor in DejaVu), a face (in DejaVu,
    // but drawn from the colour font all the same), a heart with its
    // presentation selector, and emoji among Chinese text.
    for (const std::string text : {"👍", "😀", "❤️", "好评👍😀"}) {
        SCOPED_TRACE(text);
        TextLayout layout(text, Font::system(16));
        EXPECT_EQ(pango_layout_get_unknown_glyphs_count(layout.pangoLayout()), 0);
    }

    // Drawn, each has colour: a monochrome fallback (DejaVu has the face)
    // or a box would leave every pixel a grey.
    for (const std::string text : {"👍", "😀"}) {
        SCOPED_TRACE(text);
        TextLayout layout(text, Font::system(32));
        Bitmap bitmap({48, 48}, 1);
        bitmap.context().fillRect({0, 0, 48, 48}, Color::white());
        bitmap.context().drawText(layout, {4, 4}, Color::black());
        const auto image = bitmap.image();
        int coloured = 0;
        for (int y = 0; y < image->pixelHeight(); ++y) {
            for (int x = 0; x < image->pixelWidth(); ++x) {
                const Color pixel = image->pixel(x, y);
                if (std::abs(pixel.r - pixel.g) > 0.1 || std::abs(pixel.g - pixel.b) > 0.1) ++coloured;
            }
        }
        // Drawn at the size asked for, not at the font's own far larger one:
        // a good part of the square, and room to spare around it.
        EXPECT_GT(coloured, 300);
        EXPECT_EQ(image->pixel(1, 1), Color::white());
        EXPECT_EQ(image->pixel(46, 46), Color::white());
        EXPECT_LE(layout.size().width, 40);
    }
}

}  // namespace emoji_test
