#pragma once
// The views that show one goods in the goods cells and tiles, and their one
// fill: name, description, price, comment count, stars and the picture
// (the placeholder first, then the picture at low priority).

#include <memory>

#include "ui/TamvoGoodsFacts.h"

namespace kit {
class Label;
class RemoteImageView;
class View;
}  // namespace kit
class TamvoCommentStarView;

struct TamvoGoodsFactsViews {
    static constexpr const char* kPlaceholderPicture = "VYRK_iPhone_rollshow_empty.png";

    std::shared_ptr<kit::RemoteImageView> productImageView;
    std::shared_ptr<kit::Label> brandLabel;
    std::shared_ptr<kit::Label> productDescribeLabel;
    std::shared_ptr<kit::Label> priceLabel;
    std::shared_ptr<kit::Label> favorLabel;
    std::shared_ptr<TamvoCommentStarView> commentStartView;

    // Made and added to `host`, laid out from `left` (the picture's x) in a row `height` high.
    static TamvoGoodsFactsViews makeIn(kit::View& host, double left, double height);
    void fill(const TamvoGoodsFacts& goods) const;
};
