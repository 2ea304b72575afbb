/*
 * Test-side helpers. Visitor wraps one httplib client, carries the JSESSIONID cookie from any
 * reply into later requests, and decodes every reply as a JSON object, recording a gtest failure
 * and yielding an empty object when there is none. ServerFixture copies the seeded data into each
 * test's temporary directory, lets a subclass change the server through configure() before it
 * starts, and stops it on teardown. demoMember and secondMember return visitors that are already
 * logged in.
 */
#include "CoreFixture.h"

#include <openssl/evp.h>

#include "support/SeededServerData.h"

namespace server_test {

Visitor::Visitor(const std::string& host, int port) : client_(host, port) {
    client_.set_connection_timeout(5);
    client_.set_read_timeout(10);
}

httplib::Headers Visitor::headers() const {
    httplib::Headers headers;
    // No cookie is sent until some reply has set a session token.
    if (!token_.empty()) headers.emplace("Cookie", "JSESSIONID=" + token_);
    return headers;
}

void Visitor::keepCookie(const httplib::Result& result) {
    if (!result) return;
    auto cookie = result->get_header_value("Set-Cookie");
    const std::string prefix = "JSESSIONID=";
    // A starts-with test: a cookie of any other name is ignored and the earlier token is kept.
    if (cookie.rfind(prefix, 0) != 0) return;
    // Takes the value up to the first ';', so "JSESSIONID=ab12; Path=/" gives "ab12". With no ';',
    // find gives npos and substr takes the rest.
    token_ = cookie.substr(prefix.size(), cookie.find(';') - prefix.size());
}

Json Visitor::decode(const httplib::Result& result, const std::string& what) {
    if (!result) {
        ADD_FAILURE() << what << ": no reply (" << httplib::to_string(result.error()) << ")";
        // An empty object lets callers' value() lookups fall back to their defaults instead of
        // throwing.
        return Json::object();
    }
    // The cookie is kept even when the body turns out not to be JSON.
    keepCookie(result);
    // With exceptions off, bad input parses to a discarded value, which fails is_object().
    auto reply = Json::parse(result->body, nullptr, false);
    if (!reply.is_object()) {
        ADD_FAILURE() << what << ": not a JSON object: " << result->body.substr(0, 200);
        return Json::object();
    }
    return reply;
}

Json Visitor::get(const std::string& fullPath, const Fields& fields) {
    httplib::Params params(fields.begin(), fields.end());
    return decode(client_.Get(fullPath, params, headers()), "GET " + fullPath);
}

Json Visitor::post(const std::string& fullPath, const Fields& fields) {
    httplib::Params params(fields.begin(), fields.end());
    return decode(client_.Post(fullPath, headers(), params), "POST " + fullPath);
}

Json Visitor::shopGet(const std::string& path, const Fields& fields) {
    return get("/qelmart/api/" + path, fields);
}
Json Visitor::shopPost(const std::string& path, const Fields& fields) {
    return post("/qelmart/api/" + path, fields);
}
Json Visitor::forumGet(const std::string& path, const Fields& fields) {
    return get("/BBS/api/" + path, fields);
}
Json Visitor::forumPost(const std::string& path, const Fields& fields) {
    return post("/BBS/api/" + path, fields);
}

Json Visitor::postMultipart(const std::string& fullPath, const Fields& fields,
                            const std::vector<FilePart>& files) {
    httplib::MultipartFormDataItems items;
    for (const auto& [name, value] : fields) items.push_back({name, value, "", ""});
    for (const auto& file : files) items.push_back({file.name, file.content, file.fileName, file.type});
    return decode(client_.Post(fullPath, headers(), items), "POST " + fullPath);
}

httplib::Result Visitor::raw(const std::string& fullPath) {
    return client_.Get(fullPath, headers());
}

Json Visitor::logIn(const std::string& username, const std::string& password) {
    // Logs in with a GET and sends the MD5 hex of the password, never the plain text.
    auto reply = shopGet("login.action", {{"member.username", username},
                                          {"member.password", ServerFixture::md5Hex(password)}});
    EXPECT_EQ(reply.value("ResultStatus", 0), 200) << "login of " << username << ": " << reply.dump();
    EXPECT_FALSE(token_.empty()) << "login of " << username << " set no session cookie";
    return reply;
}

std::string ServerFixture::md5Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(text.data(), text.size(), digest, &size, EVP_md5(), nullptr);
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    // Each byte becomes two lowercase hex digits, high nibble first, so 0x3a gives "3a" and MD5's
    // 16 bytes give 32 characters.
    for (unsigned int i = 0; i < size; ++i) {
        hex += kDigits[digest[i] >> 4];
        hex += kDigits[digest[i] & 15];
    }
    return hex;
}

void ServerFixture::SetUp() {
    TamvoTest::SetUp();
    auto data = tempDir() / "server-data";
    std::filesystem::copy(testing_support::seededServerData(), data,
                          std::filesystem::copy_options::recursive);
    server_ = std::make_unique<server::SampleServer>();
    // Runs before start so that a subclass's limits hold from the first connection.
    configure(*server_);
    server_->start(0, data);
}

void ServerFixture::TearDown() {
    // server_ is null when SetUp failed before creating it, for example when the copy threw.
    if (server_) server_->stop();
    server_.reset();
    TamvoTest::TearDown();
}

Visitor ServerFixture::demoMember() {
    Visitor member = visitor();
    member.logIn("13800138000", "demo123");
    return member;
}

Visitor ServerFixture::secondMember() {
    Visitor member = visitor();
    member.logIn("13900139000", "demo456");
    return member;
}

}  // namespace server_test

// Fontconfig's caches (behind the seed pictures' text) live until exit by design.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer reads this hook at startup, and each "leak:" line hides reports whose stack
    // matches the pattern.
    return "leak:libfontconfig.so\n";
}
