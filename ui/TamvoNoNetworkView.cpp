#include "ui/TamvoNoNetworkView.h"

#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/ImageView.h"
#include "ui/TamvoNoNetwork.h"

TamvoNoNetworkView::TamvoNoNetworkView(const gfx::Rect& frame, std::function<void()> reload,
                                       double pictureSide, double pictureTop)
    : kit::View(frame) {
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
    reload_->addAction([reload = std::move(reload)](kit::Control&) { reload(); },
                       kit::ControlEventTouchUpInside);
    addSubview(reload_);
}

std::shared_ptr<TamvoNoNetworkView> TamvoNoNetworkView::forTable(double width, std::function<void()> reload) {
    constexpr double pictureTop = 20;
    const double height = pictureTop + kPictureSide + kButtonGap + kButtonHeight + pictureTop;
    return std::make_shared<TamvoNoNetworkView>(gfx::Rect{0, 0, width, height}, std::move(reload),
                                                kPictureSide, pictureTop);
}

kit::View* TamvoNoNetworkView::hitTest(gfx::Point point) {
    // Only the button is this view's; drags anywhere else pull the list below.
    kit::View* hit = kit::View::hitTest(point);
    return hit == this ? nullptr : hit;
}
