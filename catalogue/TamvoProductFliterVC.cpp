/*
 * Drives a goods list screen: loadView builds a head strip (optional top bar and search field, a
 * hidden filter button, the sort bar) over a pull table and two state pictures, and viewDidLoad
 * wires a table source whose pull notifications come back here as page loads. Each load asks
 * GoodsList for the next query, records it in underWay_ and sends it to TamvoProductManager by
 * mode. The reply or failure returns through weak callbacks, GoodsList judges it, and one of the
 * three show methods picks what is visible. Virtual hooks let the tablet subclass change the table
 * source, frames, HUD timing and goods index. viewDidLoad relies on the views loadView made.
 */
#include "catalogue/TamvoProductFliterVC.h"

#include <nlohmann/json.hpp>

#include "base/NotificationCenter.h"
#include "base/RunLoop.h"
#include "catalogue/CataloguePageParts.h"
#include "catalogue/KQPRDTBDelegate_iPhone.h"
#include "catalogue/KQSegment.h"
#include "catalogue/TamvoSearchDisplayDelegate.h"
#include "gfx/Font.h"
#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/ImageView.h"
#include "kit/Label.h"
#include "kit/NavigationController.h"
#include "services/TamvoProductManager.h"
#include "sys/Analytics.h"
#include "ui/ProgressHUD.h"
#include "ui/TamvoGoodsDetail.h"
#include "ui/TamvoProductFliterCell_iPhone.h"
#include "ui/TamvoScreens.h"
#include "ui/UITableViewPull.h"
#include "ui/WeakCalls.h"

namespace {

constexpr const char* kFliterListSortSelected = "VYRK_iPhone_Topbar_middlebtn_p.png";
constexpr const char* kFliterListSortNormal = "VYRK_iPhone_Topbar_3btn_n.png";
const gfx::Rect kFliterListSortFrame{5, 48, 310, 23};

}  // namespace

// The search display delegate exists from construction, so viewDidLoad can hand it this screen.
TamvoProductFliterVC::TamvoProductFliterVC()
    : searchDisplayDelegate_(std::make_shared<TamvoSearchDisplayDelegate_iPhone>()) {}

// Removes the observers and the delayed calls queued under this pointer, so none is left
// registered against a destroyed screen.
TamvoProductFliterVC::~TamvoProductFliterVC() {
    base::NotificationCenter::defaultCenter().removeObserver(this);
    base::cancelPerforms(this);
}

