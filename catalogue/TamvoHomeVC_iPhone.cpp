/*
 * Builds and runs the phone home page on top of TamvoHomeVC. loadView creates the views and sets
 * their stacking order, and viewDidLoad then wires buttons and delegates to them, so viewDidLoad
 * must run after loadView. The recommendation table has one section, holding a single picture row,
 * for each entry of feed().recommendations(), and it reloads whenever the base class calls
 * feedDidChange. The search button fades the top bar out over a search bar kept hidden beneath it,
 * and coverSearchBar reverses that. Alert answers go to the hotline first and pass to the daily
 * sign-in only when the hotline does not claim them.
 */
#include "catalogue/TamvoHomeVC_iPhone.h"

#include <nlohmann/json.hpp>

#include "base/NotificationCenter.h"
#include "base/Settings.h"
#include "catalogue/TamvoRecommendCell_iPhone.h"
#include "catalogue/TamvoSearchDisplayDelegate.h"
#include "gfx/Image.h"
#include "kit/ImageView.h"
#include "kit/NavigationController.h"
#include "net/Error.h"
#include "services/TamvoDailySignIn.h"
#include "services/TamvoHomeManager.h"
#include "services/TamvoHotline.h"
#include "services/TamvoLoginManager.h"
#include "sys/Application.h"
#include "ui/ProgressHUD.h"
#include "ui/TamvoCycleScrollView_iPhone.h"
#include "ui/TamvoNoNetworkView.h"
#include "ui/TamvoSignWindowHook.h"
#include "ui/WeakCalls.h"

namespace {

// Passed to TamvoNoNetworkView as a parameter and also used as the first part of its frame height,
// to which the view's button gap and button height are added.
const double kHomePhoneNoNetworkSide = 120;

}  // namespace

TamvoHomeVC_iPhone::TamvoHomeVC_iPhone() {
    setTitle(kTitle);
}

void TamvoHomeVC_iPhone::loadView() {
    kit::ViewController::loadView();
    auto& root = *view();
    root.setBackgroundColor(
        gfx::Color::patternImage(gfx::Image::named("VYRK_iPhone4_4S_Greytexture_bg.png")));
    const gfx::Rect bounds = root.bounds();

    navBarView_ = TamvoNavgationView::make({0, 0, bounds.size.width, 0});
    navBarView_->initWithTitle(std::string(kTitle), std::string(kSignButtonTitle),
                               std::string(kHotlineButtonTitle));
    navBarView_->setAutoresizingMask(kit::FlexibleWidth);
    // Read after initWithTitle so it reflects the bar's final height; the table frame, the no-feed
    // view and the search bar's frame all start from this bar.
    const double top = navBarView_->frame().maxY();
    // Left of the hotline button, centred on it.
    const gfx::Rect hotline = navBarView_->rightButton().frame();
    // Worked example: a hotline button spanning x 280 to 320 with midY 22 gives a 30 by 30 button
    // at x 242, y 7, which leaves an 8-point gap before the hotline's left edge.
    searchButton_ = std::make_shared<kit::Button>(gfx::Rect{hotline.minX() - kSearchButtonSide - 8,
                                                            hotline.midY() - kSearchButtonSide / 2,
                                                            kSearchButtonSide, kSearchButtonSide});
    searchButton_->setImage(gfx::Image::named(kSearchButtonPicture), kit::ControlStateNormal);
    searchButton_->setImage(gfx::Image::named(kSearchButtonPressedPicture), kit::ControlStateHighlighted);
    // A flexible left margin keeps the button beside the hotline button when the bar widens.
    searchButton_->setAutoresizingMask(kit::FlexibleLeftMargin);
    navBarView_->addSubview(searchButton_);
    // Under the top bar, uncovered when the bar fades out for a search;
    // hidden while the bar covers it, so nothing under the bar takes a tap.
    searchBar_ = std::make_shared<kit::SearchBar>(navBarView_->frame());
    searchBar_->setHidden(true);
    searchBar_->setAutoresizingMask(kit::FlexibleWidth);
    searchBar_->setBackgroundImage(gfx::Image::named("VYRK_iPhone_Topbar_single.png"));
    searchBar_->setPlaceholder("搜索商品");

    recommendTableView_ = std::make_shared<kit::TableView>(
        gfx::Rect{0, top, bounds.size.width, bounds.size.height - top}, kit::TableViewStyle::Plain);
    recommendTableView_->setAutoresizingMask(kit::FlexibleWidth | kit::FlexibleHeight);
    recommendTableView_->setBackgroundColor(gfx::Color::clear());
    recommendTableView_->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
    // The 8-point top inset puts a gap above the carousel header without moving the table's frame.
    recommendTableView_->setContentInset({kTopInset, 0, 0, 0});
    root.addSubview(recommendTableView_);

    // Shown until a feed arrives; the carousel stays hidden with it.
    auto noFeed = std::make_shared<TamvoNoNetworkView>(
        gfx::Rect{
            0, top + kCarouselHeight, bounds.size.width,
            kHomePhoneNoNetworkSide + TamvoNoNetworkView::kButtonGap + TamvoNoNetworkView::kButtonHeight},
        reloadAction(), kHomePhoneNoNetworkSide, 0);
    noFeed->setAutoresizingMask(kit::FlexibleWidth);
    root.addSubview(noFeed);
    // Handed to the base class; its action is the reloadAction() passed in above.
    setBadNetWork(noFeed);
    // Added after the content and before navBarView_, so the search bar sits above the table but
    // under the top bar, which must stay on top for its fade to reveal the search bar.
    root.addSubview(searchBar_);
    root.addSubview(navBarView_);
    // The display controller is only created here; its delegates are attached in viewDidLoad.
    searchDisplayController_ = kit::SearchDisplayController::make(searchBar_, view());

    auto carousel =
        TamvoCycleScrollView::create<TamvoCycleScrollView_iPhone>({0, 0, bounds.size.width, kCarouselHeight});
    carousel->setHidden(true);
    setHomePageView(carousel);
    // As the table header, the carousel scrolls away with the recommendations.
    recommendTableView_->setTableHeaderView(carousel);
}

