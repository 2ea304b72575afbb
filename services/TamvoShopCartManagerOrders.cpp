// Orders, payment methods, order counts and deliveries.

#include <algorithm>
#include <vector>

#include "base/Folders.h"
#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "net/Error.h"
#include "net/HttpClient.h"
#include "services/ReplyFiles.h"
#include "services/TamvoLoginManager.h"
#include "services/TamvoMemberWatch.h"
#include "services/TamvoOrderLookUps.h"
#include "services/TamvoShopCartItem.h"
#include "services/TamvoShopCartManager.h"
#include "services/TamvoShopCartManagerRoads.h"
#include "ui/TamvoLoginTerm.h"
#include "ui/TamvoOrderSettlement.h"
#include "ui/TamvoOrdersOpener.h"

using namespace shop_roads;

namespace {

// Said when the unpaid orders read before a save of one goods were refused.
constexpr const char* kOrderNotSent = "未能提交订单，请稍后重试";

std::string orderIdOf(const nlohmann::json& reply) {
    return base::json::stringValue(reply, "orderId");
}

}  // namespace

void TamvoShopCartManager::getOrderList(const net::Params& params, Success<Lines> success, Failure failure) {
    send(Verb::get, "order!listForOrder.action", params, [success, failure](const Answer& a) {
        if (a.failed()) return call(failure, a.request, a.error);
        if (a.sessionEnded) return fail(failure);
        if (a.status == 200) {
            const int totalcount = base::json::intValue(*a.reply, "totalcount");
            Lines orders;
            for (const auto& order : base::json::arrayValue(*a.reply, "order")) {
                orders.push_back(TamvoShopCartItem::fromOrder(order, totalcount));
            }
            return call(success, nullptr, orders);
        }
        fail(failure);
    });
}

void TamvoShopCartManager::deleteOrder(const std::string& orderId, Done success, Failure failure) {
    constexpr const char* kPath = "order!invalid.action";
    const net::Params params{{"id", orderId}};
    TamvoUnsettledSends::Trace trace{TamvoUnsettledSends::keyOf(kPath, params.items()), "删除订单",
                                     order_look_ups::deletedOrder(orderId), [success] {
                                         base::NotificationCenter::defaultCenter().post("addOrderNum");
                                         call(success, nullptr);
                                     }};
    auto self = shared_from_this();
    TamvoUnsettledSends::shared().sendOnce(
        trace, [self, params](AnswerHandler handler) { self->send(Verb::post, kPath, params, handler); },
        [success, failure](const Answer& a) {
            if (a.failed()) return call(failure, a.request, a.error);
            if (a.sessionEnded) return fail(failure);
            if (a.status == 200) return call(success, a.request);
            showPrompt(refusalWords(a));
            fail(failure);
        },
        TamvoUnsettledSends::failing(failure));
}

namespace {

constexpr const char* kSaveDeed = "提交订单";

// The key of an order's save: the same order is what it orders (the cart
// lines, the goods, the package's number), whatever way of paying, coupon
// or address was chosen on the retry.
std::string orderSaveKey(const char* path, const net::Params& form) {
    net::Params ordered;
    for (const char* field : {"cartItems", "product.id", "comboInfo.phoneNo.id"})
        if (!form.value(field).empty()) ordered.add(field, form.value(field));
    return TamvoUnsettledSends::keyOf(path, ordered.items());
}

// "（订单号：…）" of an order, or nothing without a number.
std::string orderNumberText(const std::string& orderSn) {
    return orderSn.empty() ? std::string() : "（订单号：" + orderSn + "）";
}

}  // namespace

