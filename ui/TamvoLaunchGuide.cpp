/*
 * Runs a first-start guide of kPageCount full-screen pictures paged sideways in a window of its
 * own. loadView builds a root holding a paging scroll view and a page control along the bottom,
 * and viewDidLoad makes the guide the scroll view's delegate. initView places one image view per
 * page side by side, and each scroll then draws the pictures near the shown area and releases
 * distant ones. A drag that ends past the last picture's right edge sets shouldRemove_, and the
 * deceleration after it calls clearGuideWindow, which hides the window, hands the key to a normal
 * window and stores the finished flag.
 */
#include "ui/TamvoLaunchGuide.h"

#include <algorithm>
#include <cmath>

#include "base/UserDefaults.h"
#include "gfx/Image.h"
#include "kit/ImageView.h"
#include "kit/PageControl.h"
#include "kit/Screen.h"
#include "kit/Window.h"

namespace {
// The page control sits 30 points tall with its bottom 20 points above the root's bottom; on a
// 480-point-high screen its top is at 480 - 30 - 20 = 430.
constexpr double kPageControlHeight = 30;
constexpr double kPageControlBottomMargin = 20;
}  // namespace

bool TamvoLaunchGuide::isNeeded() {
    // Only a key that was never written counts as unfinished; any stored value, false included,
    // makes isNone false and keeps the guide away.
    return base::UserDefaults::standard().object(kStartedKey).isNone();
}

void TamvoLaunchGuide::loadView() {
    const auto bounds = kit::Screen::main().bounds();
    auto root = std::make_shared<kit::View>(bounds);
    root->setBackgroundColor(gfx::Color::white());
    root->setAutoresizingMask(kit::FlexibleWidth | kit::FlexibleHeight);
    guideScrollView_ = std::make_shared<kit::ScrollView>(bounds);
    guideScrollView_->setAutoresizingMask(kit::FlexibleWidth | kit::FlexibleHeight);
    root->addSubview(guideScrollView_);
    pageControl_ = std::make_shared<kit::PageControl>(
        gfx::Rect{0, bounds.size.height - kPageControlHeight - kPageControlBottomMargin, bounds.size.width,
                  kPageControlHeight});
    pageControl_->setNumberOfPages(kPageCount);
    // The dots only report the page that scrollViewDidScroll computes; taps on them cannot turn
    // pages.
    pageControl_->setUserInteractionEnabled(false);
    pageControl_->setAutoresizingMask(kit::FlexibleWidth | kit::FlexibleTopMargin);
    root->addSubview(pageControl_);
    setView(root);
}

void TamvoLaunchGuide::viewDidLoad() {
    // shared_from_this needs the guide to be owned by a shared_ptr, as the shared instances made
    // with make_shared are; the cast turns the returned pointer into this class for the delegate.
    guideScrollView_->setDelegate(std::static_pointer_cast<TamvoLaunchGuide>(shared_from_this()));
    guideScrollView_->setPagingEnabled(true);
    guideScrollView_->setShowsHorizontalScrollIndicator(false);
}

void TamvoLaunchGuide::initView() {
    // Called for its side effect: guideScrollView_ is created in loadView, so the view has to be
    // loaded before it is used below.
    view();
    // Laid out again on each appearance: the old pictures go first.
    for (auto subview : std::vector(guideScrollView_->subviews())) {
        if (dynamic_cast<kit::ImageView*>(subview.get())) subview->removeFromSuperview();
    }
    pages_.clear();
    const auto bounds = guideScrollView_->bounds();
    const double w = bounds.size.width;
    const double h = bounds.size.height;
    for (int i = 0; i < kPageCount; ++i) {
        // Page i starts at w * i; with w = 320 the pages start at 0, 320, 640, 960 and 1280, and
        // the content is 1600 wide.
        auto page = std::make_shared<kit::ImageView>(gfx::Rect{w * i, bounds.origin.y, w, h});
        guideScrollView_->addSubview(page);
        pages_.push_back(std::move(page));
    }
    guideScrollView_->setContentSize({w * kPageCount, h});
    // A reach of 0 draws only pages that overlap the shown area: at offset 0, page 1 has gap -320
    // and is drawn, while page 2 has gap 0, which is neither under 0 nor 320 or more, so it is
    // left as it is.
    drawPagesNearShown(0);
}

