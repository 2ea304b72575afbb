#include "social/MessageListModels.h"

#include <cmath>

#include "gfx/Font.h"
#include "services/TamvoCommon.h"
#include "services/TamvoMessageItem.h"

double forumMessageRowHeight(const std::string& text, double textWidth) {
    if (text.empty()) return kForumMessageRowPadding;
    const double measured = TamvoCommon::heightForString(text, gfx::Font::system(kForumMessageFontSize),
                                                         {textWidth, kForumMessageTextMaxHeight},
                                                         gfx::LineBreakMode::tailTruncation);
    return std::min(measured, kForumMessageTextMaxHeight) + kForumMessageRowPadding;
}

gfx::Color forumMessageBacking(bool read) {
    return read ? gfx::Color::rgb255(0xEF, 0xEF, 0xEF) : gfx::Color::rgb255(0xDD, 0xDD, 0xDD);
}

ForumMessageRow forumMessageRow(std::shared_ptr<TamvoMessageItem> item, double textWidth) {
    const double height =
        item ? forumMessageRowHeight(item->megContent(), textWidth) : kForumMessageRowPadding;
    return {std::move(item), height};
}

std::string shopMessageTitle(const std::string& messageType) {
    return messageType == "system" ? "系统推送消息" : "物流推送消息";
}

std::pair<std::string, std::string> shopMessageRowPictures(int row, int count) {
    const char* place = row == 0 ? "top" : row == count - 1 ? "bottom" : "mid";
    const std::string base = std::string("VYRK_iPadHD_morepage_editusermes_") + place + "_bar";
    return {base + ".png", base + "_p.png"};
}
