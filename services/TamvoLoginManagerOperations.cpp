// The login manager's requests: password and outside-account login with
// what follows an accepted login (cart merge, profile, points), logout,
// registration, the SMS codes, points and the coupon list.

#include "base/Json.h"
#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "base/Settings.h"
#include "net/CookieJar.h"
#include "net/Error.h"
#include "net/HttpClient.h"
#include "services/ServiceRequest.h"
#include "services/TamvoCouponItem.h"
#include "services/TamvoDeviceCartMerge.h"
#include "services/TamvoForumManager.h"
#include "services/TamvoLoginManager.h"
#include "services/TamvoNetManager.h"
#include "services/TamvoServerBack.h"

namespace {

using Verb = ServiceRequest::Verb;
using Answer = ServiceRequest::Answer;

using service_roads::call;
using service_roads::showStatusAlert;

void refuse(const TamvoLoginManager::Failure& failed) {
    service_roads::fail(failed);
}

// A refusal as the server words it ("message"), else the status table's
// message for its status.
void tellRefusal(const Answer& a) {
    const auto words = a.reply ? base::json::stringValue(*a.reply, "message") : std::string();
    if (words.empty()) return showStatusAlert(a.status);
    service_roads::showPrompt(words);
}

// An alert without title and with the one button "确定".
void showPlainAlert(const std::string& message) {
    service_roads::showAlert(std::nullopt, message);
}

void send(Verb verb, const std::string& path, const net::Params& params, ServiceRequest::Handler handler) {
    ServiceRequest::send(*TamvoNetManager::shareManager()->shopClient(), verb, path, params,
                         std::move(handler));
}

// Profile pictures are relative to the host root.
std::string siteRootUrl() {
    std::string host = base::Settings::shared().string(base::setting::kShopHost);
    while (!host.empty() && host.back() == '/') host.pop_back();
    return host + "/";
}

// The registration form's keys and the request keys they travel under; each
// is sent only when the form holds a non-empty text for it.
constexpr std::pair<const char*, const char*> kRegistrationKeys[] = {
    {"userNmae", "member.name"},
    {"telPhone", "member.username"},
    {"code", "code"},
    {"passWord", "member.password"},
    {"address", "addressid"},
    {"postCode", "member.zipCode"},
    {"email", "member.email"},
    {"detailAddress", "detailAddress"},
    // After an outside login that was not bound, so the new member is bound to it.
    {TamvoLoginManager::kThirdAccountKey, TamvoLoginManager::kThirdAccountKey},
    {TamvoLoginManager::kThirdTokenKey, TamvoLoginManager::kThirdTokenKey},
};

}  // namespace

// ---- Login ---------------------------------------------------------------------

void TamvoLoginManager::loginWithUserName(const net::Params& params, Complete<nlohmann::json> complete,
                                          Failure failed) {
    if (loginUnderWay_) {
        base::log("A login is already under way; the repeated request is ignored");
        return;
    }
    loginUnderWay_ = true;
    dropLogoutUnderWay();
    send(Verb::get, "login.action", params,
         [self = shared_from_this(), complete = std::move(complete),
          failed = std::move(failed)](const Answer& a) {
             if (a.failed()) {
                 self->loginUnderWay_ = false;
                 call(failed, a.request, a.error);
                 return showPlainAlert(kNetworkFailedMessage);
             }
             if (a.status == 200) return self->refreshWithDic(*a.reply, complete, failed);
             self->loginUnderWay_ = false;
             refuse(failed);
             showStatusAlert(a.status);
         });
}

void TamvoLoginManager::thirdLogin(const net::Params& params, Complete<nlohmann::json> complete,
                                   Failure failed) {
    if (loginUnderWay_) {
        base::log("A login is already under way; the repeated request is ignored");
        return;
    }
    loginUnderWay_ = true;
    dropLogoutUnderWay();
    send(Verb::get, "login!thirdLogin.action", params,
         [self = shared_from_this(), complete = std::move(complete),
          failed = std::move(failed)](const Answer& a) {
             if (a.failed()) {
                 self->loginUnderWay_ = false;
                 return call(failed, a.request, a.error);
             }
             if (a.status == 200) return self->refreshWithDic(*a.reply, complete, failed);
             self->loginUnderWay_ = false;
             // Not bound yet: the screens offer binding or registration.
             if (a.status == 802) return call(complete, *a.reply);
             refuse(failed);
             showStatusAlert(a.status);
         });
}

