#include "forum/ForumScreens.h"

#include "forum/TamvoForumViewController_iPhone.h"
#include "forum/TamvoLeftViewController_iPhone.h"
#include "kit/ClassRegistry.h"

void registerForumScreens() {
    auto& registry = kit::ClassRegistry::shared();
    registry.registerClass<TamvoForumViewController_iPhone>("TamvoForumViewController_iPhone");
    registry.registerClass<TamvoLeftViewController_iPhone>(TamvoForumViewController_iPhone::kLeftMenu);
}
