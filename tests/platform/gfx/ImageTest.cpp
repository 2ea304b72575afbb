#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "GfxTestSupport.h"
#include "base/Folders.h"
#include "base/MemoryWarning.h"
#include "gfx/Bitmap.h"
#include "gfx/Image.h"
#include "gfx/ImageCache.h"
#include "gfx/TextLayout.h"
#include "support/TestFixture.h"

namespace image_test {

using namespace gfx;
using gfx_test::near;
using gfx_test::probe;

namespace {

std::string solidPng(Size size, double scale, const Color& color) {
    Bitmap bitmap(size, scale);
    bitmap.context().fillRect({{0, 0}, size}, color);
    return bitmap.pngData();
}

// Enough detail that a JPEG's quality shows in its length.
std::shared_ptr<const Image> busyPicture() {
    Bitmap bitmap({160, 120}, 1);
    auto& context = bitmap.context();
    for (int i = 0; i < 40; ++i)
        context.fillEllipse(
            {double(i * 7 % 150), double(i * 13 % 110), 12.0 + i % 9, 9.0 + i % 5},
            Color::rgb((i * 37 % 100) / 100.0, (i * 59 % 100) / 100.0, (i * 83 % 100) / 100.0));
    TextLayout text("商品详情 Goods 0123456789", Font::system(14));
    text.setWidth(150);
    context.drawText(text, {4, 40}, Color::black());
    return bitmap.image();
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

class ImageTest : public testing_support::TamvoTest {
  protected:
    // Named images are kept by name: each test starts from its own resources.
    void SetUp() override {
        TamvoTest::SetUp();
        Image::purgeCache();
    }
    void TearDown() override {
        Image::purgeCache();
        TamvoTest::TearDown();
    }
    std::filesystem::path useOwnResources() {
        const auto images = tempDir() / "resources" / "images";
        std::filesystem::create_directories(images);
        base::setResourcesDir(tempDir() / "resources");
        return images;
    }
};

TEST_F(ImageTest, NamedImagesPreferDoubleScaleThenPlainThenSvg) {
    const auto images = useOwnResources();
    writeFile(images / "both@2x.png", solidPng({4, 4}, 2, Color::red()));
    writeFile(images / "both.png", solidPng({4, 4}, 1, Color::green()));
    writeFile(images / "plain.png", solidPng({6, 3}, 1, Color::blue()));
    writeFile(
        images / "drawn.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="8"><rect width="10" height="8" fill="#ff8000"/></svg>)");

    struct Case {
        std::string name;
        double scale;
        Size size;
        double imageScale;
        Color colour;
    } cases[] = {
        {"both.png", 2, {4, 4}, 2, Color::red()},      {"both.png", 1, {4, 4}, 1, Color::green()},
        {"both", 2, {4, 4}, 2, Color::red()},          {"plain.png", 2, {6, 3}, 1, Color::blue()},
        {"drawn.png", 2, {10, 8}, 2, Color::orange()}, {"drawn.png", 1, {10, 8}, 1, Color::orange()},
        {"drawn.svg", 2, {10, 8}, 2, Color::orange()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + " at " + std::to_string(c.scale));
        const auto image = Image::named(c.name, c.scale);
        ASSERT_TRUE(image);
        EXPECT_FALSE(image->isPlaceholder());
        EXPECT_EQ(image->size(), c.size);
        EXPECT_EQ(image->scale(), c.imageScale);
        EXPECT_TRUE(near(probe(*image, 1, 1), c.colour, 0.01));
    }
    // Kept: the same object comes back.
    EXPECT_EQ(Image::named("both.png"), Image::named("both.png"));
}

// The named cache holds pictures up to its byte cap and drops the one used
// least recently; a picture it dropped still draws for whoever holds it, a
// picture larger than the cap is not kept, and a memory warning empties it.
TEST_F(ImageTest, NamedCacheDropsTheLeastRecentlyUsedPastItsByteCap) {
    const auto images = useOwnResources();
    writeFile(images / "red.png", solidPng({10, 10}, 1, Color::red()));
    writeFile(images / "green.png", solidPng({10, 10}, 1, Color::green()));
    writeFile(images / "blue.png", solidPng({10, 10}, 1, Color::blue()));
    writeFile(images / "large.png", solidPng({40, 40}, 1, Color::black()));
    auto& cache = Image::namedCache();
    const std::size_t usualLimit = cache.byteLimit();
    cache.setByteLimit(2 * 10 * 10 * 4);  // two of the 10×10 pictures

    const auto red = Image::named("red.png", 1);
    const auto green = Image::named("green.png", 1);
    EXPECT_EQ(Image::named("red.png", 1), red);  // red is now the more recent
    Image::named("blue.png", 1);
    EXPECT_TRUE(cache.contains("red.png@1"));
    EXPECT_FALSE(cache.contains("green.png@1"));
    EXPECT_TRUE(cache.contains("blue.png@1"));
    EXPECT_EQ(cache.byteCount(), 2u * red->byteCost());

    // Dropped, yet whoever shows it still has every pixel; asked again, it is read anew.
    Bitmap canvas({10, 10}, 1);
    canvas.context().drawImage(*green, {0, 0, 10, 10});
    EXPECT_TRUE(near(probe(*canvas.image(), 5, 5), Color::green(), 0.01));
    const auto greenAgain = Image::named("green.png", 1);
    EXPECT_NE(greenAgain, green);
    EXPECT_TRUE(near(probe(*greenAgain, 5, 5), Color::green(), 0.01));
    EXPECT_FALSE(cache.contains("red.png@1"));

    EXPECT_FALSE(Image::named("large.png", 1)->isPlaceholder());
    EXPECT_FALSE(cache.contains("large.png@1"));
    EXPECT_LE(cache.byteCount(), cache.byteLimit());

    base::receiveMemoryWarning();
    EXPECT_EQ(cache.count(), 0u);
    EXPECT_EQ(cache.byteCount(), 0u);
    cache.setByteLimit(usualLimit);
}

// A cache weighs what its pictures hold after they were drawn: the copy a
// view keeps of a picture it shows scaled, and the pixels of a drawing once
// they are made. Growing past its cap drops the least recently used.
TEST_F(ImageTest, CachesWeighKeptCopiesAndDrawingsWhosePixelsWereMade) {
    const auto photo = Image::fromBytes(solidPng({200, 100}, 1, Color::red()));
    const auto other = Image::fromBytes(solidPng({200, 100}, 1, Color::blue()));
    ASSERT_TRUE(photo && other);
    const std::size_t own = photo->byteCost();
    const std::size_t firstCopy = 300u * 150u * 4u, secondCopy = 220u * 110u * 4u;
    ImageCache cache(2 * own + firstCopy + 20000);
    cache.insert("other", other);
    cache.insert("photo", photo);
    EXPECT_EQ(cache.byteCount(), 2 * own);

    // Shown at 150 x 75 points on a scale-2 screen: a copy of 300 x 150
    // pixels, weighed with the photo.
    Bitmap frame({320, 240}, 2);
    frame.context().drawPicture(*photo, {0, 0, 150, 75});
    ASSERT_EQ(photo->keptCopyCount(), 1u);
    EXPECT_EQ(photo->byteCost(), own + firstCopy);
    EXPECT_EQ(cache.byteCount(), 2 * own + firstCopy);
    // A second size makes both too heavy for the cap: the other picture,
    // used least recently, goes.
    frame.context().drawPicture(*photo, {0, 0, 110, 55});
    EXPECT_EQ(cache.find("photo"), photo);
    EXPECT_FALSE(cache.contains("other"));
    EXPECT_EQ(cache.byteCount(), own + firstCopy + secondCopy);
    photo->dropKeptCopies();
    EXPECT_EQ(cache.byteCount(), own);

    // A page-sized drawing weighs its source until its pixels are made.
    const auto images = useOwnResources();
    writeFile(images / "page.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="600" height="450">)"
                                   R"(<rect width="600" height="450" fill="#ff8000"/></svg>)");
    auto& named = Image::namedCache();
    const auto page = Image::named("page.png", 2);
    ASSERT_TRUE(page->isDrawing());
    const std::size_t drawingWeight = named.byteCount();
    EXPECT_LT(drawingWeight, 4096u);
    ASSERT_TRUE(page->surface());
    EXPECT_EQ(named.byteCount(), 1200u * 900u * 4u);

    base::receiveMemoryWarning();
    EXPECT_EQ(named.byteCount(), 0u);
}

// A twin that keeps only a picture's copies draws wherever one serves with
// no resampling and no pixels of its own, weighing only its copies. Drawn
// at another size or probed, it makes its pixels once from its source (or,
// when that gives none, from its largest copy) and then draws as the picture.
TEST_F(ImageTest, TwinOfKeptCopiesRemakesItsPixelsOnlyWhenACopyDoesNotServe) {
    const auto photo = busyPicture();
    const std::string bytes = photo->pngData();
    int remakes = 0;
    const auto remake = [&] {
        ++remakes;
        return Image::fromBytes(bytes);
    };
    EXPECT_FALSE(photo->keptCopiesOnly(remake)) << "nothing kept to stand in for it";
    EXPECT_FALSE(photo->stretchable({4, 4, 4, 4})->keptCopiesOnly(remake));

    // Each drawn at scale 2 into a frame of its own; equal frames give equal PNGs.
    const auto drawnAt = [](const Image& image, const Rect& rect) {
        Bitmap frame({180, 140}, 2);
        frame.context().drawPicture(image, rect);
        return frame.pngData();
    };
    const Rect shown{10, 10, 60, 45}, other{5, 5, 100, 75};
    const std::string shownFrame = drawnAt(*photo, shown);
    const auto twin = photo->keptCopiesOnly(remake);
    ASSERT_TRUE(twin);
    EXPECT_EQ(twin->size(), photo->size());
    EXPECT_EQ(twin->pixelWidth(), photo->pixelWidth());
    EXPECT_TRUE(twin->keepsOnlyCopies());
    EXPECT_EQ(twin->byteCost(), 120u * 90u * 4u);  // the one copy, 120 x 90 device pixels
    EXPECT_TRUE(twin->keepsCopyFor({120, 90, 0.5, 0.25, 2, 2}));
    EXPECT_FALSE(twin->keepsCopyFor({200, 150, 0, 0, 2, 2}));
    Bitmap probeFrame({180, 140}, 2);
    EXPECT_TRUE(probeFrame.context().drawsFromKeptCopy(*twin, shown.offset(0.25, 3)));
    EXPECT_FALSE(probeFrame.context().drawsFromKeptCopy(*twin, other));
    EXPECT_FALSE(probeFrame.context().drawsFromKeptCopy(*twin, {0, 0, 80, 60})) << "its own size: no copy";

    const auto scalings = pictureScalings();
    EXPECT_EQ(drawnAt(*twin, shown), shownFrame);
    EXPECT_EQ(drawnAt(*twin, shown.offset(0, 7)), drawnAt(*photo, shown.offset(0, 7)));
    drawnAt(*twin, shown.offset(0.25, 3));  // part of a pixel on: the copy shifted
    EXPECT_EQ(pictureScalings(), scalings);
    EXPECT_EQ(remakes, 0);
    EXPECT_TRUE(twin->keepsOnlyCopies());

    EXPECT_EQ(drawnAt(*twin, other), drawnAt(*photo, other));
    EXPECT_EQ(remakes, 1);
    EXPECT_FALSE(twin->keepsOnlyCopies());
    EXPECT_EQ(twin->byteCost(), photo->byteCost());
    EXPECT_EQ(twin->pixel(40, 30), photo->pixel(40, 30));
    EXPECT_EQ(remakes, 1);

    // A source gone (or now another size): the pixels come from what was shown.
    const auto solid = Image::fromBytes(solidPng({40, 30}, 1, Color::blue()));
    drawnAt(*solid, {0, 0, 25, 20});
    for (const auto& source : {std::shared_ptr<const Image>(), photo}) {
        const auto orphan = solid->keptCopiesOnly([source] { return source; });
        ASSERT_TRUE(orphan);
        EXPECT_EQ(orphan->pixelWidth(), 40);
        EXPECT_TRUE(near(orphan->pixel(20, 15), Color::blue(), 0.02));
    }
}

// A cache tells its owner of each picture it drops for room, after it is
// gone; one removed, replaced or cleared is no news.
TEST_F(ImageTest, CacheTellsOfPicturesDroppedForRoomOnly) {
    const auto picture = Image::fromBytes(solidPng({10, 10}, 1, Color::red()));
    ImageCache cache(2 * picture->byteCost());
    std::vector<std::string> dropped;
    cache.setDropObserver([&](const std::string& key, const std::shared_ptr<const Image>& image) {
        EXPECT_EQ(image, picture);
        EXPECT_FALSE(cache.contains(key));
        dropped.push_back(key);
    });
    for (const char* key : {"a", "b", "a", "c", "d"}) cache.insert(key, picture);
    cache.remove("c");
    cache.clear();
    cache.insert("e", picture);
    cache.setByteLimit(0);
    EXPECT_EQ(dropped, (std::vector<std::string>{"b", "a", "e"}));
}

// A page-sized SVG is kept as its drawing: it weighs its source, draws from
// its vectors wherever it shows (stretched, faded), and gives the same pixels
// as it would have had when they are asked for. Small ones are pixels at once.
TEST_F(ImageTest, LargeSvgPagesAreKeptAsDrawings) {
    const auto images = useOwnResources();
    // 600 x 450 points: 4.3 MB of pixels at scale 2. Orange with a blue square at (100, 100).
    writeFile(
        images / "page.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="600" height="450">)"
        R"(<rect width="600" height="450" fill="#ff8000"/><rect x="100" y="100" width="50" height="50" fill="#0000ff"/></svg>)");
    writeFile(
        images / "icon.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20"><rect width="20" height="20" fill="#0000ff"/></svg>)");

    const auto icon = Image::named("icon.png", 2);
    EXPECT_FALSE(icon->isDrawing());
    const auto page = Image::named("page.png", 2);
    ASSERT_TRUE(page->isDrawing());
    EXPECT_EQ(page->size(), (Size{600, 450}));
    EXPECT_EQ(page->pixelWidth(), 1200);
    EXPECT_LT(page->byteCost(), 4096u);
    EXPECT_TRUE(Image::namedCache().contains("page.png@2"));

    const Color orange = Color::rgb255(0xff, 0x80, 0x00), blue = Color::rgb(0, 0, 1);
    struct Case {
        const char* what;
        Rect rect;
        double alpha;
        Point orangeAt, blueAt, clearAt;
        Color blueSeen;
    } cases[] = {
        {"as it is", {0, 0, 600, 450}, 1, {10, 10}, {125, 125}, {-1, -1}, blue},
        {"stretched", {50, 20, 300, 450}, 1, {55, 25}, {112, 145}, {400, 10}, blue},
        {"faded", {0, 0, 600, 450}, 0.5, {10, 10}, {125, 125}, {-1, -1}, blue.withAlpha(0.5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bitmap canvas({700, 500}, 2);
        canvas.context().drawImage(*page, c.rect, c.alpha);
        const auto drawn = canvas.image();
        EXPECT_TRUE(near(probe(*drawn, c.orangeAt.x, c.orangeAt.y), orange.withAlpha(c.alpha), 0.02));
        EXPECT_TRUE(near(probe(*drawn, c.blueAt.x, c.blueAt.y), c.blueSeen, 0.02));
        if (c.clearAt.x >= 0) {
            EXPECT_EQ(probe(*drawn, c.clearAt.x, c.clearAt.y).a, 0);
        }
        EXPECT_EQ(probe(*drawn, 650, 480).a, 0);  // beyond the rectangle
    }
    EXPECT_FALSE(page->pngData().empty());  // pixels made on request
    EXPECT_TRUE(near(probe(*page, 125, 125), blue, 0.01));
    EXPECT_TRUE(near(probe(*page, 599, 449), orange, 0.01));
    const auto slices = page->stretchable({10, 10, 10, 10});
    Bitmap sliced({100, 100}, 1);
    sliced.context().drawImage(*slices, {0, 0, 100, 100});
    EXPECT_TRUE(near(probe(*sliced.image(), 50, 50), orange, 0.02));
}

TEST_F(ImageTest, OurIconsDrawFromTheirSvg) {
    const auto full = Image::named("VYRK_iPhone_star_full.png");
    const auto empty = Image::named("VYRK_iPhone_star_empty.png");
    ASSERT_FALSE(full->isPlaceholder());
    ASSERT_FALSE(empty->isPlaceholder());
    EXPECT_EQ(full->size(), (Size{15, 15}));
    EXPECT_EQ(full->pixelWidth(), 30);
    const Color lit = probe(*full, 7.5, 8);
    EXPECT_GT(lit.r, 0.9);
    EXPECT_LT(lit.b, 0.1);
    EXPECT_TRUE(near(probe(*empty, 7.5, 8), Color::rgb255(0xE6, 0xE6, 0xE6)));
    EXPECT_EQ(probe(*full, 0.5, 0.5).a, 0);  // outside the star
}

TEST_F(ImageTest, MissingNamesGiveThePlaceholderAndAreLoggedOnce) {
    testing_support::LogCapture log;
    useOwnResources();
    for (const std::string name : {"no_such_picture_1.png", "../images/no_such_picture_2.png", ""}) {
        SCOPED_TRACE(name);
        const auto image = Image::named(name);
        ASSERT_TRUE(image);
        EXPECT_TRUE(image->isPlaceholder());
        EXPECT_GT(image->size().width, 0);
        // A grey box with a cross, not a clear hole.
        EXPECT_EQ(probe(*image, image->size().width / 2 + 4, 2).a, 1);
    }
    Image::purgeCache();
    Image::named("no_such_picture_1.png");
    Image::named("no_such_picture_1.png", 1);

    const auto lines = log.lines();
    const auto mentions = [&](const std::string& name) {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& line) { return line.find(name) != std::string::npos; });
    };
    EXPECT_EQ(mentions("no_such_picture_1.png"), 1);
    EXPECT_EQ(mentions("no_such_picture_2.png"), 1);
}

TEST_F(ImageTest, PicturesFromBytes) {
    const auto png = Image::fromBytes(solidPng({5, 4}, 1, Color::rgb255(48, 90, 224)));
    ASSERT_TRUE(png);
    EXPECT_EQ(png->size(), (Size{5, 4}));
    EXPECT_TRUE(near(png->pixel(2, 2), Color::rgb255(48, 90, 224), 0.005));

    // Transparency survives PNG; premultiplying is undone on the way out.
    const auto halfRed = Image::fromBytes(solidPng({2, 2}, 1, Color::red().withAlpha(0.5)), 2);
    ASSERT_TRUE(halfRed);
    EXPECT_EQ(halfRed->size(), (Size{1, 1}));
    EXPECT_TRUE(near(halfRed->pixel(0, 0), Color::red().withAlpha(0.5), 0.01));

    const auto jpeg = Image::fromBytes(png->jpegData(0.9));
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(jpeg->size(), (Size{5, 4}));
    EXPECT_TRUE(near(jpeg->pixel(2, 2), Color::rgb255(48, 90, 224), 0.05));

    const std::string goodPng = png->pngData();
    for (const std::string& bad :
         {std::string(), std::string("not a picture at all"), goodPng.substr(0, goodPng.size() / 2),
          std::string("\xff\xd8\xff\xe0 broken jpeg", 17)}) {
        EXPECT_EQ(Image::fromBytes(bad), nullptr) << bad.size();
    }
    EXPECT_EQ(Image::fromFile(tempDir() / "absent.png"), nullptr);
}

TEST_F(ImageTest, JpegQualityTradesSizeForFidelity) {
    const auto picture = busyPicture();
    const std::string low = picture->jpegData(0.1), high = picture->jpegData(0.9);
    ASSERT_FALSE(low.empty());
    EXPECT_LT(low.size(), high.size());
    EXPECT_TRUE(Image::fromBytes(low));
    // Out-of-range qualities are clamped, never an error.
    EXPECT_FALSE(picture->jpegData(-3).empty());
    EXPECT_EQ(picture->jpegData(7), picture->jpegData(1));
}

TEST_F(ImageTest, ScaledCopyKeepsScaleAndColours) {
    Bitmap bitmap({40, 30}, 2);
    bitmap.context().fillRect({0, 0, 20, 30}, Color::red());
    bitmap.context().fillRect({20, 0, 20, 30}, Color::blue());
    const auto source = bitmap.image();
    const auto half = source->scaledTo({20, 15});
    ASSERT_TRUE(half);
    EXPECT_EQ(half->size(), (Size{20, 15}));
    EXPECT_EQ(half->scale(), 2);
    EXPECT_TRUE(near(probe(*half, 4, 7), Color::red()));
    EXPECT_TRUE(near(probe(*half, 16, 7), Color::blue()));
    EXPECT_EQ(source->scaledTo({0, 10}), nullptr);
}

TEST_F(ImageTest, PatternColourTilesTheImage) {
    Bitmap tile({4, 4}, 2);
    tile.context().fillRect({0, 0, 4, 4}, Color::white());
    tile.context().fillRect({0, 0, 2, 2}, Color::black());
    Bitmap canvas({20, 20}, 2);
    canvas.context().fillRect({0, 0, 20, 20}, Color::patternImage(tile.image()));
    const auto result = canvas.image();
    for (double x : {1.0, 5.0, 13.0}) {
        EXPECT_TRUE(near(probe(*result, x, 1), Color::black())) << x;
        EXPECT_TRUE(near(probe(*result, x + 2, 1), Color::white())) << x;
        EXPECT_TRUE(near(probe(*result, x, 3), Color::white())) << x;
    }
}

}  // namespace image_test
