#include "support/FakeHttpServer.h"

#include "base/RunLoop.h"

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <stdexcept>

namespace testing_support {

namespace {

// Case-insensitive comparison; passing both ranges makes texts of different lengths unequal, so
// "cookie" matches "Cookie" but not "Cookies".
bool sameText(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// Returns -1 for a non-hex character, which decode uses to keep a '%' as it is.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Percent-decoding as a server reads a query or a form body ('+' is a space there).
std::string decode(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 &&
                   hexDigit(text[i + 2]) >= 0) {
            // Example: "%2F" gives 2*16+15 = 47, a '/', and i skips the two digits; a '%' not
            // followed by two hex digits falls through and is kept literally.
            out += static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

// Splits on '&' before decoding, so an encoded "%26" or "%3D" stays part of a name or value. Empty
// items are skipped, and an item without '=' gets an empty value: "q=a+b&&x" gives ("q","a b") and
// ("x","").
TextPairs decodePairs(std::string_view text) {
    TextPairs pairs;
    while (!text.empty()) {
        auto amp = text.find('&');
        auto item = text.substr(0, amp);
        if (!item.empty()) {
            auto eq = item.find('=');
            pairs.emplace_back(decode(item.substr(0, eq)),
                               eq == std::string_view::npos ? std::string() : decode(item.substr(eq + 1)));
        }
        text = amp == std::string_view::npos ? std::string_view() : text.substr(amp + 1);
    }
    return pairs;
}

// Splits a Cookie header on ';' and trims leading spaces; items without '=' are dropped, and
// values are kept undecoded. The first '=' splits, so "a=1; b=x=y" gives ("a","1") and
// ("b","x=y").
TextPairs parseCookies(std::string_view header) {
    TextPairs cookies;
    while (!header.empty()) {
        auto semicolon = header.find(';');
        auto item = header.substr(0, semicolon);
        while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
        if (auto eq = item.find('='); eq != std::string_view::npos) {
            cookies.emplace_back(std::string(item.substr(0, eq)), std::string(item.substr(eq + 1)));
        }
        header = semicolon == std::string_view::npos ? std::string_view() : header.substr(semicolon + 1);
    }
    return cookies;
}

// The first match wins; an absent name gives an empty string, the same as an empty value.
std::string firstValue(const TextPairs& pairs, std::string_view name) {
    for (const auto& [key, value] : pairs) {
        if (key == name) return value;
    }
    return {};
}

bool pathMatches(std::string_view pattern, std::string_view path) {
    if (pattern.ends_with('*')) return path.starts_with(pattern.substr(0, pattern.size() - 1));
    return pattern == path;
}

// The port comes out in host byte order; any other family gives -1, so its descriptor cannot match
// a request's port.
int portOf(const sockaddr_storage& address) {
    if (address.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    if (address.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    return -1;
}

void applyReply(const FakeReply& reply, httplib::Response& response) {
    // Headers go on before the content, and set_content also sets the reply's Content-Type.
    response.status = reply.status;
    for (const auto& [name, value] : reply.headers) response.set_header(name, value);
    response.set_content(reply.body, reply.contentType);
}

}  // namespace

// Header names are compared without case, as HTTP has them; the first match wins.
std::string RecordedRequest::header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (sameText(key, name)) return value;
    }
    return {};
}

std::string RecordedRequest::queryValue(std::string_view name) const {
    return firstValue(query, name);
}
std::string RecordedRequest::formValue(std::string_view name) const {
    return firstValue(form, name);
}
std::string RecordedRequest::cookie(std::string_view name) const {
    return firstValue(cookies, name);
}

// Tells a cookie sent with an empty value apart from one not sent, which cookie() cannot do.
bool RecordedRequest::hasCookie(std::string_view name) const {
    return std::any_of(cookies.begin(), cookies.end(),
                       [name](const auto& cookie) { return cookie.first == name; });
}

// Points into `parts`; the pointer is null when no part has that name.
const RecordedPart* RecordedRequest::part(std::string_view name) const {
    auto it = std::find_if(parts.begin(), parts.end(),
                           [name](const RecordedPart& part) { return part.name == name; });
    return it == parts.end() ? nullptr : &*it;
}

FakeHttpServer::FakeHttpServer(Connections connections) : server_(std::make_unique<httplib::Server>()) {
    // With a keep-alive count of 1, the server closes each connection after one request; kept
    // connections allow 100 requests with a one-second idle timeout.
    if (connections == Connections::kept) {
        server_->set_keep_alive_max_count(100);
        server_->set_keep_alive_timeout(1);
    } else {
        server_->set_keep_alive_max_count(1);
    }
    // Headers and body go out in two writes: no waiting on delayed acknowledgements.
    server_->set_tcp_nodelay(true);
    server_->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        serve(request, response, request.body, {});
    });
    // Shared by POST, PUT and DELETE. For multipart, each part's header callback starts a new
    // RecordedPart and the data callback appends to the last one, so body stays empty; otherwise
    // the raw body is collected and parts stays empty.
    auto withBody = [this](const httplib::Request& request, httplib::Response& response,
                           const httplib::ContentReader& reader) {
        std::string body;
        std::vector<RecordedPart> parts;
        if (request.is_multipart_form_data()) {
            reader(
                [&parts](const httplib::MultipartFormData& part) {
                    parts.push_back(RecordedPart{part.name, part.filename, part.content_type, {}});
                    return true;
                },
                [&parts](const char* data, std::size_t length) {
                    if (!parts.empty()) parts.back().content.append(data, length);
                    return true;
                });
        } else {
            reader([&body](const char* data, std::size_t length) {
                body.append(data, length);
                return true;
            });
        }
        serve(request, response, std::move(body), std::move(parts));
    };
    server_->Post(".*", withBody);
    server_->Put(".*", withBody);
    server_->Delete(".*", withBody);

