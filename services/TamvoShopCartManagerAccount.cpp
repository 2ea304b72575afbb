// Delivery addresses and the region tree, passwords, feedback, stores,
// comments and show-order posts, checkout coupons, favourites and the shop's
// message centre.

#include "base/Folders.h"
#include "base/NotificationCenter.h"
#include "net/Error.h"
#include "net/HttpClient.h"
#include "services/ReplyFiles.h"
#include "services/TamvoAddressItem.h"
#include "services/TamvoLoginManager.h"
#include "services/TamvoMapItem.h"
#include "services/TamvoMessageItem.h"
#include "services/TamvoOrderLookUps.h"
#include "services/TamvoShopCartManager.h"
#include "services/TamvoShopCartManagerRoads.h"
#include "services/TamvoUnsettledSends.h"

#include <algorithm>
#include <set>

using namespace shop_roads;

namespace {

// The address form's keys and the server's names for them, in sending order.
const std::pair<const char*, const char*> kAddressFormKeys[] = {
    {"userNmae", "receiver.name"}, {"telPhone", "receiver.mobile"},       {"postCode", "receiver.zipCode"},
    {"address", "areaId"},         {"addressDetail", "receiver.address"},
};

}  // namespace

// ---- Addresses ---------------------------------------------------------------

void TamvoShopCartManager::getAddressList(Success<Addresses> success, Failure failure) {
    // Reads the address book: a 200 reply turns each entry of its "list" array into an address
    // item, in reply order, and hands them over with the request. A transport error goes to
    // `failure` with that error, and any other status fails quietly with no prompt.
    send(Verb::get, "receiver!list.action", {}, [success, failure](const Answer& a) {
        if (a.failed()) return call(failure, a.request, a.error);
        if (a.status == 200) {
            Addresses addresses;
            for (const auto& entry : base::json::arrayValue(*a.reply, "list")) {
                addresses.push_back(TamvoAddressItem::fromReply(entry));
            }
            return call(success, a.request, addresses);
        }
        fail(failure);
    });
}

