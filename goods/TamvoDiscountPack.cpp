/*
 * Drives the shop's discount-package list, shared by the phone and tablet subclasses. viewDidLoad
 * adds the top bar, a pull table below it, and an empty view and a bad-network view over the same
 * frame. showOnly then keeps exactly one of the three visible, or none before the first page.
 * Paging goes viewWillAppear or a retry tap, then loadFirstPage, requestPage, and finally showPage
 * or pageFailed. Those two fill productArray_ and pick the visible view. openGoods turns an entry
 * index into a detail screen that takes this list's place on the navigation stack.
 */
#include "goods/TamvoDiscountPack.h"

#include "gfx/Font.h"
#include "gfx/Image.h"
#include "goods/GoodsNavigation.h"
#include "kit/Button.h"
#include "kit/ImageView.h"
#include "kit/Label.h"
#include "kit/NavigationController.h"
#include "ui/TamvoGoodsDetail.h"
#include "ui/TamvoScreens.h"

namespace {

// A picture over a caption, centred in `frame`: the empty and bad-network views.
std::shared_ptr<kit::View> discountStateView(const gfx::Rect& frame, const char* picture,
                                             const char* caption) {
    // Sized to the list's frame and resized with the root view.
    auto state = std::make_shared<kit::View>(frame);
    state->setAutoresizingMask(kit::FlexibleWidth | kit::FlexibleHeight);
    // The picture is centred across the frame: at 320 wide, x is 100. It spans y 60–180 and the
    // caption sits under it at 190.
    auto image = std::make_shared<kit::ImageView>(gfx::Rect{(frame.size.width - 120) / 2, 60, 120, 120});
    image->setImage(gfx::Image::named(picture));
    state->addSubview(image);
    auto label = std::make_shared<kit::Label>(gfx::Rect{0, 190, frame.size.width, 20});
    label->setText(caption);
    label->setFont(gfx::Font::system(14));
    label->setTextColor(gfx::Color::rgb255(0x5F, 0x5F, 0x5F));
    label->setTextAlignment(gfx::TextAlignment::center);
    label->setBackgroundColor(gfx::Color::clear());
    state->addSubview(label);
    return state;
}

}  // namespace

void TamvoDiscountPack::loadView() {
    setView(std::make_shared<kit::View>(kit::Screen::main().bounds()));
}

void TamvoDiscountPack::viewDidLoad() {
    auto& root = *view();
    const auto bounds = root.bounds();
    // addGoodsTopBar returns where the bar ends; the list fills the rest of the root view below
    // it.
    const double top = addGoodsTopBar(*this, makeTopBar(), backgroundColor());
    const gfx::Rect listFrame{0, top, bounds.size.width, bounds.size.height - top};
    auto table = makePullTable(listFrame);
    // No separator lines; the 5-point section header and footer gaps part the rows.
    table->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
    root.addSubview(table);
    emptyProductView_ = discountStateView(listFrame, "VYRK_iPhone_emptybg_pack.png", "暂无优惠套餐");
    root.addSubview(emptyProductView_);
    badNetworkView_ = discountStateView(listFrame, "VYRK_iPhone_emptybg_wwl.png", "网络不给力，点击重新加载");
    // An invisible button covering the whole bad-network view, so a tap anywhere on it retries.
    auto retry = std::make_shared<kit::Button>(badNetworkView_->bounds());
    retry->setAutoresizingMask(kit::FlexibleWidth | kit::FlexibleHeight);
    // shared_from_this requires the controller to be owned by a shared_ptr before viewDidLoad
    // runs.
    retry->addTarget(std::static_pointer_cast<TamvoDiscountPack>(shared_from_this()),
                     &TamvoDiscountPack::badNetworkTapped, kit::ControlEventTouchUpInside);
    badNetworkView_->addSubview(retry);
    root.addSubview(badNetworkView_);
    // Until the first page came the shop is not known to have no package: the spinner alone shows.
    showOnly(nullptr);
}

