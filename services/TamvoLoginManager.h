#pragma once
// The login state: whether a member is logged in and who it is, held by the
// one TamvoLoginManager. Nothing of it is stored on the device: every start
// of the program begins logged out. Main thread only.

#include <memory>
#include <string>

class TamvoLoginManager : public std::enable_shared_from_this<TamvoLoginManager> {
public:
    static std::shared_ptr<TamvoLoginManager> shareManager();
    static void resetForTesting();

    // ---- Login state ----------------------------------------------------

    bool isLogin() const { return isLogin_; }
    void setIsLogin(bool value) { isLogin_ = value; }
    // The member is a forum administrator.
    bool isAdmin() const { return isAdmin_; }
    void setIsAdmin(bool value) { isAdmin_ = value; }
    // Shop member id.
    const std::string& userID() const { return userID_; }
    void setUserID(std::string value) { userID_ = std::move(value); }
    // Forum user id.
    int bbsId() const { return bbsId_; }
    void setBbsId(int value) { bbsId_ = value; }
    const std::string& userNickName() const { return userNickName_; }
    void setUserNickName(std::string value) { userNickName_ = std::move(value); }
    // Full URL of the member picture.
    const std::string& imagePath() const { return imagePath_; }
    void setImagePath(std::string value) { imagePath_ = std::move(value); }
    // "男", "女" or empty.
    const std::string& sexString() const { return sexString_; }
    void setSexString(std::string value) { sexString_ = std::move(value); }
    const std::string& signString() const { return signString_; }
    void setSignString(std::string value) { signString_ = std::move(value); }
    const std::string& addressString() const { return addressString_; }
    void setAddressString(std::string value) { addressString_ = std::move(value); }
    const std::string& emailString() const { return emailString_; }
    void setEmailString(std::string value) { emailString_ = std::move(value); }
    // Shop points, as the server gives them.
    const std::string& credits() const { return credits_; }
    void setCredits(std::string value) { credits_ = std::move(value); }
    // Forum points, as the server gives them.
    const std::string& credits1() const { return credits1_; }
    void setCredits1(std::string value) { credits1_ = std::move(value); }

    // Ends the member's session on this device: logged out, and every member
    // field (ids, administrator flag, points, profile texts) cleared, so the
    // next member never sees the previous one's data. Logout and the shop's
    // login time-out both end here.
    void clearMember();

    // ---- Operations (login, outside-account login, registration, SMS codes,
    // points, coupons, logout, cart merge) --------------------------------

private:
    bool isLogin_ = false;
    bool isAdmin_ = false;
    std::string userID_;
    int bbsId_ = 0;
    std::string userNickName_;
    std::string imagePath_;
    std::string sexString_;
    std::string signString_;
    std::string addressString_;
    std::string emailString_;
    std::string credits_;
    std::string credits1_;
};
