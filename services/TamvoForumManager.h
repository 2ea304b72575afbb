#pragma once
// The client of the forum API ("/BBS/api" on the shop host): board lists and
// banners, thread floors, collections, votes, new threads and replies with
// pictures, friend requests, forum messages and unread counts, the board
// menu and the member profile the forum server keeps. One instance, created
// on first use on the main thread; every block runs on the main thread.
//
// It owns its own HTTP client but shares the process's cookie jar with the
// shop client: the forum server knows the member only by the shop login's
// cookie. It shows most of its messages itself as alerts "提示" / ... /
// "确定". A 401 to any request sent while a member was logged in ends the
// login (TamvoSessionEnd) and the operation fails with no message of its
// own; the 401 answers below are those to requests sent while nobody was
// logged in, where an action prompts and the prompt's "确定" posts
// "pushToLogin".
//
// Each operation says which block runs for which answer; "status alert" is
// the status-code table's message as an alert (nothing when the table has
// none). A body that is not a JSON object counts as status 0. Every
// operation ends in exactly one of its blocks, whatever the server answers.

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/AlertView.h"
#include "net/Params.h"
#include "services/ServiceRequest.h"
#include "services/TamvoUnsettledSends.h"

namespace net {
class HttpClient;
class MultipartBody;
struct Request;
struct Response;
struct Error;
}  // namespace net

class TamvoForumItem;
class TamvoPostItem;
class TamvoVoteItem;
class TamvoMessageItem;