// A save of an order that got no answer is looked up (the order among the
// unpaid ones, none of `before`) before it is told or sent again; found,
// the order's id goes to the caller's success as the answer would have,
// and the counts of the waiting orders change.
TamvoUnsettledSends::Trace TamvoShopCartManager::orderSaveTrace(const char* path, const net::Params& form,
                                                                std::string kind,
                                                                order_look_ups::OrderIds before,
                                                                const Success<std::string>& success,
                                                                AfterSave afterSave) {
    auto found = std::make_shared<order_look_ups::FoundOrder>();
    std::weak_ptr<TamvoShopCartManager> weak = shared_from_this();
    TamvoUnsettledSends::Trace trace{
        orderSaveKey(path, form), kSaveDeed,
        order_look_ups::savedOrder(form, std::move(kind), found, std::move(before)),
        [weak, form, found, success] {
            // The order took the cart lines it was made of.
            base::NotificationCenter::defaultCenter().post("reloadShopChart");
            base::NotificationCenter::defaultCenter().post("addOrderNum");
            call(success, nullptr, found->id);
            if (auto self = weak.lock())
                self->cartLinesOrdered(order_look_ups::cartIdsOf(form), found->id, found->sn);
        }};
    if (afterSave != AfterSave::pay) return trace;
    // Asked once the success above ran: a settlement still there has asked to pay it.
    trace.leftToDo = [weak, found]() -> std::optional<TamvoTapWait::FollowUp> {
        auto self = weak.lock();
        return self ? self->leftUnpaid(found->id, found->sn) : std::nullopt;
    };
    return trace;
}

TamvoShopCartManager::AnswerHandler TamvoShopCartManager::orderSaveAnswer(
    const net::Params& form, const Success<std::string>& success, const Failure& failure,
    std::vector<OrderSaveRefusal> refusals, AfterSave afterSave, bool withRequest) {
    std::weak_ptr<TamvoShopCartManager> weak = shared_from_this();
    return [weak, form, success, failure, refusals = std::move(refusals), afterSave, withRequest,
            term = login_term::current()](const Answer& a) {
        if (a.failed()) return call(failure, a.request, a.error);
        if (a.sessionEnded) return fail(failure);
        if (a.status == 200) {
            const auto orderId = orderIdOf(*a.reply);
            const auto orderSn = base::json::stringValue(*a.reply, "ordersn");
            call(success, withRequest ? a.request : nullptr, orderId);
            auto self = weak.lock();
            if (!self) return;
            self->cartLinesOrdered(order_look_ups::cartIdsOf(form), orderId, orderSn);
            if (afterSave != AfterSave::pay) return;
            // The screen that would have paid it was gone when the answer
            // came: she hears what is left, unless her login ended meanwhile.
            if (auto left = self->leftUnpaid(orderId, orderSn); left && term == login_term::current())
                TamvoTapWait::tellFound(TamvoTapWait::Finding::done, kSaveDeed,
                                        std::string(kSaveDeed) + "已成功", std::move(left));
            return;
        }
        const auto refusal =
            std::find_if(refusals.begin(), refusals.end(),
                         [&](const OrderSaveRefusal& each) { return each.status == a.status; });
        if (refusal == refusals.end())
            showPrompt(refusalWords(a));
        else if (refusal->asAlert)
            showAlert(std::nullopt, refusal->words);
        else
            showPrompt(refusal->words);
        fail(failure);
    };
}

std::optional<TamvoTapWait::FollowUp> TamvoShopCartManager::leftUnpaid(const std::string& orderId,
                                                                       const std::string& orderSn) const {
    if (orderId.empty() || paymentsAsked_.count(orderId)) return std::nullopt;
    // The program does not pay it on its own: she left before paying, and
    // how (the balance, the payment client) was hers to choose there.
    return TamvoTapWait::FollowUp{
        orderNumberText(orderSn) + "，订单尚未支付", "去支付",
        [] { base::NotificationCenter::defaultCenter().post(TamvoOrdersOpener::kShowUnpaidOrders); }};
}

void TamvoShopCartManager::cartLinesOrdered(const std::set<std::string>& cartIds, const std::string& orderId,
                                            const std::string& orderSn) {
    if (cartIds.empty() || orderId.empty()) return;
    for (const auto& cartId : cartIds) orderedCartLines_[cartId] = {orderId, orderSn};
    base::NotificationCenter::defaultCenter().post(
        TamvoOrderSettlement::kCartLinesOrdered, {},
        {{TamvoOrderSettlement::kOrderedCartIdsKey, cartIds}, {TamvoOrderSettlement::kOrderIdKey, orderId}});
}

