#pragma once
// The phone forum home, the centre of the community tab: one of nine lists
// in one table under a strip that holds the six-tab bar, a section label or
// the tips section's board bar with its type chooser, and the new-thread
// button. The top bar's buttons open the board menu and the user centre.
// Opens threads over the whole tab, the vote screen in an overlay window
// and the new-thread composer. Answers "userLogin", "userLogout",
// "userlogout" (reload the shown list, forget the others) and "reloadData"
// (a new thread: refresh its board's list).

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "forum/KQPopView.h"
#include "forum/TamvoCustomSegmentView.h"
#include "forum/TamvoForumDelegate.h"
#include "kit/AlertView.h"
#include "kit/ScrollView.h"
#include "kit/ViewController.h"
#include "ui/PullRefreshDelegate.h"
#include "ui/TamvoNavgationView.h"
#include "ui/TamvoVoteScreen.h"

namespace base {
struct Notification;
}
namespace kit {
class ImageView;
class Label;
class Window;
}  // namespace kit

class SideMenuController;
class TamvoForum_iPhone;
class UITableViewPull;

class TamvoForumMainViewController_iPhone : public kit::ViewController,
                                            public TamvoForumDelegate,
                                            public customSegmentDelegate,
                                            public PopViewDelegate,
                                            public NavgationDelegate,
                                            public PullRefreshDelegate,
                                            public kit::ScrollViewDelegate,
                                            public VoteDelegate,
                                            public kit::AlertViewDelegate {
  public:
    static constexpr double kStripTop = 74;
    static constexpr double kStripHeight = 34;
    static constexpr double kTableTop = 108;
    static constexpr double kRefreshDelay = 1.0;
    static constexpr int kLoginAlertTag = 401;
    static constexpr const char* kTitle = "论坛";
    static constexpr const char* kHotLabel = "热门评测.Hot";
    static constexpr const char* kTipsLabel = "使用技巧.Skill";
    static constexpr const char* kShareLabel = "玩家分享.Share";
    static constexpr const char* kEmptyPicture = "VYRK_iPhone_emptybg_wsj.png";
    static constexpr const char* kNoNetworkPicture = "VYRK_iPhone_emptybg_wwl.png";
    static constexpr const char* kThreadScreen = "TamvoPostContentViewController_iPhone";
    static constexpr const char* kVoteScreen = "TamvoVoteViewController_iPhone";
    static constexpr const char* kComposerScreen = "TamvoNewPostViewController";

    TamvoForumMainViewController_iPhone() = default;
    ~TamvoForumMainViewController_iPhone() override;

    void setMemuController(std::weak_ptr<SideMenuController> menu) { memuController_ = std::move(menu); }

    void loadView() override;
    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

    // Board-menu rows: 0 the tabs, 1 hot reviews, 2 tips, 3 shares.
    void reloadMainView(int row);

    void segmentedClick(TamvoCustomTopButton& button) override;
    void segmentedTopClick(TamvoCustomTopButton& button) override;
    void updateFatherView(int typeId) override;

    void postSign(const std::shared_ptr<TamvoForumItem>& item) override;
    void reloadData() override;
    void pushToVoteCtr(const std::shared_ptr<TamvoForumItem>& item) override;
    void updataBackImage(bool hide, bool noNetwork) override;
    void removeWindow() override;

    void navBackClick(kit::Button& sender) override;
    void navOkClick(kit::Button& sender) override;
    void clickButton();
    void clickedButtonAtIndex(kit::AlertView& alertView, int buttonIndex) override;

    void tableViewNeedLoadNewData() override;
    void tableViewNeedLoadNextPageData() override;
    void scrollViewDidScroll(kit::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(kit::ScrollView& scrollView, bool willDecelerate) override;

    void loadHeadData();
    void loadFootData();
    void stopAnimation();

    int selectIndex() const { return selectIndex_; }
    int topSelectIndex() const { return topSelectIndex_; }
    const std::vector<std::shared_ptr<TamvoForum_iPhone>>& forumArray() const { return forumArray_; }
    UITableViewPull& forumTableView() const { return *forumTableView_; }
    TamvoCustomSegmentView* segmentedControl() const { return segmentedControl_.get(); }
    kit::Label& middleLable() const { return *middleLable_; }
    KQPopView* popView() const { return popView_.get(); }
    kit::ImageView& backImageView() const { return *backImageView_; }
    kit::Window* maskWindow() const { return maskWindow_.get(); }
    const nlohmann::json& menuArray() const { return menuArray_; }

  private:
    std::shared_ptr<TamvoForumMainViewController_iPhone> self();
    void loadFunctionView();
    void buildStrip();
    void showList(int index);
    void showTabBar();
    void showBoardBar();
    void completeTips();
    void removePopView();
    void menuArrived(const nlohmann::json& forums);
    void updateLoginView(const base::Notification& notification);
    void openThread(const std::shared_ptr<TamvoForumItem>& item, const std::string& section);
    TamvoForum_iPhone& currentList() const;
    void startTimer(void (TamvoForumMainViewController_iPhone::*action)());

    std::weak_ptr<SideMenuController> memuController_;
    std::vector<std::shared_ptr<TamvoForum_iPhone>> forumArray_;
    std::shared_ptr<UITableViewPull> forumTableView_;
    std::shared_ptr<TamvoNavgationView> navigationView_;
    std::shared_ptr<kit::View> middleView_;
    std::shared_ptr<TamvoCustomSegmentView> segmentedControl_;
    std::shared_ptr<kit::Label> middleLable_;
    std::shared_ptr<KQPopView> popView_;
    std::shared_ptr<kit::ImageView> backImageView_;
    std::shared_ptr<kit::ViewController> voteCtr_;
    std::shared_ptr<kit::Window> maskWindow_;
    nlohmann::json menuArray_;
    int selectIndex_ = 0;
    int topSelectIndex_ = -1;
};
