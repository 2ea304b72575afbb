#include "goods/GoodsFavouritesVC.h"

#include "gfx/Image.h"
#include "goods/GoodsNavigation.h"
#include "goods/GoodsVariantModel.h"
#include "kit/ImageView.h"
#include "kit/NavigationController.h"
#include "services/TamvoLoginManager.h"
#include "services/TamvoNetManager.h"
#include "services/TamvoProductManager.h"
#include "services/TamvoShopCartManager.h"
#include "ui/TamvoGoodsDetail.h"
#include "ui/TamvoLoginOfferView.h"
#include "ui/TamvoNoNetwork.h"
#include "ui/TamvoNoNetworkView.h"
#include "ui/TamvoScreens.h"
#include "ui/WeakCalls.h"

void GoodsFavouritesVC::loadView() {
    setView(std::make_shared<kit::View>(kit::Screen::main().bounds()));
}

void GoodsFavouritesVC::viewDidLoad() {
    auto& root = *view();
    const double top = addGoodsTopBar(*this, makeTopBar(), backgroundColor());
    const auto origin = emptyImageOrigin();
    backImageView_ =
        std::make_shared<kit::ImageView>(gfx::Rect{origin.x, origin.y, kEmptyImageSize, kEmptyImageSize});
    backImageView_->setImage(gfx::Image::named(kEmptyImage));
    backImageView_->setHidden(true);
    root.addSubview(backImageView_);
    mainTable_ = std::make_shared<kit::TableView>(tableFrame(top));
    mainTable_->setBackgroundColor(gfx::Color::clear());
    mainTable_->setSeparatorColor(gfx::Color::rgb255(0xC8, 0xC8, 0xC8));
    auto self = std::static_pointer_cast<GoodsFavouritesVC>(shared_from_this());
    mainTable_->setDataSource(self);
    mainTable_->setDelegate(self);
    mainTable_->setHidden(true);
    root.addSubview(mainTable_);
    noNetworkView_ = std::make_shared<TamvoNoNetworkView>(mainTable_->frame(), [weak = std::weak_ptr(self)] {
        if (auto screen = weak.lock()) screen->loadData();
    });
    noNetworkView_->setHidden(true);
    root.addSubview(noNetworkView_);
    loginOffer_ = TamvoLoginOfferView::addTo(root, mainTable_->frame());
    // A mark the server took, from here or elsewhere, now or after a look-up.
    weak_calls::observe(self, TamvoProductManager::kFavouriteMarked, &GoodsFavouritesVC::markChanged);
    weak_calls::observe(self, "userLogin", &GoodsFavouritesVC::loginRenewed);
    weak_calls::observe(self, "userlogout", &GoodsFavouritesVC::loggedOut);
    // A session's end logs out too; a login declined after it leaves nobody logged in.
    weak_calls::observe(self, "userLogout", &GoodsFavouritesVC::loggedOut);
}

GoodsFavouritesVC::~GoodsFavouritesVC() {
    base::NotificationCenter::defaultCenter().removeObserver(this);
}

void GoodsFavouritesVC::loginRenewed(const base::Notification&) {
    loadData();
}

void GoodsFavouritesVC::loggedOut(const base::Notification&) {
    loadData();
}

void GoodsFavouritesVC::viewWillAppear(bool) {
    loading_.appearing(*view());
    loadData();
}

void GoodsFavouritesVC::viewWillDisappear(bool) {
    // The spinner is this screen's; an answer still coming fills the list unseen.
    loading_.disappearing();
}

void GoodsFavouritesVC::loadData() {
    const auto ask = ++latestAsk_;
    // Nobody logged in has no list to show, not an empty one: the login is
    // offered and nothing is asked (the refusal would speak of a login that
    // timed out).
    if (!TamvoLoginManager::shareManager()->isLogin()) {
        loading_.ended();
        dataArray_.clear();
        mainTable_->reloadData();
        return show(Shown::login);
    }
    loading_.began(*view());
    // The rows shown stay while they are asked for again; nothing else reads as the answer.
    if (dataArray_.empty()) show(Shown::nothing);
    auto self = std::static_pointer_cast<GoodsFavouritesVC>(shared_from_this());
    TamvoShopCartManager::shopCartManager()->getAttentionLis(
        [weak = std::weak_ptr<GoodsFavouritesVC>(self), ask](const net::Request*,
                                                             const base::json::Json& reply) {
            auto screen = weak.lock();
            if (screen && ask == screen->latestAsk_) screen->listLoaded(reply);
        },
        loading_.whenFailed([weak = std::weak_ptr<GoodsFavouritesVC>(self), ask](const net::Request*,
                                                                                 const net::Error* error) {
            auto screen = weak.lock();
            if (screen && ask == screen->latestAsk_) screen->listFailed(error);
        }));
}

