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

constexpr const char* kServerError = "服务器异常！";

std::shared_ptr<TamvoForumManager>& forumManagerInstance() {
    static std::shared_ptr<TamvoForumManager> manager;
    return manager;
}

[[maybe_unused]] const bool forumManagerRegistered =
    TamvoSingletonRegistry::add(&TamvoForumManager::resetForTesting);

template <class Record>
std::vector<std::shared_ptr<Record>> records(const nlohmann::json& reply,
                                             std::shared_ptr<Record> (*make)(const nlohmann::json&)) {
    std::vector<std::shared_ptr<Record>> list;
    for (const auto& entry : base::json::arrayValue(reply, "list")) list.push_back(make(entry));
    return list;
}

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
    for (const char* mark : {"[quote]", "[/quote]"})
        for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at))
            text.erase(at, std::string_view(mark).size());
    std::erase_if(text, [](unsigned char c) { return std::isspace(c); });
    return text;
}

bool keepsText(const nlohmann::json& row, const std::string& typed) {
    return bareText(TamvoCommon::deleteHtml(base::json::stringValue(row, "content"))) == bareText(typed);
}

}  // namespace

TamvoForumManager::TamvoForumManager(Passkey)
    : client_(std::make_shared<net::HttpClient>(TamvoNetManager::forumApiBaseUrl())) {}

std::shared_ptr<TamvoForumManager> TamvoForumManager::shareManager() {
    auto& manager = forumManagerInstance();
    if (!manager) manager = std::make_shared<TamvoForumManager>(Passkey{});
    return manager;
}

void TamvoForumManager::resetForTesting() {
    forumManagerInstance().reset();
}

// ---- Requests ----------------------------------------------------------------

void TamvoForumManager::send(Verb verb, const std::string& path, const net::Params& params,
                             AnswerHandler handler) {
    ServiceRequest::send(*client_, verb, path, params, std::move(handler));
}

void TamvoForumManager::upload(const std::string& path, const net::MultipartBody& body,
                               AnswerHandler handler) {
    ServiceRequest::upload(*client_, path, body, std::move(handler));
}

// ---- Login prompt --------------------------------------------------------------

void TamvoForumManager::showLoginPrompt(bool withCancel) {
    std::vector<std::string> others;
    if (withCancel) others.emplace_back("取消");
    auto alert = std::make_shared<kit::AlertView>(std::string(kPromptTitle), std::string(kLoginMessage),
                                                  weak_from_this(), "确定", std::move(others));
    alert->setTag(kLoginAlertTag);
    alert->show();
}

void TamvoForumManager::clickedButtonAtIndex(kit::AlertView& alertView, int buttonIndex) {
    if (alertView.tag() == kLoginAlertTag && buttonIndex == 0) {
        base::NotificationCenter::defaultCenter().post("pushToLogin");
    }
}

// ---- Lists ---------------------------------------------------------------------

void TamvoForumManager::getPostContent(const net::Params& params, Complete<Posts> complete, Failure failed) {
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
    send(Verb::get, "foucsImg.action", params, [complete, fail](const Answer& a) {
        if (a.failed()) return call(fail, nullptr, a.error);
        if (a.status == 200) return call(complete, base::json::arrayValue(*a.reply, "list"));
        ::fail(fail);
    });
}

void TamvoForumManager::getMenuArray(Complete<nlohmann::json> complete, Failure fail) {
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
    send(Verb::get, "addColl.action", net::Params{}.add("topicid", topicId),
         [complete, failed](const Answer& a) {
             if (a.failed()) return call(failed, nullptr, a.error);
             if (a.sessionEnded) return fail(failed);
             if (a.status != 200) {
                 if (auto words = service_roads::serverWords(a))
                     showPrompt(*words);
                 else
                     showStatusAlert(a.status);
                 return fail(failed);
             }
             showPrompt("收藏成功");
             call(complete);
         });
}

void TamvoForumManager::getPostCollect(const net::Params& params, Complete<nlohmann::json> complete,
                                       Failure fail) {
    send(Verb::get, "isExistsColl.action", params, [complete, fail](const Answer& a) {
        if (a.failed()) return call(fail, nullptr, a.error);
        if (a.status != 200) return ::fail(fail);
        call(complete, *a.reply);
    });
}

