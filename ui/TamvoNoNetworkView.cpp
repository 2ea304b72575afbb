/*
 * Builds the full no-network view and the table helper that shows it. The view centres a picture
 * and, kButtonGap below it, a reload button, and keeps both centred as its width changes. A tap on
 * the button asks through the reload-asking helper over the superview. TamvoTableNoNetwork puts a
 * tighter copy into the table's header or footer slot and, on hide, gives that slot back its
 * resting view.
 */
#include "ui/TamvoNoNetworkView.h"

#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/ImageView.h"
#include "kit/TableView.h"
#include "ui/TamvoNoNetwork.h"

TamvoNoNetworkView::TamvoNoNetworkView(const gfx::Rect& frame, std::function<void()> reload,
                                       double pictureSide, double pictureTop)
    : kit::View(frame), reloadBlock_(std::move(reload)) {
    setBackgroundColor(gfx::Color::clear());
    const double width = frame.size.width;
    auto picture = std::make_shared<kit::ImageView>(
        gfx::Rect{(width - pictureSide) / 2, pictureTop, pictureSide, pictureSide});
    picture->setAutoresizingMask(kit::FlexibleLeftMargin | kit::FlexibleRightMargin);
    picture->setImage(gfx::Image::named(TamvoNoNetwork::kPicture));
    addSubview(picture);
    reload_ = std::make_shared<kit::Button>(gfx::Rect{
        (width - kButtonWidth) / 2, pictureTop + pictureSide + kButtonGap, kButtonWidth, kButtonHeight});
    reload_->setAutoresizingMask(kit::FlexibleLeftMargin | kit::FlexibleRightMargin);
    reload_->setTitle(std::string(kReloadTitle));
    reload_->setTitleColor(gfx::Color::white());
    reload_->setBackgroundImage(gfx::Image::named("VYRK_iPhone_Secpage_m_obtn_n.png"));
    reload_->setBackgroundImage(gfx::Image::named("VYRK_iPhone_Secpage_m_obtn_p.png"),
                                kit::ControlStateHighlighted);
    reload_->addAction(
        [this](kit::Control&) {
            // The button is the view's own: it never outlives it.
            if (const auto* place = superview()) asking_.ask(*place, *this, reloadBlock_);
        },
        kit::ControlEventTouchUpInside);
    addSubview(reload_);
}

kit::View* TamvoNoNetworkView::hitTest(gfx::Point point) {
    // Only the button is this view's; drags anywhere else pull the list below.
    kit::View* hit = kit::View::hitTest(point);
    // Null for the view itself lets touches outside the button reach the list beneath.
    return hit == this ? nullptr : hit;
}

void TamvoTableNoNetwork::show(kit::TableView& table, std::function<void()> reload) {
    // While a view already shows, a second show keeps it and drops the new reload.
    if (view_) return;
    constexpr double pictureTop = 20;
    // Sized to its contents with 20-point margins: 20 + 100 + 20 + 35 + 20 = 195.
    const double height = pictureTop + TamvoNoNetworkView::kPictureSide + TamvoNoNetworkView::kButtonGap +
                          TamvoNoNetworkView::kButtonHeight + pictureTop;
    view_ =
        std::make_shared<TamvoNoNetworkView>(gfx::Rect{0, 0, table.bounds().size.width, height},
                                             std::move(reload), TamvoNoNetworkView::kPictureSide, pictureTop);
    put(table, view_);
}

void TamvoTableNoNetwork::hide(kit::TableView& table) {
    if (!view_) return;
    // Clearing view_ lets a later show build a fresh view; the slot then gets the resting view,
    // which may be null and so empty it.
    view_.reset();
    put(table, resting_);
}

void TamvoTableNoNetwork::put(kit::TableView& table, std::shared_ptr<kit::View> view) const {
    // The slot is the one chosen at construction; show and hide both go through here, so they
    // always touch the same slot.
    if (place_ == Place::header)
        table.setTableHeaderView(std::move(view));
    else
        table.setTableFooterView(std::move(view));
}
