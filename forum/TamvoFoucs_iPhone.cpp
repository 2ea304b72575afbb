/*
 * Implements the focus list on top of TamvoForum_iPhone, together with its banner carousel.
 * TamvoFocusBanner is both data source and delegate of one TamvoCycleScrollView: it reads pages
 * from the list's picArray and turns a tapped banner into a post for the forum delegate.
 * TamvoFoucs_iPhone owns the banner, refreshes the carousel header in prepareTable before each
 * table reload, and serves dataArray as fixed-height TamvoFoucsCell_iPhone rows.
 */
#include "forum/TamvoFoucs_iPhone.h"

#include "base/Json.h"

#include "forum/ForumRowViews.h"
#include "forum/TamvoFoucsCell_iPhone.h"
#include "gfx/Color.h"
#include "kit/PageControl.h"
#include "kit/RemoteImageView.h"
#include "kit/ScrollView.h"
#include "kit/TableView.h"
#include "services/TamvoForumItem.h"
#include "ui/TamvoCycleScrollView_iPhone.h"

void TamvoFocusBanner::installIn(kit::TableView& tableView,
                                 const std::shared_ptr<TamvoCycleScrollView>& carousel, double headerWidth,
                                 const std::shared_ptr<TamvoFocusBanner>& self) {
    // The carousel argument is adopted only on the first call; later calls keep the one already
    // held.
    if (!homePageView_) {
        homePageView_ = carousel;
        // self must be the shared_ptr that owns this banner; the carousel takes it as both
        // delegate and data source.
        homePageView_->setDelegate(self);
        homePageView_->setCurrentDataource(self);
        homePageView_->setAutoScrollTimeInterval(kAutoScrollInterval);
        homePageView_->setEnableAutoScroll(true);
        homePageView_->pageControl()->setCurrentPageIndicatorTintColor(gfx::Color::rgb(1, 0, 0));
    }
    // Reloaded on every call, so banners that arrived since the last table reload show.
    homePageView_->reloadData();
    // kNoBannerBoard still has its pages reloaded but gets no header from here.
    if (list_.selectType() == kNoBannerBoard) return;
    const auto& current = tableView.tableHeaderView();
    // When the carousel already sits in the current header, no new header view is made on this
    // reload.
    if (current && homePageView_->superview() == current.get()) return;
    auto header = std::make_shared<kit::View>(gfx::Rect{0, 0, headerWidth, kHeight});
    header->addSubview(homePageView_);
    tableView.setTableHeaderView(header);
}

// Follows picArray, which bannersArrived sets to an empty array for a non-array reply, so the
// count is then 0.
int TamvoFocusBanner::numberOfPages() {
    return static_cast<int>(list_.picArray().size());
}

std::shared_ptr<kit::View> TamvoFocusBanner::pageAtIndex(int index) {
    // Pages fill the carousel's scroll view less 4 points at the bottom; for example, a 320×150
    // scroll view gives 320×146 pages.
    const auto size = homePageView_ ? homePageView_->scrollView()->bounds().size : gfx::Size{};
    auto page = forum_rows::picture({0, 0, size.width, size.height - 4}, forum_rows::kPerchPlaceholder);
    const auto& entries = list_.picArray();
    // An index outside picArray still gets the placeholder page, but no picture load.
    if (index >= 0 && static_cast<size_t>(index) < entries.size())
        forum_rows::loadPicture(*page,
                                base::json::stringValue(entries[static_cast<size_t>(index)], "imgurl"));
    return page;
}

void TamvoFocusBanner::didClickPage(TamvoCycleScrollView&, int index) {
    const auto& entries = list_.picArray();
    if (index < 0 || static_cast<size_t>(index) >= entries.size()) return;
    const auto& entry = entries[static_cast<size_t>(index)];
    auto item = std::make_shared<TamvoForumItem>();
    // A minimal post is built from the entry: sectionid becomes the post id, the title is copied
    // and the board is kBannerForumId.
    item->setPostId(base::json::int64Value(entry, "sectionid"));
    item->setPostTitle(base::json::stringValue(entry, "title"));
    item->setForumId(kBannerForumId);
    if (auto delegate = list_.forumDelegate()) delegate->postSign(item);
}

// The banner keeps a reference to this list, so it must not be used once the list is gone.
TamvoFoucs_iPhone::TamvoFoucs_iPhone() : banner_(std::make_shared<TamvoFocusBanner>(*this)) {}

void TamvoFoucs_iPhone::prepareTable(kit::TableView& tableView) {
    // The first call creates a kBannerWidth × kHeight phone carousel (320 × 150); later calls pass
    // the existing one back.
    banner_->installIn(tableView,
                       banner_->homePageView() ? banner_->homePageView()
                                               : TamvoCycleScrollView::create<TamvoCycleScrollView_iPhone>(
                                                     {0, 0, kBannerWidth, TamvoFocusBanner::kHeight}),
                       kBannerWidth, banner_);
}

int TamvoFoucs_iPhone::numberOfRowsInSection(kit::TableView&, int) {
    return static_cast<int>(dataArray().size());
}

std::shared_ptr<kit::TableViewCell> TamvoFoucs_iPhone::cellForRowAtIndexPath(
    kit::TableView& tableView, const kit::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<TamvoFoucsCell_iPhone>(
        tableView.dequeueReusableCellWithIdentifier(TamvoFoucsCell_iPhone::kReuseIdentifier));
    if (!cell) cell = std::make_shared<TamvoFoucsCell_iPhone>();
    // A row past dataArray is returned unfilled instead of being read out of range.
    if (static_cast<size_t>(indexPath.row) < dataArray().size()) cell->fill(*dataArray()[indexPath.row]);
    return cell;
}

double TamvoFoucs_iPhone::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return TamvoFoucsCell_iPhone::kRowHeight;
}

void TamvoFoucs_iPhone::didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) {
    // Deselecting comes first, so the highlight clears even for an out-of-range row or a missing
    // delegate.
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (static_cast<size_t>(indexPath.row) >= dataArray().size()) return;
    if (auto delegate = forumDelegate()) delegate->postSign(dataArray()[indexPath.row]);
}
