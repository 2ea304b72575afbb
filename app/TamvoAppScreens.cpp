#include "app/TamvoAppScreens.h"

#include <utility>
#include <vector>

#include "app/TamvoComingSoonViewController.h"
#include "app/TamvoMainViewController_iPad.h"
#include "app/TamvoMainViewController_iPhone.h"
#include "app/TamvoTabTable.h"
#include "base/Log.h"
#include "kit/ClassRegistry.h"

namespace app_screens {

const char* loginScreen(kit::Idiom idiom) {
    return idiom == kit::Idiom::Tablet ? "TamvoLoginViewController_iPad" : "TamvoLoginViewController_iPhone";
}

const char* orderPayScreen(kit::Idiom idiom) {
    return idiom == kit::Idiom::Tablet ? "TamvoOrderPayViewController_iPad"
                                       : "TamvoOrderPayViewController_iPhone";
}

std::shared_ptr<kit::ViewController> create(const std::string& className, const std::string& fallbackTitle) {
    auto& registry = kit::ClassRegistry::shared();
    if (registry.isRegistered(className)) {
        if (auto screen = registry.create(className)) return screen;
    }
    base::log("no screen class {}; showing a placeholder", className);
    return std::make_shared<TamvoComingSoonViewController>(fallbackTitle);
}

}  // namespace app_screens

void registerAppScreens() {
    // Each screen library's own register function is called here, before the
    // placeholders, as the library comes into the program.
    auto& registry = kit::ClassRegistry::shared();
    registry.registerClass<TamvoMainViewController_iPhone>(app_screens::kPhoneRoot);
    registry.registerClass<TamvoMainViewController_iPad>(app_screens::kTabletRoot);

    std::vector<std::pair<std::string, std::string>> shellScreens;
    for (const auto& tab : TamvoTabTable::tabs()) {
        shellScreens.emplace_back(tab.phoneClass, tab.title);
        shellScreens.emplace_back(tab.tabletClass, tab.title);
    }
    for (auto idiom : {kit::Idiom::Phone, kit::Idiom::Tablet}) {
        shellScreens.emplace_back(app_screens::loginScreen(idiom), app_screens::kLoginTitle);
        shellScreens.emplace_back(app_screens::orderPayScreen(idiom), app_screens::kOrderPayTitle);
    }
    for (auto& [name, title] : shellScreens) {
        if (registry.isRegistered(name)) continue;
        registry.registerClass(name,
                               [title] { return std::make_shared<TamvoComingSoonViewController>(title); });
    }
}
