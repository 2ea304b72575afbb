#pragma once
// The shop's messages to the member: system and logistics pushes, a page at
// a time under a load-more footer (phone 10, tablet 20 a page; a short page
// ends paging). Every appearance starts again at page 1, logged in, the
// HUD's spinner showing and neither the empty picture nor the footer until
// the first page came; logged out the login is offered in the list's place
// and nothing is asked (nobody's list is not an empty one). A pull-up loads
// the next page a second later; an answer to an older start is dropped, and
// a new start or the screen's end cancels a page still waiting for its
// second. A logout empties the list at once: the next member never sees the
// last one's.
// A first page that could not be fetched (no answer, none in time, an error
// page, a refusal) shows the no-network picture with "重新加载" in place of
// the empty picture; "userLogin" starts again. A page the person saw
// waiting and left without an answer is told where the person now is.

#include <memory>
#include <vector>

#include "kit/TableView.h"
#include "kit/ViewController.h"
#include "ui/ListPaging.h"
#include "ui/TamvoLoadMoreFooter.h"
#include "ui/TamvoLoadWait.h"
#include "ui/TamvoNavgationView.h"

namespace base {
struct Notification;
}
namespace kit {
class ImageView;
}
class TamvoLoginOfferView;
class TamvoNoNetworkView;
class TamvoMessageCell;
class TamvoMessageItem;

class TamvoMessageViewController : public kit::ViewController,
                                   public kit::TableViewDataSource,
                                   public kit::TableViewDelegate,
                                   public TamvoLoadMoreFooterDelegate {
  public:
    static constexpr const char* kTitle = "消息中心";
    static constexpr const char* kEmptyPicture = "VYRK_iPhone_emptybg_message.png";
    static constexpr double kNextPageDelay = 1.0;

    explicit TamvoMessageViewController(int pageSize) : paging_(pageSize, pageSize) {}
    ~TamvoMessageViewController() override;
    const ListPaging& paging() const { return paging_; }
    const std::vector<std::shared_ptr<TamvoMessageItem>>& messageArray() const { return messageArray_; }
    kit::TableView& messageTable() const { return *messageTable_; }
    TamvoLoadMoreFooter& footer() const { return *footer_; }
    kit::ImageView& backImageView() const { return *backImageView_; }
    TamvoNoNetworkView& noNetworkView() const { return *noNetworkView_; }
    TamvoLoginOfferView& loginOffer() const { return *loginOffer_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // A page still loading stops its spinner: the list leaves with it.
    void viewWillDisappear(bool animated) override;
    void loadMoreFooterBeginRefreshing(TamvoLoadMoreFooter& footer) override;
    void scrollViewDidScroll(kit::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(kit::ScrollView& scrollView, bool willDecelerate) override;

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    // A message opens nothing: the row shows the tap and lets it go again.
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

  protected:
    // The frames and what only one idiom shows (bar, page texture).
    virtual gfx::Rect tableFrame() = 0;
    virtual gfx::Rect emptyPictureFrame() const = 0;
    virtual void addIdiomViews() {}
    virtual std::shared_ptr<TamvoMessageCell> makeCell() const = 0;
    virtual const char* pageSizeKey() const = 0;
    virtual const char* pageNumberKey() const = 0;
    virtual void decorate(TamvoMessageCell& cell, int row, int count) const = 0;

  private:
    using Messages = std::vector<std::shared_ptr<TamvoMessageItem>>;
    void restart();
    void loggedOut(const base::Notification& notification);
    void loggedIn(const base::Notification& notification);
    void loadData(const ListPaging::Request& request);
    void pageArrived(const ListPaging::Request& request, const Messages& items);
    void pageLost(const ListPaging::Request& request);
    void showRows();
    const void* pageTimer() const { return &paging_; }

    ListPaging paging_;
    // The spinner of the page on its way.
    TamvoLoadWait loading_;
    Messages messageArray_;
    std::shared_ptr<kit::TableView> messageTable_;
    std::shared_ptr<TamvoLoadMoreFooter> footer_;
    std::shared_ptr<kit::ImageView> backImageView_;
    std::shared_ptr<TamvoNoNetworkView> noNetworkView_;
    std::shared_ptr<TamvoLoginOfferView> loginOffer_;
};

class TamvoMessageViewController_iPhone final : public TamvoMessageViewController, public NavgationDelegate {
  public:
    TamvoMessageViewController_iPhone();
    void navBackClick(kit::Button& sender) override;

  protected:
    gfx::Rect tableFrame() override;
    gfx::Rect emptyPictureFrame() const override { return {60, 120, 200, 200}; }
    void addIdiomViews() override;
    std::shared_ptr<TamvoMessageCell> makeCell() const override;
    const char* pageSizeKey() const override { return "pager.pageSize"; }
    const char* pageNumberKey() const override { return "pager.pageNumber"; }
    void decorate(TamvoMessageCell& cell, int row, int count) const override;
};

class TamvoMessageViewController_iPad final : public TamvoMessageViewController {
  public:
    TamvoMessageViewController_iPad();

  protected:
    gfx::Rect tableFrame() override { return {20, 10, 724, 548}; }
    gfx::Rect emptyPictureFrame() const override { return {270, 130, 200, 200}; }
    void addIdiomViews() override;
    std::shared_ptr<TamvoMessageCell> makeCell() const override;
    const char* pageSizeKey() const override { return "page.pageSize"; }
    const char* pageNumberKey() const override { return "page.pageNumber"; }
    void decorate(TamvoMessageCell& cell, int row, int count) const override;
};
