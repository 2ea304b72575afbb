/*
 * Drives the goods-detail table's five rows (title and price, comments, discount package,
 * parameter panel, show-order), built by refreshCellAndHeight into cellContainer_ with their
 * heights in cellHeightDict_, from a GoodsVariantModel and the goods summary. Rows 0 and 3 follow
 * the choice and are rebuilt on every height query, while the others are built once until
 * completeSummary drops rows 1 and 4. Taps on value buttons, the panel arrow and the hand-off and
 * favourite buttons update the model or the mark, then reload rows 0 and 3 through
 * reloadDecisionRows. initDelegate resets the caches and starts the notification observers, so it
 * must run before the table shows; layout numbers come from each idiom's metrics().
 */
#include "goods/KQGDSTBDelegate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "gfx/Font.h"
#include "gfx/Image.h"
#include "goods/KQGdsCells.h"
#include "kit/Button.h"
#include "kit/Label.h"
#include "net/Error.h"
#include "services/TamvoCommon.h"
#include "services/TamvoLoginManager.h"
#include "services/TamvoProductManager.h"
#include "services/TamvoShopCartItem.h"
#include "services/TamvoShopCartManager.h"
#include "ui/ProgressHUD.h"
#include "ui/TamvoCommentStarView.h"
#include "ui/TamvoOrderSettlement.h"
#include "ui/TamvoPackageForm.h"
#include "ui/TamvoStrikeLabel.h"
#include "ui/WeakCalls.h"

namespace {

using base::json::Json;

const gfx::Color kGdsDarkText = gfx::Color::rgb255(0x5F, 0x5F, 0x5F);
const gfx::Color kGdsChosen = gfx::Color::rgb255(0xF0, 0x5B, 0x0C);
// The closed parameter row: room between its summary and the arrow, and one line's height.
const double kClosedSummaryGap = 6;
const double kClosedSummaryLine = 20;

std::string gdsPriceText(const Json* entry, const char* key) {
    // No entry gives empty text rather than a lone currency sign.
    return entry ? "￥" + goodsJsonText(*entry, key) : std::string();
}

double gdsAmount(const Json& entry, const char* key) {
    try {
        // stod reads a leading number; a missing or unparseable amount gives 0.
        return std::stod(goodsJsonText(entry, key));
    } catch (...) {
        return 0;
    }
}

std::string favourTitle(const char* prefix, int count) {
    // favourTitle("加入关注", 12) gives "加入关注(12)".
    return std::string(prefix) + "(" + std::to_string(count) + ")";
}

std::shared_ptr<kit::Button> gdsClearButton(kit::View& parent, const gfx::Rect& frame) {
    auto button = std::make_shared<kit::Button>(frame);
    button->setBackgroundColor(gfx::Color::clear());
    parent.addSubview(button);
    return button;
}

}  // namespace

KQGDSTBDelegate::~KQGDSTBDelegate() {
    // Removes the login and favourite observers added in initDelegate.
    base::NotificationCenter::defaultCenter().removeObserver(this);
}

void KQGDSTBDelegate::initDelegate() {
    showCustomPackDetail_ = false;
    cellContainer_.clear();
    cellHeightDict_.clear();
    // observing_ stops repeated initDelegate calls from observing twice; shared_from_this needs
    // this object to be owned by a shared_ptr by then.
    if (!observing_) {
        observing_ = true;
        weak_calls::observe(shared_from_this(), "userLogin", &KQGDSTBDelegate::updateLoginView);
        // Marked or unmarked elsewhere (我的关注), or found so by a late mark's look-up.
        weak_calls::observe(shared_from_this(), TamvoProductManager::kFavouriteMarked,
                            &KQGDSTBDelegate::favouriteMarked);
    }
}

