/*
 * Holds view-free helpers for the goods comment and show-order forms: the texts shown for a goods
 * line, the checks that turn the filled fields into request parameters or a Refusal, and the
 * chosen pictures. Each check adds parameters in order and returns the message of the first
 * missing field: text before rating, title before content. BaskPictures keeps images_ and jpegs_
 * the same length by pushing and erasing both together.
 */
#include "orders/OrderLineForms.h"

#include <fmt/format.h>

#include "services/TamvoCommon.h"

namespace order_line {

namespace {

using base::json::Json;

// The line's goods id when the line carries one.
std::optional<std::string> lineGoodsId(const Json& goodsDic) {
    // An absent key gives nullopt, which is kept apart from a present but empty id.
    if (!base::json::has(goodsDic, "goodsid")) return std::nullopt;
    return base::json::stringValue(goodsDic, "goodsid");
}

}  // namespace

GoodsLineTexts goodsLineTexts(const Json& goodsDic, const std::string& imageBase) {
    const auto image = base::json::stringValue(goodsDic, "goodsImage");
    // For example, count 2 gives "x2" and price 12.5 gives "¥12.50". An empty image name gives an
    // empty URL rather than the bare base.
    return {base::json::stringValue(goodsDic, "goodsname"),
            fmt::format("x{}", base::json::intValue(goodsDic, "productcount")),
            fmt::format("¥{:.2f}", base::json::doubleValue(goodsDic, "productprice")),
            image.empty() ? std::string() : imageBase + image};
}

Checked commentRequest(const Json& goodsDic, const std::string& orderId, const CommentForm& form,
                       bool sendEmptyGoodsId) {
    net::Params params;
    // The goods id is added before the checks, but a refusal discards the parameters anyway.
    if (auto goodsId = lineGoodsId(goodsDic); goodsId && (sendEmptyGoodsId || !goodsId->empty()))
        params.add("goodsid", *goodsId);
    if (form.text.empty()) return Refusal{kNoTextMessage};
    params.add("content", form.text);
    if (!form.type) return Refusal{kNoRatingMessage};
    params.add("type", *form.type);
    // Stars are sent even when 0.
    params.add("level", form.stars);
    params.add("order.id", orderId);
    return params;
}

gfx::Size sentSize(gfx::Size taken) {
    // For example, 2000 × 1500 is sent as 1000 × 750. A width of exactly 1280 is kept as it is.
    if (taken.width > kHalvingWidth) return {taken.width / 2, taken.height / 2};
    return taken;
}

std::optional<std::string> filesValue(std::size_t pictureCount) {
    if (pictureCount == 0) return std::nullopt;
    std::string value = "files";
    // For example, three pictures give "files,files,files".
    for (std::size_t i = 1; i < pictureCount; ++i) value += ",files";
    return value;
}

Checked baskRequest(const Json& goodsDic, const std::string& orderId, const std::string& title,
                    const std::string& content, std::size_t pictureCount) {
    net::Params params;
    // Unlike the comment, the goods id and order id are each sent only when they are not empty.
    if (auto goodsId = lineGoodsId(goodsDic); goodsId && !goodsId->empty())
        params.add("showOrder.goods.id", *goodsId);
    if (!orderId.empty()) params.add("order.id", orderId);
    if (title.empty()) return Refusal{kNoTitleMessage};
    params.add("showOrder.title", title);
    if (content.empty()) return Refusal{kNoContentMessage};
    params.add("showOrder.content", content);
    if (auto files = filesValue(pictureCount)) params.add("files", *files);
    return params;
}

bool BaskPictures::add(const std::shared_ptr<const gfx::Image>& taken, bool showTaken) {
    // Fullness is checked before any scaling or encoding work is done.
    if (!taken || isFull()) return false;
    auto sent = taken;
    const auto size = sentSize(taken->size());
    if (size != taken->size()) {
        // If scaling fails, the picture is encoded at the size it was taken.
        if (auto scaled = TamvoCommon::scaleToSize(taken, size)) sent = scaled;
    }
    auto jpeg = sent->jpegData(kJpegQuality);
    // Returning before either push keeps images_ and jpegs_ aligned.
    if (jpeg.empty()) return false;
    std::shared_ptr<const gfx::Image> shown = taken;
    if (!showTaken) {
        // The picture as it will be sent, at the scale the taken one had.
        if (auto decoded = gfx::Image::fromBytes(jpeg, sent->scale())) shown = decoded;
    }
    images_.push_back(std::move(shown));
    jpegs_.push_back(std::move(jpeg));
    return true;
}

bool BaskPictures::remove(std::size_t index) {
    if (index >= size()) return false;
    images_.erase(images_.begin() + std::ptrdiff_t(index));
    jpegs_.erase(jpegs_.begin() + std::ptrdiff_t(index));
    return true;
}

gfx::Rect stripSquare(std::size_t index) {
    // The inset is 10 and y is 5, so square 2 starts at x 210.
    const double inset = (kStripPage - kSquareSide) / 2;
    return {double(index) * kStripPage + inset, (kStripHeight - kSquareSide) / 2, kSquareSide, kSquareSide};
}

gfx::Rect stripDeleteButton(std::size_t index) {
    // Centred at (70, 10) of its square.
    const auto square = stripSquare(index);
    // For square 0 at (10, 5), the button is at (69, 4), 22 points square.
    return {square.origin.x + 70 - kDeleteSide / 2, square.origin.y + 10 - kDeleteSide / 2, kDeleteSide,
            kDeleteSide};
}

}  // namespace order_line
