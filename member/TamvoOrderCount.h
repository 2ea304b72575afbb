#pragma once
// The number of orders waiting for the member (unpaid orders plus
// pre-orders), as the more pages and the member hubs show it on a badge.
// Only the answer to the latest request counts, and only while a member is
// logged in: a reply that comes after a logout, or after a newer request,
// changes nothing. A request that got no answer is asked again once the
// server answers any request (TamvoServerBack), with the same blocks.

#include <cstdint>
#include <functional>
#include <memory>

#include <nlohmann/json_fwd.hpp>

class TamvoOrderCount {
  public:
    using Shown = std::function<void(int count)>;
    using Unreached = std::function<void()>;

    // unPaidCount + preCount of a reply (missing or odd fields count 0).
    static int countIn(const nlohmann::json& reply);

    ~TamvoOrderCount();

    // Asks the server, unless logged out. `shown` hears the count of an
    // accepted answer that is still the latest; `unreached`, if given, that
    // the latest request failed, however (the server out of reach, or
    // refusing in its words). Both run later, so they must hold their
    // screen weakly.
    void load(Shown shown, Unreached unreached = {});
    // A request under way changes nothing when it comes back, and none waits
    // for the server to answer again.
    void forget();
    // Whether a request is under way.
    bool isLoading() const { return *underWay_ > 0; }
    // Whether the latest request failed (nothing asked since).
    bool failed() const { return *failed_; }

  private:
    std::shared_ptr<std::uint64_t> latest_ = std::make_shared<std::uint64_t>(0);
    std::shared_ptr<int> underWay_ = std::make_shared<int>(0);
    std::shared_ptr<bool> failed_ = std::make_shared<bool>(false);
};
