#pragma once
// The forum user centre: the account row and four rows (my messages, my
// collections, my posts, my friends) with unread badges on messages and
// friends. Logged out, row 0 posts "pushToLogin" and the others ask first
// ("您尚未登录，是否现在登录？"), and the row opens once that login is in.
// Observes "userLogin" and "updataPersonInfo"
// (refresh the account row and the counts), "userlogout" and "userLogout"
// (the logged-out form; the screens opened from it close), "updataReadInfo"
// (the counts). While the counts are on their way the HUD's spinner shows
// over the centre, and nothing of an earlier failure. Counts that could not
// reach the server (no answer, none in time, an error page) are cleared and
// said, in the HUD's words and under the rows (the no-network view; the
// rows still open), never left to read as nothing unread; 重新加载 or a
// renewed login asks again, and so does the server answering any request.
// The account row shows of the member only what loaded: the login's
// picture, and her name, region and signature once her profile came; a
// profile that could not load is said on the row by the small no-network
// mark, whose 重新加载 asks again, as the centre showing again does.
// The phone pane lies right of the forum in its side menu;
// the tablet pane is the root of the left pane's second stack.

#include <memory>
#include <optional>

#include "kit/AlertView.h"
#include "kit/TableView.h"
#include "kit/ViewController.h"
#include "social/UserCentreModel.h"
#include "ui/ProgressHUD.h"
#include "ui/TamvoNoNetworkView.h"

namespace base {
struct Notification;
}
namespace net {
struct Error;
}

class TamvoNoNetworkMark;

class TamvoForumUserCentre : public kit::ViewController,
                             public kit::TableViewDataSource,
                             public kit::TableViewDelegate,
                             public kit::AlertViewDelegate {
  public:
    static constexpr double kAccountRowHeight = 106;
    static constexpr double kRowHeight = 59;
    static constexpr int kLoginAlertTag = 21;
    static constexpr const char* kLoginQuestion = "您尚未登录，是否现在登录？";

    ~TamvoForumUserCentre() override;
    const UnreadCounts& counts() const { return counts_; }
    kit::TableView& optionTB() const { return *optionTB_; }
    // Under the rows while the counts could not be reached; null otherwise.
    TamvoNoNetworkView* noNetworkView() const { return unreached_.view(); }
    // On the account row while her profile could not load; null otherwise.
    TamvoNoNetworkMark* profileMark() const;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void loadDataNum();
    void updateUserInfoCell(const base::Notification& notification);
    void recvLoginMsg(const base::Notification& notification);
    void recvLogoutMsg(const base::Notification& notification);
    void updateUserInfoRead(const base::Notification& notification);

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void clickedButtonAtIndex(kit::AlertView& alertView, int buttonIndex) override;

  protected:
    // The table's frame in the pane, and what else the pane shows.
    virtual gfx::Rect tableFrame() = 0;
    virtual void addPaneViews() {}
    virtual const char* screenOfRow(int row) const = 0;
    // Shows a screen a row opened.
    virtual void pushScreen(const std::shared_ptr<kit::ViewController>& screen) = 0;
    // Closes what was opened from here after a logout.
    virtual void closeOpenedScreens() = 0;
    // The tablet deselects before anything else, the phone after opening.
    virtual bool deselectsFirst() const = 0;

  private:
    void initNotifi();
    std::shared_ptr<kit::TableViewCell> accountCell(kit::TableView& tableView);
    void countsArrived(std::uint64_t ticket, const nlohmann::json& reply);
    // Shows the screen of a member's row (rows 1 to 4).
    void openRow(int row);
    void countsFailed(std::uint64_t ticket, const net::Error* error);
    void showUnreached(bool unreached);

    UnreadCounts counts_;
    // The row a logged-out person chose and agreed to log in for.
    std::optional<int> rowAfterLogin_;
    std::uint64_t latestTicket_ = 0;
    ProgressHUD::Hold hud_;
    // At rest the footer is an empty view: no separators under the last row.
    TamvoTableNoNetwork unreached_{TamvoTableNoNetwork::Place::footer, std::make_shared<kit::View>()};
    std::shared_ptr<kit::TableView> optionTB_;
    std::shared_ptr<TamvoNoNetworkMark> profileMark_;
};
