#include "orders/TamvoOrderListViewController.h"

#include <algorithm>

#include "base/NotificationCenter.h"
#include "base/RunLoop.h"
#include "gfx/Font.h"
#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/ImageView.h"
#include "kit/Label.h"
#include "kit/NavigationController.h"
#include "kit/Screen.h"
#include "orders/TamvoLogistViewController.h"
#include "services/TamvoMemberWatch.h"
#include "services/TamvoShopCartItem.h"
#include "services/TamvoShopCartManager.h"
#include "ui/ProgressHUD.h"
#include "ui/TamvoCustomOrderButton.h"
#include "ui/TamvoGoodsDetail.h"
#include "ui/TamvoNoNetwork.h"
#include "ui/TamvoScreens.h"
#include "ui/WeakCalls.h"

namespace {

constexpr double kEmptyPictureSize = 200;
constexpr double kReloadWidth = 100;
constexpr double kReloadHeight = 32;

}  // namespace

TamvoOrderListViewController::~TamvoOrderListViewController() {
    base::NotificationCenter::defaultCenter().removeObserver(this);
    base::cancelPerforms(this);
}

std::shared_ptr<TamvoOrderListViewController> TamvoOrderListViewController::listSelf() {
    return std::static_pointer_cast<TamvoOrderListViewController>(shared_from_this());
}

void TamvoOrderListViewController::viewDidLoad() {
    auto& root = *view();
    root.setBackgroundColor(gfx::Color::patternImage(gfx::Image::named(
        isTablet() ? "VYRK_iPadHD_Greytexture_bg.png" : "VYRK_iPhone4_4S_Greytexture_bg.png")));
    const auto tableFrame = buildTopBar();

    emptyImage_ = std::make_shared<kit::ImageView>(
        gfx::Rect{tableFrame.origin.x + (tableFrame.size.width - kEmptyPictureSize) / 2,
                  tableFrame.origin.y + (tableFrame.size.height - kEmptyPictureSize) / 2, kEmptyPictureSize,
                  kEmptyPictureSize});
    emptyImage_->setImage(gfx::Image::named(kNoOrdersPicture));
    emptyImage_->setAutoresizingMask(kit::FlexibleLeftMargin | kit::FlexibleRightMargin |
                                     kit::FlexibleTopMargin | kit::FlexibleBottomMargin);
    // Only once a page came with no order: until then the list is not known to be empty.
    emptyImage_->setHidden(true);
    root.addSubview(emptyImage_);

    orderTable_ = std::make_shared<kit::TableView>(tableFrame);
    orderTable_->setAutoresizingMask(kit::FlexibleHeight);
    orderTable_->setBackgroundColor(gfx::Color::clear());
    orderTable_->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
    auto self = listSelf();
    orderTable_->setDataSource(self);
    orderTable_->setDelegate(self);
    root.addSubview(orderTable_);
    footer_ = TamvoLoadMoreFooter::attach(orderTable_, self);
    // No row to pull under until a page came: alone at the top it would read as an empty list.
    footer_->setHidden(true);
    buildNoNetworkView(tableFrame);

    // Heard for the list's whole life, so a payment finished in the payment
    // client shows even after the list was left and came back.
    weak_calls::observe(self, "alipaysuccess", &TamvoOrderListViewController::alipaySucceeded);
    // An order saved or paid elsewhere (a look-up found one the server
    // stored late) changes the unpaid and pre-order lists.
    weak_calls::observe(self, "addOrderNum", &TamvoOrderListViewController::ordersChanged);
    weak_calls::observe(self, "userLogin", &TamvoOrderListViewController::loginRenewed);
    member_watch::watch(self, &TamvoOrderListViewController::memberLeft);
}

