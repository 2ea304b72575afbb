#include "catalogue/CatalogueScreens.h"

#include <functional>
#include <memory>

#include <nlohmann/json.hpp>

#include "base/Json.h"
#include "catalogue/HomeFeed.h"
#include "catalogue/TamvoActivityGoodsVC.h"
#include "catalogue/TamvoCategoryVC_iPad.h"
#include "catalogue/TamvoHDVC.h"
#include "catalogue/TamvoHomeVC_iPad.h"
#include "catalogue/TamvoHomeVC_iPhone.h"
#include "catalogue/TamvoProductFliterVC_iPad.h"
#include "catalogue/TamvoProductFliterVC_iPhone.h"
#include "catalogue/TamvoProductVC_iPad.h"
#include "catalogue/TamvoProductVC_iPhone.h"
#include "kit/ClassRegistry.h"
#include "kit/NavigationController.h"
#include "services/TamvoHomeManager.h"
#include "services/TamvoProductManager.h"
#include "ui/ProgressHUD.h"
#include "ui/TamvoTourStops.h"
#include "ui/UITableViewPull.h"
#include "ui/WeakCalls.h"

namespace {

// A screen registered before under the name (a test's stand-in) keeps it.
template <class Screen>
void registerCatalogueScreen(const char* name) {
    auto& registry = kit::ClassRegistry::shared();
    if (!registry.isRegistered(name)) registry.registerClass<Screen>(name);
}

// The tour's goods list: the products tab's phones row.
constexpr const char* kCatalogueTourCategoryName = "手机";
// The sample shop's first activity and first promotion.
constexpr const char* kCatalogueTourActivityId = "1";
constexpr const char* kCatalogueTourPromotionId = "2";

// Opened as the products tab opens a row: its category id and path come from
// the server's category list.
class CatalogueTourList : public TamvoProductFliterVC_iPhone {
  public:
    CatalogueTourList() { setTitle(kCatalogueTourCategoryName); }
    void viewDidLoad() override {
        TamvoProductFliterVC_iPhone::viewDidLoad();
        auto self = std::static_pointer_cast<CatalogueTourList>(shared_from_this());
        TamvoProductManager::shareManager()->getProductCategoryInfo(
            weak_calls::call(self, &CatalogueTourList::categoriesArrived));
    }

  private:
    void categoriesArrived(const nlohmann::json& categories) {
        if (!categories.is_array()) return;
        for (const auto& category : categories) {
            if (base::json::stringValue(category, "name") != kCatalogueTourCategoryName) continue;
            setCategory_id(base::json::stringValue(category, "id"));
            setPath_id(base::json::stringValue(category, "path"));
            // A row of the products tab hands its category before the list
            // loads; this list learns it only now, so its panel comes now.
            loadParaFliter();
            return startLoadDataWithType();
        }
    }
};

// A goods list stop is worth a picture only with goods in it, once its
// loading has ended: no busy HUD, no loading row.
bool catalogueTourListFilled(kit::ViewController& screen) {
    auto* list = dynamic_cast<TamvoProductFliterVC*>(&screen);
    return list && !list->list().productArray().empty() && !list->productTableView()->reloading() &&
           ProgressHUD::sharedView()->display().kind == ProgressHUD::Kind::hidden;
}

// The tour's filter stop: the filled list with its panel open, opened as a
// person does, by the 筛选 button once the list has loaded.
class CatalogueTourFilter : public CatalogueTourList {};

void openCatalogueTourFilter(kit::ViewController& screen) {
    auto* list = dynamic_cast<TamvoProductFliterVC_iPhone*>(&screen);
    if (list && !list->isParaFliterOpen()) list->paraFliterBtnTapped(list->filterBtn());
}

bool catalogueTourFilterOpen(kit::ViewController& screen) {
    auto* list = dynamic_cast<TamvoProductFliterVC_iPhone*>(&screen);
    return list && list->isParaFliterOpen() && catalogueTourListFilled(screen);
}

// The tablet's filter stop: the products tab itself, under the root's bars,
// with the panel opened by the list's 筛选 button as a person opens it, and
// closed again once the picture is taken (the tab stays for later stops).
TamvoProductFliterVC_iPad* catalogueTabletList(kit::ViewController& screen) {
    auto* products = dynamic_cast<TamvoProductVC_iPad*>(&screen);
    return products ? products->productList().get() : nullptr;
}

void toggleCatalogueTabletFilter(kit::ViewController& screen, bool open) {
    auto* list = catalogueTabletList(screen);
    if (list && list->isParaFliterOpen() != open) list->paraFliterBtnTapped(list->filterBtn());
}

bool catalogueTabletFilterOpen(kit::ViewController& screen) {
    auto* list = catalogueTabletList(screen);
    return list && list->isParaFliterOpen() && catalogueTourListFilled(*list);
}

// The tablet's recharge stop: the products tab itself with its 话费充值 row
// chosen as a person chooses it, so the form lies over the goods list with
// that row marked; another category takes it away once the picture is taken.
TamvoCategoryVC_iPad* catalogueTabletCategories(kit::ViewController& screen) {
    auto* products = dynamic_cast<TamvoProductVC_iPad*>(&screen);
    return products && products->leftViewController() && products->leftViewController()->productTableView()
               ? products->leftViewController().get()
               : nullptr;
}

void chooseCatalogueTabletRow(kit::ViewController& screen, int row) {
    if (auto* categories = catalogueTabletCategories(screen))
        categories->didSelectRowAtIndexPath(*categories->productTableView(), kit::IndexPath::forRow(row, 0));
}

bool catalogueTabletRechargeShows(kit::ViewController& screen) {
    auto* categories = catalogueTabletCategories(screen);
    return categories && categories->chargeVC() && categories->chargeVC()->isViewLoaded() &&
           categories->chargeVC()->view()->superview();
}

// The poster of the home feed's first activity, as its banner opens it.
template <class Page>
class CatalogueTourActivity : public Page {
  public:
    void viewDidLoad() override {
        Page::viewDidLoad();
        askFeed();
    }

