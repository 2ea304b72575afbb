#pragma once
// One forum thread as a list of floors, both idioms: floor 0 the opening
// post, each further floor a reply. Pages of 20 floors come in by pull-up;
// pull-down and the only-author toggle start from page 1, and so does
// appearing again after a reply to the thread was saved ("replyPosted"),
// which then pages in to the last floor, the new one, and shows it;
// back from anything else the floors and the reading position stay.
// The header shows the section, the title and the collect star; floor 0 of
// a vote thread carries the vote result. Reply and quote open the reply
// composer, an avatar the user pop-up (friend request, private message); all
// need a login, else the login prompt, whose "确定" posts "pushToLogin".
// Answers "userLogin" (asks the collected mark again, and the floors when
// they could not be fetched), and follows the thread's collect mark and its
// vote's counts wherever they changed. While no floor could be fetched the no-network
// picture with "重新加载" shows under the header (a pull asks too). The
// tablet's back posts "closePostContent" before it pops.

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>

#include "forum/TamvoPostContentCell.h"
#include "forum/ThreadModel.h"
#include "kit/AlertView.h"
#include "kit/TableView.h"
#include "kit/ViewController.h"
#include "ui/ProgressHUD.h"
#include "ui/PullRefreshDelegate.h"
#include "ui/TamvoTapWait.h"
#include "ui/TamvoThreadView.h"

namespace base {
struct Notification;
}
class ForumNoNetworkView;
namespace net {
struct Error;
}
namespace kit {
class Button;
class Control;
class Label;
}  // namespace kit
class UITableViewPull;

