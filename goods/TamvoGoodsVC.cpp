/*
 * Drives the goods detail screen: viewDidLoad builds the table under the twin's top bar, with the
 * goods' picture strip as header and the maybe-like strip as footer, and hands the table to the
 * twin's KQGDSTBDelegate. Each appearance asks for the detail while none is held and for the
 * maybe-like list while it is empty. Replies come back through weak_calls, and only a ResultStatus
 * of "200" changes state. Row taps and the table's package notification open further screens, each
 * named with the twin's suffix and set up through goodsScreenFor before it is shown.
 */
#include "goods/TamvoGoodsVC.h"

#include "gfx/Font.h"
#include "gfx/Image.h"
#include "goods/GoodsNavigation.h"
#include "goods/TamvoGoodsComment.h"
#include "goods/TamvoGoodsInfoVC.h"
#include "kit/Button.h"
#include "kit/ImageView.h"
#include "kit/Label.h"
#include "kit/NavigationController.h"
#include "kit/TableView.h"
#include "services/TamvoProductManager.h"
#include "sys/Analytics.h"
#include "ui/ProgressHUD.h"
#include "ui/TamvoNoNetworkView.h"
#include "ui/TamvoPackageForm.h"
#include "ui/TamvoScreens.h"
#include "ui/TamvoShowOrderList.h"
#include "ui/WeakCalls.h"

namespace {

using base::json::Json;

// Heights of the picture header and the maybe-like footer; the footer's strip runs from 26 to 166,
// below its 20-high caption.
constexpr double kGoodsHeaderHeight = 200;
constexpr double kGoodsFooterHeight = 170;
constexpr double kGoodsTopBarHeight = 56;

// A reply counts only as a JSON object whose "ResultStatus" reads "200"; anything else, arrays and
// null included, is refused.
bool goodsReplyAccepted(const Json& reply) {
    if (!reply.is_object()) return false;
    return goodsJsonText(reply, "ResultStatus") == "200";
}

// A goods detail screen opened by name, with its goods or goods id handed over.
template <class Interface>
std::shared_ptr<kit::ViewController> goodsScreenFor(const std::string& className, const char* title,
                                                    const std::function<void(Interface&)>& hand) {
    // If the created screen is not an Interface, hand is skipped and the screen is still returned
    // unconfigured; callers' lambdas capture by reference, which works because hand runs here,
    // before this returns.
    auto screen = createScreen(className, title);
    if (auto* target = dynamic_cast<Interface*>(screen.get())) hand(*target);
    return screen;
}

}  // namespace

// Drops the notification observations registered under this object.
TamvoGoodsVC::~TamvoGoodsVC() {
    base::NotificationCenter::defaultCenter().removeObserver(this);
}

void TamvoGoodsVC::setProductInfoDict(const Json& summary) {
    // A non-object summary becomes an empty object. Json(inner) copies the goods before the
    // assignment, since inner refers into productInfoDict_ itself.
    productInfoDict_ = summary.is_object() ? summary : Json::object();
    // The goods-by-id reply carries the goods under "goods"; a list entry is the goods itself.
    if (const auto& inner = base::json::valueOf(productInfoDict_, "goods"); inner.is_object())
        productInfoDict_ = Json(inner);
    // Before viewDidLoad there is no delegate yet; viewDidLoad hands it the summary then.
    if (goodsTableViewDelegate_) goodsTableViewDelegate_->setProductInfoDict(productInfoDict_);
}

void TamvoGoodsVC::loadView() {
    auto root = std::make_shared<kit::View>(kit::Screen::main().bounds());
    setView(root);
}

