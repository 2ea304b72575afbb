#include "catalogue/TamvoHomeVC_iPad.h"

#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "gfx/Image.h"
#include "kit/ImageView.h"
#include "kit/NavigationController.h"
#include "ui/TamvoCycleScrollView_iPad.h"
#include "ui/TamvoGoodsDetail.h"
#include "ui/TamvoNoNetworkView.h"
#include "ui/TamvoRootStrip.h"
#include "ui/WeakCalls.h"

namespace {

// The table's header, which tells the page each time it comes into a
// window, where the root's search bar may lie over its top.
class BannerHeader : public kit::View {
  public:
    BannerHeader(const gfx::Rect& frame, std::function<void()> inWindow)
        : kit::View(frame), inWindow_(std::move(inWindow)) {}

  protected:
    void didMoveToWindow() override {
        kit::View::didMoveToWindow();
        if (window() && inWindow_) inWindow_();
    }

  private:
    std::function<void()> inWindow_;
};

}  // namespace

TamvoHomeVC_iPad::TamvoHomeVC_iPad()
    : rightViewController_(
          std::make_shared<kit::NavigationController>(std::make_shared<kit::ViewController>())),
      recommendTableViewDelegate_(std::make_shared<TamvoRecommendTableViewDelegate_iPad>()) {
    rightViewController_->setNavigationBarHidden(true);
    setTitle(kTitle);
}

TamvoHomeVC_iPad::~TamvoHomeVC_iPad() {
    base::NotificationCenter::defaultCenter().removeObserver(this);
}

void TamvoHomeVC_iPad::loadView() {
    kit::ViewController::loadView();
    auto& root = *view();
    root.setBackgroundColor(gfx::Color::patternImage(gfx::Image::named("VYRK_iPadHD_Greytexture_bg.png")));
    root.setAutoresizesSubviews(false);
    const gfx::Rect bounds = root.bounds();

    // The pane lies beneath the table, see-through until the table slides aside.
    addChildViewController(rightViewController_);
    auto& pane = *rightViewController_->view();
    pane.setFrame({bounds.origin.x + kTableStrip, bounds.origin.y, bounds.size.width - kTableStrip,
                   bounds.size.height});
    pane.setAlpha(0);
    root.addSubview(rightViewController_->view());
    rightViewController_->didMoveToParentViewController(this);

    recommendTableView_ = std::make_shared<kit::TableView>(bounds, kit::TableViewStyle::Plain);
    recommendTableView_->setBackgroundColor(gfx::Color::clear());
    recommendTableView_->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
    root.addSubview(recommendTableView_);

    std::weak_ptr<TamvoHomeVC_iPad> weak = std::static_pointer_cast<TamvoHomeVC_iPad>(shared_from_this());
    headContainerView_ =
        std::make_shared<BannerHeader>(gfx::Rect{0, 0, bounds.size.width, kCarouselHeight}, [weak] {
            if (auto page = weak.lock()) page->keepBannerClearOfSearchBar();
        });
    auto carousel = TamvoCycleScrollView::create<TamvoCycleScrollView_iPad>(
        {kCarouselInset, kCarouselInset / 2, bounds.size.width - 2 * kCarouselInset,
         kCarouselHeight - kCarouselInset});
    carousel->setHidden(true);
    headContainerView_->addSubview(carousel);
    setHomePageView(carousel);
    recommendTableView_->setTableHeaderView(headContainerView_);

    // Shown until a feed arrives, where the carousel will be.
    auto noFeed = std::make_shared<TamvoNoNetworkView>(gfx::Rect{0, 0, bounds.size.width, kCarouselHeight},
                                                       reloadAction(), kNoFeedSide,
                                                       (kCarouselHeight - kNoFeedSide) / 2);
    headContainerView_->addSubview(noFeed);
    setBadNetWork(noFeed);
}

void TamvoHomeVC_iPad::viewDidLoad() {
    TamvoHomeVC::viewDidLoad();
    auto self = std::static_pointer_cast<TamvoHomeVC_iPad>(shared_from_this());
    wireCarousel();
    homePageView()->reloadData();
    recommendTableViewDelegate_->setRecommendDelegate(
        std::static_pointer_cast<TamvoRecommendTableViewTapped>(self));
    recommendTableView_->setDataSource(recommendTableViewDelegate_);
    recommendTableView_->setDelegate(recommendTableViewDelegate_);
    weak_calls::observe(self, "HomeBackBtnTapped", &TamvoHomeVC_iPad::homeBackBtnTapped);
    rightViewController_->setDelegate(std::static_pointer_cast<kit::NavigationControllerDelegate>(self));
}

