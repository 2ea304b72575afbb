#pragma once
// The buyers' comments on one goods, ten a page: four filter buttons (all,
// good, middle, bad) with their counts, a rate header with the shares of
// good, middle and bad comments (shown under "all" only), and per comment its
// stars, texts and the shop's reply in a bubble. Opened from the goods
// detail's comment row with the goods id; asks page 1 when it shows with no
// rows, and again on a filter tap or a pull-down. Row heights are measured
// once, when a page arrives. Without rows, a server that could not be
// reached is said with the no-network view (its counts left blank), never
// as a goods nobody commented on; 重新加载 or a renewed login asks again.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "goods/GoodsCommentModel.h"
#include "goods/GoodsPagedListVC.h"
#include "goods/KQCommentSegBtn.h"

namespace kit {
class Label;
class ProgressView;
}  // namespace kit

class TamvoCommentCell;
class TamvoNoNetworkView;

class TamvoGoodsComment : public GoodsPagedListVC {
  public:
    static constexpr const char* kTitle = "商品评价";
    static constexpr const char* kEmptyImage = "VYRK_iPhone_emptybg_comment.png";
    static constexpr double kFilterRowHeight = 44;
    static constexpr double kRateHeaderHeight = 76;
    static constexpr int kFilterCount = 4;

    void setProduct_id(std::string goodsId) { product_id_ = std::move(goodsId); }
    const std::string& product_id() const { return product_id_; }
    int cmtType() const { return cmtType_; }
    const std::vector<GoodsCommentRow>& rows() const { return cmtArr_; }
    kit::View& cmtRateView() const { return *cmtRateView_; }
    ~TamvoGoodsComment() override;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void cmtTypeBtnTapped(kit::Control& sender);
    void shouldHideMainTB(bool hide);
    void backBtnTapped(kit::Control& sender);

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

  protected:
    // The twin's own: top bar, cells and the box their texts are laid out in, background, footer.
    virtual std::shared_ptr<kit::View> makeTopBar() = 0;
    virtual std::shared_ptr<TamvoCommentCell> makeCell() const = 0;
    virtual GoodsCommentTextBox textBox() const = 0;
    virtual gfx::Color backgroundColor() const = 0;
    virtual bool hasEmptyFooter() const = 0;

    void requestPage(const Request& request) override;
    const char* listKey() const override { return "comments"; }
    void showPage(ListPaging::Outcome outcome, const base::json::Json& reply,
                  const base::json::Json& entries) override;
    void pageFailed(bool transport) override;

  private:
    std::shared_ptr<kit::View> makeFilterRow(double top, double width);
    std::shared_ptr<kit::View> makeRateHeader(double width);
    std::shared_ptr<kit::View> makeEmptyView(const gfx::Rect& frame);
    void refreshCmtRateView();
    void refreshCmtBtn();
    void showUnreached(bool unreached);
    void loginRenewed(const base::Notification& notification);

    std::string product_id_;
    std::vector<GoodsCommentRow> cmtArr_;
    base::json::Json allCmtInfo_ = base::json::Json::object();
    int cmtType_ = 0;
    std::array<std::shared_ptr<KQCommentSegBtn>, kFilterCount> commentBtnArr_;
    std::shared_ptr<kit::View> emptyBgView_;
    std::shared_ptr<TamvoNoNetworkView> noNetworkView_;
    std::shared_ptr<kit::View> cmtRateView_;
    std::shared_ptr<kit::Label> goodCmtLabel_, goodRateLabel_, midRateLabel_, badRateLabel_;
    std::shared_ptr<kit::ProgressView> goodCmtProgressBar_, midCmtProgressBar_, badCmtProgressBar_;
};
