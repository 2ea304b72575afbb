/*
 * Forum client: one lazily made shared instance whose single HttpClient sends every request, with
 * each reply mapped to the caller's complete or fail callback plus any prompt its status calls
 * for. Reads go out directly through send or upload. Changes such as collecting, voting, posting,
 * replying, friend requests and marking read go through TamvoUnsettledSends::sendOnce instead.
 * Each carries a Trace: a key, a deed, a LookUp that asks the server whether a change whose answer
 * never came took effect, and an action run when it did. Methods call shared_from_this, so the
 * manager must be reached through shareManager, never built on the stack.
 */
#include "services/TamvoForumManager.h"

#include <algorithm>
#include <cctype>

#include "base/Json.h"
#include "base/NotificationCenter.h"
#include "base/Text.h"
#include "net/HttpClient.h"
#include "net/MultipartBody.h"
#include "services/TamvoCommon.h"
#include "services/TamvoForumItem.h"
#include "services/TamvoMessageItem.h"
#include "services/TamvoNetManager.h"
#include "services/TamvoNotiCenter.h"
#include "services/TamvoPostItem.h"
#include "services/TamvoSingletonRegistry.h"
#include "services/TamvoUnsettledSends.h"
#include "services/TamvoVoteItem.h"

namespace {

using service_roads::call;
using service_roads::fail;
using service_roads::kPromptTitle;
using service_roads::kUnknownError;
using service_roads::showPrompt;
using service_roads::showStatusAlert;

// Shown for status 999 by the vote, post, friend and profile calls.
constexpr const char* kServerError = "服务器异常！";

// A function-local static, so the pointer exists before first use; resetForTesting empties it and
// the next shareManager call builds a fresh manager.
std::shared_ptr<TamvoForumManager>& forumManagerInstance() {
    static std::shared_ptr<TamvoForumManager> manager;
    return manager;
}

// Evaluated during static initialization, so resetForTesting is in the registry before any test
// runs; the flag exists only to force the call.
[[maybe_unused]] const bool forumManagerRegistered =
    TamvoSingletonRegistry::add(&TamvoForumManager::resetForTesting);

// One record per entry of the reply's "list", in reply order, each made by the given factory; used
// for floors, threads, vote options and messages.
template <class Record>
std::vector<std::shared_ptr<Record>> records(const nlohmann::json& reply,
                                             std::shared_ptr<Record> (*make)(const nlohmann::json&)) {
    std::vector<std::shared_ptr<Record>> list;
    for (const auto& entry : base::json::arrayValue(reply, "list")) list.push_back(make(entry));
    return list;
}

// Pictures are numbered from 1 in the order given, so three pictures upload as image1.jpg,
// image2.jpg and image3.jpg.
std::string uploadFileName(int number) {
    return "image" + std::to_string(number) + ".jpg";
}

// A refusal in the server's words when it gave some, else `fallback`.
void tellRefusal(const ServiceRequest::Answer& a, const char* fallback) {
    showPrompt(service_roads::serverWords(a).value_or(fallback));
}

// Text without its blanks and quote marks, as typed or as the server keeps it
// (tags taken out, escapes read): the same post compares equal either way.
std::string bareText(std::string text) {
    // Searching again from the erase point also catches a tag that directly follows the removed
    // one, e.g. "[quote][quote]" is emptied fully.
    for (const char* mark : {"[quote]", "[/quote]"})
        for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at))
            text.erase(at, std::string_view(mark).size());
    // The cast to unsigned char keeps isspace defined for bytes above 127, as in UTF-8 Chinese
    // text, which then stays untouched.
    std::erase_if(text, [](unsigned char c) { return std::isspace(c); });
    return text;
}

// The server's copy has its HTML removed before both sides are stripped, so "a b" typed matches
// "<p>ab</p>" kept.
bool keepsText(const nlohmann::json& row, const std::string& typed) {
    return bareText(TamvoCommon::deleteHtml(base::json::stringValue(row, "content"))) == bareText(typed);
}

}  // namespace