std::optional<TamvoShopCartManager::TakenLines> TamvoShopCartManager::orderThatTook(
    const net::Params& form) const {
    std::optional<TakenLines> taken;
    for (const auto& cartId : order_look_ups::cartIdsOf(form)) {
        auto it = orderedCartLines_.find(cartId);
        if (it == orderedCartLines_.end()) continue;
        const auto& [orderId, orderSn] = it->second;
        if (!taken) taken = TakenLines{orderId, orderSn, {}};
        // Named by the first order found; lines of another order wait for their own try.
        if (orderId == taken->orderId) taken->cartIds.insert(cartId);
    }
    return taken;
}

void TamvoShopCartManager::saveOrder(const net::Params& form, Success<std::string> success, Failure failure,
                                     AfterSave afterSave) {
    constexpr const char* kPath = "order!save.action";
    // Lines an order already took are no longer in the server's cart: sent
    // again they would only be refused, and the order that holds them never
    // named. A settlement still showing them drops them.
    if (auto taken = orderThatTook(form)) {
        showAlert(std::nullopt, "所选商品已提交订单" + orderNumberText(taken->orderSn) + "，本次未再提交");
        fail(failure);
        // Once the caller's wait ended: a settlement waiting keeps its lines.
        return cartLinesOrdered(taken->cartIds, taken->orderId, taken->orderSn);
    }
    auto self = shared_from_this();
    TamvoUnsettledSends::shared().sendOnce(
        orderSaveTrace(kPath, form, "normal", {}, success, afterSave),
        [self, form](AnswerHandler handler) { self->send(Verb::post, kPath, form, handler); },
        orderSaveAnswer(form, success, failure, {{601, "商品库存不足", true}, {999, kSystemError}}, afterSave,
                        true),
        TamvoUnsettledSends::failing(failure));
}

void TamvoShopCartManager::savePreOrder(const net::Params& form, Success<std::string> success,
                                        Failure failure, Failure notSent, AfterSave afterSave) {
    constexpr const char* kPath = "order!savePreOrder.action";
    std::weak_ptr<TamvoShopCartManager> weak = shared_from_this();
    saveOrderOfOneGoods(
        kPath, form, "preOrder",
        [weak, form](AnswerHandler handler) {
            if (auto self = weak.lock()) self->send(Verb::post, kPath, form, std::move(handler));
        },
        orderSaveAnswer(form, success, failure, {{601, "商品库存不足"}, {999, "服务器异常"}}, afterSave),
        success, failure, std::move(notSent), afterSave);
}

void TamvoShopCartManager::saveCombo(const net::Params& form, const std::vector<std::string>& imageData,
                                     Success<std::string> success, Failure failure, Failure notSent,
                                     AfterSave afterSave) {
    static const char* const kPartNames[] = {"cardImg", "backImg"};
    constexpr const char* kPath = "order!saveCombo.action";
    std::vector<Picture> pictures;
    for (std::size_t i = 0; i < imageData.size() && i < std::size(kPartNames); ++i) {
        pictures.emplace_back(kPartNames[i], imageData[i]);
    }
    if (imageData.size() > std::size(kPartNames)) {
        base::log("A contract-package order carries the ID card's two sides only; {} extra pictures left out",
                  imageData.size() - std::size(kPartNames));
    }
    std::weak_ptr<TamvoShopCartManager> weak = shared_from_this();
    // The upload runs on the global queue; the caller's wait shows meanwhile.
    saveOrderOfOneGoods(
        kPath, form, "combo",
        [weak, form, pictures](AnswerHandler handler) {
            if (auto self = weak.lock()) self->upload(kPath, form, pictures, std::move(handler));
        },
        orderSaveAnswer(form, success, failure,
                        {{613, "姓名不能为空"}, {618, "号码已被选择了！"}, {999, "服务器异常！"}}, afterSave),
        success, failure, std::move(notSent), afterSave);
}