void KQGDSTBDelegate::setProductInfoDict(const Json& summary) {
    // A non-object summary becomes the empty object, so every later goodsJsonText lookup on it
    // returns an empty string.
    productInfoDict_ = summary.is_object() ? summary : Json::object();
    const auto goodsId = goodsJsonText(productInfoDict_, "goodsId");
    const auto& marked = TamvoProductManager::shareManager()->favorProductArray();
    // The local favourite list gives an immediate mark. Logged in, the server's answer replaces it
    // and reloads the whole table; logged out, the goods always shows unmarked.
    hasAddToFavorItem_ = std::find(marked.begin(), marked.end(), goodsId) != marked.end();
    if (TamvoLoginManager::shareManager()->isLogin())
        queryFavourite(true);
    else
        hasAddToFavorItem_ = false;
}

void KQGDSTBDelegate::setGoodsDict(const Json& reply) {
    model_.setReply(reply);
    // Opened from an order line, the goods shows in the variant that was ordered.
    model_.chooseProduct(goodsJsonText(productInfoDict_, "productId"));
    // Taken from the reply; later favourite answers move it by one.
    likeNum_ = model_.favouriteCount();
}

void KQGDSTBDelegate::completeSummary(const Json& summary) {
    // Takes the summary as given, without setProductInfoDict's object check or favourite query,
    // and drops only rows 1 and 4, the ones built from summary counts, so they rebuild on their
    // next request.
    productInfoDict_ = summary;
    cellContainer_.erase(1);
    cellContainer_.erase(4);
}

int KQGDSTBDelegate::getCurrentSelectRow() const {
    // The prodlist position of the first compatible variant, or 0 when none is left.
    return model_.compatible().empty() ? 0 : int(model_.compatible().front());
}

void KQGDSTBDelegate::queryFavourite(bool wholeTable) {
    std::weak_ptr<KQGDSTBDelegate> weak = weak_from_this();
    // The weak capture lets the answer arrive after the delegate is gone without touching it.
    TamvoProductManager::shareManager()->getIslike(
        {{"id", goodsJsonText(productInfoDict_, "goodsId")}},
        [weak, wholeTable](const Json& reply) {
            auto self = weak.lock();
            if (!self || !reply.is_object()) return;
            // A non-object reply leaves the mark as it was.
            self->hasAddToFavorItem_ = TamvoProductManager::isMarkedIn(reply);
            auto table = self->goodsTableView_.lock();
            if (!table) return;
            // The first load refreshes every row; a later query, after login or a doubtful mark,
            // only touches rows 0 and 3, which show the favourite button.
            if (wholeTable)
                table->reloadData();
            else
                self->reloadDecisionRows();
        },
        [](const net::Request*, const net::Error*) {
            // The mark keeps its earlier value; the manager showed any refusal.
        });
}

void KQGDSTBDelegate::updateLoginView(const base::Notification& notification) {
    // The name is checked although this handler is only observed for userLogin.
    if (notification.name == "userLogin") queryFavourite(false);
}

// ---- Table --------------------------------------------------------------------

std::shared_ptr<kit::TableViewCell> KQGDSTBDelegate::cellForRowAtIndexPath(kit::TableView& tableView,
                                                                           const kit::IndexPath& path) {
    // Builds only a missing cell; the height query usually runs first and has already filled it.
    if (!cellContainer_.count(path.row)) refreshCellAndHeight(tableView, path.row);
    return cellContainer_[path.row];
}

double KQGDSTBDelegate::heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& path) {
    // Rows 0 and 3 are rebuilt on every call, so the cell returned next and its height always come
    // from the same build.
    refreshCellAndHeight(tableView, path.row);
    return cellHeightDict_[path.row];
}

void KQGDSTBDelegate::didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& path) {
    tableView.deselectRowAtIndexPath(path, true);
    if (auto delegate = delegate_.lock()) delegate->goodsTableView(tableView, path);
}

void KQGDSTBDelegate::refreshCellAndHeight(kit::TableView&, int row) {
    const bool followsChoice = row == 0 || row == 3;
    // Every other row keeps its first build until completeSummary or initDelegate clears it.
    if (!followsChoice && cellContainer_.count(row)) return;
    std::shared_ptr<kit::TableViewCell> cell;
    switch (row) {
        case 0:
            cell = cellForTitleAndPrice();
            break;
        case 1:
            cell = cellForGoodsComments();
            break;
        case 2:
            cell = cellForDiscountPackage();
            break;
        case 3:
            cell = cellForCustomPackage();
            break;
        // Row 4, and any row past it, builds the show-order cell.
        default:
            cell = cellForShowOrder();
            break;
    }
    cellContainer_[row] = cell;
}

