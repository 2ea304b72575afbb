/*
 * Tests the in-memory credential store, the Secret Service backend when no session bus can be
 * reached, and the page events of the analytics recorder. The memory test saves, overwrites and
 * removes entries, then scans every file under the temp, documents and caches folders, and the
 * captured log, for password text. The bus test points the D-Bus address at a socket nothing
 * listens on and restores the environment afterwards. The analytics test drives the fixture's
 * clock with advance and then reads back the JSON-lines file the recorder writes in the caches
 * folder.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "SysTest.h"
#include "base/Folders.h"
#include "base/Json.h"
#include "sys/Analytics.h"
#include "sys/CredentialStore.h"

namespace store_and_analytics_test {

namespace {

namespace fs = std::filesystem;

// Every regular file under the test's folders, with its contents.
std::vector<std::string> contentsOfAllFiles(const fs::path& root) {
    std::vector<std::string> contents;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        // Directories and other non-regular entries are skipped, and files are read in binary so
        // their bytes are compared exactly as written.
        if (!entry.is_regular_file()) continue;
        std::ifstream file(entry.path(), std::ios::binary);
        contents.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    return contents;
}

class StoreAndAnalyticsTest : public sys_test::SysTest {};

TEST_F(StoreAndAnalyticsTest, MemoryCredentialsRoundTripAndNeverTouchAFile) {
    testing_support::LogCapture log;
    sys::CredentialStore store(sys::CredentialStore::memoryBackend());
    EXPECT_FALSE(store.load("shop", "13800138000"));
    EXPECT_TRUE(store.save("shop", "13800138000", "s3cret-pass"));
    EXPECT_TRUE(store.save("shop", "13900139000", "other-pass"));
    EXPECT_EQ(store.load("shop", "13800138000"), "s3cret-pass");
    EXPECT_TRUE(store.save("shop", "13800138000", "changed-pass"));
    EXPECT_EQ(store.load("shop", "13800138000"), "changed-pass");
    // Entries are keyed by service and account together, so the same account under another service
    // is absent.
    EXPECT_FALSE(store.load("forum", "13800138000"));
    EXPECT_TRUE(store.remove("shop", "13800138000"));
    // remove reports whether an entry existed, so a second removal of the same entry answers
    // false.
    EXPECT_FALSE(store.remove("shop", "13800138000"));
    EXPECT_FALSE(store.load("shop", "13800138000"));
    EXPECT_EQ(store.load("shop", "13900139000"), "other-pass");

    for (const auto& root : {tempDir(), base::documentsDir(), base::cachesDir()}) {
        if (!fs::exists(root)) continue;
        for (const auto& text : contentsOfAllFiles(root)) {
            // Every stored password contains "pass", so a hit in any file means a secret reached
            // the disk.
            EXPECT_EQ(text.find("pass"), std::string::npos);
        }
    }
    EXPECT_FALSE(log.contains("pass"));
}

TEST_F(StoreAndAnalyticsTest, ASessionBusThatCannotBeReachedGivesNoSecretServiceButNoFailure) {
    // libsecret is loaded only now; a bus that is not there is reported, not fatal.
    const char* before = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // Copies the old value first, because setenv may invalidate the storage the getenv pointer
    // refers to.
    const std::string kept = before ? before : "";
    ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (tempDir() / "no-bus").string()).c_str(), 1);
    testing_support::LogCapture log;
    // A failed connection gives a null backend and a log line, and does not abort the process.
    EXPECT_EQ(sys::CredentialStore::secretServiceBackend(), nullptr);
    EXPECT_TRUE(log.contains("connecting to the Secret Service failed"))
        << ::testing::PrintToString(log.lines());
    // Restores the variable exactly as it was, set again if it existed and removed if not, so
    // later tests see the original environment.
    if (before) {
        ::setenv("DBUS_SESSION_BUS_ADDRESS", kept.c_str(), 1);
    } else {
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
}

TEST_F(StoreAndAnalyticsTest, PagesAreAppendedAsJsonLinesOnceStarted) {
    auto& analytics = sys::Analytics::shared();
    analytics.reset();
    analytics.beginPage("Home");  // before start: dropped
    // The version is set before start but must still appear on events recorded after it.
    analytics.setAppVersion("1.0.3");
    analytics.start("0123456789abcdef01234567");
    analytics.beginPage("Home");
    // Moves the fixture's clock forward by 2.5, so the end line's time must exceed the begin
    // line's by exactly that amount.
    advance(2.5);
    analytics.endPage("Home");
    analytics.endPage("");  // dropped

    std::ifstream file(base::cachesDir() / sys::Analytics::fileName());
    std::vector<base::json::Json> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(base::json::Json::parse(line));
    // Only the begin and the end made after start reach the file; the early begin and the end with
    // an empty name are dropped.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "begin");
    EXPECT_EQ(lines[1]["event"], "end");
    EXPECT_EQ(lines[1]["page"], "Home");
    EXPECT_EQ(lines[1]["version"], "1.0.3");
    EXPECT_DOUBLE_EQ(lines[1]["time"].get<double>() - lines[0]["time"].get<double>(), 2.5);
    // The first sixteen characters of the start key are searched for, so even a partial copy of
    // the key in a line fails the test.
    for (const auto& line : lines) EXPECT_EQ(line.dump().find("0123456789abcdef"), std::string::npos);
    analytics.reset();
}

}  // namespace

}  // namespace store_and_analytics_test
