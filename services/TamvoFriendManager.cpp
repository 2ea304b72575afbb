/*
 * Sends the forum server's friend, group, collection-list and own-post requests through one lazily
 * created instance whose own HTTP client points at the forum API base URL. Plain lists go through
 * sendFinished, which hands Finished the reply and then shows any refusal in the HUD. Changes go
 * through sendChange or, for a group move, straight to the shared TamvoUnsettledSends ledger. Each
 * change carries a trace keyed by its path and parameters, and all but the friend message carry a
 * look-up that reads a list afterwards, so a change whose answer never came is settled by what
 * that list shows. Look-ups hold the manager weakly and report unknown once it is gone.
 */
#include "services/TamvoFriendManager.h"

#include "base/Json.h"
#include "base/Text.h"
#include "net/Error.h"
#include "net/HttpClient.h"
#include "services/TamvoNetManager.h"
#include "services/TamvoSingletonRegistry.h"
#include "ui/ProgressHUD.h"

namespace {

std::shared_ptr<TamvoFriendManager>& friendManagerInstance() {
    // Holds the single instance: empty until shareManager first runs, and empty again after
    // resetForTesting.
    static std::shared_ptr<TamvoFriendManager> manager;
    return manager;
}

// Registered during static initialisation, so the registry can reset this singleton even if the
// manager was never created.
[[maybe_unused]] const bool friendManagerRegistered =
    TamvoSingletonRegistry::add(&TamvoFriendManager::resetForTesting);

using service_roads::call;
using service_roads::fail;
namespace js = base::json;

// What a change found carried out hands its Finished block.
const nlohmann::json& acceptedReply() {
    // Built once and returned by reference, so the address sendChange hands to Finished stays
    // valid after the call.
    static const nlohmann::json reply = {{"ResultStatus", 200}};
    return reply;
}

// A refused change or list: the server's words, else the table's message,
// in the HUD. Only a status the reply carries is shown; a session's end was
// told already.
void tellRefusal(const ServiceRequest::Answer& a) {
    // Nothing is shown for an undecoded body, a reply without ResultStatus, a 200 or an ended
    // session. Example: {"ResultStatus": 999} with no server words shows the table's message for
    // 999.
    if (!a.decoded() || !js::has(*a.reply, "ResultStatus") || a.status == 200 || a.sessionEnded) return;
    if (auto words = service_roads::serverWords(a)) return ProgressHUD::stopWithError(*words);
    service_roads::showStatusMessage(a.status);
}

bool isGroupNamed(const nlohmann::json& group, const std::string& name) {
    // Both sides are trimmed, so a group stored as " Family " counts as named "Family" when an add
    // or rename is looked up.
    return base::text::trim(js::stringValue(group, "groupname")) == base::text::trim(name);
}

const nlohmann::json* groupWithId(const nlohmann::json& groups, std::int64_t groupId) {
    // Returns a pointer into `groups`, valid only while that reply lives; nullptr when no group
    // has the id.
    for (const auto& group : groups)
        if (js::int64Value(group, "groupid") == groupId) return &group;
    return nullptr;
}

bool holdsPerson(const nlohmann::json& people, std::int64_t personId) {
    for (const auto& person : people)
        if (js::int64Value(person, "frienduserid") == personId) return true;
    return false;
}

bool isFriend(const nlohmann::json& groups, std::int64_t friendId) {
    // A person counts as a friend when the friendList of any group holds them, whichever group it
    // is.
    for (const auto& group : groups)
        if (holdsPerson(js::arrayValue(group, "friendList"), friendId)) return true;
    return false;
}

std::int64_t idIn(const net::Params& params, std::string_view key) {
    // Base 10 with no error check: a missing or non-numeric value becomes 0.
    return std::strtoll(params.value(key).c_str(), nullptr, 10);
}

}  // namespace

TamvoFriendManager::TamvoFriendManager(Passkey)
    : client_(std::make_shared<net::HttpClient>(TamvoNetManager::forumApiBaseUrl())) {}

std::shared_ptr<TamvoFriendManager> TamvoFriendManager::shareManager() {
    auto& manager = friendManagerInstance();
    // Passkey keeps construction to this function while make_shared can still reach the public
    // constructor.
    if (!manager) manager = std::make_shared<TamvoFriendManager>(Passkey{});
    return manager;
}

void TamvoFriendManager::resetForTesting() {
    friendManagerInstance().reset();
}

// ---- Requests ----------------------------------------------------------------

