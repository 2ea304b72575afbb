/*
 * Holds the program's sharing and outside-login state in one static instance. Platforms registered
 * with connectPlatform decide which returning URLs handleOpenURL takes. Shares are checked and
 * recorded, and authorize builds an account whose token is accessToken of its id. Completions are
 * posted to the main queue, not called inline, and reset() returns every field to its starting
 * value.
 */
#include "sys/SocialClient.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include "base/Log.h"
#include "base/RunLoop.h"
#include "base/Settings.h"
#include "sys/Application.h"

namespace sys {

SocialClient& SocialClient::shared() {
    static SocialClient client;
    return client;
}

void SocialClient::setAppKey(std::string appKey) {
    appKey_ = std::move(appKey);
    if (logEnabled_) base::log("sharing: application key {}", appKey_.empty() ? "missing" : "set");
}

void SocialClient::connectPlatform(std::string platform, std::string urlScheme) {
    if (logEnabled_) base::log("sharing: {} connected", platform);
    platforms_[std::move(platform)] = urlScheme;
}

bool SocialClient::handleOpenURL(const std::string& url) {
    const auto scheme = urlScheme(url);
    for (const auto& [platform, platformScheme] : platforms_) {
        // A colon is added to the stored bare scheme so it is read the same way as the incoming
        // URL; a URL with no scheme is never taken.
        if (!scheme.empty() && urlScheme(platformScheme + ":") == scheme) {
            if (logEnabled_) base::log("sharing: took a URL back from {}", platform);
            handledURLs_.push_back(url);
            return true;
        }
    }
    return false;
}

void SocialClient::share(ShareItem item, ShareCompletion completion) {
    // A share needs a target and at least one of text, image path or URL. A rejected item is not
    // recorded, but its completion still hears false.
    const bool ok =
        !item.target.empty() && (!item.text.empty() || !item.imagePath.empty() || !item.url.empty());
    if (ok) {
        base::log("share to {}: {}", item.target, item.text);
        shared_.push_back(std::move(item));
    }
    if (completion) base::mainQueue().async([completion, ok] { completion(ok); });
}

std::string SocialClient::accessToken(std::string_view accountId, std::string_view key) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // SHA-256 gives 32 bytes, so the token is 64 lower-case hex characters; the token is empty if
    // HMAC fails.
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(accountId.data()), accountId.size(), digest, &length)) {
        return {};
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
        text += kHex[digest[i] >> 4];
        text += kHex[digest[i] & 0x0F];
    }
    return text;
}

void SocialClient::authorize(std::string platform, LoginCompletion completion) {
    std::optional<OutsideAccount> account;
    std::string error;
    auto& settings = base::Settings::shared();
    const std::string key = settings.string("thirdLoginKey");
    // The cancel is checked before the key, so a pending cancel is used up even when no key is
    // set, and it applies to a single authorize.
    if (cancelNextLogin_) {
        cancelNextLogin_ = false;
        error = "授权已取消";
    } else if (key.empty()) {
        base::log("outside login: no thirdLoginKey setting, no token can be made");
        error = "授权失败";
    } else {
        std::string accountId = settings.string("OutsideAccount");
        // For example, platform "x" with no setting gives account id "x-user".
        if (accountId.empty()) accountId = platform + "-user";
        account = OutsideAccount{platform, accountId, accessToken(accountId, key), platform + "用户"};
    }
    if (!completion) return;
    base::mainQueue().async([completion, account, error] { completion(account, error); });
}

void SocialClient::reset() {
    appKey_.clear();
    platforms_.clear();
    handledURLs_.clear();
    shared_.clear();
    cancelNextLogin_ = false;
    logEnabled_ = false;
}

}  // namespace sys
