#include "forum/ForumScreens.h"

#include "forum/TamvoForumLeftVC_iPad.h"
#include "forum/TamvoForumOptionVC_iPad.h"
#include "forum/TamvoForumViewController_iPad.h"
#include "forum/TamvoForumViewController_iPhone.h"
#include "forum/TamvoLeftViewController_iPhone.h"
#include "kit/ClassRegistry.h"
#include "ui/TamvoTourStops.h"

void registerForumScreens() {
    auto& registry = kit::ClassRegistry::shared();
    registry.registerClass<TamvoForumViewController_iPhone>("TamvoForumViewController_iPhone");
    registry.registerClass<TamvoLeftViewController_iPhone>(TamvoForumViewController_iPhone::kLeftMenu);
    registry.registerClass<TamvoForumViewController_iPad>("TamvoForumViewController_iPad");
    registry.registerClass<TamvoForumOptionVC_iPad>(TamvoForumLeftVC_iPad::kMenuScreen);
    TamvoTourStops::add(
        {TamvoForumViewController_iPhone::kLeftMenu, kit::Idiom::Phone, false, TamvoTourStop::Show::push});
    TamvoTourStops::add(
        {TamvoForumLeftVC_iPad::kMenuScreen, kit::Idiom::Tablet, false, TamvoTourStop::Show::push});
}
