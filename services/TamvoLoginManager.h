#pragma once
// The login state: whether a member is logged in and who it is, held by the
// one TamvoLoginManager. Nothing of it is stored on the device: every start
// of the program begins logged out. Main thread only.

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/Params.h"
#include "ui/TamvoLoginTerm.h"

namespace net {
struct Request;
struct Error;
}  // namespace net

class TamvoCouponItem;

class TamvoLoginManager : public std::enable_shared_from_this<TamvoLoginManager> {
  public:
    // Posted whenever the member's points were read anew (the panels show them).
    static constexpr const char* kPointsChanged = "updataCredits";

    static std::shared_ptr<TamvoLoginManager> shareManager();
    static void resetForTesting();

    // ---- Login state ----------------------------------------------------

    bool isLogin() const { return isLogin_; }
    void setIsLogin(bool value) {
        if (value != isLogin_) login_term::advance();
        isLogin_ = value;
    }
    // Which login is the current one: a new number whenever a login begins
    // or ends. A request remembers it when it goes out, so its answer can
    // tell whether the login it was sent under is still the one in force.
    std::uint64_t term() const { return login_term::current(); }
    // The member is a forum administrator.
    bool isAdmin() const { return isAdmin_; }
    void setIsAdmin(bool value) { isAdmin_ = value; }
    // Shop member id.
    const std::string& userID() const { return userID_; }
    void setUserID(std::string value) { userID_ = std::move(value); }
    // The account (mobile number) the member logs in with, as the login
    // reply names it: whose password a change sets.
    const std::string& loginName() const { return loginName_; }
    void setLoginName(std::string value) { loginName_ = std::move(value); }
    // Forum user id.
    int bbsId() const { return bbsId_; }
    void setBbsId(int value) { bbsId_ = value; }
    // The profile's texts and the points: a value set is known, so its data
    // counts as loaded (profileFetch, pointsFetch).
    const std::string& userNickName() const { return userNickName_; }
    void setUserNickName(std::string value) {
        userNickName_ = std::move(value);
        profileFetch_ = Fetch::loaded;
    }
    // Full URL of the member picture.
    const std::string& imagePath() const { return imagePath_; }
    void setImagePath(std::string value) { imagePath_ = std::move(value); }
    // "男", "女" or empty.
    const std::string& sexString() const { return sexString_; }
    void setSexString(std::string value) {
        sexString_ = std::move(value);
        profileFetch_ = Fetch::loaded;
    }
    const std::string& signString() const { return signString_; }
    void setSignString(std::string value) {
        signString_ = std::move(value);
        profileFetch_ = Fetch::loaded;
    }
    const std::string& addressString() const { return addressString_; }
    void setAddressString(std::string value) {
        addressString_ = std::move(value);
        profileFetch_ = Fetch::loaded;
    }
    const std::string& emailString() const { return emailString_; }
    void setEmailString(std::string value) {
        emailString_ = std::move(value);
        profileFetch_ = Fetch::loaded;
    }
    // Shop points, as the server gives them.
    const std::string& credits() const { return credits_; }
    void setCredits(std::string value) {
        credits_ = std::move(value);
        pointsFetch_ = Fetch::loaded;
    }
    // Forum points, as the server gives them.
    const std::string& credits1() const { return credits1_; }
    void setCredits1(std::string value) {
        credits1_ = std::move(value);
        pointsFetch_ = Fetch::loaded;
    }

    // What became of the member data a login loads after its answer: asked
    // and not answered yet, loaded, or not loaded (no answer came, or the
    // server refused); none while logged out. The panels show her data only
    // once it loaded, and say it could not load otherwise: never a default
    // (no name, 0 points) as hers. Each change is posted as the data's own
    // ("updataPersonInfo", kPointsChanged).
    enum class Fetch { none, waiting, loaded, unreached };
    Fetch profileFetch() const { return profileFetch_; }
    Fetch pointsFetch() const { return pointsFetch_; }
    // Asks again for what of her data did not load; nothing for what is
    // loaded or under way, nothing logged out. The panels call it as they
    // show and from their 重新加载; a load that got no answer is also asked
    // again by itself once the server answers any request (TamvoServerBack).
    void loadWhatFailed();

    // The shop host's session cookie.
    static constexpr const char* kSessionCookie = "JSESSIONID";

    // Ends the member's session on this device: logged out, every member
    // field (ids, administrator flag, points, profile texts) cleared and the
    // session cookie dropped, so the next member never sees the previous
    // one's data nor goes out under its session. Logout and the shop's login
    // time-out both end here.
    void clearMember();

    // ---- Operations (login, outside-account login, registration, SMS codes,
    // points, coupons, logout, cart merge) --------------------------------
    //
    // Each request calls at most one of its two blocks, on the main thread.
    // "Status alert" is the status-code table's message as an alert "提示"
    // (nothing when the table has none).

    // Outside-account login: the platform's user id and the access token its
    // login service gave, which the server checks.
    static constexpr const char* kThirdAccountKey = "member.thirdAccount";
    static constexpr const char* kThirdTokenKey = "member.thirdToken";
    static constexpr const char* kNetworkFailedMessage = "网络连接失败";
    static constexpr const char* kRegisteredMessage = "注册成功";