void TamvoOrderListViewController::buildNoNetworkView(const gfx::Rect& tableFrame) {
    // Over the table, so its button takes the tap; hidden until a page cannot reach the server.
    const double height = kEmptyPictureSize + 24 + 10 + kReloadHeight;
    noNetworkView_ = std::make_shared<kit::View>(
        gfx::Rect{tableFrame.origin.x + (tableFrame.size.width - kEmptyPictureSize) / 2,
                  tableFrame.origin.y + (tableFrame.size.height - height) / 2, kEmptyPictureSize, height});
    noNetworkView_->setAutoresizingMask(kit::FlexibleLeftMargin | kit::FlexibleRightMargin |
                                        kit::FlexibleTopMargin | kit::FlexibleBottomMargin);
    auto picture = std::make_shared<kit::ImageView>(gfx::Rect{0, 0, kEmptyPictureSize, kEmptyPictureSize});
    picture->setImage(gfx::Image::named(TamvoNoNetwork::kPicture));
    noNetworkView_->addSubview(picture);
    auto text = std::make_shared<kit::Label>(gfx::Rect{-60, kEmptyPictureSize, kEmptyPictureSize + 120, 24});
    text->setText(kNoNetworkText);
    text->setTextAlignment(gfx::TextAlignment::center);
    text->setTextColor(gfx::Color::grey(0.5));
    text->setFont(gfx::Font::system(15));
    noNetworkView_->addSubview(text);
    auto reload = std::make_shared<kit::Button>(gfx::Rect{
        (kEmptyPictureSize - kReloadWidth) / 2, kEmptyPictureSize + 34, kReloadWidth, kReloadHeight});
    reload->setBackgroundImage(gfx::Image::named("VYRK_iPhone_Secpage_s_obtn_n.png"));
    reload->setBackgroundImage(gfx::Image::named("VYRK_iPhone_Secpage_s_obtn_p.png"),
                               kit::ControlStateHighlighted);
    reload->setTitle(std::string(kReloadTitle));
    reload->setTitleColor(gfx::Color::white());
    reload->addTarget(listSelf(), &TamvoOrderListViewController::reloadTapped,
                      kit::ControlEventTouchUpInside);
    noNetworkView_->addSubview(reload);
    noNetworkView_->setHidden(true);
    view()->addSubview(noNetworkView_);
}

void TamvoOrderListViewController::reloadTapped(kit::Control&) {
    // A second tap while page 1 is asked asks nothing more.
    if (model_.isLoading()) return;
    reloading_.ask(*view(), *noNetworkView_, [this] { loadPrepayCartList(); });
}

void TamvoOrderListViewController::alipaySucceeded(const base::Notification&) {
    loadPrepayCartList();
}

void TamvoOrderListViewController::ordersChanged(const base::Notification&) {
    if (model_.orderViewType() != OrderListModel::kHistory) loadPrepayCartList();
}

void TamvoOrderListViewController::loginRenewed(const base::Notification&) {
    // What a lapsed login could not fetch is asked again.
    loadPrepayCartList();
}

void TamvoOrderListViewController::memberLeft() {
    // The member's orders go with her; the next member's come with her login.
    model_ = OrderListModel(model_.orderViewType());
    noNetworkView_->setHidden(true);
    footer_->setHidden(true);
    reloadRows();
    loading_.ended();
}

void TamvoOrderListViewController::viewWillAppear(bool) {
    // Out of sight (a reload on a login or a payment elsewhere) it asks without a spinner.
    loading_.appearing(*view());
    // These screens carry their own top bar.
    if (auto* navigation = navigationController()) navigation->setNavigationBarHidden(true);
    loadOrderData();
}

void TamvoOrderListViewController::loadOrderData() {
    if (auto request = model_.nextRequest()) loadPage(*request);
}

void TamvoOrderListViewController::loadPrepayCartList() {
    loadPage(model_.reload());
}

void TamvoOrderListViewController::loadPage(const OrderListModel::Request& request) {
    loading_.began(*view());
    // While a first page is asked, nothing reads as the list's answer.
    if (model_.orders().empty()) footer_->setHidden(true);
    auto self = listSelf();
    std::weak_ptr<TamvoOrderListViewController> weak = self;
    TamvoShopCartManager::shopCartManager()->getOrderList(
        model_.params(request),
        [weak, request](const net::Request*, const OrderListModel::Orders& orders) {
            if (auto list = weak.lock()) list->pageLoaded(request, orders);
        },
        loading_.whenFailed([weak, request](const net::Request*, const net::Error* error) {
            if (auto list = weak.lock()) list->pageFailed(request, error);
        }));
}

