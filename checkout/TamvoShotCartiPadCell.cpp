/*
 * Builds a tablet cart row as two cards in halves_, created once in the constructor and reused
 * across fills. fill shows a row's pair and hides the second card for a null line; refill redraws
 * the one visible card showing a given goods id. Each card keeps its line's goodid and cartid,
 * which its taps pass to the weakly held shop delegate. Buttons find their card by tag, where 2
 * means the second card and any other value the first. Deletion first asks through an alert whose
 * tag names the card.
 */
#include "checkout/TamvoShotCartiPadCell.h"

#include <cstdio>

#include "checkout/CheckoutParts.h"
#include "checkout/CustomiPadCartButton.h"
#include "checkout/ShopCartLineDelegate.h"
#include "checkout/ShopCartModel.h"
#include "checkout/TamvoShopCartItem_iPad.h"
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

constexpr double kPadCardWidth = TamvoShotCartiPadCell::kCardWidth;
constexpr double kPadCardHeight = 250;

// 12.5 gives "12.50".
std::string padCartAmount(double value) {
    char text[48];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// The parent view gets the label before it is returned.
std::shared_ptr<kit::Label> padCartLabel(kit::View& parent, const gfx::Rect& frame, double size) {
    auto label = std::make_shared<kit::Label>(frame);
    label->setFont(gfx::Font::system(size));
    label->setBackgroundColor(gfx::Color::clear());
    parent.addSubview(label);
    return label;
}

std::shared_ptr<kit::Button> padCartButton(kit::View& parent, const gfx::Rect& frame, const char* picture,
                                           int tag) {
    auto button = std::make_shared<kit::Button>(frame);
    button->setImage(gfx::Image::named(picture));
    button->setTag(tag);
    parent.addSubview(button);
    return button;
}

}  // namespace

TamvoShotCartiPadCell::TamvoShotCartiPadCell()
    : kit::TableViewCell(kit::TableViewCellStyle::Default, kReuseIdentifier) {
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    setBackgroundColor(gfx::Color::clear());
    // The first card sits at x 12 with tag 1, and the second at kSecondCardLeft with tag 2.
    halves_[0] = makeHalf(1, 12);
    halves_[1] = makeHalf(2, kSecondCardLeft);
}

