#include "catalogue/TamvoHomeVC.h"

#include <nlohmann/json.hpp>

#include "base/Log.h"
#include "catalogue/TamvoActivityGoodsVC.h"
#include "catalogue/TamvoHDVC.h"
#include "gfx/Image.h"
#include "kit/RemoteImageView.h"
#include "net/Error.h"
#include "services/TamvoHomeManager.h"
#include "services/TamvoProductManager.h"
#include "sys/Analytics.h"
#include "ui/TamvoGoodsDetail.h"
#include "ui/TamvoScreens.h"
#include "ui/WeakCalls.h"

void TamvoHomeVC::viewWillAppear(bool animated) {
    kit::ViewController::viewWillAppear(animated);
    if (!feed_.isComplete() && !feedRequestUnderWay_) reloadHomePageData();
}

void TamvoHomeVC::viewDidAppear(bool animated) {
    kit::ViewController::viewDidAppear(animated);
    sys::Analytics::shared().beginPage(pageName());
}

void TamvoHomeVC::viewWillDisappear(bool animated) {
    kit::ViewController::viewWillDisappear(animated);
    sys::Analytics::shared().endPage(pageName());
}

void TamvoHomeVC::reloadHomePageData() {
    auto self = std::static_pointer_cast<TamvoHomeVC>(shared_from_this());
    feedRequestUnderWay_ = true;
    // A page without its feed asks for it (on showing, or its 重新加载) behind
    // the spinner: the no-network picture goes meanwhile.
    if (feed_.isEmpty()) {
        feedHud_.startOver(*view());
        if (badNetWork_) badNetWork_->setHidden(true);
    }
    std::weak_ptr<TamvoHomeVC> weak = self;
    TamvoHomeManager::shareManager()->getHomeFocusInfoFinish(
        weak_calls::call(self, &TamvoHomeVC::feedLoaded),
        // The manager has shown the failure; the page keeps what it shows.
        [weak](const net::Request*, const net::Error*) {
            if (auto page = weak.lock()) {
                page->feedRequestUnderWay_ = false;
                page->feedHud_.stop();
                if (page->badNetWork_) page->badNetWork_->setHidden(!page->feed_.isEmpty());
            }
        });
}

std::function<void()> TamvoHomeVC::reloadAction() {
    std::weak_ptr<TamvoHomeVC> weak = std::static_pointer_cast<TamvoHomeVC>(shared_from_this());
    return [weak] {
        if (auto page = weak.lock(); page && !page->feedRequestUnderWay_) page->reloadHomePageData();
    };
}

void TamvoHomeVC::feedLoaded(const nlohmann::json& reply) {
    feedRequestUnderWay_ = false;
    feedHud_.stop();
    feed_.take(reply);
    if (badNetWork_) badNetWork_->setHidden(!feed_.isEmpty());
    // Reloaded whatever the feed holds, so no page of an older feed stays up;
    // an empty carousel is hidden, as its last pages would stay behind.
    if (homePageView_) {
        homePageView_->setHidden(feed_.banners().empty());
        homePageView_->reloadData();
    }
    feedDidChange();
}

void TamvoHomeVC::setHomePageView(std::shared_ptr<TamvoCycleScrollView> carousel) {
    homePageView_ = std::move(carousel);
}

void TamvoHomeVC::wireCarousel() {
    auto self = std::static_pointer_cast<TamvoHomeVC>(shared_from_this());
    homePageView_->setDatasource(std::static_pointer_cast<TamvoCycleScrollViewDatasource>(self));
    homePageView_->setDelegate(std::static_pointer_cast<TamvoCycleScrollViewDelegate>(self));
    homePageView_->setAutoScrollTimeInterval(kAutoScrollInterval);
    homePageView_->setEnableAutoScroll(true);
}

int TamvoHomeVC::numberOfPages() {
    return int(feed_.banners().size());
}

std::shared_ptr<kit::View> TamvoHomeVC::pageAtIndex(int index) {
    const auto bounds = homePageView_->scrollView()->bounds();
    auto page = std::make_shared<kit::RemoteImageView>(
        gfx::Rect{0, bounds.origin.y, bounds.size.width, bounds.size.height - kPageBottomGap});
    page->setUserInteractionEnabled(true);
    page->setContentMode(kit::ContentMode::AspectFill);
    page->setClipsToBounds(true);
    page->setPlaceholder(gfx::Image::named(bannerPlaceholder()));
    if (const auto* banner = feed_.banner(index)) page->setImageURL(HomeFeed::imageURL(banner->imgPath));
    return page;
}

void TamvoHomeVC::didClickPage(TamvoCycleScrollView&, int index) {
    const auto* banner = feed_.banner(index);
    if (!banner) return;
    if (banner->isActivity()) {
        auto screen = createScreen(activityClass(), kActivityTitle);
        if (auto* activity = dynamic_cast<TamvoHDVC*>(screen.get())) {
            activity->setActionId(banner->activityId);
            // No poster: no address, and the page keeps its background.
            if (!banner->poster.empty()) activity->setImgPath(HomeFeed::imageURL(banner->poster));
        }
        return openScreen(screen);
    }
    auto screen = createScreen(promotionClass(), kPromotionTitle);
    if (auto* promotion = dynamic_cast<TamvoActivityGoodsVC*>(screen.get()))
        promotion->setActionId(banner->activityId);
    openScreen(screen);
}

void TamvoHomeVC::recommendationTapped(int index) {
    if (auto goodsId = feed_.goodsIdAt(index)) getGoodsItemByGoodsId(*goodsId);
}

void TamvoHomeVC::getGoodsItemByGoodsId(const std::string& goodsId) {
    if (!goodsFetch_.begin(*view())) return;
    auto self = std::static_pointer_cast<TamvoHomeVC>(shared_from_this());
    TamvoProductManager::shareManager()->getGoodsItemByGoodsId(
        goodsId, goodsFetch_.whenDone(weak_calls::call(self, &TamvoHomeVC::goodsLoaded)),
        // The wait says a goods that got no answer was not opened.
        goodsFetch_.whenFailed(TamvoTapWait::fetchBefore(kOpenGoodsDeed),
                               [](const net::Request*, const net::Error*) {}));
}

void TamvoHomeVC::goodsLoaded(const nlohmann::json& reply) {
    // Any other status (or no decoded body): the manager shows its message; nothing opens.
    if (base::json::intValue(reply, "ResultStatus") != 200) {
        // A body that is not a reply is no answer: said as one.
        static const auto unreadable = net::Error::withCode(net::kErrorBadServerResponse, "not a reply");
        if (!reply.is_object()) TamvoTapWait::tell(TamvoTapWait::fetchBefore(kOpenGoodsDeed), &unreadable);
        return;
    }
    auto screen = createScreen(goodsDetailClass(), kGoodsDetailTitle);
    if (auto* detail = dynamic_cast<TamvoGoodsDetail*>(screen.get())) detail->setProductInfoDict(reply);
    openScreen(screen);
}