void TamvoProductFliterVC::loadView() {
    kit::ViewController::loadView();
    auto& root = *view();
    root.setBackgroundColor(gfx::Color::patternImage(gfx::Image::named(catalogue_parts::kListBackground)));
    const gfx::Rect bounds = root.bounds();
    const double width = bounds.size.width;

    // Without a top bar the head starts at 0 with the tablet height; with one it sits under the
    // bar with kHeadHeight.
    double headTop = 0;
    double headHeight = kTabletHeadHeight;
    if (hasTopBar()) {
        navigationBar_ =
            std::static_pointer_cast<TamvoNavgationView>(catalogue_parts::makeTopBar(*this, false, title()));
        headTop = navigationBar_->frame().maxY();
        headHeight = kHeadHeight;
    }
    headView_ = std::make_shared<kit::View>(gfx::Rect{0, headTop, width, headHeight});
    headView_->setAutoresizingMask(kit::FlexibleWidth);
    // On the phone a 320-wide root gives {255, 8, 60, 30}, the right end of the head.
    filterBtn_ = std::make_shared<kit::Button>(filterButtonFrame(width));
    filterBtn_->setAutoresizingMask(kit::FlexibleLeftMargin);
    filterBtn_->setBackgroundImage(gfx::Image::named(catalogue_parts::kOrangeButton));
    filterBtn_->setBackgroundImage(gfx::Image::named(catalogue_parts::kOrangeButtonPressed),
                                   kit::ControlStateHighlighted);
    filterBtn_->setTitle(std::string(kFilterTitle));
    filterBtn_->setTitleColor(gfx::Color::white());
    filterBtn_->titleLabel().setFont(gfx::Font::boldSystem(14));
    filterBtn_->setHidden(true);
    headView_->addSubview(filterBtn_);
    if (hasTopBar()) {
        // width - 75 keeps the field clear of the filter button: at 320 the field runs from 5 to
        // 250, five points before the button at 255.
        searchField_ = std::make_shared<kit::TextField>(gfx::Rect{5, 8, width - 75, 30});
        searchField_->setAutoresizingMask(kit::FlexibleWidth);
        searchField_->setBorderStyle(kit::TextBorderStyle::RoundedRect);
        searchField_->setPlaceholder(kSearchPlaceholder);
        searchField_->setReturnKeyType(kit::ReturnKeyType::Search);
        headView_->addSubview(searchField_);
    }
    // On the phone a 320-wide root gives {5, 48, 310, 23}, under the search field.
    segment_ = std::make_shared<KQSegment>(sortBarFrame(width));
    segment_->setTitleArr({GoodsList::kSortTitles.begin(), GoodsList::kSortTitles.end()});
    segment_->setBackgroundColor(gfx::Color::clear());
    segment_->setSelectedImage(kFliterListSortSelected);
    segment_->setNormalImage(kFliterListSortNormal);
    segment_->setCornerRadius(5);
    segment_->setClipsToBounds(true);
    headView_->addSubview(segment_);

    // The list fills what the head leaves: if the bar ended at 44, top is 44 + 76 = 120, and a
    // 480-high root leaves 360.
    const double top = headTop + headHeight;
    const gfx::Rect listFrame{0, top, width, bounds.size.height - top};
    // Both pictures share the table's frame, so showing one in place of the table covers the same
    // area.
    badNetworkView_ = catalogue_parts::makeNoNetworkView(listFrame);
    emptyProductView_ =
        catalogue_parts::makeStateView(listFrame, catalogue_parts::kNoGoodsPicture, kNoGoodsText);
    badNetworkView_->setHidden(true);
    emptyProductView_->setHidden(true);

    productTableView_ = std::make_shared<UITableViewPull>(listFrame);
    productTableView_->setAutoresizingMask(kit::FlexibleWidth | kit::FlexibleHeight);
    productTableView_->setBackgroundColor(gfx::Color::clear());
    productTableView_->setTableFooterView(std::make_shared<kit::View>());

    // The no-network picture lies behind the table and the no-goods picture.
    root.addSubview(badNetworkView_);
    root.addSubview(emptyProductView_);
    root.addSubview(productTableView_);
    // The head and then the bar go on last so they stay above the list area.
    root.addSubview(headView_);
    if (navigationBar_) root.addSubview(navigationBar_);
}

void TamvoProductFliterVC::viewDidLoad() {
    kit::ViewController::viewDidLoad();
    // shared_from_this requires the screen to be owned by a shared_ptr before its view loads.
    auto self = std::static_pointer_cast<TamvoProductFliterVC>(shared_from_this());
    productTableViewDelegate_ = makeTableSource();
    productTableViewDelegate_->setProductTableView(productTableView_);
    productTableViewDelegate_->setDelegate(std::static_pointer_cast<::productTableViewDelegate>(self));
    std::weak_ptr<TamvoProductFliterVC> weak = self;
    // The source asks through a weak pointer, so it never keeps the screen alive; a destroyed
    // screen reads as no next page.
    productTableViewDelegate_->setHasNextPage([weak] {
        auto list = weak.lock();
        return list && list->list_.hasNextPage();
    });
    productTableView_->setPullDelegate(productTableViewDelegate_);
    productTableView_->setDataSource(productTableViewDelegate_);
    productTableView_->setDelegate(productTableViewDelegate_);
    // Rows are made under the phone cell's reuse identifier.
    productTableView_->registerCellFactory(TamvoProductFliterCell_iPhone::kReuseIdentifier,
                                           [] { return std::make_shared<TamvoProductFliterCell_iPhone>(); });
    searchDisplayDelegate_->setCurrentVC(self);
    if (searchField_) searchField_->setDelegate(std::static_pointer_cast<kit::TextFieldDelegate>(self));
    segment_->addTarget(self, &TamvoProductFliterVC::segmentedControlChanged, kit::ControlEventValueChanged);
    filterBtn_->addTarget(self, &TamvoProductFliterVC::paraFliterBtnTapped, kit::ControlEventTouchUpInside);
    catalogue_parts::offerReload(*badNetworkView_, [weak = std::weak_ptr(self)] {
        if (auto screen = weak.lock()) screen->ReloadData();
    });
    // Keeps a second viewDidLoad from adding the observers twice.
    if (!observing_) {
        observing_ = true;
        initNotifi();
    }
}

