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
    weak_calls::observe(self, "userLogin", &GoodsFavouritesVC::loginRenewed);
}

GoodsFavouritesVC::~GoodsFavouritesVC() {
    base::NotificationCenter::defaultCenter().removeObserver(this);
}

void GoodsFavouritesVC::loginRenewed(const base::Notification&) {
    loadData();
}

void GoodsFavouritesVC::viewWillAppear(bool) {
    loadData();
}

void GoodsFavouritesVC::loadData() {
    // Nobody logged in has no favourites: the empty picture shows and
    // nothing is asked (the refusal would speak of a login that timed out).
    if (!TamvoLoginManager::shareManager()->isLogin()) return listLoaded(base::json::Json::object());
    auto self = std::static_pointer_cast<GoodsFavouritesVC>(shared_from_this());
    TamvoShopCartManager::shopCartManager()->getAttentionLis(
        [weak = std::weak_ptr<GoodsFavouritesVC>(self)](const net::Request*, const base::json::Json& reply) {
            if (auto screen = weak.lock()) screen->listLoaded(reply);
        },
        [weak = std::weak_ptr<GoodsFavouritesVC>(self)](const net::Request*, const net::Error* error) {
            if (auto screen = weak.lock()) screen->listFailed(error);
        });
}

void GoodsFavouritesVC::listFailed(const net::Error* error) {
    // The manager showed a refusal; the list keeps what it shows. An
    // unreachable server empties it and says so.
    if (!TamvoNoNetwork::isNoNetwork(error)) return;
    dataArray_.clear();
    mainTable_->reloadData();
    mainTable_->setHidden(true);
    backImageView_->setHidden(true);
    noNetworkView_->setHidden(false);
}

void GoodsFavouritesVC::listLoaded(const base::json::Json& reply) {
    dataArray_.clear();
    if (auto list = reply.find("favouriteList"); list != reply.end() && list->is_array())
        dataArray_.assign(list->begin(), list->end());
    noNetworkView_->setHidden(true);
    backImageView_->setHidden(!dataArray_.empty());
    mainTable_->setHidden(dataArray_.empty());
    mainTable_->reloadData();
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
    if (goodsId.empty()) return;
    auto self = std::static_pointer_cast<GoodsFavouritesVC>(shared_from_this());
    net::Params params{{"id", goodsId}};
    TamvoProductManager::shareManager()->removeLike(
        params,
        [weak = std::weak_ptr<GoodsFavouritesVC>(self), goodsId] {
            if (auto screen = weak.lock()) screen->removed(goodsId);
        },
        [](auto, auto) {
            // The manager showed a refusal; the goods stays.
        });
}

void GoodsFavouritesVC::removed(const std::string& goodsId) {
    // By id: a reload while the server answered may have moved the goods.
    for (std::size_t i = 0; i < dataArray_.size(); ++i) {
        if (goodsJsonText(dataArray_[i], "goodsId") != goodsId) continue;
        dataArray_.erase(dataArray_.begin() + std::ptrdiff_t(i));
        favouriteRemoved(i);
        return;
    }
}

void GoodsFavouritesVC::backBtnTapped(kit::Control&) {
    if (auto* navigation = navigationController()) navigation->popViewControllerAnimated(true);
}
