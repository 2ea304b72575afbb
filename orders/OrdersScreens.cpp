#include "orders/OrdersScreens.h"

#include "kit/ClassRegistry.h"
#include "ui/TamvoTourStops.h"

void registerOrdersScreens() {
    [[maybe_unused]] auto& registry = kit::ClassRegistry::shared();
}
