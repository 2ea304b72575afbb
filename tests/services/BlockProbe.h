#pragma once
// Blocks for the manager tests that write down, in order, which block ran
// with what, and the alert on screen at that moment (so "alert, then block"
// and "block, then alert" read differently: "done after 注册成功"). Every
// block holds a token: once the manager has handled the answer and let go of
// its blocks, settled() turns true, whether or not a block ran.

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "kit/AlertView.h"
#include "net/Error.h"
#include "net/Params.h"
#include "net/Request.h"
#include "services/TamvoShopCartManager.h"
#include "support/FakeHttpServer.h"

namespace testing_support {

// A reply body that carries only a status.
inline std::string status(int code) {
    return "{\"ResultStatus\":" + std::to_string(code) + "}";
}

// A scripted answer that drops the connection instead of replying.
inline constexpr const char* kDrop = "<drop>";

// A request an operation makes before its own, and the answer it is given.
struct ReadFirst {
    std::string method;
    std::string action;
    std::string answer;  // a JSON body, or kDrop
};

// The unpaid orders an order of one goods reads before it is saved: none.
inline const ReadFirst kNoUnpaidOrders{"GET", "order!listForOrder.action",
                                       R"({"ResultStatus":200,"totalcount":0,"order":[]})"};

inline net::Params paramsOf(const TextPairs& pairs) {
    net::Params params;
    for (const auto& [key, value] : pairs) params.add(key, value);
    return params;
}

class BlockProbe {
  public:
    std::vector<std::string> events;
    // The description and code of the last transport error handed to a block.
    std::string errorText;
    int errorCode = 0;

    // Drops the probe's own hold on the token; call once the operation is issued.
    void issued() { token_.reset(); }
    bool settled() const { return watch_.expired(); }

    // Done blocks with nothing ("done") or with the request ("done(request)", "done(-)").
    auto done() {
        return [this, token = token_](auto... request) {
            if constexpr (sizeof...(request) == 0) {
                note("done");
            } else {
                note("done(" + who(request...) + ")");
            }
        };
    }
    // Finish and complete blocks: the reply ("null" when none), or a count of records.
    template <class Value = nlohmann::json>
    auto complete(std::string name = "complete") {
        return [this, token = token_, name](const Value& value) { note(name + " " + describe(value)); };
    }
    auto finish() { return complete<nlohmann::json>("finish"); }
    // Two-argument success blocks: the request and the value.
    template <class Value>
    auto success() {
        return [this, token = token_](const net::Request* request, const Value& value) {
            note("success(" + who(request) + "," + describe(value) + ")");
        };
    }
    // The friend manager's Finished: the reply, or nullptr.
    auto finished() {
        return [this, token = token_](const nlohmann::json* reply) {
            note(reply ? "finished " + reply->dump() : "finished(null)");
        };
    }
    auto failure(std::string name = "fail") {
        return [this, token = token_, name](const net::Request* request, const net::Error* error) {
            if (error) errorText = error->localizedDescription;
            if (error) errorCode = error->code;
            note(name + "(" + who(request) + "," + (error ? "error" : "-") + ")");
        };
    }
    auto error() { return failure("error"); }

  private:
    void note(std::string what) {
        if (auto alert = kit::AlertView::visibleAlert()) what += " after " + alert->message().value_or("");
        events.push_back(std::move(what));
    }
    static std::string who(const net::Request* request) { return request ? "request" : "-"; }
    static std::string describe(const nlohmann::json& value) { return value.dump(); }
    static std::string describe(const std::string& value) { return value; }
    static std::string describe(const ShopCartList& list) {
        return (list.source == ShopCartList::Source::server ? "server " : "device ") +
               std::to_string(list.lines.size());
    }
    template <class Item>
    static std::string describe(const std::vector<Item>& items) {
        return std::to_string(items.size());
    }

    std::shared_ptr<int> token_ = std::make_shared<int>(0);
    std::weak_ptr<int> watch_ = token_;
};

}  // namespace testing_support
