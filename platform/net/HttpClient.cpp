#include "net/HttpClient.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <mutex>
#include <vector>

#include "base/RunLoop.h"
#include "net/SendSync.h"
#include "net/TransferLoop.h"

namespace net {

namespace {

std::atomic<std::size_t> liveRequests{0};

HttpClient::SendObserver& sendObserver() {
    static HttpClient::SendObserver observer;
    return observer;
}

std::atomic<double> everyClientTimeout{0.0};

// Guards HttpClient::uploadsUnderWay().
std::mutex uploadsMutex;

void tellSent(const Request& request) {
    if (auto& observer = sendObserver()) observer(request);
}

}  // namespace

// A request is under way while its Pending lives: the transfer loop (or an
// upload's task) holds it until its completion has run.
struct HttpClient::Pending final : TransferLoop::Receiver {
    Pending() { ++liveRequests; }
    ~Pending() override { --liveRequests; }
    Pending(const Pending&) = delete;
    Pending& operator=(const Pending&) = delete;

    void transferEnded(const Response& response) override { deliver(*this, response); }

    // Main thread only: cleared there on delivery or cancel, so whatever the
    // completion holds is released on the main thread.
    Completion completion;
    // Read by an upload on the global queue.
    std::atomic<bool> cancelled{false};
    // An upload stops when either is set; this one makes it end as timed out.
    std::atomic<bool> givenUp{false};
    std::atomic<bool> stopUpload{false};
    TransferLoop::TransferId transferId = 0;
    // The followRequests() calls that follow it (main thread only).
    std::vector<std::shared_ptr<Followed>> followedBy;
};

struct HttpClient::Followed {
    int open = 0;
    std::optional<Error> lastError;
    RequestsEnded ended;
};

// The followRequests() calls whose requests are being made now, innermost last.
std::vector<std::shared_ptr<HttpClient::Followed>>& HttpClient::following() {
    static std::vector<std::shared_ptr<Followed>> list;
    return list;
}

bool HttpClient::followRequests(const std::function<void()>& send, RequestsEnded ended) {
    auto followed = std::make_shared<Followed>();
    followed->ended = std::move(ended);
    following().push_back(followed);
    send();
    std::erase(following(), followed);
    return followed->open > 0;
}

void HttpClient::requestEnded(Pending& pending, const Error* error) {
    auto followedBy = std::move(pending.followedBy);
    pending.followedBy.clear();
    for (auto& followed : followedBy) {
        if (error) followed->lastError = *error;
        if (--followed->open > 0) continue;
        if (auto ended = std::move(followed->ended)) ended(followed->lastError);
    }
}

HttpClient::HttpClient(std::string baseUrl) : baseUrl_(std::move(baseUrl)) {
    while (!baseUrl_.empty() && baseUrl_.back() == '/') baseUrl_.pop_back();
}

HttpClient::~HttpClient() {
    cancelAll();
}

namespace {

// "scheme://..." at the very start, not "a.action?next=http://...".
bool isAbsoluteUrl(std::string_view path) {
    auto colon = path.find("://");
    if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(path[0]))) {
        return false;
    }
    return std::all_of(path.begin(), path.begin() + colon,
                       [](unsigned char c) { return std::isalnum(c) || c == '+' || c == '-' || c == '.'; });
}

}  // namespace

std::string HttpClient::url(std::string_view path) const {
    std::string full;
    writeUrl(full, path, 0);
    return full;
}

void HttpClient::writeUrl(std::string& out, std::string_view path, std::size_t room) const {
    out.clear();
    if (isAbsoluteUrl(path)) {
        out.reserve(path.size() + room);
        out.append(path);
        return;
    }
    while (path.starts_with('/')) path.remove_prefix(1);
    out.reserve(baseUrl_.size() + 1 + path.size() + room);
    out.append(baseUrl_).append(1, '/').append(path);
}

void HttpClient::writeGetRequest(Request& request, std::string_view path, const Params& params) const {
    if (params.empty()) {
        writeUrl(request.url, path, 0);
        return;
    }
    // The query goes straight into the URL's room, made for the longest it
    // can take (every byte escaped), so the URL is allocated once at most.
    std::size_t room = 1;
    for (const auto& [name, value] : params.items()) room += 3 * (name.size() + value.size()) + 2;
    writeUrl(request.url, path, room);
    request.url += request.url.find('?') == std::string::npos ? '?' : '&';
    params.appendEncoded(request.url);
}

Request HttpClient::getRequest(std::string_view path, const Params& params) const {
    Request request;  // a GET unless told otherwise
    writeGetRequest(request, path, params);
    return request;
}

Request HttpClient::postRequest(std::string_view path, const Params& params) const {
    Request request;
    request.method = "POST";
    request.url = url(path);
    request.headers.emplace_back("Content-Type", kFormContentType);
    request.body = params.encoded();
    return request;
}

HttpClient::RequestId HttpClient::get(std::string_view path, const Params& params, Completion completion) {
    if (sendObserver()) return send(getRequest(path, params), std::move(completion));
    // Nothing runs between writing the request and handing it to the
    // transfer loop, which copies what it keeps: one request's room serves
    // every GET of this client.
    writeGetRequest(getScratch_, path, params);
    return start(getScratch_, std::move(completion));
}