void TamvoFriendManager::sendFinished(Verb verb, const std::string& path, const net::Params& params,
                                      Finished finished, Error error) {
    // Lists go straight to the client: no ledger entry and no look-up.
    ServiceRequest::send(*client_, verb, path, params,
                         [finished = std::move(finished), error = std::move(error)](const Answer& a) {
                             if (a.failed()) {
                                 // The caller's error runs before the transport error is shown.
                                 call(error, a.request, a.error);
                                 return service_roads::showTransportError(*a.error);
                             }
                             // Finished gets every reply that arrived, refusals included, and runs
                             // before tellRefusal puts any message in the HUD.
                             call(finished, a.reply);
                             tellRefusal(a);
                         });
}

void TamvoFriendManager::sendChange(Verb verb, const std::string& path, const net::Params& params,
                                    const char* deed, LookUp lookUp, Finished finished, Error error) {
    // Keyed by path and parameters, so a repeat with equal parameters meets the same ledger entry.
    // The last closure runs when a look-up finds the change carried out, handing Finished
    // acceptedReply in place of a server reply.
    const TamvoUnsettledSends::Trace trace{TamvoUnsettledSends::keyOf(path, params.items()), deed,
                                           std::move(lookUp),
                                           [finished] { call(finished, &acceptedReply()); }};
    // A strong reference keeps the manager alive for as long as the ledger holds the send.
    auto self = shared_from_this();
    TamvoUnsettledSends::shared().sendOnce(
        trace,
        [self, verb, path, params](ServiceRequest::Handler handler) {
            ServiceRequest::send(*self->client_, verb, path, params, std::move(handler));
        },
        [finished, error](const Answer& a) {
            // No answer: the tap's wait says what it means for this change.
            if (a.failed()) return call(error, a.request, a.error);
            // Unlike sendFinished, no transport error is shown when nothing came back.
            call(finished, a.reply);
            tellRefusal(a);
        },
        TamvoUnsettledSends::failing(error));
}

