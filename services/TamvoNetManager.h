#pragma once
// The network and storage root of the shop side: the one HTTP client of the
// shop API that every shop-side manager sends through, the object store of
// the logged-out cart, and the network-status watch that tells the user when
// no network can be reached. Created on first use, on the main thread; lives
// for the process.

#include <functional>
#include <memory>
#include <string>

namespace net {
class HttpClient;
class Reachability;
}  // namespace net
namespace store {
class Model;
class ObjectStore;
}  // namespace store

class TamvoNetManager : public std::enable_shared_from_this<TamvoNetManager> {
  public:
    static constexpr const char* kShopApiPath = "/qelmart/api";
    static constexpr const char* kForumApiPath = "/BBS/api";
    // Shop pictures are relative to the host followed by this path.
    static constexpr const char* kShopImagePath = "/qelmart";
    static constexpr const char* kStoreFileName = "Orvanta.sqlite";
    static constexpr const char* kNetUnreachableMessage = "当前网络不可用，请检查你的网络设置";

    static std::shared_ptr<TamvoNetManager> shareManager();
    static void resetForTesting();

    // The shop host setting (no trailing "/") followed by the API's path.
    static std::string shopApiBaseUrl();
    static std::string forumApiBaseUrl();
    static std::string shopImageBaseUrl();

    // The model of the object store: the entity ShopCart_iPhone (goodId,
    // goodImage, goodInfo as text; goodNum integer; goodPrice, goodTotalPrice real).
    static store::Model objectModel();

    ~TamvoNetManager();

    const std::shared_ptr<net::HttpClient>& shopClient() const { return shopClient_; }
    // The process's one store over Orvanta.sqlite in the documents folder; a
    // file that cannot be opened gives a store that reads as empty.
    std::shared_ptr<store::ObjectStore> getManagedObjectStore() const;

    // The local wireless network can be reached.
    bool isEnableWifi() const;
    // Any connection, wireless or cellular, can be reached.
    bool isEnable3G() const;
    // The alert for a missing network: no title, one "确定" button.
    void showNetUnreachableStatus();

    const std::shared_ptr<net::Reachability>& reachability() const { return reachability_; }

    // Tests watch a stand-in instead of this machine's interfaces; it stays
    // until replaced (nullptr: the interfaces again), across resetForTesting.
    using ReachabilityFactory = std::function<std::shared_ptr<net::Reachability>()>;
    static void setReachabilityFactory(ReachabilityFactory factory);

  private:
    struct Passkey {};

  public:
    explicit TamvoNetManager(Passkey) {}

  private:
    void initManager();
    void registerNotification();
    void networkReachabilityStatusChanged();

    std::shared_ptr<net::HttpClient> shopClient_;
    std::shared_ptr<store::ObjectStore> store_;
    std::shared_ptr<net::Reachability> reachability_;
};
