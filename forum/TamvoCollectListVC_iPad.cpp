/*
 * Fills the tablet's hooks of the collection list: a pane bar whose back action reaches
 * backBtnTapped, tablet cells, and opening a thread by posting its row.
 */
#include "forum/TamvoCollectListVC_iPad.h"

#include "forum/ForumPadListBar.h"
#include "forum/ForumThreadOpening.h"
#include "forum/TamvoCollectCell.h"

double TamvoCollectListVC_iPad::addTopBar(kit::View& root) {
    // The closure holds the controller weakly, so the bar does not keep it alive.
    std::weak_ptr<TamvoCollectListVC> weak = std::static_pointer_cast<TamvoCollectListVC>(shared_from_this());
    forumPadListBar(root, kTitle, [weak] {
        if (auto self = weak.lock()) self->backBtnTapped();
    });
    // The table and the overlay views start 56 below the top.
    return 56;
}

std::shared_ptr<TamvoCollectCell_iPhone> TamvoCollectListVC_iPad::makeCell() const {
    return std::make_shared<TamvoCollectCell>();
}

void TamvoCollectListVC_iPad::openThread(const nlohmann::json& row) {
    postOpenPostContent(row);
}
