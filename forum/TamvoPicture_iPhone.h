/*
 * Declares the phone's picture list and its two-post cell. The cell exposes each half's picture,
 * title and tap button for the list to wire. The list keeps the folded rows, which both its row
 * count and its tap handler read.
 */
#pragma once
// The picture list of the phone (图片): two posts a row, each its picture
// and title; a tap on a picture opens that post's thread.

#include <memory>
#include <vector>

#include "forum/TamvoForum_iPhone.h"
#include "forum/TamvoPictureItem.h"
#include "kit/TableViewCell.h"

namespace kit {
class Control;
class Label;
class RemoteImageView;
class View;
}  // namespace kit

class TamvoCustomOrderButton;

class TamvoPictureCell : public kit::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "TamvoPictureCell";
    // Fits the 110-point tap area that starts 6 points down, plus 6 points below it.
    static constexpr double kRowHeight = 122;

    TamvoPictureCell();
    // Row `row`: the left post always, the right one only when the row holds it.
    void fill(const TamvoPictureItem& item, int row);

    kit::RemoteImageView& pictureImage1() const { return *pictureImage1_; }
    kit::Label& titleLable1() const { return *titleLable1_; }
    // The list adds its tap target to this button and its right-hand twin once, when it makes the
    // cell.
    TamvoCustomOrderButton& pictureBtn1() const { return *pictureBtn1_; }
    kit::View& buttomView2() const { return *buttomView2_; }
    kit::RemoteImageView& pictureImage2() const { return *pictureImage2_; }
    kit::Label& titleLable2() const { return *titleLable2_; }
    TamvoCustomOrderButton& pictureBtn2() const { return *pictureBtn2_; }

  private:
    std::shared_ptr<kit::RemoteImageView> pictureImage1_;
    std::shared_ptr<kit::Label> titleLable1_;
    std::shared_ptr<TamvoCustomOrderButton> pictureBtn1_;
    // Holds the right post's picture, title and button; fill hides it when the row has only one
    // post.
    std::shared_ptr<kit::View> buttomView2_;
    std::shared_ptr<kit::RemoteImageView> pictureImage2_;
    std::shared_ptr<kit::Label> titleLable2_;
    std::shared_ptr<TamvoCustomOrderButton> pictureBtn2_;
};

class TamvoPicture_iPhone : public TamvoForum_iPhone {
  public:
    // The number of posts per row passed to foldForumPosts.
    static constexpr int kPerRow = 2;

    int numberOfSectionsInTableView(kit::TableView& tableView) override { return 1; }
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    void reloadPicArray();
    void pushToContent(kit::Control& sender);

  private:
    // Rebuilt by reloadPicArray; a button's tag indexes into it.
    std::vector<std::shared_ptr<TamvoPictureItem>> picDataArray_;
};
