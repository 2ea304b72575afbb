/*
 * Builds one goods line of a card: a folded part with picture, name, price and quantity and a
 * hidden postage row; under it a hidden unfolded part with four order facts and a button covering
 * it; and an arrow drawn above both. A single tap recognizer, added by ensureTap, sends taps
 * through tapped() either to unfolding or to the goods tap. Unfolding and folding only ask the
 * delegate through updataCellHeight, while updataView shows the unfolded part. The row must be
 * owned by a shared_ptr before taps are set, because weakRow relies on shared_from_this.
 */
#include "orders/TamvoCustomOrderView.h"

#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/ImageView.h"
#include "kit/Label.h"
#include "kit/RemoteImageView.h"
#include "kit/TapGestureRecognizer.h"
#include "orders/OrderCardParts.h"

using namespace order_parts;

namespace {

constexpr double kArrowSize = 10;
constexpr double kFactTop = 4;
// The fact rows start at y 4, 21, 38 and 55 inside the unfolded part.
constexpr double kFactStep = 17;
// The row's pictures draw a 1-point line along their bottom edge.
constexpr double kBottomLine = 1;

// The arrow sits on the bottom edge of a row `height` tall, inside it: the
// card's next part (the summary under the last line) is drawn after the
// row and would cover whatever of the arrow reached past its edge.
gfx::Rect arrowFrame(double height) {
    // The arrow is centred at x (310 − 10) / 2 = 150. Its y is height − 1 − 10: 72 on a folded
    // row, and 83 + 80 − 11 = 152 once unfolded.
    return {(TamvoCustomOrderView::kWidth - kArrowSize) / 2, height - kBottomLine - kArrowSize, kArrowSize,
            kArrowSize};
}

}  // namespace

TamvoCustomOrderView::TamvoCustomOrderView(const gfx::Rect& frame) : kit::View(frame) {
    addPicture(*this, {0, 0, kWidth, kHeight}, kBackground);
    picImage_ = std::make_shared<kit::RemoteImageView>(gfx::Rect{8, 6.5, 60, 70});
    picImage_->setContentMode(kit::ContentMode::AspectFit);
    picImage_->setPlaceholder(goodsPlaceholder());
    addSubview(picImage_);
    // Zero lines lets the name wrap as far as its 48-point height allows.
    goodInfo_ = addLabel(*this, {76, 8, 146, 48}, "", 14, true);
    goodInfo_->setNumberOfLines(0);
    price_ = addRightLabel(*this, {222, 10, 80, 20}, "", 14, true, kText);
    numLable_ = addRightLabel(*this, {222, 32, 80, 20}, "", 14, true, kText);
    postLable_ = addLabel(*this, {76, 58, 80, 18}, "快递邮费", 12, false, kGrey);
    postPrice_ = addRightLabel(*this, {202, 58, 100, 18}, "", 12, false, kGrey);
    // Postage stays hidden until the list fills and shows it on the card's last line.
    postLable_->setHidden(true);
    postPrice_->setHidden(true);

    // The unfolded part starts at kHeight, below the row's 83-point frame, and stays hidden until
    // updataView makes the frame taller.
    moreView_ = std::make_shared<kit::View>(gfx::Rect{0, kHeight, kWidth, kExpandedHeight});
    addPicture(*moreView_, moreView_->bounds(), kExpandedBackground);
    const char* captions[] = {"订单号：", "成交于：", "收货人：", "收货地址："};
    // The pointers let one loop create each caption and its value label and store the value label
    // in the matching member.
    std::shared_ptr<kit::Label>* values[] = {&orderLable_, &timeLable_, &useName_, &addressLable_};
    for (int i = 0; i < 4; ++i) {
        const double y = kFactTop + kFactStep * i;
        addLabel(*moreView_, {15, y, 66, kFactStep}, captions[i], 12, false, kGrey);
        *values[i] = addLabel(*moreView_, {81, y, 220, kFactStep}, "", 12);
    }
    // The button covers the whole unfolded part; updataView gives it the fold action.
    closeButton_ = std::make_shared<kit::Button>(moreView_->bounds());
    moreView_->addSubview(closeButton_);
    moreView_->setHidden(true);
    addSubview(moreView_);

    // Added last, the arrow lies above the other subviews; it stays hidden until updataView shows
    // it.
    moreImage_ = addPicture(*this, arrowFrame(kHeight), kArrowDown);
    moreImage_->setHidden(true);
}

std::weak_ptr<TamvoCustomOrderView> TamvoCustomOrderView::weakRow() {
    return std::static_pointer_cast<TamvoCustomOrderView>(shared_from_this());
}

void TamvoCustomOrderView::addGestureToView() {
    // The flag must be set, as ensureTap only adds the recognizer.
    unfolds_ = true;
    ensureTap();
}

void TamvoCustomOrderView::setGoodsTap(std::function<void()> tap) {
    goodsTap_ = std::move(tap);
    ensureTap();
}

void TamvoCustomOrderView::ensureTap() {
    // addGestureToView and setGoodsTap can both be called; the flag keeps the row to a single
    // recognizer.
    if (hasTap_) return;
    hasTap_ = true;
    auto tap = std::make_shared<kit::TapGestureRecognizer>();
    auto weak = weakRow();
    tap->addAction([weak](kit::GestureRecognizer& recognizer) {
        // The action holds only a weak reference, so the recognizer owned by the row does not keep
        // the row alive.
        if (auto self = weak.lock()) self->tapped(recognizer.locationInView(self.get()));
    });
    addGestureRecognizer(tap);
}

void TamvoCustomOrderView::tapped(gfx::Point location) {
    // The unfolded part has its own button that folds the card.
    if (location.y >= kHeight) return;
    // On a row that unfolds, the arrow area always unfolds. Any other point unfolds unless a goods
    // tap is set and the point lies in the goods area. A tap at (160, 70) lies in both areas and
    // unfolds; a tap at (250, 40) is outside the goods area and unfolds too. Every other tap runs
    // the goods tap, if one is set.
    if (unfolds_ && (arrowArea().contains(location) || !(goodsTap_ && goodsArea().contains(location))))
        return openFingerTwoTaps();
    if (goodsTap_) goodsTap_();
}

void TamvoCustomOrderView::openFingerTwoTaps() {
    // Only the arrow image changes here; the row keeps its height until the list rebuilds the
    // card.
    moreImage_->setImage(gfx::Image::named(kArrowUp));
    if (auto delegate = delegate_.lock()) delegate->updataCellHeight(true, orderId_);
}

void TamvoCustomOrderView::closeFingerTwoTaps() {
    moreImage_->setImage(gfx::Image::named(kArrowDown));
    if (auto delegate = delegate_.lock()) delegate->updataCellHeight(false, orderId_);
}

void TamvoCustomOrderView::updataView() {
    auto frame = this->frame();
    frame.size.height = kHeight + kExpandedHeight;
    setFrame(frame);
    moreView_->setHidden(false);
    auto weak = weakRow();
    // Folding starts on touch down, through a weak reference to the row.
    closeButton_->addAction(
        [weak](kit::Control&) {
            if (auto self = weak.lock()) self->closeFingerTwoTaps();
        },
        kit::ControlEventTouchDown);
    moreImage_->setImage(gfx::Image::named(kArrowUp));
    // The arrow moves to the bottom edge of the unfolded part, which is now inside the taller
    // frame.
    moreImage_->setFrame(arrowFrame(kHeight + kExpandedHeight));
    moreImage_->setHidden(false);
}
