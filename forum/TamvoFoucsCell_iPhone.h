/*
 * Declares the focus row. The reuse identifier and row height are constants shared with the list
 * that dequeues and sizes it. The constructor lays out the views, and fill puts a post into them.
 * The accessors return references to the views the cell owns.
 */
#pragma once
// A phone row of the focus lists: the post's picture, title, summary,
// author and time, view and reply counts.

#include <memory>

#include "kit/TableViewCell.h"

namespace kit {
class Label;
class RemoteImageView;
}  // namespace kit

class TamvoForumItem;

class TamvoFoucsCell_iPhone : public kit::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "TamvoFoucsCell_iPhone";
    // Matches the separator the constructor draws at y 81.
    static constexpr double kRowHeight = 82;

    TamvoFoucsCell_iPhone();

    void fill(const TamvoForumItem& post);

    kit::RemoteImageView& titleImage() const { return *titleImage_; }
    kit::Label& topLable() const { return *topLable_; }
    kit::Label& contentLable() const { return *contentLable_; }
    kit::Label& userName() const { return *userName_; }
    kit::Label& scanNumLable() const { return *scanNumLable_; }
    kit::Label& replyLable() const { return *replyLable_; }

  private:
    std::shared_ptr<kit::RemoteImageView> titleImage_;
    std::shared_ptr<kit::Label> topLable_;
    std::shared_ptr<kit::Label> contentLable_;
    std::shared_ptr<kit::Label> userName_;
    std::shared_ptr<kit::Label> scanNumLable_;
    std::shared_ptr<kit::Label> replyLable_;
};
