/*
 * Implements the reply helpers, parameter readers, per-request call and route registration that
 * every API handler uses. ok() and fail() always answer HTTP 200 with the outcome in
 * "ResultStatus". Params merges the query, form and multipart text fields into one map once, and
 * its typed readers parse each value strictly. Call finds the member through the session cookie.
 * Routes turns each path into an escaped regex under its prefix and wraps every handler so that a
 * thrown exception becomes a fail() reply.
 */
#include "server/core/Api.h"

#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "base/Log.h"
#include "server/core/FormBody.h"
#include "server/core/Sessions.h"

namespace server {

namespace {

// Cap on any text value: 1 << 20 = 1,048,576 bytes. A longer value is refused with 400 rather than
// returned.
constexpr std::size_t kMaxTextLength = 1 << 20;

// httplib matches route patterns as regexes, so metacharacters are escaped. For example,
// "/qelmart/api/a.b" becomes "/qelmart/api/a\.b", and the dot then matches only a dot.
std::string regexEscaped(std::string_view text) {
    std::string escaped;
    for (char c : text) {
        if (std::string_view(".^$|()[]{}*+?\\").find(c) != std::string_view::npos) escaped += '\\';
        escaped += c;
    }
    return escaped;
}

}  // namespace

void ok(httplib::Response& res, Json reply) {
    // An array, number or null reply is replaced by an empty object, because a status key can only
    // be added to an object.
    if (!reply.is_object()) reply = Json::object();
    reply["ResultStatus"] = kStatusOk;
    res.status = 200;
    // The replace handler writes invalid UTF-8 in strings as U+FFFD instead of throwing while the
    // reply is dumped.
    res.set_content(reply.dump(-1, ' ', false, Json::error_handler_t::replace),
                    "application/json; charset=utf-8");
}

void fail(httplib::Response& res, int status, std::string_view message) {
    Json reply = {{"ResultStatus", status}, {"message", std::string(message)}};
    // A refusal still goes out as HTTP 200; the client reads its code from "ResultStatus".
    res.status = 200;
    res.set_content(reply.dump(-1, ' ', false, Json::error_handler_t::replace),
                    "application/json; charset=utf-8");
}

Params::Params(const httplib::Request& req) : req_(req) {
    // insert_or_assign lets later entries win, so a multipart text field replaces a param of the
    // same name.
    for (const auto& [key, value] : req.params) values_.insert_or_assign(key, value);
    for (const auto& [key, part] : req.files) {
        // Only parts without a file name count as text. Uploads stay in req.files and are reached
        // through file().
        if (part.filename.empty()) values_.insert_or_assign(key, part.content);
    }
}

bool Params::has(std::string_view key) const {
    auto found = values_.find(key);
    // An empty value counts as absent, so "id=" gets the fallback of integer(key, fallback).
    return found != values_.end() && !found->second.empty();
}

std::string Params::text(std::string_view key, std::string_view fallback) const {
    auto found = values_.find(key);
    if (found == values_.end()) return std::string(fallback);
    // Only a present value is checked for length; the fallback is returned as given.
    if (found->second.size() > kMaxTextLength) throw ApiError(kBadRequest, fmt::format("参数过长: {}", key));
    return found->second;
}

std::string Params::requiredText(std::string_view key) const {
    if (!has(key)) throw ApiError(kBadRequest, fmt::format("缺少参数: {}", key));
    return text(key);
}

std::optional<std::int64_t> Params::parseInteger(std::string_view text) {
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must parse. "12abc" stops at 'a', so end differs from the text's end and it
    // is refused. An overflow gives result_out_of_range and is refused too.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<double> Params::parseNumber(std::string_view text) {
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars accepts "inf" and "nan", so isfinite refuses them here.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::int64_t Params::integer(std::string_view key) const {
    auto value = parseInteger(requiredText(key));
    if (!value) throw ApiError(kBadRequest, fmt::format("参数格式错误: {}", key));
    return *value;
}

std::int64_t Params::integer(std::string_view key, std::int64_t fallback) const {
    // The fallback applies only to an absent or empty value; a present but malformed value still
    // throws.
    return has(key) ? integer(key) : fallback;
}

double Params::number(std::string_view key) const {
    auto value = parseNumber(requiredText(key));
    if (!value) throw ApiError(kBadRequest, fmt::format("参数格式错误: {}", key));
    return *value;
}

double Params::number(std::string_view key, double fallback) const {
    return has(key) ? number(key) : fallback;
}

std::vector<std::int64_t> Params::integerList(std::string_view key) const {
    std::vector<std::int64_t> ids;
    const std::string all = text(key);
    std::string_view rest = all;
    // Empty items are skipped: "1,,2," gives {1, 2}, and an absent key gives an empty list.
    while (!rest.empty()) {
        auto comma = rest.find(',');
        std::string_view item = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        if (item.empty()) continue;
        auto id = parseInteger(item);
        if (!id) throw ApiError(kBadRequest, fmt::format("参数格式错误: {}", key));
        ids.push_back(*id);
    }
    return ids;
}

const httplib::MultipartFormData* Params::file(std::string_view key) const {
    for (const auto& [name, part] : req_.files) {
        // Returns the first part that has a file name; text parts under the same key are passed
        // over.
        if (name == key && !part.filename.empty()) return &part;
    }
    return nullptr;
}

static Paging clampedPaging(std::int64_t size, std::int64_t number) {
    Paging paging;
    // Out-of-range values are clamped, not refused. A size of 500 becomes 100 and 0 becomes 1, so
    // the largest offset is 999,999 × 100 = 99,999,900.
    paging.pageSize = std::clamp<std::int64_t>(size, 1, 100);
    paging.pageNumber = std::clamp<std::int64_t>(number, 1, 1'000'000);
    return paging;
}

Paging pagingOf(const Params& params, std::string_view prefix, std::int64_t defaultSize) {
    std::string prefixText(prefix);
    // With prefix "pager", this reads "pager.pageSize" and "pager.pageNumber".
    return clampedPaging(params.integer(prefixText + ".pageSize", defaultSize),
                         params.integer(prefixText + ".pageNumber", 1));
}

Paging pagingOf(const Params& params, std::string_view sizeKey, std::string_view numberKey,
                std::int64_t defaultSize) {
    return clampedPaging(params.integer(sizeKey, defaultSize), params.integer(numberKey, 1));
}

Call::Call(const httplib::Request& req, httplib::Response& res, ServerContext& context)
    : req_(req), res_(res), context_(context), params_(req) {}

std::string Call::sessionToken() const {
    return Sessions::tokenFromCookieHeader(req_.get_header_value("Cookie"));
}

std::optional<std::int64_t> Call::optionalMember() const {
    auto token = sessionToken();
    if (token.empty()) return std::nullopt;
    return context_.sessions.memberFor(token);
}

std::int64_t Call::member() const {
    auto memberId = optionalMember();
    if (!memberId) throw ApiError(kNotLoggedIn, "未登录");
    return *memberId;
}

void Call::logIn(std::int64_t memberId) {
    // The old token is closed first, so logging in again from the same client leaves no second
    // live session.
    auto old = sessionToken();
    if (!old.empty()) context_.sessions.close(old);
    res_.set_header("Set-Cookie", Sessions::setCookieValue(context_.sessions.open(memberId)));
}

void Call::logOut() {
    auto token = sessionToken();
    if (!token.empty()) context_.sessions.close(token);
    // Max-Age=0 makes the client drop the cookie, even when there was no session to close.
    res_.set_header("Set-Cookie", std::string(Sessions::kCookieName) + "=; Path=/; Max-Age=0");
}

Routes::Routes(httplib::Server& http, ServerContext& context, std::string prefix)
    : http_(http), context_(context), prefix_(std::move(prefix)) {}

std::string Routes::pattern(std::string_view path) const {
    return regexEscaped(prefix_ + std::string(path));
}

httplib::Server::Handler Routes::wrap(Handler handler) {
    // The context is held by reference, so it must outlive every registered handler.
    return [handler = std::move(handler), &context = context_](const httplib::Request& req,
                                                               httplib::Response& res) {
        try {
            // Must run before Call is built, because Params reads req.params and req.files in its
            // constructor.
            form_body::splitHeldMultipart(const_cast<httplib::Request&>(req));
            Call call(req, res, context);
            handler(call);
        } catch (const ApiError& error) {
            fail(res, error.status(), error.what());
        } catch (const std::exception& error) {
            base::log("server: {} {} failed: {}", req.method, req.path, error.what());
            fail(res, kInternalError, "服务器异常");
        } catch (...) {
            base::log("server: {} {} failed", req.method, req.path);
            fail(res, kInternalError, "服务器异常");
        }
    };
}

void Routes::get(std::string_view path, Handler handler) {
    http_.Get(pattern(path), wrap(std::move(handler)));
}

void Routes::post(std::string_view path, Handler handler) {
    http_.Post(pattern(path), wrap(std::move(handler)));
}

void Routes::any(std::string_view path, const Handler& handler) {
    get(path, handler);
    post(path, handler);
}

}  // namespace server
