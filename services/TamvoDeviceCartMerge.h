#pragma once
// The device cart (what was put in the cart while nobody was logged in)
// merged into a member's server cart as she logs in: its lines reach her
// cart once and leave the device once her cart holds them.
//
// Her cart is read first: the merge goes only once that read was answered
// (else the lines stay for the next login), and it is what a merge whose
// answer never came is judged against. Such a merge is looked up like any
// send (services/TamvoUnsettledSends): carried out when her cart holds more
// of a merged goods than before. Found so, the lines it took leave the
// device; found not, it goes again. Nobody is told: nobody asked for it.
// A merge still unknown when her time ends (a logout before the server
// answered again) stays hers: at her next login it is looked up before any
// line is merged, and its lines go into nobody else's cart meanwhile (they
// may be in hers already), so no line is merged twice.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "services/TamvoUnsettledSends.h"

class TamvoDeviceCartMerge {
  public:
    static TamvoDeviceCartMerge& shared();
    static void resetForTesting();

    // At a login, once the member is logged in: merges the device cart, or
    // first looks up her earlier merge whose answer never came.
    void merge();
    // From merge() until its read and merge were answered or got no answer.
    bool isUnderWay() const { return underWay_; }

  private:
    // A merge as sent: whose, the quantities it carried and what her cart
    // held of those goods before it, by goods id.
    struct Sent {
        std::string member;
        std::map<std::string, int> lines;
        std::map<std::string, int> before;
    };
    TamvoDeviceCartMerge() = default;
    void send(Sent sent);
    TamvoUnsettledSends::Trace traceOf(const Sent& sent);
    // Her cart holds what `sent` carried: the device gives it up.
    void taken(const Sent& sent);

    bool underWay_ = false;
    // Her merge whose answer never came, kept past the end of her time.
    std::optional<Sent> unknown_;
    // Answers that come after the merge went (a test's reset) do nothing.
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