void TamvoGoodsVC::viewDidLoad() {
    auto& root = *view();
    const auto bounds = root.bounds();
    root.setBackgroundColor(
        gfx::Color::patternImage(gfx::Image::named("VYRK_iPhone4_4S_Greytexture_bg.png")));
    auto bar = makeTopBar();
    root.addSubview(bar);
    // The table starts at the bar's bottom edge: a bar at y 20 and 44 high gives a top of 64 and a
    // table the bounds height minus 64 tall.
    const double top = bar->frame().origin.y + bar->frame().size.height;

    goodsTableView_ =
        std::make_shared<kit::TableView>(gfx::Rect{0, top, bounds.size.width, bounds.size.height - top});
    goodsTableView_->setAutoresizingMask(kit::FlexibleWidth | kit::FlexibleHeight);
    goodsTableView_->setBackgroundColor(gfx::Color::clear());
    goodsTableView_->setSeparatorColor(gfx::Color::rgb255(0xC8, 0xC8, 0xC8));
    goodsTableView_->setSeparatorInset(7, 7);
    root.addSubview(goodsTableView_);

    goodsPicsView_ = makeStrip({0, 0, bounds.size.width, kGoodsHeaderHeight});
    goodsPicsView_->setDecelerationRate(kit::ScrollView::decelerationRateFast);
    goodsPicsView_->setPlaceholdImage(gfx::Image::named(kPlaceholder));
    goodsPicsView_->setShadowColor(gfx::Color::grey());
    goodsPicsView_->setShadowOffset({0, 1});
    goodsPicsView_->setShadowOpacity(1);
    goodsTableView_->setTableHeaderView(goodsPicsView_);

    tableFootView_ = std::make_shared<kit::View>(gfx::Rect{0, 0, bounds.size.width, kGoodsFooterHeight});
    auto caption = std::make_shared<kit::Label>(gfx::Rect{10, 4, 200, 20});
    caption->setText("猜你喜欢");
    caption->setFont(gfx::Font::boldSystem(14));
    caption->setTextColor(gfx::Color::rgb255(0x5F, 0x5F, 0x5F));
    tableFootView_->addSubview(caption);
    recommedPicsView_ = makeStrip({0, 26, bounds.size.width, kGoodsFooterHeight - 30});
    recommedPicsView_->setDecelerationRate(kit::ScrollView::decelerationRateFast);
    recommedPicsView_->setPlaceholdImage(gfx::Image::named(kPlaceholder));
    recommedPicsView_->setBackgroundColor(gfx::Color::clear());
    // The strip holds its tap delegate weakly, so it takes this screen's shared pointer; only this
    // strip's taps reach PicShowView.
    recommedPicsView_->setTapDelegate(std::static_pointer_cast<TamvoGoodsVC>(shared_from_this()));
    tableFootView_->addSubview(recommedPicsView_);
    goodsTableView_->setTableFooterView(tableFootView_);

    auto self = std::static_pointer_cast<TamvoGoodsVC>(shared_from_this());
    // The delegate is set up before it becomes the table's data source, and gets the summary as it
    // stands now.
    goodsTableViewDelegate_ = makeTableDelegate();
    goodsTableViewDelegate_->initDelegate();
    goodsTableViewDelegate_->setDelegate(self);
    goodsTableViewDelegate_->setGoodsTableView(goodsTableView_);
    goodsTableViewDelegate_->setProductInfoDict(productInfoDict_);
    goodsTableView_->setDataSource(goodsTableViewDelegate_);
    goodsTableView_->setDelegate(goodsTableViewDelegate_);

    // Only twins that show the reload view build it, laid over the table; its button retries the
    // detail through reloadBtnTapped, and the lambda holds the screen only weakly.
    if (showsBadNetworkView()) {
        std::weak_ptr<TamvoGoodsVC> weak = self;
        badNetworkView_ = std::make_shared<TamvoNoNetworkView>(goodsTableView_->frame(), [weak] {
            if (auto screen = weak.lock()) screen->reloadBtnTapped(screen->badNetworkView_->reloadButton());
        });
        badNetworkView_->setAutoresizingMask(kit::FlexibleWidth | kit::FlexibleHeight);
        root.addSubview(badNetworkView_);
    }
    // Table shown and reload view hidden until a load fails.
    setTableShown(true);

    weak_calls::observe(self, TamvoPackageForm::kNotification, &TamvoGoodsVC::recvNotifi);

    // A summary without a picture gives the header no tiles at all, not one placeholder tile.
    const auto picture = goodsJsonText(productInfoDict_, "imgurl");
    goodsPicsView_->setImageURLArray(picture.empty() ? std::vector<std::string>{}
                                                     : std::vector<std::string>{picture});
    goodsPicsView_->refreshView(goodsPictureSize());
    // One tile with an empty path, which refreshView gives no URL, only the placeholder image,
    // until maybeLikeLoaded replaces it; with maybeLikeArr_ empty, PicShowView ignores its tap.
    recommedPicsView_->setImageURLArray({""});
    recommedPicsView_->refreshView(kMaybeLikeSize);
}

void TamvoGoodsVC::setTableShown(bool shown) {
    goodsTableView_->setHidden(!shown);
    if (badNetworkView_) badNetworkView_->setHidden(shown);
}

void TamvoGoodsVC::viewWillAppear(bool) {
    // Retried on each appearance: the detail while none was accepted, the list while none was
    // kept.
    if (goodsDetailInfo_.is_null()) loadGoodsDetailData();
    if (maybeLikeArr_.empty()) getMaybeLikeList();
}

