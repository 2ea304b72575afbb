#pragma once
// One show-order in full: its title, who posted it and when, its pictures in
// a sideways strip of 136-point squares, its text, and the replies below as
// rows. It shows the list's row at once and asks the server for the post
// each time it appears (so a reply just sent shows on return); an answer
// without the post keeps what shows. 回复 opens the reply screen.

#include <memory>
#include <string>
#include <vector>

#include "base/Json.h"
#include "kit/TableView.h"
#include "kit/ViewController.h"
#include "orders/ShowOrderModel.h"
#include "ui/TamvoLoadWait.h"

namespace kit {
class Label;
class RemoteImageView;
class ScrollView;
}  // namespace kit
class TamvoShowOrderReplyCell;
class TamvoShowOrderReplyVC;

class TamvoShowOrderDetailVC : public kit::ViewController,
                               public kit::TableViewDataSource,
                               public kit::TableViewDelegate {
  public:
    static constexpr const char* kTitle = "晒单详情";
    static constexpr const char* kReplyTitle = "回复";
    static constexpr const char* kPlaceholderImage = "VYRK_iPhone_productshow_empty.png";
    static constexpr double kSeparatorInset = 7;

    void setShowOrderItem(const base::json::Json& item);
    const base::json::Json& showOrderItem() const { return showOrderItem_; }
    void setGoodsId(const std::string& goodsId) { goodsId_ = goodsId; }
    const std::vector<show_order::ReplyRow>& replyArr() const { return replyArr_; }
    kit::TableView& detailShowTB() const { return *detailShowTB_; }
    kit::View& headerView() const { return *headerView_; }
    kit::ScrollView& picScrollView() const { return *picScrollView_; }
    kit::Label& contentLabel() const { return *contentLabel_; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void initHeaderView();
    void getGoodsShowOrderList();
    void replyBtnTapped();
    void backBtnTapped();

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

  protected:
    // The twin's own: its bar (returns its bottom), reply cell and reply screen.
    virtual double addTopBar() = 0;
    virtual std::shared_ptr<TamvoShowOrderReplyCell> makeCell() const = 0;
    virtual std::shared_ptr<TamvoShowOrderReplyVC> makeReply() const = 0;

  private:
    void buildHeader(double width);
    void postArrived(const base::json::Json& reply);
    void takeReplies();

    base::json::Json showOrderItem_ = base::json::Json::object();
    std::string goodsId_;
    // The post being asked, its spinner over the detail.
    TamvoLoadWait loading_;
    std::vector<show_order::ReplyRow> replyArr_;
    std::shared_ptr<kit::TableView> detailShowTB_;
    std::shared_ptr<kit::View> headerView_;
    std::shared_ptr<kit::Label> contentTitleLabel_, userLabel_, dateLabel_, contentLabel_;
    std::shared_ptr<kit::ScrollView> picScrollView_;
    std::vector<std::shared_ptr<kit::RemoteImageView>> pictures_;
};
