/*
 * Turns show-order posts from the server into what the list, detail and reply screens show and
 * send. It yields list rows and their label frames, the parameters of a page, of one post and of a
 * reply, the detail header's picture strip and text measures, and the reply rows with their
 * heights. Every text height comes from one measuring helper and is then rounded up. The functions
 * keep no state; each works only from its arguments.
 */
#include "orders/ShowOrderModel.h"

#include <algorithm>
#include <cmath>

#include "services/TamvoCommon.h"

namespace show_order {

namespace {

using base::json::Json;

// Measures in a box `width` wide and kMeasureLimit (1000) high with tail truncation, so the height
// asked for is bounded by that box.
double measuredShowOrderText(const std::string& text, const gfx::Font& font, double width) {
    return TamvoCommon::heightForString(text, font, {width, kMeasureLimit},
                                        gfx::LineBreakMode::tailTruncation);
}

}  // namespace

// A missing "replycount" and an empty one both read as "0"; "12" gives "12人回复".
std::string replyCountText(const Json& item) {
    const auto count =
        base::json::has(item, "replycount") ? base::json::stringValue(item, "replycount") : "0";
    return (count.empty() ? std::string("0") : count) + "人回复";
}

Row row(const Json& item) {
    Row shown;
    // A non-object item is kept as an empty object, so the detail it is handed to always reads an
    // object.
    shown.item = item.is_object() ? item : Json::object();
    shown.title = base::json::stringValue(item, "title");
    shown.createtime = base::json::stringValue(item, "createtime");
    shown.replyText = replyCountText(item);
    return shown;
}

// Width 320 gives inner 300 and dateTop 6+20+6 = 32: title {10,6,300,20}, date {10,32,150,14},
// replies {160,32,150,14}. Below 20 the inner width clamps to 0.
RowLayout rowLayout(double width) {
    const double inner = std::max(0.0, width - 2 * kRowMargin);
    const double dateTop = kRowTitleTop + kRowTitleHeight + kRowLineGap;
    return {{kRowMargin, kRowTitleTop, inner, kRowTitleHeight},
            {kRowMargin, dateTop, inner / 2, kRowDateHeight},
            {kRowMargin + inner / 2, dateTop, inner / 2, kRowDateHeight}};
}

net::Params listParams(const std::string& goodsId, int page) {
    net::Params params{{"showOrder.goods.id", goodsId}};
    params.add("pager.pageSize", kPageSize);
    params.add("pager.pageNumber", page);
    return params;
}

// Page 1 of the same goods' list, narrowed by the post's "id".
net::Params postParams(const std::string& goodsId, const Json& item) {
    auto params = listParams(goodsId, 1);
    params.add("showOrder.id", base::json::stringValue(item, "id"));
    return params;
}

bool accepted(const Json& reply) {
    return reply.is_object() && base::json::intValue(reply, "ResultStatus") == 200;
}

// Picture i sits at x = 18 + 154·i, 136 square; three pictures give x 18, 172 and 326 and a strip
// content width of 154·3 + 18 = 480. With no pictures the strip is hidden and the text starts 3
// below dateBottom. With a strip at y 60 and 136 high, the text starts at 199.
HeaderLayout headerLayout(const Json& item, const std::string& imageBase, double dateBottom,
                          const gfx::Rect& stripFrame, double contentWidth, const gfx::Font& contentFont) {
    HeaderLayout layout;
    for (const auto& path : base::json::arrayValue(item, "imgs")) {
        const auto text = base::json::toString(path);
        const double x = kPictureLeft + kPictureStep * double(layout.pictureFrames.size());
        layout.pictureURLs.push_back(imageBase + text);
        layout.pictureFrames.push_back({x, 0, kPictureSide, kPictureSide});
    }
    const auto count = double(layout.pictureFrames.size());
    layout.stripHidden = layout.pictureFrames.empty();
    layout.stripContentWidth = layout.stripHidden ? 0 : kPictureStep * count + kPictureLeft;
    const double above = layout.stripHidden ? dateBottom : stripFrame.origin.y + stripFrame.size.height;
    layout.contentTop = above + kTextGap;
    layout.contentHeight =
        std::ceil(measuredShowOrderText(base::json::stringValue(item, "content"), contentFont, contentWidth));
    layout.headerHeight = layout.contentTop + layout.contentHeight + kHeaderBottom;
    return layout;
}

// Size 320×60: inner width 300, user {10,4,150,16}, date {160,4,150,16}, content {10,22,300,34}.
// Heights below 26 clamp the content to 0.
ReplyLayout replyLayout(gfx::Size size) {
    const double width = std::max(0.0, size.width - 2 * kReplyMargin);
    return {
        {kReplyMargin, 4, width / 2, 16},
        {kReplyMargin + width / 2, 4, width / 2, 16},
        {kReplyMargin, kReplyTextTop, width, std::max(0.0, size.height - kReplyTextTop - kReplyTextBottom)}};
}

// The text is measured in the width replyLayout gives a row of this width, so the label and the
// measure agree. A text 17 high gives 22+17+4+1 = 44, raised to 60; one 50 high gives 77.
std::vector<ReplyRow> replyRows(const Json& item, double rowWidth) {
    std::vector<ReplyRow> rows;
    const auto font = gfx::Font::system(kReplyFontSize);
    const double textWidth = replyLayout({rowWidth, kReplyMinHeight}).content.size.width;
    for (const auto& reply : base::json::arrayValue(item, "reploy")) {
        ReplyRow shown{base::json::stringValue(reply, "username"),
                       base::json::stringValue(reply, "createtime"),
                       base::json::stringValue(reply, "content")};
        const double text = std::ceil(measuredShowOrderText(shown.content, font, textWidth));
        shown.height = std::max(kReplyMinHeight, kReplyTextTop + text + kReplyTextBottom + kReplySeparator);
        rows.push_back(std::move(shown));
    }
    return rows;
}

// Only an empty string is refused as empty; blanks pass on to the login check.
ReplyCheck checkReply(const std::string& text, bool loggedIn) {
    if (text.empty()) return ReplyCheck::emptyText;
    return loggedIn ? ReplyCheck::send : ReplyCheck::loginNeeded;
}

net::Params replyParams(const Json& item, const std::string& text) {
    // Sent as typed: blanks are a reply too.
    return net::Params{{"showOrder.id", base::json::stringValue(item, "id")}, {"showOrder.content", text}};
}

}  // namespace show_order
