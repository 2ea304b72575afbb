/*
 * Chooses the login and order-pay class names by idiom and fixes the registration order. Each
 * screen library registers its names first. Then the shell registers the two roots and one login
 * tour stop per idiom.
 */
#include "app/TamvoAppScreens.h"

#include "account/AccountScreens.h"
#include "app/TamvoMainViewController_iPad.h"
#include "app/TamvoMainViewController_iPhone.h"
#include "catalogue/CatalogueScreens.h"
#include "checkout/CheckoutScreens.h"
#include "forum/ForumScreens.h"
#include "goods/GoodsScreens.h"
#include "kit/ClassRegistry.h"
#include "member/MemberScreens.h"
#include "orders/OrdersScreens.h"
#include "social/SocialScreens.h"
#include "ui/TamvoTourStops.h"

namespace app_screens {

const char* loginScreen(kit::Idiom idiom) {
    // Every idiom other than Tablet gets the phone name, and orderPayScreen chooses the same way.
    return idiom == kit::Idiom::Tablet ? "TamvoLoginViewController_iPad" : "TamvoLoginViewController_iPhone";
}

const char* orderPayScreen(kit::Idiom idiom) {
    return idiom == kit::Idiom::Tablet ? "TamvoOrderPayViewController_iPad"
                                       : "TamvoOrderPayViewController_iPhone";
}

}  // namespace app_screens

void registerAppScreens() {
    // Each screen library's register function goes here as the library joins
    // the program (registerAccountScreens(), registerCatalogueScreens(), ...),
    // before the shell's, so its screens take their names first.
    registerCheckoutScreens();
    registerAccountScreens();
    registerForumScreens();
    registerGoodsScreens();
    registerCatalogueScreens();
    registerOrdersScreens();
    registerSocialScreens();
    registerMemberScreens();

    registerShellScreens();
}

void registerShellScreens() {
    auto& registry = kit::ClassRegistry::shared();
    registry.registerClass<TamvoMainViewController_iPhone>(app_screens::kPhoneRoot);
    registry.registerClass<TamvoMainViewController_iPad>(app_screens::kTabletRoot);
    // Adds one presented stop per idiom, each naming that idiom's login screen.
    for (auto idiom : {kit::Idiom::Phone, kit::Idiom::Tablet})
        TamvoTourStops::add({app_screens::loginScreen(idiom), idiom, false, TamvoTourStop::Show::present});
}