bool TamvoLaunchGuide::isPageDrawn(int page) const {
    // Pages are numbered from 1; 0, negative numbers and numbers past pages_.size() give false.
    return page >= 1 && page <= int(pages_.size()) && pages_[page - 1]->image() != nullptr;
}

void TamvoLaunchGuide::drawPagesNearShown(double reach) {
    const gfx::Rect shown = guideScrollView_->bounds();
    const double pageWidth = shown.size.width;
    for (int i = 0; i < int(pages_.size()); ++i) {
        auto& page = *pages_[i];
        const double left = page.frame().origin.x;
        const double right = left + page.frame().size.width;
        // The gap between the page and the shown area; negative while some of it shows.
        const double gap = std::max(left - (shown.origin.x + shown.size.width), shown.origin.x - right);
        // Pages whose gap lies between reach and one page width keep whatever state they have, so
        // a page does not load and release over and over near one boundary. With reach 320 at
        // offset 100, page 3 (640..960) has gap 220 and is drawn, and page 4 has gap 540 and is
        // released.
        if (gap < reach) {
            // An already drawn page is not loaded again.
            if (!page.image()) page.setImage(gfx::Image::named(pictureName(i + 1)));
        } else if (gap >= pageWidth) {
            page.setImage(nullptr);
        }
    }
}

void TamvoLaunchGuide::show() {
    // The window is made only on first show or after clearGuideWindow has dropped it; otherwise
    // the same window is shown again.
    if (!guideWindow_) guideWindow_ = std::make_shared<kit::Window>(kit::Screen::main().bounds());
    auto self = shared_from_this();
    // The root is set only when the guide is not already the root, so a repeated show leaves the
    // window's controller untouched.
    if (kit::ViewController::rootViewController(*guideWindow_) != self)
        kit::ViewController::setRootViewController(*guideWindow_, self);
    guideWindow_->makeKeyAndVisible();
}

void TamvoLaunchGuide::scrollViewDidScroll(kit::ScrollView& scrollView) {
    const double width = scrollView.bounds().size.width;
    // A zero width would divide by zero in the page index below.
    if (width <= 0) return;
    // The neighbours are drawn as soon as the pictures move, before they show.
    drawPagesNearShown(width);
    // Offset 479.9 with width 320 gives trunc(479) / 320 = 1.49, so page index 1; a bounce to -50
    // gives -0.156, which truncates to 0.
    pageControl_->setCurrentPage(int(std::trunc(std::trunc(scrollView.contentOffset().x) / width)));
}

// With content 1600 wide and bounds 320 wide, an offset of 1300 gives 1620 > 1600 and marks
// removal; an offset of exactly 1280 reaches 1600 and does not.
void TamvoLaunchGuide::scrollViewDidEndDragging(kit::ScrollView& scrollView, bool) {
    // Pulled beyond the right edge of the last picture.
    if (scrollView.contentOffset().x + scrollView.bounds().size.width > scrollView.contentSize().width)
        shouldRemove_ = true;
}

void TamvoLaunchGuide::scrollViewDidEndDecelerating(kit::ScrollView&) {
    // The flag stays set after this call; the phone guide clears it again in viewWillAppear.
    if (shouldRemove_) clearGuideWindow();
}

void TamvoLaunchGuide::clearGuideWindow() {
    // Moving the window out empties guideWindow_, so the next show builds a new window; the local
    // keeps it alive long enough to be hidden and skipped below.
    auto closing = std::move(guideWindow_);
    if (closing) closing->setHidden(true);
    const auto windows = kit::Window::windows();
    // The list is searched from its end, and the first window that is not the closing one and sits
    // at the normal level gets the key; if none matches, no window is made key.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if (*it == closing || (*it)->windowLevel() != kit::windowLevelNormal) continue;
        (*it)->makeKeyAndVisible();
        break;
    }
    auto& defaults = base::UserDefaults::standard();
    defaults.setBool(kStartedKey, true);
    // The flag is written out at once so the guide stays finished across launches.
    defaults.synchronize();
}
