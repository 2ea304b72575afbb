/*
 * Checks that the remembered login keeps only the account in its property-list file and the
 * password in the credential store. It also checks that an older file still holding the password
 * is moved over on the first load, and that a missing, unreadable or partial file gives an empty
 * form or an account alone. The fixture reads and writes the file at the path the class reports
 * itself, and builds the class over an in-memory credential store, so each test starts with no
 * saved secrets.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "account/TamvoRememberedLogin.h"
#include "base/PropertyList.h"
#include "support/TestFixture.h"
#include "sys/CredentialStore.h"

namespace {

class RememberedLoginTest : public testing_support::TamvoTest {
  protected:
    // A missing or unreadable file reads as a default-constructed value rather than stopping the
    // test, so the checks on it simply find nothing.
    base::plist::Value file() const {
        return base::plist::readFile(TamvoRememberedLogin::filePath()).value_or(base::plist::Value());
    }
    void writeFile(base::plist::Value value) {
        base::plist::writeFile(TamvoRememberedLogin::filePath(), value);
    }

    // Declared before remembered_, so members built in declaration order give the store a finished
    // object before remembered_ is constructed with it.
    sys::CredentialStore store_{sys::CredentialStore::memoryBackend()};
    TamvoRememberedLogin remembered_{store_};
};

TEST_F(RememberedLoginTest, SavedLoginKeepsThePasswordOutOfTheFile) {
    ASSERT_TRUE(remembered_.save("13800138000", "demo123"));
    const auto saved = file();
    // One key only: the password must not sit in the file beside the account.
    EXPECT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[TamvoRememberedLogin::kAccountKey].textValue(), "13800138000");
    EXPECT_EQ(store_.load(TamvoRememberedLogin::kCredentialService, "13800138000"), "demo123");

    const auto login = remembered_.load();
    EXPECT_EQ(login.account, "13800138000");
    EXPECT_EQ(login.password, "demo123");

    // A later login replaces the account of the file.
    ASSERT_TRUE(remembered_.save("13900139000", "demo456"));
    EXPECT_EQ(remembered_.load().account, "13900139000");
    EXPECT_EQ(remembered_.load().password, "demo456");
}

TEST_F(RememberedLoginTest, LegacyPasswordMovesIntoTheStoreOnce) {
    auto legacy = base::plist::Value::dictionary();
    legacy.set(TamvoRememberedLogin::kAccountKey, "13800138000");
    legacy.set(TamvoRememberedLogin::kLegacyPasswordKey, "old123");
    writeFile(legacy);

    const auto first = remembered_.load();
    EXPECT_EQ(first.account, "13800138000");
    EXPECT_EQ(first.password, "old123");
    // After one load the legacy key is gone and the password lives in the store under the account,
    // so the second load below reads it from the store.
    EXPECT_FALSE(file().contains(TamvoRememberedLogin::kLegacyPasswordKey));
    EXPECT_EQ(file()[TamvoRememberedLogin::kAccountKey].textValue(), "13800138000");
    EXPECT_EQ(store_.load(TamvoRememberedLogin::kCredentialService, "13800138000"), "old123");

    const auto second = remembered_.load();
    EXPECT_EQ(second.password, "old123");
}

TEST_F(RememberedLoginTest, MissingOrBrokenPiecesLeaveTheFormEmptyOrAccountOnly) {
    EXPECT_EQ(remembered_.load().account, "");

    {
        // The stream closes at the end of this block, so the text is on disk before load reads it.
        std::ofstream broken(TamvoRememberedLogin::filePath());
        broken << "not a property list";
    }
    EXPECT_EQ(remembered_.load().account, "");

    writeFile(base::plist::Value::dictionary());
    EXPECT_EQ(remembered_.load().account, "");

    auto accountOnly = base::plist::Value::dictionary();
    accountOnly.set(TamvoRememberedLogin::kAccountKey, "13800138000");
    writeFile(accountOnly);
    const auto login = remembered_.load();
    EXPECT_EQ(login.account, "13800138000");
    EXPECT_EQ(login.password, "");
}

}  // namespace
