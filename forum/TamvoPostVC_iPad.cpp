/*
 * Tablet posts list: a 56-point pane list bar whose back tap reaches backBtnTapped only while this
 * screen still lives, and tapped rows handed to postOpenPostContent.
 */
#include "forum/TamvoPostVC_iPad.h"

#include "forum/ForumPadListBar.h"
#include "forum/ForumThreadOpening.h"

double TamvoPostVC_iPad::addTopBar(kit::View& root) {
    std::weak_ptr<TamvoPostVC> weak = std::static_pointer_cast<TamvoPostVC>(shared_from_this());
    forumPadListBar(root, kTitle, [weak] {
        if (auto self = weak.lock()) self->backBtnTapped();
    });
    return 56;
}

void TamvoPostVC_iPad::postTB(kit::TableView&, const nlohmann::json& row) {
    postOpenPostContent(row);
}
