/*
 * Reads link state from the sysfs network folders and watches it for changes. interfacesStatus()
 * classifies the non-loopback interfaces. A Reachability keeps a probe, which forInterfaces()
 * builds on that function, together with the last status it saw. A repeating timer, or a status
 * forced for tests, calls check(), which posts the notification only when the status differs from
 * the last one.
 */
#include "net/Reachability.h"

#include <fstream>
#include <string>

#include "base/NotificationCenter.h"
#include "base/RunLoop.h"

namespace net {

namespace {

std::string firstLine(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    // A missing or unreadable file gives an empty line, which matches no state.
    return line;
}

constexpr const char* kLoopbackType = "772";  // ARPHRD_LOOPBACK

bool isUp(const std::filesystem::path& interface) {
    std::string state = firstLine(interface / "operstate");
    if (state == "up") return true;
    // Some links (tunnels, a few drivers) never report a state; trust their carrier.
    return state == "unknown" && firstLine(interface / "carrier") == "1";
}

}  // namespace

NetworkStatus interfacesStatus(const std::filesystem::path& sysClassNet) {
    std::error_code error;
    bool reachable = false;
    // With the error code, a missing folder yields no entries, and so notReachable.
    for (const auto& entry : std::filesystem::directory_iterator(sysClassNet, error)) {
        const auto& interface = entry.path();
        if (interface.filename() == "lo" || firstLine(interface / "type") == kLoopbackType) continue;
        if (!isUp(interface)) continue;
        // The first wireless interface that is up decides at once; a wired one only marks the
        // network reachable while the search goes on. Example: eth0 and a wireless wlan0, both up,
        // give reachableViaWiFi.
        if (std::filesystem::exists(interface / "wireless", error)) return NetworkStatus::reachableViaWiFi;
        reachable = true;
    }
    return reachable ? NetworkStatus::reachableViaWWAN : NetworkStatus::notReachable;
}

std::shared_ptr<Reachability> Reachability::forInterfaces(std::filesystem::path sysClassNet) {
    return withProbe([root = std::move(sysClassNet)] { return interfacesStatus(root); });
}

std::shared_ptr<Reachability> Reachability::withProbe(Probe probe) {
    return std::shared_ptr<Reachability>(new Reachability(std::move(probe)));
}

// lastStatus_ can be initialised from probe_ because probe_ is declared, and so set, before it.
Reachability::Reachability(Probe probe) : probe_(std::move(probe)), lastStatus_(probe_()) {}

Reachability::~Reachability() {
    stopNotifier();
}

NetworkStatus Reachability::currentStatus() const {
    return forced_ ? forcedStatus_ : probe_();
}

void Reachability::startNotifier() {
    // A start while the timer is running is ignored. A new start takes the current status as its
    // baseline, so changes made while stopped are not posted.
    if (timer_ && timer_->isValid()) return;
    lastStatus_ = currentStatus();
    std::weak_ptr<Reachability> weak = weak_from_this();
    // The timer holds only a weak pointer and keeps no Reachability alive.
    timer_ = base::Timer::schedule(kCheckInterval, true, [weak](base::Timer&) {
        if (auto self = weak.lock()) self->check();
    });
}

void Reachability::stopNotifier() {
    if (timer_) timer_->invalidate();
    timer_.reset();
}

void Reachability::setStatusForTesting(NetworkStatus status) {
    forced_ = true;
    forcedStatus_ = status;
    std::weak_ptr<Reachability> weak = weak_from_this();
    base::mainQueue().async([weak] {
        if (auto self = weak.lock()) self->check();
    });
}

void Reachability::check() {
    NetworkStatus status = currentStatus();
    if (status == lastStatus_) return;
    lastStatus_ = status;
    postChange();
}

void Reachability::postChange() {
    base::NotificationCenter::defaultCenter().post(kNetworkReachabilityChangedNotification, std::any(this),
                                                   {}, this);
}

}  // namespace net