namespace {

using Outcome = TamvoUnsettledSends::Outcome;

// The status of a password change whose current password was wrong.
constexpr int kPasswordRefused = 403;

// What a refusal says: the server's own words when its reply has them,
// else `fallback`.
void tellRefusal(const TamvoShopCartManager::Answer& a, const std::string& fallback) {
    // Falls back when there is no reply at all, and also when the reply's "message" is empty or
    // absent.
    const auto words = a.reply ? base::json::stringValue(*a.reply, "message") : std::string();
    showPrompt(words.empty() ? fallback : words);
}

// A refusal in the server's words, else the status table's message.
void tellStatus(const TamvoShopCartManager::Answer& a) {
    const auto words = a.reply ? base::json::stringValue(*a.reply, "message") : std::string();
    // With no server words, the status code picks the alert shown instead of a prompt.
    if (words.empty()) return showStatusAlert(a.status);
    showPrompt(words);
}

// The answer of the address changes (add, edit, delete, default).
void answerAddressChange(const TamvoShopCartManager::Answer& a, const TamvoShopCartManager::Done& success,
                         const TamvoShopCartManager::Failure& failure) {
    // The order matters: transport errors go first, then an ended session fails silently (the
    // session's end is told elsewhere), then 200. Only the rest get a prompt, with status 999
    // falling back to kSystemError and every other status to kUnknownError.
    if (a.failed()) return call(failure, a.request, a.error);
    if (a.sessionEnded) return fail(failure);
    if (a.status == 200) return call(success, a.request);
    tellRefusal(a, a.status == 999 ? kSystemError : kUnknownError);
    fail(failure);
}

// What an address change's answer would have done, for a change found
// carried out later: every screen that shows the book asks again, then the
// caller goes on.
std::function<void()> bookChanged(const TamvoShopCartManager::Done& success) {
    // Posts kAddressBookChanged before calling `success`, so lists refresh even though no answer
    // arrived. The request is null because no request was answered.
    return [success] {
        base::NotificationCenter::defaultCenter().post(TamvoShopCartManager::kAddressBookChanged);
        call(success, nullptr);
    };
}

// The look-up of an address change: the book as the server has it now,
// read by `carriedOut`.
using BookTest = std::function<bool(const TamvoShopCartManager::Addresses&)>;
std::function<void(TamvoUnsettledSends::LookedUp)> lookUpInBook(std::weak_ptr<TamvoShopCartManager> weak,
                                                                BookTest carriedOut) {
    // Holds the manager weakly: once it is gone the look-up reports `unknown` instead of keeping
    // it alive.
    return [weak, carriedOut](TamvoUnsettledSends::LookedUp lookedUp) {
        auto self = weak.lock();
        if (!self) return lookedUp(Outcome::unknown);
        // Judges the change by reading the whole book again. A failed read is reported as unknown
        // through `unknownOnFailure`, so a read error never counts as "not carried out".
        self->getAddressList(
            [carriedOut, lookedUp](const net::Request*, const TamvoShopCartManager::Addresses& book) {
                lookedUp(carriedOut(book) ? Outcome::carriedOut : Outcome::notCarriedOut);
            },
            lookedUp.unknownOnFailure());
    };
}

std::shared_ptr<TamvoAddressItem> addressIn(const TamvoShopCartManager::Addresses& book,
                                            const std::string& id) {
    // Matches on `opertionId` and returns the first address with that id, or null when the book
    // has none.
    auto found = std::find_if(book.begin(), book.end(),
                              [&](const auto& address) { return address->opertionId() == id; });
    return found == book.end() ? nullptr : *found;
}

// Sends an address change once: a retry of one whose answer did not come
// looks in the book first.
void sendAddressChange(const TamvoUnsettledSends::Trace& trace,
                       std::function<void(ServiceRequest::Handler)> sendIt, ServiceRequest::Handler answer,
                       const TamvoShopCartManager::Failure& failure) {
    // The trace's key decides what counts as the same change: a retry with the same path and
    // parameters is looked up before it is sent again.
    TamvoUnsettledSends::shared().sendOnce(trace, std::move(sendIt), std::move(answer),
                                           TamvoUnsettledSends::failing(failure));
}

}  // namespace

void TamvoShopCartManager::addAddress(const net::Params& form, Done success, Failure failure) {
    net::Params params;
    // Copies the form fields in the table's order under the server's names. An empty value is left
    // out entirely, so for example an empty "postCode" sends no "receiver.zipCode" at all.
    for (const auto& [formKey, requestKey] : kAddressFormKeys) {
        if (auto value = form.value(formKey); !value.empty()) params.add(requestKey, value);
    }
    constexpr const char* kPath = "receiver!add.action";
    auto self = shared_from_this();
    // The key is built from the mapped parameters, so two adds with identical non-empty fields
    // count as one change.
    sendAddressChange(
        {TamvoUnsettledSends::keyOf(kPath, params.items()), "保存地址", lookUpAddress(params),
         bookChanged(success)},
        [self, params](AnswerHandler handler) { self->send(Verb::post, kPath, params, handler); },
        [success, failure](const Answer& a) {
            // Checked before the shared answer: a 408 means an incomplete address. It gets its own
            // alert and reaches `failure` with a null error instead of the generic refusal prompt.
            if (!a.failed() && a.status == 408) {
                showAlert(std::nullopt, "请填写完整的收获地址");
                return call(failure, a.request, nullptr);
            }
            answerAddressChange(a, success, failure);
        },
        failure);
}

