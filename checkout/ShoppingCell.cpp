/*
 * Builds and drives one cart line cell. It shows a select toggle, the picture, name, unit price
 * and count, the line's amount and count, and an edit button that opens a panel with delete, −,
 * the count and +. fill writes a line's values into the views and closes the panel. It also keeps
 * the line's goods id and cart id, which every button press reports to the weakly held delegate.
 * Selection lives in the select button's tag, and the panel's state in the edit button's tag and
 * the panel's hidden flag. Deleting first asks for confirmation in an alert whose delegate is the
 * cell itself.
 */
#include "checkout/ShoppingCell.h"

#include <algorithm>
#include <cstdio>

#include "checkout/CheckoutParts.h"
#include "checkout/ShopCartLineDelegate.h"
#include "gfx/Font.h"
#include "gfx/Image.h"
#include "gfx/TextLayout.h"
#include "kit/Button.h"
#include "kit/ImageView.h"
#include "kit/Label.h"
#include "kit/RemoteImageView.h"
#include "services/TamvoCommon.h"
#include "services/TamvoShopCartItem.h"

namespace {

constexpr const char* kShoppingOrange = "#FE4C01";

std::string shoppingPrice(double value) {
    char text[48];
    // For example, 12.5 becomes "¥12.50". snprintf truncates rather than overruns the 48-byte
    // buffer.
    std::snprintf(text, sizeof text, "¥%.2f", value);
    return text;
}

std::shared_ptr<kit::Button> shoppingButton(const gfx::Rect& frame, const char* picture) {
    auto button = std::make_shared<kit::Button>(frame);
    button->setImage(gfx::Image::named(picture));
    return button;
}

}  // namespace

// The fixed reuse identifier lets the table reuse cells, which is why fill resets every view it
// touches.
ShoppingCell::ShoppingCell() : kit::TableViewCell(kit::TableViewCellStyle::Subtitle, kReuseIdentifier) {
    initCell();
}

// Unlike the shared addLabel, this one takes the font size, sets no text colour, and adds the
// label to the content view.
std::shared_ptr<kit::Label> ShoppingCell::addLabel(const gfx::Rect& frame, double fontSize) {
    auto label = std::make_shared<kit::Label>(frame);
    label->setFont(gfx::Font::system(fontSize));
    label->setBackgroundColor(gfx::Color::clear());
    contentView()->addSubview(label);
    return label;
}