// The client is bound to the forum base URL once; every request of this manager goes through it.
TamvoForumManager::TamvoForumManager(Passkey)
    : client_(std::make_shared<net::HttpClient>(TamvoNetManager::forumApiBaseUrl())) {}

// Returned as shared_ptr because the request methods capture shared_from_this or weak_from_this.
std::shared_ptr<TamvoForumManager> TamvoForumManager::shareManager() {
    auto& manager = forumManagerInstance();
    if (!manager) manager = std::make_shared<TamvoForumManager>(Passkey{});
    return manager;
}

// Drops only the static reference; a manager captured by a pending callback lives until that
// callback is released.
void TamvoForumManager::resetForTesting() {
    forumManagerInstance().reset();
}

// ---- Requests ----------------------------------------------------------------

void TamvoForumManager::send(Verb verb, const std::string& path, const net::Params& params,
                             AnswerHandler handler) {
    // Every handler, here and in upload, receives one Answer carrying failure, session state,
    // status and parsed reply.
    ServiceRequest::send(*client_, verb, path, params, std::move(handler));
}

void TamvoForumManager::upload(const std::string& path, const net::MultipartBody& body,
                               AnswerHandler handler) {
    ServiceRequest::upload(*client_, path, body, std::move(handler));
}

// ---- Login prompt --------------------------------------------------------------

void TamvoForumManager::showLoginPrompt(bool withCancel) {
    // The confirm button is index 0; "取消" is added as index 1 only when withCancel is set.
    std::vector<std::string> others;
    if (withCancel) others.emplace_back("取消");
    auto alert = std::make_shared<kit::AlertView>(std::string(kPromptTitle), std::string(kLoginMessage),
                                                  weak_from_this(), "确定", std::move(others));
    // The tag lets clickedButtonAtIndex tell this alert apart, as the manager is its delegate by
    // weak reference.
    alert->setTag(kLoginAlertTag);
    alert->show();
}

void TamvoForumManager::clickedButtonAtIndex(kit::AlertView& alertView, int buttonIndex) {
    // Only confirm on the login alert asks for the login screen; cancel simply closes it.
    if (alertView.tag() == kLoginAlertTag && buttonIndex == 0) {
        base::NotificationCenter::defaultCenter().post("pushToLogin");
    }
}

// ---- Lists ---------------------------------------------------------------------

void TamvoForumManager::getPostContent(const net::Params& params, Complete<Posts> complete, Failure failed) {
    // Checks run in a fixed order: transport failure, then ended session (silent), then status;
    // 999 ends the caller's wait before its alert, other statuses alert first.
    send(Verb::get, "topicInfo.action", params, [complete, failed](const Answer& a) {
        // The thread view keeps what it shows, but its wait ends.
        if (a.failed()) return call(failed, nullptr, a.error);
        if (a.sessionEnded) return fail(failed);
        if (a.status == 200) return call(complete, records(*a.reply, &TamvoPostItem::fromFloorEntry));
        if (a.status == 999) {
            fail(failed);
            return showStatusAlert(a.status);
        }
        showStatusAlert(a.status);
        fail(failed);
    });
}

// Same order of checks as getPostContent; each list entry becomes a thread through
// TamvoForumItem::fromTopicEntry.
void TamvoForumManager::getPlateList(const net::Params& params, Complete<Forums> complete, Failure failed) {
    send(Verb::get, "categoryTopic.action", params, [complete, failed](const Answer& a) {
        if (a.failed()) return call(failed, nullptr, a.error);
        if (a.sessionEnded) return fail(failed);
        if (a.status == 200) return call(complete, records(*a.reply, &TamvoForumItem::fromTopicEntry));
        if (a.status == 999) {
            fail(failed);
            return showStatusAlert(a.status);
        }
        showStatusAlert(a.status);
        fail(failed);
    });
}

