/*
 * Builds a GET or POST through the HTTP client and sends it. The response becomes an Answer whose
 * pointers point into the callback's own locals, so they are valid only while the handler runs.
 */
#include "services/ShopRequest.h"

#include <memory>

#include "base/Json.h"
#include "net/HttpClient.h"

void ShopRequest::send(net::HttpClient& client, Verb verb, const std::string& path, const net::Params& params,
                       Handler handler) {
    auto request = std::make_shared<net::Request>(verb == Verb::get ? client.getRequest(path, params)
                                                                    : client.postRequest(path, params));
    // The callback holds the shared request, which keeps answer.request alive until the handler
    // returns.
    client.send(*request, [request, handler = std::move(handler)](const net::Response& response) {
        Answer answer;
        answer.request = request.get();
        if (!response.hasReply()) {
            answer.error = &*response.error;
            handler(answer);
            return;
        }
        auto reply = base::json::parse(response.body);
        if (reply) {
            answer.reply = &*reply;
            answer.status = base::json::intValue(*reply, "ResultStatus");
        }
        handler(answer);
    });
}