void GoodsFavouritesVC::show(Shown shown) {
    mainTable_->setHidden(shown != Shown::rows);
    backImageView_->setHidden(shown != Shown::empty);
    noNetworkView_->setHidden(shown != Shown::noNetwork);
    loginOffer_->setHidden(shown != Shown::login);
    rowsShown(shown == Shown::rows);
}

void GoodsFavouritesVC::listFailed(const net::Error* error) {
    loading_.ended();
    // An answer that never came empties the list and says so.
    if (TamvoNoNetwork::isNoNetwork(error)) {
        dataArray_.clear();
        mainTable_->reloadData();
        return show(Shown::noNetwork);
    }
    // The manager said why the server refused; rows shown stay. Nobody
    // logged in any more (the session ended) is offered the login; with no
    // rows a refusal is no answer either, never an empty list.
    if (!TamvoLoginManager::shareManager()->isLogin()) return loadData();
    if (dataArray_.empty()) show(Shown::noNetwork);
}

void GoodsFavouritesVC::listLoaded(const base::json::Json& reply) {
    loading_.ended();
    dataArray_.clear();
    if (auto list = reply.find("favouriteList"); list != reply.end() && list->is_array())
        dataArray_.assign(list->begin(), list->end());
    mainTable_->reloadData();
    show(dataArray_.empty() ? Shown::empty : Shown::rows);
}

bool GoodsFavouritesVC::isShowingEmptyPicture() const {
    return backImageView_ && !backImageView_->isHidden();
}

TamvoGoodsFacts GoodsFavouritesVC::factsOf(const base::json::Json& entry) {
    TamvoGoodsFacts facts;
    facts.name = goodsJsonText(entry, "name");
    facts.description = goodsJsonText(entry, "description");
    facts.price = goodsJsonText(entry, "price");
    facts.commentCount = goodsJsonText(entry, "commentcount");
    const auto level = goodsJsonText(entry, "level");
    facts.level = level.empty() ? 0 : std::atoi(level.c_str());
    const auto picture = goodsJsonText(entry, "imgurl");
    if (!picture.empty()) facts.imageURL = TamvoNetManager::shopImageBaseUrl() + picture;
    return facts;
}

void GoodsFavouritesVC::openGoods(std::size_t index) {
    auto* navigation = navigationController();
    if (!navigation || index >= dataArray_.size()) return;
    auto detail = createScreen(detailClass(), "商品详情");
    if (auto* goods = dynamic_cast<TamvoGoodsDetail*>(detail.get()))
        goods->setProductInfoDict(dataArray_[index]);
    navigation->pushViewController(detail, true);
}

void GoodsFavouritesVC::removeFavourite(const std::string& goodsId) {
    // One at a time, its spinner over the list: a second tap meanwhile asks nothing.
    if (goodsId.empty() || !removing_.begin(*view())) return;
    auto self = std::static_pointer_cast<GoodsFavouritesVC>(shared_from_this());
    net::Params params{{"id", goodsId}};
    TamvoProductManager::shareManager()->removeLike(
        params, removing_.whenDone([weak = std::weak_ptr<GoodsFavouritesVC>(self), goodsId] {
            if (auto screen = weak.lock()) screen->removed(goodsId);
        }),
        // A refusal the manager showed, what got no answer the wait tells; the
        // goods stays until the server is found to have taken it off.
        removing_.whenFailed(TamvoTapWait::send(kRemoveDeed), [](const net::Request*, const net::Error*) {}));
}

void GoodsFavouritesVC::markChanged(const base::Notification& notification) {
    const auto* goodsId = notification.info<std::string>(TamvoProductManager::kGoodsIdKey);
    const auto* marked = notification.info<bool>(TamvoProductManager::kMarkedKey);
    if (!goodsId || !marked) return;
    if (!*marked) return removed(*goodsId);
    // A goods marked elsewhere joins the list as the server orders it.
    if (view()->window()) loadData();
}

void GoodsFavouritesVC::removed(const std::string& goodsId) {
    // By id: a reload while the server answered may have moved the goods.
    for (std::size_t i = 0; i < dataArray_.size(); ++i) {
        if (goodsJsonText(dataArray_[i], "goodsId") != goodsId) continue;
        dataArray_.erase(dataArray_.begin() + std::ptrdiff_t(i));
        favouriteRemoved(i);
        if (dataArray_.empty()) show(Shown::empty);
        return;
    }
}

void GoodsFavouritesVC::backBtnTapped(kit::Control&) {
    if (auto* navigation = navigationController()) navigation->popViewControllerAnimated(true);
}