void TamvoForumManager::getScrollPic(const net::Params& params, Complete<nlohmann::json> complete,
                                     Failure fail) {
    // No session check: any non-200, an ended session included, fails silently; success passes the
    // raw "list" array.
    send(Verb::get, "foucsImg.action", params, [complete, fail](const Answer& a) {
        if (a.failed()) return call(fail, nullptr, a.error);
        if (a.status == 200) return call(complete, base::json::arrayValue(*a.reply, "list"));
        ::fail(fail);
    });
}

void TamvoForumManager::getMenuArray(Complete<nlohmann::json> complete, Failure fail) {
    // A fixed cid is posted; success passes the reply's "forums" array, while other statuses alert
    // unless the session ended.
    send(Verb::post, "menu.action", net::Params{}.add("cid", 3), [complete, fail](const Answer& a) {
        if (a.failed()) return call(fail, nullptr, a.error);
        if (a.sessionEnded) return ::fail(fail);
        if (a.status == 200) return call(complete, base::json::arrayValue(*a.reply, "forums"));
        showStatusAlert(a.status);
        ::fail(fail);
    });
}

// ---- Collections and votes -------------------------------------------------------

void TamvoForumManager::postCollect(std::int64_t topicId, Done complete, Failure failed) {
    // Collecting and uncollecting differ only by the flag given to sendCollectChange.
    sendCollectChange(topicId, true, std::move(complete), std::move(failed));
}

void TamvoForumManager::sendCollectChange(std::int64_t topicId, bool collecting, Done complete,
                                          Failure fail) {
    // Every screen that shows the thread's mark follows, also once the one that asked is gone.
    auto changed = [topicId, collecting, complete] {
        base::NotificationCenter::defaultCenter().post(kCollectChanged, {},
                                                       {{kTopicKey, topicId}, {kCollectedKey, collecting}});
        call(complete);
    };
    net::Params params;
    params.add("topicid", topicId);
    // One key for both ways: while either is unsettled, a tap on the star looks first.
    const TamvoUnsettledSends::Trace trace{TamvoUnsettledSends::keyOf("collection", params.items()),
                                           collecting ? kCollectDeed : kUncollectDeed,
                                           lookUpCollected(topicId, collecting), changed};
    // Held strongly so the handler can still raise the login prompt after the caller let go.
    auto self = shared_from_this();
    sendChange(
        collecting ? "addColl.action" : "delColl.action", params, trace,
        [self, collecting, changed, fail](const Answer& a) {
            if (a.failed()) return call(fail, nullptr, a.error);
            if (a.sessionEnded) return ::fail(fail);
            if (a.status == 200) {
                showPrompt(collecting ? "收藏成功" : "取消收藏");
                return changed();
            }
            // A 401 gets the login prompt only when uncollecting; otherwise the server's words are
            // shown, and a status alert only when collecting, so an uncollect without words fails
            // silently.
            if (a.status == 401 && !collecting)
                self->showLoginPrompt(true);
            else if (auto words = service_roads::serverWords(a))
                showPrompt(*words);
            else if (collecting)
                showStatusAlert(a.status);
            ::fail(fail);
        },
        fail);
}

// Carried out when "iscollect" equals the state sought, e.g. collecting with iscollect true; a
// mismatch yields lookUpIn's default outcome.
TamvoForumManager::LookUp TamvoForumManager::lookUpCollected(std::int64_t topicId, bool collecting) {
    return lookUpIn("isExistsColl.action", net::Params{}.add("topicid", topicId),
                    [collecting](const nlohmann::json& reply) {
                        return base::json::boolValue(reply, "iscollect") == collecting;
                    });
}

void TamvoForumManager::getPostCollect(const net::Params& params, Complete<nlohmann::json> complete,
                                       Failure fail) {
    // A plain read with no trace: any non-200 fails without a prompt, and success hands over the
    // whole reply.
    send(Verb::get, "isExistsColl.action", params, [complete, fail](const Answer& a) {
        if (a.failed()) return call(fail, nullptr, a.error);
        if (a.status != 200) return ::fail(fail);
        call(complete, *a.reply);
    });
}