class TamvoPostContentViewController : public kit::ViewController,
                                       public TamvoThreadView,
                                       public PullRefreshDelegate,
                                       public kit::TableViewDataSource,
                                       public kit::TableViewDelegate,
                                       public kit::AlertViewDelegate {
  public:
    static constexpr double kRefreshDelay = 1.0;
    static constexpr int kLoginAlertTag = 401;
    static constexpr double kHeaderHeight = 76;
    static constexpr double kPopUpWidth = 190;
    static constexpr double kPopUpHeight = 47;
    static constexpr const char* kBackground = "VYRK_iPhone4_4S_Greytexture_bg.png";
    static constexpr const char* kStarEmpty = "VYRK_iPhone_productcollect_star_empty.png";
    static constexpr const char* kStarFull = "VYRK_iPhone_productcollect_star_full.png";
    static constexpr const char* kAddFriendTitle = "加为好友";
    static constexpr const char* kMessageTitle = "发私信";
    static constexpr const char* kOwnMessage = "不能给自己发送消息";

    ~TamvoPostContentViewController() override;

    void setPostId(std::int64_t postId) override { postId_ = postId; }
    // Also the screen's title.
    void setPostTitle(const std::string& postTitle) override {
        postTitle_ = postTitle;
        setTitle(postTitle);
    }
    void setForumId(int forumId) override { forumId_ = forumId; }
    void setIsVote(bool isVote) override { isVote_ = isVote; }
    void setSectionString(const std::string& sectionString) override { sectionString_ = sectionString; }
    std::int64_t postId() const { return postId_; }
    const std::string& postTitle() const { return postTitle_; }
    int forumId() const { return forumId_; }
    bool isVote() const { return isVote_; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Shows another thread in a screen already loaded (the tour opens screens by name
    // first): the fields, the header, the floors from page 1, the options and the star.
    void showThread(std::int64_t postId, const std::string& postTitle, const std::string& sectionString);

    // Paging: page 1 again (pull-down), the next page (pull-up), or only the pull-up view's end.
    void loadHeadInfo();
    void loadFootInfo();
    void stopAnimation();
    // Floor 0's toggle between the starter's floors and all.
    void scanAllInfo(kit::Control& sender);

    // Actions.
    void updateCollectView();
    void collectClick(kit::Control& sender);
    void replyClick();
    void referenceClick(kit::Control& sender);
    void addFriendView(kit::Control& sender);
    void addFriendClick(kit::Control& sender);
    void sendMessage(kit::Control& sender);
    void backClick();
    void clickedButtonAtIndex(kit::AlertView& alertView, int buttonIndex) override;

    void tableViewNeedLoadNewData() override;
    void tableViewNeedLoadNextPageData() override;
    bool tableViewHasNextPage() override { return model_.hasNextPage(); }
    void scrollViewDidScroll(kit::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(kit::ScrollView& scrollView, bool willDecelerate) override;
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    const ThreadModel& model() const { return model_; }
    UITableViewPull& postTableView() const { return *postTableView_; }
    kit::View& headView() const { return *headView_; }
    kit::Label& topTitle() const { return *topTitle_; }
    kit::Label& sectionLable() const { return *sectionLable_; }
    kit::Button& collectButton() const { return *collectButton_; }
    kit::View& friendView() const { return *friendView_; }

  protected:
    // The idiom's own: where its floors lay out, its cells, top bar and composers.
    virtual ThreadBox threadBox() const = 0;
    virtual std::shared_ptr<TamvoPostContentCell> makeCell() const = 0;
    // Adds the top bar; answers where the floors start.
    virtual double addTopBar(kit::View& root) = 0;
    virtual std::string sectionText() const { return sectionString_; }
    virtual const char* replyComposerName() const = 0;
    virtual const char* messageComposerName() const = 0;
    // Pushed on the phone, presented on the tablet.
    virtual void showReplyComposer(const std::shared_ptr<kit::ViewController>& composer) = 0;
    // Popped; the tablet tells the forum pane first.
    virtual void leave();

  private:
    using Request = ThreadModel::Request;
    std::shared_ptr<kit::View> makeHeadView(double width);
    std::shared_ptr<kit::View> makeFriendView();
    void sendFloorRequest(const Request& request);
    void floorsArrived(const Request& request, const ThreadModel::Posts& floors);
    void floorsFailed(const Request& request, const net::Error* error);
    // Page 1 and the vote's options again.
    void reloadThread();
    void loadQuestions();
    void reloadFloors();
    void showLastFloor();
    void startTimer(void (TamvoPostContentViewController::*action)());
    void showCollected(bool collected);
    void collectUnknown();
    void collectAnswered(const nlohmann::json& reply);
    void updateLoginView(const base::Notification& notification);
    void replyPosted(const base::Notification& notification);
    void collectPosted(const base::Notification& notification);
    void votePosted(const base::Notification& notification);
    bool loggedInOrPrompt();
    void openReplyComposer(const std::shared_ptr<TamvoPostItem>& quoted, int forumId);
    void removeFriendView();

    std::int64_t postId_ = 0;
    std::string postTitle_;
    int forumId_ = 0;
    bool isVote_ = false;
    std::string sectionString_;

    ThreadModel model_;
    std::shared_ptr<UITableViewPull> postTableView_;
    std::shared_ptr<kit::View> headView_;
    std::shared_ptr<ForumNoNetworkView> noNetworkView_;
    std::shared_ptr<kit::Label> topTitle_, sectionLable_;
    std::shared_ptr<kit::Button> collectButton_;
    std::shared_ptr<kit::View> friendView_;
    std::shared_ptr<kit::ViewController> sendMsgCtr_;
    // A reply to this thread was saved since its floors were loaded.
    bool repliedTo_ = false;
    // Pages are asked one after another until the last floor, the reply, is in.
    bool followNewFloor_ = false;
    // 只看楼主's floors are on their way.
    bool toggling_ = false;
    std::int64_t friendId_ = 0;
    std::string friendName_;
    // The floors' spinner.
    ProgressHUD::Hold hud_;
    // The star's collect or uncollect, and the pop-up's friend request.
    TamvoTapWait collecting_;
    TamvoTapWait befriending_;
};