// Whether the book holds an address with every field an add sent.
std::function<void(TamvoUnsettledSends::LookedUp)> TamvoShopCartManager::lookUpAddress(
    const net::Params& sent) {
    // An add counts as carried out when any address in the book matches name, phone, street
    // address and area id. The zip code is not compared.
    return lookUpInBook(shared_from_this(), [sent](const Addresses& book) {
        return std::any_of(book.begin(), book.end(), [&](const auto& address) {
            return address->name() == sent.value("receiver.name") &&
                   address->phone() == sent.value("receiver.mobile") &&
                   address->addressDetail() == sent.value("receiver.address") &&
                   address->areaid() == sent.value("areaId");
        });
    });
}

void TamvoShopCartManager::modifyAddress(const TamvoAddressItem& address, Done success, Failure failure) {
    net::Params params;
    // Name, mobile, zip code and area are always sent, even when empty.
    params.add("receiver.name", address.name())
        .add("receiver.mobile", address.phone())
        .add("receiver.zipCode", address.zipcode())
        .add("areaId", address.areaid());
    // An empty street address is left out, which the server takes as keeping the stored one; the
    // test below allows for this.
    if (!address.addressDetail().empty()) params.add("receiver.address", address.addressDetail());
    // The id selects the address being edited, and the default flag is resent so the edit keeps it
    // as it is.
    params.add("id", address.opertionId()).add("receiver.isDefault", address.isdefual());
    constexpr const char* kPath = "receiver!edit.action";
    // Carried out: the address holds what was sent (an empty street address keeps the old one).
    auto edited = [address](const Addresses& book) {
        // A missing address means the edit cannot be confirmed, so the look-up answers "not
        // carried out".
        auto now = addressIn(book, address.opertionId());
        return now && now->name() == address.name() && now->phone() == address.phone() &&
               now->zipcode() == address.zipcode() && now->areaid() == address.areaid() &&
               (address.addressDetail().empty() || now->addressDetail() == address.addressDetail());
    };
    // Shares the send-once path of delete and set-default; only the verb, path, label and test
    // differ.
    changeBook(Verb::post, kPath, params, "修改地址", edited, std::move(success), std::move(failure));
}

void TamvoShopCartManager::deleteAddress(const std::string& addressId, Done success, Failure failure) {
    const net::Params params{{"id", addressId}};
    constexpr const char* kPath = "receiver!delete.action";
    // A delete is carried out once no address in the book has that id.
    auto gone = [addressId](const Addresses& book) { return !addressIn(book, addressId); };
    // Unlike the other address changes, the delete goes out as GET.
    changeBook(Verb::get, kPath, params, "删除地址", gone, std::move(success), std::move(failure));
}

void TamvoShopCartManager::setDefultAddress(const TamvoAddressItem& address, Done success, Failure failure) {
    const net::Params params{{"id", address.opertionId()}};
    constexpr const char* kPath = "receiver!def.action";
    // Carried out only if the address still exists and is now flagged as the default.
    auto isDefault = [id = address.opertionId()](const Addresses& book) {
        auto now = addressIn(book, id);
        return now && now->isdefual();
    };
    changeBook(Verb::post, kPath, params, "设为默认地址", isDefault, std::move(success), std::move(failure));
}

void TamvoShopCartManager::changeBook(Verb verb, const char* path, const net::Params& params,
                                      const char* deed, std::function<bool(const Addresses&)> carriedOut,
                                      Done success, Failure failure) {
    // Every book change gets the same retry behaviour: the key comes from path plus parameters,
    // the look-up reads the book, and a found change posts the book-changed notice.
    auto self = shared_from_this();
    sendAddressChange(
        {TamvoUnsettledSends::keyOf(path, params.items()), deed, lookUpInBook(self, std::move(carriedOut)),
         bookChanged(success)},
        [self, verb, path, params](AnswerHandler handler) { self->send(verb, path, params, handler); },
        [success, failure](const Answer& a) { answerAddressChange(a, success, failure); }, failure);
}

