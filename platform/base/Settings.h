#pragma once
// Information settings: resources/Info.plist, overridden by the user settings
// file ($XDG_CONFIG_HOME/tamvo-shop/settings.plist), overridden in turn by
// command-line flags (--key value or --key=value). A text value may name
// another setting as ${Key} ("${ShopHost}/"), so moving the host moves every
// address made from it. Secret values are never logged.

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/PropertyList.h"

namespace base {

namespace setting {
inline constexpr char kShortVersion[] = "CFBundleShortVersionString";
inline constexpr char kBundleVersion[] = "CFBundleVersion";
inline constexpr char kShopHost[] = "ShopHost";              // scheme, host and port, no trailing "/"
inline constexpr char kSiteRootURL[] = "SiteRootURL";        // ends with "/": profile pictures
inline constexpr char kForumRootURL[] = "ForumRootURL";      // ends with "/": forum avatars and pictures
inline constexpr char kShopWebAddress[] = "ShopWebAddress";  // shared with goods
inline constexpr char kReachabilityHost[] = "ReachabilityHost";
inline constexpr char kPartner[] = "Partner";
inline constexpr char kSeller[] = "Seller";
inline constexpr char kRsaPrivateKey[] = "RSA private key";
inline constexpr char kRsaPublicKey[] = "RSA public key";
inline constexpr char kPaymentClientScheme[] = "PaymentClientScheme";  // also the call-back host
inline constexpr char kPaymentClientHandOffURL[] = "PaymentClientHandOffURL";
inline constexpr char kPaymentClientStorePage[] = "PaymentClientStorePage";
inline constexpr char kAppStorePage[] = "AppStorePage";
inline constexpr char kMicroblogPage[] = "MicroblogPage";
inline constexpr char kHotline[] = "Hotline";                // digits, for dialling
inline constexpr char kHotlineDisplay[] = "HotlineDisplay";  // grouped with blanks
inline constexpr char kAnalyticsAppKey[] = "AnalyticsAppKey";
inline constexpr char kShareAppKey[] = "ShareAppKey";
inline constexpr char kWeChatAppId[] = "WeChatAppId";
inline constexpr char kQQAppId[] = "QQAppId";
}  // namespace setting

class Settings {
  public:
    using Flags = std::vector<std::pair<std::string, std::string>>;

    static Settings& shared();

    // The text of a setting with ${Key} references filled in; empty when missing.
    std::string string(std::string_view key);
    bool boolValue(std::string_view key);
    // The value of the topmost layer that has the key; none when no layer has it.
    plist::Value value(std::string_view key);
    bool has(std::string_view key);

    // "--key value" and "--key=value" pairs of the process arguments; a "--key"
    // followed by nothing or by another flag reads as "1". Other arguments are
    // skipped (and only counted in the log: a mistyped flag may hold a secret).
    static Flags parseFlags(int argc, const char* const argv[]);
    void setFlags(Flags flags);

    // Where the user settings file is read from (tests point it at their own folder).
    void setUserSettingsFile(std::filesystem::path path);
    std::filesystem::path userSettingsFile();

    // Reads both files again on the next access; flags stay.
    void reload();
    // Back to no flags and the default user settings file.
    void reset();

    // Keys whose values must never be logged, shown or written out.
    static bool isSecret(std::string_view key);
    // "key = value" lines of every setting, secret values masked, for diagnostics.
    std::string summary();

  private:
    Settings() = default;
    void loadIfNeeded();                                    // with mutex_ held
    const plist::Value* find(std::string_view key);         // with mutex_ held
    std::string expanded(std::string_view key, int depth);  // with mutex_ held

    std::mutex mutex_;
    bool loaded_ = false;
    plist::Value info_;
    plist::Value user_;
    plist::Value flags_ = plist::Value::dictionary();
    std::optional<std::filesystem::path> userFile_;
};

}  // namespace base
