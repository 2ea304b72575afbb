#include "member/MemberScreens.h"

#include "kit/ClassRegistry.h"
#include "ui/TamvoTourStops.h"

void registerMemberScreens() {
    [[maybe_unused]] auto& registry = kit::ClassRegistry::shared();
}