void TamvoShopCartManager::getAllAddressList(Success<nlohmann::json> success, Failure failure) {
    // Serves the region tree from the cached file first. If the cache is a non-empty array it goes
    // to `success` at once with a null request, and the network read that follows only refreshes
    // the file.
    const auto file = base::documentsDir() / kRegionFileName;
    bool delivered = false;
    if (auto cached = ReplyFiles::read(file, ReplyFiles::Format::propertyList);
        cached && cached->is_array() && !cached->empty()) {
        call(success, nullptr, *cached);
        delivered = true;
    }
    // `delivered` is captured by value, so the reply handler knows whether the caller already got
    // the cached tree.
    send(Verb::get, "area!all.action", {}, [file, delivered, success, failure](const Answer& a) {
        // A transport error reaches `failure` even after the cached tree was delivered, so a
        // caller may see success followed by failure.
        if (a.failed()) return call(failure, a.request, a.error);
        // A missing reply is reported only when nothing was served from the cache.
        if (!a.reply) {
            if (!delivered) call(failure, a.request, nullptr);
            return;
        }
        const auto& list = base::json::arrayValue(*a.reply, "list");
        // The file is rewritten only with a non-empty list from a successful reply, so a bad reply
        // never replaces a good cache. Without a cache, though, the caller still gets whatever
        // list came back.
        if (!list.empty() && isSuccessfulListReply(*a.reply)) {
            ReplyFiles::write(list, file, ReplyFiles::Format::propertyList);
        }
        if (!delivered) call(success, a.request, list);
    });
}

// ---- Passwords -----------------------------------------------------------------

void TamvoShopCartManager::modifyPassWord(const net::Params& params, Done success, Failure failure) {
    constexpr const char* kPath = "member!modPassword.action";
    auto self = shared_from_this();
    // Whether the password is the new one now: a change from the new
    // password to itself is taken only then, and changes nothing.
    auto lookUp = [weak = std::weak_ptr(self),
                   newPassword = params.value("newPassword")](TamvoUnsettledSends::LookedUp lookedUp) {
        // Checks by asking the server to change the new password into itself. A 200 shows the new
        // one is current; a 403 (wrong current password) shows the change was not made.
        auto manager = weak.lock();
        if (!manager) return lookedUp(Outcome::unknown);
        manager->send(Verb::post, kPath,
                      net::Params{{"oldPassword", newPassword}, {"newPassword", newPassword}},
                      [lookedUp](const Answer& a) {
                          // A transport error, an ended session or an undecodable reply leaves the
                          // outcome unknown, and the error is passed along.
                          if (a.failed() || a.sessionEnded || !a.decoded())
                              return lookedUp(Outcome::unknown, a.error);
                          if (a.status == 200) return lookedUp(Outcome::carriedOut);
                          // Statuses other than 200 and 403 say nothing about which password
                          // holds, so they stay unknown.
                          lookedUp(a.status == kPasswordRefused ? Outcome::notCarriedOut : Outcome::unknown);
                      });
    };
    // The key covers both password fields, so only a retry with the same old and new passwords is
    // treated as the same change.
    TamvoUnsettledSends::shared().sendOnce(
        {TamvoUnsettledSends::keyOf(kPath, params.items()), "修改密码", lookUp,
         [success] { call(success, nullptr); }},
        [self, params](AnswerHandler handler) { self->send(Verb::post, kPath, params, handler); },
        [success, failure](const Answer& a) {
            if (a.failed()) return call(failure, a.request, a.error);
            if (a.status == 200) return call(success, nullptr);
            // After a session ends nothing is prompted here; the failure still goes out.
            if (!a.sessionEnded) tellStatus(a);
            fail(failure);
        },
        TamvoUnsettledSends::failing(failure));
}

void TamvoShopCartManager::comfirmPassWord(const net::Params& params, Success<nlohmann::json> success,
                                           Failure failure) {
    // Checks the SMS code. On 200 the reply's "editpasswordParams" is handed on (null JSON when
    // absent) for the password edit that follows.
    send(Verb::post, "findpassword!findSmsCode.action", params, [success, failure](const Answer& a) {
        if (a.failed()) return call(failure, a.request, a.error);
        if (a.status == 200) {
            const auto found = a.reply->find("editpasswordParams");
            return call(success, nullptr, found != a.reply->end() ? *found : nlohmann::json());
        }
        if (!a.sessionEnded) tellStatus(a);
        fail(failure);
    });
}

