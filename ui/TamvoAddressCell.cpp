/*
 * Builds the rows of an address list as three labels made once in the constructor. fill sets their
 * texts, frames and colours for the phone or tablet idiom, adds the hook picture to the marked
 * address, and picks the list background piece for the row's place. Because rows are reused, fill
 * resets every frame, colour and hook it may have set before. On the tablet, layoutSubviews then
 * moves the hook so it keeps its distance from the right edge.
 */
#include "ui/TamvoAddressCell.h"

#include "gfx/Image.h"
#include "kit/ImageView.h"
#include "kit/Label.h"
#include "ui/TamvoListBackground.h"

namespace {

std::shared_ptr<kit::Label> addressLabel(const gfx::Rect& frame, double fontSize) {
    auto label = std::make_shared<kit::Label>(frame);
    label->setFont(gfx::Font::system(fontSize));
    label->setBackgroundColor(gfx::Color::clear());
    return label;
}

const gfx::Rect kPhoneRegionFrame{105, 7, 165, 20};
const gfx::Rect kPhoneStreetFrame{10, 30, 290, 20};
const gfx::Rect kTabletRegionFrame{120, 0, 400, 35};
const gfx::Rect kTabletStreetFrame{10, 30, 400, 20};
const gfx::Rect kPhoneHookFrame{270, 15, 14, 14};
const gfx::Rect kTabletHookFrame{680, 20, 14, 14};
// The width the tablet's rows were drawn for.
constexpr double kTabletRowWidth = 720;

}  // namespace

// The labels are made once and kept; later fills only change their texts, frames and colours.
TamvoAddressCell::TamvoAddressCell(std::string reuseIdentifier)
    : kit::TableViewCell(kit::TableViewCellStyle::Subtitle, std::move(reuseIdentifier)) {
    setBackgroundColor(gfx::Color::clear());
    useName_ = addressLabel({10, 7, 95, 20}, 15);
    addresTop_ = addressLabel(kPhoneRegionFrame, 15);
    addresTop_->setNumberOfLines(2);
    detailAddress_ = addressLabel(kPhoneStreetFrame, 13);
    contentView()->addSubview(useName_);
    contentView()->addSubview(addresTop_);
    contentView()->addSubview(detailAddress_);
}

kit::ImageView* TamvoAddressCell::hook() const {
    // The dynamic_cast gives null if whatever carries kHookTag is not an image view.
    return dynamic_cast<kit::ImageView*>(contentView()->viewWithTag(kHookTag));
}

void TamvoAddressCell::fill(const Address& address, int row, int rowCount, kit::Idiom idiom) {
    const bool tablet = idiom == kit::Idiom::Tablet;
    // Kept for layoutSubviews, which only moves the hook on the tablet.
    tablet_ = tablet;
    useName_->setText(address.name);
    addresTop_->setText(address.region);
    detailAddress_->setText(address.street);
    // Frames are set on every fill because a reused cell may last have been filled for the other
    // idiom.
    addresTop_->setFrame(tablet ? kTabletRegionFrame : kPhoneRegionFrame);
    detailAddress_->setFrame(tablet ? kTabletStreetFrame : kPhoneStreetFrame);

    // A reused row drops the hook of the address it showed before.
    while (auto* old = hook()) old->removeFromSuperview();
    // Every branch sets the colour of all three labels, so a reused row never keeps the orange of
    // a marked address.
    if (address.marked) {
        auto mark = std::make_shared<kit::ImageView>(gfx::Image::named(kHookPicture));
        mark->setFrame(tablet ? kTabletHookFrame : kPhoneHookFrame);
        mark->setTag(kHookTag);
        contentView()->addSubview(mark);
        const gfx::Color orange = *gfx::Color::fromHex(kMarkedColour);
        for (auto* label : {useName_.get(), addresTop_.get(), detailAddress_.get()})
            label->setTextColor(orange);
    } else if (tablet) {
        useName_->setTextColor(gfx::Color::grey(1.0 / 3));
        addresTop_->setTextColor(gfx::Color::grey(1.0 / 3));
        detailAddress_->setTextColor(gfx::Color::grey(0.5));
    } else {
        for (auto* label : {useName_.get(), addresTop_.get(), detailAddress_.get()})
            label->setTextColor(gfx::Color::black());
    }
    setListBackground(*this, TamvoListPieces::forIdiom(idiom), row, rowCount);
    // Asks for layout so layoutSubviews places the tablet hook for the current width.
    setNeedsLayout();
}

void TamvoAddressCell::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    // The tablet's tick keeps its distance from the row's right end, however wide the page lays the list.
    auto* mark = hook();
    if (!tablet_ || !mark) return;
    auto frame = mark->frame();
    // The hook keeps 720 - 680 = 40 points to the right end: a 768-point-wide content view puts it
    // at x 728.
    frame.origin.x = contentView()->bounds().width() - (kTabletRowWidth - kTabletHookFrame.origin.x);
    mark->setFrame(frame);
}
