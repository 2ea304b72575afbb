#include "services/TamvoLoginManager.h"

#include "net/CookieJar.h"
#include "services/TamvoServerBack.h"
#include "services/TamvoSingletonRegistry.h"

namespace {

std::shared_ptr<TamvoLoginManager>& loginManagerInstance() {
    static std::shared_ptr<TamvoLoginManager> manager;
    return manager;
}

const bool loginManagerRegistered = TamvoSingletonRegistry::add(&TamvoLoginManager::resetForTesting);

}  // namespace

std::shared_ptr<TamvoLoginManager> TamvoLoginManager::shareManager() {
    auto& manager = loginManagerInstance();
    if (!manager) manager = std::make_shared<TamvoLoginManager>();
    return manager;
}

void TamvoLoginManager::resetForTesting() {
    loginManagerInstance().reset();
}

void TamvoLoginManager::clearMember() {
    setIsLogin(false);
    isAdmin_ = false;
    userID_.clear();
    loginName_.clear();
    bbsId_ = 0;
    userNickName_.clear();
    imagePath_.clear();
    sexString_.clear();
    signString_.clear();
    addressString_.clear();
    emailString_.clear();
    credits_.clear();
    credits1_.clear();
    profileFetch_ = Fetch::none;
    pointsFetch_ = Fetch::none;
    // Nobody's data waits for the server any more.
    TamvoServerBack::forget(this);
    // A server that keeps the session alive would still know the next
    // request as this member's.
    net::CookieJar::shared().removeCookies(kSessionCookie);
}