void TamvoShopCartManager::findPassword(const net::Params& params, Done success, Failure failure) {
    // Sets the new password found by SMS. Success shows its own prompt, and status 999 fails with
    // no prompt at all.
    send(Verb::post, "findpassword!editPassWord.action", params, [success, failure](const Answer& a) {
        if (a.failed()) return call(failure, a.request, a.error);
        if (a.status == 200) {
            showPrompt("密码修改成功");
            return call(success, nullptr);
        }
        if (a.status != 999 && !a.sessionEnded) tellStatus(a);
        fail(failure);
    });
}

// ---- Services ------------------------------------------------------------------

namespace {

// Joins the current user's id and the message text with a newline, so the same text from the same
// user always maps to the same key.
std::string feedbackKey(const net::Params& params) {
    return TamvoLoginManager::shareManager()->userID() + "\n" + params.value("msg.content");
}

}  // namespace

bool TamvoShopCartManager::feedbackMayHaveArrived(const net::Params& params) const {
    // True only after a send of this text ended in an error that may have let the server store it,
    // with no later answer.
    return feedbackMaybeStored_.count(feedbackKey(params)) > 0;
}

void TamvoShopCartManager::postFeeBack(const net::Params& params, Done success, Failure failure) {
    std::weak_ptr<TamvoShopCartManager> weak = shared_from_this();
    // The key is taken when the message is sent, so a later change of user does not move it.
    send(Verb::post, "leave_message!save.action", params,
         [weak, success, failure, key = feedbackKey(params)](const Answer& a) {
             auto self = weak.lock();
             if (a.failed()) {
                 // The server may have stored it, and nothing can ask it.
                 if (self && net::mayHaveBeenCarriedOut(*a.error)) self->feedbackMaybeStored_.insert(key);
                 return call(failure, a.request, a.error);
             }
             // Answered: whatever it says, this text's fate is known.
             if (self) self->feedbackMaybeStored_.erase(key);
             if (a.status == 200) {
                 showPrompt("发表成功");
                 return call(success, nullptr);
             }
             if (!a.sessionEnded) tellStatus(a);
             fail(failure);
         });
}

void TamvoShopCartManager::searchPhone(const net::Params& params, Success<Stores> success, Failure failure) {
    // Store search: a 200 reply's "storeList" entries become map items in reply order.
    send(Verb::post, "store_manager!list.action", params, [success, failure](const Answer& a) {
        if (a.failed()) return call(failure, a.request, a.error);
        if (a.status == 200) {
            Stores stores;
            for (const auto& entry : base::json::arrayValue(*a.reply, "storeList")) {
                stores.push_back(TamvoMapItem::fromReply(entry));
            }
            return call(success, nullptr, stores);
        }
        if (!a.sessionEnded) tellStatus(a);
        fail(failure);
    });
}

void TamvoShopCartManager::comment(const net::Params& params, Done success, Failure failure) {
    constexpr const char* kPath = "comment!save.action";
    // A comment that got no answer is looked up by whether its order line for this goods now
    // carries the "iscomment" mark.
    TamvoUnsettledSends::Trace trace{
        TamvoUnsettledSends::keyOf(kPath, params.items()), "发表评价",
        order_look_ups::markedLine(params.value("order.id"), params.value("goodsid"), "iscomment"),
        [success] { call(success, nullptr); }};
    auto self = shared_from_this();
    TamvoUnsettledSends::shared().sendOnce(
        trace, [self, params](AnswerHandler handler) { self->send(Verb::post, kPath, params, handler); },
        [success, failure](const Answer& a) {
            if (a.failed()) return call(failure, a.request, a.error);
            if (a.status == 200) {
                // `success` runs before the prompt is shown.
                call(success, nullptr);
                return showPrompt("发表成功");
            }
            // Status 999 gets the fixed system-error text; other refusals use the server's words
            // through `refusalWords`.
            if (!a.sessionEnded) showPrompt(a.status == 999 ? kSystemError : refusalWords(a));
            fail(failure);
        },
        TamvoUnsettledSends::failing(failure));
}