TamvoShotCartiPadCell::Half TamvoShotCartiPadCell::makeHalf(int tag, double x) {
    Half half;
    half.view = std::make_shared<kit::View>(gfx::Rect{x, kCardTop, kPadCardWidth, kPadCardHeight});
    half.view->setBackgroundColor(gfx::Color::white());
    half.view->setBorderWidth(1);
    half.view->setBorderColor(gfx::Color::rgb255(0xC8, 0xC8, 0xC8));
    half.view->setCornerRadius(5);
    contentView()->addSubview(half.view);
    auto& card = *half.view;

    // This button's tag later holds the mark (1 chosen, 2 not), so the card is chosen from the
    // captured tag instead.
    half.commitButton = padCartButton(card, {12, 100, 25, 25}, "VYRK_iPadHD_shoplist_selbtn_p.png", 1);
    half.commitButton->addAction(
        [this, tag](kit::Control& sender) { tag == 1 ? selectGoods(sender) : selectGoods1(sender); },
        kit::ControlEventTouchUpInside);
    half.goodsImageView = std::make_shared<kit::RemoteImageView>(gfx::Rect{48, 25, 150, 150});
    half.goodsImageView->setContentMode(kit::ContentMode::AspectFit);
    card.addSubview(half.goodsImageView);
    half.desLabel = padCartLabel(card, {212, 20, 260, 60}, 16);
    half.desLabel->setFont(gfx::Font::boldSystem(16));
    half.desLabel->setTextColor(gfx::Color::darkGrey());
    half.desLabel->setNumberOfLines(0);
    const auto orange = TamvoCommon::colorWithHexString("#FE4C01");
    padCartLabel(card, {212, 88, 60, 24}, 15)->setText("单价:");
    half.originPrice = padCartLabel(card, {272, 88, 120, 24}, 15);
    padCartLabel(card, {212, 114, 60, 24}, 15)->setText("数量:");
    half.goodsNum = padCartLabel(card, {272, 114, 120, 24}, 15);
    half.goodsNum->setTextColor(orange);
    padCartLabel(card, {212, 140, 60, 24}, 15)->setText("合计:");
    half.totlePrice = padCartLabel(card, {272, 140, 120, 24}, 15);
    half.totlePrice->setTextColor(orange);

    half.modifyButton = std::make_shared<CustomiPadCartButton>(gfx::Rect{440, 200, 28, 28});
    // The modify button's tag is the card number, so halfOf finds its card.
    half.modifyButton->setTag(tag);
    half.modifyButton->addAction([this](kit::Control& sender) { modifyNum(sender); },
                                 kit::ControlEventTouchUpInside);
    card.addSubview(half.modifyButton);

    half.updateView = std::make_shared<kit::View>(gfx::Rect{212, 196, 200, 35});
    auto& panel = *half.updateView;
    auto box = std::make_shared<kit::ImageView>(gfx::Rect{0, 3, 105, 28});
    box->setImage(gfx::Image::named("VYRK_iPadHD_shoplist_regulation_bg.png")->stretchable({8, 8, 8, 8}));
    panel.addSubview(box);
    half.reduceButton = padCartButton(panel, {0, 3, 28, 28}, "VYRK_iPhone_shoplist_downbtn_n.png", tag);
    half.reduceButton->addAction([this](kit::Control& sender) { reduceGoodsNumber(sender); },
                                 kit::ControlEventTouchUpInside);
    half.countTextLable = padCartLabel(panel, {28, 3, 49, 28}, 15);
    half.countTextLable->setTextAlignment(gfx::TextAlignment::center);
    half.addButton = padCartButton(panel, {77, 3, 28, 28}, "VYRK_iPhone_shoplist_upbtn_n.png", tag);
    half.addButton->addAction([this](kit::Control& sender) { addGoodsNumber(sender); },
                              kit::ControlEventTouchUpInside);
    half.deleteButton = padCartButton(panel, {130, 3, 28, 28}, "VYRK_iPhone_shoplist_deletebtn_n.png", tag);
    half.deleteButton->addAction([this](kit::Control& sender) { deleteGoods(sender); },
                                 kit::ControlEventTouchUpInside);
    card.addSubview(half.updateView);
    // Every card starts with its panel closed.
    setPanelOpen(half, false);
    return half;
}

void TamvoShotCartiPadCell::fill(const TamvoShopCartItem_iPad& row, const ShopCartModel& model) {
    for (int i = 0; i < 2; ++i) {
        const auto& line = row.half(i == 0);
        // A missing second line hides its card, which keeps its old contents while hidden.
        halves_[std::size_t(i)].view->setHidden(!line);
        if (line) showLine(halves_[std::size_t(i)], *line, model.isEditing(line->goodsId()));
    }
}

bool TamvoShotCartiPadCell::refill(const TamvoShopCartItem& line, bool editing) {
    for (auto& half : halves_) {
        // Hidden cards are skipped, so a stale goodid on a hidden card never matches.
        if (half.view->isHidden() || half.goodid != line.goodsId()) continue;
        showLine(half, line, editing);
        return true;
    }
    return false;
}

void TamvoShotCartiPadCell::showLine(Half& half, const TamvoShopCartItem& line, bool editing) {
    // A card showing another line starts with its panel closed.
    if (half.goodid != line.goodsId()) setPanelOpen(half, false);
    half.goodid = line.goodsId();
    half.cartid = line.cartid();
    // The mark tag, 1 chosen and 2 not, is what selectHalf flips.
    half.commitButton->setTag(line.isSelect() ? 1 : 2);
    half.commitButton->setImage(gfx::Image::named(line.isSelect() ? "VYRK_iPadHD_shoplist_selbtn_p.png"
                                                                  : "VYRK_iPadHD_shoplist_selbtn_n.png"));
    half.goodsImageView->setPlaceholder(gfx::Image::named("VYRK_iPhone_rollshow_empty.png"));
    half.goodsImageView->setImageURL(checkout_parts::linePictureURL(line),
                                     kit::ImageDownloader::Priority::Low);
    half.desLabel->setText(line.goodsName());
    half.originPrice->setText(padCartAmount(line.goodsPrice()));
    half.goodsNum->setText("x" + std::to_string(line.goodsNum()));
    half.countTextLable->setText(std::to_string(line.goodsNum()));
    half.totlePrice->setText(padCartAmount(line.totalPrice()));
    // While the line is editing, + and − are disabled, so no second step starts on it.
    half.addButton->setEnabled(!editing);
    half.reduceButton->setEnabled(!editing);
}

