#pragma once
// Display values of the goods comment list, without views: the counts of the
// filter buttons, the shares of the rate header, the filter's request value,
// and one row per comment with its texts and heights measured once, at the
// width and font its cell lays them out in.

#include <optional>
#include <string>

#include "base/Json.h"

struct GoodsCommentTally {
    int all = 0, good = 0, middle = 0, bad = 0;
};

struct GoodsCommentShare {
    double fraction = 0;  // 0 ... 1
    std::string percent;  // "67%"
};

struct GoodsCommentRates {
    GoodsCommentShare good, middle, bad;
};

// How the cells of one idiom lay out their texts.
struct GoodsCommentTextBox {
    double width = 270;
    double fontSize = 10;
};

struct GoodsCommentRow {
    static constexpr double kFixedHeight = 70;  // stars, name, variant and date lines, margins
    static constexpr double kReplyPadding = 20;
    static constexpr double kMinContentHeight = 14;

    int level = 0;
    std::string username, content, specLine, buyDate;
    std::string replyText;  // empty: no shop reply, no bubble
    double contentHeight = 0, replyHeight = 0;

    double rowHeight() const;
};

// Filter 0 all, 1 good, 2 middle, 3 bad; the first button's tag is 20.
constexpr int kGoodsCommentFirstTag = 20;
// The request's "comment.commType"; none for all (and anything unknown).
std::optional<std::string> goodsCommentType(int cmtType);

// The counts of a reply; a missing count is 0.
GoodsCommentTally goodsCommentTally(const base::json::Json& reply);
// The shares of good, middle and bad comments; none while there are no comments at all.
std::optional<GoodsCommentRates> goodsCommentRates(const base::json::Json& reply);

GoodsCommentRow goodsCommentRow(const base::json::Json& comment, const GoodsCommentTextBox& box);