void ShoppingCell::initCell() {
    // Tapping the row shows no highlight; selection is shown by the select button alone.
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    setBackgroundView(std::make_shared<kit::ImageView>(gfx::Image::named("VYRK_iPhone_shoplist_bg.png")));
    auto& content = *contentView();

    // The selected picture is only the starting look; fill sets the real state.
    commitButton_ = shoppingButton({5, 40, 25, 25}, "VYRK_iPhone_shoplist_selbtn_p.png");
    commitButton_->addAction([this](kit::Control& sender) { commitClick(sender); },
                             kit::ControlEventTouchUpInside);
    content.addSubview(commitButton_);

    goodsImageView_ = std::make_shared<kit::RemoteImageView>(gfx::Rect{33, 22, 58, 58});
    goodsImageView_->setContentMode(kit::ContentMode::AspectFit);
    goodsImageView_->setPlaceholder(gfx::Image::named("VYRK_iPhone_rollshow_empty.png"));
    content.addSubview(goodsImageView_);

    desLabel_ = addLabel({100, 20, 120, 60}, 14);
    desLabel_->setFont(gfx::Font::boldSystem(14));
    desLabel_->setTextColor(gfx::Color::darkGrey());
    desLabel_->setNumberOfLines(0);
    // These frames are design positions, and layoutSubviews moves the right-hand ones.
    originPrice_ = addLabel({230, 20, 70, 20}, 14);
    originPrice_->setTextAlignment(gfx::TextAlignment::right);
    goodsNum_ = addLabel({230, 40, 70, 20}, 14);
    goodsNum_->setTextAlignment(gfx::TextAlignment::right);

    const auto orange = TamvoCommon::colorWithHexString(kShoppingOrange);
    // The captions are not kept in members. They stay at the left and never shift.
    addLabel({15, 110, 35, 20}, 14)->setText("合计:");
    totlePrice_ = addLabel({50, 110, 75, 20}, 14);
    totlePrice_->setTextColor(orange);
    // A large amount shrinks to its room rather than be cut or run on.
    totlePrice_->setAdjustsFontSizeToFitWidth(true);
    totlePrice_->setMinimumFontSize(kSmallestAmountFont);
    addLabel({15, 130, 35, 20}, 14)->setText("数量:");
    goodsNum1_ = addLabel({50, 130, 75, 20}, 14);
    goodsNum1_->setTextColor(orange);

    modifyButton_ = std::make_shared<kit::Button>(gfx::Rect{275, 115, 28, 28});
    modifyButton_->addAction([this](kit::Control& sender) { modifyClick(sender); },
                             kit::ControlEventTouchUpInside);
    content.addSubview(modifyButton_);

    // Positions inside the panel are relative to the panel. The − button sits at 40, the count at
    // 60 and the + button at 90.
    updateView_ = std::make_shared<kit::View>(gfx::Rect{140, 110, 130, 35});
    deleteButton_ = shoppingButton({0, 5, 28, 28}, "VYRK_iPhone_shoplist_deletebtn_n.png");
    deleteButton_->addAction([this](kit::Control& sender) { deleteGoods(sender); },
                             kit::ControlEventTouchUpInside);
    updateView_->addSubview(deleteButton_);
    auto box = std::make_shared<kit::ImageView>(gfx::Rect{40, 5, 75, 28});
    box->setImage(gfx::Image::named("VYRK_iPhone_shoplist_regulation_bg.png"));
    updateView_->addSubview(box);
    reduceButton_ = shoppingButton({40, 5, 28, 28}, "VYRK_iPhone_shoplist_downbtn_n.png");
    reduceButton_->addAction([this](kit::Control& sender) { reduceGoodsNum(sender); },
                             kit::ControlEventTouchUpInside);
    updateView_->addSubview(reduceButton_);
    modifyLableNum_ = std::make_shared<kit::Label>(gfx::Rect{60, 5, 35, 28});
    modifyLableNum_->setTextAlignment(gfx::TextAlignment::center);
    modifyLableNum_->setBackgroundColor(gfx::Color::clear());
    modifyLableNum_->setFont(gfx::Font::system(14));
    updateView_->addSubview(modifyLableNum_);
    addButton_ = shoppingButton({90, 5, 28, 28}, "VYRK_iPhone_shoplist_upbtn_n.png");
    addButton_->addAction([this](kit::Control& sender) { addGoodsNum(sender); },
                          kit::ControlEventTouchUpInside);
    updateView_->addSubview(addButton_);
    content.addSubview(updateView_);
    // The panel starts closed.
    resetCommitStatue(false);
}

void ShoppingCell::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    // Everything right of the picture keeps its distance from the card's right edge.
    const double shift = std::max(0.0, kDesignWidth - contentView()->bounds().size.width);
    desLabel_->setFrame({100, 20, 120 - shift, 60});
    originPrice_->setFrame({230 - shift, 20, 70, 20});
    goodsNum_->setFrame({230 - shift, 40, 70, 20});
    modifyButton_->setFrame({275 - shift, 115, 28, 28});
    updateView_->setFrame({140 - shift, 110, 130, 35});
    // The amount reaches to what stands right of it, the open panel's bin
    // or else the edit button, and keeps a gap from it.
    const double end =
        (isPanelOpen() ? updateView_->frame().minX() : modifyButton_->frame().minX()) - kAmountGap;
    totlePrice_->setFrame({50, 110, std::max(0.0, end - 50), 20});
}

