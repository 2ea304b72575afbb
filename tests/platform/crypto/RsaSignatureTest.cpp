#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Log.h"
#include "crypto/Base64.h"
#include "crypto/RsaKey.h"
#include "crypto/RsaSignature.h"
#include "support/TestFixture.h"

namespace rsa_signature_test {

using namespace crypto;

namespace {

// The base64 body of a PEM file without marker lines, the form in which
// settings hold keys: usually on one line, sometimes still broken into lines.
std::string bareBody(const std::string& pem, const std::string& lineBreak = "") {
    std::istringstream lines(pem);
    std::string line, body;
    while (std::getline(lines, line)) {
        if (line.rfind("-----", 0) != 0) body += line + lineBreak;
    }
    return body;
}

// Collects log lines for the duration of a test.
class LogCapture {
  public:
    LogCapture() {
        base::setLogSink([](std::string_view line,
                            void* self) { static_cast<LogCapture*>(self)->lines.emplace_back(line); },
                         this);
    }
    ~LogCapture() { base::setLogSink(nullptr, nullptr); }
    std::vector<std::string> lines;
};

const std::string orderText =
    "partner=\"P\"&seller=\"S\"&out_trade_no=\"T1\"&subject=\"订单\"&total_fee=\"0.01\"";

}  // namespace

TEST(RsaSignatureTest, EveryKeyFormLoadsAndSignsForItsPublicKey) {
    const std::string merchantPublic = testing_support::testKey("merchant-public.pem");
    const std::string pkcs8 = testing_support::testKey("merchant-private.pem");
    const std::string pkcs1 = testing_support::testKey("merchant-private-pkcs1.pem");
    for (const std::string& privateText :
         {pkcs8, pkcs1, bareBody(pkcs8), bareBody(pkcs1), bareBody(pkcs8, "\r\n")}) {
        auto key = RsaKey::privateKey(privateText);
        ASSERT_TRUE(key) << privateText.substr(0, 40);
        EXPECT_TRUE(key->isPrivate());
        EXPECT_EQ(key->bits(), 2048);
        auto signature = sign(orderText, *key);
        ASSERT_TRUE(signature);
        EXPECT_TRUE(verify(orderText, *signature, merchantPublic));
        EXPECT_TRUE(verify(orderText, *signature, bareBody(merchantPublic)));
    }
}

TEST(RsaSignatureTest, SignsWithSha1AndPkcs1Padding) {
    // Made with: openssl dgst -sha1 -sign payment-service-private.pem | base64 -w0
    const std::string expected =
        "Y3nsyejqu+LCQm6rjleWuB0ym7mnLPphl92zGV6s8oqoC8VNIncbM886UGrUb2cVl4v+wKKVzMGElaXrNJXBDtkSyw+5Qf4e7cQ/"
        "kZgJojp5EV/o0jgV5xb2jRrPImDj2O3opDTIIN+vJ3yotHvIEUatCLCWwL2wO38Mpx1atzM=";
    EXPECT_EQ(sign(orderText, bareBody(testing_support::testKey("payment-service-private.pem"))), expected);
    EXPECT_TRUE(verify(orderText, expected, testing_support::testKey("payment-service-public.pem")));
}

TEST(RsaSignatureTest, TamperedTextSignatureOrKeyDoesNotVerify) {
    const std::string publicKey = testing_support::testKey("payment-service-public.pem");
    auto signature = sign(orderText, testing_support::testKey("payment-service-private.pem"));
    ASSERT_TRUE(signature);
    ASSERT_TRUE(verify(orderText, *signature, publicKey));

    std::string tamperedText = orderText;
    tamperedText.replace(tamperedText.find("0.01"), 4, "0.02");
    EXPECT_FALSE(verify(tamperedText, *signature, publicKey));

    auto bytes = base64Decode(*signature);
    ASSERT_TRUE(bytes);
    (*bytes)[10] ^= 0x01;
    EXPECT_FALSE(verify(orderText, base64Encode(*bytes), publicKey));
    EXPECT_FALSE(verify(orderText, base64Encode(bytes->substr(1)), publicKey));
    EXPECT_FALSE(verify(orderText, "", publicKey));
    EXPECT_FALSE(verify(orderText, "not base64!", publicKey));

    // Signed by the other party's key.
    EXPECT_FALSE(verify(orderText, *signature, testing_support::testKey("merchant-public.pem")));
}

TEST(RsaSignatureTest, MalformedKeysFailCleanlyWithoutLoggingTheKey) {
    const std::string privateBody = bareBody(testing_support::testKey("merchant-private.pem"));
    std::string truncated = privateBody.substr(0, privateBody.size() / 2);
    truncated.resize(truncated.size() / 4 * 4);
    std::string flipped = privateBody;
    flipped[200] =
        flipped[200] == 'A' ? 'B' : 'A';  // DER still parses or not; the key must not pass either way
    const std::string bad[] = {
        "",
        "   \n",
        "SECRETvalue!!",
        base64Encode("SECRET key material that is not DER"),
        truncated,
        flipped,
        "-----BEGIN PRIVATE KEY-----\nSECRET\n-----END PRIVATE KEY-----\n",
        testing_support::testKey("merchant-public.pem"),  // a public key is no private key
    };
    LogCapture log;
    for (const auto& text : bad) {
        log.lines.clear();
        EXPECT_FALSE(RsaKey::privateKey(text)) << text;
        EXPECT_FALSE(sign(orderText, text)) << text;
        ASSERT_FALSE(log.lines.empty()) << text;
        for (const auto& line : log.lines) {
            EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
            if (text.size() > 16) {
                EXPECT_EQ(line.find(text.substr(0, 16)), std::string::npos) << line;
            }
        }
    }
    for (const std::string& text : {std::string("SECRETvalue!!"), base64Encode("SECRET junk"), truncated}) {
        EXPECT_FALSE(RsaKey::publicKey(text));
        EXPECT_FALSE(verify(orderText, base64Encode("x"), text));
    }
}

}  // namespace rsa_signature_test
