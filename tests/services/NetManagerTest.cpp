/*
 * Tests the shared network manager: the shop client's base URL and requests, one object store
 * shared by all callers, loading of the status table when the manager is created, and the alerts
 * shown when the network is missing. The network status comes from a reachability factory
 * installed before the manager is first fetched. Advancing the clock by the check interval and
 * then settling lets status changes reach the manager.
 */
#include <gtest/gtest.h>

#include <optional>

#include "base/Folders.h"
#include "base/NotificationCenter.h"
#include "net/HttpClient.h"
#include "net/Reachability.h"
#include "services/TamvoNetManager.h"
#include "services/TamvoNotiCenter.h"
#include "store/ObjectStore.h"
#include "support/ServicesTest.h"

namespace net_manager_test {

using testing_support::ServicesTest;

namespace {

// Fixture adding a helper that fixes the network status the manager sees.
class NetManagerTest : public ServicesTest {
  protected:
    // A stand-in network whose status the test sets.
    void useNetwork(net::NetworkStatus status) {
        // Must run before the manager is first fetched, because the manager builds its
        // reachability watcher from this factory when it is created.
        TamvoNetManager::setReachabilityFactory([status] {
            auto watch = net::Reachability::withProbe([] { return net::NetworkStatus::reachableViaWiFi; });
            // Overrides the probe's answer, so the watcher reports `status` from its first check.
            watch->setStatusForTesting(status);
            return watch;
        });
    }
};

TEST_F(NetManagerTest, ShopClientSendsToTheShopApiOfTheHostSetting) {
    replyShop("GET", "ping.action", R"({"ResultStatus":200})");
    auto client = TamvoNetManager::shareManager()->shopClient();
    // All three base URLs hang off the fake server's host, differing only in path.
    EXPECT_EQ(client->baseUrl(), server().url("/qelmart/api"));
    EXPECT_EQ(TamvoNetManager::forumApiBaseUrl(), server().url("/BBS/api"));
    EXPECT_EQ(TamvoNetManager::shopImageBaseUrl(), server().url("/qelmart"));

    std::optional<net::Response> response;
    // Query parameters go into the URL, and are checked below by name.
    client->get("ping.action", {{"goods.id", "7"}}, [&](const net::Response& r) { response = r; });
    ASSERT_TRUE(runUntil([&] { return response.has_value(); }));
    EXPECT_EQ(response->statusCode, 200);
    auto requests = shopRequests("GET", "ping.action");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].queryValue("goods.id"), "7");
}

TEST_F(NetManagerTest, OneObjectStoreOverTheDocumentsFileForTheWholeProcess) {
    auto manager = TamvoNetManager::shareManager();
    auto first = manager->getManagedObjectStore();
    auto second = manager->getManagedObjectStore();
    // Both calls return the same store, so rows saved by one caller are visible to the other.
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->file(), base::documentsDir() / "Orvanta.sqlite");
    ASSERT_TRUE(first->isAvailable());

    // A row saved through one caller's store is what the next caller reads.
    auto row = first->insert("ShopCart_iPhone");
    ASSERT_TRUE(row);
    row->setValue("goodId", std::string("42"));
    row->setValue("goodNum", std::int64_t{2});
    // 0.1 + 0.2 is not exactly 0.3; comparing it back with itself checks the real column keeps the
    // full double.
    row->setValue("goodPrice", 0.1 + 0.2);
    ASSERT_TRUE(first->save());
    // Read through the second handle after saving through the first.
    auto rows = second->fetch({"ShopCart_iPhone"});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->text("goodId"), "42");
    EXPECT_DOUBLE_EQ(rows[0]->real("goodPrice"), 0.1 + 0.2);
}

TEST_F(NetManagerTest, CreationLoadsTheStatusTable) {
    TamvoNetManager::shareManager();
    // Just creating the manager is enough for the notification center to hold its table.
    EXPECT_TRUE(TamvoNotiCenter::shareCenter()->hasTable());
}

TEST_F(NetManagerTest, MissingNetworkIsReportedAtStartAndOnEveryLossButNotOnReturn) {
    useNetwork(net::NetworkStatus::notReachable);
    auto manager = TamvoNetManager::shareManager();
    // Neither flag is set when nothing is reachable.
    EXPECT_FALSE(manager->isEnableWifi());
    EXPECT_FALSE(manager->isEnable3G());
    auto alert = visibleAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "");
    EXPECT_EQ(alert->message, "当前网络不可用，请检查你的网络设置");
    EXPECT_EQ(alert->buttons, std::vector<std::string>{"确定"});
    EXPECT_FALSE(alert->hasDelegate);
    // Pressing the only button dismisses the alert; no alert may remain before the next status
    // change.
    ASSERT_TRUE(pressAlertButton(0));
    EXPECT_FALSE(visibleAlert());

    // Back on cellular: nothing to say.
    manager->reachability()->setStatusForTesting(net::NetworkStatus::reachableViaWWAN);
    // Moving the clock by one interval lets the watcher poll its new status; settle then runs the
    // work that poll queued.
    advance(net::Reachability::kCheckInterval);
    settle();
    EXPECT_TRUE(manager->isEnable3G());
    EXPECT_FALSE(manager->isEnableWifi());
    EXPECT_FALSE(visibleAlert());

    // Lost again: a new alert.
    manager->reachability()->setStatusForTesting(net::NetworkStatus::notReachable);
    advance(net::Reachability::kCheckInterval);
    settle();
    alert = visibleAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message, "当前网络不可用，请检查你的网络设置");
}

TEST_F(NetManagerTest, ReachableNetworkAtStartShowsNothing) {
    auto manager = TamvoNetManager::shareManager();
    EXPECT_TRUE(manager->isEnableWifi());
    // With the default network, both flags read true.
    EXPECT_TRUE(manager->isEnable3G());
    EXPECT_FALSE(visibleAlert());
}

}  // namespace

}  // namespace net_manager_test
