#pragma once
// A row of the tablet member hub: an icon, a title, a disclosure arrow and
// the list line under it; on the orders row a round red badge with the
// count of waiting orders (hidden at 0, "..." above 99).

#include <memory>
#include <string>

#include "kit/TableViewCell.h"

namespace kit {
class ImageView;
class Label;
}  // namespace kit

class TamvoiPadMyPhoneCell : public kit::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "phonecell";
    static constexpr int kBadgeTag = 101;
    static constexpr int kNoBadge = -1;
    // Where the badge stands in the row's content.
    static inline const gfx::Rect kBadgeFrame{660, 15, 22, 22};

    TamvoiPadMyPhoneCell();

    kit::ImageView& titleImage() const { return *titleImage_; }
    kit::Label& titleLable() const { return *titleLable_; }
    // The badge's text ("" when none shows).
    std::string badgeText() const;

    void fill(const std::string& iconPicture, const std::string& title, int badgeCount = kNoBadge);

  private:
    std::shared_ptr<kit::ImageView> titleImage_;
    std::shared_ptr<kit::Label> titleLable_;
};