void KQGDSTBDelegate::reloadDecisionRows() {
    // Without animation, so the rebuilt rows replace the old ones in place.
    if (auto table = goodsTableView_.lock())
        table->reloadRowsAtIndexPaths({kit::IndexPath::forRow(0, 0), kit::IndexPath::forRow(3, 0)},
                                      kit::TableViewRowAnimation::None);
}

// ---- Cells --------------------------------------------------------------------

std::shared_ptr<kit::TableViewCell> KQGDSTBDelegate::cellForTitleAndPrice() {
    // metrics() belongs to the idiom's twin and gives this row its widths and positions.
    const auto m = metrics();
    auto cell = std::make_shared<KQTitlePriceCell>(m.width);
    cell->setBackgroundColor(gfx::Color::clear());
    const Json* entry = model_.currentEntry();
    const bool preOrder = model_.saleType() == "preOrder";
    // A height of 1000 leaves the title and description practically unlimited in height.
    const gfx::Size titleBox{m.titleWidthLimit, 1000};

    cell->aTitleLabel->setText(model_.title(goodsJsonText(productInfoDict_, "name")));
    const double titleHeight =
        TamvoCommon::heightForString(cell->aTitleLabel->text(), cell->aTitleLabel->font(), titleBox);
    cell->aTitleLabel->setFrame({10, 3, m.titleWidthLimit, titleHeight});
    cell->aDetailLabel->setText(entry ? goodsJsonText(*entry, "description") : "");
    const double detailHeight = TamvoCommon::heightForString(
        cell->aDetailLabel->text(), cell->aDetailLabel->font(), titleBox, gfx::LineBreakMode::tailTruncation);
    cell->aDetailLabel->setFrame({10, titleHeight + 6, m.titleWidthLimit, detailHeight});

    // Prices start below a 3-point top, the title, a 6-point gap, the description and 3 more: a
    // 20-point title with a 15-point description gives 47.
    double y = titleHeight + 6 + detailHeight + 3;
    cell->phonePriceTitle->setText(preOrder ? "首付款:" : "价格:");
    cell->phonePriceLabel->setText(gdsPriceText(entry, preOrder ? "firstPayment" : "price"));
    cell->secondPriceLabel->setText(gdsPriceText(entry, "secondPayment"));
    cell->marketPriceLabel->setText(gdsPriceText(entry, "marketPrice"));
    cell->marketPriceLabel->setStrikeColor(cell->marketPriceLabel->textColor());
    cell->marketPriceLabel->setIsStrikeThrough(true);
    cell->secondPriceTitle->setHidden(!preOrder);
    cell->secondPriceLabel->setHidden(!preOrder);

    // Each pair is a caption and its amount, stacked on the phone, side by side on the tablet.
    std::vector<std::pair<kit::Label*, kit::Label*>> lines{
        {cell->phonePriceTitle.get(), cell->phonePriceLabel.get()}};
    if (preOrder) lines.push_back({cell->secondPriceTitle.get(), cell->secondPriceLabel.get()});
    lines.push_back({cell->marketPriceTitle.get(), cell->marketPriceLabel.get()});
    double x = 10;
    // Each pair's caption is followed 4 points later by its amount. On the phone every pair adds a
    // 23-point line, so three pairs add 69; on the tablet x moves on by both widths plus 40 and
    // the pairs share one line.
    for (auto [caption, amount] : lines) {
        const double captionWidth =
            std::ceil(TamvoCommon::widthForString(caption->text(), caption->font(), {200, 30}));
        const double amountWidth =
            std::ceil(TamvoCommon::widthForString(amount->text(), amount->font(), {200, 30}));
        caption->setFrame({x, y, captionWidth, 20});
        amount->setFrame({x + captionWidth + 4, y, amountWidth + 2, 20});
        if (m.pricesStacked)
            y += 20 + 3;
        else
            x += captionWidth + amountWidth + 40;
    }
    // Side by side, the single price line's height is added once the loop ends.
    if (!m.pricesStacked) y += 20 + 3;
    cell->disclosureIV->setImage(gfx::Image::named("VYRK_iPhone_Arrowsty_1.png"));
    // The arrow is aligned with the first price line, just below the description.
    cell->disclosureIV->setFrame({m.arrowX, titleHeight + 6 + detailHeight + 6, 8, 13});
    // The row ends at the bottom of the last price line.
    cellHeightDict_[0] = y;
    return cell;
}

