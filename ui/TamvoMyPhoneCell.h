#pragma once
// A menu row of the phone member hub and the phone order menu: an icon, a
// title, a disclosure arrow, the list line under it, and on the rows that
// count something a red badge (hidden at 0, "..." above 99).

#include <memory>
#include <string>

#include "kit/TableViewCell.h"

namespace kit {
class ImageView;
class Label;
}  // namespace kit

class TamvoMyPhoneCell : public kit::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "productCellIdentifier";
    static constexpr double kRowHeight = 57;
    static constexpr int kBadgeTag = 101;
    static constexpr const char* kSeparatorPicture = "VYRK_iPhone_listline_sty2_H2pix.png";
    static constexpr const char* kPressedPicture = "VYRK_iPhone_btnbar_p.png";
    static constexpr const char* kBadgePicture = "msg_num_b.png";
    static constexpr int kNoBadge = -1;
    // Where the badge stands in the row's content.
    static inline const gfx::Rect kBadgeFrame{250, 15, 22, 22};

    explicit TamvoMyPhoneCell(std::string reuseIdentifier = kReuseIdentifier);

    kit::ImageView& myPhoneImage() const { return *myPhoneImage_; }
    kit::Label& myPhoneLable() const { return *myPhoneLable_; }
    // The badge while it shows, else null.
    kit::ImageView* badge() const;
    // The badge's text ("" when none shows).
    std::string badgeText() const;

    // The row's icon and title; `badgeCount` kNoBadge for a row that counts nothing.
    void fill(const std::string& iconPicture, const std::string& title, int badgeCount = kNoBadge);

    // "%d" up to 99, "..." beyond; empty (no badge) at 0 or below.
    static std::string badgeTextFor(int count);

  private:
    std::shared_ptr<kit::ImageView> myPhoneImage_;
    std::shared_ptr<kit::Label> myPhoneLable_;
};
