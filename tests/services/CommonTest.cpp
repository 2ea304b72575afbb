/*
 * Checks TamvoCommon's shared helpers one behaviour at a time. The text helpers (hex colours,
 * display length, HTML flattening, the carrier of a mobile number, MD5) are plain table tests
 * without a fixture. Each table row is named by SCOPED_TRACE, so a failing row identifies itself.
 * Tests that touch folders, the screen, images, views or the object store run in ServicesTest and
 * rely on the state it sets up. The switch tests need the documents folder to start without
 * systemConfig.plist, and the device cart test needs the store to start empty.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <tuple>

#include "base/Folders.h"
#include "base/PropertyList.h"
#include "gfx/Bitmap.h"
#include "gfx/Context.h"
#include "gfx/Image.h"
#include "kit/ImageView.h"
#include "kit/Label.h"
#include "kit/Screen.h"
#include "kit/Window.h"
#include "services/TamvoCommon.h"
#include "services/TamvoNetManager.h"
#include "services/TamvoShopCartItem.h"
#include "store/ObjectStore.h"
#include "support/ServicesTest.h"

namespace common_test {

using testing_support::ServicesTest;

namespace {

using CommonTest = ServicesTest;

// Builds a red-filled picture of the given size, so a redrawn copy can be checked by the colour of
// one of its pixels.
std::shared_ptr<const gfx::Image> pictureOf(double width, double height) {
    gfx::Bitmap bitmap({width, height}, 1);
    bitmap.context().fillRect({0, 0, width, height}, gfx::Color::red());
    return bitmap.image();
}

TEST(CommonText, HexColours) {
    struct Case {
        const char* text;
        int r, g, b;
    };
    // Six hex digits, after trimming spaces and an optional '#', in either case, give the colour;
    // "#FFF", five or seven digits and the empty text all come back white. Within a pair only the
    // hex digits before the first non-hex one count, so "ZZ" reads 0 and "1Z" reads 1, giving
    // black for "ZZ0000" and 1, 2, 3 for "1Z2Z3Z".
    const Case cases[] = {
        {" #ff8000 \n", 255, 128, 0}, {"FF8000", 255, 128, 0},  {"#00a0E9", 0, 160, 233},
        {"#FFF", 255, 255, 255},      {"12345", 255, 255, 255}, {"#1234567", 255, 255, 255},
        {"ZZ0000", 0, 0, 0},          {"", 255, 255, 255},      {"1Z2Z3Z", 1, 2, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TamvoCommon::colorWithHexString(c.text), gfx::Color::rgb255(c.r, c.g, c.b));
    }
}

TEST(CommonText, DisplayLengthWeighsWideCharactersTwice) {
    struct Case {
        const char* text;
        int length;
    };
    // Each wide character counts two and each narrow one counts one: "ab中文" is 1 + 1 + 2 + 2 = 6.
    // A full-width letter, the ideographic comma and an emoji are each 2, and "¥9" stays 2 because
    // the yen sign counts as narrow.
    const Case cases[] = {{"ab中文", 6}, {"Ａ", 2}, {"、", 2}, {"", 0}, {"abc", 3}, {"😀", 2}, {"¥9", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TamvoCommon::lengthOfText(c.text), c.length);
    }
}

TEST(CommonText, HtmlFlattening) {
    struct Case {
        const char* html;
        const char* flattened;
        const char* deleted;
    };
    // The two functions differ only in two ways, as the rows show: flattenHTML puts 引用： before
    // quoted text and turns &quot; into a space, while deleteHtml leaves the quote bare and keeps
    // &quot; as it is. Both strip tags, trim surrounding spaces and line breaks, leave a stray '<'
    // that opens no tag, and decode each entity once, so &amp;lt; ends as &lt;.
    const Case cases[] = {
        {"<p>Hi&nbsp;there</p>", "Hi there", "Hi there"},
        {"<blockquote>原帖内容</blockquote>\n 我的回复", "引用：原帖内容\n 我的回复", "原帖内容\n 我的回复"},
        {"a&quot;b", "a b", "a&quot;b"},
        {"  <b>粗体</b> <br/> \n", "粗体", "粗体"},
        {"1 < 2", "1 < 2", "1 < 2"},
        {"<i>x</i> <unclosed", "x <unclosed", "x <unclosed"},
        // What a member typed comes back as typed, and an escaped tag stays text.
        {"<p>a &lt; b &gt; c</p>", "a < b > c", "a < b > c"},
        {"&lt;b&gt;不是粗体&lt;/b&gt;", "<b>不是粗体</b>", "<b>不是粗体</b>"},
        {"Tom &amp; Jerry", "Tom & Jerry", "Tom & Jerry"},
        {"&amp;lt; &amp;amp;", "&lt; &amp;", "&lt; &amp;"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.html);
        EXPECT_EQ(TamvoCommon::flattenHTML(c.html), c.flattened);
        EXPECT_EQ(TamvoCommon::deleteHtml(c.html), c.deleted);
    }
}

TEST(CommonText, MobileCarriers) {
    struct Case {
        const char* number;
        int carrier;
    };
    // Only eleven bare digits with a known prefix count: spaces, a country prefix, ten or twelve
    // digits and the prefix 147 all read notMobile. The carrier can depend on the fourth digit, as
    // 1349 reads chinaTelecom while 1341 reads chinaMobile.
    const Case cases[] = {
        {"13912345678", TamvoCommon::chinaMobile}, {"18912345678", TamvoCommon::chinaTelecom},
        {"13012345678", TamvoCommon::chinaUnicom}, {"13491234567", TamvoCommon::chinaTelecom},
        {"13412345678", TamvoCommon::chinaMobile}, {"15612345678", TamvoCommon::chinaUnicom},
        {"14712345678", TamvoCommon::notMobile},   {"1391234567", TamvoCommon::notMobile},
        {"139 1234 5678", TamvoCommon::notMobile}, {"+8613912345678", TamvoCommon::notMobile},
        {"8613912345678", TamvoCommon::notMobile}, {"", TamvoCommon::notMobile},
        {"139123456789", TamvoCommon::notMobile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(TamvoCommon::isMobileNumber(c.number), c.carrier);
    }
}

TEST(CommonText, Md5FollowsTheStandardInLowerCase) {
    // Known digests of three inputs, each written as 32 lowercase hex characters.
    EXPECT_EQ(TamvoCommon::MD5StringFrom(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(TamvoCommon::MD5StringFrom("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(TamvoCommon::MD5StringFrom("message digest"), "f96b697d7cb7938d525a2f31aaf161d0");
    // The text ends at a zero byte, as a C string would.
    EXPECT_EQ(TamvoCommon::MD5StringFrom(std::string_view("abc\0def", 7)),
              "900150983cd24fb0d6963f7d28e17f72");
}

TEST_F(CommonTest, TextMeasuring) {
    const gfx::Font font = gfx::Font::system(15);
    // Empty text measures zero in both directions.
    EXPECT_EQ(TamvoCommon::heightForString("", font, {200, 1000}), 0);
    EXPECT_EQ(TamvoCommon::widthForString("", font, {200, 1000}), 0);

    // One line rounds up to a whole number and is at least the font's line height; the long text
    // in a box 100 wide must wrap past two lines.
    const double oneLine = TamvoCommon::heightForString("商品", font, {200, 1000});
    EXPECT_EQ(oneLine, std::ceil(oneLine));
    EXPECT_GE(oneLine, font.lineHeight());
    const double wrapped = TamvoCommon::heightForString(
        "这是一段很长的商品描述，需要折成好几行才能放下全部文字内容", font, {100, 1000});
    EXPECT_GT(wrapped, 2 * font.lineHeight());

    // The width is not rounded, and never above the box.
    gfx::TextLayout layout("Tamvo", font);
    // The expected width comes from laying out the same text with gfx::TextLayout and taking its
    // exact size.
    EXPECT_DOUBLE_EQ(TamvoCommon::widthForString("Tamvo", font, {200, 1000}), layout.exactSize().width);
    EXPECT_LE(TamvoCommon::widthForString("这是一段很长的商品描述，需要折成好几行", font, {100, 1000}), 100);
}

TEST_F(CommonTest, SwitchesAreSeededFromTheTemplateAndWrittenBack) {
    // The documents folder must start without the settings file, so the first read has to take its
    // values from the delivered template and create the file.
    const auto file = base::documentsDir() / "systemConfig.plist";
    ASSERT_FALSE(std::filesystem::exists(file));
    // The template delivered with the program.
    EXPECT_TRUE(TamvoCommon::needFastPayment("needVoiceFlag"));
    EXPECT_TRUE(TamvoCommon::needFastPayment("needpictureFlag"));
    EXPECT_FALSE(TamvoCommon::needFastPayment("needFastFlag"));
    EXPECT_FALSE(TamvoCommon::needFastPayment("noSuchSwitch"));
    // Reading alone has written the file.
    EXPECT_TRUE(std::filesystem::exists(file));

    // Each save changes only its own key, so needpictureFlag, never saved, still reads true in the
    // stored file from the template's copy.
    TamvoCommon::saveFastPayment(true, "needFastFlag");
    TamvoCommon::saveFastPayment(false, "needVoiceFlag");
    EXPECT_TRUE(TamvoCommon::needFastPayment("needFastFlag"));
    EXPECT_FALSE(TamvoCommon::needFastPayment("needVoiceFlag"));
    auto stored = base::plist::readFile(file);
    ASSERT_TRUE(stored);
    EXPECT_TRUE((*stored)["needFastFlag"].boolValue());
    EXPECT_FALSE((*stored)["needVoiceFlag"].boolValue());
    EXPECT_TRUE((*stored)["needpictureFlag"].boolValue());
}

TEST_F(CommonTest, WithoutTheTemplateSwitchesReadOffAndStillSave) {
    // Resources point at a folder that does not exist, so there is no template: the switch reads
    // false, yet a save still creates the file and reads back true.
    base::setResourcesDir(tempDir() / "no-resources");
    EXPECT_FALSE(TamvoCommon::needFastPayment("needVoiceFlag"));
    TamvoCommon::saveFastPayment(true, "needVoiceFlag");
    EXPECT_TRUE(TamvoCommon::needFastPayment("needVoiceFlag"));
}

TEST_F(CommonTest, CachePathsStayInTheCachesFolder) {
    // With no folder name the caches folder itself is the answer; with a name, the folder is
    // created beneath it, and a name that climbs out with ".." gives no path.
    EXPECT_EQ(TamvoCommon::getCachePathWithFolor(std::nullopt), base::cachesDir());
    auto folder = TamvoCommon::getCachePathWithFolor("com.productdetail.cache");
    ASSERT_TRUE(folder);
    EXPECT_EQ(*folder, base::cachesDir() / "com.productdetail.cache");
    EXPECT_TRUE(std::filesystem::is_directory(*folder));
    EXPECT_FALSE(TamvoCommon::getCachePathWithFolor("../outside"));

    // A file path joins the folder and the name; the file itself is not created here.
    auto file = TamvoCommon::getCacheFilePath("com.productdetail.cache", "ProductDetail12");
    ASSERT_TRUE(file);
    EXPECT_EQ(*file, *folder / "ProductDetail12");
    // Names made from server ids cannot leave their folder.
    for (const char* name : {"ProductDetail../../x", "ProductDetail/x", "..", "/etc/passwd", ""}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(TamvoCommon::getCacheFilePath("com.productdetail.cache", name));
    }

    // A file where the folder should be: answered as it is.
    std::filesystem::create_directories(base::cachesDir());
    { std::ofstream(base::cachesDir() / "taken") << "x"; }
    EXPECT_EQ(TamvoCommon::getCachePathWithFolor("taken"), base::cachesDir() / "taken");
}

TEST_F(CommonTest, ImagesFitTheirBox) {
    auto square = pictureOf(100, 100);
    // A picture that already fits comes back as the same object, not a copy. One that is too big
    // is redrawn to fit: 100×100 into a width of 50 gives 50×50, and its centre pixel is still
    // red.
    EXPECT_EQ(TamvoCommon::scaleToSize(square, {200, 200}), square);
    auto fitted = TamvoCommon::scaleToSize(square, {50, 200});
    ASSERT_TRUE(fitted);
    EXPECT_NE(fitted, square);
    EXPECT_EQ(fitted->size(), (gfx::Size{50, 50}));
    EXPECT_NEAR(fitted->pixel(25, 25).r, 1.0, 0.01);
    // Equal in one direction is not larger: redrawn.
    EXPECT_NE(TamvoCommon::scaleToSize(square, {100, 300}), square);

    auto wide = pictureOf(100, 50);
    // AspectSizeFromImage scales up as well as down, keeping the aspect ratio: 100×50 in 400×400
    // gives 400×200, and in 50×400 gives 50×25. No image, or a box with a zero side, gives an
    // empty size.
    EXPECT_EQ(TamvoCommon::AspectSizeFromImage(wide.get(), {400, 400}), (gfx::Size{400, 200}));
    EXPECT_EQ(TamvoCommon::AspectSizeFromImage(wide.get(), {50, 400}), (gfx::Size{50, 25}));
    EXPECT_EQ(TamvoCommon::AspectSizeFromImage(nullptr, {50, 50}), (gfx::Size{}));
    EXPECT_EQ(TamvoCommon::AspectSizeFromImage(wide.get(), {0, 50}), (gfx::Size{}));
}

TEST_F(CommonTest, TheWindowIsNeverTurnedAQuarter) {
    // Panels laid over the window stand upright in every orientation.
    for (auto orientation :
         {kit::InterfaceOrientation::Portrait, kit::InterfaceOrientation::PortraitUpsideDown,
          kit::InterfaceOrientation::LandscapeRight, kit::InterfaceOrientation::LandscapeLeft}) {
        // Each of the four orientations is set on the main screen before the rotation is read.
        kit::Screen::main().setStatusBarOrientation(orientation);
        EXPECT_EQ(TamvoCommon::getWindowRotate(), 0);
    }
}

TEST_F(CommonTest, ResponderSearchMatchesTheExactClass) {
    auto root = std::make_shared<kit::View>();
    auto picture = std::make_shared<kit::ImageView>();
    auto label = std::make_shared<kit::Label>();
    root->addSubview(picture);
    picture->addSubview(label);
    // The search starts at the given view itself and goes up through the views that hold it: the
    // label finds itself, its parent is the image view, and nothing above the root is a window, so
    // that answer is null.
    EXPECT_EQ(TamvoCommon::getInstanceInResponder<kit::Label>(label.get()), label.get());
    EXPECT_EQ(TamvoCommon::getInstanceInResponder<kit::ImageView>(label.get()), picture.get());
    // A plain view is found only where the class is exactly View, not a subclass.
    EXPECT_EQ(TamvoCommon::getInstanceInResponder<kit::View>(label.get()), root.get());
    EXPECT_EQ(TamvoCommon::getInstanceInResponder<kit::Window>(label.get()), nullptr);
}

TEST_F(CommonTest, TheTurningIndicatorIsCentredAndRepeatsForEver) {
    auto indicator = TamvoCommon::createCmiIndicatorView({100, 50});
    // The indicator is 32 by 32 and centred on the given point: 100 − 16 = 84 and 50 − 16 = 34.
    EXPECT_EQ(indicator->frame(), (gfx::Rect{84, 34, 32, 32}));
    auto turn = indicator->animationForKey("rotateAnimation");
    ASSERT_TRUE(turn);
    // The turn is stored under the key rotateAnimation, lasts 1.5 seconds and has an infinite
    // repeat count.
    EXPECT_DOUBLE_EQ(turn->duration(), 1.5);
    EXPECT_TRUE(std::isinf(turn->repeatCount()));
}

TEST_F(CommonTest, DeviceCartReadsEveryRowAsAChosenLineInTextOrder) {
    // An empty store gives an empty list.
    EXPECT_TRUE(TamvoCommon::getGoodsFromDate().empty());
    auto store = TamvoNetManager::shareManager()->getManagedObjectStore();
    // Two rows go into the ShopCart_iPhone entity, each total written as price times count, for
    // example 0.1 × 2 for id "10".
    for (auto [id, num, price] : {std::tuple{"9", 1, 1999.99}, std::tuple{"10", 2, 0.1}}) {
        auto row = store->insert("ShopCart_iPhone");
        row->setValue("goodId", std::string(id));
        row->setValue("goodNum", std::int64_t{num});
        row->setValue("goodPrice", price);
        row->setValue("goodTotalPrice", price * num);
        row->setValue("goodInfo", std::string("商品") + id);
        row->setValue("goodImage", std::string("img/") + id + ".png");
    }
    ASSERT_TRUE(store->save());
    // Rows come back sorted by goodId as text, so "10" comes before "9". Every row is marked
    // chosen, and cartid() is empty.
    auto lines = TamvoCommon::getGoodsFromDate();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->goodsId(), "10");
    EXPECT_EQ(lines[1]->goodsId(), "9");
    EXPECT_EQ(lines[0]->goodsNum(), 2);
    EXPECT_DOUBLE_EQ(lines[0]->goodsPrice(), 0.1);
    EXPECT_DOUBLE_EQ(lines[1]->totalPrice(), 1999.99);
    EXPECT_EQ(lines[1]->goodsName(), "商品9");
    EXPECT_EQ(lines[1]->goodsImage(), "img/9.png");
    EXPECT_TRUE(lines[0]->isSelect());
    EXPECT_EQ(lines[0]->cartid(), "");
}

}  // namespace

}  // namespace common_test