std::shared_ptr<kit::TableViewCell> KQGDSTBDelegate::cellForGoodsComments() {
    auto cell = std::make_shared<KQGdsCmtCell>(metrics().width);
    // The rating is clamped to 0–5 stars, whatever the summary holds.
    cell->starView->setRateNum(std::clamp(base::json::intValue(productInfoDict_, "level"), 0, 5));
    cell->memberCntLabel->setText("(" + goodsJsonText(productInfoDict_, "commentcount") + "人)");
    // A missing comment count shows as "(0人)".
    if (goodsJsonText(productInfoDict_, "commentcount").empty()) cell->memberCntLabel->setText("(0人)");
    cellHeightDict_[1] = 40;
    return cell;
}

std::shared_ptr<kit::TableViewCell> KQGDSTBDelegate::cellForDiscountPackage() {
    auto cell = std::make_shared<kit::TableViewCell>(kit::TableViewCellStyle::Default, "KQODiscountCell");
    cell->textLabel().setText("优惠套餐");
    cell->textLabel().setFont(gfx::Font::system(15));
    cell->textLabel().setTextColor(kGdsDarkText);
    cell->setAccessoryType(kit::TableViewCellAccessoryType::DisclosureIndicator);
    cellHeightDict_[2] = 40;
    return cell;
}

std::shared_ptr<kit::TableViewCell> KQGDSTBDelegate::cellForShowOrder() {
    // The reuse identifier comes from the idiom's metrics.
    auto cell = std::make_shared<KQShowOrderCell>(metrics().showOrderReuse, metrics().width);
    const auto count = goodsJsonText(productInfoDict_, "shaidan");
    cell->memberCntLabel->setText("(" + (count.empty() ? std::string("0") : count) + "人)");
    cellHeightDict_[4] = 40;
    return cell;
}