void TamvoLoginManager::refreshWithDic(const nlohmann::json& loginReply, Complete<nlohmann::json> complete,
                                       Failure) {
    namespace json = base::json;
    imagePath_ = json::stringValue(loginReply, "imageUrl");
    userID_ = json::stringValue(loginReply, "userid");
    loginName_ = json::stringValue(loginReply, "username");
    bbsId_ = json::intValue(loginReply, "bbsuserid");
    isAdmin_ = json::boolValue(loginReply, "isAdmin");
    // A login over a login (another member, or the same one again) is a new term too.
    login_term::advance();
    isLogin_ = true;
    loginUnderWay_ = true;

    addShopCart();
    getPersonInfo();

    // The login ends with the points request, however that ends (the client's
    // time-out ends a request that is never answered).
    auto finish = [self = shared_from_this(), complete = std::move(complete), reply = loginReply] {
        self->loginUnderWay_ = false;
        call(complete, reply);
    };
    getGradeInfo(finish, [finish](const net::Request*, const net::Error*) { finish(); });
}

// ---- Follow-ups of a login ----------------------------------------------------------

void TamvoLoginManager::addShopCart() {
    TamvoDeviceCartMerge::shared().merge();
}

bool TamvoLoginManager::isCartMergeUnderWay() const {
    return TamvoDeviceCartMerge::shared().isUnderWay();
}

void TamvoLoginManager::getPersonInfo() {
    const auto asked = term();
    if (isLogin_) profileFetch_ = Fetch::waiting;
    TamvoForumManager::shareManager()->getPersonInfo(
        [self = shared_from_this(), asked](const nlohmann::json& profile) {
            // A profile that arrives after a logout, or another login, belongs to nobody here.
            if (asked == self->term()) self->applyProfile(profile);
        },
        [self = shared_from_this(), asked](const net::Request*, const net::Error* error) {
            self->fetched(self->profileFetch_, Fetch::unreached, asked, "updataPersonInfo", error != nullptr);
        });
}

void TamvoLoginManager::applyProfile(const nlohmann::json& profile) {
    namespace json = base::json;
    if (!isLogin_) return;
    signString_ = json::stringValue(profile, "sign");
    std::string image = json::stringValue(profile, "img");
    imagePath_ = image.empty() ? std::string() : siteRootUrl() + image;
    emailString_ = json::stringValue(profile, "email");
    userNickName_ = json::stringValue(profile, "name");
    addressString_ = json::stringValue(profile, "address");
    if (json::has(profile, "sex")) {
        sexString_ = json::intValue(profile, "sex") != 0 ? "男" : "女";
    } else {
        sexString_.clear();
    }
    fetched(profileFetch_, Fetch::loaded, term(), "updataPersonInfo");
}

void TamvoLoginManager::getGradeInfo(Done done, Failure failed) {
    const auto asked = term();
    if (isLogin_) pointsFetch_ = Fetch::waiting;
    send(Verb::get, "member!getPoint.action", {},
         [self = shared_from_this(), asked, done = std::move(done),
          failed = std::move(failed)](const Answer& a) {
             if (a.failed()) {
                 self->fetched(self->pointsFetch_, Fetch::unreached, asked, kPointsChanged, true);
                 return refuse(failed);
             }
             if (a.status == 200) {
                 if (asked == self->term()) {
                     self->credits_ = base::json::stringValue(*a.reply, "shopPoint");
                     self->credits1_ = base::json::stringValue(*a.reply, "forumPoint");
                 }
                 self->fetched(self->pointsFetch_, Fetch::loaded, asked, kPointsChanged);
                 return call(done);
             }
             self->fetched(self->pointsFetch_, Fetch::unreached, asked, kPointsChanged);
             refuse(failed);
             if (!a.sessionEnded) showStatusAlert(a.status);
         });
}

void TamvoLoginManager::loadWhatFailed() {
    if (!isLogin_) return;
    if (profileFetch_ == Fetch::unreached) getPersonInfo();
    if (pointsFetch_ == Fetch::unreached) getGradeInfo({}, {});
}

void TamvoLoginManager::fetched(Fetch& fetch, Fetch now, std::uint64_t asked, const char* posted,
                                bool unanswered) {
    // What the server says of a login that is over is nobody's here.
    if (asked != term() || !isLogin_) return;
    fetch = now;
    if (unanswered)
        TamvoServerBack::atNextAnswer(this, [weak = weak_from_this()] {
            if (auto self = weak.lock()) self->loadWhatFailed();
        });
    base::NotificationCenter::defaultCenter().post(posted);
}

