/*
 * Keeps a scroll view three pages wide, with the current page in the middle and its wrapped
 * neighbours on either side. When the offset reaches either end, currentPage_ moves one step, all
 * three page views are rebuilt from the data source, and the offset jumps back to the middle, so
 * the strip never runs out. The object must be owned by a shared_ptr before setUp and setUpPaging
 * run, because they and the timer take links to it. The auto-scroll timer exists only while
 * auto-scroll is enabled and the view is in a window.
 */
#include "ui/TamvoCycleScrollView.h"

#include <cmath>

#include "base/RunLoop.h"
#include "kit/PageControl.h"
#include "kit/TapGestureRecognizer.h"

TamvoCycleScrollView::TamvoCycleScrollView(const gfx::Rect& frame) : kit::View(frame) {}

TamvoCycleScrollView::~TamvoCycleScrollView() {
    stopTimer();
}

void TamvoCycleScrollView::setUp() {
    // Sized to the whole view here; setUpPaging later sets its real frame and content.
    scrollView_ = std::make_shared<kit::ScrollView>(bounds());
    addSubview(scrollView_);
    const auto& b = bounds();
    // The indicator lies over the bottom 30 points of the strip and takes no touches.
    pageControl_ = std::make_shared<kit::PageControl>(
        gfx::Rect{0, b.size.height - kPageControlHeight, b.size.width, kPageControlHeight});
    pageControl_->setUserInteractionEnabled(false);
    addSubview(pageControl_);
    currentPage_ = 0;
}

void TamvoCycleScrollView::setUpPaging(const gfx::Rect& frame) {
    scrollView_->setFrame(frame);
    // sharedSelf needs the shared_ptr made by create, which calls setUp only after construction.
    scrollView_->setDelegate(std::static_pointer_cast<kit::ScrollViewDelegate>(
        std::static_pointer_cast<TamvoCycleScrollView>(sharedSelf())));
    // The content holds three page widths, and starting at an offset of one width shows the middle
    // page.
    scrollView_->setContentSize({bounds().size.width * 3, bounds().size.height});
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setContentOffset({bounds().size.width, 0});
    scrollView_->setPagingEnabled(true);
}

void TamvoCycleScrollView::setDataource(std::weak_ptr<TamvoCycleScrollViewDatasource> datasource) {
    datasource_ = std::move(datasource);
    reloadData();
}

void TamvoCycleScrollView::reloadData() {
    auto source = datasource_.lock();
    // A missing source or a negative count means no pages. The early return then leaves the old
    // page views and indicator as they were.
    totalPages_ = source ? std::max(source->numberOfPages(), 0) : 0;
    if (totalPages_ == 0) return;
    // Fewer pages than before: start again from the first instead of asking for a page that is gone.
    if (currentPage_ < 0 || currentPage_ >= totalPages_) currentPage_ = 0;
    pageControl_->setNumberOfPages(totalPages_);
    loadData();
    // New pages rest on the middle one: a turn under way was carried along
    // past it by loadData and would end between two pages. Setting the
    // offset it already has ends the motion there.
    scrollView_->setContentOffset({scrollView_->bounds().size.width, 0});
}

int TamvoCycleScrollView::validPageValue(int value) const {
    if (totalPages_ <= 0) return 0;
    // With 5 pages, 5 wraps to 0. For -1, C++ keeps the dividend's sign, so -1 % 5 gives -1, which
    // the fix-up turns into 4.
    const int wrapped = value % totalPages_;
    return wrapped < 0 ? wrapped + totalPages_ : wrapped;
}

