#pragma once
// What both "my posts and my replies" screens share (TamvoPostVC_iPhone,
// TamvoPostVC_iPad, pushed by the forum user centre while a member is
// logged in): two tab buttons over one pull table, fed by the source of the
// tab shown (PostTBSrc or ReplyTBSrc); each list keeps its rows across tab
// switches and is asked again on appearing only while it is empty. A tapped
// row opens its thread (the idiom decides how). While the shown list's first
// page is on its way the HUD's spinner shows, over the rows too when it is
// asked again (a pull-down, a thread or reply saved); a shown list whose first page
// could not be fetched (no answer, none in time, an error page, a refusal)
// shows the no-network picture with "重新加载" over the table (a pull still
// asks too); "userLogin" asks both lists again. Nobody logged in is offered
// the login in the lists' place and nothing is asked.

#include <memory>
#include <optional>

#include "forum/TamvoFrmPostTBSrc.h"
#include "kit/ViewController.h"
#include "ui/ProgressHUD.h"
#include "ui/TamvoNavgationView.h"

namespace base {
struct Notification;
}
namespace kit {
class Button;
}
class ForumNoNetworkView;
class TamvoLoginOfferView;
class UITableViewPull;

class TamvoPostVC : public kit::ViewController, public FrmPostTapDelegate, public NavgationDelegate {
  public:
    static constexpr const char* kTitle = "我的帖子";
    static constexpr const char* kPostsTab = "我的帖子";
    static constexpr const char* kRepliesTab = "我的回复";
    static constexpr double kTabHeight = 34;
    static constexpr double kTabMargin = 10;

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    void viewWillAppear(bool animated) override;

    void myPostBtnTapped();
    void myReplyBtnTapped();
    void backBtnTapped();
    void navBackClick(kit::Button& sender) override { backBtnTapped(); }
    void setPostTBSource(const std::shared_ptr<TamvoFrmPostTBSrc>& source);
    void loadInitData();
    void sourceReachChanged() override;

    int postType() const { return postType_; }
    const std::shared_ptr<PostTBSrc>& postSource() const { return postSource_; }
    const std::shared_ptr<ReplyTBSrc>& replySource() const { return replySource_; }
    UITableViewPull& myPostTB() const { return *myPostTB_; }
    kit::Button& myPostBtn() const { return *myPostBtn_; }
    kit::Button& myReplyBtn() const { return *myReplyBtn_; }
    ForumNoNetworkView& noNetworkView() const { return *noNetworkView_; }
    TamvoLoginOfferView& loginOffer() const { return *loginOffer_; }

  protected:
    // The idiom's top bar; returns the height it takes from the top.
    virtual double addTopBar(kit::View& root) = 0;
    virtual const char* backgroundPicture() const = 0;

  private:
    std::shared_ptr<kit::Button> makeTab(const char* title, const gfx::Rect& frame,
                                         void (TamvoPostVC::*action)());
    void layoutTabs();
    void threadPosted(const base::Notification& notification);
    void replyPosted(const base::Notification& notification);
    void loggedIn(const base::Notification& notification);
    void loggedOut(const base::Notification& notification);
    // Nobody logged in: the login offered in the lists' place. False while a member is logged in.
    bool offerLogin();
    void memberLeft();
    // Page 1 again of each list that could not be fetched.
    void reloadUnreached();
    std::shared_ptr<TamvoFrmPostTBSrc> shownSource() const;

    double tabsTop_ = 0;
    int postType_ = 0;
    std::shared_ptr<PostTBSrc> postSource_;
    std::shared_ptr<ReplyTBSrc> replySource_;
    std::shared_ptr<UITableViewPull> myPostTB_;
    std::shared_ptr<kit::Button> myPostBtn_;
    std::shared_ptr<kit::Button> myReplyBtn_;
    std::shared_ptr<ForumNoNetworkView> noNetworkView_;
    std::shared_ptr<TamvoLoginOfferView> loginOffer_;
    ProgressHUD::Hold hud_;
    bool waiting_ = false;
};
