/*
 * Turns a comment-list reply into display values without views. goodsCommentTally reads the four
 * counts through commentCount, and goodsCommentRates turns them into shares of the total.
 * goodsCommentType maps a filter index to its request value. goodsCommentRow copies one comment's
 * texts, builds the spec and reply lines, and then measures the content and reply heights at the
 * box's width and font, so a cell never measures again.
 */
#include "goods/GoodsCommentModel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "gfx/Font.h"
#include "goods/GoodsVariantModel.h"
#include "services/TamvoCommon.h"

namespace {

using base::json::Json;

// Height bound of the box each text is measured in; the width comes from the GoodsCommentTextBox.
constexpr double kCommentMeasureLimit = 1000;

// Counts arrive as text. stod accepts "12", "12.0" or "12abc" and the int cast truncates, so "7.9"
// gives 7. An empty or unparsable text gives 0.
int commentCount(const Json& reply, const char* key) {
    const auto text = goodsJsonText(reply, key);
    try {
        return text.empty() ? 0 : int(std::stod(text));
    } catch (const std::exception&) {
        return 0;
    }
}

// Callers pass all > 0. For 2 of 3 the fraction is 0.667 and "%.0f" rounds 66.67 to "67%".
GoodsCommentShare commentShare(int count, int all) {
    // Single precision, as the header always showed it: 2 of 3 reads 67%.
    const float share = float(count) * 100.0f / float(all);
    char percent[16];
    std::snprintf(percent, sizeof percent, "%.0f%%", double(share));
    return {std::clamp(double(count) / double(all), 0.0, 1.0), percent};
}

// An empty text is 0 high, so a row with no reply adds nothing. Other heights are rounded up to
// whole points, so 27.3 becomes 28.
double commentTextHeight(const std::string& text, const GoodsCommentTextBox& box) {
    if (text.empty()) return 0;
    return std::ceil(TamvoCommon::heightForString(text, gfx::Font::system(box.fontSize),
                                                  {box.width, kCommentMeasureLimit}));
}

}  // namespace

// With content 28 and reply 14 this gives 28 + 70 + 14 + 20 = 132; with no reply text it is 98.
double GoodsCommentRow::rowHeight() const {
    double height = contentHeight + kFixedHeight;
    if (!replyText.empty()) height += replyHeight + kReplyPadding;
    return height;
}

// 1 to 3 pick positive, moderate and negative. Filter 0 (all) and any other value give none, so no
// type is sent.
std::optional<std::string> goodsCommentType(int cmtType) {
    static const char* const kinds[] = {"positive", "moderate", "negative"};
    if (cmtType < 1 || cmtType > 3) return std::nullopt;
    return kinds[cmtType - 1];
}

GoodsCommentTally goodsCommentTally(const Json& reply) {
    return {commentCount(reply, "allcommentnum"), commentCount(reply, "goodcommentnum"),
            commentCount(reply, "middlecommentnum"), commentCount(reply, "worsecommentnum")};
}

// A zero or negative total gives none, so commentShare never divides by zero.
std::optional<GoodsCommentRates> goodsCommentRates(const Json& reply) {
    const auto tally = goodsCommentTally(reply);
    if (tally.all <= 0) return std::nullopt;
    return GoodsCommentRates{commentShare(tally.good, tally.all), commentShare(tally.middle, tally.all),
                             commentShare(tally.bad, tally.all)};
}

// Each spec adds "name:value " with a trailing space, for example "color:red size:L ". Only the
// first reply is shown, behind a fixed label. The heights are measured last, from the final texts.
GoodsCommentRow goodsCommentRow(const Json& comment, const GoodsCommentTextBox& box) {
    GoodsCommentRow row;
    row.level = commentCount(comment, "level");
    row.username = goodsJsonText(comment, "username");
    row.content = goodsJsonText(comment, "content");
    row.buyDate = goodsJsonText(comment, "buydate");
    if (comment.is_object()) {
        if (auto specs = comment.find("specinfo"); specs != comment.end() && specs->is_array()) {
            for (const auto& spec : *specs)
                row.specLine +=
                    goodsJsonText(spec, "specname") + ":" + goodsJsonText(spec, "specvalue") + " ";
        }
        if (auto replies = comment.find("reply");
            replies != comment.end() && replies->is_array() && !replies->empty())
            row.replyText = "客服回复：" + goodsJsonText(replies->front(), "replyContent");
    }
    row.contentHeight = commentTextHeight(row.content, box);
    row.replyHeight = commentTextHeight(row.replyText, box);
    return row;
}