std::shared_ptr<kit::TableViewCell> KQGDSTBDelegate::cellForCustomPackage() {
    const auto m = metrics();
    auto cell = std::make_shared<kit::TableViewCell>(kit::TableViewCellStyle::Default, "CustomPackage");
    cell->setFrame({0, 0, m.width, 100});
    cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    cell->setBackgroundColor(gfx::Color::clear());
    auto& content = *cell->contentView();
    // The panel functions advance offset below their content, and the two buttons are placed at
    // the offset they leave.
    double offset = 3;
    if (showCustomPackDetail_)
        customPackViewWithOpen(content, offset);
    else
        customPackViewWithClose(content, offset);

    auto self = shared_from_this();
    auto handOff =
        std::make_shared<kit::Button>(gfx::Rect{m.handOffX, offset, m.buttonWidth, m.buttonHeight});
    const auto saleType = model_.saleType();
    // An unknown sale type leaves the button untitled, and a tap on it does nothing, since
    // addToShopCartBtnTapped returns for such types.
    const char* title = saleType == "common"     ? "加入购物车"
                        : saleType == "preOrder" ? "预定"
                        : saleType == "combo"    ? "购买套餐"
                                                 : nullptr;
    if (title) handOff->setTitle(std::string(title));
    handOff->titleLabel().setFont(gfx::Font::system(14));
    handOff->setTitleColor(gfx::Color::white());
    handOff->setTitleColor(gfx::Color::darkGrey(), kit::ControlStateDisabled);
    handOff->setBackgroundImage(gfx::Image::named("VYRK_iPhone_Secpage_m_obtn_n.png"));
    handOff->setBackgroundImage(gfx::Image::named("VYRK_iPhone_Secpage_m_obtn_p.png"),
                                kit::ControlStateHighlighted);
    handOff->setBackgroundImage(gfx::Image::named("VYRK_iPhone_Secpage_m_wbtn_n.png"),
                                kit::ControlStateDisabled);
    handOff->addTarget(self, &KQGDSTBDelegate::addToShopCartBtnTapped, kit::ControlEventTouchUpInside);
    // Enabled only while one compatible variant can be sold.
    handOff->setEnabled(model_.handOffEntry() != nullptr);
    content.addSubview(handOff);

    auto favour = std::make_shared<kit::Button>(gfx::Rect{m.favourX, offset, m.buttonWidth, m.buttonHeight});
    favour->setTitle(favourTitle("加入关注", likeNum_));
    favour->setTitle(favourTitle("取消关注", likeNum_), kit::ControlStateSelected);
    favour->setTitleColor(kGdsDarkText);
    favour->titleLabel().setFont(gfx::Font::system(14));
    // The title keeps right of the star and inside the button; a long count shrinks it.
    favour->setContentEdgeInsets({2, 28, 0, 4});
    favour->titleLabel().setAdjustsFontSizeToFitWidth(true);
    favour->titleLabel().setMinimumFontSize(9);
    favour->setBackgroundImage(gfx::Image::named("VYRK_iPhone_productcollect_starempty_btn_n.png"));
    favour->setBackgroundImage(gfx::Image::named("VYRK_iPhone_productcollect_starempty_btn_p.png"),
                               kit::ControlStateHighlighted);
    favour->setBackgroundImage(gfx::Image::named("VYRK_iPhone_productcollect_starfull_btn.png"),
                               kit::ControlStateSelected);
    favour->setSelected(hasAddToFavorItem_);
    // Disabled while a mark request is waiting, so taps cannot overlap; the reload after the
    // answer rebuilds it enabled.
    favour->setEnabled(!marking_.isWaiting());
    favour->addTarget(self, &KQGDSTBDelegate::addToFavorBtnTapped, kit::ControlEventTouchUpInside);
    content.addSubview(favour);

    // The row's height is the panel's final offset plus the idiom's button area.
    cellHeightDict_[3] = offset + m.rowThreeBottom;
    return cell;
}

void KQGDSTBDelegate::customPackViewWithClose(kit::View& cell, double& yOffset) {
    const auto m = metrics();
    auto self = shared_from_this();
    // The summary ends clear of the arrow, as far from it as from the left
    // edge, and wraps onto more lines, the row growing with them, when the
    // values are long (a package's whole name).
    const double textRight = m.arrowX - kClosedSummaryGap;
    // The left margin mirrors the gap from the right edge: an arrow at 300 in a 320-wide row gives
    // text from 26 to 294.
    const double textLeft = m.width - textRight;
    const gfx::Font font = gfx::Font::system(15);
    const auto summary = model_.choiceSummary();
    const double textHeight =
        std::max(kClosedSummaryLine,
                 std::ceil(TamvoCommon::heightForString(summary, font, {textRight - textLeft, 1e4})));

    // At least 50 points tall so any tap in the row toggles the panel; it is added first, and the
    // label below takes no taps, so taps on the text reach it.
    auto cover = gdsClearButton(cell, {0, 0, m.width, std::max(50.0, textHeight + 10)});
    cover->addTarget(self, &KQGDSTBDelegate::changeCustomPackStatus, kit::ControlEventTouchUpInside);
    auto arrow = gdsClearButton(cell, {m.arrowX, 10, 8, 13});
    arrow->setImage(gfx::Image::named("VYRK_iPhone_Arrowsty_1.png"));
    arrow->setImage(gfx::Image::named("VYRK_iPhone_Arrowsty_2.png"), kit::ControlStateHighlighted);
    arrow->addTarget(self, &KQGDSTBDelegate::changeCustomPackStatus, kit::ControlEventTouchUpInside);

    auto label = std::make_shared<kit::Label>(gfx::Rect{textLeft, 4, textRight - textLeft, textHeight});
    label->setFont(font);
    label->setTextColor(kGdsDarkText);
    label->setTextAlignment(gfx::TextAlignment::center);
    label->setNumberOfLines(0);
    label->setLineBreakMode(gfx::LineBreakMode::wordWrap);
    label->setText(summary);
    label->setUserInteractionEnabled(false);
    cell.addSubview(label);
    // One 20-point line moves the offset from 3 to 31; every extra wrapped line adds its height.
    yOffset += textHeight + 8;
}