HttpClient::RequestId HttpClient::post(std::string_view path, const Params& params, Completion completion) {
    return send(postRequest(path, params), std::move(completion));
}

std::shared_ptr<HttpClient::Pending> HttpClient::track(Completion completion, RequestId& id) {
    std::erase_if(pending_, [](const auto& entry) { return entry.second.expired(); });
    auto pending = std::make_shared<Pending>();
    pending->completion = std::move(completion);
    for (auto& followed : following()) {
        ++followed->open;
        pending->followedBy.push_back(followed);
    }
    id = nextId_++;
    pending_.emplace_back(id, pending);
    return pending;
}

void HttpClient::deliver(Pending& pending, const Response& response) {
    auto completion = std::move(pending.completion);
    pending.completion = nullptr;
    if (completion && !pending.cancelled.load()) {
        // What the answer sets going (a picture it names) is followed with it.
        auto& followed = following();
        const auto outer = followed.size();
        for (const auto& each : pending.followedBy)
            if (std::find(followed.begin(), followed.end(), each) == followed.end()) followed.push_back(each);
        const auto added = followed.size() - outer;
        completion(response);
        followed.erase(followed.begin() + std::ptrdiff_t(outer),
                       followed.begin() + std::ptrdiff_t(outer + added));
    }
    if (response.error) return requestEnded(pending, &*response.error);
    // A server error's page came where the reply should be: no reply either.
    if (response.statusCode >= 500) {
        const auto erred = Error::errorPage(response.statusCode);
        return requestEnded(pending, &erred);
    }
    requestEnded(pending, nullptr);
}

HttpClient::RequestId HttpClient::send(Request request, Completion completion) {
    tellSent(request);
    return start(request, std::move(completion));
}

HttpClient::RequestId HttpClient::start(const Request& request, Completion completion) {
    RequestId id = 0;
    auto pending = track(std::move(completion), id);
    pending->transferId = TransferLoop::shared().start(request, timeout(), pending);
    return id;
}

HttpClient::RequestId HttpClient::upload(std::string_view path, const MultipartBody& body,
                                         Completion completion) {
    RequestId id = 0;
    auto pending = track(std::move(completion), id);
    auto request = body.request(url(path));
    request.sendsOnce = true;
    tellSent(request);
    {
        std::lock_guard lock(uploadsMutex);
        auto& uploads = uploadsUnderWay();
        std::erase_if(uploads, [](const auto& upload) { return upload.expired(); });
        uploads.push_back(pending);
    }
    base::globalQueue().async([pending, request = std::move(request)]() mutable {
        // The flag shares the request's life: the task holds `pending`.
        const double forEvery = everyClientTimeout.load();
        Response response = sendSync(request, forEvery > 0 ? forEvery : kUploadTimeout,
                                     std::shared_ptr<const std::atomic<bool>>(pending, &pending->stopUpload));
        if (pending->givenUp.load()) {
            response = Response{};
            response.error = Error::withCode(kErrorTimedOut, "given up at once");
        }
        base::mainQueue().async(
            [pending = std::move(pending), response = std::move(response)] { deliver(*pending, response); });
    });
    return id;
}

void HttpClient::cancel(RequestId id) {
    auto it = std::lower_bound(pending_.begin(), pending_.end(), id,
                               [](const auto& entry, RequestId wanted) { return entry.first < wanted; });
    if (it == pending_.end() || it->first != id) return;
    // Out of the list first: dropping the completion may run code that
    // sends or cancels on this client.
    auto pending = it->second.lock();
    pending_.erase(it);
    if (pending) {
        pending->cancelled.store(true);
        pending->stopUpload.store(true);
        pending->completion = nullptr;
        if (pending->transferId) TransferLoop::shared().cancel(pending->transferId);
        // Told on a later turn: the caller may be taking its screen down.
        if (!pending->followedBy.empty())
            base::mainQueue().async([pending] { requestEnded(*pending, nullptr); });
    }
}

std::size_t HttpClient::requestsUnderWay() {
    return liveRequests.load();
}

double HttpClient::timeout() const {
    const double forEvery = everyClientTimeout.load();
    return forEvery > 0 ? forEvery : timeout_;
}

void HttpClient::setTimeoutForEveryClient(double seconds) {
    everyClientTimeout.store(seconds);
}

void HttpClient::timeOutEveryRequest() {
    TransferLoop::shared().timeOutEveryTransfer();
    std::vector<std::weak_ptr<Pending>> uploads;
    {
        std::lock_guard lock(uploadsMutex);
        uploads.swap(uploadsUnderWay());
    }
    for (auto& weak : uploads) {
        if (auto pending = weak.lock()) {
            pending->givenUp.store(true);
            pending->stopUpload.store(true);
        }
    }
}

std::vector<std::weak_ptr<HttpClient::Pending>>& HttpClient::uploadsUnderWay() {
    static std::vector<std::weak_ptr<Pending>> uploads;
    return uploads;
}

void HttpClient::setSendObserver(SendObserver observer) {
    sendObserver() = std::move(observer);
}

void HttpClient::cancelAll() {
    while (!pending_.empty()) cancel(pending_.begin()->first);
}

}  // namespace net