class TamvoForumManager : public kit::AlertViewDelegate,
                          public std::enable_shared_from_this<TamvoForumManager> {
  public:
    static constexpr int kLoginAlertTag = 401;
    // What the posts are called in the words at the end of their wait.
    static constexpr const char* kNewThreadDeed = "发帖";
    static constexpr const char* kReplyDeed = "回复";
    static constexpr const char* kMarkReadDeed = "标记已读";
    static constexpr const char* kLoginMessage = "您还没有登录，请登录";

    // Complete blocks get what the operation delivers; Done blocks nothing.
    template <class Value>
    using Complete = std::function<void(const Value&)>;
    using Done = std::function<void()>;
    // The request as sent (only where an operation says so, else nullptr)
    // and the transport error (nullptr when the server answered).
    using Failure = std::function<void(const net::Request*, const net::Error*)>;
    using Forums = std::vector<std::shared_ptr<TamvoForumItem>>;
    using Posts = std::vector<std::shared_ptr<TamvoPostItem>>;
    using Votes = std::vector<std::shared_ptr<TamvoVoteItem>>;
    using Messages = std::vector<std::shared_ptr<TamvoMessageItem>>;
    // Picture bytes (JPEG or PNG); each part's content type is read from them.
    using Pictures = std::vector<std::string>;

    static std::shared_ptr<TamvoForumManager> shareManager();
    static void resetForTesting();

    const std::shared_ptr<net::HttpClient>& client() const { return client_; }

    // ---- Lists ----------------------------------------------------------

    // GET topicInfo.action (pageSize, pageNo, topicid, userid for the author
    // only). 200: the floors. 999: failure, then status alert. Other: status
    // alert, then failure. No answer: failure(nullptr, error).
    void getPostContent(const net::Params& params, Complete<Posts> complete, Failure failed);
    // GET categoryTopic.action (cid, mid, len, pageSize, pageNo, typeId).
    // 200: the threads. 999: failure, then status alert. Other: status alert,
    // then failure. No answer: failure(nullptr, error).
    void getPlateList(const net::Params& params, Complete<Forums> complete, Failure failed);
    // GET foucsImg.action (count). 200: the reply's "list" (imgurl,
    // sectionid, title). Other: failure. No answer: failure(nullptr, error).
    void getScrollPic(const net::Params& params, Complete<nlohmann::json> complete, Failure fail);
    // POST menu.action (cid = 3). 200: the reply's "forums". Other: status
    // alert, then failure. No answer: failure.
    void getMenuArray(Complete<nlohmann::json> complete, Failure fail);

    // ---- Collections and votes -------------------------------------------

    // What the tap's words call the changes.
    static constexpr const char* kCollectDeed = "收藏帖子";
    static constexpr const char* kUncollectDeed = "取消收藏";
    static constexpr const char* kVoteDeed = "投票";
    // Posted once the server is known to have collected or let go a thread
    // (answered, or found by the look-up), whether or not the screen that
    // asked is still there: kTopicKey (std::int64_t), kCollectedKey (bool).
    static constexpr const char* kCollectChanged = "collectChanged";
    // Posted once the server is known to have counted the member's vote:
    // kTopicKey (std::int64_t).
    static constexpr const char* kVoteTaken = "voteTaken";
    static constexpr const char* kTopicKey = "topicId";
    static constexpr const char* kCollectedKey = "collected";

    // GET addColl.action (topicid). 200: "收藏成功", kCollectChanged, then
    // done. Other: the server's words, else the status alert, then failure.
    // No answer: failure(nullptr, error). No answer in time (or the
    // connection closed without one): the thread's mark is looked up
    // (isExistsColl.action) once the server answers, and a collect or
    // uncollect of the same thread asked meanwhile looks first
    // (services/TamvoUnsettledSends); found as the send would leave it,
    // kCollectChanged and done run (without "收藏成功").
    void postCollect(std::int64_t topicId, Done complete, Failure failed);
    // GET isExistsColl.action (topicid). 200: the reply ("iscollect").
    // Other: failure. No answer: failure(nullptr, error).
    void getPostCollect(const net::Params& params, Complete<nlohmann::json> complete, Failure fail);
    // GET delColl.action (topicid). 200: "取消收藏", kCollectChanged, then
    // done. 401: the login prompt, then failure. Other: the server's words
    // when it gave some, then failure. No answer: failure(nullptr, error).
    // Looked up as postCollect.
    void cancelPostCollect(std::int64_t topicId, Done complete, Failure fail);
    // GET voteItemList.action (topicid). 200: the options. 999: failure, then
    // "服务器异常！". Other: "未知错误！", then failure. No answer:
    // failure(nullptr, error).
    void getPostList(const net::Params& params, Complete<Votes> complete, Failure fail);
    // GET vote.action (topicid, itemid): the member's vote on the thread,
    // which counted `votesBefore` votes when she chose. 200: kVoteTaken,
    // then done. 401: a plain alert with the login text (it leads nowhere),
    // then failure. 999: failure, then "服务器异常！". 1021: failure, then
    // "你已经投过票了". Other: the server's words, else "未知错误！", then
    // failure. No answer: failure(nullptr, error). No answer in time: the
    // thread's vote list is read once the server answers (more votes than
    // `votesBefore`: counted), and a vote on the same thread asked
    // meanwhile, whatever its option, looks first; found, kVoteTaken and
    // done run.
    void postVote(std::int64_t topicId, std::int64_t itemId, std::int64_t votesBefore, Done complete,
                  Failure fail);

    // ---- Posting (multipart uploads off the main thread) ---------------------

    // saveTopic.action: the fields (forumId, category, title, content,
    // typeId; a "pic" marker is left out), then one part "pic" per picture,
    // named image1.jpg, image2.jpg, ... 200: "发帖成功", then done. 401: the
    // login prompt, then failure. 999: "服务器异常！", then failure. Other
    // (also a body that is not JSON): the server's words, else "未知错误！",
    // then failure. No answer: failure(nullptr, error). No answer in time:
    // the thread is looked for among the member's own (myTopic.action: the
    // title and text) once the server answers, and the same post sent again
    // is looked for first (services/TamvoUnsettledSends); found, done runs
    // (without "发帖成功") and it is not sent again.
    void postNewPost(const net::Params& fields, const Pictures& pictures, Done complete, Failure fail);
    // replyTopic.action (topicId, typeId, content): as postNewPost, with
    // "回复成功", looked for among the member's replies (myReplyTopic.action:
    // the thread and the text).
    void replayPost(const net::Params& fields, const Pictures& pictures, Done complete, Failure fail);

    // ---- Friends and messages --------------------------------------------

    // GET applyFrind.action (userid). 200: "好友申请成功", then finished.
    // 401: the login prompt with "确定" alone, then error. 999: error, then
    // "服务器异常！". 1001, 1002: their text, then error; others: the
    // server's words, else "系统未知错误", then error. No answer:
    // error(request, error). No answer in time: once the server answers, her
    // friend list holding the person says it arrived (finished runs);
    // otherwise nothing she can read tells, so she is told it may have
    // arrived and chooses (仍要发送 / 取消) whether it goes again; a request
    // to the same person meanwhile asks her the same, and nothing goes
    // again unasked.
    static constexpr const char* kApplyDeed = "申请好友";
    void applyFriend(const net::Params& params, Done finished, Failure error);
    // POST message.action (pageSize, pageNo, issys). 200: the messages.
    // Other: status alert, then failure. No answer: failure(request, error).
    void getMessage(const net::Params& params, Complete<Messages> success, Failure failed);
    // POST getCount.action. 200: the reply (count_message, count_frient).
    // Other: status alert, then failure. No answer: failure.
    void getUnreadNum(Complete<nlohmann::json> complete, Failure fail);
    // POST read.action (messageId). 200: the reply. Other: the server's
    // words, else the status alert, then failure. No answer:
    // failure(nullptr, error), and the message is looked for in the
    // member's list once the server answers (TamvoUnsettledSends): found
    // read, complete({"messid", "status": true}).
    void updataReadStatue(const net::Params& params, Complete<nlohmann::json> complete, Failure fail);

    // ---- Member profile --------------------------------------------------

    // POST getMemberInfo.action. 200: the reply (sign, img, email, name,
    // address, sex). 401: "登录超时", then failure. 999: failure, then
    // "服务器异常！". 1024: "获取个人信息失败", then failure. Other: "未知错误！",
    // then failure. No answer: failure with the transport error.
    void getPersonInfo(Complete<nlohmann::json> complete, Failure fail);
    // Multipart updateMember.action: the profile fields, then the picture as
    // the part "pic" (vempa.png); no picture part when `picture` is empty,
    // so the avatar stays. 200: "保存成功", then the reply. 999: "服务器异常！",
    // 1023: "修改用户信息失败", other: "未知错误！"; each then failure. No
    // answer: failure(nullptr, error).
    void postPicture(const std::string& picture, const net::Params& info, Complete<nlohmann::json> complete,
                     Failure fail);
    // POST updateMember.action with the fields alone. 200: done. 999:
    // failure. Other: "未知错误！", then failure. No answer: failure(nullptr, error).
    void postPersonInfo(const net::Params& params, Done complete, Failure fail);

    // The login prompt's "确定" (index 0) posts "pushToLogin".
    void clickedButtonAtIndex(kit::AlertView& alertView, int buttonIndex) override;

  private:
    struct Passkey {};

  public:
    explicit TamvoForumManager(Passkey);

  private:
    using Answer = ServiceRequest::Answer;
    using AnswerHandler = ServiceRequest::Handler;
    using Verb = ServiceRequest::Verb;
    void send(Verb verb, const std::string& path, const net::Params& params, AnswerHandler handler);
    void upload(const std::string& path, const net::MultipartBody& body, AnswerHandler handler);
    using LookUp = std::function<void(TamvoUnsettledSends::LookedUp)>;
    // Takes a row of a list, or a reply.
    using Matches = std::function<bool(const nlohmann::json& json)>;
    void sendPost(const std::string& path, const std::string& successMessage, const char* deed, LookUp lookUp,
                  const net::Params& fields, const Pictures& pictures, Done complete, Failure fail);
    // Whether the newest page of the member's own list `path` holds a row `matches` takes.
    LookUp lookUpOwn(const char* path, Matches matches);
    // Asks `path` with `params`: carried out when `found` takes its reply, else `otherwise`.
    LookUp lookUpIn(const char* path, const net::Params& params, Matches found,
                    TamvoUnsettledSends::Outcome otherwise = TamvoUnsettledSends::Outcome::notCarriedOut);
    // Whether her friend list holds `person`: a request to them arrived; else it cannot tell.
    LookUp lookUpFriend(std::int64_t person);
    // `sendIt` through the ledger of unsettled sends with `trace`; a retry
    // whose look-up got no answer fails as a time-out, one she declined to
    // send again without an error.
    void sendOnce(const TamvoUnsettledSends::Trace& trace, std::function<void(AnswerHandler)> sendIt,
                  AnswerHandler handler, Failure fail);
    // A change a tap sends by GET, passed through the ledger of unsettled sends with `trace`.
    void sendChange(const std::string& path, const net::Params& params,
                    const TamvoUnsettledSends::Trace& trace, AnswerHandler handler, Failure fail);
    // A collect (`collecting`) or uncollect of `topicId`: the send, its trace and its answer.
    void sendCollectChange(std::int64_t topicId, bool collecting, Done complete, Failure fail);
    // Whether the thread's mark reads as the change would leave it.
    LookUp lookUpCollected(std::int64_t topicId, bool collecting);
    // Whether the thread's vote list counts more votes than `votesBefore`.
    LookUp lookUpVoted(std::int64_t topicId, std::int64_t votesBefore);
    void showLoginPrompt(bool withCancel);
    AnswerHandler readAnswer(Complete<nlohmann::json> complete, Failure fail);
    // Whether the message `messageId` reads as read in the member's private
    // messages, from `page` on (a page of kReadLookUpPage, at most kReadLookUpPages).
    void lookUpRead(std::int64_t messageId, int page, TamvoUnsettledSends::LookedUp lookedUp);
    static constexpr int kReadLookUpPage = 100;
    static constexpr int kReadLookUpPages = 10;

    std::shared_ptr<net::HttpClient> client_;
};
