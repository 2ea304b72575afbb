/*
 * Tests Settings::shared, which merges Info.plist defaults, a user settings property list and
 * command-line flags, each later layer overriding the earlier ones. A string value may refer to
 * another setting as ${Name}, which is filled in without looping. Secret keys can hold values, but
 * summary and log output never show them. writeUserSettings writes the user file and calls reload
 * so that the reads that follow see it.
 */
#include <fstream>

#include "base/Folders.h"
#include "base/Log.h"
#include "base/PropertyList.h"
#include "base/Settings.h"
#include "support/TestFixture.h"

namespace settings_test {

using base::Settings;
namespace setting = base::setting;

class SettingsTest : public testing_support::TamvoTest {
  protected:
    // reload makes the file just written visible to the reads that follow.
    void writeUserSettings(base::plist::Value values) {
        ASSERT_TRUE(base::plist::writeFile(Settings::shared().userSettingsFile(), values));
        Settings::shared().reload();
    }
};

TEST_F(SettingsTest, CommittedInfoSettingsHoldDefaultsAndNoSecrets) {
    auto& settings = Settings::shared();
    EXPECT_EQ(settings.string(setting::kShortVersion), "1.0");
    EXPECT_FALSE(settings.string(setting::kBundleVersion).empty());
    EXPECT_EQ(settings.string(setting::kShopHost), "http://127.0.0.1:8080");
    EXPECT_EQ(settings.string(setting::kSiteRootURL), "http://127.0.0.1:8080/");
    // Every secret key exists in the committed settings but is empty there, and isSecret marks it.
    for (const char* key :
         {setting::kPartner, setting::kSeller, setting::kRsaPrivateKey, setting::kRsaPublicKey,
          setting::kAnalyticsAppKey, setting::kShareAppKey, setting::kWeChatAppId, setting::kQQAppId}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(settings.has(key));
        EXPECT_EQ(settings.string(key), "");
        EXPECT_TRUE(Settings::isSecret(key));
    }
    // These public settings must ship with values and must not be treated as secret.
    for (const char* key :
         {setting::kReachabilityHost, setting::kForumRootURL, setting::kShopWebAddress,
          setting::kPaymentClientScheme, setting::kPaymentClientHandOffURL, setting::kPaymentClientStorePage,
          setting::kAppStorePage, setting::kMicroblogPage, setting::kHotline, setting::kHotlineDisplay}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(settings.string(key).empty());
        EXPECT_FALSE(Settings::isSecret(key));
    }
}

TEST_F(SettingsTest, UserFileOverridesInfoAndFlagsOverrideBoth) {
    auto& settings = Settings::shared();
    base::plist::Value user = base::plist::Value::dictionary();
    user.set(setting::kShopHost, "http://user.example:9000");
    user.set(setting::kHotline, "4009999999");
    user.set("OnlyInUserFile", true);
    writeUserSettings(user);

    // Flags may be written "--Key value" or "--Key=value". A bare "--headless" reads as true.
    const char* argv[] = {"tamvo-shop", "--ShopHost", "http://flag.example:7000", "--Partner=2088",
                          "--headless"};
    settings.setFlags(Settings::parseFlags(5, argv));

    EXPECT_EQ(settings.string(setting::kShopHost), "http://flag.example:7000");      // flag
    // SiteRootURL is built from ShopHost, so the flag that changes the host moves the root URL
    // too.
    EXPECT_EQ(settings.string(setting::kSiteRootURL), "http://flag.example:7000/");  // follows the host
    EXPECT_EQ(settings.string(setting::kHotline), "4009999999");                     // user file
    EXPECT_EQ(settings.string(setting::kShortVersion), "1.0");                       // Info.plist
    EXPECT_EQ(settings.string(setting::kPartner), "2088");
    EXPECT_TRUE(settings.boolValue("OnlyInUserFile"));
    EXPECT_TRUE(settings.boolValue("headless"));
    EXPECT_FALSE(settings.has("Nowhere"));
    EXPECT_EQ(settings.string("Nowhere"), "");

    // Clearing the flags brings the user file's host back.
    settings.setFlags({});
    EXPECT_EQ(settings.string(setting::kShopHost), "http://user.example:9000");
}

TEST_F(SettingsTest, ReferencesToOtherSettingsAreFilledInWithoutLooping) {
    base::plist::Value user = base::plist::Value::dictionary();
    // A and B refer to each other. Expansion stops instead of looping, and A's text still shows
    // one round of B followed by its own suffix.
    user.set("A", "${B}-a");
    user.set("B", "${A}-b");
    // An unclosed reference stays literal, a missing one expands to nothing, and a number reads as
    // text.
    user.set("Unclosed", "${ShopHost");
    user.set("Missing", "x${Nowhere}y");
    user.set("Number", 12);
    writeUserSettings(user);
    auto& settings = Settings::shared();
    EXPECT_EQ(settings.string("Unclosed"), "${ShopHost");
    EXPECT_EQ(settings.string("Missing"), "xy");
    EXPECT_EQ(settings.string("Number"), "12");
    EXPECT_NE(settings.string("A").find("-b-a"), std::string::npos);
}

TEST_F(SettingsTest, UnreadableUserFileFallsBackToInfo) {
    std::filesystem::create_directories(Settings::shared().userSettingsFile().parent_path());
    { std::ofstream(Settings::shared().userSettingsFile()) << "not a plist"; }
    Settings::shared().reload();
    // A user file that cannot be read is ignored, and the Info.plist value applies.
    EXPECT_EQ(Settings::shared().string(setting::kShopHost), "http://127.0.0.1:8080");
}

TEST_F(SettingsTest, SecretValuesAreNeverLogged) {
    testing_support::LogCapture capture;
    auto& settings = Settings::shared();
    // "--RSA private key" without quotes splits into words: the stray words must not reach the log.
    const char* argv[] = {"tamvo-shop", "--RSA",         "private",
                          "key",        "MIIsecretBODY", "--Seller=seller@secret",
                          "--QQAppId",  "100424468"};
    // "private" and "key" follow "--RSA" as stray words, which gives the two ignored arguments
    // counted at the end.
    settings.setFlags(Settings::parseFlags(8, argv));
    // This call replaces the parsed flags with these values, so the summary below shows only them.
    settings.setFlags({{setting::kRsaPrivateKey, "MIIprivateBODY"},
                       {setting::kSeller, "seller@secret"},
                       {setting::kQQAppId, "100424468"},
                       {setting::kShopHost, "http://visible.example"}});
    std::string summary = settings.summary();
    base::log("{}", summary);

    EXPECT_NE(summary.find("http://visible.example"), std::string::npos);
    // A secret that is set appears only as "(set, hidden)".
    EXPECT_NE(summary.find("RSA private key = (set, hidden)"), std::string::npos);
    for (const char* secret : {"MIIsecretBODY", "MIIprivateBODY", "seller@secret", "100424468"}) {
        SCOPED_TRACE(secret);
        // The capture holds every log line, including any written while parsing flags, so a secret
        // must not appear anywhere in it.
        EXPECT_FALSE(capture.contains(secret));
    }
    EXPECT_TRUE(capture.contains("Ignored 2 command-line argument(s)"));
}

}  // namespace settings_test
