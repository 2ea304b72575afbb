#include "services/TamvoFriendManager.h"

#include "base/Json.h"
#include "net/Error.h"
#include "net/HttpClient.h"
#include "services/TamvoNetManager.h"
#include "services/TamvoSingletonRegistry.h"

namespace {

std::shared_ptr<TamvoFriendManager>& friendManagerInstance() {
    static std::shared_ptr<TamvoFriendManager> manager;
    return manager;
}

[[maybe_unused]] const bool friendManagerRegistered =
    TamvoSingletonRegistry::add(&TamvoFriendManager::resetForTesting);

using service_roads::call;
using service_roads::fail;

}  // namespace

TamvoFriendManager::TamvoFriendManager(Passkey)
    : client_(std::make_shared<net::HttpClient>(TamvoNetManager::forumApiBaseUrl())) {}

std::shared_ptr<TamvoFriendManager> TamvoFriendManager::shareManager() {
    auto& manager = friendManagerInstance();
    if (!manager) manager = std::make_shared<TamvoFriendManager>(Passkey{});
    return manager;
}

void TamvoFriendManager::resetForTesting() {
    friendManagerInstance().reset();
}

// ---- Requests ----------------------------------------------------------------

void TamvoFriendManager::sendFinished(Verb verb, const std::string& path, const net::Params& params,
                                      Finished finished, Error error) {
    ServiceRequest::send(*client_, verb, path, params,
                         [finished = std::move(finished), error = std::move(error)](const Answer& a) {
                             if (a.failed()) {
                                 call(error, a.request, a.error);
                                 return service_roads::showTransportError(*a.error);
                             }
                             call(finished, a.reply);
                             // Only a status the reply carries is shown; a missing one shows
                             // nothing, and a session's end was told already.
                             if (a.decoded() && base::json::has(*a.reply, "ResultStatus") &&
                                 a.status != 200 && !a.sessionEnded) {
                                 service_roads::showStatusMessage(a.status);
                             }
                         });
}

// ---- Lists ---------------------------------------------------------------------

void TamvoFriendManager::getFriendList(const net::Params& params, Finished finished, Error error) {
    sendFinished(Verb::get, "listFrind.action", params, std::move(finished), std::move(error));
}

void TamvoFriendManager::getMineCollectList(const net::Params& params, Finished finished, Error error) {
    sendFinished(Verb::get, "collList.action", params, std::move(finished), std::move(error));
}

void TamvoFriendManager::getMyPostList(const net::Params& params, Finished finished, Error error) {
    sendFinished(Verb::get, "myTopic.action", params, std::move(finished), std::move(error));
}

void TamvoFriendManager::getMyReplyList(const net::Params& params, Finished finished, Error error) {
    sendFinished(Verb::get, "myReplyTopic.action", params, std::move(finished), std::move(error));
}

// ---- Single actions ---------------------------------------------------------------

void TamvoFriendManager::addGroupWithGroupName(const std::string& groupName, Finished finished, Error error) {
    sendFinished(Verb::post, "addFrindGroup.action", net::Params{}.add("groupName", groupName),
                 std::move(finished), std::move(error));
}

void TamvoFriendManager::deleteGroupWithGroupId(std::int64_t groupId, Finished finished, Error error) {
    sendFinished(Verb::get, "delFrindGroup.action", net::Params{}.add("groupid", groupId),
                 std::move(finished), std::move(error));
}

void TamvoFriendManager::modifyGroupNameWithGroupId(std::int64_t groupId, const std::string& groupName,
                                                    Finished finished, Error error) {
    sendFinished(Verb::post, "modFrindGroup.action",
                 net::Params{}.add("groupid", groupId).add("groupname", groupName), std::move(finished),
                 std::move(error));
}

void TamvoFriendManager::deleFriendWithFriendId(std::int64_t friendId, Finished finished, Error error) {
    sendFinished(Verb::get, "delFrind.action", net::Params{}.add("frindid", friendId), std::move(finished),
                 std::move(error));
}

void TamvoFriendManager::getUnVerifyFriendList(const net::Params& params, Finished finished, Error error) {
    sendFinished(Verb::get, "listApplyFrind.action", params, std::move(finished), std::move(error));
}

void TamvoFriendManager::rejectAddFriend(const net::Params& params, Finished finished, Error error) {
    sendFinished(Verb::get, "refuseFrind.action", params, std::move(finished), std::move(error));
}

void TamvoFriendManager::acceptAddFriend(const net::Params& params, Finished finished, Error error) {
    sendFinished(Verb::get, "acceptFrind.action", params, std::move(finished), std::move(error));
}

void TamvoFriendManager::sendMsgToFriendWith(const net::Params& params, Finished finished, Error error) {
    sendFinished(Verb::post, "sendSms.action", params, std::move(finished), std::move(error));
}

void TamvoFriendManager::applyFriend(const net::Params& params, Finished finished, Error error) {
    sendFinished(Verb::get, "applyFrind.action", params, std::move(finished), std::move(error));
}

// ---- Group move -------------------------------------------------------------------

void TamvoFriendManager::moveFriendGroup(const net::Params& params, Complete complete, Failure fail) {
    ServiceRequest::send(*client_, Verb::post, "moveFrind.action", params,
                         [complete = std::move(complete), fail = std::move(fail)](const Answer& a) {
                             if (a.failed() || a.sessionEnded) return ::fail(fail);
                             if (a.status == 200) return call(complete, *a.reply);
                             service_roads::showStatusAlert(a.status);
                             // A refused move still ends the caller's wait.
                             ::fail(fail);
                         });
}
