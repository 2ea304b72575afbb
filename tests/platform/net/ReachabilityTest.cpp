/*
 * Checks how network reachability is worked out from a folder laid out like the kernel's
 * per-interface directories, each holding operstate, carrier and type files and an optional
 * wireless subfolder. The tests build these folders in a temporary root, call interfacesStatus on
 * it directly, and run a Reachability watch over it while advancing the test clock. Every
 * reachability-changed notification is recorded by the fixture's observer, so each test compares
 * the list of posted statuses and senders against what should have been announced. A probe-backed
 * watch covers the status override.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "base/RunLoop.h"
#include "net/Reachability.h"
#include "support/TestFixture.h"

namespace reachability_test {

using namespace net;
namespace fs = std::filesystem;

class ReachabilityTest : public testing_support::TamvoTest {
  protected:
    // The interface root is made before any test writes into it, so an empty root reads as having
    // no interfaces rather than as a missing folder.
    void SetUp() override {
        TamvoTest::SetUp();
        root_ = tempDir() / "class-net";
        fs::create_directories(root_);
        base::NotificationCenter::defaultCenter().addObserver(
            this, kNetworkReachabilityChangedNotification, [this](const base::Notification& note) {
                // The notification carries a pointer to the watch's handle; without one the
                // observer records notReachable so the recorded lists still line up one entry per
                // post.
                auto* watch = note.objectAs<Reachability*>();
                posted_.push_back(watch ? (*watch)->currentStatus() : NetworkStatus::notReachable);
                senders_.push_back(note.sender);
            });
    }

    // One interface folder as the kernel lays it out.
    void addInterface(const std::string& name, const std::string& state, bool wireless = false,
                      const std::string& carrier = "1") {
        auto folder = root_ / name;
        fs::create_directories(folder);
        std::ofstream(folder / "operstate") << state << "\n";
        std::ofstream(folder / "carrier") << carrier << "\n";
        // Only the name lo gets a distinct type value; every other interface is written with the
        // same type, so loopback is told apart by this file.
        std::ofstream(folder / "type") << (name == "lo" ? "772" : "1") << "\n";
        if (wireless) fs::create_directories(folder / "wireless");
    }
    // Removes and recreates the root so each table case starts with no interfaces left from the
    // one before.
    void clearInterfaces() {
        fs::remove_all(root_);
        fs::create_directories(root_);
    }

    fs::path root_;
    std::vector<NetworkStatus> posted_;
    std::vector<const void*> senders_;
};

TEST_F(ReachabilityTest, InterfacesTellWhetherAndHowTheNetworkIsReached) {
    struct Interface {
        std::string name, state;
        bool wireless;
        std::string carrier = "1";
    };
    struct Case {
        const char* name;
        std::vector<Interface> interfaces;
        NetworkStatus status;
    };
    // Loopback never counts, and a wireless subfolder makes an up interface Wi-Fi. Any other up
    // interface counts as WWAN. A dormant wireless next to a wired up interface gives WWAN, and
    // unknown counts only when carrier is 1.
    const Case cases[] = {
        {"nothing", {}, NetworkStatus::notReachable},
        {"loopback only", {{"lo", "unknown", false}}, NetworkStatus::notReachable},
        {"cable", {{"lo", "unknown", false}, {"eth0", "up", false}}, NetworkStatus::reachableViaWWAN},
        {"cable down", {{"eth0", "down", false}}, NetworkStatus::notReachable},
        {"wireless", {{"eth0", "down", false}, {"wlan0", "up", true}}, NetworkStatus::reachableViaWiFi},
        {"wireless down",
         {{"eth0", "up", false}, {"wlan0", "dormant", true}},
         NetworkStatus::reachableViaWWAN},
        {"tunnel with carrier", {{"tun0", "unknown", false, "1"}}, NetworkStatus::reachableViaWWAN},
        {"unknown without carrier", {{"eth1", "unknown", false, "0"}}, NetworkStatus::notReachable},
    };
    for (const auto& c : cases) {
        clearInterfaces();
        for (const auto& i : c.interfaces) addInterface(i.name, i.state, i.wireless, i.carrier);
        EXPECT_EQ(interfacesStatus(root_), c.status) << c.name;
    }
    // A root that does not exist reads as not reachable rather than failing.
    EXPECT_EQ(interfacesStatus(tempDir() / "missing"), NetworkStatus::notReachable);
}

TEST_F(ReachabilityTest, WatchPostsEachChangeOnTheMainLoopAfterItsCheck) {
    addInterface("wlan0", "up", true);
    auto watch = Reachability::forInterfaces(root_);
    watch->startNotifier();
    // Starting the notifier takes a first reading straight away; this initial status is never
    // posted, which is why posted_ is checked empty below.
    EXPECT_TRUE(watch->isReachableViaWiFi());

    addInterface("wlan0", "down", true);
    // The folder changed right after start, but the watch only reads it on its own timer: 0.1
    // before a full interval nothing is posted, and the step to the interval posts exactly one
    // change.
    advance(Reachability::kCheckInterval - 0.1);
    EXPECT_TRUE(posted_.empty());
    advance(0.1);
    EXPECT_EQ(posted_, std::vector<NetworkStatus>{NetworkStatus::notReachable});
    // The sender is the watch object itself, not the handle that holds it.
    EXPECT_EQ(senders_.at(0), watch.get());
    EXPECT_FALSE(watch->isReachable());

    // Three more checks find the same status, so nothing is posted again.
    advance(Reachability::kCheckInterval * 3);  // no change, no news
    EXPECT_EQ(posted_.size(), 1u);

    addInterface("eth0", "up");
    advance(Reachability::kCheckInterval);
    EXPECT_EQ(posted_,
              (std::vector<NetworkStatus>{NetworkStatus::notReachable, NetworkStatus::reachableViaWWAN}));

    // After stopNotifier the timer no longer reads the folder, so taking eth0 down posts nothing.
    watch->stopNotifier();
    addInterface("eth0", "down");
    advance(Reachability::kCheckInterval * 2);
    EXPECT_EQ(posted_.size(), 2u);
}

TEST_F(ReachabilityTest, StandInPostsItsChangeOnTheNextTurn) {
    // The probe always answers Wi-Fi; the test status set below must win over it for the rest of
    // the test.
    auto watch = Reachability::withProbe([] { return NetworkStatus::reachableViaWiFi; });
    watch->startNotifier();

    watch->setStatusForTesting(NetworkStatus::notReachable);
    EXPECT_FALSE(watch->isReachable());
    // The queried status changes at once, but the notification waits for the next turn of the main
    // loop.
    EXPECT_TRUE(posted_.empty());
    base::RunLoop::main().runOnce();
    EXPECT_EQ(posted_, std::vector<NetworkStatus>{NetworkStatus::notReachable});

    // Setting the status it already has posts nothing on the next turn.
    watch->setStatusForTesting(NetworkStatus::notReachable);  // same status: nothing new
    base::RunLoop::main().runOnce();
    // Two check intervals pass without the probe's Wi-Fi answer replacing the status set for
    // testing.
    advance(Reachability::kCheckInterval * 2);  // the real probe is overridden
    EXPECT_EQ(posted_.size(), 1u);

    watch->setStatusForTesting(NetworkStatus::reachableViaWWAN);
    base::RunLoop::main().runOnce();
    EXPECT_EQ(posted_.back(), NetworkStatus::reachableViaWWAN);
    EXPECT_TRUE(watch->isReachable());
    EXPECT_FALSE(watch->isReachableViaWiFi());
}

}  // namespace reachability_test
