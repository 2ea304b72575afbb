#pragma once
// A category row: icon, name and description. A selected row takes its
// colour at once and fades back to clear when deselected.

#include <memory>
#include <optional>

#include "base/Json.h"
#include "kit/Label.h"
#include "kit/RemoteImageView.h"
#include "kit/TableViewCell.h"

class TamvoProductCell_iPhone : public kit::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "cell";
    static constexpr double kRowHeight = 88;
    static constexpr double kDeselectFade = 0.5;
    static constexpr const char* kIconPlaceholder = "VYRK_iPhone_product_icons_empty.png";

    TamvoProductCell_iPhone();

    kit::RemoteImageView& productImageView() const { return *productImageView_; }
    kit::Label& productTitleLabel() const { return *productTitleLabel_; }
    kit::Label& productDescribeLabel() const { return *productDescribeLabel_; }
    // The category's name, description and icon; the first five rows get their colours.
    void showCategory(const base::json::Json& category, int row);
    // None for rows past the fifth.
    void setSelectedColor(std::optional<gfx::Color> color) { selectedColor_ = color; }

    void setSelected(bool selected, bool animated = false) override;
    void layoutSubviews() override;

  private:
    std::shared_ptr<kit::RemoteImageView> productImageView_;
    std::shared_ptr<kit::Label> productTitleLabel_;
    std::shared_ptr<kit::Label> productDescribeLabel_;
    std::optional<gfx::Color> selectedColor_;
};
