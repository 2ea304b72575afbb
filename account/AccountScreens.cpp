#include "account/AccountScreens.h"

#include "account/TamvoLoginViewController_iPad.h"
#include "account/TamvoLoginViewController_iPhone.h"
#include "account/TamvoPasswordViewController_iPad.h"
#include "account/TamvoPasswordViewController_iPhone.h"
#include "account/TamvoSignView.h"
#include "kit/ClassRegistry.h"
#include "ui/TamvoTourStops.h"

void registerAccountScreens() {
    TamvoSignView::installHook();
    auto& registry = kit::ClassRegistry::shared();
    registry.registerClass<TamvoLoginViewController_iPhone>("TamvoLoginViewController_iPhone");
    registry.registerClass<TamvoLoginViewController_iPad>("TamvoLoginViewController_iPad");
    registry.registerClass<TamvoPasswordViewController_iPhone>("TamvoPasswordViewController_iPhone");
    registry.registerClass<TamvoPasswordViewController_iPad>("TamvoPasswordViewController_iPad");
    TamvoTourStops::add(
        {"TamvoLoginViewController_iPhone", kit::Idiom::Phone, false, TamvoTourStop::Show::present});
    TamvoTourStops::add(
        {"TamvoLoginViewController_iPad", kit::Idiom::Tablet, false, TamvoTourStop::Show::present});
}
