#pragma once
// One line of the phone cart: select mark, picture, name, unit price and
// quantity, line total and quantity, and behind the edit button the
// quantity panel (delete, −, count, +). Deleting asks first; either answer closes the panel. While
// the cart is taking a quantity, − and + wait.

#include <memory>
#include <string>

#include "kit/AlertView.h"
#include "kit/TableViewCell.h"

namespace kit {
class Button;
class Control;
class ImageView;
class Label;
class RemoteImageView;
class View;
}  // namespace kit
class ShopCartLineDelegate;
class TamvoShopCartItem;

class ShoppingCell : public kit::TableViewCell, public kit::AlertViewDelegate {
  public:
    static constexpr const char* kReuseIdentifier = "shoppingCellIdentifier";
    static constexpr double kRowHeight = 160;
    static constexpr int kSelectedTag = 1;
    static constexpr int kNotSelectedTag = 2;
    static constexpr int kPanelOpenTag = 1;
    static constexpr int kPanelClosedTag = 2;
    // The width the line's frames are given for; a narrower card (a grouped
    // table insets it) moves the right-hand column in by the difference.
    static constexpr double kDesignWidth = 320;
    // The line's amount keeps this gap from the bin (or the edit button) and
    // shrinks down to this size to fit.
    static constexpr double kAmountGap = 6;
    static constexpr double kSmallestAmountFont = 10;

    ShoppingCell();
    void initCell();

    // Shows `line`; `editing` while its quantity is under way. Closes the panel.
    void fill(const TamvoShopCartItem& line, bool editing);
    void setCellTextFieldDelegate(std::weak_ptr<ShopCartLineDelegate> delegate) {
        cellTextFieldDelegate_ = std::move(delegate);
    }
    void resetCommitStatue(bool open);
    bool isPanelOpen() const;

    kit::Button& commitButton() const { return *commitButton_; }
    kit::Button& modifyButton() const { return *modifyButton_; }
    kit::Button& addButton() const { return *addButton_; }
    kit::Button& reduceButton() const { return *reduceButton_; }
    kit::Button& deleteButton() const { return *deleteButton_; }
    // The price column (unit price over its count) and the line's amount.
    const kit::Label& unitPriceLabel() const { return *originPrice_; }
    const kit::Label& unitCountLabel() const { return *goodsNum_; }
    const kit::Label& amountLabel() const { return *totlePrice_; }

    void commitClick(kit::Control& sender);
    void modifyClick(kit::Control& sender);
    void addGoodsNum(kit::Control& sender);
    void reduceGoodsNum(kit::Control& sender);
    void deleteGoods(kit::Control& sender);
    void clickedButtonAtIndex(kit::AlertView& alertView, int buttonIndex) override;
    void layoutSubviews() override;

  private:
    std::shared_ptr<kit::Label> addLabel(const gfx::Rect& frame, double fontSize);

    std::string goodid_;
    std::string cartId_;
    std::weak_ptr<ShopCartLineDelegate> cellTextFieldDelegate_;
    std::shared_ptr<kit::Button> commitButton_;
    std::shared_ptr<kit::RemoteImageView> goodsImageView_;
    std::shared_ptr<kit::Label> desLabel_;
    std::shared_ptr<kit::Label> originPrice_;
    std::shared_ptr<kit::Label> goodsNum_;
    std::shared_ptr<kit::Label> totlePrice_;
    std::shared_ptr<kit::Label> goodsNum1_;
    std::shared_ptr<kit::Button> modifyButton_;
    std::shared_ptr<kit::View> updateView_;
    std::shared_ptr<kit::Button> deleteButton_;
    std::shared_ptr<kit::Button> reduceButton_;
    std::shared_ptr<kit::Button> addButton_;
    std::shared_ptr<kit::Label> modifyLableNum_;
};
