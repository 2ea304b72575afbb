#pragma once
// The member's collected threads (TamvoCollectListVC_iPhone,
// TamvoCollectListVC_iPad, pushed by the forum user centre while a member is
// logged in), ten a page in a pull table (collList.action): the first load
// asks page 1, a pull-up the next while the last page was full, a pull-down
// page 1 again. Only an accepted answer changes the rows; every load ends
// the pull views' loading, also a refused or lost one. While page 1 is on
// its way the HUD's spinner shows (over the rows too when it is asked
// again) and nothing that reads as an answer;
// once a first page came back empty an empty view shows instead of the
// table; while the first page could not be fetched (no answer, none in
// time, an error page, or one refused) the no-network picture with
// "重新加载" lies over the table instead, and a pull asks too. Nobody
// logged in is offered the login in the list's place. "userLogin" asks
// page 1 again. A tapped row opens its thread (the idiom decides how).

#include <memory>

#include "forum/ForumMemberList.h"
#include "kit/TableView.h"
#include "kit/ViewController.h"
#include "ui/ProgressHUD.h"
#include "ui/PullRefreshDelegate.h"
#include "ui/TamvoNavgationView.h"

namespace base {
struct Notification;
}
class ForumNoNetworkView;
class TamvoLoginOfferView;
class UITableViewPull;
class TamvoCollectCell_iPhone;

class TamvoCollectListVC : public kit::ViewController,
                           public kit::TableViewDataSource,
                           public kit::TableViewDelegate,
                           public PullRefreshDelegate,
                           public NavgationDelegate {
  public:
    static constexpr const char* kTitle = "我的收藏";
    static constexpr const char* kEmptyText = "还没有收藏的帖子";
    static constexpr const char* kEmptyPicture = "VYRK_iPhone_emptybg_collect.png";
    static constexpr double kRowHeight = 80;
    static constexpr double kDoneLoadingDelay = 0.25;

    ~TamvoCollectListVC() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void getMineCollectList();
    void backBtnTapped();
    void navBackClick(kit::Button& sender) override { backBtnTapped(); }
    void shouldShowCollectList(bool show);

    const std::vector<nlohmann::json>& collectList() const { return list_.rows(); }
    const ForumMemberList& list() const { return list_; }
    UITableViewPull& collectTB() const { return *collectTB_; }
    kit::View& emptyView() const { return *emptyView_; }
    ForumNoNetworkView& noNetworkView() const { return *noNetworkView_; }
    TamvoLoginOfferView& loginOffer() const { return *loginOffer_; }

    // PullRefreshDelegate
    void tableViewNeedLoadNewData() override;
    void tableViewNeedLoadNextPageData() override;
    bool tableViewHasNextPage() override { return list_.paging().hasNextPage(); }
    // kit::TableViewDataSource
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    // kit::TableViewDelegate
    double heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override { return kRowHeight; }
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void scrollViewDidScroll(kit::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(kit::ScrollView& scrollView, bool willDecelerate) override;

  protected:
    virtual double addTopBar(kit::View& root) = 0;
    virtual const char* backgroundPicture() const = 0;
    virtual std::shared_ptr<TamvoCollectCell_iPhone> makeCell() const = 0;
    virtual void openThread(const nlohmann::json& row) = 0;

  private:
    void collectChanged(const base::Notification& notification);
    void loggedIn(const base::Notification& notification);
    void loggedOut(const base::Notification& notification);
    // Nobody logged in: the login offered, nothing asked. False while a member is logged in.
    bool offerLogin();
    // The spinner while page 1 is on its way.
    void showLoading();
    void memberLeft();
    // The first page could not be fetched (true) or came (false).
    void showUnreached(bool unreached);
    void request(const ForumMemberList::Request& request);
    void answered(const ForumMemberList::Request& request, const nlohmann::json* reply);
    void lost(const ForumMemberList::Request& request);
    void endLoadingSoon();

    ForumMemberList list_;
    // The page of the last request (the one a later request has not overtaken).
    int loadingPage_ = 0;
    std::shared_ptr<UITableViewPull> collectTB_;
    std::shared_ptr<kit::View> emptyView_;
    std::shared_ptr<ForumNoNetworkView> noNetworkView_;
    std::shared_ptr<TamvoLoginOfferView> loginOffer_;
    ProgressHUD::Hold hud_;
};
