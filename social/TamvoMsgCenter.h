#pragma once
// The member's forum messages, ten a page, newest first: pull down for page
// 1 again, pull up for the next page while the last was full. Unread rows are
// darker; tapping one marks it read on the server (once). The phone's back
// button, and every read the server accepts, post "updataReadInfo" so the
// user centre recounts its badges.
// A late page (an older pull's) is dropped; a failed one ends the pull.
// While a first page is on its way with no rows shown the HUD's spinner
// shows, and neither picture; once a first page has come back empty the
// grey empty picture shows, as on the other empty lists; while the first
// page could not be fetched (no answer, none in time, an error page, a
// refusal) the no-network picture with "重新加载" lies over the table
// instead (a pull asks too), and "userLogin" asks page 1 again. Nobody
// logged in is offered the login in the list's place and nothing is asked.

#include <memory>
#include <vector>

#include "kit/TableView.h"
#include "kit/ViewController.h"
#include "social/MessageListModels.h"
#include "social/SocialTapWaits.h"
#include "ui/ListPaging.h"
#include "ui/ProgressHUD.h"
#include "ui/PullRefreshDelegate.h"
#include "ui/TamvoNavgationView.h"

namespace base {
struct Notification;
}
namespace kit {
class ImageView;
}
class TamvoLoginOfferView;
class TamvoNoNetworkView;
class TamvoMessageItem;
class UITableViewPull;

class TamvoMsgCenter : public kit::ViewController,
                       public PullRefreshDelegate,
                       public kit::TableViewDataSource,
                       public kit::TableViewDelegate,
                       public NavgationDelegate {
  public:
    static constexpr const char* kTitle = "我的消息";
    static constexpr double kDoneLoadingDelay = 0.25;
    static constexpr const char* kEmptyPicture = "VYRK_iPhone_emptybg_message.png";

    ~TamvoMsgCenter() override;
    const ListPaging& paging() const { return paging_; }
    const std::vector<ForumMessageRow>& msgArr() const { return msgArr_; }
    UITableViewPull& msgTB() const { return *msgTB_; }
    kit::ImageView& backImageView() const { return *backImageView_; }
    TamvoNoNetworkView& noNetworkView() const { return *noNetworkView_; }
    TamvoLoginOfferView& loginOffer() const { return *loginOffer_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    virtual void backBtnTapped(kit::Control& sender);
    void navBackClick(kit::Button& sender) override { backBtnTapped(sender); }

    void tableViewNeedLoadNewData() override;
    void tableViewNeedLoadNextPageData() override;
    bool tableViewHasNextPage() override { return paging_.hasNextPage(); }
    void scrollViewDidScroll(kit::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(kit::ScrollView& scrollView, bool willDecelerate) override;

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

  protected:
    // The width a message's text wraps at.
    virtual double textWidth() const = 0;

  private:
    using Messages = std::vector<std::shared_ptr<TamvoMessageItem>>;
    void getMyForumMsgList(const ListPaging::Request& request);
    void pageArrived(const ListPaging::Request& request, const Messages& items);
    void pageLost(const ListPaging::Request& request);
    void endLoadingSoon();
    void askFirstPage();
    void loggedIn(const base::Notification& notification);
    void loggedOut(const base::Notification& notification);
    // Nobody logged in: the login offered in the list's place. False while a member is logged in.
    bool offerLogin();
    // The spinner while a first page with no rows shown is on its way.
    void showLoading();
    void memberLeft();
    void markRead(const std::shared_ptr<TamvoMessageItem>& item);

    ListPaging paging_{kForumMessagePageSize, kForumMessagePageSize};
    std::vector<ForumMessageRow> msgArr_;
    std::shared_ptr<UITableViewPull> msgTB_;
    std::shared_ptr<kit::ImageView> backImageView_;
    std::shared_ptr<TamvoNoNetworkView> noNetworkView_;
    std::shared_ptr<TamvoLoginOfferView> loginOffer_;
    ProgressHUD::Hold hud_;
    // A read being marked, per message.
    SocialTapWaits marking_;
};

class TamvoMsgCenter_iPhone final : public TamvoMsgCenter {
  public:
    void backBtnTapped(kit::Control& sender) override;

  protected:
    double textWidth() const override { return 282; }
};

class TamvoMsgCenter_iPad final : public TamvoMsgCenter {
  protected:
    double textWidth() const override { return 250; }
};