void TamvoForumManager::cancelPostCollect(std::int64_t topicId, Done complete, Failure fail) {
    sendCollectChange(topicId, false, std::move(complete), std::move(fail));
}

void TamvoForumManager::getPostList(const net::Params& params, Complete<Votes> complete, Failure fail) {
    // Unlike the list reads above, no status alert: 999 shows kServerError and any other non-200 a
    // generic error.
    send(Verb::get, "voteItemList.action", params, [complete, fail](const Answer& a) {
        if (a.failed()) return call(fail, nullptr, a.error);
        if (a.sessionEnded) return ::fail(fail);
        if (a.status == 200) return call(complete, records(*a.reply, &TamvoVoteItem::fromOptionEntry));
        if (a.status == 999) {
            ::fail(fail);
            return showPrompt(kServerError);
        }
        showPrompt(kUnknownError);
        ::fail(fail);
    });
}

void TamvoForumManager::postVote(std::int64_t topicId, std::int64_t itemId, std::int64_t votesBefore,
                                 Done complete, Failure fail) {
    net::Params thread;
    thread.add("topicid", topicId);
    // One vote per member and thread: while one is unsettled, a vote for any option looks first,
    // judged against the count the first was made at (a later one may already hold it).
    const auto key = TamvoUnsettledSends::keyOf("vote.action", thread.items());
    // Example: a first vote sent at 10 total votes gets no answer; a second vote reuses that
    // lookUp, so it is still judged against 10.
    auto counted = TamvoUnsettledSends::shared().lookUpOf(key);
    if (!counted) counted = lookUpVoted(topicId, votesBefore);
    // Runs on 200 or when the lookUp finds the vote counted; posts kVoteTaken for the thread
    // before complete.
    auto taken = [topicId, complete] {
        base::NotificationCenter::defaultCenter().post(kVoteTaken, {}, {{kTopicKey, topicId}});
        call(complete);
    };
    const TamvoUnsettledSends::Trace trace{key, kVoteDeed, std::move(counted), taken};
    // The request carries the option id, but the key built above does not, so any option of the
    // thread shares one key.
    net::Params params = thread;
    params.add("itemid", itemId);
    sendChange(
        "vote.action", params, trace,
        [taken, fail](const Answer& a) {
            if (a.failed()) return call(fail, nullptr, a.error);
            if (a.sessionEnded) return ::fail(fail);
            switch (a.status) {
                case 200:
                    return taken();
                case 401:
                    // A plain alert: voting asks for no login screen.
                    showPrompt(kLoginMessage);
                    return ::fail(fail);
                case 999:
                    ::fail(fail);
                    return showPrompt(kServerError);
                case 1021:
                    ::fail(fail);
                    return showPrompt("你已经投过票了");
                default:
                    tellRefusal(a, kUnknownError);
                    return ::fail(fail);
            }
        },
        fail);
}

// Sums the counts of every option; e.g. votesBefore 10 and options 4 and 7 give 11, carried out,
// while a total of 10 is not.
TamvoForumManager::LookUp TamvoForumManager::lookUpVoted(std::int64_t topicId, std::int64_t votesBefore) {
    return lookUpIn("voteItemList.action", net::Params{}.add("topicid", topicId),
                    [votesBefore](const nlohmann::json& reply) {
                        std::int64_t votes = 0;
                        for (const auto& option : records(reply, &TamvoVoteItem::fromOptionEntry))
                            votes += option->count();
                        return votes > votesBefore;
                    });
}

// Every change request here is a GET of path; the sending closure holds the manager strongly so a
// resend still has it.
void TamvoForumManager::sendChange(const std::string& path, const net::Params& params,
                                   const TamvoUnsettledSends::Trace& trace, AnswerHandler handler,
                                   Failure fail) {
    auto self = shared_from_this();
    sendOnce(
        trace, [self, path, params](AnswerHandler h) { self->send(Verb::get, path, params, std::move(h)); },
        std::move(handler), std::move(fail));
}

