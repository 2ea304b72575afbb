/*
 * Drives the cart tab for both idioms. viewDidLoad builds the empty-cart picture, table, foot bar
 * and retry view, all hidden. Each appearance or "reloadShopChart" notification then calls
 * loadShoppingCartData, whose answer reaches cartLoaded or cartFailed. Quantity steps and
 * deletions pass through changing_, which lets only one run at a time, and their callbacks hold
 * the screen weakly. After every change of lines or marks, showSelection redraws the foot bar from
 * model_, which stays the one source of marks, counts and totals.
 */
#include "checkout/TamvoShopCartViewController.h"

#include <any>
#include <cstdio>

#include "gfx/Font.h"
#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/ImageView.h"
#include "kit/Label.h"
#include "kit/TableView.h"
#include "net/Error.h"
#include "services/TamvoCommon.h"
#include "services/TamvoLoginManager.h"
#include "services/TamvoShopCartItem.h"
#include "services/TamvoShopCartManager.h"
#include "ui/ProgressHUD.h"
#include "ui/TamvoNoNetwork.h"
#include "ui/TamvoNoNetworkView.h"
#include "ui/TamvoOrderSettlement.h"
#include "ui/WeakCalls.h"

namespace {

// The buffer is 64 bytes and snprintf cuts longer text. For example, "合计:%.2f元" with 12.5 gives
// 合计:12.50元.
std::string cartFormat(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// A count of 3 gives 结算(3).
std::string settleTitle(int count) {
    return "结算(" + std::to_string(count) + ")";
}

// Whether a change that failed leaves the cart's numbers in doubt: refused
// (over stock, say), or its answer never came and it may have been made.
// Then the cart is asked again rather than shown as last taken; a change
// that never reached the server leaves the line as it was.
bool cartMayHaveChanged(const net::Error* error) {
    // A null error also counts as in doubt, so it too ends in a reload.
    return !error || net::mayHaveBeenCarriedOut(*error);
}

}  // namespace

TamvoShopCartViewController::~TamvoShopCartViewController() {
    base::NotificationCenter::defaultCenter().removeObserver(this);
}

void TamvoShopCartViewController::viewDidLoad() {
    auto& root = *view();
    const auto bounds = root.bounds();
    root.setBackgroundColor(gfx::Color::patternImage(gfx::Image::named(textureName())));

    // emptyPictureFrame and picturePrefix are idiom hooks, so the picture's place and name come
    // from the subclass.
    emptyShopCartView_ = std::make_shared<kit::ImageView>(emptyPictureFrame());
    emptyShopCartView_->setImage(gfx::Image::named(picturePrefix() + "emptybg_gwc.png"));
    // Until the cart came it is not known to be empty.
    emptyShopCartView_->setHidden(true);
    root.addSubview(emptyShopCartView_);

    // The table takes the height above the foot bar. On a 480-high root it is 480 − 50 = 430.
    shopTableView_ = makeTable({0, 0, bounds.size.width, bounds.size.height - kFootHeight});
    shopTableView_->setAutoresizingMask(kit::FlexibleWidth | kit::FlexibleHeight);
    shopTableView_->setBackgroundColor(gfx::Color::clear());
    shopTableView_->setHidden(true);
    root.addSubview(shopTableView_);
    buildFoot(root);

    // shared_from_this needs the controller to be owned by a shared_ptr before viewDidLoad runs.
    // The retry closure holds it weakly, so the view never keeps the controller alive.
    auto self = std::static_pointer_cast<TamvoShopCartViewController>(shared_from_this());
    std::weak_ptr<TamvoShopCartViewController> weak = self;
    noNetworkView_ = std::make_shared<TamvoNoNetworkView>(shopTableView_->frame(), [weak] {
        if (auto cart = weak.lock()) cart->loadShoppingCartData();
    });
    noNetworkView_->setAutoresizingMask(kit::FlexibleWidth | kit::FlexibleHeight);
    noNetworkView_->setHidden(true);
    root.addSubview(noNetworkView_);
    weak_calls::observe(self, "reloadShopChart", &TamvoShopCartViewController::rupdataLoad);
}

void TamvoShopCartViewController::buildFoot(kit::View& root) {
    const auto bounds = root.bounds();
    // The foot bar fills the bottom kFootHeight of the root. FlexibleTopMargin keeps it on the
    // bottom edge as the root resizes.
    footView_ = std::make_shared<kit::View>(
        gfx::Rect{0, bounds.size.height - kFootHeight, bounds.size.width, kFootHeight});
    footView_->setAutoresizingMask(kit::FlexibleWidth | kit::FlexibleTopMargin);
    footView_->setBackgroundColor(gfx::Color::white());
    footView_->setHidden(true);

    selectAll_ = std::make_shared<kit::Button>(gfx::Rect{8, 10, 70, 30});
    selectAll_->setTitle(std::string(kSelectAllTitle));
    selectAll_->titleLabel().setFont(gfx::Font::system(14));
    selectAll_->setTitleEdgeInsets({0, 6, 0, 0});
    footView_->addSubview(selectAll_);

    // The total label fills the gap between select-all (ending at x 78) and the settle button. On
    // a 320-wide root it is 320 − 84 − 118 = 118 wide.
    allTotalPrice_ = std::make_shared<kit::Label>(gfx::Rect{84, 10, bounds.size.width - 84 - 118, 30});
    allTotalPrice_->setFont(gfx::Font::boldSystem(15));
    allTotalPrice_->setBackgroundColor(gfx::Color::clear());
    allTotalPrice_->setAutoresizingMask(kit::FlexibleWidth);
    footView_->addSubview(allTotalPrice_);

    settleButton_ = std::make_shared<kit::Button>(gfx::Rect{bounds.size.width - 110, 7, 100, 36});
    settleButton_->setAutoresizingMask(kit::FlexibleLeftMargin);
    settleButton_->titleLabel().setFont(gfx::Font::boldSystem(15));
    footView_->addSubview(settleButton_);
    root.addSubview(footView_);

    auto self = std::static_pointer_cast<TamvoShopCartViewController>(shared_from_this());
    // Both handlers read the sender's tag, which showSelection keeps current.
    selectAll_->addTarget(self, &TamvoShopCartViewController::selectAllGoods, kit::ControlEventTouchUpInside);
    settleButton_->addTarget(self, &TamvoShopCartViewController::gotoPayment, kit::ControlEventTouchUpInside);
}

void TamvoShopCartViewController::viewWillAppear(bool) {
    // This is set before the load so that the load hides the empty-cart picture.
    onScreen_ = true;
    loading_.appearing(*view());
    loadShoppingCartData();
}

void TamvoShopCartViewController::viewWillDisappear(bool) {
    onScreen_ = false;
    // Only its own spinners go: the screen presented over it may have started one.
    loading_.disappearing();
}

void TamvoShopCartViewController::rupdataLoad(const base::Notification& notification) {
    // Any other notification name reaching here is ignored.
    if (notification.name == "reloadShopChart") loadShoppingCartData();
}

void TamvoShopCartViewController::loadShoppingCartData() {
    // A reload while another tab shows (a login's cart merge) goes on without a spinner.
    // While the spinner shows, the cart is not known to be empty.
    loading_.began(*view());
    // Off screen, the picture keeps its state until the answer sets it.
    if (onScreen_) emptyShopCartView_->setHidden(true);
    auto self = std::static_pointer_cast<TamvoShopCartViewController>(shared_from_this());
    // The failure path goes through loading_.whenFailed before reaching cartFailed.
    TamvoShopCartManager::shopCartManager()->getShoppingCartList(
        weak_calls::call(self, &TamvoShopCartViewController::cartLoaded),
        loading_.whenFailed(weak_calls::call(self, &TamvoShopCartViewController::cartFailed)));
}

void TamvoShopCartViewController::cartLoaded(const net::Request*, const ShopCartList& list) {
    model_.load(list);
    noNetworkView_->setHidden(true);
    // If the cart is empty, the table and foot hide and the picture shows; otherwise it is the
    // reverse. Every success hides the retry view.
    const bool empty = model_.isEmpty();
    shopTableView_->setHidden(empty);
    footView_->setHidden(empty);
    emptyShopCartView_->setHidden(!empty);
    showSelection();
    shopTableView_->reloadData();
    loading_.ended();
}

void TamvoShopCartViewController::cartFailed(const net::Request*, const net::Error* error) {
    // A refusal was told by the manager; the lines shown stay. Otherwise,
    // and for a refusal with no line shown, the cart could not load and says
    // so in the lines' place: the lines last shown may no longer be the
    // cart's, and no cart is never shown as an empty one.
    loading_.ended();
    // couldNotLoad is told whether lines are shown. When it returns false, nothing here changes.
    if (!TamvoNoNetwork::couldNotLoad(error, !model_.isEmpty())) return;
    // Clearing the model zeroes the foot bar's count and total, and the reload drops the stale
    // rows.
    model_.load(ShopCartList{});
    shopTableView_->reloadData();
    shopTableView_->setHidden(true);
    footView_->setHidden(true);
    emptyShopCartView_->setHidden(true);
    noNetworkView_->setHidden(false);
    showSelection();
}

// The bottom bar follows the model: the select-all mark, the settle button's
// count and state, and the total of the chosen lines.
void TamvoShopCartViewController::showSelection() {
    // chosen counts lines and gates the button and total. The title shows selectedPieces instead.
    const int chosen = model_.selectedCount();
    const bool all = model_.allSelected();
    const auto orange = TamvoCommon::colorWithHexString(kOrange);
    const auto grey = TamvoCommon::colorWithHexString(kGrey);
    const auto prefix = picturePrefix();

    // The tag records the state for selectAllGoods: 1 when every line is chosen, else 2.
    selectAll_->setTag(all ? kAllSelectedTag : kNotAllSelectedTag);
    selectAll_->setImage(
        gfx::Image::named(prefix + (all ? "shoplist_allselbtn_p.png" : "shoplist_allselbtn_n.png")));
    selectAll_->setTitleColor(all ? orange : grey);

    settleButton_->setTitle(settleTitle(model_.selectedPieces()));
    // gotoPayment acts only on tag 1, which is set only while something is chosen.
    settleButton_->setTag(chosen > 0 ? kSettleTag : kNoSettleTag);
    settleButton_->setEnabled(chosen > 0);
    settleButton_->setTitleColor(chosen > 0 ? gfx::Color::white() : grey);
    settleButton_->setTitleColor(grey, kit::ControlStateDisabled);
    settleButton_->setBackgroundImage(gfx::Image::named(prefix + "shopcar_paybtn_sel.png"));
    settleButton_->setBackgroundImage(gfx::Image::named(settleOffPicture()), kit::ControlStateDisabled);

    // With no line chosen, the total reads 0.00 whatever the model holds.
    allTotalPrice_->setText(cartFormat("合计:%.2f元", chosen > 0 ? model_.selectedTotal() : 0.0));
    allTotalPrice_->setTextColor(chosen > 0 ? orange : grey);
}

void TamvoShopCartViewController::selectAllGoods(kit::Control& sender) {
    // Tag 2 (not all chosen) chooses every line, and tag 1 clears every mark. The table reload
    // then redraws each cell's mark.
    model_.selectAll(sender.tag() == kNotAllSelectedTag);
    shopTableView_->reloadData();
    showSelection();
}

void TamvoShopCartViewController::gotoPayment(kit::Control& sender) {
    if (sender.tag() != kSettleTag) return;
    // A quantity still under way would settle a number the cart has not taken.
    if (model_.hasEdits()) return;
    auto& centre = base::NotificationCenter::defaultCenter();
    // Logged out, only "pushToLogin" is posted and nothing settles.
    if (!TamvoLoginManager::shareManager()->isLogin()) {
        centre.post("pushToLogin");
        return;
    }
    // settlementLines is virtual; the tablet's version hands over copies.
    const TamvoOrderSettlement::OrderLines lines = settlementLines();
    if (TamvoShopCartManager::shopCartManager()->cartLinesUnknown(lines))
        return ProgressHUD::stopErrorWithStatus(TamvoShopCartManager::kCartLinesUnknownMessage,
                                                TamvoTapWait::kMessageDuration);
    // orderArray holds an std::any of type OrderLines, so a receiver must any_cast to exactly that
    // type.
    centre.post("saveOrderView", {},
                {{"orderType", std::any(TamvoOrderSettlement::kCartOrder)}, {"orderArray", std::any(lines)}});
}

void TamvoShopCartViewController::updataData(const std::string& goodsId, bool isSelect) {
    // The cell has already drawn its own mark, so only the foot bar is redrawn.
    model_.setSelected(goodsId, isSelect);
    showSelection();
}

void TamvoShopCartViewController::addGoodsNum(const std::string& goodsId, const std::string& cartId) {
    stepQuantity(goodsId, cartId, +1);
}

void TamvoShopCartViewController::reduceGoodsNum(const std::string& goodsId, const std::string& cartId) {
    stepQuantity(goodsId, cartId, -1);
}

void TamvoShopCartViewController::stepQuantity(const std::string& goodsId, const std::string& cartId,
                                               int step) {
    // The zero check comes first, so a result of 0 sends nothing and never takes changing_. A step
    // also sends nothing while another change is under way.
    const int quantity = model_.quantityAfterStep(goodsId, step);
    if (quantity == 0 || !changing_.begin(*view())) return;
    // The line is marked as editing before the request goes out. The cells then disable + and −
    // for that line until an answer comes.
    model_.beginEdit(goodsId);
    lineChanged(goodsId);
    auto self = std::static_pointer_cast<TamvoShopCartViewController>(shared_from_this());
    std::weak_ptr<TamvoShopCartViewController> weak = self;
    TamvoShopCartManager::shopCartManager()->modifyGoodsNum(
        goodsId, cartId, quantity, changing_.whenDone([weak, goodsId, quantity](const net::Request*) {
            if (auto screen = weak.lock()) screen->quantityTaken(goodsId, quantity);
        }),
        changing_.whenFailed(TamvoTapWait::send(kQuantityDeed),
                             [weak, goodsId](const net::Request*, const net::Error* error) {
                                 auto screen = weak.lock();
                                 if (!screen) return;
                                 // The edit mark is cleared before either path, so the reload or
                                 // redraw shows the line as free.
                                 screen->model_.editEnded(goodsId);
                                 if (cartMayHaveChanged(error)) return screen->loadShoppingCartData();
                                 // Here the change never reached the server, so the line is
                                 // redrawn with its old quantity.
                                 screen->lineChanged(goodsId);
                             }));
}

void TamvoShopCartViewController::quantityTaken(const std::string& goodsId, int quantity) {
    // The confirmed quantity changes the line's total and the pieces count, so the foot bar is
    // redrawn too.
    model_.editConfirmed(goodsId, quantity);
    lineChanged(goodsId);
    showSelection();
}

void TamvoShopCartViewController::deleteGoodsFromCart(const std::string& goodsId, const std::string& cartId) {
    auto line = model_.line(goodsId);
    // An unknown goodsId, or a change already under way, sends nothing.
    if (!line || !changing_.begin(*view())) return;
    auto self = std::static_pointer_cast<TamvoShopCartViewController>(shared_from_this());
    // The same weak reload serves both the answer and a failure that is in doubt.
    auto reload = [weak = std::weak_ptr<TamvoShopCartViewController>(self)] {
        if (auto screen = weak.lock()) screen->loadShoppingCartData();
    };
    // An answer shows the cart as it now is; not reached, the line stays under the words.
    TamvoShopCartManager::shopCartManager()->deleteGoods(
        *line, cartId, changing_.whenDone([reload](const net::Request*) { reload(); }),
        changing_.whenFailed(TamvoTapWait::send(kDeleteDeed),
                             [reload](const net::Request*, const net::Error* error) {
                                 if (cartMayHaveChanged(error)) reload();
                             }));
}
