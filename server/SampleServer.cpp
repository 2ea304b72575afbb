#include "server/SampleServer.h"

#include <httplib.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>

#include "base/Log.h"
#include "server/core/Api.h"
#include "server/core/Database.h"
#include "server/core/FormBody.h"
#include "server/core/GatedHttpServer.h"
#include "server/core/Pictures.h"
#include "server/core/ServerContext.h"
#include "server/core/Sessions.h"
#include "server/core/Settings.h"
#include "server/modules/AddressModule.h"
#include "server/modules/CartModule.h"
#include "server/modules/CatalogueModule.h"
#include "server/modules/ForumModule.h"
#include "server/modules/FriendModule.h"
#include "server/modules/MemberModule.h"
#include "server/modules/MessageModule.h"
#include "server/modules/OrderModule.h"
#include "server/modules/ServiceModule.h"

#ifndef TAMVO_SERVER_SEED_DIR
#define TAMVO_SERVER_SEED_DIR "server/seed"
#endif

namespace server {

namespace {

constexpr std::size_t kMaxRequestBody = 16 * 1024 * 1024;
// Connections the kernel queues before they are accepted: many clients
// connecting at once are not dropped (and retried a second later).
constexpr int kAcceptBacklog = 1024;

// Raised whenever the sample data changes, so that a data folder seeded by an
// older server is seeded afresh instead of lacking the new samples.
constexpr int kSeedVersion = 2;

bool holdsCurrentSeed(const std::filesystem::path& file) {
    Database existing(file);
    auto row = existing.queryOne("PRAGMA user_version");
    return row && row->integer("user_version") == kSeedVersion;
}

void removeSampleData(const std::filesystem::path& dataDir) {
    for (const char* name : {"shop.sqlite", "shop.sqlite-wal", "shop.sqlite-shm", "pictures", "uploads"})
        std::filesystem::remove_all(dataDir / name);
}

// Every module, in the order their tables and seed data are made.
std::vector<std::unique_ptr<Module>> makeModules() {
    std::vector<std::unique_ptr<Module>> modules;
    modules.push_back(std::make_unique<MemberModule>());
    modules.push_back(std::make_unique<CatalogueModule>());
    modules.push_back(std::make_unique<AddressModule>());
    modules.push_back(std::make_unique<CartModule>());
    modules.push_back(std::make_unique<ServiceModule>());
    modules.push_back(std::make_unique<OrderModule>());
    modules.push_back(std::make_unique<FriendModule>());
    modules.push_back(std::make_unique<MessageModule>());
    modules.push_back(std::make_unique<ForumModule>());
    return modules;
}

}  // namespace

SampleServer::SampleServer()
    : settings_(std::make_unique<Settings>()), sessions_(std::make_unique<Sessions>()) {}

SampleServer::~SampleServer() {
    stop();
}

void SampleServer::setSetting(const std::string& key, const std::string& value) {
    settings_->set(key, value);
}

std::string SampleServer::baseUrl() const {
    return "http://" + host_ + ":" + std::to_string(port_);
}

Database& SampleServer::database() {
    return *db_;
}

ServerContext& SampleServer::context() {
    return *context_;
}

void SampleServer::prepareDatabase(const std::filesystem::path& dataDir, bool reseed) {
    // A restart: the modules watch the database they were made with, so they go first.
    modules_.clear();
    pictures_.reset();
    db_.reset();
    std::filesystem::create_directories(dataDir);
    auto file = dataDir / "shop.sqlite";
    if (reseed) removeSampleData(dataDir);
    if (!reseed && std::filesystem::exists(file) && !holdsCurrentSeed(file)) {
        base::log("sample data in {} is from an older seed: seeding afresh", dataDir.string());
        removeSampleData(dataDir);
    }
    bool fresh = !std::filesystem::exists(file);
    // A restart: the modules of the last start listen to its database, so they go first.
    modules_.clear();
    db_ = std::make_unique<Database>(file);
    pictures_ = std::make_unique<Pictures>(dataDir);
    modules_ = makeModules();
    for (auto& module : modules_) module->createTables(*db_);
    if (fresh) {
        SeedContext seed{*pictures_, TAMVO_SERVER_SEED_DIR};
        db_->transaction([&] {
            for (auto& module : modules_) module->seed(*db_, seed);
            db_->execScript(fmt::format("PRAGMA user_version = {}", kSeedVersion).c_str());
        });
    }
}

namespace {

// One thread takes a request from before its routing to its reply.
bool& carryingOutAHeldRequest() {
    thread_local bool held = false;
    return held;
}
// The request this thread took is closed unanswered before it is carried out.
bool& closedBeforeCarryingOut() {
    thread_local bool closed = false;
    return closed;
}
std::optional<std::int64_t>& memberWhenTaken() {
    thread_local std::optional<std::int64_t> member;
    return member;
}

}  // namespace

void SampleServer::installCommonHandlers(const std::filesystem::path& dataDir) {
    http_->set_payload_max_length(kMaxRequestBody);
    // Uploaded and drawn pictures, under the shop's image base and the host root.
    for (const char* folder : {"uploads", "pictures"}) {
        http_->set_mount_point(std::string("/qelmart/") + folder, dataDir / folder);
        http_->set_mount_point(std::string("/") + folder, dataDir / folder);
    }
    // The library reads the request body after this; it runs on a request of its own.
    http_->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
        const bool api = req.path.starts_with(kShopApi) || req.path.starts_with(kForumApi);
        if (api && fateAt(req.path) == AnswerFate::closedUnanswered) {
            closedBeforeCarryingOut() = true;
            GatedHttpServer::closeWithoutAnswer();
            return httplib::Server::HandlerResponse::Handled;
        }
        memberWhenTaken() = memberOf(req);
        if (api) carryingOutAHeldRequest() = hold_.waitIfHolding(req.path);
        form_body::holdMultipart(const_cast<httplib::Request&>(req));
        return httplib::Server::HandlerResponse::Unhandled;
    });
    http_->set_logger([this](const httplib::Request& req, const httplib::Response& res) {
        // The path only: query strings may hold passwords or codes.
        base::log("{} {} {}", req.method, req.path, res.status);
    });
    // Runs for every reply, errors included, once its status is final and
    // before any of it is sent: a client holding the reply finds it reported.
    http_->set_post_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        // Never carried out: nothing to report.
        if (std::exchange(closedBeforeCarryingOut(), false)) return;
        reportAnswered(req, res);
        if (std::exchange(carryingOutAHeldRequest(), false)) hold_.carriedOut();
        if (req.path.starts_with(kShopApi) || req.path.starts_with(kForumApi)) endAsFated(req.path, res);
    });
    http_->set_error_handler([](const httplib::Request&, httplib::Response& res) {
        Json reply = {{"ResultStatus", res.status}, {"message", res.status == 404 ? "未找到" : "请求错误"}};
        res.set_content(reply.dump(), "application/json; charset=utf-8");
    });
    http_->set_exception_handler([](const httplib::Request& req, httplib::Response& res, std::exception_ptr) {
        base::log("server: {} {} failed", req.method, req.path);
        fail(res, kInternalError, "服务器异常");
    });
}

