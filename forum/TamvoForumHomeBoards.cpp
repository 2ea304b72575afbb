// The forum home's tips section: its boards from the server's menu, the bar
// they make, the type chooser that drops from a board, and the board's list.

#include "base/Json.h"
#include "forum/KQPopView.h"
#include "forum/TamvoCustomSegmentView.h"
#include "forum/TamvoForumHome.h"
#include "forum/TamvoForumLists.h"
#include "forum/TamvoForum_iPhone.h"
#include "kit/Label.h"
#include "kit/TouchOutsideWatch.h"
#include "services/TamvoForumManager.h"
#include "ui/UITableViewPull.h"
#include "ui/WeakCalls.h"

namespace {

int forumHomeBoardId(const nlohmann::json& board) {
    return base::json::intValue(board, "forumId");
}

}  // namespace

void TamvoForumHome::requestMenu() {
    // One at a time: the tips chosen twice asks once.
    if (menuAsking_) return;
    menuAsking_ = true;
    auto arrived = weak_calls::call(homeSelf(), &TamvoForumHome::menuArrived);
    std::weak_ptr<TamvoForumHome> weak = homeSelf();
    TamvoForumManager::shareManager()->getMenuArray(
        [arrived, weak](const nlohmann::json& forums) {
            if (auto home = weak.lock()) home->menuAsking_ = false;
            arrived(forums);
        },
        [weak](const net::Request*, const net::Error*) {
            // Without a menu the tips section waits under its label.
            if (auto home = weak.lock()) home->menuAsking_ = false;
        });
}

void TamvoForumHome::showBoardBar() {
    if (segmentedControl_) segmentedControl_->removeFromSuperview();
    std::vector<std::string> titles;
    for (const auto& board : menuArray_) titles.push_back(base::json::stringValue(board, "forumName"));
    auto bar = std::make_shared<TamvoCustomSegmentView>();
    bar->setIsMore(true);
    bar->initBackImage(kHighlightPicture, {0, 0, 64, 22});
    bar->initWithSectionTitles(titles, {0, 0, layout().barWidth, kStripHeight});
    putBar(bar);
}

void TamvoForumHome::removePopView() {
    popWatch_.reset();
    if (popView_) popView_->removeFromSuperview();
    popView_.reset();
}

void TamvoForumHome::closePopView() {
    removePopView();
    topSelectIndex_ = -1;
    // Nothing was chosen: the list still shows the threads of the board
    // shown before, and the mark goes back to it.
    if (segmentedControl_) segmentedControl_->markButton(shownBoard_);
}

void TamvoForumHome::completeTips() {
    middleLable_->setHidden(true);
    showBoardBar();
    forumTableView_->setTableHeaderView(nullptr);
    auto& tips = *forumArray_[forum_lists::kTips];
    // The bar starts on its first board with no type chosen: a type of the
    // board shown before would filter this one to rows of no type of it.
    // That board's first page already on its way is not asked twice.
    const int board = forumHomeBoardId(menuArray_[0]);
    const bool asked = tips.isFirstPageLoading() && tips.selectType() == board && tips.typeID() == -1;
    tips.setSelectType(board);
    tips.setTypeID(-1);
    if (asked)
        tips.showSpinnerIfLoading();
    else
        tips.refreshDataArray();
    shownBoard_ = 0;
    showList(forum_lists::kTips);
}

void TamvoForumHome::menuArrived(const nlohmann::json& forums) {
    const bool changed = forums != menuArray_;
    menuArray_ = forums.is_array() ? forums : nlohmann::json::array();
    if (selectIndex_ != forum_lists::kTips || menuArray_.empty()) return;
    // A bar built from an older menu would index boards that are gone.
    if (changed || !segmentedControl_) {
        removePopView();
        topSelectIndex_ = -1;
        completeTips();
        return;
    }
    forumArray_[forum_lists::kTips]->loadDataArray();
    showList(forum_lists::kTips);
}

void TamvoForumHome::segmentedTopClick(TamvoCustomTopButton& button) {
    const int board = button.tag();
    removePopView();
    if (board < 0 || !menuArray_.is_array() || board >= static_cast<int>(menuArray_.size())) return;
    if (topSelectIndex_ == board) {
        // Its button again while its chooser shows: the whole board.
        topSelectIndex_ = -1;
        showBoard(board, -1);
        return;
    }
    const auto& types =
        base::json::valueOf(base::json::element(menuArray_, static_cast<size_t>(board)), "oneType");
    if (!types.is_array() || types.empty()) {
        // Nothing to choose: the board's threads show at once.
        topSelectIndex_ = -1;
        segmentedControl_->closeArrow();
        showBoard(board, -1);
        return;
    }
    // The list keeps what it shows until a type is chosen.
    topSelectIndex_ = board;
    const auto table = forumTableView_->frame();
    popView_ = std::make_shared<KQPopView>(gfx::Rect{table.origin.x, table.origin.y, table.size.width,
                                                     view()->bounds().size.height - table.origin.y});
    popView_->setDelegate(std::weak_ptr<PopViewDelegate>(homeSelf()));
    popView_->refreshViewData(types, KQPopView::isOnlyList(types));
    const double buttonCentre = segmentedControl_->frame().origin.x + button.center().x;
    popView_->iconImageView().setCenter({buttonCentre, 3});
    placeChooserPanel(*popView_, board, static_cast<int>(menuArray_.size()), buttonCentre);
    view()->addSubview(popView_);
    // Its panel is the chooser: a touch on the dimmed list around it closes it too.
    auto close = [weak = std::weak_ptr(homeSelf())] {
        if (auto home = weak.lock()) home->closePopView();
    };
    popWatch_ = std::make_unique<kit::TouchOutsideWatch>(popView_->mainView().sharedSelf(), close);
    popWatch_->addPassThroughView(button.shared_from_this());
}

void TamvoForumHome::updateFatherView(int typeId) {
    const int board = topSelectIndex_ >= 0 ? topSelectIndex_ : shownBoard_;
    removePopView();
    topSelectIndex_ = -1;
    if (segmentedControl_) segmentedControl_->closeArrow();
    showBoard(board, typeId);
}

void TamvoForumHome::showBoard(int board, int typeId) {
    if (board < 0 || !menuArray_.is_array() || board >= static_cast<int>(menuArray_.size())) return;
    auto& list = currentList();
    list.setSelectType(forumHomeBoardId(menuArray_[board]));
    list.setTypeID(typeId);
    list.refreshDataArray();
    shownBoard_ = board;
}
