/*
 * Places the shared no-network view in a parent as a ForumNoNetworkView and passes the reload
 * callback through.
 */
#include "forum/ForumNoNetworkView.h"

std::shared_ptr<ForumNoNetworkView> ForumNoNetworkView::addTo(kit::View& parent, const gfx::Rect& frame,
                                                              std::function<void()> reload) {
    return TamvoNoNetworkView::addTo<ForumNoNetworkView>(parent, frame, std::move(reload));
}
