// Orders, payment methods, order counts and deliveries.

#include "base/Folders.h"
#include "base/Log.h"
#include "net/HttpClient.h"
#include "services/ReplyFiles.h"
#include "services/TamvoShopCartItem.h"
#include "services/TamvoShopCartManager.h"
#include "services/TamvoShopCartManagerRoads.h"
#include "ui/ProgressHUD.h"

using namespace shop_roads;

namespace {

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
    send(Verb::post, "order!invalid.action", net::Params{{"id", orderId}},
         [success, failure](const Answer& a) {
             if (a.failed() || a.sessionEnded) return fail(failure);
             if (a.status == 200) return call(success, a.request);
             fail(failure);
         });
}

void TamvoShopCartManager::saveOrder(const net::Params& form, Success<std::string> success, Failure failure) {
    send(Verb::post, "order!save.action", form, [success, failure](const Answer& a) {
        if (a.failed() || a.sessionEnded) return fail(failure);
        switch (a.status) {
            case 200:
                return call(success, a.request, orderIdOf(*a.reply));
            case 601:
                showAlert(std::nullopt, "商品库存不足");
                break;
            case 999:
                showPrompt(kSystemError);
                break;
            default:
                showPrompt(kUnknownError);
        }
        fail(failure);
    });
}

void TamvoShopCartManager::savePreOrder(const net::Params& form, Success<std::string> success,
                                        Failure failure) {
    send(Verb::post, "order!savePreOrder.action", form, [success, failure](const Answer& a) {
        if (a.failed() || a.sessionEnded) return fail(failure);
        switch (a.status) {
            case 200:
                return call(success, nullptr, orderIdOf(*a.reply));
            case 601:
                showPrompt("商品库存不足");
                break;
            case 999:
                showPrompt("服务器异常");
                break;
            default:
                showPrompt("未知错误");
        }
        fail(failure);
    });
}

void TamvoShopCartManager::saveCombo(const net::Params& form, const std::vector<std::string>& imageData,
                                     Success<std::string> success, Failure failure) {
    static const char* const kPartNames[] = {"cardImg", "backImg"};
    std::vector<Picture> pictures;
    for (std::size_t i = 0; i < imageData.size() && i < std::size(kPartNames); ++i) {
        pictures.emplace_back(kPartNames[i], imageData[i]);
    }
    if (imageData.size() > std::size(kPartNames)) {
        base::log("A contract-package order carries the ID card's two sides only; {} extra pictures left out",
                  imageData.size() - std::size(kPartNames));
    }
    // The buyer waits for the order, but the screen must not freeze: the
    // upload runs on the global queue behind a HUD that takes the touches.
    ProgressHUD::startIsEnabled(false);
    upload("order!saveCombo.action", form, pictures, [success, failure](const Answer& a) {
        ProgressHUD::stop();
        if (a.failed() || !a.reply || a.sessionEnded) return fail(failure);
        switch (a.status) {
            case 200:
                return call(success, nullptr, orderIdOf(*a.reply));
            case 613:
                showPrompt("姓名不能为空");
                break;
            case 618:
                showPrompt("号码已被选择了！");
                break;
            case 999:
                showPrompt("服务器异常！");
                break;
            default:
                showPrompt(kUnknownError);
        }
        fail(failure);
    });
}

void TamvoShopCartManager::payOrder(const net::Params& params, Success<nlohmann::json> success,
                                    Failure failure) {
    send(Verb::post, "order!pay.action", params, [success, failure](const Answer& a) {
        if (a.failed() || a.sessionEnded) return fail(failure);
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
                showPrompt(kUnknownError);
                return fail(failure);
        }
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
    send(Verb::get, "order!getOrderNumber.action", {}, [success, failure](const Answer& a) {
        if (a.failed()) return call(failure, a.request, a.error);
        if (a.status == 200) return call(success, nullptr, *a.reply);
        fail(failure);
    });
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
