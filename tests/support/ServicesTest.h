#pragma once
// Fixture of the services and ui tests: everything TamvoTest gives (manual
// clock, fresh folders, settings, user defaults), plus
// - a FakeHttpServer whose address is the shop host setting, so the shop API
//   answers under "/qelmart/api" and the forum API under "/BBS/api";
// - an empty cookie jar and a reachable network stand-in;
// - every services singleton, the HUD and the alert queue dropped before and
//   after each test;
// - a record of the notifications posted, and readers of the alerts and
//   HUD on screen.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/NotificationCenter.h"
#include "support/FakeHttpServer.h"
#include "support/TestFixture.h"
#include "ui/ProgressHUD.h"

namespace kit {
class AlertView;
}

namespace testing_support {

// An alert as a person sees it.
struct ShownAlert {
    std::string title;  // empty when it has none
    std::string message;
    // The message as its lines break in the alert's box.
    std::vector<std::string> messageLines;
    // Whether one line of the message holds the whole phrase.
    bool messageLineHolds(std::string_view phrase) const {
        for (const auto& line : messageLines)
            if (line.find(phrase) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> buttons;
    int tag = 0;
    bool hasDelegate = false;
};

class ServicesTest : public TamvoTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    FakeHttpServer& server() { return *server_; }

    // The path the server sees for an action of each API: "/qelmart/api/" + action.
    static std::string shopPath(std::string_view action);
    static std::string forumPath(std::string_view action);
    // Scripted answers: a JSON body, or a body {"ResultStatus": status}.
    void replyShop(std::string method, std::string_view action, std::string jsonBody);
    void replyShopStatus(std::string method, std::string_view action, int resultStatus);
    void replyForum(std::string method, std::string_view action, std::string jsonBody);
    void replyForumStatus(std::string method, std::string_view action, int resultStatus);
    // Requests the server received for an action.
    std::vector<RecordedRequest> shopRequests(std::string_view method, std::string_view action) const;
    std::vector<RecordedRequest> forumRequests(std::string_view method, std::string_view action) const;

    // Runs the main queue (queued HUD work, completions already delivered).
    void settle();

    // Notifications posted since the test began, in order.
    const std::vector<base::Notification>& posted() const { return posted_; }
    std::vector<std::string> postedNames() const;
    int postCount(std::string_view name) const;

    // The alert on screen (none: an empty optional) and how many wait behind it.
    std::optional<ShownAlert> visibleAlert() const;
    size_t waitingAlertCount() const;
    // Presses a button of the visible alert: its delegate hears the click,
    // then the alert closes and the next one comes up. False when none shows.
    bool pressAlertButton(int index);

    // What the HUD shows once the queued HUD work has run.
    ProgressHUD::Display hud();

    // Marks a member as logged in, as an accepted login would.
    void logIn(const std::string& userID = "1001", int bbsId = 501);

  private:
    std::unique_ptr<FakeHttpServer> server_;
    std::vector<base::Notification> posted_;
};

}  // namespace testing_support