void TamvoShopCartManager::baskOrder(const net::Params& params, const std::vector<std::string>& pictures,
                                     Done success, Failure failure) {
    constexpr const char* kPath = "show_order!save.action";
    std::vector<Picture> parts;
    // Each picture goes up as a multipart part named "files", in the order given.
    for (const auto& bytes : pictures) parts.emplace_back("files", bytes);
    // A post of an order's goods line marks the line; one without an order is
    // looked for among the goods' newest posts.
    const auto orderId = params.value("order.id");
    const auto goodsId = params.value("showOrder.goods.id");
    // With an order id the look-up checks the line's "isshoworder" mark. Without one it searches
    // the goods' newest posts for this title and content.
    TamvoUnsettledSends::Trace trace{
        TamvoUnsettledSends::keyOf(kPath, params.items()), "发表晒单",
        orderId.empty() ? order_look_ups::postedShowOrder(goodsId, params.value("showOrder.title"),
                                                          params.value("showOrder.content"))
                        : order_look_ups::markedLine(orderId, goodsId, "isshoworder"),
        [success] { call(success, nullptr); }};
    auto self = shared_from_this();
    TamvoUnsettledSends::shared().sendOnce(
        trace, [self, params, parts](AnswerHandler handler) { self->upload(kPath, params, parts, handler); },
        [success, failure](const Answer& a) {
            if (a.failed()) return call(failure, a.request, a.error);
            if (a.status == 200) {
                showPrompt("晒单成功");
                return call(success, nullptr);
            }
            if (!a.sessionEnded) showPrompt(refusalWords(a));
            fail(failure);
        },
        TamvoUnsettledSends::failing(failure));
}

void TamvoShopCartManager::getCouponList(const net::Params& params, Success<nlohmann::json> success,
                                         Failure failure) {
    send(Verb::get, "coupon!getCouponList.action", params, [success, failure](const Answer& a) {
        if (a.failed()) return call(failure, a.request, a.error);
        // The whole reply goes to `success` unparsed.
        if (a.status == 200) return call(success, nullptr, *a.reply);
        // The failure is delivered before the refusal prompt appears.
        fail(failure);
        if (!a.sessionEnded) showPrompt(refusalWords(a));
    });
}

void TamvoShopCartManager::getAttentionLis(Success<nlohmann::json> success, Failure failure) {
    send(Verb::get, "favourite!list.action", {}, [success, failure](const Answer& a) {
        if (a.failed()) return call(failure, a.request, a.error);
        // Favourites also pass the raw reply through; a refusal gets a status alert instead of the
        // server's words.
        if (a.status == 200) return call(success, nullptr, *a.reply);
        fail(failure);
        if (!a.sessionEnded) showStatusAlert(a.status);
    });
}

void TamvoShopCartManager::getSysMessage(const net::Params& params, Success<Messages> success,
                                         Failure failure) {
    // Posts the page parameters. Each "messageList" entry becomes a message item through the
    // shop-message parser.
    send(Verb::post, "message_center!getMessagePage.action", params, [success, failure](const Answer& a) {
        if (a.failed()) return call(failure, a.request, a.error);
        if (a.status == 200) {
            Messages messages;
            for (const auto& entry : base::json::arrayValue(*a.reply, "messageList")) {
                messages.push_back(TamvoMessageItem::fromShopMessage(entry));
            }
            return call(success, nullptr, messages);
        }
        // Here the alert comes before the failure, the reverse of the coupon and favourite reads.
        if (!a.sessionEnded) showStatusAlert(a.status);
        fail(failure);
    });
}