// Must run after viewDidLoad set productTableViewDelegate_, since its pointer is the sender the
// pull observers filter on.
void TamvoProductFliterVC::initNotifi() {
    auto self = std::static_pointer_cast<TamvoProductFliterVC>(shared_from_this());
    auto& centre = base::NotificationCenter::defaultCenter();
    // Only this list's own table source: another list's pulls are its own.
    centre.addObserver(this, KQPRDTBDelegate::kLoadNewNotification,
                       weak_calls::call(self, &TamvoProductFliterVC::loadNewNotified),
                       productTableViewDelegate_.get());
    centre.addObserver(this, KQPRDTBDelegate::kLoadNextNotification,
                       weak_calls::call(self, &TamvoProductFliterVC::loadNextNotified),
                       productTableViewDelegate_.get());
    // The search notification reaches searchNotified through a weak call, so a destroyed screen
    // ignores it.
    weak_calls::observe(self, kSearchNotification, &TamvoProductFliterVC::searchNotified);
}

void TamvoProductFliterVC::viewWillAppear(bool animated) {
    kit::ViewController::viewWillAppear(animated);
    // A keyword list is titled by its keyword, a category list by its category.
    const bool byKeyword = list_.filterType() == GoodsList::kKeywordMode && !list_.keyWords().empty();
    if (navigationBar_) navigationBar_->titleLable().setText(byKeyword ? list_.keyWords() : title());
    // The goods of a search show under the words that found them, wherever they were typed.
    if (searchField_ && byKeyword && !searchField_->isEditing()) searchField_->setText(list_.keyWords());
    // Back from the goods a row opened: the row is no longer the one being looked at.
    if (auto selected = productTableView_->indexPathForSelectedRow())
        productTableView_->deselectRowAtIndexPath(*selected, animated);
    // Only an empty list loads here, so coming back from a goods detail keeps the rows and the
    // scroll as they were.
    if (list_.isEmpty()) startLoadDataWithType();
}

void TamvoProductFliterVC::viewDidAppear(bool animated) {
    kit::ViewController::viewDidAppear(animated);
    sys::Analytics::shared().beginPage(pageName());
}

void TamvoProductFliterVC::viewWillDisappear(bool animated) {
    kit::ViewController::viewWillDisappear(animated);
    sys::Analytics::shared().endPage(pageName());
}

// peekQuery returns nothing when the mode lacks what it needs; then only the table's loading state
// ends.
void TamvoProductFliterVC::startLoadDataWithType() {
    const auto next = list_.peekQuery();
    if (!next) return endLoading();
    // The same page of the same list on its way already: a second tap asks nothing more.
    if (underWay_ && GoodsList::asksTheSame(*underWay_, *next)) return;
    // makeQuery commits the request that peekQuery only previewed.
    auto query = list_.makeQuery();
    // Only a first page clears the screen; later pages add to the rows already shown.
    if (query->page == 1 && isViewLoaded()) showWaitingFor(*query);
    // Over the list alone: the bars, the tabs and the panes beside stay live.
    // A pull's own view shows its wait: one spinner, not a second over it.
    if (isViewLoaded() && !productTableView_->reloading()) hud_.startOver(*view());
    // Recorded before sending, so isLoading, repeated taps and ReloadData see the query as under
    // way until its answer is handled.
    underWay_ = query;
    sendQuery(*query);
}

void TamvoProductFliterVC::showWaitingFor(const GoodsList::Query& query) {
    // Nothing reads as the answer while it comes: neither a picture of an
    // earlier outcome nor the goods of another list (an earlier search,
    // category, filter or sort); a pull-down keeps the rows it refreshes.
    badNetworkView_->setHidden(true);
    emptyProductView_->setHidden(true);
    // The table hides only when the query belongs to another list; a pull-down on the same search
    // has the same listOf value and keeps its rows.
    if (GoodsList::listOf(query) != shownList_) productTableView_->setHidden(true);
}

// Both callbacks copy the query and hold the screen weakly: a late answer for a destroyed screen
// is dropped, and GoodsList can match each answer to the query that asked it.
void TamvoProductFliterVC::sendQuery(const GoodsList::Query& query) {
    auto self = std::static_pointer_cast<TamvoProductFliterVC>(shared_from_this());
    std::weak_ptr<TamvoProductFliterVC> weak = self;
    auto finish = [weak, query](const nlohmann::json& reply) {
        if (auto list = weak.lock()) list->dealWithRecvData(query, reply);
    };
    auto error = [weak, query](const net::Request*, const net::Error*) {
        if (auto list = weak.lock()) list->requestFailed(query);
    };
    auto manager = TamvoProductManager::shareManager();
    // Each mode has its own manager call; all three share the same finish and error handlers.
    switch (query.mode) {
        case GoodsList::kCategoryMode:
            manager->getProductInfoListWithId(query.params, finish, error);
            break;
        case GoodsList::kFilterMode:
            manager->getProductFliterResultWith(query.params, finish, error);
            break;
        case GoodsList::kKeywordMode:
            manager->getProductFliterResultWithKeyWord(query.params, finish, error);
            break;
    }
}

