#pragma once
// Display values of the show-order screens, without views: the list's rows
// (title, date, reply count) and where their two lines go, the request of
// a page or of one post, the detail's header layout (picture squares, text
// top and height) and its reply rows, and the reply screen's checks.

#include <optional>
#include <string>
#include <vector>

#include "base/Json.h"
#include "gfx/Font.h"
#include "gfx/Geometry.h"
#include "net/Params.h"

namespace show_order {

// Show-orders are asked 15 a page; a page of 9 or fewer is the last.
constexpr int kPageSize = 15;
constexpr int kFullPageRows = 10;

constexpr double kMeasureLimit = 1000;

// One row of the show-order list.
struct Row {
    base::json::Json item;  // the post as the server listed it, handed on to the detail
    std::string title, createtime, replyText;
};

// The row of `item`.
Row row(const base::json::Json& item);
// "%@人回复" with "replycount", 0 when it is missing.
std::string replyCountText(const base::json::Json& item);

// A list row shows two lines, the title and under it the date with the reply
// count, so every row is as tall as those two lines (the post's text shows
// only in the detail): no row opens a blank gap between them.
constexpr double kRowMargin = 10;
constexpr double kRowTitleTop = 6;
constexpr double kRowTitleHeight = 20;
constexpr double kRowLineGap = 6;
constexpr double kRowDateHeight = 14;
constexpr double kRowBottom = 5;
// The separator line the table takes off the bottom of each row's content.
constexpr double kRowSeparator = 1;
constexpr double kRowHeight =
    kRowTitleTop + kRowTitleHeight + kRowLineGap + kRowDateHeight + kRowBottom + kRowSeparator;

struct RowLayout {
    gfx::Rect title, date, replies;
};
// Where a list row's labels go in its content `width` wide: the title on
// the first line, the date on the left of the second, the replies on its right.
RowLayout rowLayout(double width);

// Page `page` of the goods' show-orders.
net::Params listParams(const std::string& goodsId, int page);
// The one post `item` with its replies.
net::Params postParams(const std::string& goodsId, const base::json::Json& item);
// Whether a list reply was accepted (status 200).
bool accepted(const base::json::Json& reply);

// The detail's header.
constexpr double kPictureSide = 136;
constexpr double kPictureStep = 154;
constexpr double kPictureLeft = 18;
constexpr double kTextGap = 3;
constexpr double kHeaderBottom = 5;

struct HeaderLayout {
    std::vector<std::string> pictureURLs;  // the shop's image base and each path of "imgs"
    std::vector<gfx::Rect> pictureFrames;  // inside the strip
    double stripContentWidth = 0;
    bool stripHidden = true;
    double contentTop = 0, contentHeight = 0, headerHeight = 0;
};

// Where the header's parts go: the text starts 3 below the strip when the
// post has pictures, else 3 below the date label; the header ends 5 below it.
HeaderLayout headerLayout(const base::json::Json& item, const std::string& imageBase, double dateBottom,
                          const gfx::Rect& stripFrame, double contentWidth, const gfx::Font& contentFont);

// One reply under the post; 60 high unless its text needs more.
constexpr double kReplyFontSize = 14;
constexpr double kReplyMinHeight = 60;
constexpr double kReplyMargin = 10;
constexpr double kReplyTextTop = 22;
constexpr double kReplyTextBottom = 4;
// The rows' separator line, which the table takes off the bottom of each row's content.
constexpr double kReplySeparator = 1;

// Where a reply row's labels go in a row of `size`: who and when on the
// first line, the text under them between the margins down to the row's
// foot. The row's height is measured in this same text width and top, so
// the row always holds its whole text.
struct ReplyLayout {
    gfx::Rect user, date, content;
};
ReplyLayout replyLayout(gfx::Size size);

struct ReplyRow {
    std::string username, createtime, content;
    double height = kReplyMinHeight;
};

// The replies of `item` in rows `rowWidth` wide.
std::vector<ReplyRow> replyRows(const base::json::Json& item, double rowWidth);

// The reply screen's checks, in order: an empty text (blanks are a text),
// then the login.
enum class ReplyCheck { emptyText, loginNeeded, send };
ReplyCheck checkReply(const std::string& text, bool loggedIn);
net::Params replyParams(const base::json::Json& item, const std::string& text);

}  // namespace show_order
