/*
 * Shows five pictures side by side in a paging scroll view, with a page control kept in step in
 * both directions. Scrolling calls pageShown, which derives the page from the offset and sets both
 * pageIndex_ and the control. Tapping the control calls PageTurn, which scrolls to the chosen
 * page. pageIndex_ is the state the two paths share, and PageTurn uses it to skip a tap on the
 * page already shown. The delegate and targets are wired in viewDidLoad, after loadView has built
 * the views.
 */
#include "member/TamvoFunctionViewController_iPad.h"

#include <cmath>

#include "gfx/Font.h"
#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/ImageView.h"
#include "kit/PageControl.h"

const std::array<const char*, TamvoFunctionViewController_iPad::kPageCount>&
TamvoFunctionViewController_iPad::picArray() {
    // The index in this array is the page index, so the order here is the order the pages are
    // swiped in.
    static const std::array<const char*, kPageCount> pictures{"VYRK_iPadHD_FUN1.jpg", "VYRK_iPadHD_FUN2.jpg",
                                                              "VYRK_iPadHD_FUN3.jpg", "VYRK_iPadHD_FUN4.jpg",
                                                              "VYRK_iPadHD_FUN5.jpg"};
    return pictures;
}

int TamvoFunctionViewController_iPad::pageForOffset(double offsetX) {
    // Flooring first drops the fraction, and any offset of zero or below (a bounce past the first
    // page) counts as page 0. For example, 1527.9 becomes 1527, and 1527 / 764 gives 1, while 1528
    // gives 2.
    const long whole = std::lround(std::floor(offsetX));
    return whole <= 0 ? 0 : int(whole / long(kPageWidth));
}

TamvoFunctionViewController_iPad::TamvoFunctionViewController_iPad() {
    setTitle("功能介绍");
}

void TamvoFunctionViewController_iPad::loadView() {
    kit::ViewController::loadView();
    auto& root = *view();
    root.setBackgroundColor(gfx::Color::patternImage(gfx::Image::named("VYRK_iPadHD_Greytexture_bg.png")));
    const gfx::Rect bounds = root.bounds();
    // Centres the 764-wide pages horizontally; for example, a root 1024 wide gives left = 130.
    const double left = (bounds.size.width - kPageWidth) / 2;

    mainScrollView_ = std::make_shared<kit::ScrollView>(gfx::Rect{left, 10, kPageWidth, kPageHeight});
    mainScrollView_->setPagingEnabled(true);
    mainScrollView_->setBackgroundColor(gfx::Color::clear());
    mainScrollView_->setShowsHorizontalScrollIndicator(false);
    for (int i = 0; i < kPageCount; ++i) {
        // Page i starts at i × 764 in content coordinates, so one paging stop shows exactly one
        // picture.
        auto page = std::make_shared<kit::ImageView>(gfx::Rect{i * kPageWidth, 0, kPageWidth, kPageHeight});
        page->setImage(gfx::Image::named(picArray()[size_t(i)]));
        mainScrollView_->addSubview(page);
    }
    // The content is 3820 × 664 points: five page widths, and no vertical scrolling.
    mainScrollView_->setContentSize({kPageCount * kPageWidth, kPageHeight});
    root.addSubview(mainScrollView_);

    // The control is 100 wide and centred under the pages at left + 332. It shares the row at y
    // 684 with the back button.
    pageControl_ = std::make_shared<kit::PageControl>(gfx::Rect{left + (kPageWidth - 100) / 2, 684, 100, 20});
    pageControl_->setNumberOfPages(kPageCount);
    pageControl_->setCurrentPage(0);
    pageControl_->setBackgroundColor(gfx::Color::clear());
    pageControl_->setDotGap(11);
    pageControl_->setDotSize({12, 12});
    pageControl_->setPageIndicatorImage(gfx::Image::named("pic_point_01.png"));
    pageControl_->setCurrentPageIndicatorImage(gfx::Image::named("pic_point_02.png"));
    root.addSubview(pageControl_);

    backButton_ = std::make_shared<kit::Button>(gfx::Rect{20, 684, 90, 36});
    backButton_->setBackgroundImage(gfx::Image::named("VYRK_iPadHD_Secpage_L_wbtn_n.png"));
    backButton_->setBackgroundImage(gfx::Image::named("VYRK_iPadHD_Secpage_L_wbtn_p.png"),
                                    kit::ControlStateHighlighted);
    backButton_->setTitle(std::string("返回"));
    backButton_->setTitleColor(*gfx::Color::fromHex("#5F5F5F"));
    backButton_->titleLabel().setFont(gfx::Font::system(16));
    root.addSubview(backButton_);
}

void TamvoFunctionViewController_iPad::viewDidLoad() {
    kit::ViewController::viewDidLoad();
    auto self = std::static_pointer_cast<TamvoFunctionViewController_iPad>(shared_from_this());
    mainScrollView_->setDelegate(std::static_pointer_cast<kit::ScrollViewDelegate>(self));
    // The control's value-changed event drives PageTurn, and the scroll delegate drives pageShown.
    // Together they form the two directions of the sync.
    pageControl_->addTarget(self, &TamvoFunctionViewController_iPad::PageTurn, kit::ControlEventValueChanged);
    backButton_->addTarget(self, &TamvoFunctionViewController_iPad::backClick,
                           kit::ControlEventTouchUpInside);
}

void TamvoFunctionViewController_iPad::pageShown(kit::ScrollView& scrollView) {
    // Runs on every scroll step and again when a programmatic scroll finishes, so the dots move
    // while the finger is still dragging.
    pageIndex_ = pageForOffset(scrollView.contentOffset().x);
    pageControl_->setCurrentPage(pageIndex_);
}

void TamvoFunctionViewController_iPad::PageTurn(kit::Control&) {
    const int page = pageControl_->currentPage();
    // pageIndex_ is set before scrolling, and the scroll callbacks then confirm it through
    // pageShown.
    if (page == pageIndex_) return;
    pageIndex_ = page;
    const auto frame = mainScrollView_->frame();
    mainScrollView_->scrollRectToVisible(
        {page * frame.size.width, frame.origin.y, frame.size.width, frame.size.height}, true);
}

void TamvoFunctionViewController_iPad::backClick(kit::Control&) {
    dismissViewControllerAnimated(true);
}