void TamvoProductFliterVC::dealWithRecvData(const GoodsList::Query& query, const base::json::Json& reply) {
    // GoodsList decides the outcome; a stale answer returns before underWay_ or the HUD are
    // touched, so the newer query stays marked as under way.
    const auto outcome = list_.take(query, reply);
    if (outcome == GoodsList::Outcome::stale) return;
    underWay_.reset();
    stopHudAfterReply();
    switch (outcome) {
        // Goods: the table shows, takes the list's array, and reloadTable ends the pull before
        // redrawing.
        case GoodsList::Outcome::goods:
            shownList_ = GoodsList::listOf(query);
            showProductView();
            productTableViewDelegate_->setProductArray(list_.productArray());
            reloadTable();
            break;
        case GoodsList::Outcome::noGoods:
            // No goods still replaces the table's array and redraws, so rows of an earlier list do
            // not linger behind the picture.
            shownList_ = GoodsList::listOf(query);
            productTableViewDelegate_->setProductArray(list_.productArray());
            productTableView_->reloadData();
            endLoading();
            break;
        case GoodsList::Outcome::kept:
            // A reply that did not decode says no more than a failed request;
            // a refusal's message is the manager's, and the goods shown stay.
            endLoading();
            if (!reply.is_object() || list_.isEmpty()) return showBadNetworkView();
            return showProductView();
        case GoodsList::Outcome::stale:
            return;
    }
    // Reached from goods and noGoods only: an empty list after either shows the no-goods picture
    // instead of the table.
    if (list_.isEmpty()) showEmptyProductView();
}

void TamvoProductFliterVC::requestFailed(const GoodsList::Query& query) {
    // fail returns false for a query GoodsList no longer waits for, and then nothing on screen
    // changes.
    if (!list_.fail(query)) return;
    underWay_.reset();
    // A failure stops the spinner at once, unlike an answer, which goes through stopHudAfterReply.
    hud_.stop();
    endLoading();
    showBadNetworkView();
}

void TamvoProductFliterVC::endLoading() {
    if (productTableView_) productTableView_->doneLoadingTableViewData();
}

void TamvoProductFliterVC::loadNewPageForProductArr() {
    // loadNewPage resets the list to its first page before the load.
    list_.loadNewPage();
    startLoadDataWithType();
}

void TamvoProductFliterVC::loadNextPageForProductArr() {
    // loadNextPage returns false when no page is left; the all-loaded text then shows for
    // kAllLoadedDuration (0.9 s) and the pull ends afterwards.
    if (list_.loadNextPage()) return startLoadDataWithType();
    ProgressHUD::startWithoutActivityIndicatorViewWithStatus(kAllLoadedText, kAllLoadedDuration);
    endLoadingAfterAllLoaded();
}

void TamvoProductFliterVC::endLoadingAfterAllLoaded() {
    auto self = std::static_pointer_cast<TamvoProductFliterVC>(shared_from_this());
    // On the phone the pull ends kAllLoadedDoneDelay (0.15 s) later; the weak call skips it if the
    // screen is gone.
    base::performAfter(this, kAllLoadedDoneDelay, weak_calls::call(self, &TamvoProductFliterVC::endLoading));
}

void TamvoProductFliterVC::stopHudAfterReply() {
    auto self = std::static_pointer_cast<TamvoProductFliterVC>(shared_from_this());
    // On the phone the spinner stays kHudStopDelay (1.0 s) after an answer.
    base::performAfter(this, kHudStopDelay, weak_calls::call(self, &TamvoProductFliterVC::stopHud));
}

void TamvoProductFliterVC::stopHud() {
    hud_.stop();
}

void TamvoProductFliterVC::reloadTable() {
    // The pull's loading state ends before the rows are redrawn.
    productTableView_->doneLoadingTableViewData();
    productTableView_->reloadData();
}

// The phone's table source; the tablet overrides this.
std::shared_ptr<KQPRDTBDelegate> TamvoProductFliterVC::makeTableSource() const {
    return std::make_shared<KQPRDTBDelegate_iPhone>();
}

gfx::Rect TamvoProductFliterVC::sortBarFrame(double width) const {
    // Keeps the fixed x, y and height and spans the width with 5 points on each side.
    return {kFliterListSortFrame.origin.x, kFliterListSortFrame.origin.y, width - 10,
            kFliterListSortFrame.size.height};
}