    // Binds before the thread starts, so port_ is known as soon as the constructor returns; a
    // value of 0 or less means no port was free.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("fake HTTP server: no free port on 127.0.0.1");
    startListening();
}

void FakeHttpServer::startListening() {
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() is ignored until the accept loop runs: a server made and dropped
    // at once (a test that sends nothing) would otherwise never stop.
    while (!server_->is_running()) std::this_thread::yield();
}

FakeHttpServer::~FakeHttpServer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) {
        server_->stop();
        thread_.join();
    }
}

void FakeHttpServer::refuseConnections() {
    // Does nothing when not listening.
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    // Closes the listening socket: a connection asked for now is refused.
    // The accept loop ends once the requests it took are done.
    server_->stop();
    thread_.join();
    std::lock_guard lock(mutex_);
    // Reset after the join, so requests held once connections are accepted again wait for a
    // release once more.
    stopping_ = false;
}

void FakeHttpServer::acceptConnections() {
    // Does nothing while already listening; it rebinds the same port and throws if that port was
    // taken in the meantime.
    if (thread_.joinable()) return;
    if (!server_->bind_to_port("127.0.0.1", port_))
        throw std::runtime_error("fake HTTP server: port " + std::to_string(port_) + " taken meanwhile");
    startListening();
}

std::string FakeHttpServer::url(std::string_view basePath) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(basePath);
}

void FakeHttpServer::addRoute(Route route) {
    // Locked because serve reads routes_ on the server's threads.
    std::lock_guard lock(mutex_);
    routes_.push_back(std::move(route));
}

void FakeHttpServer::reply(std::string method, std::string path, FakeReply reply) {
    addRoute(Route{std::move(method), std::move(path), Kind::reply, std::move(reply), {}, 0});
}

void FakeHttpServer::handle(std::string method, std::string path, Handler handler) {
    addRoute(Route{std::move(method), std::move(path), Kind::handler, {}, std::move(handler), 0});
}

void FakeHttpServer::dropConnection(std::string method, std::string path) {
    addRoute(Route{std::move(method), std::move(path), Kind::drop, {}, {}, 0});
}

void FakeHttpServer::hold(std::string method, std::string path, FakeReply reply) {
    addRoute(Route{std::move(method), std::move(path), Kind::hold, std::move(reply), {}, 0});
}

void FakeHttpServer::release() {
    {
        std::lock_guard lock(mutex_);
        // A counter rather than a flag: each held request compares it with the value it saw when
        // it began waiting. One release() answers every request held at that moment, and a request
        // arriving later waits for the next release.
        ++releases_;
    }
    changed_.notify_all();
}

void FakeHttpServer::delay(std::string method, std::string path, double seconds, FakeReply reply) {
    addRoute(Route{std::move(method), std::move(path), Kind::delay, std::move(reply), {}, seconds});
}

std::optional<FakeHttpServer::Route> FakeHttpServer::routeFor(const std::string& method,
                                                              const std::string& path) const {
    // Searches from the newest route, so a later route for the same method and path wins. It
    // returns a copy, which the handler case can still use after unlocking.
    for (auto it = routes_.rbegin(); it != routes_.rend(); ++it) {
        if (it->method == method && pathMatches(it->path, path)) return *it;
    }
    return std::nullopt;
}

