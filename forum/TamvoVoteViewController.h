#pragma once
// The vote screen, shown by the forum homes in an overlay window of their
// own: the thread's title, the number of votes so far, its options (a tap
// ticks one) and the buttons 投票 and 取消. A vote sent waits for its answer
// (its spinner over the vote screen; a second 投票 meanwhile is ignored; one
// left without an answer in time is not said to have failed: the manager
// looks it up once the server answers, and a 投票 meanwhile looks first); a
// vote counted on this thread (kVoteTaken, answered or found) closes the
// overlay through the presenter's removeWindow; a refused one leaves the
// phone's screen open and closes the tablet's. The view takes the frame the
// presenter gives it: the whole screen on the phone, a panel on the tablet.
// Options that could not be fetched show the no-network picture with
// "重新加载" in the table's place, asked again at a renewed login ("userLogin").

#include <memory>
#include <string>
#include <vector>

#include "kit/TableView.h"
#include "kit/ViewController.h"
#include "ui/ProgressHUD.h"
#include "ui/TamvoTapWait.h"
#include "ui/TamvoVoteScreen.h"

namespace base {
struct Notification;
}
namespace net {
struct Error;
struct Request;
}  // namespace net
namespace kit {
class Button;
class Control;
class Label;
}  // namespace kit
class ForumNoNetworkView;
class TamvoVoteItem;

class TamvoVoteViewController : public kit::ViewController,
                                public TamvoVoteScreen,
                                public kit::TableViewDataSource,
                                public kit::TableViewDelegate {
  public:
    using Votes = std::vector<std::shared_ptr<TamvoVoteItem>>;

    static constexpr const char* kReuseIdentifier = "cellVote";
    static constexpr int kTickTag = 101;
    static constexpr int kTextTag = 102;
    static constexpr double kOptionFontSize = 15;
    static constexpr double kMeasureWidth = 290;
    static constexpr const char* kTick = "VYRK_iPhone_hooksty_1.png";
    static constexpr const char* kVoteTitle = "投票";
    static constexpr const char* kCancelTitle = "取消";
    static constexpr const char* kChooseMessage = "请选择投票";

    void setTopicId(std::int64_t topicId) override { topicId_ = topicId; }
    void setPostTitle(const std::string& postTitle) override { postTitle_ = postTitle; }
    void setVoteDelegate(std::weak_ptr<VoteDelegate> delegate) override { delegate_ = std::move(delegate); }

    void loadView() override;
    void viewDidLoad() override;

    void voteClick(kit::Control& sender);
    void cancelClick(kit::Control& sender);

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    const Votes& questions() const { return questionArray_; }
    int selectIndex() const { return selectIndex_; }
    kit::TableView& voteTable() const { return *voteTable_; }
    kit::Label& titleLable() const { return *titleLable_; }
    kit::Label& postNumLable() const { return *postNumLable_; }
    kit::View& buttomView() const { return *buttomView_; }

    // "%d、%@" of option `index` (from 0).
    static std::string optionText(int index, const std::string& name);

  protected:
    // The idiom's own: the view's first frame, the bottom panel in it, the width of the
    // option text, the tick's x, a row's padding below its text, and what a refused vote does.
    virtual gfx::Rect viewFrame() const = 0;
    virtual gfx::Rect panelFrame(const gfx::Rect& bounds) const = 0;
    virtual double textWidth() const = 0;
    virtual double tickLeft() const = 0;
    virtual double rowPadding() const = 0;
    virtual bool closesOnRefusal() const = 0;

  private:
    void loadOptions();
    void optionsArrived(const Votes& options);
    // No options could be fetched: the picture and "重新加载" in the table's place.
    void optionsLost(const net::Request* request, const net::Error* error);
    void loggedIn(const base::Notification& notification);
    void votePosted(const base::Notification& notification);
    void voteRefused();
    void closeOverlay();

    std::int64_t topicId_ = 0;
    std::string postTitle_;
    std::weak_ptr<VoteDelegate> delegate_;
    Votes questionArray_;
    std::vector<double> textHeights_;
    int selectIndex_ = -1;
    // The votes the options counted when they came (已有投票数).
    std::int64_t votes_ = 0;
    // The presenter was asked to close the overlay.
    bool closed_ = false;
    TamvoTapWait voting_;
    // The spinner while the options are on their way.
    ProgressHUD::Hold loadingHud_;
    std::shared_ptr<kit::TableView> voteTable_;
    std::shared_ptr<kit::View> headView_;
    std::shared_ptr<kit::Label> titleLable_, postNumLable_;
    std::shared_ptr<kit::View> buttomView_;
    std::shared_ptr<ForumNoNetworkView> noNetworkView_;
};

class TamvoVoteViewController_iPhone : public TamvoVoteViewController {
  protected:
    gfx::Rect viewFrame() const override;
    gfx::Rect panelFrame(const gfx::Rect& bounds) const override;
    double textWidth() const override { return 290; }
    double tickLeft() const override { return 300; }
    double rowPadding() const override { return 20; }
    bool closesOnRefusal() const override { return false; }
};

class TamvoVoteViewController_iPad : public TamvoVoteViewController {
  protected:
    gfx::Rect viewFrame() const override;
    gfx::Rect panelFrame(const gfx::Rect& bounds) const override { return bounds; }
    double textWidth() const override { return 360; }
    double tickLeft() const override { return 370; }
    double rowPadding() const override { return 10; }
    bool closesOnRefusal() const override { return true; }
};