    template <class Value>
    using Complete = std::function<void(const Value&)>;
    using Done = std::function<void()>;
    // The request as sent and the transport error, where an operation says
    // so; (nullptr, nullptr) when the server refused.
    using Failure = std::function<void(const net::Request*, const net::Error*)>;
    using Coupons = std::vector<std::shared_ptr<TamvoCouponItem>>;

    // GET login.action with the caller's parameters (member.username,
    // member.password as MD5 hex; a binding adds the outside account and its
    // token). 200: the follow-up of refreshWithDic, then complete(reply).
    // Other: failure, then status alert. No answer: failure(request, error),
    // then the alert "网络连接失败". A call while a login is under way is
    // ignored, so a repeated tap cannot merge the device cart twice.
    void loginWithUserName(const net::Params& params, Complete<nlohmann::json> complete, Failure failed);
    // GET login!thirdLogin.action (kThirdAccountKey, kThirdTokenKey). 802
    // (not bound yet): complete(reply), nothing else changes. 200: as a
    // login. Other: failure, then status alert. No answer: failure(request,
    // error), the caller to say it.
    void thirdLogin(const net::Params& params, Complete<nlohmann::json> complete, Failure failed);
    // After an accepted login: ids, login name and picture of the reply, logged in, the
    // device cart merged and the profile loaded (neither awaited), then the
    // points; complete(reply) once the points request ended, however it ended.
    void refreshWithDic(const nlohmann::json& loginReply, Complete<nlohmann::json> complete, Failure failed);
    // Ends the login on this device at once: every member field cleared and
    // the session cookie dropped, done(true), then "userlogout". Then GET
    // logout.action tells the server, carrying the session cookie the
    // device just dropped; its answer (or none) changes nothing here and is
    // not awaited (a login that begins meanwhile gives it up). Nobody logged
    // in: done(false) alone, nothing sent.
    using LoggedOut = std::function<void(bool endedHere)>;
    void logout(LoggedOut done);
    // POST register.action from the form keys userNmae, telPhone, code,
    // passWord, address, postCode, email, detailAddress (each only when not
    // empty), existStatus (whenever present) and the outside account with its
    // token (after an outside login that was not bound). 200: the alert
    // "注册成功", then done. Other: failure, then the refusal in the server's
    // words (else the status alert). No answer: failure(request, error), the
    // caller to say it (the server may have registered her all the same).
    void registerLogin(const net::Params& form, Done done, Failure failed);
    // GET register!smscode.action (member.username). 200 and 210:
    // complete(reply). Other: failure, then the refusal in the server's
    // words. No answer: failure(request, error).
    void getPhoneMessage(const std::string& mobile, Complete<nlohmann::json> complete, Failure failed);
    // GET findpassword.action (member.username). 200: done. Other: failure,
    // then the refusal in the server's words. No answer: failure(request, error).
    void findPassword(const std::string& mobile, Done done, Failure failed);
    // GET member!getPoint.action. 200: credits and credits1, posted as
    // kPointsChanged, then done. Other: failure, then status alert. No answer:
    // failure. pointsFetch() follows it, each change posted as kPointsChanged.
    void getGradeInfo(Done done, Failure failed);
    // GET coupon!getCouponList.action (status 0 for all). 200: one coupon per
    // "couponList" entry. Other: failure, then status alert. No answer: failure.
    void getCouponList(const net::Params& params, Complete<Coupons> complete, Failure failed);
    // Merges the device cart into the server cart (services/TamvoDeviceCartMerge).
    void addShopCart();
    // Loads the profile from the forum API and posts "updataPersonInfo";
    // profileFetch() follows it, each change posted the same way.
    void getPersonInfo();

    bool isLoginUnderWay() const { return loginUnderWay_; }
    bool isCartMergeUnderWay() const;

  private:
    void applyProfile(const nlohmann::json& profile);
    // GET logout.action under `session` (the session cookie's value; none
    // when the device had none); its answer changes nothing.
    void tellServerOfLogout(const std::string& session);
    // A login begins: a logout still under way is given up, so that its
    // answer (which drops the session cookie) cannot end the new session.
    void dropLogoutUnderWay();
    // Sets what became of a load of the login `term` and posts it as `posted`;
    // nothing when that login is over. A load that got no answer (`unanswered`)
    // waits for the server to answer again.
    void fetched(Fetch& fetch, Fetch now, std::uint64_t term, const char* posted, bool unanswered = false);

    bool loginUnderWay_ = false;
    // The logout request still under way, or 0.
    std::uint64_t logoutUnderWay_ = 0;

    bool isLogin_ = false;
    bool isAdmin_ = false;
    std::string userID_;
    std::string loginName_;
    int bbsId_ = 0;
    std::string userNickName_;
    std::string imagePath_;
    std::string sexString_;
    std::string signString_;
    std::string addressString_;
    std::string emailString_;
    std::string credits_;
    std::string credits1_;
    Fetch profileFetch_ = Fetch::none;
    Fetch pointsFetch_ = Fetch::none;
};
