#pragma once
// Fixture of the manager tests that drive one call at a time with a BlockProbe
// against the fake server.

#include <functional>
#include <string>

#include "BlockProbe.h"
#include "services/TamvoUnsettledSends.h"
#include "support/ServicesTest.h"

namespace testing_support {

class BlockTest : public ServicesTest {
  protected:
    // Scripts the shop's answer to `method` `action`: a body, or kDrop.
    void answer(const std::string& method, const std::string& action, const std::string& body) {
        if (body == kDrop) {
            server().dropConnection(method, shopPath(action));
        } else {
            server().reply(method, shopPath(action), FakeReply::json(body));
        }
    }

    // Runs one call to its end and gives the blocks it saw.
    BlockProbe run(const std::function<void(BlockProbe&)>& call, double realTimeLimit = 5.0) {
        BlockProbe probe;
        call(probe);
        probe.issued();
        EXPECT_TRUE(runUntil([&] { return ended(probe); }, realTimeLimit));
        return probe;
    }

    // Runs `call` into `probe` until the manager has handled the answer, then
    // lets the screen settle.
    void runSettled(const std::function<void(BlockProbe&)>& call, BlockProbe& probe) {
        call(probe);
        probe.issued();
        ASSERT_TRUE(runUntil([&] { return ended(probe); }));
        settle();
    }

  private:
    // Its blocks are let go; or one ran while a send it made got no answer
    // and stays unsettled, holding its success for the look-up that may
    // find it carried out.
    static bool ended(const BlockProbe& probe) {
        return probe.settled() || (!probe.events.empty() && TamvoUnsettledSends::shared().count() > 0);
    }
};

}  // namespace testing_support