// The handler gets real answers; failing(fail) and the last closure are handed on for sendOnce's
// other endings, the last one calling fail with null request and error.
void TamvoForumManager::sendOnce(const TamvoUnsettledSends::Trace& trace,
                                 std::function<void(AnswerHandler)> sendIt, AnswerHandler handler,
                                 Failure fail) {
    TamvoUnsettledSends::shared().sendOnce(
        trace, std::move(sendIt), std::move(handler), TamvoUnsettledSends::failing(fail),
        // Not sent again, as she chose: the wait ends with nothing more said.
        [fail] { call(fail, nullptr, nullptr); });
}

// ---- Posting ---------------------------------------------------------------------

void TamvoForumManager::postNewPost(const net::Params& fields, const Pictures& pictures, Done complete,
                                    Failure fail) {
    // Left unanswered, the thread is looked for among the member's own: this title and this text.
    auto posted = lookUpOwn("myTopic.action", [title = base::text::trim(fields.value("title")),
                                               content = fields.value("content")](const nlohmann::json& row) {
        // Titles are compared trimmed and texts bare, so spacing or quote tags added by either
        // side do not stop a match.
        return base::text::trim(base::json::stringValue(row, "title")) == title && keepsText(row, content);
    });
    sendPost("saveTopic.action", "发帖成功", kNewThreadDeed, std::move(posted), fields, pictures,
             std::move(complete), std::move(fail));
}

void TamvoForumManager::replayPost(const net::Params& fields, const Pictures& pictures, Done complete,
                                   Failure fail) {
    // Left unanswered, the reply is looked for among the member's own: this thread and this text.
    auto posted =
        lookUpOwn("myReplyTopic.action", [topic = std::strtoll(fields.value("topicId").c_str(), nullptr, 10),
                                          content = fields.value("content")](const nlohmann::json& row) {
            return base::json::int64Value(row, "sectionid") == topic && keepsText(row, content);
        });
    sendPost("replyTopic.action", "回复成功", kReplyDeed, std::move(posted), fields, pictures,
             std::move(complete), std::move(fail));
}

void TamvoForumManager::sendPost(const std::string& path, const std::string& successMessage, const char* deed,
                                 LookUp lookUp, const net::Params& fields, const Pictures& pictures,
                                 Done complete, Failure fail) {
    // Every field goes as text except "pic"; the pictures follow as file parts all named "pic".
    net::MultipartBody body;
    for (const auto& [key, value] : fields.items()) {
        // "pic" only marks that pictures come along; it is not a field.
        if (key != "pic") body.addText(key, value);
    }
    int number = 1;
    for (const auto& picture : pictures) body.addFile("pic", uploadFileName(number++), picture);
    auto key = TamvoUnsettledSends::keyOf(path, fields.items());
    // Picture sizes join the key, e.g. two pictures of 1200 and 800 bytes append
    // "\npicture=1200\npicture=800", so equal text with other pictures keys apart.
    for (const auto& picture : pictures) key += "\npicture=" + std::to_string(picture.size());
    // When a lookUp finds the post, only complete runs; the success prompt belongs to the 200
    // answer alone.
    const TamvoUnsettledSends::Trace trace{key, deed, std::move(lookUp), [complete] { call(complete); }};
    auto self = shared_from_this();
    // The body is copied into the sending closure so the same upload can be sent again.
    sendOnce(
        trace, [self, path, body](AnswerHandler handler) { self->upload(path, body, std::move(handler)); },
        [self, successMessage, complete, fail](const Answer& a) {
            // A lost or unreadable answer still ends the caller's wait.
            if (a.failed()) return call(fail, nullptr, a.error);
            // An ended session fails without a prompt, as in the other handlers of this manager.
            if (a.sessionEnded) return ::fail(fail);
            switch (a.status) {
                case 200:
                    showPrompt(successMessage);
                    return call(complete);
                case 401:
                    self->showLoginPrompt(true);
                    return ::fail(fail);
                case 999:
                    showPrompt(kServerError);
                    return ::fail(fail);
                default:
                    tellRefusal(a, kUnknownError);
                    return ::fail(fail);
            }
        },
        fail);
}

