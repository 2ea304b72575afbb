#include "services/ServiceRequest.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Json.h"
#include "kit/AlertView.h"
#include "net/Error.h"
#include "net/HttpClient.h"
#include "services/TamvoNotiCenter.h"
#include "services/TamvoServerBack.h"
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

// Two reads of the same (a screen's load and the reload a send asks for) may
// be answered out of order on two connections. An answer to a read that went
// out before another of the same already answered is out of date: it is read
// as that later answer, so no screen goes back to what the server held before.
class ReadOrder {
  public:
    struct Ticket {
        std::string key;
        std::uint64_t sent = 0;
    };

    static ReadOrder& shared() {
        static ReadOrder order;
        return order;
    }
    Ticket sending(const net::Request& request) {
        Ticket ticket{request.method + " " + request.url + "\n" + request.body, ++sent_};
        ++reads_[ticket.key].underWay;
        return ticket;
    }
    // The response the read's handler is to read: its own, or a later-sent
    // read's of the same that came first.
    net::Response answered(const Ticket& ticket, const net::Response& response) {
        auto& read = reads_[ticket.key];
        net::Response latest = response;
        if (read.latest && read.latestSent > ticket.sent)
            latest = *read.latest;
        else if (response.hasReply() && !isErrorPage(response)) {
            read.latest = response;
            read.latestSent = ticket.sent;
        }
        // Kept only while another read of the same may still come back.
        if (--read.underWay == 0) reads_.erase(ticket.key);
        return latest;
    }

  private:
    struct Read {
        int underWay = 0;
        std::optional<net::Response> latest;
        std::uint64_t latestSent = 0;
    };
    std::uint64_t sent_ = 0;
    std::map<std::string, Read> reads_;
};

void handleServiceResponse(const net::Request* request, const net::Response& response,
                           const TamvoSessionEnd::Sender& sender, const ServiceRequest::Handler& handler) {
    ServiceRequest::Answer answer;
    answer.request = request;
    // The server is carrying out requests again (an error page says nothing
    // of that): what waits to be looked up is looked up soon, and the loads
    // that got no answer are asked again.
    if (response.hasReply() && !isErrorPage(response)) {
        TamvoUnsettledSends::serverAnswered();
        TamvoServerBack::answered();
    }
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
    std::optional<ReadOrder::Ticket> read;
    if (!request->sendsOnce) read = ReadOrder::shared().sending(*request);
    client.send(*request, [request, read, sender = TamvoSessionEnd::sender(),
                           handler = std::move(handler)](const net::Response& response) {
        if (!read) return handleServiceResponse(request.get(), response, sender, handler);
        handleServiceResponse(request.get(), ReadOrder::shared().answered(*read, response), sender, handler);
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