void SampleServer::setAnswerFate(AnswerFate fate, std::string onlyAt) {
    std::lock_guard lock(fateMutex_);
    fate_ = fate;
    fateOnlyAt_ = std::move(onlyAt);
}

AnswerFate SampleServer::fateAt(const std::string& path) const {
    std::lock_guard lock(fateMutex_);
    return path.find(fateOnlyAt_) == std::string::npos ? AnswerFate::answered : fate_;
}

void SampleServer::endAsFated(const std::string& path, httplib::Response& res) const {
    switch (fateAt(path)) {
        case AnswerFate::answered:
        case AnswerFate::closedUnanswered:
            return;
        case AnswerFate::carriedOutUnanswered:
            GatedHttpServer::closeWithoutAnswer();
            return;
        case AnswerFate::carriedOutGatewayPage: {
            static const std::string page = "<html><body><h1>504 Gateway Time-out</h1></body></html>";
            res.status = 504;
            res.set_content(page, "text/html");
            // The library counted the server's own answer already.
            res.headers.erase("Content-Length");
            res.set_header("Content-Length", std::to_string(page.size()));
            return;
        }
    }
}

void SampleServer::endAllSessions() {
    sessions_->closeEverything();
}

void SampleServer::setRequestObserver(RequestObserver observer) {
    auto held = observer ? std::make_shared<const RequestObserver>(std::move(observer)) : nullptr;
    std::lock_guard lock(observerMutex_);
    observer_ = std::move(held);
}

void SampleServer::reportAnswered(const httplib::Request& req, const httplib::Response& res) {
    auto taken = std::exchange(memberWhenTaken(), std::nullopt);
    std::shared_ptr<const RequestObserver> observer;
    {
        std::lock_guard lock(observerMutex_);
        observer = observer_;
    }
    if (!observer) return;
    RequestRecord record;
    record.method = req.method;
    record.path = req.path;
    if (auto mark = req.target.find('?'); mark != std::string::npos)
        record.query = req.target.substr(mark + 1);
    record.body = req.body;
    record.status = res.status;
    // The API answers HTTP 200 and says in the body how the call went.
    if (res.get_header_value("Content-Type").starts_with("application/json")) {
        auto reply = Json::parse(res.body, nullptr, false);
        if (reply.is_object() && reply.contains("ResultStatus") && reply["ResultStatus"].is_number_integer())
            record.status = reply["ResultStatus"].get<int>();
    }
    record.memberId = memberOf(req);
    record.memberWhenTaken = taken;
    (*observer)(record);
}

std::optional<std::int64_t> SampleServer::memberOf(const httplib::Request& req) const {
    auto token = Sessions::tokenFromCookieHeader(req.get_header_value("Cookie"));
    if (token.empty()) return std::nullopt;
    return sessions_->memberFor(token);
}

int SampleServer::start(int port, const std::filesystem::path& dataDir, bool reseed,
                        const std::string& host) {
    if (http_) throw std::logic_error("server already started");
    prepareDatabase(dataDir, reseed);
    context_ = std::make_unique<ServerContext>(ServerContext{*db_, *sessions_, *pictures_, *settings_, {}});
    http_ = std::make_unique<GatedHttpServer>(limits_);
    installCommonHandlers(dataDir);
    for (auto& module : modules_) module->registerRoutes(*http_, *context_);

    host_ = host;
    if (port == 0) {
        port_ = http_->bind_to_any_port(host);
    } else {
        port_ = http_->bind_to_port(host, port) ? port : -1;
    }
    if (port_ <= 0) {
        http_.reset();
        throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port));
    }
    http_->raiseBacklog(kAcceptBacklog);
    context_->baseUrl = baseUrl();
    auto ended = std::make_shared<std::atomic<bool>>(false);
    thread_ = std::thread([http = http_.get(), ended] {
        http->acceptUntilStopped();
        *ended = true;
    });
    // Connections are answered from here on.
    while (!http_->accepting() && !*ended) std::this_thread::yield();
    return port_;
}

void SampleServer::stop() {
    if (!http_) return;
    // A held request ends with the server, carried out as it would have been.
    hold_.release();
    http_->stopAccepting();
    if (thread_.joinable()) thread_.join();
    http_->closeConnections();
    http_.reset();
}

}  // namespace server
