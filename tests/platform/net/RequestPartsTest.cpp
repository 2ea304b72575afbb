// The pieces a request is made of: parameter text, the default headers'
// values, URL joining and the error table.

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <set>

#include <cerrno>
#include <cstdint>

#include "net/DeviceInfo.h"
#include "net/Error.h"
#include "net/HttpClient.h"
#include "net/Params.h"

namespace request_parts_test {

using namespace net;

// Numbers and booleans go through one formatter, and each check pins its text form.
// 9007199254740993 is 2^53 + 1, which a double cannot hold exactly, so integers are not converted
// through floating point.
TEST(ParamsTest, NumbersAndBooleansBecomeTextOneWay) {
    Params params;
    params.add("int", 42)
        .add("long", std::int64_t{9007199254740993})
        .add("negative", -7)
        .add("price", 12.5)
        .add("whole", 3.0)
        .add("sum", 0.1 + 0.2)
        .add("total", 19.99 * 3)
        .add("negativeZero", -0.0)
        .add("yes", true)
        .add("no", false)
        .add("text", "abc")
        .add("view", std::string_view("def"));
    // Doubles are printed short rather than with full precision: 0.1 + 0.2 shows as 0.3 and 19.99
    // * 3 shows as 59.97. A whole value like 3.0 loses its fraction, negative zero shows as 0, and
    // true and false become 1 and 0.
    const Params::Item expected[] = {
        {"int", "42"},      {"long", "9007199254740993"},
        {"negative", "-7"}, {"price", "12.5"},
        {"whole", "3"},     {"sum", "0.3"},
        {"total", "59.97"}, {"negativeZero", "0"},
        {"yes", "1"},       {"no", "0"},
        {"text", "abc"},    {"view", "def"},
    };
    EXPECT_EQ(params.items(), std::vector<Params::Item>(std::begin(expected), std::end(expected)));
}

TEST(ParamsTest, EncodingLeavesOnlyUnreservedBytesBare) {
    Params params = {{"a.b", "x y+z&w=v/é"}, {"会", "-._~"}};
    // Only letters, digits and -._~ stay bare. A space becomes %20, not +, and reserved signs such
    // as + & = / are escaped, as is each byte of a multi-byte UTF-8 character. Pairs are joined
    // with & in the order they were added.
    EXPECT_EQ(params.encoded(), "a.b=x%20y%2Bz%26w%3Dv%2F%C3%A9&%E4%BC%9A=-._~");
    // No items encode to an empty string, with no stray separator.
    EXPECT_EQ(Params().encoded(), "");
}

TEST(DeviceInfoTest, UserAgentNamesProgramDeviceSystemAndScale) {
    // The format is name/version (model; system version; Scale/x.xx), with the scale always shown
    // with two decimals, so 2.0 prints as 2.00.
    EXPECT_EQ(userAgent({"tamvo-shop", "1.0", "iPad", "Linux", "6.1.0", 2.0}),
              "tamvo-shop/1.0 (iPad; Linux 6.1.0; Scale/2.00)");
    EXPECT_EQ(userAgent({"x", "0.9", "m", "s", "1", 1.5}), "x/0.9 (m; s 1; Scale/1.50)");
}

TEST(DeviceInfoTest, AcceptLanguageListsPreferredLanguagesWithFallingQuality) {
    struct Case {
        const char* language;
        const char* locale;
        const char* header;
    };
    // LANGUAGE's colon list comes first and the locale is appended after it, but a language
    // already listed is not repeated. Underscores become hyphens and encoding or @modifier
    // suffixes are dropped. Chinese is written as zh-Hans for CN and zh-Hant for TW and HK. C,
    // POSIX or empty locales fall back to en. Quality starts at 1 and drops by 0.1 per entry, and
    // at most six entries are kept, so the seven-language list loses ko.
    const Case cases[] = {
        {"", "zh_CN.UTF-8", "zh-Hans;q=1"},
        {"zh_CN:en_US:en", "zh_CN.UTF-8", "zh-Hans;q=1, en-US;q=0.9, en;q=0.8"},
        {"zh_TW", "en_GB.UTF-8@euro", "zh-Hant;q=1, en-GB;q=0.9"},
        {"", "zh_HK.UTF-8", "zh-Hant;q=1"},
        {"", "C.UTF-8", "en;q=1"},
        {"", "POSIX", "en;q=1"},
        {"", "", "en;q=1"},
        {"fr:de:it:es:pt:ja:ko", "", "fr;q=1, de;q=0.9, it;q=0.8, es;q=0.7, pt;q=0.6, ja;q=0.5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(acceptLanguage(c.language, c.locale), c.header) << c.language << " / " << c.locale;
    }
}

TEST(HttpClientUrlTest, PathsJoinTheBaseWithOneSlash) {
    HttpClient client("http://shop.example:8080/qelmart/api/");
    // A trailing slash on the base is trimmed when the client is made.
    EXPECT_EQ(client.baseUrl(), "http://shop.example:8080/qelmart/api");
    EXPECT_EQ(client.url("order!pay.action"), "http://shop.example:8080/qelmart/api/order!pay.action");
    // A leading slash on the path does not reset to the host root; it is still joined under the
    // base with a single slash.
    EXPECT_EQ(client.url("/login.action"), "http://shop.example:8080/qelmart/api/login.action");
    // A path that is already an absolute URL is used as it is.
    EXPECT_EQ(client.url("https://other.example/a"), "https://other.example/a");
    // A scheme that appears only inside the query string does not make the path absolute.
    EXPECT_EQ(client.url("go.action?next=http://x/"),
              "http://shop.example:8080/qelmart/api/go.action?next=http://x/");
}

TEST(ErrorTest, LibraryFailuresMapToThePlatformsCodes) {
    struct Case {
        int curlCode;
        long osErrno;
        int code;
        const char* text;
    };
    // The curl code alone does not always decide the platform code. With CURLE_COULDNT_CONNECT,
    // ENETUNREACH means no internet connection, while ECONNREFUSED and EHOSTUNREACH mean the host
    // could not be reached. Receive errors, empty replies and partial files all read as a lost
    // connection.
    const Case cases[] = {
        {CURLE_COULDNT_CONNECT, ECONNREFUSED, kErrorCannotConnectToHost, "未能连接到服务器。"},
        {CURLE_COULDNT_CONNECT, EHOSTUNREACH, kErrorCannotConnectToHost, "未能连接到服务器。"},
        {CURLE_COULDNT_CONNECT, ENETUNREACH, kErrorNotConnectedToInternet, "似乎已断开与互联网的连接。"},
        {CURLE_OPERATION_TIMEDOUT, 0, kErrorTimedOut, "请求超时。"},
        {CURLE_COULDNT_RESOLVE_HOST, 0, kErrorCannotFindHost, "未能找到使用指定主机名的服务器。"},
        {CURLE_ABORTED_BY_CALLBACK, 0, kErrorCancelled, "已取消"},
        {CURLE_GOT_NOTHING, 0, kErrorNetworkConnectionLost, "网络连接已中断。"},
        {CURLE_RECV_ERROR, ECONNRESET, kErrorNetworkConnectionLost, "网络连接已中断。"},
        {CURLE_PARTIAL_FILE, 0, kErrorNetworkConnectionLost, "网络连接已中断。"},
        {CURLE_PEER_FAILED_VERIFICATION, 0, kErrorSecureConnectionFailed,
         "发生了SSL错误，无法建立与该服务器的安全连接。"},
    };
    for (const auto& c : cases) {
        auto error = errorForCurlCode(c.curlCode, c.osErrno, "detail");
        EXPECT_EQ(error.code, c.code) << c.curlCode;
        EXPECT_EQ(error.localizedDescription, c.text) << c.curlCode;
        // The detail text given to the mapping is kept unchanged on the error, whatever the code.
        EXPECT_EQ(error.detail, "detail");
    }
}

// Every code the library can give is one of two kinds: no connection was
// ever made, so the request did nothing; or a connection was made and no
// whole answer came, so the server may have carried it out. Only the
// server's own error page says it failed; a gateway's (502, 504) is no
// answer from the server.
TEST(ErrorTest, AFailureSaysTheRequestDidNothingOnlyWhenNoConnectionWasMade) {
    const std::set<int> neverSent{CURLE_UNSUPPORTED_PROTOCOL,
                                  CURLE_FAILED_INIT,
                                  CURLE_URL_MALFORMAT,
                                  CURLE_NOT_BUILT_IN,
                                  CURLE_COULDNT_RESOLVE_PROXY,
                                  CURLE_COULDNT_RESOLVE_HOST,
                                  CURLE_COULDNT_CONNECT,
                                  CURLE_SSL_CONNECT_ERROR,
                                  CURLE_BAD_FUNCTION_ARGUMENT,
                                  CURLE_INTERFACE_FAILED,
                                  CURLE_UNKNOWN_OPTION,
                                  CURLE_SSL_ENGINE_NOTFOUND,
                                  CURLE_SSL_ENGINE_SETFAILED,
                                  CURLE_SSL_CERTPROBLEM,
                                  CURLE_SSL_CIPHER,
                                  CURLE_PEER_FAILED_VERIFICATION,
                                  CURLE_USE_SSL_FAILED,
                                  CURLE_SSL_ENGINE_INITFAILED,
                                  CURLE_SSL_CACERT_BADFILE,
                                  CURLE_SSL_CRL_BADFILE,
                                  CURLE_SSL_ISSUER_ERROR,
                                  CURLE_SSL_PINNEDPUBKEYNOTMATCH,
                                  CURLE_SSL_INVALIDCERTSTATUS,
                                  CURLE_RECURSIVE_API_CALL,
                                  CURLE_PROXY,
                                  CURLE_SSL_CLIENTCERT};
    // Walks every code libcurl defines, from the first failure up to CURL_LAST, so a code missing
    // from the neverSent set is expected to count as noAnswer.
    for (int code = CURLE_OK + 1; code < CURL_LAST; ++code) {
        const auto kind = failureKindOf(errorForCurlCode(code, 0));
        EXPECT_EQ(kind, neverSent.count(code) ? FailureKind::neverSent : FailureKind::noAnswer)
            << "libcurl code " << code;
    }
    // Error pages from the server itself, such as 500 and 503, mean it answered and failed.
    EXPECT_EQ(failureKindOf(Error::errorPage(500)), FailureKind::serverError);
    EXPECT_EQ(failureKindOf(Error::errorPage(503)), FailureKind::serverError);
    EXPECT_EQ(failureKindOf(Error::errorPage(502)), FailureKind::noAnswer);
    EXPECT_EQ(failureKindOf(Error::errorPage(504)), FailureKind::noAnswer);
}

}  // namespace request_parts_test
