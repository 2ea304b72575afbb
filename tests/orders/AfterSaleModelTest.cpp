// The after-sale forms and the show-order display values, without views:
// what a comment and a show-order send or refuse, the pictures' scaling and
// strip, and the show-order rows, header and replies.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <variant>

#include "gfx/Font.h"
#include "gfx/Image.h"
#include "orders/OrderLineForms.h"
#include "orders/ShowOrderModel.h"
#include "services/TamvoCommon.h"
#include "support/TestFixture.h"

namespace after_sale_model_test {

namespace {

using base::json::Json;

// Resolves a sample picture under resources/sample in the directory named by TAMVO_SOURCE_DIR, or
// in the working directory when that variable is unset.
std::filesystem::path samplePicture(const char* name) {
    const char* source = std::getenv("TAMVO_SOURCE_DIR");
    return std::filesystem::path(source ? source : ".") / "resources" / "sample" / name;
}

// A Checked holds either a Refusal or the request's params. This returns the refusal's message, or
// an empty string when the request was built, so an expected "" in a case means the form passed.
std::string refusalOf(const order_line::Checked& checked) {
    const auto* refusal = std::get_if<order_line::Refusal>(&checked);
    return refusal ? refusal->message : std::string();
}

class AfterSaleModelTest : public testing_support::TamvoTest {};

TEST_F(AfterSaleModelTest, ACommentNeedsItsTextThenItsRatingAndSendsWhatWasChosen) {
    const Json line = {{"goodsid", "31"}, {"goodsname", "手机壳"}};
    struct Case {
        const char* name;
        order_line::CommentForm form;
        const char* refusal;
    };
    // The text is checked before the rating, so a form with neither is refused for its text. A
    // text of two blanks counts as text and passes with no refusal.
    const Case cases[] = {
        {"nothing filled in: only the text is asked for", {"", std::nullopt, 0}, order_line::kNoTextMessage},
        {"a rating without text", {"", order_line::kGoodTag, 4}, order_line::kNoTextMessage},
        {"text without rating", {"很好", std::nullopt, 4}, order_line::kNoRatingMessage},
        {"blanks are a text", {"  ", order_line::kMiddleTag, 0}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(refusalOf(order_line::commentRequest(line, "7", c.form, false)), c.refusal);
    }
    // The built request carries the content untrimmed, the bad tag as type "3", the untouched star
    // level as "0" and the given order id as order.id.
    const auto sent =
        std::get<net::Params>(order_line::commentRequest(line, "7", {"  ", order_line::kBadTag, 0}, false));
    EXPECT_EQ(sent.value("goodsid"), "31");
    EXPECT_EQ(sent.value("content"), "  ");
    EXPECT_EQ(sent.value("type"), "3");
    EXPECT_EQ(sent.value("level"), "0");  // no star touched
    EXPECT_EQ(sent.value("order.id"), "7");
}

// The last argument picks the tablet. A goodsid that is present but empty is dropped on the phone
// and sent empty on the tablet, and a line without the key sends none either way.
TEST_F(AfterSaleModelTest, AnEmptyGoodsIdIsSentByTheTabletOnly) {
    const Json line = {{"goodsid", ""}};
    const order_line::CommentForm form{"好", order_line::kGoodTag, 5};
    EXPECT_FALSE(
        std::get<net::Params>(order_line::commentRequest(line, "7", form, false)).contains("goodsid"));
    const auto tablet = std::get<net::Params>(order_line::commentRequest(line, "7", form, true));
    EXPECT_TRUE(tablet.contains("goodsid"));
    EXPECT_EQ(tablet.value("goodsid"), "");
    // A line without the key sends none on either.
    EXPECT_FALSE(std::get<net::Params>(order_line::commentRequest(Json::object(), "7", form, true))
                     .contains("goodsid"));
}

TEST_F(AfterSaleModelTest, AShowOrderNeedsTitleThenTextAndNamesOneFilesPerPicture) {
    const Json line = {{"goodsid", 31}};
    // The title is checked first, so an empty title is refused even when the content is empty too.
    // A title without content is refused for its content even with two pictures attached.
    EXPECT_EQ(refusalOf(order_line::baskRequest(line, "7", "", "", 0)), order_line::kNoTitleMessage);
    EXPECT_EQ(refusalOf(order_line::baskRequest(line, "7", "标题", "", 2)), order_line::kNoContentMessage);

    const auto none = std::get<net::Params>(order_line::baskRequest(line, "7", "标题", "内容", 0));
    EXPECT_FALSE(none.contains("files"));
    EXPECT_EQ(none.value("showOrder.goods.id"), "31");
    EXPECT_EQ(none.value("order.id"), "7");
    EXPECT_EQ(none.value("showOrder.title"), "标题");
    EXPECT_EQ(none.value("showOrder.content"), "内容");
    // files repeats the word files once per picture, joined by commas: 1 gives "files", 3 gives
    // "files,files,files", and 0 leaves the key out. The numeric goods id 31 is sent as "31".
    EXPECT_EQ(std::get<net::Params>(order_line::baskRequest(line, "7", "t", "c", 1)).value("files"), "files");
    EXPECT_EQ(std::get<net::Params>(order_line::baskRequest(line, "7", "t", "c", 3)).value("files"),
              "files,files,files");
    // Without a goods id or an order id the field is left out.
    const auto bare = std::get<net::Params>(order_line::baskRequest(Json::object(), "", "t", "c", 0));
    EXPECT_FALSE(bare.contains("showOrder.goods.id"));
    EXPECT_FALSE(bare.contains("order.id"));
}

// The 2000 by 1500 picture is wider than 1280, so it is halved to 1000 by 750; a picture exactly
// 1280 wide is sent at its own size. Each sent copy begins with the JPEG start-of-image bytes.
TEST_F(AfterSaleModelTest, PicturesWiderThan1280AreHalvedAndSentAsJpeg) {
    const auto wide = gfx::Image::fromFile(samplePicture("landscape-2000x1500.jpg"));
    ASSERT_TRUE(wide);
    ASSERT_EQ(wide->size().width, 2000);
    const auto exact = wide->scaledTo({1280, 960});
    ASSERT_TRUE(exact);

    order_line::BaskPictures pictures;
    // The second argument chooses the image kept for display: with false it is the scaled copy
    // (1000 wide), with true the original itself.
    ASSERT_TRUE(pictures.add(wide, false));
    ASSERT_TRUE(pictures.add(exact, true));
    const auto sentWide = gfx::Image::fromBytes(pictures.jpegs()[0]);
    const auto sentExact = gfx::Image::fromBytes(pictures.jpegs()[1]);
    ASSERT_TRUE(sentWide && sentExact);
    EXPECT_EQ(sentWide->pixelWidth(), 1000);
    EXPECT_EQ(sentWide->pixelHeight(), 750);
    EXPECT_EQ(sentExact->pixelWidth(), 1280);
    EXPECT_EQ(pictures.jpegs()[0].substr(0, 2), "\xFF\xD8");
    // The phone shows what is sent, the tablet what was taken.
    EXPECT_EQ(pictures.images()[0]->size().width, 1000);
    EXPECT_EQ(pictures.images()[1], exact);

    // A third picture fills the set, so a fourth is refused and the size stays 3. Removing index 0
    // moves the later pictures up and keeps jpegs and images the same length; an index past the
    // end is refused.
    ASSERT_TRUE(pictures.add(wide, true));
    EXPECT_TRUE(pictures.isFull());
    EXPECT_FALSE(pictures.add(exact, true));  // never a fourth
    EXPECT_EQ(pictures.size(), 3u);
    ASSERT_TRUE(pictures.remove(0));
    EXPECT_EQ(pictures.images()[0], exact);  // the later ones move up
    EXPECT_EQ(pictures.jpegs().size(), pictures.images().size());
    EXPECT_FALSE(pictures.remove(5));
}

TEST_F(AfterSaleModelTest, TheStripHasAPageOfAHundredPerPictureWithItsDeleteButtonOnTheCorner) {
    // Picture 2's square starts 2 × 100 + 10 = 210 across and 5 down and is 80 wide and high. Its
    // delete button is centred 70 right of and 10 below that origin, near the square's top-right
    // corner.
    const auto square = order_line::stripSquare(2);
    EXPECT_EQ(square, (gfx::Rect{210, 5, 80, 80}));
    const auto remove = order_line::stripDeleteButton(2);
    EXPECT_DOUBLE_EQ(remove.origin.x + remove.size.width / 2, square.origin.x + 70);
    EXPECT_DOUBLE_EQ(remove.origin.y + remove.size.height / 2, square.origin.y + 10);
}

TEST_F(AfterSaleModelTest, AListRowShowsTitleDateAndCountsItsReplies) {
    const Json withText = {
        {"title", "好"}, {"createtime", "2026-12-01"}, {"replycount", 3}, {"content", std::string(600, 'x')}};
    // The reply count becomes "<n>人回复", and 0 when replycount is missing. The row keeps the whole
    // JSON item, and a 600-character content leaves the title and date as they are.
    const auto shown = show_order::row(withText);
    EXPECT_EQ(shown.title, "好");
    EXPECT_EQ(shown.createtime, "2026-12-01");
    EXPECT_EQ(shown.replyText, "3人回复");
    EXPECT_EQ(shown.item, withText);
    EXPECT_EQ(show_order::row(Json{{"title", "好"}}).replyText, "0人回复");
}

TEST_F(AfterSaleModelTest, TheHeaderPlacesPicturesSideBySideAndTheTextBelowThemOrBelowTheDate) {
    const auto font = gfx::Font::system(14);
    const gfx::Rect strip{0, 78, 320, 136};
    const Json three = {{"imgs", {"/a.jpg", "/b.jpg", "/c.jpg"}}, {"content", "一行"}};
    // The three pictures stand 154 apart (18, 172, 326), the strip's content is 480 wide, and each
    // URL joins the base to the picture's path. The text starts 3 below the strip (78 + 136 + 3 =
    // 217), and the header ends 5 below the text.
    const auto withPictures = show_order::headerLayout(three, "http://shop/qelmart", 70, strip, 300, font);
    ASSERT_EQ(withPictures.pictureFrames.size(), 3u);
    EXPECT_DOUBLE_EQ(withPictures.pictureFrames[0].origin.x, 18);
    EXPECT_DOUBLE_EQ(withPictures.pictureFrames[1].origin.x, 172);
    EXPECT_DOUBLE_EQ(withPictures.pictureFrames[2].origin.x, 326);
    EXPECT_DOUBLE_EQ(withPictures.stripContentWidth, 480);
    EXPECT_EQ(withPictures.pictureURLs[1], "http://shop/qelmart/b.jpg");
    EXPECT_FALSE(withPictures.stripHidden);
    EXPECT_DOUBLE_EQ(withPictures.contentTop, 78 + 136 + 3);
    EXPECT_DOUBLE_EQ(withPictures.headerHeight, withPictures.contentTop + withPictures.contentHeight + 5);

    const Json none = {{"content", "一行"}, {"imgs", "not a list"}};
    // When imgs is not a list, the strip is hidden and the text starts 3 below the 70 passed in,
    // at 73.
    const auto withoutPictures = show_order::headerLayout(none, "", 70, strip, 300, font);
    EXPECT_TRUE(withoutPictures.stripHidden);
    EXPECT_DOUBLE_EQ(withoutPictures.contentTop, 73);
}

TEST_F(AfterSaleModelTest, AReplyRowIsSixtyHighUntilItsTextNeedsMore) {
    const Json item = {
        {"reploy", {{{"username", "甲"}, {"content", "好"}}, {{"content", std::string(900, 'y')}}}}};
    const auto rows = show_order::replyRows(item, 320);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_DOUBLE_EQ(rows[0].height, 60);
    EXPECT_EQ(rows[0].username, "甲");
    EXPECT_GT(rows[1].height, 60);
    // Measured in the text's own width, between the row's margins, under the name line.
    const auto text = show_order::replyLayout({320, rows[1].height - show_order::kReplySeparator}).content;
    EXPECT_DOUBLE_EQ(text.size.width, 300);
    EXPECT_DOUBLE_EQ(
        text.origin.y + text.size.height + show_order::kReplyTextBottom + show_order::kReplySeparator,
        rows[1].height);
    EXPECT_DOUBLE_EQ(text.size.height, std::ceil(TamvoCommon::heightForString(
                                           std::string(900, 'y'), gfx::Font::system(14), {300, 1000},
                                           gfx::LineBreakMode::tailTruncation)));
    EXPECT_TRUE(show_order::replyRows(Json::object(), 320).empty());
}

TEST_F(AfterSaleModelTest, AReplyChecksItsTextBeforeTheLogin) {
    // An empty text is refused before the login is looked at. A single blank passes the text
    // check, then needs the login, and is sent once the member is logged in. The params carry the
    // id 12 as "12" and the blank content untrimmed.
    EXPECT_EQ(show_order::checkReply("", false), show_order::ReplyCheck::emptyText);
    EXPECT_EQ(show_order::checkReply(" ", false), show_order::ReplyCheck::loginNeeded);
    EXPECT_EQ(show_order::checkReply(" ", true), show_order::ReplyCheck::send);
    const auto params = show_order::replyParams({{"id", 12}}, " ");
    EXPECT_EQ(params.value("showOrder.id"), "12");
    EXPECT_EQ(params.value("showOrder.content"), " ");
}

}  // namespace

}  // namespace after_sale_model_test
