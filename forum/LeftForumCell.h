#pragma once
// A row of the board menus: icon, title and its English second line; the
// chosen section's row shows its own coloured bar behind it.

#include <memory>
#include <string>

#include "kit/TableViewCell.h"

namespace kit {
class ImageView;
class Label;
}  // namespace kit

// The six rows of the board menus, in order: four sections, hotline, feedback.
struct BoardMenuRow {
    const char* title;
    const char* english;
    const char* icon;
    const char* selectedBackground;
};

namespace board_menu {
inline constexpr int kRowCount = 6;
inline constexpr int kSectionCount = 4;
inline constexpr int kHotlineRow = 4;
inline constexpr int kFeedbackRow = 5;
inline constexpr int kLoginAlertTag = 401;
const BoardMenuRow& row(int index);
}  // namespace board_menu

class LeftForumCell : public kit::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "leftident";

    LeftForumCell();
    void fill(const BoardMenuRow& row);

    kit::ImageView& titleImageView() const { return *titleImageView_; }
    kit::Label& topText() const { return *topText_; }
    kit::Label& buttomText() const { return *buttomText_; }

  private:
    std::shared_ptr<kit::ImageView> titleImageView_;
    std::shared_ptr<kit::Label> topText_;
    std::shared_ptr<kit::Label> buttomText_;
};
