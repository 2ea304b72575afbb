#pragma once
// Data source and delegate of the goods detail's five-row table: title and
// prices, comments, discount packages, the parameter panel with the
// hand-off and favourite buttons, show-order posts. It owns what the customer
// decides (GoodsVariantModel), the favourite mark, and the hand-off: a normal
// item into the cart ("AddNewItemToShopCartSuc"), a pre-order to settlement
// ("saveOrderView", type 2), a contract package to the detail screen
// ("AddComboGoodsToForOrder"); logged out, the last two and the favourite
// post "pushToLogin". Rows 0 and 3 are rebuilt on every height query, the
// others once. The twins give sizes and a few looks.

#include <map>
#include <memory>
#include <string>

#include "base/Json.h"
#include "base/NotificationCenter.h"
#include "goods/GoodsCartHandOff.h"
#include "goods/GoodsVariantModel.h"
#include "kit/IndexPath.h"
#include "kit/TableView.h"
#include "ui/TamvoTapWait.h"

namespace kit {
class Button;
class Control;
class TableViewCell;
}  // namespace kit
class TamvoShopCartItem;

class goodsTableViewDelegate {
  public:
    virtual ~goodsTableViewDelegate() = default;
    virtual void goodsTableView(kit::TableView& tableView, const kit::IndexPath& SelectAt) = 0;
};

class KQGDSTBDelegate : public kit::TableViewDataSource,
                        public kit::TableViewDelegate,
                        public std::enable_shared_from_this<KQGDSTBDelegate> {
  public:
    static constexpr int kRowCount = 5;
    static constexpr int kContainerTagBase = 10;
    static constexpr int kValueTagBase = 30;
    static constexpr const char* kNoParameters = GoodsVariantModel::kNoParameters;

    // The sizes and looks in which the twins differ.
    struct Metrics {
        double width;            // row width
        double titleWidthLimit;  // row 0's measuring width
        bool pricesStacked;      // row 0: price lines under each other
        double parameterLabelX, parameterLabelWidth;
        bool parameterLabelColon;
        double valueLineStart, valueWrapAt, containerWidth;
        double handOffX, favourX, buttonWidth, buttonHeight, rowThreeBottom;
        double arrowX;
        const char* showOrderReuse;
    };

    ~KQGDSTBDelegate() override;
    void initDelegate();

    // A summary with a "productId" (an order line's) names the variant to choose once the reply comes.
    void setProductInfoDict(const base::json::Json& summary);
    void setGoodsDict(const base::json::Json& reply);
    // The summary completed from the detail reply: rows 1 and 4 are built again.
    void completeSummary(const base::json::Json& summary);
    void setGoodsTableView(const std::shared_ptr<kit::TableView>& table) { goodsTableView_ = table; }
    void setDelegate(std::weak_ptr<goodsTableViewDelegate> delegate) { delegate_ = std::move(delegate); }

    const GoodsVariantModel& model() const { return model_; }
    bool hasAddToFavorItem() const { return hasAddToFavorItem_; }
    int likeNum() const { return likeNum_; }
    bool isFavouriteUnderWay() const { return marking_.isWaiting(); }
    bool isHandOffUnderWay() const { return cartHandOff_.isWaiting(); }
    bool showCustomPackDetail() const { return showCustomPackDetail_; }
    int getCurrentSelectRow() const;

    // Table.
    int numberOfRowsInSection(kit::TableView&, int) override { return kRowCount; }
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&,
                                                              const kit::IndexPath& path) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& path) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& path) override;

    // Actions of row 3.
    void paraBtnTapped(kit::Control& sender);
    void changeCustomPackStatus(kit::Control& sender);
    void addToShopCartBtnTapped(kit::Control& sender);
    void addToFavorBtnTapped(kit::Control& sender);

  protected:
    KQGDSTBDelegate() = default;
    virtual Metrics metrics() const = 0;

  private:
    void refreshCellAndHeight(kit::TableView& tableView, int row);
    std::shared_ptr<kit::TableViewCell> cellForTitleAndPrice();
    std::shared_ptr<kit::TableViewCell> cellForGoodsComments();
    std::shared_ptr<kit::TableViewCell> cellForDiscountPackage();
    std::shared_ptr<kit::TableViewCell> cellForCustomPackage();
    std::shared_ptr<kit::TableViewCell> cellForShowOrder();
    void customPackViewWithClose(kit::View& cell, double& yOffset);
    void customPackViewWithOpen(kit::View& cell, double& yOffset);
    void reloadDecisionRows();
    void queryFavourite(bool wholeTable);
    void updateLoginView(const base::Notification& notification);
    void favouriteMarked(const base::Notification& notification);
    void favouriteAnswered(bool marked, int count, bool accepted);
    // Sends a normal item to the cart behind the detail's spinner.
    void addToCart(const TamvoShopCartItem& item);
    // The detail's view, which the waits of its taps stand over.
    const kit::View* screenView() const;

    GoodsVariantModel model_;
    bool showCustomPackDetail_ = false;
    bool hasAddToFavorItem_ = false;
    // The cart and the favourite mark each ask the server one tap at a time.
    GoodsCartHandOff cartHandOff_;
    TamvoTapWait marking_;
    int likeNum_ = 0;
    base::json::Json productInfoDict_ = base::json::Json::object();
    std::map<int, std::shared_ptr<kit::TableViewCell>> cellContainer_;
    std::map<int, double> cellHeightDict_;
    std::weak_ptr<kit::TableView> goodsTableView_;
    std::weak_ptr<goodsTableViewDelegate> delegate_;
    bool observing_ = false;
};

class KQGDSTBDelegate_iPhone : public KQGDSTBDelegate {
  protected:
    Metrics metrics() const override;
};

class KQGDSTBDelegate_iPad : public KQGDSTBDelegate {
  protected:
    Metrics metrics() const override;
};
