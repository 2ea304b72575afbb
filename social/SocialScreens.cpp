#include "social/SocialScreens.h"

#include "kit/ClassRegistry.h"
#include "ui/TamvoTourStops.h"

void registerSocialScreens() {
    [[maybe_unused]] auto& registry = kit::ClassRegistry::shared();
}