// A match on the first ten rows is enough; a post pushed past them reads as not found, giving
// lookUpIn's default outcome.
TamvoForumManager::LookUp TamvoForumManager::lookUpOwn(const char* path, Matches matches) {
    // The newest page: a post just made heads the member's list.
    return lookUpIn(path, net::Params{}.add("pageSize", 10).add("pageNo", 1),
                    [matches = std::move(matches)](const nlohmann::json& reply) {
                        const auto& rows = base::json::arrayValue(reply, "list");
                        return std::any_of(rows.begin(), rows.end(), matches);
                    });
}

TamvoForumManager::LookUp TamvoForumManager::lookUpIn(const char* path, const net::Params& params,
                                                      Matches found, TamvoUnsettledSends::Outcome otherwise) {
    // Weak, so a stored lookUp does not keep the manager alive; once it is gone the outcome is
    // unknown.
    std::weak_ptr<TamvoForumManager> weak = shared_from_this();
    return [weak, path, params, found = std::move(found), otherwise](TamvoUnsettledSends::LookedUp lookedUp) {
        auto self = weak.lock();
        if (!self) return lookedUp(TamvoUnsettledSends::Outcome::unknown);
        self->send(Verb::get, path, params, [found, otherwise, lookedUp](const Answer& a) {
            // Any failed, ended or non-200 read gives unknown with the answer's error; only a
            // readable 200 decides between carriedOut and otherwise.
            if (a.failed() || a.sessionEnded || a.status != 200)
                return lookedUp(TamvoUnsettledSends::Outcome::unknown, a.error);
            lookedUp(found(*a.reply) ? TamvoUnsettledSends::Outcome::carriedOut : otherwise);
        });
    };
}

// ---- Friends and messages ------------------------------------------------------------

void TamvoForumManager::applyFriend(const net::Params& params, Done finished, Failure error) {
    constexpr const char* kPath = "applyFrind.action";
    // strtoll gives 0 for a missing or non-numeric userid; that value is what the friend list is
    // searched for.
    const auto person = std::strtoll(params.value("userid").c_str(), nullptr, 10);
    // Her requests show nowhere she can read: only a friend list that holds
    // the person says it arrived (and was taken); else, once the server
    // answers, she is told it may have arrived and chooses whether it goes again.
    const TamvoUnsettledSends::Trace trace{TamvoUnsettledSends::keyOf(kPath, params.items()), kApplyDeed,
                                           lookUpFriend(person), [finished] { call(finished); }};
    auto self = shared_from_this();
    sendOnce(
        trace, [self, params](AnswerHandler h) { self->send(Verb::get, kPath, params, std::move(h)); },
        [self, finished, error](const Answer& a) {
            // Unlike most handlers here, the failed request itself is passed to the error
            // callback.
            if (a.failed()) return call(error, a.request, a.error);
            if (a.sessionEnded) return fail(error);
            switch (a.status) {
                case 200:
                    showPrompt("好友申请成功");
                    return call(finished);
                case 401:
                    // No cancel button: the login alert offers confirm only.
                    self->showLoginPrompt(false);
                    return fail(error);
                case 999:
                    fail(error);
                    return showPrompt(kServerError);
                case 1001:
                    showPrompt("自己不能添加自己为好友");
                    return fail(error);
                case 1002:
                    showPrompt("已经申请或已是好友");
                    return fail(error);
                default:
                    tellRefusal(a, "系统未知错误");
                    return fail(error);
            }
        },
        error);
}