void TamvoHomeVC_iPad::keepBannerClearOfSearchBar() {
    auto banner = homePageView();
    if (!banner || !view()) return;
    // Where the banner lies with the table unscrolled and in place, in the
    // page's coordinates: the table fills the page.
    gfx::Rect frame = banner->frame();
    frame.origin.y = kCarouselInset / 2;
    if (auto bar = TamvoRootStrip::searchBarFrameIn(*view()); bar && bar->intersects(frame))
        frame.origin.y = bar->maxY() + TamvoRootStrip::kGap;
    const double drop = frame.origin.y - banner->frame().origin.y;
    if (drop == 0) return;
    banner->setFrame(frame);
    if (auto noFeed = badNetWork()) noFeed->setCenter({noFeed->center().x, noFeed->center().y + drop});
    auto header = headContainerView_->frame();
    header.size.height += drop;
    headContainerView_->setFrame(header);
    // The table takes the header's new height by being handed it again.
    recommendTableView_->setTableHeaderView(headContainerView_);
}

void TamvoHomeVC_iPad::feedDidChange() {
    recommendTableViewDelegate_->setRecommendArr(feed().recommendations());
    recommendTableView_->reloadData();
}

void TamvoHomeVC_iPad::RecommendTableViewTappedAt(const TamvoTilePath& path) {
    const int index = HomeFeed::pairIndex(path.section, path.tile);
    base::log("You selected item at index {}", index);
    recommendationTapped(index);
}

void TamvoHomeVC_iPad::openScreen(const std::shared_ptr<kit::ViewController>& screen) {
    if (auto* pane = dynamic_cast<TamvoHomePagePane*>(screen.get())) pane->setIsHomePage(true);
    // Over a pane already shown, the next page slides in; into a hidden one, at once.
    const bool animated = paneShown_;
    uncoverPane().pushViewController(screen, animated);
}

void TamvoHomeVC_iPad::viewWillLayoutSubviews() {
    fitToPage();
}

void TamvoHomeVC_iPad::fitToPage() {
    // The page does not resize its subviews (the table slides by frame):
    // the table and the pane take the page's present size here, the table
    // at its place beside the pane or over it, so the home is laid out
    // whole, pane or not, and nothing of it lies under the tab bar.
    const gfx::Rect bounds = view()->bounds();
    const double tableX = paneShown_ ? kTableStrip - bounds.size.width : 0;
    recommendTableView_->setFrame(
        {bounds.origin.x + tableX, bounds.origin.y, bounds.size.width, bounds.size.height});
    rightViewController_->view()->setFrame({bounds.origin.x + kTableStrip, bounds.origin.y,
                                            bounds.size.width - kTableStrip, bounds.size.height});
}

kit::NavigationController& TamvoHomeVC_iPad::uncoverPane() {
    fitToPage();
    if (!paneShown_) {
        std::weak_ptr<kit::NavigationController> weakPane = rightViewController_;
        showGoodsDetailView([weakPane] {
            if (auto pane = weakPane.lock()) pane->view()->setAlpha(1);
        });
    }
    return *rightViewController_;
}

void TamvoHomeVC_iPad::showGoodsDetailView(std::function<void()> block) {
    slideTable(true, std::move(block));
}

void TamvoHomeVC_iPad::hideGoodsDetailView(std::function<void()> block) {
    slideTable(false, std::move(block));
}

void TamvoHomeVC_iPad::slideTable(bool aside, std::function<void()> block) {
    paneShown_ = aside;
    // Aside, the table is only a strip beside the pane: its rows take no taps.
    recommendTableView_->setUserInteractionEnabled(!aside);
    const double shift = recommendTableView_->frame().size.width - kTableStrip;
    std::weak_ptr<kit::TableView> weakTable = recommendTableView_;
    kit::View::animate(kSlideDuration, [weakTable, shift, aside, block] {
        auto table = weakTable.lock();
        if (!table) return;
        auto frame = table->frame();
        frame.origin.x += aside ? -shift : shift;
        table->setFrame(frame);
        table->setBackgroundColor(aside ? gfx::Color::white() : gfx::Color::clear());
        table->setShadowColor(gfx::Color::darkGrey());
        table->setShadowOffset({aside ? kShadowOffset : 0, 0});
        table->setShadowOpacity(aside ? kShadowOpacity : 1.0);
        table->setClipsToBounds(!aside);
        if (block) block();
    });
}

void TamvoHomeVC_iPad::homeBackBtnTapped(const base::Notification&) {
    if (!paneShown_) return;
    rightViewController_->popToRootViewControllerAnimated(true);
    // The pop closed the pane unless the stack stood at its root already.
    closePane();
}

void TamvoHomeVC_iPad::willShowViewController(kit::NavigationController& navigation,
                                              kit::ViewController& controller, bool) {
    // Whoever brought the stack back to its root (a back that pops rather
    // than posting, a screen that took the place of one that would have
    // posted), the empty first screen never shows beside a slid-aside table.
    if (&navigation != rightViewController_.get()) return;
    const auto& stack = navigation.viewControllers();
    if (!stack.empty() && stack.front().get() == &controller) closePane();
}

void TamvoHomeVC_iPad::closePane() {
    if (!paneShown_) return;
    std::weak_ptr<kit::NavigationController> weakPane = rightViewController_;
    hideGoodsDetailView([weakPane] {
        if (auto pane = weakPane.lock()) pane->view()->setAlpha(0);
    });
}
