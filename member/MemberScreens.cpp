/*
 * Registers the member-centre screen classes with the shared class registry, each under its own
 * class name, and adds tour stops for some of them. registerMemberScreens fetches the registry
 * once and passes it to two helpers: one for addresses, maps and feedback, and one for the more
 * tab and its small pages. Each helper registers its classes first and adds its stops to
 * TamvoTourStops afterwards. Phone stops are pushed. Tablet stops are placed in the more tab, and
 * most of them go in its right pane.
 */
#include "member/MemberScreens.h"

#include "kit/ClassRegistry.h"
#include "member/TamvoAboutViewController_iPad.h"
#include "member/TamvoAboutViewController_iPhone.h"
#include "member/TamvoAddressScreens_Twins.h"
#include "member/TamvoFeedbackScreens.h"
#include "member/TamvoFunctionViewController_iPad.h"
#include "member/TamvoFunctionViewController_iPhone.h"
#include "member/TamvoMoreViewController_iPad.h"
#include "member/TamvoMoreViewController_iPhone.h"
#include "member/TamvoMyPhoneViewController_iPad.h"
#include "member/TamvoMyPhoneViewController_iPhone.h"
#include "member/TamvoRecommendApp_iPad.h"
#include "member/TamvoServiceViewController.h"
#include "member/TamvoServiceViewController_iPad.h"
#include "member/TamvoStoreMap_Twins.h"
#include "member/TamvoSystemViewController_iPad.h"
#include "member/TamvoSystemViewController_iPhone.h"
#include "ui/TamvoTourStops.h"

namespace {

// Delivery addresses, nearby stores and feedback.
void registerMemberAddressScreens(kit::ClassRegistry& registry) {
    registry.registerClass<TamvoAddressViewController_iPhone>("TamvoAddressViewController_iPhone");
    registry.registerClass<TamvoAddressViewController_iPad>("TamvoAddressViewController_iPad");
    registry.registerClass<TamvoDetailAddressViewController_iPhone>(
        "TamvoDetailAddressViewController_iPhone");
    registry.registerClass<TamvoAddressInfoViewController_iPad>("TamvoAddressInfoViewController_iPad");
    registry.registerClass<TamvoNewAddressViewController_iPhone>("TamvoNewAddressViewController_iPhone");
    registry.registerClass<TamvoNewAddressViewController_iPad>("TamvoNewAddressViewController_iPad");
    registry.registerClass<TamvoMyMapViewController_iPhone>("TamvoMyMapViewController_iPhone");
    registry.registerClass<TamvoMapViewController_iPad>("TamvoMapViewController_iPad");
    registry.registerClass<TamvoFeeBackViewController_iPhone>("TamvoFeeBackViewController_iPhone");
    registry.registerClass<TamvoFeeBackViewController_iPad>("TamvoFeeBackViewController_iPad");
    // TamvoFeeViewController has no idiom suffix and gets no tour stop below.
    registry.registerClass<TamvoFeeViewController>("TamvoFeeViewController");

    // Six of the eleven classes registered above get a stop: a phone and a tablet entry each for
    // addresses, the map and feedback. The detail, new-address and fee screens get none. For
    // example, TamvoMapViewController_iPad is a tablet entry, so it goes through inPane with
    // moreTab and rightPane, while TamvoMyMapViewController_iPhone becomes a plain push stop. The
    // third argument is true for all six, the flag the later loop calls loggedIn.
    for (const auto& [name, idiom] : std::initializer_list<std::pair<const char*, kit::Idiom>>{
             {"TamvoAddressViewController_iPhone", kit::Idiom::Phone},
             {"TamvoAddressViewController_iPad", kit::Idiom::Tablet},
             {"TamvoMyMapViewController_iPhone", kit::Idiom::Phone},
             {"TamvoMapViewController_iPad", kit::Idiom::Tablet},
             {"TamvoFeeBackViewController_iPhone", kit::Idiom::Phone},
             {"TamvoFeeBackViewController_iPad", kit::Idiom::Tablet}}) {
        // The tablet's show in the more page's pane.
        TamvoTourStops::add(
            idiom == kit::Idiom::Tablet
                ? TamvoTourStop::inPane(name, idiom, true, TamvoTourStop::moreTab, TamvoTourStop::rightPane)
                : TamvoTourStop{name, idiom, true, TamvoTourStop::Show::push});
    }
}

// The more tab, the member hub, settings and the small fixed pages.
void registerMoreTabScreens(kit::ClassRegistry& registry) {
    registry.registerClass<TamvoMoreViewController_iPhone>("TamvoMoreViewController_iPhone");
    registry.registerClass<TamvoMoreViewController_iPad>("TamvoMoreViewController_iPad");
    registry.registerClass<TamvoMyPhoneViewController_iPhone>("TamvoMyPhoneViewController_iPhone");
    registry.registerClass<TamvoMyPhoneViewController_iPad>("TamvoMyPhoneViewController_iPad");
    registry.registerClass<TamvoSystemViewController_iPhone>("TamvoSystemViewController_iPhone");
    registry.registerClass<TamvoSystemViewController_iPad>("TamvoSystemViewController_iPad");
    registry.registerClass<TamvoAboutViewController_iPhone>("TamvoAboutViewController_iPhone");
    registry.registerClass<TamvoAboutViewController_iPad>("TamvoAboutViewController_iPad");
    // TamvoServiceViewController is the phone's service page, registered without an _iPhone
    // suffix.
    registry.registerClass<TamvoServiceViewController>("TamvoServiceViewController");
    registry.registerClass<TamvoServiceViewController_iPad>("TamvoServiceViewController_iPad");
    registry.registerClass<TamvoFunctionViewController_iPhone>("TamvoFunctionViewController_iPhone");
    registry.registerClass<TamvoFunctionViewController_iPad>("TamvoFunctionViewController_iPad");
    registry.registerClass<TamvoRecommendApp_iPad>("TamvoRecommendApp_iPad");
    using Show = TamvoTourStop::Show;
    // On the phone only the more page and the member hub get stops; the system, about, service and
    // function pages are registered without one.
    TamvoTourStops::add({"TamvoMoreViewController_iPhone", kit::Idiom::Phone, true, Show::push});
    // The tablet more page sits in the more tab with no pane argument, unlike the pages shown
    // inside it.
    TamvoTourStops::add(TamvoTourStop::inPane("TamvoMoreViewController_iPad", kit::Idiom::Tablet, true,
                                              TamvoTourStop::moreTab));
    TamvoTourStops::add({"TamvoMyPhoneViewController_iPhone", kit::Idiom::Phone, true, Show::push});
    // Both stops go in the more tab's right pane; the recommend page is the only stop in this file
    // with the flag false.
    for (const auto& [name, loggedIn] :
         {std::pair{"TamvoMyPhoneViewController_iPad", true}, std::pair{"TamvoRecommendApp_iPad", false}})
        TamvoTourStops::add(TamvoTourStop::inPane(name, kit::Idiom::Tablet, loggedIn, TamvoTourStop::moreTab,
                                                  TamvoTourStop::rightPane));
}

}  // namespace

void registerMemberScreens() {
    // Fetched once so both helpers register into the same shared registry, address screens first.
    auto& registry = kit::ClassRegistry::shared();
    registerMemberAddressScreens(registry);
    registerMoreTabScreens(registry);
}