void TamvoDiscountPack::viewWillAppear(bool) {
    // Loads only when nothing is listed and no request is in flight, so coming back from a detail
    // screen keeps the list.
    if (productArray_.empty() && !paging().isLoading()) loadFirstPage();
}

void TamvoDiscountPack::requestPage(const Request& request) {
    // The one list of the shop: no goods id.
    net::Params params;
    // The page size comes from the paging state and the page number from this request.
    params.add("page.pageSize", paging().pageSize());
    params.add("page.pageNumber", request.page);
    // sendPage makes the finish and error callbacks; this lambda passes them on to the product
    // manager's discount-list call.
    sendPage(request, [&](auto finish, auto error) {
        TamvoProductManager::shareManager()->getDisCountGoodsListWith(params, std::move(finish),
                                                                      std::move(error));
    });
}

void TamvoDiscountPack::showPage(ListPaging::Outcome outcome, const base::json::Json&,
                                 const base::json::Json& entries) {
    // A replace outcome (first page or refresh) starts over; any other outcome appends to what is
    // shown.
    if (outcome == ListPaging::Outcome::replace) productArray_.clear();
    for (const auto& entry : entries) productArray_.push_back(entry);
    // If the list is still empty after the page, the empty view shows and the table is not
    // reloaded.
    if (productArray_.empty()) {
        showEmptyProductView();
        return;
    }
    showProductView();
    pullTable().reloadData();
}

void TamvoDiscountPack::pageFailed(bool transport) {
    // Goods already shown stay (a refusal was told by the manager); with
    // none shown the list could not load, however it failed, and says so.
    if (productArray_.empty()) showBadNetworkView();
}

void TamvoDiscountPack::badNetworkTapped(kit::Control&) {
    // Asked already: a second tap asks nothing more.
    if (paging().isLoading()) return;
    loadFirstPage();
}

void TamvoDiscountPack::showOnly(kit::View* shown) {
    // Each view shows only if it is `shown`; a null hides all three.
    pullTable().setHidden(shown != &pullTable());
    emptyProductView_->setHidden(shown != emptyProductView_.get());
    badNetworkView_->setHidden(shown != badNetworkView_.get());
}

void TamvoDiscountPack::showProductView() {
    showOnly(&pullTable());
}

void TamvoDiscountPack::showEmptyProductView() {
    showOnly(emptyProductView_.get());
}

void TamvoDiscountPack::showBadNetworkView() {
    showOnly(badNetworkView_.get());
}

bool TamvoDiscountPack::isShowingBadNetwork() const {
    // Before viewDidLoad the view does not exist, so this answers false.
    return badNetworkView_ && !badNetworkView_->isHidden();
}

bool TamvoDiscountPack::isShowingEmpty() const {
    return emptyProductView_ && !emptyProductView_->isHidden();
}

double TamvoDiscountPack::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return kRowHeight;
}

// An empty view, so the kRowGap header height shows as blank space.
std::shared_ptr<kit::View> TamvoDiscountPack::viewForHeaderInSection(kit::TableView&, int) {
    return std::make_shared<kit::View>();
}

std::shared_ptr<kit::View> TamvoDiscountPack::viewForFooterInSection(kit::TableView&, int) {
    return std::make_shared<kit::View>();
}

void TamvoDiscountPack::openGoods(std::size_t index) {
    // An index past the list, such as one from a stale button, opens nothing.
    if (index >= productArray_.size()) return;
    // The subclass names the screen class. Only a TamvoGoodsDetail gets the entry; any other
    // screen opens without it.
    auto detail = createScreen(detailClass(), "商品详情");
    if (auto* goods = dynamic_cast<TamvoGoodsDetail*>(detail.get()))
        goods->setProductInfoDict(productArray_[index]);
    // The subclass hook runs before the detail replaces this list.
    willOpenGoods(*detail);
    replaceTopGoodsScreen(*this, detail);
}

void TamvoDiscountPack::backBtnTapped(kit::Control&) {
    willGoBack();
    // The pop happens only when this screen sits in a navigation controller; willGoBack runs
    // either way.
    if (auto* navigation = navigationController()) navigation->popViewControllerAnimated(true);
}