void TamvoOrderListViewController::pageLoaded(OrderListModel::Request request,
                                              const OrderListModel::Orders& orders) {
    // An answer to an older request: the newer one is under way and ends the spinner.
    if (!model_.accept(request, orders)) return;
    footer_->setHidden(!model_.hasNextPage());
    noNetworkView_->setHidden(true);
    if (auto count = model_.countAfterPage(isTablet())) countAfterPage(*count);
    emptyImage_->setHidden(!model_.orders().empty());
    reloadRows();
    loading_.ended();
}

void TamvoOrderListViewController::pageFailed(OrderListModel::Request request, const net::Error*) {
    if (!model_.fail(request)) return;
    reloadRows();
    // No row to pull under: the footer would stand alone at the top.
    footer_->setHidden(true);
    // However it failed (no answer, an error page, a refusal the manager
    // told), the list could not load: it says so here with a way to ask
    // again, never as a member without orders.
    noNetworkView_->setHidden(false);
    emptyImage_->setHidden(true);
    loading_.ended();
}

void TamvoOrderListViewController::loadMoreFooterBeginRefreshing(TamvoLoadMoreFooter& footer) {
    if (!model_.hasNextPage()) {
        footerPulledAtLastPage();
        return;
    }
    std::weak_ptr<TamvoOrderListViewController> weak = listSelf();
    base::performAfter(this, kLoadMoreDelay, [weak] {
        if (auto list = weak.lock()) {
            list->loadOrderData();
            // Nothing asked (a page under way): the footer folds back.
            if (!list->model_.isLoading()) list->footer_->endRefreshing();
        }
    });
}

void TamvoOrderListViewController::reloadRows() {
    orderTable_->reloadData();
    // The footer moves with the content only as it scrolls: put it back under
    // the last card, or it stays where the content ended before and covers cards.
    footer_->scrollViewDidScroll();
}

int TamvoOrderListViewController::numberOfRowsInSection(kit::TableView&, int) {
    // Every reload of the rows ends a pull.
    if (footer_) footer_->endRefreshing();
    return int(model_.orders().size());
}

void TamvoOrderListViewController::scrollViewDidScroll(kit::ScrollView&) {
    if (footer_) footer_->scrollViewDidScroll();
}

void TamvoOrderListViewController::scrollViewDidEndDragging(kit::ScrollView&, bool) {
    if (footer_) footer_->scrollViewDidEndDragging();
}

