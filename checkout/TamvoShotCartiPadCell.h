#pragma once
// A row of the tablet cart: two line cards (the second hidden when the row
// holds one line), each with select mark, picture, name, unit price, quantity,
// total and an edit button that opens its quantity panel (−, count, +,
// delete). Deleting asks first (tag 401 for the left card, 402 the right).
// Each card keeps its panel open or closed until the customer changes it.

#include <array>
#include <memory>
#include <string>

#include "kit/AlertView.h"
#include "kit/TableViewCell.h"

namespace kit {
class Button;
class Control;
class Label;
class RemoteImageView;
class View;
}  // namespace kit
class CustomiPadCartButton;
class ShopCartLineDelegate;
class ShopCartModel;
class TamvoShopCartItem;
class TamvoShopCartItem_iPad;

class TamvoShotCartiPadCell : public kit::TableViewCell, public kit::AlertViewDelegate {
  public:
    static constexpr const char* kReuseIdentifier = "cell";
    static constexpr double kRowHeight = 270;
    // The two cards side by side: their top in the row and the second's right end.
    static constexpr double kCardWidth = 490;
    static constexpr double kCardTop = 10;
    static constexpr double kSecondCardLeft = 22 + kCardWidth;
    static constexpr double kCardsRight = kSecondCardLeft + kCardWidth;
    static constexpr int kFirstDeleteTag = 401;
    static constexpr int kSecondDeleteTag = 402;

    // The parts of one card; the second card's tags are 2 where the first's are 1.
    struct Half {
        std::shared_ptr<kit::View> view;
        std::shared_ptr<kit::Button> commitButton;
        std::shared_ptr<kit::RemoteImageView> goodsImageView;
        std::shared_ptr<kit::Label> desLabel;
        std::shared_ptr<kit::Label> originPrice;
        std::shared_ptr<kit::Label> totlePrice;
        std::shared_ptr<kit::Label> goodsNum;
        std::shared_ptr<kit::Label> countTextLable;
        std::shared_ptr<CustomiPadCartButton> modifyButton;
        std::shared_ptr<kit::View> updateView;
        std::shared_ptr<kit::Button> addButton;
        std::shared_ptr<kit::Button> reduceButton;
        std::shared_ptr<kit::Button> deleteButton;
        std::string goodid;
        std::string cartid;
    };

    TamvoShotCartiPadCell();

    void fill(const TamvoShopCartItem_iPad& row, const ShopCartModel& model);
    // Redraws the card showing `goodsId`, if this row shows it; its panel stays as it is.
    bool refill(const TamvoShopCartItem& line, bool editing);
    void setShopDelegate(std::weak_ptr<ShopCartLineDelegate> delegate) {
        shopDelegate_ = std::move(delegate);
    }

    const Half& shopCartOneView() const { return halves_[0]; }
    const Half& shopCartTwoView() const { return halves_[1]; }

    void selectGoods(kit::Control& sender);
    void selectGoods1(kit::Control& sender);
    void modifyNum(kit::Control& sender);
    void addGoodsNumber(kit::Control& sender);
    void reduceGoodsNumber(kit::Control& sender);
    void deleteGoods(kit::Control& sender);
    void clickedButtonAtIndex(kit::AlertView& alertView, int buttonIndex) override;

  private:
    Half makeHalf(int tag, double x);
    void showLine(Half& half, const TamvoShopCartItem& line, bool editing);
    void setPanelOpen(Half& half, bool open);
    void selectHalf(Half& half);
    Half& halfOf(const kit::Control& sender);

    std::array<Half, 2> halves_;
    std::weak_ptr<ShopCartLineDelegate> shopDelegate_;
};
