// Delivery addresses and the region tree, passwords, feedback, stores,
// comments and show-order posts, checkout coupons, favourites and the shop's
// message centre.

#include "base/Folders.h"
#include "base/NotificationCenter.h"
#include "net/HttpClient.h"
#include "services/ReplyFiles.h"
#include "services/TamvoAddressItem.h"
#include "services/TamvoMapItem.h"
#include "services/TamvoMessageItem.h"
#include "services/TamvoShopCartManager.h"
#include "services/TamvoShopCartManagerRoads.h"
#include "services/TamvoUnsettledSends.h"

#include <algorithm>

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

// The answer of the address changes (add, edit, delete, default).
void answerAddressChange(const TamvoShopCartManager::Answer& a, const TamvoShopCartManager::Done& success,
                         const TamvoShopCartManager::Failure& failure) {
    if (a.failed()) return call(failure, a.request, a.error);
    if (a.sessionEnded) return fail(failure);
    switch (a.status) {
        case 200:
            return call(success, a.request);
        case 999:
            showPrompt(kSystemError);
            break;
        default:
            showPrompt(kUnknownError);
    }
    fail(failure);
}

}  // namespace

void TamvoShopCartManager::addAddress(const net::Params& form, Done success, Failure failure) {
    net::Params params;
    for (const auto& [formKey, requestKey] : kAddressFormKeys) {
        if (auto value = form.value(formKey); !value.empty()) params.add(requestKey, value);
    }
    constexpr const char* kPath = "receiver!add.action";
    TamvoUnsettledSends::Trace trace{TamvoUnsettledSends::keyOf(kPath, params.items()), "保存地址",
                                     lookUpAddress(params), [success] {
                                         base::NotificationCenter::defaultCenter().post(kAddressBookChanged);
                                         call(success, nullptr);
                                     }};
    auto self = shared_from_this();
    TamvoUnsettledSends::shared().sendOnce(
        trace, [self, params](AnswerHandler handler) { self->send(Verb::post, kPath, params, handler); },
        [success, failure](const Answer& a) {
            if (!a.failed() && a.status == 408) {
                showAlert(std::nullopt, "请填写完整的收获地址");
                return call(failure, a.request, nullptr);
            }
            answerAddressChange(a, success, failure);
        },
        [failure] { call(failure, nullptr, &TamvoUnsettledSends::timedOut()); });
}

// Whether the book holds an address with every field the add sent.
std::function<void(TamvoUnsettledSends::LookedUp)> TamvoShopCartManager::lookUpAddress(
    const net::Params& sent) {
    std::weak_ptr<TamvoShopCartManager> weak = shared_from_this();
    return [weak, sent](TamvoUnsettledSends::LookedUp lookedUp) {
        auto self = weak.lock();
        if (!self) return lookedUp(TamvoUnsettledSends::Outcome::unknown);
        self->getAddressList(
            [sent, lookedUp](const net::Request*, const Addresses& book) {
                const bool found = std::any_of(book.begin(), book.end(), [&](const auto& address) {
                    return address->name() == sent.value("receiver.name") &&
                           address->phone() == sent.value("receiver.mobile") &&
                           address->addressDetail() == sent.value("receiver.address") &&
                           address->areaid() == sent.value("areaId");
                });
                lookedUp(found ? TamvoUnsettledSends::Outcome::carriedOut
                               : TamvoUnsettledSends::Outcome::notCarriedOut);
            },
            [lookedUp](const net::Request*, const net::Error*) {
                lookedUp(TamvoUnsettledSends::Outcome::unknown);
            });
    };
}

void TamvoShopCartManager::modifyAddress(const TamvoAddressItem& address, Done success, Failure failure) {
    net::Params params;
    params.add("receiver.name", address.name())
        .add("receiver.mobile", address.phone())
        .add("receiver.zipCode", address.zipcode())
        .add("areaId", address.areaid());
    if (!address.addressDetail().empty()) params.add("receiver.address", address.addressDetail());
    params.add("id", address.opertionId()).add("receiver.isDefault", address.isdefual());
    send(Verb::post, "receiver!edit.action", params,
         [success, failure](const Answer& a) { answerAddressChange(a, success, failure); });
}

void TamvoShopCartManager::deleteAddress(const std::string& addressId, Done success, Failure failure) {
    send(Verb::get, "receiver!delete.action", net::Params{{"id", addressId}},
         [success, failure](const Answer& a) { answerAddressChange(a, success, failure); });
}

void TamvoShopCartManager::setDefultAddress(const TamvoAddressItem& address, Done success, Failure failure) {
    send(Verb::post, "receiver!def.action", net::Params{{"id", address.opertionId()}},
         [success, failure](const Answer& a) { answerAddressChange(a, success, failure); });
}

void TamvoShopCartManager::getAllAddressList(Success<nlohmann::json> success, Failure failure) {
    const auto file = base::documentsDir() / kRegionFileName;
    bool delivered = false;
    if (auto cached = ReplyFiles::read(file, ReplyFiles::Format::propertyList);
        cached && cached->is_array() && !cached->empty()) {
        call(success, nullptr, *cached);
        delivered = true;
    }
    send(Verb::get, "area!all.action", {}, [file, delivered, success, failure](const Answer& a) {
        if (a.failed()) return call(failure, a.request, a.error);
        if (!a.reply) {
            if (!delivered) call(failure, a.request, nullptr);
            return;
        }
        const auto& list = base::json::arrayValue(*a.reply, "list");
        if (!list.empty() && isSuccessfulListReply(*a.reply)) {
            ReplyFiles::write(list, file, ReplyFiles::Format::propertyList);
        }
        if (!delivered) call(success, a.request, list);
    });
}

