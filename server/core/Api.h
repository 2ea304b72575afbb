#pragma once
// Request and reply helpers of every handler. Replies are JSON objects with
// "ResultStatus" (HTTP status stays 200 so clients read the body); a handler
// refuses by throwing ApiError, and any other exception becomes 999.

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "server/core/ServerContext.h"

namespace server {

using Json = nlohmann::json;

inline constexpr int kStatusOk = 200;
inline constexpr int kBadRequest = 400;  // missing or malformed parameter
inline constexpr int kNotLoggedIn = 401;
inline constexpr int kNotFound = 404;
inline constexpr int kInternalError = 999;

inline constexpr const char* kShopApi = "/qelmart/api/";
inline constexpr const char* kForumApi = "/BBS/api/";

class ApiError : public std::runtime_error {
  public:
    ApiError(int status, const std::string& message) : std::runtime_error(message), status_(status) {}
    int status() const { return status_; }

  private:
    int status_;
};

void ok(httplib::Response& res, Json reply = Json::object());
void fail(httplib::Response& res, int status, std::string_view message);

// The parameters of one request as one map: query string, form body and the
// text fields of a multipart body. Readers throw ApiError(400) on a missing
// required value or a malformed number; they never crash.
class Params {
  public:
    explicit Params(const httplib::Request& req);

    // Present and not empty.
    bool has(std::string_view key) const;
    std::string text(std::string_view key, std::string_view fallback = {}) const;
    std::string requiredText(std::string_view key) const;
    std::int64_t integer(std::string_view key) const;
    std::int64_t integer(std::string_view key, std::int64_t fallback) const;
    double number(std::string_view key) const;
    double number(std::string_view key, double fallback) const;
    // A list of ids written "1,2,3"; throws on a malformed entry.
    std::vector<std::int64_t> integerList(std::string_view key) const;
    // The uploaded file of a multipart body under `key` (with a file name), or nullptr.
    const httplib::MultipartFormData* file(std::string_view key) const;

    static std::optional<std::int64_t> parseInteger(std::string_view text);
    static std::optional<double> parseNumber(std::string_view text);

  private:
    const httplib::Request& req_;
    std::map<std::string, std::string, std::less<>> values_;
};

// Page of a list: sizes are clamped to 1..100, pages counted from 1.
struct Paging {
    std::int64_t pageSize = 10;
    std::int64_t pageNumber = 1;
    std::int64_t offset() const { return (pageNumber - 1) * pageSize; }
};
// Reads "<prefix>.pageSize" / "<prefix>.pageNumber" ("pager", "page").
Paging pagingOf(const Params& params, std::string_view prefix, std::int64_t defaultSize = 10);
// Reads two plain keys (the forum's "pageSize" / "pageNo").
Paging pagingOf(const Params& params, std::string_view sizeKey, std::string_view numberKey,
                std::int64_t defaultSize);

// One request being answered.
class Call {
  public:
    Call(const httplib::Request& req, httplib::Response& res, ServerContext& context);

    const Params& params() const { return params_; }
    const httplib::Request& request() const { return req_; }
    httplib::Response& response() { return res_; }
    ServerContext& context() { return context_; }

    // The session token of the request's cookie, or empty.
    std::string sessionToken() const;
    std::optional<std::int64_t> optionalMember() const;
    // The logged-in member; throws ApiError(401) otherwise.
    std::int64_t member() const;

    // Starts a session for `memberId` and sets the cookie on the reply.
    void logIn(std::int64_t memberId);
    void logOut();

    void ok(Json reply = Json::object()) { server::ok(res_, std::move(reply)); }

  private:
    const httplib::Request& req_;
    httplib::Response& res_;
    ServerContext& context_;
    Params params_;
};

using Handler = std::function<void(Call&)>;

// Registers handlers under one API prefix (kShopApi, kForumApi); each
// handler is wrapped so that refusals and exceptions become JSON replies.
class Routes {
  public:
    Routes(httplib::Server& http, ServerContext& context, std::string prefix);

    void get(std::string_view path, Handler handler);
    void post(std::string_view path, Handler handler);
    // Both verbs, for operations that clients send either way.
    void any(std::string_view path, const Handler& handler);

  private:
    httplib::Server::Handler wrap(Handler handler);
    std::string pattern(std::string_view path) const;

    httplib::Server& http_;
    ServerContext& context_;
    std::string prefix_;
};

}  // namespace server
