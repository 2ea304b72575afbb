#pragma once
// The shop requests of the home tab and its neighbours: the push token
// upload, the home feed (banners and recommendations) with a cache that
// answers when the request fails, the goods of one activity or promotion,
// and the daily sign-in. One instance, created on first use on the main
// thread.
//
// Finish sees only successful replies (status 200; for the sign-in also 400,
// already signed in today). Any other status, and a body that is not a JSON
// object, shows the status-code table's message as an error HUD (when it has
// one), then calls Error(nullptr, nullptr). A transport failure calls
// Error(request, error), then shows the error's description as an error HUD;
// not for the sign-in, which a tap sends: its wait tells.
//
// The sign-in is always answered to the member: 401 to a member's request
// ends the login (TamvoSessionEnd: the "登录超时，请重新登录" alert, whose
// button offers the login), and another refusal shows the server's words, or
// the table's message, or kSignInFailedText. A sign-in with no answer in
// time is looked up (services/TamvoUnsettledSends) by asking again once the
// server answers: the server signs a member in once a day, so the ask finds
// the day's sign-in done, by itself (200) or already (400), which the
// member is told; Finish then gets the look-up's reply, marked kFoundKey.

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <string>

#include "net/Params.h"
#include "services/ServiceRequest.h"

namespace net {
struct Request;
struct Error;
}  // namespace net

class TamvoHomeManager {
  public:
    static constexpr const char* kHomeDataFileName = "homedata";
    // Sign-in status: today's sign-in was already done.
    static constexpr int kAlreadySignedIn = 400;
    static constexpr const char* kSignInFailedText = "签到失败，请稍后再试";
    // Marks a sign-in reply that a look-up found: what it says was told already.
    static constexpr const char* kFoundKey = "found";
    // Marks a found reply whose "already signed in" means one before the
    // lost sign-in (this login saw one done): the lost one earned nothing.
    static constexpr const char* kSignedInBeforeKey = "signedInBefore";

    using Finish = std::function<void(const nlohmann::json&)>;
    using Error = std::function<void(const net::Request*, const net::Error*)>;

    static std::shared_ptr<TamvoHomeManager> shareManager();
    static void resetForTesting();

    // GET remote_notification!save.action (driverToKen, terminalType).
    void submitDeviceToken(const net::Params& params, Finish finish, Error error);
    // GET mobie_manager!list.action: activityList, focusList. A good feed is
    // stored; after a transport failure the stored feed reaches Finish once
    // the error has shown.
    void getHomeFocusInfoFinish(Finish finish, Error error);
    // POST mobie_manager!twoList.action (activityId, page.*): goodsList of an
    // activity (the phone's activity page) ...
    void getHDGoodsListWithActivityPara(const net::Params& params, Finish finish, Error error);
    // ... and of a promotion; the same request.
    void getCXGoodsListWithActivityPara(const net::Params& params, Finish finish, Error error);
    // GET registr.action: the logged-in member's sign-in for today.
    void getSignEveryDayInfo(Finish finish, Error error);

  private:
    struct Passkey {};

  public:
    explicit TamvoHomeManager(Passkey) {}

  private:
    enum class Road { plain, homeFeed };
    void request(Road road, ServiceRequest::Verb verb, const std::string& path, const net::Params& params,
                 Finish finish, Error error);
};