void TamvoShotCartiPadCell::setPanelOpen(Half& half, bool open) {
    // The button's isSelect holds whether the panel is open; modifyNum toggles it.
    half.modifyButton->setIsSelect(open);
    half.updateView->setHidden(!open);
    half.modifyButton->setImage(gfx::Image::named(open ? "VYRK_iPadHD_shoplist_completebtn_n.png"
                                                       : "VYRK_iPadHD_shoplist_editbtn_n.png"));
    half.modifyButton->setImage(gfx::Image::named(open ? "VYRK_iPadHD_shoplist_completebtn_p.png"
                                                       : "VYRK_iPadHD_shoplist_editbtn_p.png"),
                                kit::ControlStateHighlighted);
}

TamvoShotCartiPadCell::Half& TamvoShotCartiPadCell::halfOf(const kit::Control& sender) {
    return sender.tag() == 2 ? halves_[1] : halves_[0];
}

void TamvoShotCartiPadCell::selectHalf(Half& half) {
    // Tag 2 (not chosen) means this tap chooses the line. The cell flips its own mark first, then
    // tells the delegate.
    const bool selecting = half.commitButton->tag() == 2;
    half.commitButton->setTag(selecting ? 1 : 2);
    half.commitButton->setImage(gfx::Image::named(selecting ? "VYRK_iPadHD_shoplist_selbtn_p.png"
                                                            : "VYRK_iPadHD_shoplist_selbtn_n.png"));
    if (auto delegate = shopDelegate_.lock()) delegate->updataData(half.goodid, selecting);
}

void TamvoShotCartiPadCell::selectGoods(kit::Control&) {
    selectHalf(halves_[0]);
}

void TamvoShotCartiPadCell::selectGoods1(kit::Control&) {
    selectHalf(halves_[1]);
}

void TamvoShotCartiPadCell::modifyNum(kit::Control& sender) {
    auto& half = halfOf(sender);
    setPanelOpen(half, !half.modifyButton->isSelect());
}

void TamvoShotCartiPadCell::addGoodsNumber(kit::Control& sender) {
    auto& half = halfOf(sender);
    if (auto delegate = shopDelegate_.lock()) delegate->addGoodsNum(half.goodid, half.cartid);
}

void TamvoShotCartiPadCell::reduceGoodsNumber(kit::Control& sender) {
    auto& half = halfOf(sender);
    if (auto delegate = shopDelegate_.lock()) delegate->reduceGoodsNum(half.goodid, half.cartid);
}

void TamvoShotCartiPadCell::deleteGoods(kit::Control& sender) {
    auto& half = halfOf(sender);
    // The panel is closed before the question shows.
    setPanelOpen(half, false);
    auto self = std::static_pointer_cast<TamvoShotCartiPadCell>(shared_from_this());
    auto alert = std::make_shared<kit::AlertView>(std::string("提示"), std::string("确定删除该货品么？"),
                                                  std::weak_ptr<kit::AlertViewDelegate>(self),
                                                  std::string("确定"), std::vector<std::string>{"取消"});
    // The alert's tag records the card, because clickedButtonAtIndex receives only the alert.
    alert->setTag(sender.tag() == 2 ? kSecondDeleteTag : kFirstDeleteTag);
    alert->show();
}

void TamvoShotCartiPadCell::clickedButtonAtIndex(kit::AlertView& alertView, int buttonIndex) {
    // Only button index 0 goes on to delete; any other index does nothing.
    if (buttonIndex != 0) return;
    // The card's goodid and cartid are read when the answer comes, not when the question was
    // asked.
    const auto& half = alertView.tag() == kSecondDeleteTag ? halves_[1] : halves_[0];
    if (auto delegate = shopDelegate_.lock()) delegate->deleteGoodsFromCart(half.goodid, half.cartid);
}
