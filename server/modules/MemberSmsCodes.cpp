/*
 * Keeps one-time SMS codes per mobile and purpose, and single-use password reset tokens per
 * mobile. send refuses a new code inside a 60-second window. consume accepts a code for 600
 * seconds and five wrong guesses, then deletes it on a match. A reset token is issued after a
 * consumed retrieval code and is deleted when used.
 */
#include "server/modules/MemberSmsCodes.h"

#include <openssl/rand.h>

#include <stdexcept>

#include "base/Log.h"
#include "server/core/Database.h"
#include "server/core/Sessions.h"

namespace server {

namespace {

constexpr int kResendSeconds = 60;
constexpr int kLifetimeSeconds = 600;
constexpr int kMaxWrongGuesses = 5;

std::string sixDigits() {
    unsigned char bytes[4];
    if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("no random bytes");
    // Four random bytes become a 32-bit value. The remainder by 1000000 is left-padded with zeros,
    // so 4271 becomes "004271".
    std::uint32_t value = (bytes[0] << 24) | (bytes[1] << 16) | (bytes[2] << 8) | bytes[3];
    std::string code = std::to_string(value % 1000000);
    return std::string(6 - code.size(), '0') + code;
}

}  // namespace

void MemberSmsCodes::createTables(Database& db) {
    db.execScript(R"(
CREATE TABLE IF NOT EXISTS sms_codes (
  mobile TEXT NOT NULL,
  purpose TEXT NOT NULL,
  code TEXT NOT NULL,
  sent_at INTEGER NOT NULL,              -- seconds since the epoch
  wrong_guesses INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (mobile, purpose)
);
CREATE TABLE IF NOT EXISTS password_resets (
  mobile TEXT PRIMARY KEY,
  token TEXT NOT NULL,
  issued_at INTEGER NOT NULL
);
)");
}

bool MemberSmsCodes::send(Database& db, const std::string& mobile, const std::string& purpose) {
    return db.transaction([&] {
        // A code sent within the last 60 seconds blocks a new one, and the caller reports that a
        // code was already sent.
        auto recent = db.queryOne(
            "SELECT 1 FROM sms_codes WHERE mobile = ? AND purpose = ? AND sent_at > strftime('%s', 'now') - "
            "?",
            {mobile, purpose, kResendSeconds});
        if (recent) return false;
        std::string code = sixDigits();
        // The replace also resets wrong_guesses to its default of 0 and restarts the lifetime.
        db.run(
            "INSERT OR REPLACE INTO sms_codes (mobile, purpose, code, sent_at) VALUES (?, ?, ?, "
            "strftime('%s', 'now'))",
            {mobile, purpose, code});
        // The stand-in for the SMS gateway: the member reads the code here.
        base::log("sms to {}: your {} code is {}", mobile, purpose, code);
        return true;
    });
}

bool MemberSmsCodes::consume(Database& db, const std::string& mobile, const std::string& purpose,
                             const std::string& code) {
    return db.transaction([&] {
        auto row = db.queryOne(
            "SELECT code, wrong_guesses FROM sms_codes WHERE mobile = ? AND purpose = ?"
            " AND sent_at > strftime('%s', 'now') - ?",
            {mobile, purpose, kLifetimeSeconds});
        // A row older than 600 seconds is not found. Once five wrong guesses are counted, even the
        // right code is refused until send replaces the row.
        if (!row || row->integer("wrong_guesses") >= kMaxWrongGuesses) return false;
        if (row->text("code") != code) {
            db.run("UPDATE sms_codes SET wrong_guesses = wrong_guesses + 1 WHERE mobile = ? AND purpose = ?",
                   {mobile, purpose});
            return false;
        }
        // A matching code is deleted, so it can be consumed only once.
        db.run("DELETE FROM sms_codes WHERE mobile = ? AND purpose = ?", {mobile, purpose});
        return true;
    });
}

std::string MemberSmsCodes::issueResetToken(Database& db, const std::string& mobile) {
    std::string token = randomHex(16);
    // One row per mobile, so a newer token replaces any earlier one for that number.
    db.run(
        "INSERT OR REPLACE INTO password_resets (mobile, token, issued_at) VALUES (?, ?, strftime('%s', "
        "'now'))",
        {mobile, token});
    return token;
}

bool MemberSmsCodes::consumeResetToken(Database& db, const std::string& mobile, const std::string& token) {
    // True only when exactly one row was deleted; a wrong or expired token deletes nothing and is
    // refused.
    return db.run(
               "DELETE FROM password_resets WHERE mobile = ? AND token = ? AND issued_at > strftime('%s', "
               "'now') - ?",
               {mobile, token, kLifetimeSeconds}) == 1;
}

}  // namespace server