  protected:
    void reloadPage() override { askFeed(); }

  private:
    void askFeed() {
        auto self = std::static_pointer_cast<CatalogueTourActivity>(this->shared_from_this());
        TamvoHomeManager::shareManager()->getHomeFocusInfoFinish(
            weak_calls::call(self, &CatalogueTourActivity::feedArrived),
            weak_calls::call(self, &CatalogueTourActivity::feedFailed));
    }
    void feedFailed(const net::Request*, const net::Error*) {
        // However it failed (a refusal the manager told included), the page
        // says so; a feed the manager stored may still bring the poster.
        this->showUnreached(true);
    }
    void feedArrived(const nlohmann::json& reply) {
        this->showUnreached(false);
        HomeFeed feed;
        feed.take(reply);
        for (const auto& banner : feed.banners()) {
            if (!banner.isActivity()) continue;
            this->setActionId(banner.activityId);
            this->setImgPath(HomeFeed::imageURL(banner.poster));
            return this->loadPostImageView();
        }
    }
};

template <class List>
class CatalogueTourGoodsOf : public List {
  public:
    explicit CatalogueTourGoodsOf(const char* actionId) { this->setActionId(actionId); }
};

// The home page's right pane, uncovered as the page uncovers it for what a banner opens.
kit::NavigationController* catalogueHomePane(kit::ViewController& tabScreen) {
    auto* home = dynamic_cast<TamvoHomeVC_iPad*>(&tabScreen);
    return home ? &home->uncoverPane() : nullptr;
}

// The tablet's activity and promotion stops open where the home page opens
// them, in its right pane.
TamvoTourStop catalogueTourStopFor(const char* className, kit::Idiom idiom) {
    if (idiom != kit::Idiom::Tablet) return {className, idiom, false, TamvoTourStop::Show::push};
    return TamvoTourStop::inPane(className, idiom, false, TamvoTourStop::homeTab, catalogueHomePane);
}

template <class Stop>
void registerCatalogueTourStop(
    const char* className, kit::Idiom idiom,
    std::function<std::shared_ptr<Stop>()> make = [] { return std::make_shared<Stop>(); },
    std::function<bool(kit::ViewController&)> shows = {},
    std::vector<std::function<void(kit::ViewController&)>> steps = {}) {
    kit::ClassRegistry::shared().registerClass(className, std::move(make));
    auto stop = catalogueTourStopFor(className, idiom);
    stop.shows = std::move(shows);
    stop.steps = std::move(steps);
    TamvoTourStops::add(std::move(stop));
}

void registerCatalogueTourStops() {
    using Idiom = kit::Idiom;
    registerCatalogueTourStop<CatalogueTourList>(
        "TamvoTourGoodsList_iPhone", Idiom::Phone, [] { return std::make_shared<CatalogueTourList>(); },
        catalogueTourListFilled);
    registerCatalogueTourStop<CatalogueTourFilter>("TamvoTourGoodsFilter_iPhone", Idiom::Phone,
                                                   [] { return std::make_shared<CatalogueTourFilter>(); },
                                                   catalogueTourFilterOpen, {openCatalogueTourFilter});
    auto tabletFilter =
        TamvoTourStop::inPane("TamvoTourGoodsFilter_iPad", Idiom::Tablet, false, TamvoTourStop::productsTab);
    tabletFilter.steps = {[](kit::ViewController& screen) { toggleCatalogueTabletFilter(screen, true); }};
    tabletFilter.shows = catalogueTabletFilterOpen;
    tabletFilter.leave = {[](kit::ViewController& screen) { toggleCatalogueTabletFilter(screen, false); }};
    TamvoTourStops::add(std::move(tabletFilter));
    auto tabletRecharge =
        TamvoTourStop::inPane("TamvoRechargeVC_iPad", Idiom::Tablet, true, TamvoTourStop::productsTab);
    tabletRecharge.steps = {[](kit::ViewController& screen) {
        chooseCatalogueTabletRow(screen, TamvoCategoryVC_iPad::kRechargeRow);
    }};
    tabletRecharge.shows = catalogueTabletRechargeShows;
    tabletRecharge.leave = {[](kit::ViewController& screen) { chooseCatalogueTabletRow(screen, 0); }};
    TamvoTourStops::add(std::move(tabletRecharge));
    registerCatalogueTourStop<CatalogueTourActivity<TamvoHDVC_iPhone>>("TamvoTourActivity_iPhone",
                                                                       Idiom::Phone);
    registerCatalogueTourStop<CatalogueTourActivity<TamvoHDVC_iPad>>("TamvoTourActivity_iPad", Idiom::Tablet);
    using PhoneActivityGoods = CatalogueTourGoodsOf<TamvoHDDetailVC_iPhone>;
    using TabletActivityGoods = CatalogueTourGoodsOf<TamvoHDDetailVC_iPad>;
    using PhonePromotion = CatalogueTourGoodsOf<TamvoCXVC_iPhone>;
    using TabletPromotion = CatalogueTourGoodsOf<TamvoCXVC_iPad>;
    registerCatalogueTourStop<PhoneActivityGoods>("TamvoTourActivityGoods_iPhone", Idiom::Phone, [] {
        return std::make_shared<PhoneActivityGoods>(kCatalogueTourActivityId);
    });
    registerCatalogueTourStop<TabletActivityGoods>("TamvoTourActivityGoods_iPad", Idiom::Tablet, [] {
        return std::make_shared<TabletActivityGoods>(kCatalogueTourActivityId);
    });
    registerCatalogueTourStop<PhonePromotion>("TamvoTourPromotion_iPhone", Idiom::Phone, [] {
        return std::make_shared<PhonePromotion>(kCatalogueTourPromotionId);
    });
    registerCatalogueTourStop<TabletPromotion>("TamvoTourPromotion_iPad", Idiom::Tablet, [] {
        return std::make_shared<TabletPromotion>(kCatalogueTourPromotionId);
    });
}

}  // namespace