void ShoppingCell::fill(const TamvoShopCartItem& line, bool editing) {
    goodid_ = line.goodsId();
    cartId_ = line.cartid();
    const bool selected = line.isSelect();
    // The tag records selection for commitClick to toggle.
    commitButton_->setTag(selected ? kSelectedTag : kNotSelectedTag);
    commitButton_->setImage(gfx::Image::named(selected ? "VYRK_iPhone_shoplist_selbtn_p.png"
                                                       : "VYRK_iPhone_shoplist_selbtn_n.png"));
    // An empty address leaves the placeholder and asks for nothing, at low download priority.
    goodsImageView_->setImageURL(checkout_parts::linePictureURL(line), kit::ImageDownloader::Priority::Low);
    desLabel_->setText(line.goodsName());
    originPrice_->setText(shoppingPrice(line.goodsPrice()));
    goodsNum_->setText("x" + std::to_string(line.goodsNum()));
    totlePrice_->setText(shoppingPrice(line.totalPrice()));
    goodsNum1_->setText("x" + std::to_string(line.goodsNum()));
    modifyLableNum_->setText(std::to_string(line.goodsNum()));
    // While an edit of this line is under way, + and − are disabled, matching the model's one-edit
    // rule.
    addButton_->setEnabled(!editing);
    reduceButton_->setEnabled(!editing);
    // A reused cell always comes back with its panel closed.
    resetCommitStatue(false);
}

void ShoppingCell::resetCommitStatue(bool open) {
    // modifyClick reads this tag to decide whether to open or close the panel.
    modifyButton_->setTag(open ? kPanelOpenTag : kPanelClosedTag);
    modifyButton_->setImage(gfx::Image::named(open ? "VYRK_iPhone_shoplist_completebtn_n.png"
                                                   : "VYRK_iPhone_shoplist_editbtn_n.png"));
    modifyButton_->setImage(gfx::Image::named(open ? "VYRK_iPhone_shoplist_completebtn_p.png"
                                                   : "VYRK_iPhone_shoplist_editbtn_p.png"),
                            kit::ControlStateHighlighted);
    updateView_->setHidden(!open);
    // A new layout is needed because the amount's width depends on whether the panel is open.
    setNeedsLayout();
}

bool ShoppingCell::isPanelOpen() const {
    return !updateView_->isHidden();
}

void ShoppingCell::commitClick(kit::Control&) {
    // The new state is worked out from the button's tag, not from the line. The delegate is then
    // told the state just shown.
    const bool selecting = commitButton_->tag() == kNotSelectedTag;
    commitButton_->setTag(selecting ? kSelectedTag : kNotSelectedTag);
    commitButton_->setImage(gfx::Image::named(selecting ? "VYRK_iPhone_shoplist_selbtn_p.png"
                                                        : "VYRK_iPhone_shoplist_selbtn_n.png"));
    // If the delegate is gone, only the button changes.
    if (auto delegate = cellTextFieldDelegate_.lock()) delegate->updataData(goodid_, selecting);
}

void ShoppingCell::modifyClick(kit::Control&) {
    // A closed panel opens and an open one closes.
    resetCommitStatue(modifyButton_->tag() == kPanelClosedTag);
}

void ShoppingCell::addGoodsNum(kit::Control&) {
    if (auto delegate = cellTextFieldDelegate_.lock()) delegate->addGoodsNum(goodid_, cartId_);
}

void ShoppingCell::reduceGoodsNum(kit::Control&) {
    if (auto delegate = cellTextFieldDelegate_.lock()) delegate->reduceGoodsNum(goodid_, cartId_);
}

void ShoppingCell::deleteGoods(kit::Control&) {
    // shared_from_this needs the cell to be owned by a shared_ptr; the alert holds it only weakly.
    auto self = std::static_pointer_cast<ShoppingCell>(shared_from_this());
    auto alert = std::make_shared<kit::AlertView>(std::string("提示"), std::string("确定删除该货品么？"),
                                                  std::weak_ptr<kit::AlertViewDelegate>(self),
                                                  std::string("确定"), std::vector<std::string>{"取消"});
    alert->show();
}

void ShoppingCell::clickedButtonAtIndex(kit::AlertView&, int buttonIndex) {
    // Any answer closes the panel, and only index 0 ("确定") deletes the line.
    resetCommitStatue(false);
    if (buttonIndex != 0) return;
    if (auto delegate = cellTextFieldDelegate_.lock()) delegate->deleteGoodsFromCart(goodid_, cartId_);
}
