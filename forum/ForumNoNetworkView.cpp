#include "forum/ForumNoNetworkView.h"

#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/ImageView.h"
#include "ui/TamvoNoNetwork.h"

ForumNoNetworkView::ForumNoNetworkView(const gfx::Rect& frame, std::function<void()> reload)
    : kit::View(frame) {
    setBackgroundColor(gfx::Color::clear());
    const double width = frame.size.width;
    auto picture = std::make_shared<kit::ImageView>(
        gfx::Rect{(width - kPictureSide) / 2, kPictureTop, kPictureSide, kPictureSide});
    picture->setAutoresizingMask(kit::FlexibleLeftMargin | kit::FlexibleRightMargin);
    picture->setImage(gfx::Image::named(TamvoNoNetwork::kPicture));
    addSubview(picture);
    reload_ =
        std::make_shared<kit::Button>(gfx::Rect{(width - 120) / 2, kPictureTop + kPictureSide + 20, 120, 35});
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

std::shared_ptr<ForumNoNetworkView> ForumNoNetworkView::addTo(kit::View& parent, const gfx::Rect& frame,
                                                              std::function<void()> reload) {
    auto view = std::make_shared<ForumNoNetworkView>(frame, std::move(reload));
    view->setAutoresizingMask(kit::FlexibleWidth | kit::FlexibleHeight);
    view->setHidden(true);
    parent.addSubview(view);
    return view;
}

kit::View* ForumNoNetworkView::hitTest(gfx::Point point) {
    // Only the button is this view's; drags anywhere else pull the list below.
    kit::View* hit = kit::View::hitTest(point);
    return hit == this ? nullptr : hit;
}