// Walks every group's friendList for the person; not found gives cannotTell rather than
// notCarriedOut, since a pending request leaves no trace in the list.
TamvoForumManager::LookUp TamvoForumManager::lookUpFriend(std::int64_t person) {
    return lookUpIn(
        "listFrind.action", {},
        [person](const nlohmann::json& reply) {
            for (const auto& group : base::json::arrayValue(reply, "list"))
                for (const auto& friendOf : base::json::arrayValue(group, "friendList"))
                    if (base::json::int64Value(friendOf, "frienduserid") == person) return true;
            return false;
        },
        TamvoUnsettledSends::Outcome::cannotTell);
}

void TamvoForumManager::getMessage(const net::Params& params, Complete<Messages> success, Failure failed) {
    // Posted rather than read by GET; a non-200 alerts unless the session ended, and always fails.
    send(Verb::post, "message.action", params, [success, failed](const Answer& a) {
        if (a.failed()) return call(failed, a.request, a.error);
        if (a.status != 200) {
            if (!a.sessionEnded) showStatusAlert(a.status);
            return fail(failed);
        }
        call(success, records(*a.reply, &TamvoMessageItem::fromForumMessage));
    });
}

void TamvoForumManager::getUnreadNum(Complete<nlohmann::json> complete, Failure fail) {
    // Sent with no parameters; on success the whole reply is handed over.
    send(Verb::post, "getCount.action", {}, [complete, fail](const Answer& a) {
        if (a.failed()) return call(fail, nullptr, a.error);
        if (a.status != 200) {
            if (!a.sessionEnded) showStatusAlert(a.status);
            return ::fail(fail);
        }
        call(complete, *a.reply);
    });
}

void TamvoForumManager::updataReadStatue(const net::Params& params, Complete<nlohmann::json> complete,
                                         Failure fail) {
    constexpr const char* kPath = "read.action";
    const auto messageId = std::strtoll(params.value("messageId").c_str(), nullptr, 10);
    // Both the lookUp and the sending closure hold only this weak pointer; with the manager gone
    // the closure sends nothing.
    std::weak_ptr<TamvoForumManager> weak = shared_from_this();
    // Left unanswered, the message is looked for in the member's list: read there, it was marked.
    const TamvoUnsettledSends::Trace trace{
        TamvoUnsettledSends::keyOf(kPath, params.items()), kMarkReadDeed,
        [weak, messageId](TamvoUnsettledSends::LookedUp lookedUp) {
            if (auto self = weak.lock()) return self->lookUpRead(messageId, 1, std::move(lookedUp));
            lookedUp(TamvoUnsettledSends::Outcome::unknown);
        },
        [complete, messageId] {
            // A lookUp success hands complete a reply built here, the message id with status true,
            // in place of the server's own.
            call(complete, nlohmann::json{{"messid", messageId}, {"status", true}});
        }};
    TamvoUnsettledSends::shared().sendOnce(
        trace,
        [weak, params](AnswerHandler handler) {
            if (auto self = weak.lock()) self->send(Verb::post, kPath, params, std::move(handler));
        },
        readAnswer(complete, fail), TamvoUnsettledSends::failing(fail));
}

TamvoForumManager::AnswerHandler TamvoForumManager::readAnswer(Complete<nlohmann::json> complete,
                                                               Failure fail) {
    // A non-200 shows the server's words when it gave some, else a status alert; an ended session
    // fails silently.
    return [complete, fail](const Answer& a) {
        if (a.failed()) return call(fail, nullptr, a.error);
        if (a.sessionEnded) return ::fail(fail);
        if (a.status != 200) {
            if (auto words = service_roads::serverWords(a))
                showPrompt(*words);
            else
                showStatusAlert(a.status);
            return ::fail(fail);
        }
        call(complete, *a.reply);
    };
}

