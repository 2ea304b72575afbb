#pragma once
// What both goods-list table sources share: the goods they show, the list
// told of taps, the table whose pulls they turn into "ProductFilterLoadNew"
// and "ProductFilterLoadNext" (object: the table source, so each list hears
// only its own table).

#include <functional>
#include <memory>

#include "base/Json.h"
#include "kit/IndexPath.h"
#include "kit/TableView.h"
#include "ui/PullRefreshDelegate.h"
#include "ui/TamvoProductFliterView_iPad.h"

class UITableViewPull;

// The list behind a goods table: a goods was tapped, at (section, row,
// tile); the phone's rows are all tile 0.
class productTableViewDelegate {
  public:
    virtual ~productTableViewDelegate() = default;
    virtual void productTableViewSelectAt(kit::TableView& tableView, const TamvoTilePath& path) = 0;
};

class KQPRDTBDelegate : public kit::TableViewDataSource,
                        public kit::TableViewDelegate,
                        public PullRefreshDelegate {
  public:
    static constexpr const char* kLoadNewNotification = "ProductFilterLoadNew";
    static constexpr const char* kLoadNextNotification = "ProductFilterLoadNext";

    std::shared_ptr<UITableViewPull> productTableView() const { return productTableView_.lock(); }
    void setProductTableView(const std::shared_ptr<UITableViewPull>& table) { productTableView_ = table; }
    const base::json::Json& productArray() const { return productArray_; }
    void setProductArray(const base::json::Json& goods) { productArray_ = goods; }
    std::shared_ptr<productTableViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<productTableViewDelegate>& list) { delegate_ = list; }
    // The list's answer to whether a pull-up has a page to load.
    void setHasNextPage(std::function<bool()> answer) { hasNextPage_ = std::move(answer); }

    int goodsCount() const { return productArray_.is_array() ? int(productArray_.size()) : 0; }
    // The goods at `index`, or null past the end.
    const base::json::Json* goodsAt(int index) const;

    void scrollViewDidScroll(kit::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(kit::ScrollView& scrollView, bool willDecelerate) override;
    void tableViewNeedLoadNewData() override;
    void tableViewNeedLoadNextPageData() override;
    bool tableViewHasNextPage() override { return !hasNextPage_ || hasNextPage_(); }

  private:
    std::weak_ptr<UITableViewPull> productTableView_;
    base::json::Json productArray_ = base::json::Json::array();
    std::weak_ptr<productTableViewDelegate> delegate_;
    std::function<bool()> hasNextPage_;
};