// ---- Passwords -----------------------------------------------------------------

void TamvoShopCartManager::modifyPassWord(const net::Params& params, Done success, Failure failure) {
    send(Verb::post, "member!modPassword.action", params, [success, failure](const Answer& a) {
        if (a.failed()) return fail(failure);
        if (a.status == 200) return call(success, nullptr);
        if (!a.sessionEnded) showStatusAlert(a.status);
        fail(failure);
    });
}

void TamvoShopCartManager::comfirmPassWord(const net::Params& params, Success<nlohmann::json> success,
                                           Failure failure) {
    send(Verb::post, "findpassword!findSmsCode.action", params, [success, failure](const Answer& a) {
        if (a.failed()) return fail(failure);
        if (a.status == 200) {
            const auto found = a.reply->find("editpasswordParams");
            return call(success, nullptr, found != a.reply->end() ? *found : nlohmann::json());
        }
        if (!a.sessionEnded) showStatusAlert(a.status);
        fail(failure);
    });
}

void TamvoShopCartManager::findPassword(const net::Params& params, Done success, Failure failure) {
    send(Verb::post, "findpassword!editPassWord.action", params, [success, failure](const Answer& a) {
        if (a.failed()) return fail(failure);
        if (a.status == 200) {
            showPrompt("密码修改成功");
            return call(success, nullptr);
        }
        if (a.status != 999 && !a.sessionEnded) showStatusAlert(a.status);
        fail(failure);
    });
}

// ---- Services ------------------------------------------------------------------

void TamvoShopCartManager::postFeeBack(const net::Params& params, Done success, Failure failure) {
    send(Verb::post, "leave_message!save.action", params, [success, failure](const Answer& a) {
        if (a.failed()) return call(failure, a.request, a.error);
        if (a.status == 200) {
            showPrompt("发表成功");
            return call(success, nullptr);
        }
        if (!a.sessionEnded) showStatusAlert(a.status);
        fail(failure);
    });
}

void TamvoShopCartManager::searchPhone(const net::Params& params, Success<Stores> success, Failure failure) {
    send(Verb::post, "store_manager!list.action", params, [success, failure](const Answer& a) {
        if (a.failed()) return call(failure, a.request, a.error);
        if (a.status == 200) {
            Stores stores;
            for (const auto& entry : base::json::arrayValue(*a.reply, "storeList")) {
                stores.push_back(TamvoMapItem::fromReply(entry));
            }
            return call(success, nullptr, stores);
        }
        if (!a.sessionEnded) showStatusAlert(a.status);
        fail(failure);
    });
}

void TamvoShopCartManager::comment(const net::Params& params, Done success, Failure failure) {
    send(Verb::post, "comment!save.action", params, [success, failure](const Answer& a) {
        if (a.failed()) return fail(failure);
        if (a.status == 200) {
            call(success, nullptr);
            return showPrompt("发表成功");
        }
        if (!a.sessionEnded) showPrompt(a.status == 999 ? kSystemError : kUnknownError);
        fail(failure);
    });
}

void TamvoShopCartManager::baskOrder(const net::Params& params, const std::vector<std::string>& pictures,
                                     Done success, Failure failure) {
    std::vector<Picture> parts;
    for (const auto& bytes : pictures) parts.emplace_back("files", bytes);
    upload("show_order!save.action", params, parts, [success, failure](const Answer& a) {
        if (a.failed() || !a.reply) return fail(failure);
        if (a.status == 200) {
            showPrompt("晒单成功");
            return call(success, nullptr);
        }
        if (!a.sessionEnded) showStatusAlert(a.status);
        fail(failure);
    });
}

void TamvoShopCartManager::getCouponList(const net::Params& params, Success<nlohmann::json> success,
                                         Failure failure) {
    send(Verb::get, "coupon!getCouponList.action", params, [success, failure](const Answer& a) {
        if (a.failed()) return fail(failure);
        if (a.status == 200) return call(success, nullptr, *a.reply);
        fail(failure);
        if (!a.sessionEnded) showStatusAlert(a.status);
    });
}

void TamvoShopCartManager::getAttentionLis(Success<nlohmann::json> success, Failure failure) {
    send(Verb::get, "favourite!list.action", {}, [success, failure](const Answer& a) {
        if (a.failed()) return call(failure, a.request, a.error);
        if (a.status == 200) return call(success, nullptr, *a.reply);
        fail(failure);
        if (!a.sessionEnded) showStatusAlert(a.status);
    });
}

void TamvoShopCartManager::getSysMessage(const net::Params& params, Success<Messages> success,
                                         Failure failure) {
    send(Verb::post, "message_center!getMessagePage.action", params, [success, failure](const Answer& a) {
        if (a.failed()) return call(failure, a.request, a.error);
        if (a.status == 200) {
            Messages messages;
            for (const auto& entry : base::json::arrayValue(*a.reply, "messageList")) {
                messages.push_back(TamvoMessageItem::fromShopMessage(entry));
            }
            return call(success, nullptr, messages);
        }
        if (!a.sessionEnded) showStatusAlert(a.status);
        fail(failure);
    });
}