void TamvoForumManager::cancelPostCollect(std::int64_t topicId, Done complete, Failure fail) {
    send(Verb::get, "delColl.action", net::Params{}.add("topicid", topicId),
         [self = shared_from_this(), complete, fail](const Answer& a) {
             if (a.failed()) return call(fail, nullptr, a.error);
             if (a.sessionEnded) return ::fail(fail);
             if (a.status == 200) {
                 showPrompt("取消收藏");
                 return call(complete);
             }
             if (a.status == 401)
                 self->showLoginPrompt(true);
             else if (auto words = service_roads::serverWords(a))
                 showPrompt(*words);
             ::fail(fail);
         });
}

void TamvoForumManager::getPostList(const net::Params& params, Complete<Votes> complete, Failure fail) {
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

void TamvoForumManager::postVote(const net::Params& params, Done complete, Failure fail) {
    send(Verb::get, "vote.action", params, [complete, fail](const Answer& a) {
        if (a.failed()) return call(fail, nullptr, a.error);
        if (a.sessionEnded) return ::fail(fail);
        switch (a.status) {
            case 200:
                return call(complete);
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
    });
}

// ---- Posting ---------------------------------------------------------------------

void TamvoForumManager::postNewPost(const net::Params& fields, const Pictures& pictures, Done complete,
                                    Failure fail) {
    // Left unanswered, the thread is looked for among the member's own: this title and this text.
    auto posted = lookUpOwn("myTopic.action", [title = base::text::trim(fields.value("title")),
                                               content = fields.value("content")](const nlohmann::json& row) {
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
    net::MultipartBody body;
    for (const auto& [key, value] : fields.items()) {
        // "pic" only marks that pictures come along; it is not a field.
        if (key != "pic") body.addText(key, value);
    }
    int number = 1;
    for (const auto& picture : pictures) body.addFile("pic", uploadFileName(number++), picture);
    auto key = TamvoUnsettledSends::keyOf(path, fields.items());
    for (const auto& picture : pictures) key += "\npicture=" + std::to_string(picture.size());
    const TamvoUnsettledSends::Trace trace{key, deed, std::move(lookUp), [complete] { call(complete); }};
    auto self = shared_from_this();
    TamvoUnsettledSends::shared().sendOnce(
        trace, [self, path, body](AnswerHandler handler) { self->upload(path, body, std::move(handler)); },
        [self, successMessage, complete, fail](const Answer& a) {
            // A lost or unreadable answer still ends the caller's wait.
            if (a.failed()) return call(fail, nullptr, a.error);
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
        TamvoUnsettledSends::failing(fail));
}

TamvoForumManager::LookUp TamvoForumManager::lookUpOwn(const char* path, Matches matches) {
    std::weak_ptr<TamvoForumManager> weak = shared_from_this();
    return [weak, path, matches = std::move(matches)](TamvoUnsettledSends::LookedUp lookedUp) {
        auto self = weak.lock();
        if (!self) return lookedUp(TamvoUnsettledSends::Outcome::unknown);
        // The newest page: a post just made heads the member's list.
        self->send(Verb::get, path, net::Params{}.add("pageSize", 10).add("pageNo", 1),
                   [matches, lookedUp](const Answer& a) {
                       if (a.failed() || a.sessionEnded || a.status != 200)
                           return lookedUp(TamvoUnsettledSends::Outcome::unknown, a.error);
                       const auto& rows = base::json::arrayValue(*a.reply, "list");
                       lookedUp(std::any_of(rows.begin(), rows.end(), matches)
                                    ? TamvoUnsettledSends::Outcome::carriedOut
                                    : TamvoUnsettledSends::Outcome::notCarriedOut);
                   });
    };
}

// ---- Friends and messages ------------------------------------------------------------

void TamvoForumManager::applyFriend(const net::Params& params, Done finished, Failure error) {
    send(Verb::get, "applyFrind.action", params,
         [self = shared_from_this(), finished, error](const Answer& a) {
             if (a.failed()) return call(error, a.request, a.error);
             if (a.sessionEnded) return fail(error);
             switch (a.status) {
                 case 200:
                     showPrompt("好友申请成功");
                     return call(finished);
                 case 401:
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
         });
}

void TamvoForumManager::getMessage(const net::Params& params, Complete<Messages> success, Failure failed) {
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
    send(Verb::post, "read.action", params, [complete, fail](const Answer& a) {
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
    });
}

// ---- Member profile ----------------------------------------------------------------------

void TamvoForumManager::getPersonInfo(Complete<nlohmann::json> complete, Failure fail) {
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
        if (key != "pic") body.addText(key, value);
    }
    // Without a new picture the part is left out, so the server keeps the avatar.
    if (!picture.empty()) body.addFile("pic", "vempa.png", picture);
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
        if (a.status != 999) showPrompt(kUnknownError);
        ::fail(fail);
    });
}
