#include "services/TamvoSessionEnd.h"

#include <string>

#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "services/ServiceRequest.h"
#include "services/TamvoLoginManager.h"
#include "services/TamvoSingletonRegistry.h"

namespace {

std::shared_ptr<TamvoSessionEnd>& sessionEndInstance() {
    static std::shared_ptr<TamvoSessionEnd> instance;
    return instance;
}

[[maybe_unused]] const bool sessionEndRegistered =
    TamvoSingletonRegistry::add(&TamvoSessionEnd::resetForTesting);

}  // namespace

std::shared_ptr<TamvoSessionEnd> TamvoSessionEnd::shared() {
    auto& instance = sessionEndInstance();
    if (!instance) instance = std::make_shared<TamvoSessionEnd>(Passkey{});
    return instance;
}

void TamvoSessionEnd::resetForTesting() {
    sessionEndInstance().reset();
}

TamvoSessionEnd::Sender TamvoSessionEnd::sender() {
    auto login = TamvoLoginManager::shareManager();
    return {login->isLogin(), login->term()};
}

bool TamvoSessionEnd::endedBy(int status, const Sender& sender) {
    if (status != kNotLoggedInStatus || !sender.loggedIn) return false;
    auto login = TamvoLoginManager::shareManager();
    // Only the first answer finds its login still in force, so the end is told once.
    if (login->isLogin() && login->term() == sender.term) end();
    return true;
}

bool TamvoSessionEnd::isOver(const Sender& sender) {
    return sender.loggedIn && TamvoLoginManager::shareManager()->term() != sender.term;
}

void TamvoSessionEnd::end() {
    auto login = TamvoLoginManager::shareManager();
    if (!login->isLogin()) return;
    base::log("The server no longer knows the member: the login ends");
    // Cleared before anyone hears of it: a screen that asks the server again
    // on the logout must find no member, or its own 401 brings a second alert.
    login->clearMember();
    auto& center = base::NotificationCenter::defaultCenter();
    center.post("orderNumChange", 0);
    center.post("userLogout");
    auto alert = std::make_shared<kit::AlertView>(std::string(service_roads::kPromptTitle),
                                                  std::string(kMessage), shared(), "确定");
    alert->setTag(kAlertTag);
    alert->show();
}

void TamvoSessionEnd::clickedButtonAtIndex(kit::AlertView& alertView, int) {
    if (alertView.tag() == kAlertTag) base::NotificationCenter::defaultCenter().post("pushToLogin");
}