void TamvoShopCartManager::saveOrderOfOneGoods(const char* path, const net::Params& form, const char* kind,
                                               std::function<void(AnswerHandler)> sendIt,
                                               AnswerHandler answered, Success<std::string> success,
                                               Failure failure, Failure notSent, AfterSave afterSave) {
    const auto key = orderSaveKey(path, form);
    std::weak_ptr<TamvoShopCartManager> weak = shared_from_this();
    auto sendWith = [weak, path, form, kind, sendIt = std::move(sendIt), answered = std::move(answered),
                     success, failure, afterSave](order_look_ups::OrderIds before) {
        auto self = weak.lock();
        if (!self) return;
        TamvoUnsettledSends::shared().sendOnce(
            self->orderSaveTrace(path, form, kind, std::move(before), success, afterSave), sendIt, answered,
            TamvoUnsettledSends::failing(failure));
    };
    // A retry while the first save is unsettled is judged against what was
    // unpaid before the first: an order the first stored is not in that.
    if (auto kept = unpaidBeforeSave_.find(key);
        kept != unpaidBeforeSave_.end() && TamvoUnsettledSends::shared().isUnsettled(key))
        return sendWith(kept->second);
    order_look_ups::unpaidOrdersOf(
        form, kind,
        [weak, key, sendWith](order_look_ups::OrderIds before) {
            if (auto self = weak.lock()) self->unpaidBeforeSave_[key] = before;
            sendWith(std::move(before));
        },
        [notSent](const net::Request* request, const net::Error* error) {
            // A refusal: nothing was sent, which is said here (a session's
            // end was told already and took the login).
            if (!error && TamvoLoginManager::shareManager()->isLogin()) showPrompt(kOrderNotSent);
            call(notSent, request, error);
        });
}

namespace {

// What a pay reply of an order paid from the balance says: the one way the
// server pays an order by itself, so an order a look-up found paid is told so.
nlohmann::json paidFromBalanceReply() {
    return {{"paymentType", "deposit"}, {"paymentStatus", "success"}};
}

// An order's payment that got no answer is looked up in its lists.
TamvoUnsettledSends::Trace payTrace(const char* path, const net::Params& params, int waitingIn,
                                    const TamvoShopCartManager::Success<nlohmann::json>& success) {
    return {TamvoUnsettledSends::keyOf(path, params.items()), "支付订单",
            order_look_ups::paidOrder(params.value("id"), waitingIn), [success] {
                base::NotificationCenter::defaultCenter().post("addOrderNum");
                call(success, nullptr, paidFromBalanceReply());
            }};
}

}  // namespace

namespace {

// What the pay request's answer tells: a success, or the refusal in the server's words.
ServiceRequest::Handler payAnswer(const TamvoShopCartManager::Success<nlohmann::json>& success,
                                  const TamvoShopCartManager::Failure& failure) {
    return [success, failure](const ServiceRequest::Answer& a) {
        if (a.failed()) return call(failure, a.request, a.error);
        if (a.sessionEnded) return fail(failure);
        switch (a.status) {
            case 200:
                return call(success, nullptr, *a.reply);
            case 705:
                fail(failure);
                return showAlert(std::nullopt, "余额不足");
            case 999:
                showPrompt(kSystemError);
                return fail(failure);
            default:
                // "该订单无需支付" and the like, as the server says it.
                showPrompt(refusalWords(a));
                return fail(failure);
        }
    };
}

std::string topUpKey(const net::Params& params) {
    return member_watch::currentMember() + "\n" + params.value("phone") + "\n" + params.value("price");
}

}  // namespace

void TamvoShopCartManager::payOrder(const net::Params& params, Success<nlohmann::json> success,
                                    Failure failure, int waitingIn) {
    constexpr const char* kPath = "order!pay.action";
    // Without an order it is a top-up, taken as one that pays at once.
    if (params.value("id").empty()) return topUp(params, TopUpPays::atOnce, success, failure);
    auto self = shared_from_this();
    paymentsAsked_.insert(params.value("id"));
    TamvoUnsettledSends::shared().sendOnce(
        payTrace(kPath, params, waitingIn, success),
        [self, params](AnswerHandler handler) { self->send(Verb::post, kPath, params, handler); },
        payAnswer(success, failure), TamvoUnsettledSends::failing(failure));
}

TamvoShopCartManager::TopUpPays TamvoShopCartManager::topUpPaysOf(const nlohmann::json& method) {
    return base::json::stringValue(method, "type") == "mobile" ? TopUpPays::inClient : TopUpPays::atOnce;
}

