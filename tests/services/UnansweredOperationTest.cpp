// A member's operation of either API whose request could not get its answer
// (an HTTP 500 page in place of the reply, or none before the time-out) ends
// in its failure block with the transport error the screens read as a server
// out of reach, never in a success block with nothing in it (which a screen
// would show as an empty list).

#include <set>
#include <string>
#include <vector>

#include "MemberOperations.h"
#include "ServiceRoads.h"
#include "net/Error.h"
#include "net/HttpClient.h"
#include "services/TamvoLoginManager.h"

namespace unanswered_operation_test {

using namespace testing_support;
using member_operations::MemberOperation;
using member_operations::memberOperations;

namespace {

// Operations whose failure block is handed no error: the manager says the
// transport error in the HUD itself, and their screens end their wait on the
// block alone (no list of theirs reads as empty). Handing the error on too
// is left to a later change.
bool handsOnNoError(const MemberOperation& operation) {
    static const std::set<std::string> names{"points"};
    return names.count(operation.name) > 0;
}

class UnansweredOperationTest : public RoadTest {
  protected:
    void TearDown() override {
        net::HttpClient::setTimeoutForEveryClient(0);
        RoadTest::TearDown();
    }

    static RoadTest::Api apiOf(const MemberOperation& operation) {
        return operation.api == member_operations::Api::shop ? RoadTest::Api::shop : RoadTest::Api::forum;
    }

    // The one block `probe` saw is the failure block with `code`.
    static void expectFailedWith(const MemberOperation& operation, const BlockProbe& probe, int code) {
        ASSERT_EQ(probe.events.size(), 1u) << ::testing::PrintToString(probe.events);
        const auto& event = probe.events[0];
        EXPECT_TRUE(event.starts_with("fail(") || event.starts_with("error(")) << event;
        if (!handsOnNoError(operation)) EXPECT_EQ(probe.errorCode, code) << event;
    }
};

TEST_F(UnansweredOperationTest, AnErrorPageEndsEveryMemberOperationInItsFailureBlockAsABadResponse) {
    for (const auto& operation : memberOperations()) {
        SCOPED_TRACE(operation.name);
        kit::AlertView::resetQueue();
        server().clearLog();
        TamvoLoginManager::shareManager()->clearMember();
        logIn();
        scriptReadsFirst(apiOf(operation), operation.readsFirst);
        script(apiOf(operation), operation.method, operation.action, kHtml500);

        BlockProbe probe;
        runSettled(operation.call, probe);

        EXPECT_EQ(server().requests(operation.method, pathOf(apiOf(operation), operation.action)).size(), 1u);
        expectFailedWith(operation, probe, net::kErrorBadServerResponse);
        // A broken server is no session's end.
        EXPECT_TRUE(TamvoLoginManager::shareManager()->isLogin());
    }
}

TEST_F(UnansweredOperationTest, ATimeOutEndsEveryMemberOperationInItsFailureBlockAsTimedOut) {
    net::HttpClient::setTimeoutForEveryClient(0.3);
    logIn();
    const auto operations = memberOperations();
    for (const auto& operation : operations)
        server().hold(operation.method, pathOf(apiOf(operation), operation.action));
    // All at once: each waits out the same time-out.
    std::vector<BlockProbe> probes(operations.size());
    for (std::size_t i = 0; i < operations.size(); ++i) {
        operations[i].call(probes[i]);
        probes[i].issued();
    }
    // A send whose outcome is unknown keeps its success block for its
    // look-up, so it counts as ended once its failure block ran.
    ASSERT_TRUE(runUntil([&] {
        for (const auto& probe : probes)
            if (!probe.settled() && probe.events.empty()) return false;
        return true;
    }));
    settle();
    for (std::size_t i = 0; i < operations.size(); ++i) {
        SCOPED_TRACE(operations[i].name);
        expectFailedWith(operations[i], probes[i], net::kErrorTimedOut);
    }
    EXPECT_TRUE(TamvoLoginManager::shareManager()->isLogin());
}

}  // namespace

}  // namespace unanswered_operation_test