void TamvoGoodsVC::loadGoodsDetailData() {
    // Appearances or reload taps while a request is out start no second one; both completions
    // clear the flag.
    if (detailUnderWay_) return;
    detailUnderWay_ = true;
    // Over the detail alone: its 返回 and the rest of the window stay live.
    hud_.startOver(*view());
    auto self = std::static_pointer_cast<TamvoGoodsVC>(shared_from_this());
    // The failure's arguments are ignored; the screen, if still alive, is told through
    // detailFailed.
    TamvoProductManager::shareManager()->getProductDetailInfoWithID(
        goodsJsonText(productInfoDict_, "goodsId"), weak_calls::call(self, &TamvoGoodsVC::detailLoaded),
        [weak = std::weak_ptr<TamvoGoodsVC>(self)](auto, auto) {
            if (auto screen = weak.lock()) screen->detailFailed();
        });
}

void TamvoGoodsVC::detailLoaded(const Json& reply) {
    // Flag and spinner are cleared first, so a refused reply still lets the next appearance retry.
    detailUnderWay_ = false;
    hud_.stop();
    // A refused reply has no variants to sell: keep none, so the next appearance asks again.
    if (!goodsReplyAccepted(reply)) return;
    // An accepted reply brings the table back if a failure had hidden it.
    setTableShown(true);
    goodsDetailInfo_ = reply;
    // Opened with a goods id alone, the screen takes the counts and picture from the reply.
    bool completed = false;
    for (const char* key : {"name", "imgurl", "commentcount", "level", "shaidan"}) {
        if (productInfoDict_.contains(key) || !reply.contains(key)) continue;
        productInfoDict_[key] = base::json::valueOf(reply, key);
        completed = true;
    }
    if (completed) goodsTableViewDelegate_->completeSummary(productInfoDict_);
    // The table delegate gets the whole reply, then the table reloads with it.
    goodsTableViewDelegate_->setGoodsDict(reply);
    goodsTableView_->reloadData();
    // Non-string entries in goodsImages are skipped; with none left, the header keeps the
    // summary's picture.
    std::vector<std::string> pictures;
    for (const auto& path : base::json::arrayValue(reply, "goodsImages"))
        if (path.is_string()) pictures.push_back(base::json::toString(path));
    if (!pictures.empty()) {
        goodsPicsView_->setImageURLArray(std::move(pictures));
        goodsPicsView_->refreshView(goodsPictureSize());
    }
    // The twin's hook runs last, once the table and pictures show the reply.
    detailShown();
}

// Only twins with the reload view hide the table on failure; the tablet leaves it showing whatever
// it had.
void TamvoGoodsVC::detailFailed() {
    detailUnderWay_ = false;
    hud_.stop();
    // A stored reply the manager handed over first stays on show.
    if (showsBadNetworkView() && goodsDetailInfo_.is_null()) setTableShown(false);
}

void TamvoGoodsVC::reloadBtnTapped(kit::Control&) {
    // Same guard as an appearance: a tap during a load is ignored.
    loadGoodsDetailData();
}

void TamvoGoodsVC::getMaybeLikeList() {
    auto self = std::static_pointer_cast<TamvoGoodsVC>(shared_from_this());
    // Asks for kMaybeLikeCount goods related to this goods id.
    net::Params params{{"goods.id", goodsJsonText(productInfoDict_, "goodsId")}};
    params.add("count", kMaybeLikeCount);
    TamvoProductManager::shareManager()->getMaybeLikeGoodsListWith(
        params, weak_calls::call(self, &TamvoGoodsVC::maybeLikeLoaded), [](auto, auto) {
            // The placeholder tile stays; the manager showed the message.
        });
}

// A refused reply, a missing or non-array goodsList, or a list without pictures leaves the
// placeholder tile and an empty maybeLikeArr_, so the next appearance asks again.
void TamvoGoodsVC::maybeLikeLoaded(const Json& reply) {
    if (!goodsReplyAccepted(reply)) return;
    auto list = reply.find("goodsList");
    if (list == reply.end() || !list->is_array()) return;
    // Only goods with a picture get a tile, so tile i is entry i of the kept list.
    std::vector<Json> entries;
    std::vector<std::string> pictures;
    // With three entries of which only the second lacks imgurl, the first and third are kept, so a
    // tap on tile 1 opens the third.
    for (const auto& entry : *list) {
        const auto picture = goodsJsonText(entry, "imgurl");
        if (picture.empty()) continue;
        entries.push_back(entry);
        pictures.push_back(picture);
    }
    if (entries.empty()) return;
    maybeLikeArr_ = std::move(entries);
    recommedPicsView_->setImageURLArray(std::move(pictures));
    recommedPicsView_->refreshView(kMaybeLikeSize);
}