// ---- Logout ---------------------------------------------------------------------------

void TamvoLoginManager::logout(LoggedOut done) {
    if (!isLogin_) {
        if (done) done(false);
        return;
    }
    // The person asked to leave: the login ends on this device now, whatever
    // the server does. The server is told afterwards, under the session it
    // knew her by; the device has already forgotten that session, so nothing
    // else sent from here goes out under it, and no answer is awaited.
    const auto session = net::CookieJar::shared().cookie(kSessionCookie);
    clearMember();
    if (done) done(true);
    base::NotificationCenter::defaultCenter().post("userlogout");
    tellServerOfLogout(session ? session->value : std::string());
}

void TamvoLoginManager::tellServerOfLogout(const std::string& session) {
    auto& client = *TamvoNetManager::shareManager()->shopClient();
    auto request = client.getRequest("logout.action", {});
    if (!session.empty()) request.headers.emplace_back("Cookie", std::string(kSessionCookie) + "=" + session);
    logoutUnderWay_ =
        client.send(std::move(request), [weak = weak_from_this()](const net::Response& response) {
            if (auto self = weak.lock()) self->logoutUnderWay_ = 0;
            // Nothing waits for it: a server that did not hear keeps a session
            // nobody sends again until it expires there.
            if (!response.hasReply())
                base::log("The server was not told of the logout: {}", response.error->localizedDescription);
        });
}

void TamvoLoginManager::dropLogoutUnderWay() {
    if (!logoutUnderWay_) return;
    // Its answer drops the session cookie, which by then would be the new login's.
    TamvoNetManager::shareManager()->shopClient()->cancel(logoutUnderWay_);
    logoutUnderWay_ = 0;
}

// ---- Registration and SMS codes -------------------------------------------------------

void TamvoLoginManager::registerLogin(const net::Params& form, Done done, Failure failed) {
    net::Params params;
    for (const auto& [formKey, requestKey] : kRegistrationKeys) {
        auto value = form.value(formKey);
        if (!value.empty()) params.add(requestKey, value);
    }
    if (form.contains("existStatus")) params.add("existStatus", form.value("existStatus"));
    send(Verb::post, "register.action", params,
         [done = std::move(done), failed = std::move(failed)](const Answer& a) {
             // The screen says what a request that got no answer means.
             if (a.failed()) return call(failed, a.request, a.error);
             if (a.status == 200) {
                 showPlainAlert(kRegisteredMessage);
                 return call(done);
             }
             refuse(failed);
             tellRefusal(a);
         });
}

void TamvoLoginManager::getPhoneMessage(const std::string& mobile, Complete<nlohmann::json> complete,
                                        Failure failed) {
    send(Verb::get, "register!smscode.action", net::Params{{"member.username", mobile}},
         [complete = std::move(complete), failed = std::move(failed)](const Answer& a) {
             if (a.failed()) return call(failed, a.request, a.error);
             // 210: a code was sent already; the screens keep the short form.
             if (a.status == 200 || a.status == 210) return call(complete, *a.reply);
             refuse(failed);
             tellRefusal(a);
         });
}

void TamvoLoginManager::findPassword(const std::string& mobile, Done done, Failure failed) {
    send(Verb::get, "findpassword.action", net::Params{{"member.username", mobile}},
         [done = std::move(done), failed = std::move(failed)](const Answer& a) {
             if (a.failed()) return call(failed, a.request, a.error);
             if (a.status == 200) return call(done);
             // A refusal (unknown number, code already sent) is told, not swallowed.
             refuse(failed);
             tellRefusal(a);
         });
}

// ---- Coupons ------------------------------------------------------------------------------

void TamvoLoginManager::getCouponList(const net::Params& params, Complete<Coupons> complete, Failure failed) {
    send(Verb::get, "coupon!getCouponList.action", params,
         [complete = std::move(complete), failed = std::move(failed)](const Answer& a) {
             if (a.failed()) {
                 base::log("Got Error {}", a.error->localizedDescription);
                 // The error goes along, so the list can tell an unreachable server.
                 return call(failed, a.request, a.error);
             }
             if (a.status == 200) {
                 Coupons coupons;
                 for (const auto& entry : base::json::arrayValue(*a.reply, "couponList")) {
                     coupons.push_back(TamvoCouponItem::fromReply(entry));
                 }
                 return call(complete, coupons);
             }
             refuse(failed);
             if (!a.sessionEnded) showStatusAlert(a.status);
         });
}