bool TamvoShopCartManager::topUpMayHaveBeenPaid(const net::Params& params) const {
    return unknownTopUps_.count(topUpKey(params)) > 0;
}

void TamvoShopCartManager::topUp(const net::Params& params, TopUpPays pays, Success<nlohmann::json> success,
                                 Failure failure) {
    // Sent now by her choice, or with nothing unknown before it: what may
    // have been paid before is hers to weigh no more.
    const auto key = topUpKey(params);
    unknownTopUps_.erase(key);
    std::weak_ptr<TamvoShopCartManager> weak = shared_from_this();
    auto answered = payAnswer(success, failure);
    send(Verb::post, "order!pay.action", params, [weak, key, pays, answered](const Answer& a) {
        // Through the client nothing is paid before the client has the
        // trade, which only the answer carries: only one that pays at once
        // may have been paid without an answer.
        auto self = weak.lock();
        if (self && pays == TopUpPays::atOnce && a.failed() && net::mayHaveBeenCarriedOut(*a.error))
            self->unknownTopUps_.insert(key);
        answered(a);
    });
}

void TamvoShopCartManager::getPayList(Success<nlohmann::json> success, Failure failure) {
    const auto file = base::documentsDir() / kPaymentFileName;
    bool delivered = false;
    if (auto cached = ReplyFiles::read(file, ReplyFiles::Format::propertyList);
        cached && cached->is_object() && !cached->empty()) {
        call(success, nullptr, base::json::arrayValue(*cached, "list"));
        delivered = true;
    }
    send(Verb::get, "payment_config!list.action", {}, [file, delivered, success, failure](const Answer& a) {
        if (a.failed()) return call(failure, a.request, a.error);
        if (!a.reply) {
            if (!delivered) call(failure, a.request, nullptr);
            return;
        }
        const auto& list = base::json::arrayValue(*a.reply, "list");
        if (!list.empty() && isSuccessfulListReply(*a.reply)) {
            ReplyFiles::write(*a.reply, file, ReplyFiles::Format::propertyList);
        }
        if (!delivered) call(success, nullptr, list);
    });
}

void TamvoShopCartManager::getUnreadNum(Success<nlohmann::json> success, Failure failure) {
    std::weak_ptr<TamvoShopCartManager> weak = weak_from_this();
    send(Verb::get, "order!getOrderNumber.action", {}, [weak, success, failure](const Answer& a) {
        if (a.failed()) return call(failure, a.request, a.error);
        if (a.status != 200) return fail(failure);
        if (auto self = weak.lock()) {
            self->lastOrderNumbers_ = {base::json::intValue(*a.reply, "unPaidCount"),
                                       base::json::intValue(*a.reply, "preCount")};
            self->orderNumbersMember_ = member_watch::currentMember();
        }
        call(success, nullptr, *a.reply);
    });
}

std::optional<TamvoShopCartManager::OrderNumbers> TamvoShopCartManager::lastOrderNumbers() const {
    const auto member = member_watch::currentMember();
    if (member.empty() || member != orderNumbersMember_) return std::nullopt;
    return lastOrderNumbers_;
}

void TamvoShopCartManager::getLogistList(const net::Params&, Success<nlohmann::json> success,
                                         Failure failure) {
    send(Verb::get, "shipping!getShippingList.action", {}, [success, failure](const Answer& a) {
        if (a.failed()) return call(failure, a.request, a.error);
        if (a.status == 200) return call(success, nullptr, *a.reply);
        fail(failure);
        if (!a.sessionEnded) showStatusAlert(a.status);
    });
}

void TamvoShopCartManager::getlogistInfo(const net::Params& params, Success<nlohmann::json> success,
                                         Failure failure) {
    send(Verb::get, "order!routeQuery.action", params, [success, failure](const Answer& a) {
        if (a.failed()) return call(failure, a.request, a.error);
        if (a.status == 200) return call(success, nullptr, *a.reply);
        fail(failure);
        if (!a.sessionEnded) showStatusAlert(a.status);
    });
}