void registerCatalogueScreens() {
    registerCatalogueScreen<TamvoHomeVC_iPhone>("TamvoHomeVC_iPhone");
    registerCatalogueScreen<TamvoHomeVC_iPad>("TamvoHomeVC_iPad");
    registerCatalogueScreen<TamvoProductVC_iPhone>("TamvoProductVC_iPhone");
    registerCatalogueScreen<TamvoProductVC_iPad>("TamvoProductVC_iPad");
    registerCatalogueScreen<TamvoProductFliterVC>("TamvoProductFliterVC");
    registerCatalogueScreen<TamvoProductFliterVC_iPhone>("TamvoProductFliterVC_iPhone");
    registerCatalogueScreen<TamvoHDVC_iPhone>("TamvoHDVC_iPhone");
    registerCatalogueScreen<TamvoHDVC_iPad>("TamvoHDVC_iPad");
    registerCatalogueScreen<TamvoHDDetailVC_iPhone>("TamvoHDDetailVC_iPhone");
    registerCatalogueScreen<TamvoHDDetailVC_iPad>("TamvoHDDetailVC_iPad");
    registerCatalogueScreen<TamvoCXVC_iPhone>("TamvoCXVC_iPhone");
    registerCatalogueScreen<TamvoCXVC_iPad>("TamvoCXVC_iPad");
    registerCatalogueTourStops();
}