void TamvoGoodsVC::PicShowView(TamvoPicPageShowView& view, int page) {
    // Taps on the goods' own pictures, and on tiles past the kept list such as the placeholder,
    // are ignored.
    if (&view != recommedPicsView_.get() || page < 0 || page >= int(maybeLikeArr_.size())) return;
    // The chosen goods opens as a new detail of the same twin, given its list entry as summary,
    // and goes to replaceTopScreen rather than being pushed.
    auto next = createScreen(twinClass("TamvoGoodsVC"), "商品详情");
    if (auto* detail = dynamic_cast<TamvoGoodsDetail*>(next.get()))
        detail->setProductInfoDict(maybeLikeArr_[std::size_t(page)]);
    replaceTopScreen(next);
}

void TamvoGoodsVC::replaceTopScreen(const std::shared_ptr<kit::ViewController>& screen) {
    replaceTopGoodsScreen(*this, screen);
}

void TamvoGoodsVC::goodsTableView(kit::TableView&, const kit::IndexPath& path) {
    // Without a navigation controller no row opens anything, row 2 included.
    auto* navigation = navigationController();
    if (!navigation) return;
    // Read once here; the lambdas below capture it by reference and run inside goodsScreenFor.
    const auto goodsId = goodsJsonText(productInfoDict_, "goodsId");
    switch (path.row) {
        // Row 0 hands the information pages the id, and allParams only once a detail was accepted;
        // otherwise they keep their own empty array.
        case 0:
            navigation->pushViewController(
                goodsScreenFor<TamvoGoodsInfoVC>(twinClass("TamvoGoodsInfoVC"), TamvoGoodsInfoVC::kTitle,
                                                 [&](TamvoGoodsInfoVC& pages) {
                                                     pages.setProduct_id(goodsId);
                                                     if (goodsDetailInfo_.is_object())
                                                         pages.setAllParams(base::json::arrayValue(
                                                             goodsDetailInfo_, "allParams"));
                                                 }),
                true);
            break;
        case 1:
            navigation->pushViewController(goodsScreenFor<TamvoGoodsComment>(
                                               twinClass("TamvoGoodsComment"), TamvoGoodsComment::kTitle,
                                               [&](TamvoGoodsComment& list) { list.setProduct_id(goodsId); }),
                                           true);
            break;
        // Row 2's discount list passes through the twin's hook, then goes to replaceTopScreen
        // rather than being pushed.
        case 2: {
            auto list = createScreen(twinClass("TamvoDiscountPack"), "优惠套餐");
            willOpenDiscountList(*list);
            replaceTopScreen(list);
            break;
        }
        case 4:
            navigation->pushViewController(goodsScreenFor<TamvoShowOrderList>(
                                               twinClass("TamvoShowOrderList"), "晒单",
                                               [&](TamvoShowOrderList& list) { list.setGoodsId(goodsId); }),
                                           true);
            break;
        // Row 3 and rows past 4 open nothing here.
        default:
            break;
    }
}

void TamvoGoodsVC::recvNotifi(const base::Notification& notification) {
    // Another detail's table hands over its own package.
    if (notification.sender != goodsTableViewDelegate_.get()) return;
    auto* navigation = navigationController();
    if (!navigation) return;
    // The form comes from the twin's TamvoFillUserInfoVC class and takes the notification's
    // userInfo as its goods item.
    navigation->pushViewController(
        goodsScreenFor<TamvoPackageForm>(
            twinClass("TamvoFillUserInfoVC"), "填写资料",
            [&](TamvoPackageForm& form) { form.setGoodsItem(notification.userInfo); }),
        true);
}

void TamvoGoodsVC::viewDidAppear(bool) {
    // Paired with endPage under the same twin name, so each visit counts as one timed page.
    sys::Analytics::shared().beginPage(pageViewName());
}

void TamvoGoodsVC::viewWillDisappear(bool) {
    sys::Analytics::shared().endPage(pageViewName());
}

void TamvoGoodsVC::shareBtnTapped(kit::Control& sender) {
    // Each tap builds a new sheet from the current summary and keeps it in shareSheet_, dropping
    // this screen's hold on the last one.
    shareSheet_ = std::make_shared<GoodsShareSheet>(goodsShareContent(productInfoDict_));
    shareSheet_->showFrom(sender, *view());
}

void TamvoGoodsVC::backBtnTapped(kit::Control&) {
    // The hook goes first, so the tablet pane's home notice is posted before the pop.
    willGoBack();
    if (auto* navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void postHomeBackIfPane(const TamvoHomePagePane& pane) {
    // Screens not in the home page's pane post nothing.
    if (pane.isHomePage()) base::NotificationCenter::defaultCenter().post("HomeBackBtnTapped");
}
