#include "catalogue/CatalogueScreens.h"

#include "catalogue/TamvoHomeVC_iPad.h"
#include "catalogue/TamvoHomeVC_iPhone.h"
#include "catalogue/TamvoProductVC_iPhone.h"
#include "kit/ClassRegistry.h"

void registerCatalogueScreens() {
    auto& registry = kit::ClassRegistry::shared();
    registry.registerClass<TamvoHomeVC_iPhone>("TamvoHomeVC_iPhone");
    registry.registerClass<TamvoHomeVC_iPad>("TamvoHomeVC_iPad");
    registry.registerClass<TamvoProductVC_iPhone>("TamvoProductVC_iPhone");
}
