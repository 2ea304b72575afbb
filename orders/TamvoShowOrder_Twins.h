/*
 * Pairs each show-order screen with a phone subclass and a tablet subclass. Each one implements
 * its device's bar delegate, forwards the bar's taps to the base screen's handlers, and fills in
 * the base's pure hooks for the bar, the cells and the screen it opens next. Phone classes answer
 * NavgationDelegate (navBackClick, navOkClick), and tablet ones answer iPadNavDelegate (backClick,
 * commitClick).
 */
#pragma once
// The phone and tablet show-order list, detail and reply: their bars,
// cells, the screens they open, and the reply screen's two texts.

#include <memory>

#include "orders/TamvoShowOrderDetailVC.h"
#include "orders/TamvoShowOrderListVC.h"
#include "orders/TamvoShowOrderReplyVC.h"
#include "ui/TamvoNavgationView.h"
#include "ui/TamvoiPadNavView.h"

// Only the back tap is forwarded, since the list's bar is given a back title alone.
class TamvoShowOrderList_iPhone : public TamvoShowOrderListVC, public NavgationDelegate {
  public:
    void navBackClick(kit::Button&) override { backBtnTapped(); }

  protected:
    double addTopBar() override;
    std::shared_ptr<TamvoShowOrderCell> makeCell() const override;
    std::shared_ptr<TamvoShowOrderDetailVC> makeDetail() const override;
};

class TamvoShowOrderList_iPad : public TamvoShowOrderListVC, public iPadNavDelegate {
  public:
    void backClick(kit::Button&) override { backBtnTapped(); }

  protected:
    double addTopBar() override;
    std::shared_ptr<TamvoShowOrderCell> makeCell() const override;
    std::shared_ptr<TamvoShowOrderDetailVC> makeDetail() const override;
};

class TamvoShowOrderDetail_iPhone : public TamvoShowOrderDetailVC, public NavgationDelegate {
  public:
    void navBackClick(kit::Button&) override { backBtnTapped(); }
    // The bar's second button opens the reply screen through replyBtnTapped.
    void navOkClick(kit::Button&) override { replyBtnTapped(); }

  protected:
    double addTopBar() override;
    std::shared_ptr<TamvoShowOrderReplyCell> makeCell() const override;
    std::shared_ptr<TamvoShowOrderReplyVC> makeReply() const override;
};

class TamvoShowOrderDetail_iPad : public TamvoShowOrderDetailVC, public iPadNavDelegate {
  public:
    void backClick(kit::Button&) override { backBtnTapped(); }
    void commitClick(kit::Button&) override { replyBtnTapped(); }

  protected:
    double addTopBar() override;
    std::shared_ptr<TamvoShowOrderReplyCell> makeCell() const override;
    std::shared_ptr<TamvoShowOrderReplyVC> makeReply() const override;
};

class TamvoShowOrderReply_iPhone : public TamvoShowOrderReplyVC, public NavgationDelegate {
  public:
    static constexpr const char* kEmptyText = "请输入回复内容";
    static constexpr const char* kAccepted = "提交成功";

    // Back cancels and the bar's second button sends; uploadBtnTapped ignores a tap while a reply
    // is already under way.
    void navBackClick(kit::Button&) override { cancelBtnTapped(); }
    void navOkClick(kit::Button&) override { uploadBtnTapped(); }

  protected:
    double addTopBar() override;
    // Shown by uploadBtnTapped when the reply check finds the text empty.
    const char* emptyTextMessage() const override { return kEmptyText; }
    // Copied into a std::string when the reply is sent, so the toast still has its words if the
    // screen is gone by the time the server answers.
    const char* acceptedMessage() const override { return kAccepted; }
};

class TamvoShowOrderReply_iPad : public TamvoShowOrderReplyVC, public iPadNavDelegate {
  public:
    // The tablet uses its own wording for both messages.
    static constexpr const char* kEmptyText = "请输入回复信息";
    static constexpr const char* kAccepted = "回复成功";

    void backClick(kit::Button&) override { cancelBtnTapped(); }
    void commitClick(kit::Button&) override { uploadBtnTapped(); }

  protected:
    double addTopBar() override;
    const char* emptyTextMessage() const override { return kEmptyText; }
    const char* acceptedMessage() const override { return kAccepted; }
};
