#pragma once
// Whether the network can be reached, and by which kind of link. The watch
// checks every few seconds on the main run loop and, on a change, posts
// kNetworkReachabilityChangedNotification (object: the Reachability*,
// sender: the watch) on the default notification centre.
//
// On Linux the status comes from the interfaces in /sys/class/net: any
// interface other than loopback that is up makes the network reachable; one
// with a "wireless" folder makes it reachable by wireless.

#include <filesystem>
#include <functional>
#include <memory>

namespace base {
class Timer;
}

namespace net {

inline constexpr const char* kNetworkReachabilityChangedNotification =
    "kNetworkReachabilityChangedNotification";

enum class NetworkStatus { notReachable, reachableViaWWAN, reachableViaWiFi };

// The status the interfaces under `sysClassNet` describe.
NetworkStatus interfacesStatus(const std::filesystem::path& sysClassNet = "/sys/class/net");

class Reachability : public std::enable_shared_from_this<Reachability> {
  public:
    using Probe = std::function<NetworkStatus()>;
    static constexpr double kCheckInterval = 3.0;

    // Watches this machine's interfaces (or a copy of their layout, for tests).
    static std::shared_ptr<Reachability> forInterfaces(std::filesystem::path sysClassNet = "/sys/class/net");
    static std::shared_ptr<Reachability> withProbe(Probe probe);
    ~Reachability();

    NetworkStatus currentStatus() const;
    bool isReachable() const { return currentStatus() != NetworkStatus::notReachable; }
    bool isReachableViaWiFi() const { return currentStatus() == NetworkStatus::reachableViaWiFi; }

    // Starts and stops the periodic check; start on the main thread.
    void startNotifier();
    void stopNotifier();

    // The stand-in: from now on the status is `status`, whatever the
    // interfaces say; a change is posted on the next turn of the main loop.
    void setStatusForTesting(NetworkStatus status);

  private:
    explicit Reachability(Probe probe);
    void check();
    void postChange();

    Probe probe_;
    NetworkStatus lastStatus_;
    bool forced_ = false;
    NetworkStatus forcedStatus_ = NetworkStatus::notReachable;
    std::shared_ptr<base::Timer> timer_;
};

}  // namespace net