void FakeHttpServer::serve(const httplib::Request& request, httplib::Response& response, std::string body,
                           std::vector<RecordedPart> parts) {
    RecordedRequest record;
    record.method = request.method;
    record.path = request.path;
    record.target = request.target;
    // The query is taken from the raw target after '?', because the decoded path carries none.
    if (auto question = request.target.find('?'); question != std::string::npos) {
        record.query = decodePairs(std::string_view(request.target).substr(question + 1));
    }
    for (const auto& [name, value] : request.headers) {
        record.headers.emplace_back(name, value);
        // Every Cookie header is parsed, and their cookies are appended in order.
        if (sameText(name, "Cookie")) {
            auto cookies = parseCookies(value);
            record.cookies.insert(record.cookies.end(), cookies.begin(), cookies.end());
        }
    }
    // A prefix test, so "application/x-www-form-urlencoded; charset=utf-8" also gets its form
    // fields decoded.
    if (std::string_view(record.header("Content-Type")).starts_with("application/x-www-form-urlencoded")) {
        record.form = decodePairs(body);
    }
    record.body = std::move(body);
    record.parts = std::move(parts);

    std::unique_lock lock(mutex_);
    // The request is logged and waiters are woken before routing, so it counts as arrived even if
    // it is then held, delayed or dropped.
    log_.push_back(record);
    changed_.notify_all();
    auto route = routeFor(record.method, record.path);
    if (!route) {
        applyReply(FakeReply::text("no route for " + record.method + " " + record.path, 404), response);
        return;
    }
    switch (route->kind) {
        case Kind::reply:
            applyReply(route->reply, response);
            return;
        case Kind::handler: {
            // Unlocked so the handler can call back into the server, for example requests(),
            // without deadlock, and other requests can be logged meanwhile.
            lock.unlock();
            applyReply(route->handler(record), response);
            return;
        }
        case Kind::drop:
            drop(request);
            return;
        case Kind::hold: {
            auto seen = releases_;
            // The wait gives up the mutex; only a later release() or the server stopping ends it,
            // and stopping drops the connection instead of answering.
            changed_.wait(lock, [&] { return stopping_ || releases_ != seen; });
            if (stopping_) {
                drop(request);
            } else {
                applyReply(route->reply, response);
            }
            return;
        }
        case Kind::delay: {
            // Waits in real time; a stop during the delay ends the wait early and drops the
            // connection.
            bool stopped = changed_.wait_for(lock, std::chrono::duration<double>(route->delaySeconds),
                                             [&] { return stopping_; });
            if (stopped) {
                drop(request);
            } else {
                applyReply(route->reply, response);
            }
            return;
        }
    }
}

void FakeHttpServer::drop(const httplib::Request& request) {
    // The request does not carry its socket: find the one with this
    // connection's two ports among the process's descriptors and shut it, so
    // the client reads the end of the stream and no reply.
    std::error_code error;
    // Reads this process's descriptors under /proc (Linux). The error_code form means a failure to
    // open the directory yields no entries instead of throwing.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        int fd = -1;
        try {
            fd = std::stoi(entry.path().filename().string());
        } catch (const std::exception&) {
            continue;
        }
        sockaddr_storage local{}, peer{};
        socklen_t localLength = sizeof local, peerLength = sizeof peer;
        // Descriptors that are not sockets fail getsockname or getpeername and are skipped.
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLength) != 0) continue;
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0) continue;
        if (portOf(local) == request.local_port && portOf(peer) == request.remote_port) {
            // Only the first descriptor matching both ports is shut; if none matches, nothing
            // happens.
            shutdown(fd, SHUT_RDWR);
            return;
        }
    }
}

std::vector<RecordedRequest> FakeHttpServer::requests() const {
    std::lock_guard lock(mutex_);
    // A copy taken under the lock, so the caller can read it while requests keep arriving.
    return log_;
}

std::vector<RecordedRequest> FakeHttpServer::requests(std::string_view method, std::string_view path) const {
    std::lock_guard lock(mutex_);
    std::vector<RecordedRequest> matching;
    for (const auto& request : log_) {
        // Here the argument is the pattern, so a trailing '*' selects by prefix.
        if (request.method == method && pathMatches(path, request.path)) matching.push_back(request);
    }
    return matching;
}

std::optional<RecordedRequest> FakeHttpServer::lastRequest() const {
    std::lock_guard lock(mutex_);
    if (log_.empty()) return std::nullopt;
    return log_.back();
}

std::size_t FakeHttpServer::requestCount() const {
    std::lock_guard lock(mutex_);
    return log_.size();
}

bool FakeHttpServer::waitForRequests(std::size_t count, double realTimeLimit) const {
    // Counts the whole log since the start or the last clearLog(), not only requests made since
    // the call.
    return waitUntilLogged([&] { return log_.size() >= count; }, realTimeLimit);
}

bool FakeHttpServer::waitForRequests(std::string_view method, std::string_view path, std::size_t count,
                                     double realTimeLimit) const {
    return waitUntilLogged(
        [&] {
            return std::size_t(std::count_if(log_.begin(), log_.end(), [&](const RecordedRequest& request) {
                       return request.method == method && pathMatches(path, request.path);
                   })) >= count;
        },
        realTimeLimit);
}

bool FakeHttpServer::waitUntilLogged(const std::function<bool()>& logged, double realTimeLimit) const {
    // Off the main thread, a plain condition wait is enough, since serve notifies changed_ on
    // every log entry.
    if (!base::isMainThread()) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::duration<double>(realTimeLimit), logged);
    }
    const double deadline = base::RealClock().now() + realTimeLimit;
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            // The predicate is checked under the lock, because the server's threads append to
            // log_.
            if (logged()) return true;
        }
        const double left = deadline - base::RealClock().now();
        if (left <= 0) return false;
        // Short slices: the request is recorded on the server's thread, which no descriptor here tells of.
        base::RunLoop::main().pollSources(std::min(left, 0.002));
    }
}

void FakeHttpServer::clearLog() {
    // Routes stay in place; later waits count from zero.
    std::lock_guard lock(mutex_);
    log_.clear();
}

}  // namespace testing_support
