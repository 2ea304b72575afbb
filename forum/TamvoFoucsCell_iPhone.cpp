/*
 * Builds the focus-list row once, in the constructor, with fixed frames: the picture on the left,
 * the title and summary beside it, and below them the author line with view and reply counts. fill
 * then copies one post into those views each time the row is reused.
 */
#include "forum/TamvoFoucsCell_iPhone.h"

#include "forum/ForumRowViews.h"
#include "gfx/Color.h"
#include "kit/Label.h"
#include "kit/RemoteImageView.h"
#include "services/TamvoForumItem.h"

TamvoFoucsCell_iPhone::TamvoFoucsCell_iPhone()
    : kit::TableViewCell(kit::TableViewCellStyle::Default, kReuseIdentifier) {
    setBackgroundColor(gfx::Color::clear());
    titleImage_ = forum_rows::picture({10, 10, 70, 53}, forum_rows::kSmallPlaceholder);
    topLable_ = forum_rows::label({90, 10, 225, 20}, 15, "#5F5F5F");
    contentLable_ = forum_rows::label({90, 30, 225, 15}, 10, "#A0A0A0");
    // The bottom line sits at y 55: author from x 90 to 220, views icon 220–235, view count
    // 235–265, replies icon 270–285, reply count 285–315.
    userName_ = forum_rows::label({90, 55, 130, 12}, 10, "#A0A0A0");
    scanNumLable_ = forum_rows::label({235, 55, 30, 12}, 10, "#A0A0A0");
    replyLable_ = forum_rows::label({285, 55, 30, 12}, 10, "#A0A0A0");
    // The counts are centred in their 30-point boxes so that short and long numbers sit alike
    // under the icons.
    scanNumLable_->setTextAlignment(gfx::TextAlignment::center);
    replyLable_->setTextAlignment(gfx::TextAlignment::center);
    auto& content = *contentView();
    content.addSubview(titleImage_);
    content.addSubview(topLable_);
    content.addSubview(contentLable_);
    content.addSubview(userName_);
    content.addSubview(forum_rows::image({220, 55, 15, 12}, forum_rows::kViewsIcon));
    content.addSubview(scanNumLable_);
    content.addSubview(forum_rows::image({270, 55, 15, 12}, forum_rows::kRepliesIcon));
    content.addSubview(replyLable_);
    // The 1-point separator at y 81 is the last point of the 82-high row (kRowHeight).
    content.addSubview(forum_rows::image({10, 81, 300, 1}, forum_rows::kListLine));
}

// All five labels and the picture are set on every call, so a reused cell's text never keeps its
// previous post.
void TamvoFoucsCell_iPhone::fill(const TamvoForumItem& post) {
    topLable_->setText(post.postTitle());
    contentLable_->setText(post.postContent());
    // joinCount fills the count that sits beside the views icon.
    scanNumLable_->setText(std::to_string(post.joinCount()));
    replyLable_->setText(std::to_string(post.replyCount()));
    userName_->setText(forum_rows::userLine(post.useName(), post.postTime()));
    forum_rows::loadPicture(*titleImage_, post.postUrl());
}
