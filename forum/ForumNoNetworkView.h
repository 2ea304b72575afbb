#pragma once
// The forum lists' no-network picture with "重新加载": the shared one.

#include <functional>
#include <memory>

#include "ui/TamvoNoNetworkView.h"

class ForumNoNetworkView : public TamvoNoNetworkView {
  public:
    using TamvoNoNetworkView::TamvoNoNetworkView;

    // A hidden one over `frame` of `parent`, in front of what `parent` holds,
    // growing with it: a list shows it while its first page could not be fetched.
    static std::shared_ptr<ForumNoNetworkView> addTo(kit::View& parent, const gfx::Rect& frame,
                                                     std::function<void()> reload);
};
