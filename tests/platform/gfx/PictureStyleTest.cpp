/*
 * Tests the flat-style checker and the pictures shipped in the resources images folder.
 * RefusesWhatIsNotFlat wraps small SVG bodies in an svg root and looks for an expected fragment
 * among the fault lines. The fixture tests check three things: every SVG in the folder passes the
 * checker and loads; each kSharedPictures entry loads by name at its listed size, with a plain
 * middle when it is stretched; and a contact sheet of the shared set is written as a PNG and kept
 * as a screenshot. The fixture purges the named-image cache around each test, so every name is
 * read from disk anew.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "GfxTestSupport.h"
#include "PictureStyle.h"
#include "base/Folders.h"
#include "gfx/Bitmap.h"
#include "gfx/Image.h"
#include "gfx/TextLayout.h"
#include "support/TestFixture.h"

namespace {

// How screens draw a picture: at its size, stretched (its middle must then be
// plain), or tiled as a pattern.
enum class Use { asIs, stretched, tiled };

// One shared picture: its name without extension, the size in points the screens give it, and how
// it is used. The use decides which checks apply and how the contact sheet shows it.
struct SharedPicture {
    const char* name;
    gfx::Size size;
    Use use;
};

// The pictures several screens share, at the sizes the screens give them.
const std::vector<SharedPicture> kSharedPictures = {
    {"VYRK_iPadHD_Greytexture_bg", {8, 8}, Use::tiled},
    {"VYRK_iPadHD_morepage_editusermes_top_bar", {724, 45}, Use::stretched},
    {"VYRK_iPadHD_morepage_editusermes_mid_bar", {724, 45}, Use::stretched},
    {"VYRK_iPadHD_morepage_editusermes_bottom_bar", {724, 45}, Use::stretched},
    {"VYRK_iPadHD_morepage_editusermes_top_bar_p", {724, 45}, Use::stretched},
    {"VYRK_iPadHD_morepage_editusermes_mid_bar_p", {724, 45}, Use::stretched},
    {"VYRK_iPadHD_morepage_editusermes_bottom_bar_p", {724, 45}, Use::stretched},
    {"VYRK_iPhone_morepage_editlist_top_bar", {320, 45}, Use::stretched},
    {"VYRK_iPhone_morepage_editlist_mid_bar", {320, 45}, Use::stretched},
    {"VYRK_iPhone_morepage_editlist_bottom_bar", {320, 45}, Use::stretched},
    {"VYRK_iPhone_morepage_editlist_top_bar_p", {320, 45}, Use::stretched},
    {"VYRK_iPhone_morepage_editlist_mid_bar_p", {320, 45}, Use::stretched},
    {"VYRK_iPhone_morepage_editlist_bottom_bar_p", {320, 45}, Use::stretched},
    {"VYRK_iPhone_morepage_loginbox_single_bar", {320, 45}, Use::stretched},
    {"VYRK_iPhone_morepage_loginbox_single_bar_p", {320, 45}, Use::stretched},
    {"VYRK_iPhone_Secpage_L_obtn_n", {300, 44}, Use::stretched},
    {"VYRK_iPhone_Secpage_L_obtn_p", {300, 44}, Use::stretched},
    {"VYRK_iPhone_Secpage_L_wbtn_n", {300, 44}, Use::stretched},
    {"VYRK_iPhone_Secpage_L_wbtn_p", {300, 44}, Use::stretched},
    {"VYRK_iPhone_btnbar_p", {320, 57}, Use::stretched},
    {"VYRK_iPhone_listline_sty1_H2pix", {320, 1}, Use::stretched},
    {"VYRK_iPhone_listline_sty2_H2pix", {320, 2}, Use::stretched},
    {"VYRK_iPhone_morepage_userpic_empty", {75, 75}, Use::asIs},
    {"VYRK_iPhone_morepage_replaceuserpic_icon", {21, 21}, Use::asIs},
    {"VYRK_iPhone_morepage_icons_spdd", {22, 22}, Use::asIs},
    {"VYRK_iPhone_Arrowsty_1", {9, 13}, Use::asIs},
    {"VYRK_iPhone_Arrowsty_2", {8, 13}, Use::asIs},
    {"VYRK_iPhone_hooksty_1", {14, 14}, Use::asIs},
    {"VYRK_iPhone_emptybg_wwl", {200, 200}, Use::asIs},
    {"VYRK_iPhone_rollshow_empty", {100, 100}, Use::asIs},
    {"VYRK_iPhone_productshow_empty", {136, 136}, Use::asIs},
    {"VYRK_iPhone_perch", {300, 150}, Use::asIs},
    {"VYRK_iPhone_forumpage_sec_bkicons_wjfx", {40, 40}, Use::asIs},
    {"msg_num_b", {22, 22}, Use::asIs},
    {"btn_delpic_01", {22, 22}, Use::asIs},
    {"HR5zhuan", {32, 32}, Use::asIs},
    // The top bars and their buttons, redrawn flat at their old sizes.
    {"VYRK_iPhone_Topbar_single", {320, 56}, Use::stretched},
    {"VYRK_iPhone_Topbar_wbtn_n", {45, 30}, Use::stretched},
    {"VYRK_iPhone_Topbar_wbtn_p", {45, 30}, Use::stretched},
    {"VYRK_iPhone_Secpage_s_obtn_n", {45, 30}, Use::stretched},
    {"VYRK_iPhone_Secpage_s_obtn_p", {45, 30}, Use::stretched},
    {"VYRK_iPadHD_morepage_sec_bar", {720, 56}, Use::stretched},
    {"VYRK_iPadHD_morepage_order_btn_n", {42, 32}, Use::stretched},
    {"VYRK_iPadHD_morepage_order_btn_p", {42, 32}, Use::stretched},
    {"VYRK_iPadHD_Topbar_obtn_n", {42, 32}, Use::stretched},
    {"VYRK_iPadHD_Topbar_obtn_p", {42, 32}, Use::stretched},
};

// Reads the whole file as bytes. A file that cannot be opened gives an empty string.
std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Puts each line on its own indented row for failure messages. No lines give an empty string.
std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += "\n  " + line;
    return text;
}

// Resolved at each call from the current resources folder.
std::filesystem::path imagesFolder() {
    return base::resourcesDir() / "images";
}

}  // namespace

TEST(PictureStyleCheck, RefusesWhatIsNotFlat) {
    struct Case {
        const char* what;
        std::string body;
        bool textureTile;
        // Matched as a substring, so a case names only the telling part of the line.
        std::string fault;  // a part of one fault line; empty when the picture is flat
    };
    const std::vector<Case> cases = {
        {"palette fills in any spelling",
         R"svg(<rect fill="#FF7F00"/><rect fill="#fff"/><circle fill="white"/>
             <path fill="rgb(74, 176, 0)"/><rect style="fill: #5f5f5f; stroke:#C8C8C8"/>)svg",
         false, ""},
        {"a line glyph",
         R"(<path d="M0 0 L4 4" fill="none" stroke="#a0a0a0" stroke-width="2"/><line stroke="#ff7f00"/>)",
         false, ""},
        {"a fill inherited from the group", R"(<g fill="#e6e6e6"><rect/><g fill="inherit"><path/></g></g>)",
         false, ""},
        {"a shape that nothing fills is black", R"(<g stroke="#a0a0a0"><path d="M0 0 L4 4"/></g>)", false,
         "filled black"},
        {"a gradient", R"(<defs><linearGradient id="g"><stop stop-color="#ff7f00"/></linearGradient></defs>)",
         false, "<linearGradient>"},
        {"painting with a gradient", R"svg(<rect fill="url(#g)"/>)svg", false, "paints with url(#g)"},
        {"a radial gradient", R"(<radialGradient id="r"/>)", false, "<radialGradient>"},
        {"a pattern", R"(<pattern id="p"/>)", false, "<pattern>"},
        {"a drop shadow", R"(<filter id="s"><feDropShadow dx="0" dy="1"/></filter>)", false,
         "<feDropShadow>"},
        {"a filter on a shape", R"svg(<rect fill="#ffffff" filter="url(#s)"/>)svg", false, "filter"},
        {"an embedded picture", R"(<image href="photo.png"/>)", false, "<image>"},
        {"an orange near the palette", R"(<rect fill="#FE4C01"/>)", false, "#FE4C01 is not a palette colour"},
        {"an off-palette stroke in a style", R"(<rect fill="none" style="stroke:#123456"/>)", false,
         "stroke #123456"},
        {"an off-palette stop", R"(<stop stop-color="#000"/>)", false, "stop-color #000"},
        {"a see-through fill", R"(<rect fill="#ffffff" fill-opacity="0.25"/>)", false, "fill-opacity 0.25"},
        {"a see-through group", R"(<g opacity=".9"><rect fill="#ffffff"/></g>)", false, "opacity .9"},
        {"a named colour outside the palette", R"(<rect fill="red"/>)", false, "fill red"},
        {"a shade of grey outside the tile", R"(<rect fill="#dcdcdc"/>)", false, "#dcdcdc"},
        {"shades of grey in the tile",
         R"(<rect fill="#e6e6e6"/><rect fill="#dcdcdc"/><rect fill="#eeeeee"/>)", true, ""},
        {"a grey darker than the lines in the tile", R"(<rect fill="#b4b4b4"/>)", true, "#b4b4b4"},
        {"a tinted grey in the tile", R"(<rect fill="#e2e7ed"/>)", true, "#e2e7ed"},
        {"a broken file", "<rect", false, "unreadable"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        // Every body goes inside the same 8 × 8 root, so the root's own attributes never cause a
        // fault.
        const std::string svg =
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8">)" + test.body + "</svg>";
        const auto faults = picture_style::styleFaults(svg, test.textureTile);
        // A flat case must produce no fault at all. A failing case only needs one matching line,
        // so extra faults do not fail it.
        if (test.fault.empty()) {
            EXPECT_TRUE(faults.empty()) << joined(faults);
        } else {
            EXPECT_TRUE(std::any_of(
                faults.begin(), faults.end(),
                [&](const std::string& line) { return line.find(test.fault) != std::string::npos; }))
                << "expected \"" << test.fault << "\" among:" << joined(faults);
        }
    }
    // Only the suffix matters: the tile's file name passes and any other name does not.
    EXPECT_TRUE(picture_style::isTextureTile("VYRK_iPadHD_Greytexture_bg.svg"));
    EXPECT_FALSE(picture_style::isTextureTile("VYRK_iPhone_perch.svg"));
}

class PictureStyleTest : public testing_support::TamvoTest {
  protected:
    // Purges before the test so sizes come from the files, and after so no images named here stay
    // for later tests.
    void SetUp() override {
        TamvoTest::SetUp();
        gfx::Image::purgeCache();
    }
    void TearDown() override {
        gfx::Image::purgeCache();
        TamvoTest::TearDown();
    }
};

// Walks only the top level of the folder and skips anything that is not .svg. Each file is checked
// as a texture tile when its name says so, then loaded at scale 2.
TEST_F(PictureStyleTest, EveryPictureIsFlatAndLoadsWithASize) {
    std::set<std::string> seen;
    for (const auto& entry : std::filesystem::directory_iterator(imagesFolder())) {
        const auto& path = entry.path();
        if (path.extension() != ".svg") continue;
        const std::string file = path.filename().string();
        SCOPED_TRACE(file);
        // The stem is recorded so an empty folder, such as a wrong resources path, fails below
        // instead of passing with nothing checked.
        seen.insert(path.stem().string());

        const auto faults = picture_style::styleFaults(fileText(path), picture_style::isTextureTile(file));
        EXPECT_TRUE(faults.empty()) << "not in the flat style:" << joined(faults);

        const auto image = gfx::Image::fromFile(path, 2);
        ASSERT_TRUE(image) << "does not load";
        EXPECT_GT(image->size().width, 0);
        EXPECT_GT(image->size().height, 0);
    }
    EXPECT_FALSE(seen.empty()) << "no pictures in " << imagesFolder();
    // Both devices lay the same texture under their pages.
    EXPECT_EQ(fileText(imagesFolder() / "VYRK_iPadHD_Greytexture_bg.svg"),
              fileText(imagesFolder() / "VYRK_iPhone4_4S_Greytexture_bg.svg"));
}

// Stretching repeats the middle column (and, for bars, the middle row): it has to
// look the same as its neighbours, or the stretched picture shows a smear.
TEST_F(PictureStyleTest, SharedPicturesHaveTheirSizesAndStretchedOnesAPlainMiddle) {
    for (const auto& picture : kSharedPictures) {
        SCOPED_TRACE(picture.name);
        // Asks for the .png name; Image::named may draw it from the SVG of the same stem.
        const auto image = gfx::Image::named(std::string(picture.name) + ".png");
        ASSERT_FALSE(image->isPlaceholder());
        EXPECT_EQ(image->size(), picture.size);
        if (picture.use != Use::stretched) continue;

        // For a bar 640 pixels wide, middleX is 320, and columns 312, 317, 323 and 328 are
        // compared against it on every row.
        const int middleX = image->pixelWidth() / 2, middleY = image->pixelHeight() / 2;
        for (int y = 0; y < image->pixelHeight(); ++y) {
            for (int dx : {-8, -3, 3, 8})
                ASSERT_TRUE(gfx_test::near(image->pixel(middleX + dx, y), image->pixel(middleX, y), 0.01))
                    << "column " << middleX + dx << ", row " << y;
        }
        // The 1- and 2-point lines have only a few pixel rows, so middleY ± 4 would fall outside
        // the image.
        if (picture.size.height < 20) continue;  // lines stretch sideways only
        for (int x = 0; x < image->pixelWidth(); ++x) {
            for (int dy : {-4, 4})
                ASSERT_TRUE(gfx_test::near(image->pixel(x, middleY + dy), image->pixel(x, middleY), 0.01))
                    << "row " << middleY + dy << ", column " << x;
        }
    }
}

// A contact sheet for people to review the shared set, on the page grey: each
// picture at its own size in a dashed frame (small ones also three times as
// large, the tile as a pattern), its name and size below it.
TEST_F(PictureStyleTest, ContactSheetOfTheSharedPictures) {
    // All values are in points. Boxes are at least kMinimumBox wide so the two-line label has
    // room, and kZoom is the enlargement factor.
    constexpr double kSheetWidth = 780, kMargin = 16, kGap = 16, kMinimumBox = 170, kZoom = 3;
    const gfx::Size tiledArea{160, 48};
    // Only as-is pictures whose longer side is 60 points or less are also shown enlarged.
    const auto enlarged = [&](const SharedPicture& picture) {
        return picture.use == Use::asIs && std::max(picture.size.width, picture.size.height) <= 60;
    };
    struct Placed {
        const SharedPicture* picture;
        gfx::Point origin;
        gfx::Size shown;
        gfx::TextLayout label;
    };
    std::vector<Placed> placed;
    // Lays boxes out left to right in rows. rowHeight holds the tallest box of the current row,
    // which decides where the next row starts.
    double x = kMargin, y = kMargin, rowHeight = 0;
    for (const auto& picture : kSharedPictures) {
        gfx::Size shown = picture.use == Use::tiled ? tiledArea : picture.size;
        // The natural size, a gap and the enlargement share one box. A 22 × 22 icon gives 22·4 +
        // 16 = 104 points wide and 66 tall.
        if (enlarged(picture)) shown = {picture.size.width * (1 + kZoom) + kGap, picture.size.height * kZoom};
        const double boxWidth = std::max(shown.width, kMinimumBox);
        gfx::TextLayout label(std::string(picture.name) + "\n" + std::to_string(int(picture.size.width)) +
                                  " × " + std::to_string(int(picture.size.height)),
                              gfx::Font::system(9));
        label.setWidth(boxWidth);
        label.setLineBreakMode(gfx::LineBreakMode::charWrap);
        // The box holds the picture, a 6-point gap, and the label wrapped to the box width.
        const double boxHeight = shown.height + 6 + label.size().height;
        // A box that would pass 780 − 16 = 764 points starts a new row, below the tallest box so
        // far.
        if (x + boxWidth > kSheetWidth - kMargin) {
            x = kMargin;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        // The label is moved in; the Placed entry keeps it for drawing below.
        placed.push_back({&picture, {x, y}, shown, std::move(label)});
        x += boxWidth + kGap;
        rowHeight = std::max(rowHeight, boxHeight);
    }
    // The last row's height and a margin close the sheet. This total is known only after every box
    // is placed, so the bitmap is made afterwards.
    const double sheetHeight = y + rowHeight + kMargin;

    gfx::Bitmap sheet({kSheetWidth, sheetHeight}, 2);
    auto& context = sheet.context();
    context.fillRect({0, 0, kSheetWidth, sheetHeight}, gfx::Color::rgb255(0xE6, 0xE6, 0xE6));
    const gfx::Color frame = gfx::Color::rgb255(0xA0, 0xA0, 0xA0);
    // A half-point dash pattern of 2 on and 2 off, in the line grey.
    const gfx::StrokeStyle dashed{.width = 0.5, .dash = {2, 2}};
    // Outset by 1.5 points so the dashed line sits outside the picture and covers none of its
    // pixels.
    const auto framed = [&](const gfx::Rect& rect) {
        context.strokeRect(
            {rect.origin.x - 1.5, rect.origin.y - 1.5, rect.size.width + 3, rect.size.height + 3}, frame,
            dashed);
    };
    for (const auto& item : placed) {
        const SharedPicture& picture = *item.picture;
        const auto image = gfx::Image::named(std::string(picture.name) + ".png");
        ASSERT_FALSE(image->isPlaceholder()) << picture.name;
        const gfx::Rect natural{item.origin, picture.size};
        // The tile fills a 160 × 48 area as a pattern, so its repeat seams show, instead of a
        // single 8 × 8 copy.
        if (picture.use == Use::tiled) {
            context.fillRect({item.origin, tiledArea}, gfx::Color::patternImage(image));
            framed({item.origin, tiledArea});
        } else {
            context.drawImage(*image, natural);
            framed(natural);
        }
        if (enlarged(picture)) {
            const gfx::Rect large{item.origin.x + picture.size.width + kGap, item.origin.y,
                                  picture.size.width * kZoom, picture.size.height * kZoom};
            // Drawn from the SVG at the larger size, so the enlargement is sharp.
            const auto sharp = gfx::Image::fromFile(imagesFolder() / (std::string(picture.name) + ".svg"),
                                                    kZoom * sheet.scale());
            // Loaded at kZoom times the sheet's scale, which is scale 6 on this scale-2 sheet.
            ASSERT_TRUE(sharp) << picture.name;
            context.drawImage(*sharp, large);
            framed(large);
        }
        // The label sits 6 points below the shown area, matching the boxHeight used for the
        // layout.
        context.drawText(item.label, {item.origin.x, item.origin.y + item.shown.height + 6},
                         gfx::Color::rgb255(0x5F, 0x5F, 0x5F));
    }

    const auto path = tempDir() / "pictures-shared.png";
    ASSERT_TRUE(sheet.writePng(path));
    const auto written = gfx::Image::fromFile(path);
    ASSERT_TRUE(written);
    // 780 points at scale 2 must give 1560 pixels, confirming the PNG was written at the sheet's
    // scale.
    EXPECT_EQ(written->pixelWidth(), int(kSheetWidth * 2));
    // The PNG is handed to the test support to keep, so people can look over the sheet.
    testing_support::keepScreenshot(path);
}
