#pragma once
// The forum home both idioms share: one of nine lists in one table under a
// strip that holds the six-tab bar, a section label or the tips section's
// board bar with its type chooser. It pages and pulls the lists, opens
// threads, the vote screen in an overlay window and the new-thread
// composer, and answers "userLogin", "userLogout", "userlogout" (reload the
// shown list, forget the others), "reloadData" (a new thread: refresh
// its board's list), "replyPosted" (the thread's rows count the
// reply) and "voteTaken" (the thread's rows read its count and result
// again). The phone and tablet homes add their top bars, their
// geometry and where the screens they open go.

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "forum/KQPopView.h"
#include "forum/TamvoCustomSegmentView.h"
#include "forum/TamvoForumDelegate.h"
#include "forum/TamvoForumLists.h"
#include "kit/AlertView.h"
#include "kit/ScrollView.h"
#include "kit/TouchOutsideWatch.h"
#include "kit/ViewController.h"
#include "ui/PullRefreshDelegate.h"
#include "ui/TamvoVoteScreen.h"

namespace base {
struct Notification;
}
namespace kit {
class ImageView;
class Label;
class NavigationController;
class Window;
}  // namespace kit

class ForumNoNetworkView;
class TamvoForum_iPhone;
class UITableViewPull;

class TamvoForumHome : public kit::ViewController,
                       public TamvoForumDelegate,
                       public customSegmentDelegate,
                       public PopViewDelegate,
                       public PullRefreshDelegate,
                       public kit::ScrollViewDelegate,
                       public VoteDelegate,
                       public kit::AlertViewDelegate {
  public:
    static constexpr double kStripHeight = 34;
    static constexpr double kRefreshDelay = 1.0;
    static constexpr int kLoginAlertTag = 401;
    static constexpr const char* kHotLabel = "热门评测.Hot";
    static constexpr const char* kTipsLabel = "使用技巧.Skill";
    static constexpr const char* kShareLabel = "玩家分享.Share";
    static constexpr const char* kStripPicture = "VYRK_iPhone_Tsbar.png";
    static constexpr const char* kHighlightPicture = "VYRK_iPhone_Tsbar_s_btn.png";

    ~TamvoForumHome() override;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Board-menu rows: 0 the tabs, 1 hot reviews, 2 tips, 3 shares.
    void reloadMainView(int row);

    void segmentedClick(TamvoCustomTopButton& button) override;
    void segmentedTopClick(TamvoCustomTopButton& button) override;
    void updateFatherView(int typeId) override;

    void postSign(const std::shared_ptr<TamvoForumItem>& item) override;
    void reloadData() override;
    void pushToVoteCtr(const std::shared_ptr<TamvoForumItem>& item) override;
    void updataBackImage(TamvoForum_iPhone& list, bool hide, bool noNetwork) override;
    void firstPageAsked(TamvoForum_iPhone& list) override;
    const kit::View* listPlace() const override;
    bool pullShowsWait() const override;
    void firstPageLost(TamvoForum_iPhone& list, const net::Error* error) override;
    void removeWindow() override;

    // The new-thread button: the composer when logged in, else the login prompt.
    void clickButton();
    void clickedButtonAtIndex(kit::AlertView& alertView, int buttonIndex) override;

    void tableViewNeedLoadNewData() override;
    void tableViewNeedLoadNextPageData() override;
    bool tableViewHasNextPage() override;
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
    kit::View& middleView() const { return *middleView_; }
    kit::Label& middleLable() const { return *middleLable_; }
    KQPopView* popView() const { return popView_.get(); }
    kit::ImageView& backImageView() const { return *backImageView_; }
    // The no-network picture and "重新加载", shown while the list could not reach the server.
    ForumNoNetworkView& noNetworkView() const { return *noNetworkView_; }
    kit::Window* maskWindow() const { return maskWindow_.get(); }
    const nlohmann::json& menuArray() const { return menuArray_; }

  protected:
    // Where the parts of an idiom's home lie.
    struct Layout {
        double width = 0;
        double stripTop = 0;
        // The width the tab and board bars span, from the strip's left edge.
        double barWidth = 0;
        gfx::Rect label;
        gfx::Rect table;
        gfx::Rect emptyPicture;
        const char* emptyPictureName = "";
    };
    // What opens where: the screens' class names and the navigation
    // controller that takes the threads.
    struct Screens {
        const char* thread = "";
        const char* vote = "";
        const char* composer = "";
    };

    virtual Layout layout() const = 0;
    virtual Screens screens() const = 0;
    virtual std::shared_ptr<TamvoForum_iPhone> makeList(forum_lists::Kind kind) const = 0;
    // The idiom's top bar and strip extras, once the strip stands.
    virtual void buildChrome() {}
    // The navigation controller the thread views are pushed onto.
    virtual kit::NavigationController* threadNavigation() = 0;
    // The controller that presents the composer.
    virtual kit::ViewController& composerPresenter() { return *this; }
    // Places the vote screen's view in its overlay window.
    virtual void placeVoteView(kit::Window& overlay, kit::View& voteView);
    // Moves the chooser's panel for board `board` of `count`, whose button centre is `buttonCentre`.
    virtual void placeChooserPanel(KQPopView&, int /*board*/, int /*count*/, double /*buttonCentre*/) {}
    // A notification the home observes beyond the login and new-thread ones.
    virtual void otherNotification(const base::Notification&) {}
    // Names observed beyond the login and new-thread ones.
    virtual std::vector<const char*> moreNotificationNames() const { return {}; }

    // Asks for the board menu; the answer rebuilds the tips bar when it changed.
    void requestMenu();
    void openThread(const std::shared_ptr<TamvoForumItem>& item, const std::string& section);
    std::shared_ptr<TamvoForumHome> homeSelf();

  private:
    void loadFunctionView();
    void buildStrip();
    void showList(int index);
    void showTabBar();
    void showBoardBar();
    void putBar(const std::shared_ptr<TamvoCustomSegmentView>& bar);
    void completeTips();
    void removePopView();
    // The chooser goes without a choice; the mark goes back to the board shown.
    void closePopView();
    // The tips list shows board `board` of the bar, of type `typeId` (-1: all its threads).
    void showBoard(int board, int typeId);
    void menuArrived(const nlohmann::json& forums);
    void updateLoginView(const base::Notification& notification);
    // A reply was saved ("replyPosted"): the lists count it.
    void replyPosted(const base::Notification& notification);
    // The member's vote was counted (kVoteTaken): the lists holding the thread read it again.
    void votePosted(const base::Notification& notification);
    // The shown list from page 1 again, with the focus list's banners.
    void refreshShownList();
    TamvoForum_iPhone& currentList() const;
    void startTimer(void (TamvoForumHome::*action)());

    std::vector<std::shared_ptr<TamvoForum_iPhone>> forumArray_;
    std::shared_ptr<UITableViewPull> forumTableView_;
    std::shared_ptr<kit::View> middleView_;
    std::shared_ptr<TamvoCustomSegmentView> segmentedControl_;
    std::shared_ptr<kit::Label> middleLable_;
    std::shared_ptr<KQPopView> popView_;
    // A touch outside the chooser closes it; its board's button toggles it itself.
    std::unique_ptr<kit::TouchOutsideWatch> popWatch_;
    std::shared_ptr<kit::ImageView> backImageView_;
    std::shared_ptr<ForumNoNetworkView> noNetworkView_;
    std::shared_ptr<kit::ViewController> voteCtr_;
    std::shared_ptr<kit::Window> maskWindow_;
    nlohmann::json menuArray_;
    bool menuAsking_ = false;
    int selectIndex_ = 0;
    // The list the table shows now (-1 before the first).
    int shownList_ = -1;
    int topSelectIndex_ = -1;
    // The board of the tips bar whose threads the list shows.
    int shownBoard_ = 0;
};
