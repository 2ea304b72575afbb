/*
 * Builds a fixed-layout goods line on a background picture that fills the whole view. It holds a
 * 64-point aspect-fit picture with a placeholder, a two-line name, quantity over price at x 400,
 * and a postage and receiver block from x 540. That block starts hidden until
 * setShowsOrderFacts(true) shows it.
 */
#include "orders/TamvoiPadOrderView.h"

#include "gfx/Image.h"
#include "kit/Label.h"
#include "kit/RemoteImageView.h"
#include "kit/TapGestureRecognizer.h"
#include "orders/OrderCardParts.h"

using namespace order_parts;

TamvoiPadOrderView::TamvoiPadOrderView(const gfx::Rect& frame) : kit::View(frame) {
    addPicture(*this, {0, 0, kWidth, kHeight}, kBackground);
    picImage_ = std::make_shared<kit::RemoteImageView>(gfx::Rect{20, 9.5, 64, 64});
    picImage_->setContentMode(kit::ContentMode::AspectFit);
    picImage_->setPlaceholder(goodsPlaceholder());
    addSubview(picImage_);
    goodInfo_ = addLabel(*this, {100, 10, 290, 34}, "", 12, true);
    goodInfo_->setNumberOfLines(2);
    numLable_ = addRightLabel(*this, {400, 12, 110, 18}, "", 12, true, kText);
    price_ = addRightLabel(*this, {400, 32, 110, 18}, "", 12, true, kText);
    postLable_ = addLabel(*this, {100, 54, 80, 18}, "快递邮费", 12, false, kGrey);
    postPrice_ = addRightLabel(*this, {400, 54, 110, 18}, "", 12, false, kGrey);
    useName_ = addLabel(*this, {540, 12, 50, 18}, "收货人:", 12, false, kGrey);
    useName1_ = addLabel(*this, {590, 12, 120, 18}, "", 12);
    addresslable_ = addLabel(*this, {540, 34, 170, 40}, "收货地址:", 12, false, kGrey);
    addresslable_->setNumberOfLines(2);
    // Hidden by default, so only a line the caller marks as the card's first shows the postage and
    // receiver.
    setShowsOrderFacts(false);
}

void TamvoiPadOrderView::setShowsOrderFacts(bool shows) {
    for (auto* label :
         {postLable_.get(), postPrice_.get(), useName_.get(), useName1_.get(), addresslable_.get()})
        label->setHidden(!shows);
}

void TamvoiPadOrderView::setGoodsTap(std::function<void()> tap) {
    auto recognizer = std::make_shared<kit::TapGestureRecognizer>();
    // The tap is moved into the recognizer's action, which ignores the recognizer argument and
    // just calls it.
    recognizer->addAction([tap = std::move(tap)](kit::GestureRecognizer&) { tap(); });
    addGestureRecognizer(recognizer);
}
