/*
 * Shows the phone's picture list. numberOfRowsInSection folds the list's posts two to a row, and
 * cellForRowAtIndexPath fills a TamvoPictureCell from one folded row. Each half's button carries
 * the row as its tag plus its post id, so pushToContent can find the slot again and hand a new
 * post record to the forum delegate. Selecting a row itself opens nothing.
 */
#include "forum/TamvoPicture_iPhone.h"

#include "forum/ForumRowViews.h"
#include "gfx/Color.h"
#include "kit/Label.h"
#include "kit/RemoteImageView.h"
#include "kit/TableView.h"
#include "services/TamvoForumItem.h"
#include "ui/TamvoCustomOrderButton.h"

namespace {

constexpr double kPhotoWidth = 145;
constexpr double kPhotoHeight = 90;
// The right half starts after the left picture's 10-point margin, its 145-point width and a
// 10-point gap: 10 + 145 + 10 = 165.
constexpr double kRightHalfX = 165;

}  // namespace

TamvoPictureCell::TamvoPictureCell()
    : kit::TableViewCell(kit::TableViewCellStyle::Default, kReuseIdentifier) {
    setBackgroundColor(gfx::Color::clear());
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    pictureImage1_ = forum_rows::picture({10, 6, kPhotoWidth, kPhotoHeight}, forum_rows::kMiddlePlaceholder);
    titleLable1_ = forum_rows::label({10, 98, kPhotoWidth, 18}, 12);
    // The tap area covers the picture (y 6 to 96) and the title below it (to y 116). It is added
    // after both, so it lies on top and takes the taps.
    pictureBtn1_ = forum_rows::postButton({10, 6, kPhotoWidth, 110});
    // The right post's views live in one container, so hiding it hides the picture, title and
    // button together.
    buttomView2_ = std::make_shared<kit::View>(gfx::Rect{kRightHalfX, 0, kPhotoWidth, kRowHeight});
    buttomView2_->setBackgroundColor(gfx::Color::clear());
    pictureImage2_ = forum_rows::picture({0, 6, kPhotoWidth, kPhotoHeight}, forum_rows::kMiddlePlaceholder);
    titleLable2_ = forum_rows::label({0, 98, kPhotoWidth, 18}, 12);
    pictureBtn2_ = forum_rows::postButton({0, 6, kPhotoWidth, 110});
    auto& content = *contentView();
    content.addSubview(pictureImage1_);
    content.addSubview(titleLable1_);
    content.addSubview(pictureBtn1_);
    buttomView2_->addSubview(pictureImage2_);
    buttomView2_->addSubview(titleLable2_);
    buttomView2_->addSubview(pictureBtn2_);
    content.addSubview(buttomView2_);
}

void TamvoPictureCell::fill(const TamvoPictureItem& item, int row) {
    const auto& left = item.slot(0);
    forum_rows::loadPicture(*pictureImage1_, left.postUrl);
    titleLable1_->setText(left.postTitle);
    pictureBtn1_->setTag(row);
    pictureBtn1_->setPostId(left.postId);
    // Hidden on a row with one post; without this, a reused cell would keep showing the right post
    // of the row it showed before.
    buttomView2_->setHidden(!item.isHaveData(1));
    if (!item.isHaveData(1)) return;
    const auto& right = item.slot(1);
    forum_rows::loadPicture(*pictureImage2_, right.postUrl);
    titleLable2_->setText(right.postTitle);
    pictureBtn2_->setTag(row);
    pictureBtn2_->setPostId(right.postId);
}

void TamvoPicture_iPhone::reloadPicArray() {
    picDataArray_ = foldForumPosts(dataArray(), kPerRow);
}

int TamvoPicture_iPhone::numberOfRowsInSection(kit::TableView&, int) {
    // The fold is rebuilt on every row count, so the rows follow dataArray after each reload.
    reloadPicArray();
    return static_cast<int>(picDataArray_.size());
}

std::shared_ptr<kit::TableViewCell> TamvoPicture_iPhone::cellForRowAtIndexPath(
    kit::TableView& tableView, const kit::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<TamvoPictureCell>(
        tableView.dequeueReusableCellWithIdentifier(TamvoPictureCell::kReuseIdentifier));
    // Targets are added only to a new cell; a dequeued cell keeps the ones it got when it was
    // made.
    if (!cell) {
        cell = std::make_shared<TamvoPictureCell>();
        auto self = std::static_pointer_cast<TamvoPicture_iPhone>(shared_from_this());
        cell->pictureBtn1().addTarget(self, &TamvoPicture_iPhone::pushToContent,
                                      kit::ControlEventTouchUpInside);
        cell->pictureBtn2().addTarget(self, &TamvoPicture_iPhone::pushToContent,
                                      kit::ControlEventTouchUpInside);
    }
    if (static_cast<size_t>(indexPath.row) < picDataArray_.size())
        cell->fill(*picDataArray_[indexPath.row], indexPath.row);
    return cell;
}

double TamvoPicture_iPhone::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return TamvoPictureCell::kRowHeight;
}

void TamvoPicture_iPhone::didSelectRowAtIndexPath(kit::TableView& tableView,
                                                  const kit::IndexPath& indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
}

void TamvoPicture_iPhone::pushToContent(kit::Control& sender) {
    auto* button = dynamic_cast<TamvoCustomOrderButton*>(&sender);
    // A tag outside the current fold opens nothing.
    if (!button || button->tag() < 0 || static_cast<size_t>(button->tag()) >= picDataArray_.size()) return;
    const auto& row = *picDataArray_[button->tag()];
    // The row's slots are searched by the button's post id; a row showing the same post twice
    // opens the left slot.
    auto item = row.forumItem(row.slotForPostId(button->postId()));
    if (auto delegate = forumDelegate()) delegate->postSign(item);
}
