/*
 * Fills the phone's hooks of the collection list: its own navigation bar whose back button reaches
 * navBackClick through the delegate, phone cells, and pushing the thread view for a tapped row.
 */
#include "forum/TamvoCollectListVC_iPhone.h"

#include "forum/ForumThreadOpening.h"
#include "forum/TamvoCollectCell_iPhone.h"
#include "kit/Button.h"

double TamvoCollectListVC_iPhone::addTopBar(kit::View& root) {
    topBar_ = TamvoNavgationView::make({0, 0, root.bounds().size.width, 0});
    topBar_->initWithTitle(std::string(kTitle), std::string("返回"), std::nullopt);
    // Only the back button stays, because the list has nothing for a right button to do.
    topBar_->rightButton().setHidden(true);
    // The bar holds the controller as a weak delegate.
    topBar_->setDelegate(
        std::weak_ptr<NavgationDelegate>(std::static_pointer_cast<TamvoCollectListVC>(shared_from_this())));
    root.addSubview(topBar_);
    // The returned height is where the table begins below the bar.
    return TamvoNavgationView::kTop + TamvoNavgationView::kHeight;
}

std::shared_ptr<TamvoCollectCell_iPhone> TamvoCollectListVC_iPhone::makeCell() const {
    return std::make_shared<TamvoCollectCell_iPhone>();
}

void TamvoCollectListVC_iPhone::openThread(const nlohmann::json& row) {
    pushForumThreadOfRow(*this, row);
}