void TamvoCycleScrollView::loadData() {
    auto source = datasource_.lock();
    if (!source || totalPages_ == 0 || !scrollView_) return;
    pageControl_->setCurrentPage(currentPage_);
    // Iterates over a copy because removing a view changes the subview list.
    for (auto view : std::vector(scrollView_->subviews())) view->removeFromSuperview();

    curViews_.clear();
    // The order is previous, current, next. With one page, all three slots are page 0, asked for
    // three times.
    for (int index : {validPageValue(currentPage_ - 1), currentPage_, validPageValue(currentPage_ + 1)})
        curViews_.push_back(source->pageAtIndex(index));

    std::weak_ptr<TamvoCycleScrollView> weak = std::static_pointer_cast<TamvoCycleScrollView>(sharedSelf());
    for (size_t i = 0; i < curViews_.size(); ++i) {
        auto& page = curViews_[i];
        // A missing page becomes a blank view so that all three slots stay filled.
        if (!page) page = std::make_shared<kit::View>(scrollView_->bounds());
        page->setUserInteractionEnabled(true);
        // Fresh views arrive on each turn, so each one gets its own tap recognizer. A tap on any
        // of them reports currentPage_, the middle page's index.
        auto tap = std::make_shared<kit::TapGestureRecognizer>();
        tap->addAction([weak](kit::GestureRecognizer&) {
            if (auto carousel = weak.lock()) carousel->handleTap();
        });
        page->addGestureRecognizer(tap);
        auto frame = page->frame();
        // Shifts each page by its slot, taking the frame the source gave: a page at x 0 in slot 2
        // of a 320-wide strip lands at 640.
        frame.origin.x += frame.size.width * double(i);
        page->setFrame(frame);
        scrollView_->addSubview(page);
    }
    scrollView_->setContentOffset({scrollView_->bounds().size.width, 0});
}

void TamvoCycleScrollView::scrollViewDidScroll(kit::ScrollView& scrollView) {
    if (totalPages_ == 0) return;
    const double width = scrollView.bounds().size.width;
    // The offset is truncated to whole points. In a 320-wide strip, reaching 640 turns forward and
    // reaching 0 turns back, and each turn recentres the offset at 320 in loadData.
    const int x = int(scrollView.contentOffset().x);
    if (x >= 2 * width) {
        currentPage_ = validPageValue(currentPage_ + 1);
        loadData();
    }
    if (x <= 0) {
        currentPage_ = validPageValue(currentPage_ - 1);
        loadData();
    }
}

void TamvoCycleScrollView::scrollViewDidEndDecelerating(kit::ScrollView& scrollView) {
    // Settles, animated, on the middle page if paging stopped short of either end.
    scrollView.setContentOffset({scrollView.bounds().size.width, 0}, true);
}

void TamvoCycleScrollView::handleTap() {
    if (auto delegate = delegate_.lock()) delegate->didClickPage(*this, currentPage_);
}

void TamvoCycleScrollView::setEnableAutoScroll(bool enable) {
    if (enable == enableAutoScroll_) return;
    enableAutoScroll_ = enable;
    // The old timer is stopped first so that a changed interval takes effect. Without a window,
    // the start waits for didMoveToWindow.
    stopTimer();
    if (enable && window()) startTimer();
}

bool TamvoCycleScrollView::isAutoScrollTimerRunning() const {
    return autoScrollTimer_ && autoScrollTimer_->isValid();
}

void TamvoCycleScrollView::startTimer() {
    std::weak_ptr<TamvoCycleScrollView> weak = std::static_pointer_cast<TamvoCycleScrollView>(sharedSelf());
    // Repeats at the interval read now. The weak capture lets the carousel be destroyed while the
    // timer is still scheduled.
    autoScrollTimer_ = base::Timer::schedule(autoScrollTimeInterval_, true, [weak](base::Timer&) {
        if (auto carousel = weak.lock()) carousel->autoScrollToNextPage();
    });
}

void TamvoCycleScrollView::stopTimer() {
    if (autoScrollTimer_) autoScrollTimer_->invalidate();
    autoScrollTimer_.reset();
}

void TamvoCycleScrollView::didMoveToWindow() {
    // No timer outlives the screen that shows the carousel; it runs again when the carousel returns.
    if (!window())
        stopTimer();
    else if (enableAutoScroll_ && !isAutoScrollTimerRunning())
        startTimer();
}

void TamvoCycleScrollView::autoScrollToNextPage() {
    // Waits while a finger holds the strip, as a timer of the default mode does while tracking.
    if (totalPages_ == 0 || !scrollView_ || scrollView_->isTracking() || scrollView_->isDragging()) return;
    const auto& b = scrollView_->bounds();
    // The rect starts one point past two widths, so it lies in the third page. The animated scroll
    // moves toward offset 2w, where scrollViewDidScroll turns the page.
    scrollView_->scrollRectToVisible(
        {b.size.width * 2 + 1, scrollView_->frame().origin.y, b.size.width, b.size.height}, true);
}
