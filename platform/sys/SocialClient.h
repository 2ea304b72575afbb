#pragma once
// The sharing and outside-login client. Shares are recorded (no service is
// reachable from here); an outside login answers with an account id and an
// access token that the shop server can check: the lower-case hex
// HMAC-SHA256 of the account id under the "thirdLoginKey" setting, which the
// server holds too. Main thread only; completions run later on the main queue.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace sys {

struct ShareItem {
    std::string target;  // "sinaweibo", "wechat", "qq", ...
    std::string text;
    std::string imagePath;
    std::string url;
};

struct OutsideAccount {
    std::string platform;
    std::string accountId;
    std::string accessToken;
    std::string nickname;
};

class SocialClient {
  public:
    using ShareCompletion = std::function<void(bool shared)>;
    // On failure or cancel the account is nullopt and the text says why.
    using LoginCompletion =
        std::function<void(const std::optional<OutsideAccount>&, const std::string& error)>;

    static SocialClient& shared();

    void setAppKey(std::string appKey);
    bool isRegistered() const { return !appKey_.empty(); }
    // URLs of `urlScheme` come back from the platform's program.
    void connectPlatform(std::string platform, std::string urlScheme);

    // Diagnostic lines of registrations and URLs taken. They name platforms
    // only: a scheme may be made of an application id, and a URL that comes
    // back may carry an access token.
    void setLogEnabled(bool enabled) { logEnabled_ = enabled; }
    bool isLogEnabled() const { return logEnabled_; }
    bool isConnected(std::string_view platform) const { return platforms_.count(std::string(platform)) > 0; }

    // True when the URL belongs to a connected platform (it is then taken).
    bool handleOpenURL(const std::string& url);
    const std::vector<std::string>& handledURLs() const { return handledURLs_; }

    void share(ShareItem item, ShareCompletion completion);
    const std::vector<ShareItem>& sharedItems() const { return shared_; }

    // The account id is the "OutsideAccount" setting, or "<platform>-user"
    // when there is none.
    void authorize(std::string platform, LoginCompletion completion);
    // The next authorize is cancelled by the user.
    void setCancelNextLogin(bool cancel) { cancelNextLogin_ = cancel; }

    static std::string accessToken(std::string_view accountId, std::string_view key);

    void reset();

  private:
    SocialClient() = default;

    std::string appKey_;
    std::map<std::string, std::string> platforms_;  // platform → URL scheme
    std::vector<std::string> handledURLs_;
    std::vector<ShareItem> shared_;
    bool cancelNextLogin_ = false;
    bool logEnabled_ = false;
};

}  // namespace sys
