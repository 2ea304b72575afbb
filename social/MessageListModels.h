#pragma once
// The two message lists without views: a forum message row with its height
// measured once, the texts and pictures of a shop message row, and the page
// sizes of both lists (their paging is ui/ListPaging).

#include <memory>
#include <string>
#include <utility>

#include "gfx/Color.h"

class TamvoMessageItem;

// ---- Forum messages ------------------------------------------------------

inline constexpr int kForumMessagePageSize = 10;
inline constexpr double kForumMessageFontSize = 13;
inline constexpr double kForumMessageTextMaxHeight = 500;
// Room around the text: name and date above it, a margin below.
inline constexpr double kForumMessageRowPadding = 40;
inline constexpr const char* kForumMessagesEmpty = "暂无相关数据信息";

// A message's row height: its text in 13-point type within `textWidth`
// (at most 500 points, the last line cut at its tail), plus 40.
double forumMessageRowHeight(const std::string& text, double textWidth);
// The backing of a row: #EFEFEF once read, #DDDDDD while unread.
gfx::Color forumMessageBacking(bool read);

struct ForumMessageRow {
    std::shared_ptr<TamvoMessageItem> item;
    double height = kForumMessageRowPadding;
};
ForumMessageRow forumMessageRow(std::shared_ptr<TamvoMessageItem> item, double textWidth);

// ---- Shop messages ------------------------------------------------------

inline constexpr int kShopMessagePageSizePhone = 10;
inline constexpr int kShopMessagePageSizeTablet = 20;

// "系统推送消息" for the type "system" (exactly), "物流推送消息" for any other.
std::string shopMessageTitle(const std::string& messageType);
// The tablet row's background and pressed pictures by its place in a list of `count` rows.
std::pair<std::string, std::string> shopMessageRowPictures(int row, int count);
