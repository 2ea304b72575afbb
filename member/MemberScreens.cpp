#include "member/MemberScreens.h"

#include "kit/ClassRegistry.h"
#include "member/TamvoAddressScreens_Twins.h"
#include "member/TamvoFeedbackScreens.h"
#include "member/TamvoStoreMap_Twins.h"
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
    registry.registerClass<TamvoFeeViewController>("TamvoFeeViewController");

    for (const auto& [name, idiom] : std::initializer_list<std::pair<const char*, kit::Idiom>>{
             {"TamvoAddressViewController_iPhone", kit::Idiom::Phone},
             {"TamvoAddressViewController_iPad", kit::Idiom::Tablet},
             {"TamvoMyMapViewController_iPhone", kit::Idiom::Phone},
             {"TamvoMapViewController_iPad", kit::Idiom::Tablet},
             {"TamvoFeeBackViewController_iPhone", kit::Idiom::Phone},
             {"TamvoFeeBackViewController_iPad", kit::Idiom::Tablet}})
        TamvoTourStops::add({name, idiom, true, TamvoTourStop::Show::push});
}

}  // namespace

void registerMemberScreens() {
    auto& registry = kit::ClassRegistry::shared();
    registerMemberAddressScreens(registry);
}
