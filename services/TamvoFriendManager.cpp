#include "services/TamvoFriendManager.h"

#include "base/Json.h"
#include "net/HttpClient.h"
#include "services/TamvoNetManager.h"
#include "services/TamvoNotiCenter.h"
#include "services/TamvoSingletonRegistry.h"
#include "ui/ProgressHUD.h"

namespace {

std::shared_ptr<TamvoFriendManager>& instance() {
    static std::shared_ptr<TamvoFriendManager> manager;
    return manager;
}

[[maybe_unused]] const bool registered = TamvoSingletonRegistry::add(&TamvoFriendManager::resetForTesting);

template <class Block, class... Args>
void call(const Block& block, Args&&... args) {
    if (block) block(std::forward<Args>(args)...);
}

}  // namespace

TamvoFriendManager::TamvoFriendManager(Passkey)
    : client_(std::make_shared<net::HttpClient>(TamvoNetManager::forumApiBaseUrl())) {}

std::shared_ptr<TamvoFriendManager> TamvoFriendManager::shareManager() {
    auto& manager = instance();
    if (!manager) manager = std::make_shared<TamvoFriendManager>(Passkey{});
    return manager;
}

void TamvoFriendManager::resetForTesting() {
    instance().reset();
}

// ---- Requests ----------------------------------------------------------------

std::shared_ptr<net::Request> TamvoFriendManager::makeRequest(Verb verb, const std::string& path,
                                                              const net::Params& params) const {
    return std::make_shared<net::Request>(verb == Verb::get ? client_->getRequest(path, params)
                                                            : client_->postRequest(path, params));
}

void TamvoFriendManager::sendFinished(Verb verb, const std::string& path, const net::Params& params,
                                      Body body, Finished finished, Error error) {
    auto request = makeRequest(verb, path, params);
    client_->send(*request, [request, body, finished = std::move(finished),
                             error = std::move(error)](const net::Response& response) {
        if (!response.hasReply()) {
            call(error, request.get(), &*response.error);
            ProgressHUD::stopWithError(response.error->localizedDescription);
            return;
        }
        auto reply = base::json::parse(response.body);
        if (!reply && body == Body::listReply) return;
        call(finished, reply ? &*reply : nullptr);
        // Only a status the reply carries is shown; a missing one shows nothing.
        if (reply && base::json::has(*reply, "ResultStatus")) {
            int status = base::json::intValue(*reply, "ResultStatus");
            if (status != 200) TamvoNotiCenter::shareCenter()->showAlertWithStatusCode(status, false);
        }
    });
}

// ---- Lists ---------------------------------------------------------------------

void TamvoFriendManager::getFriendList(const net::Params& params, Finished finished, Error error) {
    sendFinished(Verb::get, "listFrind.action", params, Body::listReply, std::move(finished),
                 std::move(error));
}

void TamvoFriendManager::getMineCollectList(const net::Params& params, Finished finished, Error error) {
    sendFinished(Verb::get, "collList.action", params, Body::listReply, std::move(finished),
                 std::move(error));
}

void TamvoFriendManager::getMyPostList(const net::Params& params, Finished finished, Error error) {
    sendFinished(Verb::get, "myTopic.action", params, Body::listReply, std::move(finished), std::move(error));
}

void TamvoFriendManager::getMyReplyList(const net::Params& params, Finished finished, Error error) {
    sendFinished(Verb::get, "myReplyTopic.action", params, Body::listReply, std::move(finished),
                 std::move(error));
}

// ---- Single actions ---------------------------------------------------------------

void TamvoFriendManager::addGroupWithGroupName(const std::string& groupName, Finished finished, Error error) {
    sendFinished(Verb::post, "addFrindGroup.action", net::Params{}.add("groupName", groupName),
                 Body::actionReply, std::move(finished), std::move(error));
}

void TamvoFriendManager::deleteGroupWithGroupId(std::int64_t groupId, Finished finished, Error error) {
    sendFinished(Verb::get, "delFrindGroup.action", net::Params{}.add("groupid", groupId), Body::actionReply,
                 std::move(finished), std::move(error));
}

void TamvoFriendManager::modifyGroupNameWithGroupId(std::int64_t groupId, const std::string& groupName,
                                                    Finished finished, Error error) {
    sendFinished(Verb::post, "modFrindGroup.action",
                 net::Params{}.add("groupid", groupId).add("groupname", groupName), Body::actionReply,
                 std::move(finished), std::move(error));
}

void TamvoFriendManager::deleFriendWithFriendId(std::int64_t friendId, Finished finished, Error error) {
    sendFinished(Verb::get, "delFrind.action", net::Params{}.add("frindid", friendId), Body::actionReply,
                 std::move(finished), std::move(error));
}

void TamvoFriendManager::getUnVerifyFriendList(const net::Params& params, Finished finished, Error error) {
    sendFinished(Verb::get, "listApplyFrind.action", params, Body::actionReply, std::move(finished),
                 std::move(error));
}

void TamvoFriendManager::rejectAddFriend(const net::Params& params, Finished finished, Error error) {
    sendFinished(Verb::get, "refuseFrind.action", params, Body::actionReply, std::move(finished),
                 std::move(error));
}

void TamvoFriendManager::acceptAddFriend(const net::Params& params, Finished finished, Error error) {
    sendFinished(Verb::get, "acceptFrind.action", params, Body::actionReply, std::move(finished),
                 std::move(error));
}

void TamvoFriendManager::sendMsgToFriendWith(const net::Params& params, Finished finished, Error error) {
    sendFinished(Verb::post, "sendSms.action", params, Body::actionReply, std::move(finished),
                 std::move(error));
}

void TamvoFriendManager::applyFriend(const net::Params& params, Finished finished, Error error) {
    sendFinished(Verb::get, "applyFrind.action", params, Body::actionReply, std::move(finished),
                 std::move(error));
}

// ---- Group move -------------------------------------------------------------------

void TamvoFriendManager::moveFriendGroup(const net::Params& params, Complete complete, Failure fail) {
    auto request = makeRequest(Verb::post, "moveFrind.action", params);
    client_->send(*request,
                  [complete = std::move(complete), fail = std::move(fail)](const net::Response& response) {
                      if (!response.hasReply()) return call(fail, nullptr, nullptr);
                      auto reply = base::json::parse(response.body);
                      bool isObject = reply && reply->is_object();
                      int status = isObject ? base::json::intValue(*reply, "ResultStatus") : 0;
                      if (status == 200) return call(complete, *reply);
                      TamvoNotiCenter::shareCenter()->showAlertWithStatusCode(status, true);
                      // A refused move still ends the caller's wait.
                      call(fail, nullptr, nullptr);
                  });
}
