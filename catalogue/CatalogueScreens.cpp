#include "catalogue/CatalogueScreens.h"

#include <memory>

#include "catalogue/TamvoActivityGoodsVC.h"
#include "catalogue/TamvoHDVC.h"
#include "catalogue/TamvoHomeVC_iPad.h"
#include "catalogue/TamvoHomeVC_iPhone.h"
#include "catalogue/TamvoProductFliterVC_iPhone.h"
#include "catalogue/TamvoProductVC_iPad.h"
#include "catalogue/TamvoProductVC_iPhone.h"
#include "kit/ClassRegistry.h"
#include "ui/TamvoTourStops.h"

namespace {

// A screen registered before under the name (a test's stand-in) keeps it.
template <class Screen>
void registerCatalogueScreen(const char* name) {
    auto& registry = kit::ClassRegistry::shared();
    if (!registry.isRegistered(name)) registry.registerClass<Screen>(name);
}

// The tour's goods list: the sample shop's phones.
constexpr const char* kCatalogueTourCategoryId = "1";
constexpr const char* kCatalogueTourCategoryName = "手机";
constexpr const char* kCatalogueTourListPhone = "TamvoTourGoodsList_iPhone";
constexpr const char* kCatalogueTourFilterPhone = "TamvoTourGoodsFilter_iPhone";

class CatalogueTourList : public TamvoProductFliterVC_iPhone {
  public:
    CatalogueTourList() {
        setTitle(kCatalogueTourCategoryName);
        setCategory_id(kCatalogueTourCategoryId);
    }
};

// The tour's filter stop shows the list with its panel open.
class CatalogueTourFilter : public CatalogueTourList {
  public:
    void viewDidAppear(bool animated) override {
        CatalogueTourList::viewDidAppear(animated);
        if (!isParaFliterOpen()) paraFliterBtnTapped(filterBtn());
    }
};

template <class Stop>
void registerCatalogueTourStop(const char* className) {
    kit::ClassRegistry::shared().registerClass(className, [] { return std::make_shared<Stop>(); });
    TamvoTourStops::add({className, kit::Idiom::Phone, false, TamvoTourStop::Show::push});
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
    registerCatalogueTourStop<CatalogueTourList>(kCatalogueTourListPhone);
    registerCatalogueTourStop<CatalogueTourFilter>(kCatalogueTourFilterPhone);
}