void TamvoForumManager::lookUpRead(std::int64_t messageId, int page, TamvoUnsettledSends::LookedUp lookedUp) {
    using Outcome = TamvoUnsettledSends::Outcome;
    const auto params =
        net::Params{}.add("pageSize", kReadLookUpPage).add("pageNo", page).add("issys", false);
    std::weak_ptr<TamvoForumManager> weak = shared_from_this();
    send(Verb::post, "message.action", params, [weak, messageId, page, lookedUp](const Answer& a) {
        if (a.failed() || a.sessionEnded || a.status != 200) return lookedUp(Outcome::unknown, a.error);
        const auto& rows = base::json::arrayValue(*a.reply, "list");
        // A found row decides outright: status true is carriedOut, false notCarriedOut.
        for (const auto& row : rows)
            if (base::json::int64Value(row, "messid") == messageId)
                return lookedUp(base::json::boolValue(row, "status") ? Outcome::carriedOut
                                                                     : Outcome::notCarriedOut);
        // Further down the list, while there is more of it.
        auto self = weak.lock();
        // The search stops at a short page (the list's end), at page kReadLookUpPages, or when the
        // manager is gone, each reading as notCarriedOut rather than unknown.
        if (!self || rows.size() < std::size_t(kReadLookUpPage) || page >= kReadLookUpPages)
            return lookedUp(Outcome::notCarriedOut);
        self->lookUpRead(messageId, page + 1, lookedUp);
    });
}

// ---- Member profile ----------------------------------------------------------------------

void TamvoForumManager::getPersonInfo(Complete<nlohmann::json> complete, Failure fail) {
    // 401 here means the login ended before the call; 1024 has its own message, other statuses a
    // generic one.
    send(Verb::post, "getMemberInfo.action", {}, [complete, fail](const Answer& a) {
        if (a.failed()) return call(fail, nullptr, a.error);
        if (a.sessionEnded) return ::fail(fail);
        switch (a.status) {
            case 200:
                return call(complete, *a.reply);
            case 401:
                // Asked with nobody logged in (a login that ended meanwhile).
                showPrompt("登录超时");
                return ::fail(fail);
            case 999:
                ::fail(fail);
                return showPrompt(kServerError);
            case 1024:
                showPrompt("获取个人信息失败");
                return ::fail(fail);
            default:
                showPrompt(kUnknownError);
                return ::fail(fail);
        }
    });
}

void TamvoForumManager::postPicture(const std::string& picture, const net::Params& info,
                                    Complete<nlohmann::json> complete, Failure fail) {
    net::MultipartBody body;
    for (const auto& [key, value] : info.items()) {
        // As in sendPost, a "pic" entry of info is never sent as text.
        if (key != "pic") body.addText(key, value);
    }
    // Without a new picture the part is left out, so the server keeps the avatar.
    if (!picture.empty()) body.addFile("pic", "vempa.png", picture);
    // Uploaded as multipart to the same path postPersonInfo posts plain parameters to.
    upload("updateMember.action", body, [complete, fail](const Answer& a) {
        if (a.failed()) return call(fail, nullptr, a.error);
        if (a.sessionEnded) return ::fail(fail);
        switch (a.status) {
            case 200:
                showPrompt("保存成功");
                return call(complete, *a.reply);
            case 999:
                showPrompt(kServerError);
                return ::fail(fail);
            case 1023:
                showPrompt("修改用户信息失败");
                return ::fail(fail);
            default:
                showPrompt(kUnknownError);
                return ::fail(fail);
        }
    });
}

void TamvoForumManager::postPersonInfo(const net::Params& params, Done complete, Failure fail) {
    send(Verb::post, "updateMember.action", params, [complete, fail](const Answer& a) {
        if (a.failed()) return call(fail, nullptr, a.error);
        if (a.sessionEnded) return ::fail(fail);
        if (a.status == 200) return call(complete);
        // 999 fails with no prompt here, unlike the other calls; any other non-200 shows the
        // generic error.
        if (a.status != 999) showPrompt(kUnknownError);
        ::fail(fail);
    });
}