void TamvoOrderListViewController::goBack() {
    if (auto* navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

// ---- Paying again -----------------------------------------------------------

void TamvoOrderListViewController::payButton(kit::Control& sender) {
    auto* button = dynamic_cast<TamvoCustomOrderButton*>(&sender);
    // A second tap while the first is being paid (or an order deleted) sends nothing.
    if (!button || !sending_.begin(*view())) return;
    auto self = listSelf();
    // The order waits for this payment in the list's kind: a payment that got
    // no answer is looked up there (and before it is sent again).
    TamvoShopCartManager::shopCartManager()->payOrder(
        net::Params{{"id", button->orderId()}},
        sending_.whenDone([weak = std::weak_ptr(self)](const net::Request*, const nlohmann::json& reply) {
            if (auto list = weak.lock()) list->paid(reply);
        }),
        // A refusal the manager told in the server's words; the wait told the rest.
        sending_.whenFailed(TamvoTapWait::send(kPayDeed), [](const net::Request*, const net::Error*) {}),
        model_.orderViewType());
}

void TamvoOrderListViewController::paid(const nlohmann::json& reply) {
    auto manager = TamvoShopCartManager::shopCartManager();
    switch (TamvoShopCartManager::readPayAnswer(reply)) {
        case TamvoShopCartManager::PayAnswer::paidFromBalance: {
            loadPrepayCartList();
            auto alert = std::make_shared<kit::AlertView>(std::nullopt, "支付成功", listSelf(), "确定");
            alert->setTag(kPaidAlertTag);
            // A payment found done on the way here is told in this one word.
            TamvoTapWait::tellDone(alert);
            break;
        }
        case TamvoShopCartManager::PayAnswer::payInClient:
            // The payment client's answer comes back as "alipaysuccess"; a
            // refused hand-off told the member itself and leaves the order as it was.
            manager->payFromAlipayByDict(base::json::objectValue(reply, "paymentParams"), listSelf());
            break;
        case TamvoShopCartManager::PayAnswer::unknown:
            break;
    }
}

// ---- Deleting -----------------------------------------------------------------

void TamvoOrderListViewController::deleteOrder(kit::Control& sender) {
    auto* button = dynamic_cast<TamvoCustomOrderButton*>(&sender);
    // Only unpaid orders go.
    if (!button || model_.orderViewType() != OrderListModel::kUnpaid) return;
    orderId_ = button->orderId();
    auto alert = std::make_shared<kit::AlertView>("提示", kDeleteQuestion, listSelf(), "确定",
                                                  std::vector<std::string>{"取消"});
    alert->setTag(kDeleteAlertTag);
    alert->show();
}

void TamvoOrderListViewController::confirmDelete() {
    if (!sending_.begin(*view())) return;
    // The card goes at once.
    const auto& orders = model_.orders();
    const auto at =
        std::size_t(std::find_if(orders.begin(), orders.end(),
                                 [&](const auto& order) { return order->orderId() == orderId_; }) -
                    orders.begin());
    auto removed = model_.order(orderId_);
    model_.remove(orderId_);
    reloadRows();
    auto self = listSelf();
    std::weak_ptr<TamvoOrderListViewController> weak = self;
    TamvoShopCartManager::shopCartManager()->deleteOrder(
        orderId_, sending_.whenDone([weak](const net::Request*) {
            if (auto list = weak.lock()) list->deleteEnded();
        }),
        sending_.whenFailed(TamvoTapWait::send(kDeleteDeed),
                            [weak, at, removed](const net::Request*, const net::Error* error) {
                                auto list = weak.lock();
                                if (!list) return;
                                // Refused: page 1 shows what the server holds.
                                if (!error) return list->deleteEnded();
                                // Not reached, or not known yet: the card comes back under the words
                                // (asking page 1 now would only fail as well).
                                list->model_.putBack(at, removed);
                                list->reloadRows();
                            }));
}

void TamvoOrderListViewController::deleteEnded() {
    // Accepted or refused, page 1 shows what the server holds.
    loadPrepayCartList();
}

void TamvoOrderListViewController::clickedButtonAtIndex(kit::AlertView& alertView, int buttonIndex) {
    switch (alertView.tag()) {
        case kDeleteAlertTag:
            if (buttonIndex == 0) confirmDelete();
            break;
        case kPaidAlertTag:
            goBack();
            break;
        case TamvoShopCartManager::kPaymentClientMissingAlertTag:
            TamvoShopCartManager::openPaymentClientStorePage(alertView);
            break;
        default:
            break;
    }
}

// ---- Shipment -----------------------------------------------------------------

void TamvoOrderListViewController::trackOrder(kit::Control& sender) {
    auto* button = dynamic_cast<TamvoCustomOrderButton*>(&sender);
    auto* navigation = navigationController();
    if (!button || !navigation) return;
    navigation->pushViewController(TamvoLogistViewController::forShipment(isTablet(), button->orderId()),
                                   true);
}

// ---- Goods --------------------------------------------------------------------

void TamvoOrderListViewController::openGoods(const base::json::Json& line) {
    auto* navigation = navigationController();
    const auto goodsId = base::json::stringValue(line, "goodsid");
    if (!navigation || goodsId.empty()) return;
    auto screen = createScreen(isTablet() ? "TamvoGoodsVC_iPad" : "TamvoGoodsVC_iPhone", "商品详情");
    // The detail asks the goods by its id; the rest shows until its answer
    // comes, and it chooses the variant ordered ("productId").
    if (auto* detail = dynamic_cast<TamvoGoodsDetail*>(screen.get()))
        detail->setProductInfoDict({{"goodsId", goodsId},
                                    {"productId", base::json::stringValue(line, "productid")},
                                    {"name", base::json::stringValue(line, "goodsname")},
                                    {"imgurl", base::json::stringValue(line, "goodsImage")},
                                    {"price", base::json::stringValue(line, "productprice")}});
    screen->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(screen, true);
}

// ---- Comment and show-order -----------------------------------------------

std::vector<base::json::Json> TamvoOrderListViewController::linesToOffer(kit::Control& sender,
                                                                         const char* key) const {
    auto* button = dynamic_cast<TamvoCustomOrderButton*>(&sender);
    if (!button) return {};
    // The order's own lines carry the marks the composers' reports set since the card was built.
    if (auto order = model_.order(button->orderId()); order && order->orderArray())
        return OrderListModel::offeredLines(*order->orderArray(), key);
    return OrderListModel::offeredLines(button->itemArray(), key);
}

void TamvoOrderListViewController::evaluateButton(kit::Control& sender) {
    auto* button = dynamic_cast<TamvoCustomOrderButton*>(&sender);
    if (!button) return;
    orderTimeString_ = button->timeString();
    orderId_ = button->orderId();
    evaluateArray_ = linesToOffer(sender, OrderListModel::kCommentKey);
    offerLines(sender, evaluateArray_, "请选择你想评价的商品", kCommentSheetTag, "该商品已经评价了");
}

void TamvoOrderListViewController::showButton(kit::Control& sender) {
    auto* button = dynamic_cast<TamvoCustomOrderButton*>(&sender);
    if (!button) return;
    orderId_ = button->orderId();
    auto lines = linesToOffer(sender, OrderListModel::kShowOrderKey);
    if (!lines.empty()) baskArray_ = lines;
    offerLines(sender, lines, "请选择你想晒单的商品", kShowSheetTag, "该商品晒过单了");
}

void TamvoOrderListViewController::offerLines(const kit::Control& sender,
                                              const std::vector<base::json::Json>& lines, const char* title,
                                              int tag, const char* noneMessage) {
    if (lines.empty()) {
        std::make_shared<kit::AlertView>("提示", noneMessage, std::weak_ptr<kit::AlertViewDelegate>(), "确定")
            ->show();
        return;
    }
    auto sheet = std::make_shared<kit::ActionSheet>(title, listSelf(), std::nullopt, std::nullopt);
    sheet->setTag(tag);
    for (const auto& line : lines) sheet->addButtonWithTitle(base::json::stringValue(line, "goodsname"));
    sheet->setCancelButtonIndex(sheet->addButtonWithTitle("取消"));
    // On the tablet the choice stands by the button that asked for it.
    sheet->showFromRect(sender.convertRect(sender.bounds(), view().get()), *view());
}

void TamvoOrderListViewController::clickedButtonAtIndex(kit::ActionSheet& actionSheet, int buttonIndex) {
    if (buttonIndex < 0) return;
    if (actionSheet.tag() == kCommentSheetTag) openComposer(std::size_t(buttonIndex), true);
    if (actionSheet.tag() == kShowSheetTag) openComposer(std::size_t(buttonIndex), false);
}

void TamvoOrderListViewController::openComposer(std::size_t index, bool comment) {
    const auto& offered = comment ? evaluateArray_ : baskArray_;
    // The index past the offered lines is 取消.
    if (index >= offered.size()) return;
    const bool tablet = isTablet();
    auto self = listSelf();
    std::shared_ptr<kit::ViewController> composer;
    if (comment) {
        composer = createScreen(
            tablet ? "TamvoCommentViewController_iPad" : "TamvoCommentViewController_iPhone", "评价");
        if (auto* form = dynamic_cast<TamvoCommentComposer*>(composer.get())) {
            form->setGoodsDic(offered[index]);
            form->setTimeString(orderTimeString_);
            form->setDelegate(std::static_pointer_cast<commentDelegate>(self));
            form->setOrderId(orderId_);
        }
    } else {
        composer = createScreen(
            tablet ? "TamvoBaskViewController_iPad" : "TamvoBaskOrderViewController_iPhone", "晒单");
        if (auto* form = dynamic_cast<TamvoBaskComposer*>(composer.get())) {
            form->setGoodsDic(offered[index]);
            form->setOrderId(orderId_);
            form->setDelegate(std::static_pointer_cast<BaskOrderDelegate>(self));
        }
    }
    showComposer(composer, comment);
}

void TamvoOrderListViewController::updata(const std::string& orderId, const std::string& goodsId) {
    model_.markLine(orderId, goodsId, OrderListModel::kCommentKey);
}

void TamvoOrderListViewController::updataBaskInfo(const std::string& orderId, const std::string& goodsId) {
    model_.markLine(orderId, goodsId, OrderListModel::kShowOrderKey);
}
