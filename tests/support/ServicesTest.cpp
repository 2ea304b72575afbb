/*
 * Prepares and clears the services fixture around TamvoTest. Shared singletons, the HUD, the alert
 * queue, the keyboard and the cookie jar are dropped both before and after each test. The phone
 * idiom is configured, a fresh FakeHttpServer becomes the shop host, the network probe always
 * reports WiFi, and every posted notification is recorded. The reply and request helpers build
 * their paths the same way, so a scripted reply and the later lookup of its requests always agree.
 * The alert and HUD readers drain the main queue first, so queued work shows before anything is
 * read.
 */
#include "support/ServicesTest.h"

#include "base/RunLoop.h"
#include "base/Settings.h"
#include "kit/AlertView.h"
#include "kit/Keyboard.h"
#include "kit/Label.h"
#include "kit/Screen.h"
#include "net/CookieJar.h"
#include "net/Reachability.h"
#include "services/TamvoLoginManager.h"
#include "services/TamvoNetManager.h"
#include "services/TamvoSingletonRegistry.h"

namespace testing_support {

namespace {

// Runs on both sides of a test: before, so state one test left in these shared objects cannot
// reach the next; after, so nothing outlives the test's server.
void dropSharedState() {
    TamvoSingletonRegistry::resetAll();
    ProgressHUD::resetForTesting();
    kit::AlertView::resetQueue();
    kit::Keyboard::shared().reset();
    net::CookieJar::shared().clear();
}

// statusBody(2) gives {"ResultStatus":2}, with the status written as a bare number.
std::string statusBody(int resultStatus) {
    return "{\"ResultStatus\":" + std::to_string(resultStatus) + "}";
}

}  // namespace

void ServicesTest::SetUp() {
    TamvoTest::SetUp();
    dropSharedState();
    kit::Screen::main().configure(kit::Idiom::Phone);
    server_ = std::make_unique<FakeHttpServer>();
    // Pointing the shop host at the fake server's url sends the code's API calls to it.
    base::Settings::shared().setFlags({{base::setting::kShopHost, server_->url()}});
    TamvoNetManager::setReachabilityFactory(
        [] { return net::Reachability::withProbe([] { return net::NetworkStatus::reachableViaWiFi; }); });
    // The spy appends in post order, which postedNames and postCount then read.
    base::NotificationCenter::defaultCenter().setSpy(
        [this](const base::Notification& notification) { posted_.push_back(notification); });
}

void ServicesTest::TearDown() {
    // The spy captures this, so it is removed before anything else is torn down.
    base::NotificationCenter::defaultCenter().setSpy(nullptr);
    dropSharedState();
    TamvoNetManager::setReachabilityFactory(nullptr);
    server_.reset();
    TamvoTest::TearDown();
}

// shopPath("order!save.action") gives the shop API prefix, a slash, then the action unchanged.
std::string ServicesTest::shopPath(std::string_view action) {
    return std::string(TamvoNetManager::kShopApiPath) + "/" + std::string(action);
}

std::string ServicesTest::forumPath(std::string_view action) {
    return std::string(TamvoNetManager::kForumApiPath) + "/" + std::string(action);
}

void ServicesTest::replyShop(std::string method, std::string_view action, std::string jsonBody) {
    server_->reply(std::move(method), shopPath(action), FakeReply::json(std::move(jsonBody)));
}

void ServicesTest::replyShopStatus(std::string method, std::string_view action, int resultStatus) {
    replyShop(std::move(method), action, statusBody(resultStatus));
}

void ServicesTest::replyForum(std::string method, std::string_view action, std::string jsonBody) {
    server_->reply(std::move(method), forumPath(action), FakeReply::json(std::move(jsonBody)));
}

void ServicesTest::replyForumStatus(std::string method, std::string_view action, int resultStatus) {
    replyForum(std::move(method), action, statusBody(resultStatus));
}

std::vector<RecordedRequest> ServicesTest::shopRequests(std::string_view method,
                                                        std::string_view action) const {
    return server_->requests(method, shopPath(action));
}

std::vector<RecordedRequest> ServicesTest::forumRequests(std::string_view method,
                                                         std::string_view action) const {
    return server_->requests(method, forumPath(action));
}

void ServicesTest::settle() {
    base::RunLoop::main().drainMainQueue();
}

std::vector<std::string> ServicesTest::postedNames() const {
    std::vector<std::string> names;
    for (const auto& notification : posted_) names.push_back(notification.name);
    return names;
}

int ServicesTest::postCount(std::string_view name) const {
    int count = 0;
    // Each comparison adds 1 on a match and 0 otherwise.
    for (const auto& notification : posted_) count += notification.name == name;
    return count;
}

std::optional<ShownAlert> ServicesTest::visibleAlert() const {
    auto alert = kit::AlertView::visibleAlert();
    if (!alert) return std::nullopt;
    ShownAlert shown;
    // A missing title or message becomes an empty string.
    shown.title = alert->title().value_or("");
    shown.message = alert->message().value_or("");
    // Laying out first makes the label's lines break as they do in the alert's box.
    alert->layoutIfNeeded();
    for (const auto& view : alert->subviews())
        if (auto* label = dynamic_cast<const kit::Label*>(view.get());
            label && label->text() == shown.message)
            shown.messageLines = label->layout().lineTexts();
    for (int i = 0; i < alert->numberOfButtons(); ++i) shown.buttons.push_back(alert->buttonTitleAtIndex(i));
    shown.tag = alert->tag();
    shown.hasDelegate = alert->delegate() != nullptr;
    return shown;
}

size_t ServicesTest::waitingAlertCount() const {
    return kit::AlertView::waitingCount();
}

bool ServicesTest::pressAlertButton(int index) {
    auto alert = kit::AlertView::visibleAlert();
    if (!alert) return false;
    // The delegate hears the click before the alert is dismissed, without animation, as a real
    // tap; settling afterwards brings up the next queued alert.
    if (auto delegate = alert->delegate()) delegate->clickedButtonAtIndex(*alert, index);
    alert->dismissWithClickedButtonIndex(index, false);
    settle();
    return true;
}

ProgressHUD::Display ServicesTest::hud() {
    // Queued HUD work runs first, so the display reflects what was last asked of the HUD.
    settle();
    return ProgressHUD::sharedView()->display();
}

void ServicesTest::logIn(const std::string& userID, int bbsId) {
    // Only the login manager's fields are set; no request goes out and no cookie is stored.
    auto login = TamvoLoginManager::shareManager();
    login->setUserID(userID);
    login->setBbsId(bbsId);
    login->setIsLogin(true);
}

}  // namespace testing_support
