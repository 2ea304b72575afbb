#pragma once
// Blocks for the forum and friend manager tests that write down, in order,
// which block ran with what, and the alert on screen at that moment (so
// "alert, then block" and "block, then alert" read differently). Every block
// holds a token: once the manager has handled the answer and let go of its
// blocks, settled() turns true, whether or not a block ran.

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "kit/AlertView.h"
#include "net/Error.h"
#include "net/Request.h"

namespace testing_support {

class BlockProbe {
  public:
    std::vector<std::string> events;
    // The description of the last transport error handed to a block.
    std::string errorText;

    // Drops the probe's own hold on the token; call once the operation is issued.
    void issued() { token_.reset(); }
    bool settled() const { return watch_.expired(); }

    auto done() {
        return [this, token = token_] { note("done"); };
    }
    template <class Value>
    auto complete() {
        return [this, token = token_](const Value& value) { note("complete " + describe(value)); };
    }
    // The friend manager's Finished: the reply, or nullptr.
    auto finished() {
        return [this, token = token_](const nlohmann::json* reply) {
            note(reply ? "finished " + reply->dump() : "finished(null)");
        };
    }
    auto failure() {
        return [this, token = token_](const net::Request* request, const net::Error* error) {
            if (error) errorText = error->localizedDescription;
            note(std::string("fail(") + (request ? "request" : "-") + "," + (error ? "error" : "-") + ")");
        };
    }

  private:
    void note(std::string what) {
        if (auto alert = kit::AlertView::visibleAlert()) what += " after " + alert->message().value_or("");
        events.push_back(std::move(what));
    }
    static std::string describe(const nlohmann::json& value) { return value.dump(); }
    template <class Item>
    static std::string describe(const std::vector<Item>& items) {
        return std::to_string(items.size());
    }

    std::shared_ptr<int> token_ = std::make_shared<int>(0);
    std::weak_ptr<int> watch_ = token_;
};

}  // namespace testing_support