void KQGDSTBDelegate::customPackViewWithOpen(kit::View& cell, double& yOffset) {
    const auto m = metrics();
    auto self = shared_from_this();
    // In the open state the arrow points down and still toggles the panel.
    auto arrow = gdsClearButton(cell, {m.arrowX - 4, 10, 13, 8});
    arrow->setImage(gfx::Image::named("VYRK_iPhone_Arrow_down.png"));
    arrow->addTarget(self, &KQGDSTBDelegate::changeCustomPackStatus, kit::ControlEventTouchUpInside);
    // The value lines end left of the arrow, so the container does not take its taps,
    // and a value that would run past their end starts a new line inside them.
    const double valuesX = 55;
    // The narrower of the container width and the room left of the arrow, minus 4.
    const double valuesWidth = std::min(m.containerWidth, arrow->frame().origin.x - 4 - valuesX);

    const auto& parameters = model_.parameters();
    const gfx::Font valueFont = gfx::Font::system(12);
    for (int i = 0; i < int(parameters.size()); ++i) {
        const auto& parameter = parameters[std::size_t(i)];
        auto name = std::make_shared<kit::Label>(
            gfx::Rect{m.parameterLabelX, yOffset + 5, m.parameterLabelWidth, 20});
        name->setFont(valueFont);
        name->setTextColor(gfx::Color::darkGrey());
        name->setText(m.parameterLabelColon ? parameter.name + ":" : parameter.name);
        cell.addSubview(name);

        auto container = std::make_shared<kit::View>();
        // Container tags carry the parameter index and button tags the value index; paraBtnTapped
        // decodes both, so the two bases must stay apart.
        container->setTag(kContainerTagBase + i);
        // A line is as tall as its tallest value, a wrapped package name included.
        double x = m.valueLineStart;
        double lineTop = 0;
        double lineHeight = 40;
        for (int j = 0; j < int(parameter.values.size()); ++j) {
            const auto& text = parameter.values[std::size_t(j)].name;
            const auto size = TamvoParaBtn::sizeFor(text, valueFont, valuesWidth - m.valueLineStart);
            // A line breaks when x has passed valueWrapAt or the button would overflow, but never
            // before a line's first button, so a value wider than the line still gets a line of
            // its own.
            if ((x >= m.valueWrapAt || x + size.width > valuesWidth) && x > m.valueLineStart) {
                x = m.valueLineStart;
                lineTop += lineHeight;
                lineHeight = 40;
            }
            // A line is at least 40 tall and grows to its tallest button plus 10.
            lineHeight = std::max(lineHeight, size.height + 10);
            auto button = std::make_shared<TamvoParaBtn>(gfx::Rect{{x, lineTop + 5}, size});
            button->setTag(kValueTagBase + j);
            button->setTitle(text);
            button->titleLabel().setFont(valueFont);
            button->setTitleColor(gfx::Color::darkGrey());
            button->setTitleColor(kGdsChosen, kit::ControlStateSelected);
            button->setBackgroundImage(gfx::Image::named("VYRK_iPhone_product_selbox_u.png"),
                                       kit::ControlStateDisabled);
            button->setEnabled(model_.isEnabled(i, j));
            // isDecided also selects the values of the only variant left, even ones never tapped.
            button->setSelected(model_.isDecided(i, j));
            button->addTarget(self, &KQGDSTBDelegate::paraBtnTapped, kit::ControlEventTouchUpInside);
            container->addSubview(button);
            // The width is floored, then a 4-point gap added, before the next button.
            x += std::floor(size.width) + 4;
        }
        // The container covers all its lines, and the next parameter starts below it.
        container->setFrame({valuesX, yOffset, valuesWidth, lineTop + lineHeight});
        cell.addSubview(container);
        yOffset += lineTop + lineHeight;
    }
}

