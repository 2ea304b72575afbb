#pragma once
// The outcome of one manager call as its blocks report it: the value handed
// to the success block, or the failure. The blocks share the outcome, so a
// block that runs after the test stopped waiting touches nothing freed.

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "net/Error.h"
#include "net/Request.h"

namespace testing_support {

template <class Value>
class Pending : public std::enable_shared_from_this<Pending<Value>> {
  public:
    static std::shared_ptr<Pending> make() { return std::make_shared<Pending>(); }

    std::optional<Value> value;
    bool failed = false;
    // The transport error's description, when a failure came with one.
    std::string errorText;

    bool ended() const { return value.has_value() || failed; }

    // Shop-manager style: (request, value) and (request).
    auto shopSuccess() {
        return [self = this->shared_from_this()](const net::Request*, const Value& v) { self->value = v; };
    }
    auto shopDone() {
        return [self = this->shared_from_this()](const net::Request*) { self->value = Value{}; };
    }
    // One-argument style: (value) and ().
    auto complete() {
        return [self = this->shared_from_this()](const Value& v) { self->value = v; };
    }
    auto done() {
        return [self = this->shared_from_this()] { self->value = Value{}; };
    }
    // Friend-manager style: the decoded reply or nullptr.
    auto finished() {
        return [self = this->shared_from_this()](const nlohmann::json* reply) {
            self->value = reply ? *reply : nlohmann::json();
        };
    }
    auto failure() {
        return [self = this->shared_from_this()](const net::Request*, const net::Error* error) {
            self->failed = true;
            if (error) self->errorText = error->localizedDescription;
        };
    }
};

// For calls whose success hands nothing over.
struct Nothing {};

}  // namespace testing_support