TamvoFriendManager::LookUp TamvoFriendManager::lookUpIn(const char* path, Found found) {
    // Held weakly so a waiting look-up does not keep a reset manager alive; a gone manager yields
    // unknown.
    std::weak_ptr<TamvoFriendManager> weak = shared_from_this();
    return [weak, path, found = std::move(found)](TamvoUnsettledSends::LookedUp lookedUp) {
        auto self = weak.lock();
        if (!self) return lookedUp(TamvoUnsettledSends::Outcome::unknown);
        ServiceRequest::send(*self->client_, Verb::get, path, {}, [found, lookedUp](const Answer& a) {
            // A failure, an ended session or any non-200 leaves the outcome unknown, not decided
            // either way.
            if (a.failed() || a.sessionEnded || a.status != 200)
                return lookedUp(TamvoUnsettledSends::Outcome::unknown, a.error);
            // The request carries no parameters; only the reply's "list" is handed to `found`.
            lookedUp(found(js::arrayValue(*a.reply, "list")) ? TamvoUnsettledSends::Outcome::carriedOut
                                                             : TamvoUnsettledSends::Outcome::notCarriedOut);
        });
    };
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
// Each is looked up in the list it changes when its answer did not come in time.

void TamvoFriendManager::addGroupWithGroupName(const std::string& groupName, Finished finished, Error error) {
    // Carried out when any group's trimmed name equals groupName.
    auto added = lookUpIn("listFrind.action", [groupName](const nlohmann::json& groups) {
        for (const auto& group : groups)
            if (isGroupNamed(group, groupName)) return true;
        return false;
    });
    sendChange(Verb::post, "addFrindGroup.action", net::Params{}.add("groupName", groupName), kAddGroupDeed,
               std::move(added), std::move(finished), std::move(error));
}

void TamvoFriendManager::deleteGroupWithGroupId(std::int64_t groupId, Finished finished, Error error) {
    // Carried out once no group bears the id.
    auto gone = lookUpIn("listFrind.action",
                         [groupId](const nlohmann::json& groups) { return !groupWithId(groups, groupId); });
    sendChange(Verb::get, "delFrindGroup.action", net::Params{}.add("groupid", groupId), kDeleteGroupDeed,
               std::move(gone), std::move(finished), std::move(error));
}

void TamvoFriendManager::modifyGroupNameWithGroupId(std::int64_t groupId, const std::string& groupName,
                                                    Finished finished, Error error) {
    // Needs both: the group still exists and now bears the new name.
    auto renamed = lookUpIn("listFrind.action", [groupId, groupName](const nlohmann::json& groups) {
        const auto* group = groupWithId(groups, groupId);
        return group && isGroupNamed(*group, groupName);
    });
    sendChange(Verb::post, "modFrindGroup.action",
               net::Params{}.add("groupid", groupId).add("groupname", groupName), kRenameGroupDeed,
               std::move(renamed), std::move(finished), std::move(error));
}

void TamvoFriendManager::deleFriendWithFriendId(std::int64_t friendId, Finished finished, Error error) {
    // Carried out only when no group's friendList holds the id.
    auto gone = lookUpIn("listFrind.action",
                         [friendId](const nlohmann::json& groups) { return !isFriend(groups, friendId); });
    sendChange(Verb::get, "delFrind.action", net::Params{}.add("frindid", friendId), kDeleteFriendDeed,
               std::move(gone), std::move(finished), std::move(error));
}

void TamvoFriendManager::getUnVerifyFriendList(const net::Params& params, Finished finished, Error error) {
    sendFinished(Verb::get, "listApplyFrind.action", params, std::move(finished), std::move(error));
}

void TamvoFriendManager::rejectAddFriend(const net::Params& params, Finished finished, Error error) {
    auto gone =
        lookUpIn("listApplyFrind.action", [requester = idIn(params, "frindid")](const auto& requests) {
            return !holdsPerson(requests, requester);
        });
    sendChange(Verb::get, "refuseFrind.action", params, kRefuseDeed, std::move(gone), std::move(finished),
               std::move(error));
}

void TamvoFriendManager::acceptAddFriend(const net::Params& params, Finished finished, Error error) {
    // Carried out when any group now holds the requester.
    auto befriended = lookUpIn("listFrind.action", [requester = idIn(params, "frindid")](const auto& groups) {
        return isFriend(groups, requester);
    });
    sendChange(Verb::get, "acceptFrind.action", params, kAcceptDeed, std::move(befriended),
               std::move(finished), std::move(error));
}

void TamvoFriendManager::sendMsgToFriendWith(const net::Params& params, Finished finished, Error error) {
    constexpr const char* kPath = "sendSms.action";
    // It may have arrived: the same words are not sent a second time.
    if (TamvoUnsettledSends::shared().isUnsettled(TamvoUnsettledSends::keyOf(kPath, params.items()))) {
        service_roads::showPrompt(kMaybeDelivered);
        return call(error, nullptr, nullptr);
    }
    // No look-up: nothing read here tells whether a message arrived.
    sendChange(Verb::post, kPath, params, kMessageDeed, nullptr, std::move(finished), std::move(error));
}

void TamvoFriendManager::applyFriend(const net::Params& params, Finished finished, Error error) {
    // Asked twice, the server refuses the second ("已经申请或已是好友"): nothing to look up.
    ServiceRequest::send(*client_, Verb::get, "applyFrind.action", params,
                         [finished = std::move(finished), error = std::move(error)](const Answer& a) {
                             if (a.failed()) return call(error, a.request, a.error);
                             call(finished, a.reply);
                             tellRefusal(a);
                         });
}

// ---- Group move -------------------------------------------------------------------

void TamvoFriendManager::moveFriendGroup(const net::Params& params, Complete complete, Failure fail) {
    constexpr const char* kPath = "moveFrind.action";
    auto moved =
        lookUpIn("listFrind.action", [friendId = idIn(params, "friendId"),
                                      groupId = idIn(params, "groupId")](const nlohmann::json& groups) {
            const auto* group = groupWithId(groups, groupId);
            return group && holdsPerson(js::arrayValue(*group, "friendList"), friendId);
        });
    const TamvoUnsettledSends::Trace trace{TamvoUnsettledSends::keyOf(kPath, params.items()), kMoveFriendDeed,
                                           std::move(moved), [complete] { call(complete, acceptedReply()); }};
    auto self = shared_from_this();
    TamvoUnsettledSends::shared().sendOnce(
        trace,
        [self, params](ServiceRequest::Handler handler) {
            ServiceRequest::send(*self->client_, Verb::post, kPath, params, std::move(handler));
        },
        [complete, fail](const Answer& a) {
            // Unlike sendFinished, the failure gets no request, only the transport error.
            if (a.failed()) return call(fail, nullptr, a.error);
            // `::fail` reaches the helper because the lambda's own `fail` hides the name; an ended
            // session fails with no message here.
            if (a.sessionEnded) return ::fail(fail);
            if (a.status == 200) return call(complete, *a.reply);
            // The server's words go in a prompt, otherwise the status alert, before the failure
            // runs.
            if (auto words = service_roads::serverWords(a))
                service_roads::showPrompt(*words);
            else
                service_roads::showStatusAlert(a.status);
            // A refused move still ends the caller's wait.
            ::fail(fail);
        },
        TamvoUnsettledSends::failing(fail));
}
