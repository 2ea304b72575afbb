/*
 * Phone posts list: its own navigation bar with only a 返回 button and this screen as its delegate,
 * and tapped rows pushed through pushForumThreadOfRow.
 */
#include "forum/TamvoPostVC_iPhone.h"

#include "forum/ForumThreadOpening.h"
#include "kit/Button.h"

double TamvoPostVC_iPhone::addTopBar(kit::View& root) {
    topBar_ = TamvoNavgationView::make({0, 0, root.bounds().size.width, 0});
    topBar_->initWithTitle(std::string(kTitle), std::string("返回"), std::nullopt);
    topBar_->rightButton().setHidden(true);
    topBar_->setDelegate(
        std::weak_ptr<NavgationDelegate>(std::static_pointer_cast<TamvoPostVC>(shared_from_this())));
    root.addSubview(topBar_);
    // The bar's bottom edge, kTop plus kHeight, is the height the list starts below.
    return TamvoNavgationView::kTop + TamvoNavgationView::kHeight;
}

void TamvoPostVC_iPhone::postTB(kit::TableView&, const nlohmann::json& row) {
    pushForumThreadOfRow(*this, row);
}
