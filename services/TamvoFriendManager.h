#pragma once
// The second client of the forum API ("/BBS/api" on the shop host): friend
// groups and friends, friend requests, private messages, and the member's
// collected threads, own threads and replies. One instance, created on first
// use on the main thread; every block runs on the main thread. It builds no
// records: callers get the decoded reply.
//
// The Finished-style operations hand the decoded reply to Finished before
// they look at its status, so every caller tests "ResultStatus" itself; a
// status other than 200 then shows the server's words (the reply's
// "message"), else the status-code table's message, in the HUD's error
// display, unless it was a session's end (a 401 to a member's request ends
// the login in TamvoSessionEnd, which says so). A body that is not a JSON
// object reaches Finished as nullptr, so every screen's wait ends. A
// transport failure calls Error(request, error); a list then shows the
// error's description in the HUD, while a change a person tapped leaves the
// words to the tap's wait (ui/TamvoTapWait), which knows what was asked.
//
// A change that got no answer in time may have been carried out all the
// same: it is looked up in the friend list or the requests once the server
// answers (services/TamvoUnsettledSends), and the same change tapped again
// is looked up before it is sent, so nothing is done twice; one found done
// ends in Finished with {"ResultStatus": 200}. A private message cannot be
// looked up (the API lists only what a member received): once the server
// answers again she is told it may have arrived and chooses whether it goes
// again; the same words to the same friend sent meanwhile ask her too
// (declined: Error with nothing).

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "net/Params.h"
#include "services/ServiceRequest.h"
#include "services/TamvoUnsettledSends.h"

namespace net {
class HttpClient;
struct Request;
struct Response;
struct Error;
}  // namespace net

class TamvoFriendManager : public std::enable_shared_from_this<TamvoFriendManager> {
  public:
    // The decoded reply, or nullptr when the body is not a JSON object.
    using Finished = std::function<void(const nlohmann::json*)>;
    // The request as sent (valid during the call) and the transport error.
    using Error = std::function<void(const net::Request*, const net::Error*)>;
    using Complete = std::function<void(const nlohmann::json&)>;
    using Failure = std::function<void(const net::Request*, const net::Error*)>;

    // What each change is called in the words at the end of its wait.
    static constexpr const char* kAddGroupDeed = "添加分组";
    static constexpr const char* kRenameGroupDeed = "修改分组";
    static constexpr const char* kDeleteGroupDeed = "删除分组";
    static constexpr const char* kDeleteFriendDeed = "删除好友";
    static constexpr const char* kMoveFriendDeed = "移动好友";
    static constexpr const char* kAcceptDeed = "接受好友申请";
    static constexpr const char* kRefuseDeed = "拒绝好友申请";
    static constexpr const char* kMessageDeed = "发送私信";
    static constexpr const char* kApplyDeed = "申请好友";

    static std::shared_ptr<TamvoFriendManager> shareManager();
    static void resetForTesting();

    const std::shared_ptr<net::HttpClient>& client() const { return client_; }

    // ---- Lists ---------------------------------------------------------------

    // GET listFrind.action: "list" of groups (groupid, groupname, friendList
    // of frienduserid, nickName, headimg, signed).
    void getFriendList(const net::Params& params, Finished finished, Error error);
    // GET collList.action (pageSize, pageNo): "list" of threads.
    void getMineCollectList(const net::Params& params, Finished finished, Error error);
    // GET myTopic.action (pageSize, pageNo): "list" of threads.
    void getMyPostList(const net::Params& params, Finished finished, Error error);
    // GET myReplyTopic.action (pageSize, pageNo): "list" of replies.
    void getMyReplyList(const net::Params& params, Finished finished, Error error);

    // ---- Single actions --------------------------------------------------------

    // POST addFrindGroup.action (groupName).
    void addGroupWithGroupName(const std::string& groupName, Finished finished, Error error);
    // GET delFrindGroup.action (groupid).
    void deleteGroupWithGroupId(std::int64_t groupId, Finished finished, Error error);
    // POST modFrindGroup.action (groupid, groupname).
    void modifyGroupNameWithGroupId(std::int64_t groupId, const std::string& groupName, Finished finished,
                                    Error error);
    // GET delFrind.action (frindid).
    void deleFriendWithFriendId(std::int64_t friendId, Finished finished, Error error);
    // GET listApplyFrind.action: "list" of requests (frienduserid, nickName, headimg).
    void getUnVerifyFriendList(const net::Params& params, Finished finished, Error error);
    // GET refuseFrind.action (frindid).
    void rejectAddFriend(const net::Params& params, Finished finished, Error error);
    // GET acceptFrind.action (frindid, groupid).
    void acceptAddFriend(const net::Params& params, Finished finished, Error error);
    // POST sendSms.action (frinduserid, msg).
    void sendMsgToFriendWith(const net::Params& params, Finished finished, Error error);
    // GET applyFrind.action (userid). The screens ask through the forum client.
    void applyFriend(const net::Params& params, Finished finished, Error error);

    // ---- Group move (two-block style) --------------------------------------

    // POST moveFrind.action (friendId, groupId). 200: complete(reply). Other
    // (a body that is not a JSON object counts as 0): the server's words,
    // else the status-code message, as an alert, then fail(nullptr,
    // nullptr). No answer: fail(nullptr, error), nothing shown. Looked up
    // as the other changes.
    void moveFriendGroup(const net::Params& params, Complete complete, Failure fail);

  private:
    struct Passkey {};

  public:
    explicit TamvoFriendManager(Passkey);

  private:
    using Verb = ServiceRequest::Verb;
    using Answer = ServiceRequest::Answer;
    using LookUp = std::function<void(TamvoUnsettledSends::LookedUp)>;
    // Whether a list the look-up asks for shows what a change left.
    using Found = std::function<bool(const nlohmann::json& list)>;

    // A list: a transport failure is told in the HUD.
    void sendFinished(Verb verb, const std::string& path, const net::Params& params, Finished finished,
                      Error error);
    // A change a person tapped, looked up through `lookUp` when it got no
    // answer in time (none: it cannot be looked up).
    void sendChange(Verb verb, const std::string& path, const net::Params& params, const char* deed,
                    LookUp lookUp, Finished finished, Error error);
    // Asks `path` (listFrind.action or listApplyFrind.action) and reads its "list" with `found`.
    LookUp lookUpIn(const char* path, Found found);

    std::shared_ptr<net::HttpClient> client_;
};
