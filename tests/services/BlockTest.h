#pragma once
// Fixture of the manager tests that drive one call at a time with a BlockProbe
// against the fake server.

#include <functional>
#include <string>

#include "BlockProbe.h"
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
        EXPECT_TRUE(runUntil([&] { return probe.settled(); }, realTimeLimit));
        return probe;
    }

    // Runs `call` into `probe` until the manager has handled the answer, then
    // lets the screen settle.
    void runSettled(const std::function<void(BlockProbe&)>& call, BlockProbe& probe) {
        call(probe);
        probe.issued();
        ASSERT_TRUE(runUntil([&] { return probe.settled(); }));
        settle();
    }
};

}  // namespace testing_support