// ---- Actions ------------------------------------------------------------------

void KQGDSTBDelegate::paraBtnTapped(kit::Control& sender) {
    auto* container = sender.superview();
    if (!container) return;
    // The button's superview is the container, so both indexes come from the tags; a selected
    // value is un-chosen, and a disabled one is refused by toggle.
    model_.toggle(container->tag() - kContainerTagBase, sender.tag() - kValueTagBase);
    reloadDecisionRows();
}

void KQGDSTBDelegate::changeCustomPackStatus(kit::Control&) {
    if (model_.parameters().empty()) {
        // Without parameters the panel stays closed and a short message says so.
        ProgressHUD::startWithoutActivityIndicatorViewWithStatus(kNoParameters, 1);
        return;
    }
    showCustomPackDetail_ = !showCustomPackDetail_;
    if (auto table = goodsTableView_.lock())
        table->reloadRowsAtIndexPaths({kit::IndexPath::forRow(3, 0)}, kit::TableViewRowAnimation::None);
}

void KQGDSTBDelegate::addToShopCartBtnTapped(kit::Control&) {
    const Json* entry = model_.handOffEntry();
    // The button is disabled without an entry; this also stops a tap that arrives after the choice
    // changed.
    if (!entry) return;
    const auto saleType = model_.saleType();
    auto item = std::make_shared<TamvoShopCartItem>();
    item->setGoodsId(goodsJsonText(*entry, "productId"));
    item->setGoodsName(goodsJsonText(*entry, "productName"));
    // The picture comes from the goods summary, not from the variant entry.
    item->setGoodsImage(goodsJsonText(productInfoDict_, "imgurl"));
    item->setGoodsNum(1);
    item->setIsSelect(false);
    // Price and total start from "price"; a pre-order replaces both with its first payment below.
    item->setGoodsPrice(gdsAmount(*entry, "price"));
    item->setTotalPrice(item->goodsPrice());

    auto& centre = base::NotificationCenter::defaultCenter();
    if (saleType == "common") {
        // Logged out, nothing checks the stock before the merge at login, which
        // would drop the line unseen: refuse it now, as the server does for a member.
        if (!TamvoLoginManager::shareManager()->isLogin() && GoodsVariantModel::isOutOfStock(*entry)) {
            // Out of stock while logged out is refused on the spot.
            return TamvoShopCartManager::refuseOutOfStock();
        }
        // A second tap while the cart is still answering sends nothing: the hand-off waits.
        return addToCart(*item);
    }
    // Any other sale type hands off nothing.
    if (saleType != "preOrder" && saleType != "combo") return;
    // Pre-orders and packages need a member; logged out, the screen is asked to show login
    // instead.
    if (!TamvoLoginManager::shareManager()->isLogin()) {
        centre.post("pushToLogin");
        return;
    }
    const TamvoOrderSettlement::OrderLines lines{item};
    if (saleType == "preOrder") {
        item->setGoodsPrice(gdsAmount(*entry, "firstPayment"));
        item->setTotalPrice(item->goodsPrice());
        centre.post(
            "saveOrderView", this,
            {{"orderType", std::any(TamvoOrderSettlement::kPreOrder)}, {"orderArray", std::any(lines)}},
            this);
        return;
    }
    base::UserInfo payload;
    // The package payload carries every key of the variant entry, each wrapped as Json, plus the
    // reply's poolId when it has one, and the order lines.
    for (const auto& [key, value] : entry->items()) payload[key] = std::any(Json(value));
    if (auto pool = model_.poolId()) payload[TamvoPackageForm::kPoolIdKey] = std::any(*pool);
    payload[TamvoPackageForm::kOrderArrayKey] = std::any(lines);
    centre.post(TamvoPackageForm::kNotification, this, std::move(payload), this);
}