void TamvoHomeVC_iPhone::viewDidLoad() {
    TamvoHomeVC::viewDidLoad();
    // shared_from_this requires this controller to be owned by a shared_ptr by the time
    // viewDidLoad runs; the targets and delegates below hold this pointer.
    auto self = std::static_pointer_cast<TamvoHomeVC_iPhone>(shared_from_this());
    wireCarousel();
    navBarView_->setDelegate(std::static_pointer_cast<NavgationDelegate>(self));
    searchButton_->addTarget(self, &TamvoHomeVC_iPhone::searchButtonTapped, kit::ControlEventTouchUpInside);
    // One object serves the search bar, the display controller and both results roles; it receives
    // this controller and the display controller before it is attached.
    searchDisplayDelegate_ = std::make_shared<TamvoSearchDisplayDelegate_iPhone>();
    searchDisplayDelegate_->setCurrentVC(self);
    searchDisplayDelegate_->setSearchDisplayController(searchDisplayController_);
    searchBar_->setDelegate(searchDisplayDelegate_);
    searchDisplayController_->setDelegate(searchDisplayDelegate_);
    searchDisplayController_->setSearchResultsDataSource(searchDisplayDelegate_);
    searchDisplayController_->setSearchResultsDelegate(searchDisplayDelegate_);
    // Must be registered before any cell is requested, because cellForRowAtIndexPath static-casts
    // the dequeued cell to TamvoRecommendCell_iPhone.
    recommendTableView_->registerCellFactory(TamvoRecommendCell_iPhone::kReuseIdentifier,
                                             [] { return std::make_shared<TamvoRecommendCell_iPhone>(); });
    recommendTableView_->setDataSource(std::static_pointer_cast<kit::TableViewDataSource>(self));
    recommendTableView_->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
}

void TamvoHomeVC_iPhone::feedDidChange() {
    recommendTableView_->reloadData();
}

void TamvoHomeVC_iPhone::openScreen(const std::shared_ptr<kit::ViewController>& screen) {
    screen->setHidesBottomBarWhenPushed(true);
    // Without a navigation controller, the screen is dropped and nothing is shown.
    if (auto* navigation = navigationController()) navigation->pushViewController(screen, true);
}

// ---- Recommendations ---------------------------------------------------------

int TamvoHomeVC_iPhone::numberOfSectionsInTableView(kit::TableView&) {
    // Each recommendation is its own section with one row, so the spacing comes from the header
    // and footer heights. With no recommendations, only the carousel header shows.
    return int(feed().recommendations().size());
}

