#include "services/ServiceRequest.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include "base/Json.h"
#include "kit/AlertView.h"
#include "net/Error.h"
#include "net/HttpClient.h"
#include "services/TamvoNotiCenter.h"
#include "services/TamvoSessionEnd.h"
#include "services/TamvoUnsettledSends.h"
#include "ui/ProgressHUD.h"

namespace {

// A server error's page (5xx). A 4xx page says the request itself was
// wrong, which asking again does not mend; it is read as before.
bool isErrorPage(const net::Response& response) {
    return response.statusCode >= 500;
}

// The operations of both APIs that only read, whatever their verb (some lists
// and searches are POSTs). Asked twice, they do no harm, so they go on kept
// connections, which the transfer may send them again on. Every other
// operation (a send, or one not listed here: some sends are GETs) takes a
// connection of its own and is never sent twice by the transfer itself.
constexpr std::string_view kReads[] = {
    // The shop: the catalogue, goods and their comments
    "goods!goodsCategoryList.action", "goods!goodsList.action", "goods!searchOfParams.action",
    "goods!search.action", "goods!allParams.action", "goods!goodsDetial.action", "goods!goodsParams.action",
    "goods!goodsInfo.action", "goods!mayBelike.action", "goods!comboGoodsList.action", "comment!list.action",
    "show_order!list.action", "phone_no!list.action", "mobie_manager!list.action",
    "mobie_manager!twoList.action",
    // The shop: the member's cart, book, orders and lists
    "cart_item!list.action", "favourite!isFavourite.action", "favourite!list.action", "receiver!list.action",
    "area!all.action", "store_manager!list.action", "coupon!getCouponList.action",
    "message_center!getMessagePage.action", "member!getPoint.action", "order!listForOrder.action",
    "order!getOrderNumber.action", "payment_config!list.action", "shipping!getShippingList.action",
    "order!routeQuery.action",
    // The forum
    "topicInfo.action", "categoryTopic.action", "foucsImg.action", "menu.action", "isExistsColl.action",
    "voteItemList.action", "getCount.action", "getMemberInfo.action", "listFrind.action", "collList.action",
    "myTopic.action", "myReplyTopic.action", "listApplyFrind.action"};

bool onlyReads(std::string_view path) {
    return std::ranges::find(kReads, path) != std::end(kReads);
}

void handleServiceResponse(const net::Request* request, const net::Response& response,
                           const TamvoSessionEnd::Sender& sender, const ServiceRequest::Handler& handler) {
    ServiceRequest::Answer answer;
    answer.request = request;
    // The server is carrying out requests again (an error page says nothing
    // of that): what waits to be looked up is looked up soon.
    if (response.hasReply() && !isErrorPage(response)) TamvoUnsettledSends::serverAnswered();
    if (TamvoSessionEnd::isOver(sender)) {
        // Whatever comes to a login that has ended since (a logout, another
        // member's login) belongs to nobody on this device: it is read as
        // the server's "not logged in", the quiet end every operation has
        // for a login already over, so no screen of the next member shows
        // it and nobody is told of it.
        static const nlohmann::json notLoggedIn = {{"ResultStatus", TamvoSessionEnd::kNotLoggedInStatus}};
        answer.reply = &notLoggedIn;
        answer.status = TamvoSessionEnd::kNotLoggedInStatus;
        answer.sessionEnded = true;
        return handler(answer);
    }
    if (!response.hasReply()) {
        answer.error = &*response.error;
        return handler(answer);
    }
    auto reply = base::json::parse(response.body);
    if (reply && reply->is_object()) {
        answer.reply = &*reply;
        answer.status = base::json::intValue(*reply, "ResultStatus");
        answer.sessionEnded = TamvoSessionEnd::endedBy(answer.status, sender);
    } else if (isErrorPage(response)) {
        // An error page where the reply should be is an answer that never
        // came: the screen says it could not load, as for no connection.
        const auto error = net::Error::errorPage(response.statusCode);
        answer.error = &error;
        return handler(answer);
    }
    handler(answer);
}

}  // namespace

void ServiceRequest::send(net::HttpClient& client, Verb verb, const std::string& path,
                          const net::Params& params, Handler handler) {
    auto request = std::make_shared<net::Request>(verb == Verb::get ? client.getRequest(path, params)
                                                                    : client.postRequest(path, params));
    request->sendsOnce = !onlyReads(path);
    client.send(*request, [request, sender = TamvoSessionEnd::sender(),
                           handler = std::move(handler)](const net::Response& response) {
        handleServiceResponse(request.get(), response, sender, handler);
    });
}

void ServiceRequest::upload(net::HttpClient& client, const std::string& path, const net::MultipartBody& body,
                            Handler handler) {
    client.upload(
        path, body,
        [sender = TamvoSessionEnd::sender(), handler = std::move(handler)](const net::Response& response) {
            handleServiceResponse(nullptr, response, sender, handler);
        });
}

namespace service_roads {

void showAlert(std::optional<std::string> title, const std::string& message) {
    if (title && title->empty()) title.reset();
    std::make_shared<kit::AlertView>(std::move(title), message, std::weak_ptr<kit::AlertViewDelegate>{},
                                     "确定")
        ->show();
}

void showStatusAlert(int status) {
    TamvoNotiCenter::shareCenter()->showAlertWithStatusCode(status, true);
}

void showStatusMessage(int status) {
    TamvoNotiCenter::shareCenter()->showAlertWithStatusCode(status, false);
}

void showTransportError(const net::Error& error) {
    ProgressHUD::stopWithError(error.localizedDescription);
}

std::optional<std::string> serverWords(const ServiceRequest::Answer& answer) {
    if (!answer.reply) return std::nullopt;
    auto words = base::json::stringValue(*answer.reply, "message");
    if (words.empty()) return std::nullopt;
    return words;
}

}  // namespace service_roads