void KQGDSTBDelegate::addToCart(const TamvoShopCartItem& item) {
    const auto* over = screenView();
    // With no table there is nothing to show the cart's progress over, so the tap is ignored.
    if (!over) return;
    std::weak_ptr<KQGDSTBDelegate> weak = weak_from_this();
    cartHandOff_.add(item, *over, [weak] {
        if (auto self = weak.lock())
            base::NotificationCenter::defaultCenter().post("AddNewItemToShopCartSuc", self.get(), {},
                                                           self.get());
    });
}

void KQGDSTBDelegate::addToFavorBtnTapped(kit::Control&) {
    if (!TamvoLoginManager::shareManager()->isLogin()) {
        base::NotificationCenter::defaultCenter().post("pushToLogin");
        return;
    }
    const auto* over = screenView();
    // begin fails while an earlier mark is still waiting, and the tap is then ignored.
    if (!over || !marking_.begin(*over)) return;
    const bool marking = !hasAddToFavorItem_;
    // The new count is worked out now and never goes below 0: unmarking with a count of 0 stays at
    // 0.
    const int count = std::max(0, likeNum_ + (marking ? 1 : -1));
    std::weak_ptr<KQGDSTBDelegate> weak = weak_from_this();
    auto done = marking_.whenDone([weak, marking, count] {
        if (auto self = weak.lock()) self->favouriteAnswered(marking, count, true);
    });
    auto failed = marking_.whenFailed(
        TamvoTapWait::send(marking ? TamvoProductManager::kMarkDeed : TamvoProductManager::kUnmarkDeed),
        [weak, marking, count](const net::Request*, const net::Error* error) {
            auto self = weak.lock();
            if (!self) return;
            // A failure keeps mark and count as they were.
            self->favouriteAnswered(marking, count, false);
            // The server may still have taken it: the mark
            // follows what it says once it answers.
            if (error && net::mayHaveBeenCarriedOut(*error)) self->queryFavourite(false);
        });
    auto manager = TamvoProductManager::shareManager();
    const auto goodsId = goodsJsonText(productInfoDict_, "goodsId");
    if (marking)
        manager->addItemToFavorProductArray(goodsId, done, failed);
    else
        manager->removeItemFromFavorProductArray(goodsId, done, failed);
}

void KQGDSTBDelegate::favouriteMarked(const base::Notification& notification) {
    const auto* goodsId = notification.info<std::string>(TamvoProductManager::kGoodsIdKey);
    const auto* marked = notification.info<bool>(TamvoProductManager::kMarkedKey);
    // A notice for another goods, or one matching the mark already shown, ends here, so a change
    // already applied does not move the count again.
    if (!goodsId || !marked || *goodsId != goodsJsonText(productInfoDict_, "goodsId") ||
        *marked == hasAddToFavorItem_)
        return;
    // Another screen's mark moves this count by one, as if this screen had made it.
    favouriteAnswered(*marked, std::max(0, likeNum_ + (*marked ? 1 : -1)), true);
}

void KQGDSTBDelegate::favouriteAnswered(bool marked, int count, bool accepted) {
    // Only what the server took shows: a refused mark leaves mark and count as they were.
    if (accepted) {
        hasAddToFavorItem_ = marked;
        likeNum_ = count;
    }
    reloadDecisionRows();
}

const kit::View* KQGDSTBDelegate::screenView() const {
    // The table fills the detail below its bar: the detail's own view holds it.
    auto table = goodsTableView_.lock();
    if (!table) return nullptr;
    // Falls back to the table itself when it has no superview.
    return table->superview() ? table->superview() : table.get();
}

// ---- Twins ----------------------------------------------------------------------

KQGDSTBDelegate::Metrics KQGDSTBDelegate_iPhone::metrics() const {
    // Values are read positionally into Metrics, so they must follow the order of its members.
    return {320, 300, true, 5, 50, false, 0, 195, 250, 25, 174, 120, 30, 35, 297, "KQOShowOrderCell"};
}

KQGDSTBDelegate::Metrics KQGDSTBDelegate_iPad::metrics() const {
    return {768, 688, false, 40, 60, true, 50, 635, 680, 153, 495, 120, 35, 40, 739, "KQAShowOrderCell"};
}