// A pull-down from this list's own table source.
void TamvoProductFliterVC::loadNewNotified(const base::Notification&) {
    loadNewPageForProductArr();
}

// A pull-up from this list's own table source.
void TamvoProductFliterVC::loadNextNotified(const base::Notification&) {
    loadNextPageForProductArr();
}

void TamvoProductFliterVC::segmentedControlChanged(kit::Control&) {
    // The sort on its way tapped again: nothing more is asked (nor the price turned).
    if (underWay_ && segment_->selectedIndex() == list_.sortType()) return;
    // selectSort works out the sort and, for the price sort, its direction; the arrow's highlight
    // and visibility then follow the list's state.
    list_.selectSort(segment_->selectedIndex());
    if (auto* arrow = segment_->arrow()) {
        arrow->setHighlighted(list_.priceArrowDescending());
        arrow->setHidden(!list_.priceArrowShown());
    }
    startLoadDataWithType();
}

void TamvoProductFliterVC::getProductItemDataWithKeyWords(const base::Notification* notification) {
    // A null notification reloads the current keyword; a notification without a string "name" only
    // ends the loading state.
    if (notification) {
        const auto* name = notification->info<std::string>("name");
        if (!name) return endLoading();
        list_.setKeyWords(*name);
    }
    startLoadDataWithType();
}

void TamvoProductFliterVC::searchNotified(const base::Notification& notification) {
    getProductItemDataWithKeyWords(&notification);
}

// Ignored while a query is under way; otherwise the page that failed is asked again.
void TamvoProductFliterVC::ReloadData() {
    if (underWay_) return;
    list_.retryFailedPage();
    startLoadDataWithType();
}

// The phone's filter button does nothing; the tablet opens its filter panel.
void TamvoProductFliterVC::paraFliterBtnTapped(kit::Control&) {}

// Each show method sets all three views, so exactly one of table, no-goods picture and no-network
// picture is visible.
void TamvoProductFliterVC::showProductView() {
    badNetworkView_->setHidden(true);
    productTableView_->setHidden(false);
    emptyProductView_->setHidden(true);
    filterBtn_->setEnabled(true);
}

void TamvoProductFliterVC::showEmptyProductView() {
    badNetworkView_->setHidden(true);
    emptyProductView_->setHidden(false);
    productTableView_->setHidden(true);
    filterBtn_->setEnabled(true);
}

void TamvoProductFliterVC::showBadNetworkView() {
    // The table is see-through; the picture only shows once a load failed.
    badNetworkView_->setHidden(false);
    productTableView_->setHidden(true);
    emptyProductView_->setHidden(true);
    // The filter button is disabled only while the no-network picture shows.
    filterBtn_->setEnabled(false);
}

void TamvoProductFliterVC::productTableViewSelectAt(kit::TableView&, const TamvoTilePath& path) {
    // goodsIndexOf maps the path (the row on the phone); a path past the list's end gives no goods
    // and the tap is ignored.
    const auto* goods = list_.goodsAt(goodsIndexOf(path));
    if (!goods) return;
    auto screen = createScreen(goodsDetailClass(), kGoodsDetailTitle);
    // The screen is made by class name; goods data is handed over only when it is a
    // TamvoGoodsDetail.
    if (auto* detail = dynamic_cast<TamvoGoodsDetail*>(screen.get())) detail->setProductInfoDict(*goods);
    screen->setHidesBottomBarWhenPushed(true);
    if (auto* navigation = navigationController()) navigation->pushViewController(screen, true);
}

bool TamvoProductFliterVC::textFieldShouldReturn(kit::TextField& field) {
    field.resignFirstResponder();
    // Only spaces are trimmed: for "  ab " first is 2 and last is 3, giving "ab" of length 3 - 2 +
    // 1; an all-space or empty text starts no search.
    const auto first = field.text().find_first_not_of(' ');
    if (first == std::string::npos) return false;
    const std::string keyword = field.text().substr(first, field.text().find_last_not_of(' ') - first + 1);
    // The trimmed keyword goes into the search history before the search starts.
    TamvoProductManager::shareManager()->addItemToSearchHisArray(keyword);
    filterBtn_->setHidden(true);
    if (navigationBar_) navigationBar_->titleLable().setText(keyword);
    // The search delegate, whose current screen is this list, starts the keyword search.
    searchDisplayDelegate_->startSearchProductWithName(keyword);
    return false;
}

// Pops this screen when it sits in a navigation controller.
void TamvoProductFliterVC::navBackClick(kit::Button&) {
    if (auto* navigation = navigationController()) navigation->popViewControllerAnimated(true);
}