std::shared_ptr<kit::TableViewCell> TamvoHomeVC_iPhone::cellForRowAtIndexPath(
    kit::TableView& tableView, const kit::IndexPath& indexPath) {
    auto cell = std::static_pointer_cast<TamvoRecommendCell_iPhone>(
        tableView.dequeueReusableCellWithIdentifier(TamvoRecommendCell_iPhone::kReuseIdentifier));
    // A null entry still gets a cell, with an empty URL in place of a picture.
    const auto* entry = feed().recommendation(indexPath.section);
    cell->showPicture(entry ? HomeFeed::imageURL(entry->imgPath) : std::string());
    return cell;
}

double TamvoHomeVC_iPhone::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return TamvoRecommendCell_iPhone::kRowHeight;
}

double TamvoHomeVC_iPhone::heightForHeaderInSection(kit::TableView&, int section) {
    // Worked example: the first picture has 1 point above it and each later one has 2, and every
    // section adds a 2-point footer, so consecutive pictures sit 4 points apart.
    return section == 0 ? 1 : 2;
}

double TamvoHomeVC_iPhone::heightForFooterInSection(kit::TableView&, int) {
    return 2;
}

std::shared_ptr<kit::View> TamvoHomeVC_iPhone::viewForHeaderInSection(kit::TableView&, int) {
    // A fresh empty view is returned each time, so the header and footer heights show as blank
    // gaps.
    return std::make_shared<kit::View>();
}

std::shared_ptr<kit::View> TamvoHomeVC_iPhone::viewForFooterInSection(kit::TableView&, int) {
    return std::make_shared<kit::View>();
}

void TamvoHomeVC_iPhone::didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    // The recommendation index is the section, not the row, which is always 0.
    recommendationTapped(indexPath.section);
}

// ---- Sign-in and hotline -------------------------------------------------------

void TamvoHomeVC_iPhone::searchButtonTapped(kit::Control&) {
    // Weak pointers keep the animation blocks from holding the bar alive.
    std::weak_ptr<kit::View> bar = navBarView_;
    kit::View::animate(kSearchFadeDuration, [bar] {
        if (auto view = bar.lock()) view->setAlpha(0);
    });
    // Unhidden at once rather than after the fade, so the search bar is uncovered as the bar turns
    // transparent and can take focus immediately.
    searchBar_->setHidden(false);
    searchBar_->becomeFirstResponder();
}

void TamvoHomeVC_iPhone::coverSearchBar() {
    std::weak_ptr<kit::View> bar = navBarView_;
    std::weak_ptr<kit::View> search = searchBar_;
    kit::View::animate(
        TamvoSearchDisplayDelegate_iPhone::kTopBarReturnDuration,
        [bar] {
            if (auto view = bar.lock()) view->setAlpha(1);
        },
        [bar, search](bool) {
            // A search begun again meanwhile keeps its bar.
            auto top = bar.lock();
            // The alpha check detects a new search: searchButtonTapped sets the alpha back to 0,
            // so a completion that finds any alpha other than 1 leaves the search bar showing.
            if (auto view = search.lock(); view && top && top->alpha() == 1) view->setHidden(true);
        });
}

void TamvoHomeVC_iPhone::signInEveryday() {
    // The sign-in shows its alerts over this view, with this controller as the alert delegate; the
    // callback it receives opens the sign window.
    dailySignIn_.signIn(*view(),
                        std::static_pointer_cast<kit::AlertViewDelegate>(
                            std::static_pointer_cast<TamvoHomeVC_iPhone>(shared_from_this())),
                        [] { TamvoSignWindowHook::showSignWindow(); });
}

void TamvoHomeVC_iPhone::callToServerTel() {
    TamvoHotline::ask(std::static_pointer_cast<kit::AlertViewDelegate>(
        std::static_pointer_cast<TamvoHomeVC_iPhone>(shared_from_this())));
}

void TamvoHomeVC_iPhone::clickedButtonAtIndex(kit::AlertView& alertView, int buttonIndex) {
    // Both the hotline and sign-in alerts report here; only alerts for which
    // TamvoHotline::answered returns false reach the sign-in handler.
    if (!TamvoHotline::answered(alertView, buttonIndex))
        TamvoDailySignIn::clickedButtonAtIndex(alertView, buttonIndex);
}
