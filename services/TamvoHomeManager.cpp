#include "services/TamvoHomeManager.h"

#include "base/Json.h"
#include "net/Error.h"
#include "services/ReplyFiles.h"
#include "services/ServiceRequest.h"
#include "services/TamvoCommon.h"
#include "services/TamvoNetManager.h"
#include "services/TamvoNotiCenter.h"
#include "services/TamvoSingletonRegistry.h"
#include "ui/ProgressHUD.h"

namespace {

std::shared_ptr<TamvoHomeManager>& homeManagerInstance() {
    static std::shared_ptr<TamvoHomeManager> manager;
    return manager;
}

[[maybe_unused]] const bool homeManagerRegistered =
    TamvoSingletonRegistry::add(&TamvoHomeManager::resetForTesting);

using service_roads::call;
using service_roads::showStatusMessage;
using service_roads::showTransportError;

std::optional<std::filesystem::path> homeDataFile() {
    return TamvoCommon::getCacheFilePath("", TamvoHomeManager::kHomeDataFileName);
}

void storeHomeFeed(const nlohmann::json& reply) {
    if (auto file = homeDataFile()) ReplyFiles::write(reply, *file, ReplyFiles::Format::propertyList);
}

std::optional<nlohmann::json> storedHomeFeed() {
    auto file = homeDataFile();
    if (!file) return std::nullopt;
    auto value = ReplyFiles::read(*file, ReplyFiles::Format::propertyList);
    if (!value || !value->is_object()) return std::nullopt;
    return value;
}

// The member asked to sign in and hears why it did not happen (a lost
// login was told by the session's end).
void refuseSignIn(int status) {
    if (TamvoNotiCenter::shareCenter()->messageForStatusCode(status))
        showStatusMessage(status);
    else
        ProgressHUD::stopWithError(TamvoHomeManager::kSignInFailedText);
}

}  // namespace

std::shared_ptr<TamvoHomeManager> TamvoHomeManager::shareManager() {
    auto& manager = homeManagerInstance();
    if (!manager) manager = std::make_shared<TamvoHomeManager>(Passkey{});
    return manager;
}

void TamvoHomeManager::resetForTesting() {
    homeManagerInstance().reset();
}

void TamvoHomeManager::request(Road road, ServiceRequest::Verb verb, const std::string& path,
                               const net::Params& params, Finish finish, Error error) {
    // The client is asked for at each request, as the network root may be new.
    auto client = TamvoNetManager::shareManager()->shopClient();
    ServiceRequest::send(
        *client, verb, path, params,
        [road, finish = std::move(finish), error = std::move(error)](const ServiceRequest::Answer& a) {
            if (a.failed()) {
                call(error, a.request, a.error);
                showTransportError(*a.error);
                if (road == Road::homeFeed) {
                    if (auto stored = storedHomeFeed()) call(finish, *stored);
                }
                return;
            }
            bool accepted =
                a.decoded() && (a.status == 200 || (road == Road::signIn && a.status == kAlreadySignedIn));
            if (!accepted) {
                // A refusal, or a body that is not a reply, still ends the screen's wait;
                // a session's end was told already.
                if (!a.sessionEnded) {
                    if (road == Road::signIn)
                        refuseSignIn(a.status);
                    else
                        showStatusMessage(a.status);
                }
                return call(error, nullptr, nullptr);
            }
            if (road == Road::homeFeed) storeHomeFeed(*a.reply);
            call(finish, *a.reply);
        });
}

void TamvoHomeManager::submitDeviceToken(const net::Params& params, Finish finish, Error error) {
    request(Road::plain, ServiceRequest::Verb::get, "remote_notification!save.action", params,
            std::move(finish), std::move(error));
}

void TamvoHomeManager::getHomeFocusInfoFinish(Finish finish, Error error) {
    request(Road::homeFeed, ServiceRequest::Verb::get, "mobie_manager!list.action", {}, std::move(finish),
            std::move(error));
}

void TamvoHomeManager::getHDGoodsListWithActivityPara(const net::Params& params, Finish finish, Error error) {
    request(Road::plain, ServiceRequest::Verb::post, "mobie_manager!twoList.action", params,
            std::move(finish), std::move(error));
}

void TamvoHomeManager::getCXGoodsListWithActivityPara(const net::Params& params, Finish finish, Error error) {
    request(Road::plain, ServiceRequest::Verb::post, "mobie_manager!twoList.action", params,
            std::move(finish), std::move(error));
}

void TamvoHomeManager::getSignEveryDayInfo(Finish finish, Error error) {
    request(Road::signIn, ServiceRequest::Verb::get, "registr.action", {}, std::move(finish),
            std::move(error));
}
