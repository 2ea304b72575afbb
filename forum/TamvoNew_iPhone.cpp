/*
 * Builds the phone's text-only row cell and serves it to a one-section table, one row for each
 * entry of dataArray. Every row is a fixed 80 points tall. A cell is reused through its identifier
 * and refilled from one TamvoForumItem per row. A tap deselects the row and hands the item to the
 * forum delegate.
 */
#include "forum/TamvoNew_iPhone.h"

#include "forum/ForumRowViews.h"
#include "gfx/Color.h"
#include "kit/Label.h"
#include "kit/TableView.h"
#include "services/TamvoForumItem.h"

TamvoNewCell_iPhone::TamvoNewCell_iPhone()
    : kit::TableViewCell(kit::TableViewCellStyle::Default, kReuseIdentifier) {
    setBackgroundColor(gfx::Color::clear());
    // The title is at y 8, the summary at 30 and the author line at 56. The view and reply counts
    // sit at x 235 and 285, each 30 wide, just after their 15-wide icons at 220 and 270.
    postTitleLable_ = forum_rows::label({10, 8, 300, 20}, 15);
    postContentLable_ = forum_rows::label({10, 30, 300, 18}, 12, "#A0A0A0");
    postUserName_ = forum_rows::label({10, 56, 180, 14}, 10, "#A0A0A0");
    joinLable_ = forum_rows::label({235, 56, 30, 14}, 10, "#A0A0A0");
    replayLable_ = forum_rows::label({285, 56, 30, 14}, 10, "#A0A0A0");
    joinLable_->setTextAlignment(gfx::TextAlignment::center);
    replayLable_->setTextAlignment(gfx::TextAlignment::center);
    auto& content = *contentView();
    content.addSubview(postTitleLable_);
    content.addSubview(postContentLable_);
    content.addSubview(postUserName_);
    content.addSubview(forum_rows::image({220, 57, 15, 12}, forum_rows::kViewsIcon));
    content.addSubview(joinLable_);
    content.addSubview(forum_rows::image({270, 57, 15, 12}, forum_rows::kRepliesIcon));
    content.addSubview(replayLable_);
    // The separator is the last point row (y 79) of the 80-point cell.
    content.addSubview(forum_rows::image({10, 79, 300, 1}, forum_rows::kListLine));
}

void TamvoNewCell_iPhone::fill(const TamvoForumItem& post) {
    postTitleLable_->setText(post.postTitle());
    postContentLable_->setText(post.postContent());
    postUserName_->setText(forum_rows::userLine(post.useName(), post.postTime()));
    // The counts are shown as plain decimal numbers through std::to_string.
    joinLable_->setText(std::to_string(post.joinCount()));
    replayLable_->setText(std::to_string(post.replyCount()));
}

int TamvoNew_iPhone::numberOfRowsInSection(kit::TableView&, int) {
    return static_cast<int>(dataArray().size());
}

std::shared_ptr<kit::TableViewCell> TamvoNew_iPhone::cellForRowAtIndexPath(kit::TableView& tableView,
                                                                           const kit::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<TamvoNewCell_iPhone>(
        tableView.dequeueReusableCellWithIdentifier(TamvoNewCell_iPhone::kReuseIdentifier));
    // A new cell is made when the pool is empty or the dequeued cell is of another type, since the
    // dynamic cast then yields null.
    if (!cell) cell = std::make_shared<TamvoNewCell_iPhone>();
    // An index past the data leaves a reused cell with the texts it had before.
    if (static_cast<size_t>(indexPath.row) < dataArray().size()) cell->fill(*dataArray()[indexPath.row]);
    return cell;
}

double TamvoNew_iPhone::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return TamvoNewCell_iPhone::kRowHeight;
}

void TamvoNew_iPhone::didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) {
    // The row is deselected first, so the highlight clears even when the index is out of range or
    // there is no delegate.
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (static_cast<size_t>(indexPath.row) >= dataArray().size()) return;
    // Nothing happens when forumDelegate yields no delegate.
    if (auto delegate = forumDelegate()) delegate->postSign(dataArray()[indexPath.row]);
}
