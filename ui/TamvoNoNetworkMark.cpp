/*
 * Builds the compact no-network mark, a 98 by 24 view: the picture is centred vertically at its
 * left and the reload button stands to its right. A tap on the button asks through the
 * reload-asking helper over the given place, or else over the superview. placeOn fits the
 * fixed-size mark onto a line, and hitTest lets touches on the mark's own background pass through.
 */
#include "ui/TamvoNoNetworkMark.h"

#include "gfx/Font.h"
#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/ImageView.h"
#include "ui/TamvoNoNetworkView.h"

namespace {

std::shared_ptr<const gfx::Image> buttonPicture(const char* name) {
    auto picture = gfx::Image::named(name);
    // Stretches the picture with 5-point caps so it fits the 72-point button; a missing picture is
    // returned null as it is.
    return picture ? picture->stretchable({5, 5, 5, 5}) : picture;
}

}  // namespace

TamvoNoNetworkMark::TamvoNoNetworkMark(std::function<void()> reload, std::weak_ptr<const kit::View> place)
    : kit::View(gfx::Rect{0, 0, kWidth, kHeight}), reloadBlock_(std::move(reload)), place_(std::move(place)) {
    setBackgroundColor(gfx::Color::clear());
    auto picture = std::make_shared<kit::ImageView>(
        gfx::Rect{0, (kHeight - kPictureSide) / 2, kPictureSide, kPictureSide});
    picture->setImage(gfx::Image::named(kPicture));
    addSubview(picture);
    reload_ = std::make_shared<kit::Button>(gfx::Rect{kPictureSide + kGap, 0, kButtonWidth, kHeight});
    reload_->setTitle(std::string(TamvoNoNetworkView::kReloadTitle));
    reload_->setTitleColor(gfx::Color::white());
    reload_->titleLabel().setFont(gfx::Font::system(13));
    reload_->setBackgroundImage(buttonPicture("VYRK_iPhone_Secpage_m_obtn_n.png"));
    reload_->setBackgroundImage(buttonPicture("VYRK_iPhone_Secpage_m_obtn_p.png"),
                                kit::ControlStateHighlighted);
    reload_->addAction(
        [this](kit::Control&) {
            // The button is the mark's own: it never outlives it.
            const auto place = place_.lock();
            // If the place is gone by the time of the tap, the superview hosts the wait; with
            // neither, nothing is asked.
            if (const kit::View* where = place ? place.get() : superview())
                asking_.ask(*where, *this, reloadBlock_);
        },
        kit::ControlEventTouchUpInside);
    addSubview(reload_);
}

void TamvoNoNetworkMark::placeOn(const gfx::Rect& line, gfx::TextAlignment alignment) {
    double x = line.origin.x;
    // E.g. a 200-wide line centred puts x at origin + 51, and a 30-high line puts y at origin + 3.
    if (alignment == gfx::TextAlignment::center) x += (line.size.width - kWidth) / 2;
    if (alignment == gfx::TextAlignment::right) x += line.size.width - kWidth;
    setFrame({x, line.origin.y + (line.size.height - kHeight) / 2, kWidth, kHeight});
}

kit::View* TamvoNoNetworkMark::hitTest(gfx::Point point) {
    kit::View* hit = kit::View::hitTest(point);
    // Returning null for the mark's own area lets the tap fall to whatever lies beneath it.
    return hit == this ? nullptr : hit;
}
