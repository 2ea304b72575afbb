#include "services/TamvoMemberWatch.h"

#include <algorithm>

#include "kit/NavigationController.h"
#include "kit/ViewController.h"
#include "services/TamvoLoginManager.h"

namespace member_watch {

std::string currentMember() {
    auto login = TamvoLoginManager::shareManager();
    return login->isLogin() ? login->userID() : std::string();
}

bool memberLeft(const base::Notification& notification, std::string& owner) {
    const std::string member = currentMember();
    if (notification.name == "userLogin") {
        const bool someoneElse = !owner.empty() && owner != member;
        owner = member;
        return someoneElse;
    }
    // A logout: whatever the screen holds belonged to the member who left.
    owner.clear();
    return true;
}

bool leave(kit::ViewController& screen, bool animated) {
    // Dismissed from the screen that presented it: asked of the presented
    // screen itself, a dismissal would only take away what it presents.
    const auto dismiss = [animated](kit::ViewController& presented) {
        auto* presenter = presented.presentingViewController();
        // A screen shown inside another one is not what was presented.
        if (!presenter || presented.parentViewController()) return false;
        presenter->dismissViewControllerAnimated(animated);
        return true;
    };
    if (auto* navigation = screen.navigationController()) {
        const auto stack = navigation->viewControllers();
        const auto at = std::find_if(stack.begin(), stack.end(),
                                     [&](const auto& shown) { return shown.get() == &screen; });
        if (at != stack.end() && at != stack.begin()) {
            navigation->popToViewController(std::prev(at)->get(), animated);
            return true;
        }
        // The root of a presented navigation: the navigation goes.
        return at == stack.begin() && dismiss(*navigation);
    }
    return dismiss(screen);
}

}  // namespace member_watch
