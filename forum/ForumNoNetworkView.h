#pragma once
// The forum lists' no-network picture with "重新加载": the shared one.

#include <functional>
#include <memory>

#include "ui/TamvoNoNetworkView.h"

class ForumNoNetworkView : public TamvoNoNetworkView {
  public:
    using TamvoNoNetworkView::TamvoNoNetworkView;

    // As TamvoNoNetworkView::addTo, one of the forum lists' own.
    static std::shared_ptr<ForumNoNetworkView> addTo(kit::View& parent, const gfx::Rect& frame,
                                                     std::function<void()> reload);
};
