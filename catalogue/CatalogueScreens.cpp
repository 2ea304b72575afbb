#include "catalogue/CatalogueScreens.h"

#include "catalogue/TamvoHomeVC_iPad.h"
#include "catalogue/TamvoHomeVC_iPhone.h"
#include "catalogue/TamvoProductFliterVC_iPhone.h"
#include "catalogue/TamvoProductVC_iPad.h"
#include "catalogue/TamvoProductVC_iPhone.h"
#include "kit/ClassRegistry.h"

namespace {

// A screen registered before under the name (a test's stand-in) keeps it.
template <class Screen>
void registerCatalogueScreen(const char* name) {
    auto& registry = kit::ClassRegistry::shared();
    if (!registry.isRegistered(name)) registry.registerClass<Screen>(name);
}

}  // namespace

void registerCatalogueScreens() {
    registerCatalogueScreen<TamvoHomeVC_iPhone>("TamvoHomeVC_iPhone");
    registerCatalogueScreen<TamvoHomeVC_iPad>("TamvoHomeVC_iPad");
    registerCatalogueScreen<TamvoProductVC_iPhone>("TamvoProductVC_iPhone");
    registerCatalogueScreen<TamvoProductVC_iPad>("TamvoProductVC_iPad");
    registerCatalogueScreen<TamvoProductFliterVC>("TamvoProductFliterVC");
    registerCatalogueScreen<TamvoProductFliterVC_iPhone>("TamvoProductFliterVC_iPhone");
}
