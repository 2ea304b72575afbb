#pragma once
// What the paged goods lists (comments, packages) share: a pull table whose
// two pulls ask page 1 or the next page through ListPaging, the scroll
// forwards its pull views need, and the end of every load a moment after its
// answer. Page 1 asked other than by a pull (on showing, a reload, a filter)
// shows the spinner over the list until it is answered; the pulls show their
// own. A refused or undecodable reply, or no answer, changes no rows: the
// page steps back and the pull views stop loading. A late answer to an older
// pull (a reload, another filter) is dropped.

#include <memory>

#include "base/Json.h"
#include "kit/TableView.h"
#include "kit/ViewController.h"
#include "services/TamvoProductManager.h"
#include "ui/ListPaging.h"
#include "ui/ProgressHUD.h"
#include "ui/PullRefreshDelegate.h"
#include "ui/UITableViewPull.h"

class GoodsPagedListVC : public kit::ViewController,
                         public PullRefreshDelegate,
                         public kit::TableViewDataSource,
                         public kit::TableViewDelegate {
  public:
    static constexpr double kDoneLoadingDelay = 0.25;

    ~GoodsPagedListVC() override;
    const ListPaging& paging() const { return paging_; }

    void tableViewNeedLoadNewData() override;
    void tableViewNeedLoadNextPageData() override;
    bool tableViewHasNextPage() override { return paging_.hasNextPage(); }
    void scrollViewDidScroll(kit::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(kit::ScrollView& scrollView, bool willDecelerate) override;

  protected:
    using Request = ListPaging::Request;
    using Send = std::function<void(TamvoProductManager::Finish, TamvoProductManager::Error)>;

    // A pull table wired to this screen.
    std::shared_ptr<UITableViewPull> makePullTable(const gfx::Rect& frame);
    UITableViewPull& pullTable() const { return *pullTable_; }
    // Page 1 again behind the spinner; whatever was under way is answered in vain.
    void loadFirstPage();
    // Sends the request of `request` and routes its answer to showPage or pageFailed.
    void sendPage(const Request& request, const Send& send);

    virtual void requestPage(const Request& request) = 0;
    // The array of entries in an accepted reply.
    virtual const char* listKey() const = 0;
    virtual void showPage(ListPaging::Outcome outcome, const base::json::Json& reply,
                          const base::json::Json& entries) = 0;
    // Nothing changed; `transport` when the server did not answer at all.
    virtual void pageFailed(bool transport) {}

  private:
    void pageArrived(const Request& request, const base::json::Json& reply);
    void pageLost(const Request& request, bool transport);
    void endLoadingSoon();

    ListPaging paging_;
    std::shared_ptr<UITableViewPull> pullTable_;
    // The spinner of page 1 asked by the screen, not by a pull.
    ProgressHUD::Hold hud_;
};
