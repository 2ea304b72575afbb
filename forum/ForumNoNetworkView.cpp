#include "forum/ForumNoNetworkView.h"

std::shared_ptr<ForumNoNetworkView> ForumNoNetworkView::addTo(kit::View& parent, const gfx::Rect& frame,
                                                              std::function<void()> reload) {
    auto view = std::make_shared<ForumNoNetworkView>(frame, std::move(reload));
    view->setAutoresizingMask(kit::FlexibleWidth | kit::FlexibleHeight);
    view->setHidden(true);
    parent.addSubview(view);
    return view;
}
