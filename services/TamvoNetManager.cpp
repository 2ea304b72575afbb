/*
 * Builds the shop side's network root on the first shareManager call. That call creates the shop
 * HTTP client from the host setting, opens the object store, starts a reachability watch and
 * subscribes to its changes. The instance sits in a function-local static that
 * TamvoSingletonRegistry clears through resetForTesting. The reachability factory sits in a
 * separate static, so it survives those resets. A missing network is reported with an alert at
 * start and each time a change leaves nothing reachable.
 */
#include "services/TamvoNetManager.h"

#include "base/Folders.h"
#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "base/Settings.h"
#include "kit/AlertView.h"
#include "net/HttpClient.h"
#include "net/Reachability.h"
#include "services/TamvoNotiCenter.h"
#include "services/TamvoSingletonRegistry.h"
#include "store/ObjectStore.h"

namespace {

std::shared_ptr<TamvoNetManager>& netManagerInstance() {
    static std::shared_ptr<TamvoNetManager> manager;
    return manager;
}

TamvoNetManager::ReachabilityFactory& reachabilityFactory() {
    static TamvoNetManager::ReachabilityFactory factory;
    return factory;
}

// Registering during static initialisation lets the registry reset this singleton together with
// the others.
[[maybe_unused]] const bool netManagerRegistered =
    TamvoSingletonRegistry::add(&TamvoNetManager::resetForTesting);

// Trailing slashes are stripped so joining with a path that starts with "/" gives one slash: a
// setting "shop//" gives the API base "shop/qelmart/api". An empty setting leaves just the path.
std::string shopHost() {
    std::string host = base::Settings::shared().string(base::setting::kShopHost);
    while (!host.empty() && host.back() == '/') host.pop_back();
    return host;
}

}  // namespace

// initManager runs after make_shared because weak_from_this in registerNotification needs an
// owning shared_ptr to exist; inside the constructor it would be empty.
std::shared_ptr<TamvoNetManager> TamvoNetManager::shareManager() {
    auto& manager = netManagerInstance();
    if (!manager) {
        manager = std::make_shared<TamvoNetManager>(Passkey{});
        manager->initManager();
    }
    return manager;
}

void TamvoNetManager::resetForTesting() {
    netManagerInstance().reset();
}

void TamvoNetManager::setReachabilityFactory(ReachabilityFactory factory) {
    reachabilityFactory() = std::move(factory);
}

std::string TamvoNetManager::shopApiBaseUrl() {
    return shopHost() + kShopApiPath;
}
std::string TamvoNetManager::forumApiBaseUrl() {
    return shopHost() + kForumApiPath;
}
std::string TamvoNetManager::shopImageBaseUrl() {
    return shopHost() + kShopImagePath;
}

store::Model TamvoNetManager::objectModel() {
    using store::AttributeType;
    return store::Model{store::Entity("ShopCart_iPhone", {{"goodId", AttributeType::text},
                                                          {"goodImage", AttributeType::text},
                                                          {"goodInfo", AttributeType::text},
                                                          {"goodNum", AttributeType::integer},
                                                          {"goodPrice", AttributeType::real},
                                                          {"goodTotalPrice", AttributeType::real}})};
}

// Observers are keyed by this pointer, so this drops the reachability observer that
// registerNotification added.
TamvoNetManager::~TamvoNetManager() {
    base::NotificationCenter::defaultCenter().removeObserver(this);
    if (reachability_) reachability_->stopNotifier();
}

void TamvoNetManager::initManager() {
    shopClient_ = std::make_shared<net::HttpClient>(shopApiBaseUrl());
    store_ = getManagedObjectStore();

    auto& factory = reachabilityFactory();
    // A test factory, when set, replaces the interface watch. The notifier starts before the first
    // status check, which alerts only when neither Wi-Fi nor any connection is reachable.
    reachability_ = factory ? factory() : net::Reachability::forInterfaces();
    reachability_->startNotifier();
    if (!isEnableWifi() && !isEnable3G()) showNetUnreachableStatus();

    registerNotification();
}

std::shared_ptr<store::ObjectStore> TamvoNetManager::getManagedObjectStore() const {
    return store::ObjectStore::shared(base::documentsDir() / kStoreFileName, objectModel());
}

// Both checks read false while no reachability object exists.
bool TamvoNetManager::isEnableWifi() const {
    return reachability_ && reachability_->isReachableViaWiFi();
}

bool TamvoNetManager::isEnable3G() const {
    return reachability_ && reachability_->isReachable();
}

void TamvoNetManager::showNetUnreachableStatus() {
    std::make_shared<kit::AlertView>(std::nullopt, kNetUnreachableMessage,
                                     std::weak_ptr<kit::AlertViewDelegate>(), "确定")
        ->show();
}

void TamvoNetManager::registerNotification() {
    std::weak_ptr<TamvoNetManager> weak = weak_from_this();
    // The callback captures only a weak pointer, so the registration does not keep the manager
    // alive, and a call after its destruction does nothing.
    base::NotificationCenter::defaultCenter().addObserver(
        this, net::kNetworkReachabilityChangedNotification,
        [weak](const base::Notification&) {
            if (auto self = weak.lock()) self->networkReachabilityStatusChanged();
        },
        reachability_.get());
    // Loads the status-code table now, so a missing table shows at start.
    TamvoNotiCenter::shareCenter();
}

void TamvoNetManager::networkReachabilityStatusChanged() {
    // Only the loss is reported; a returning network says nothing.
    if (!reachability_->isReachable()) showNetUnreachableStatus();
}
