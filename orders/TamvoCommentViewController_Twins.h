#pragma once
// The phone and tablet goods comment. The phone shows it presented, in a
// scroll view that ends at the keyboard's top while one shows, closes the
// keyboard on a tap beside the inputs and stops the spinner when it leaves;
// it sends no empty goods id. The tablet shows it pushed, as a fixed area,
// and posts "changeFrame" (true / false) as the keyboard comes and goes so
// the member pages lift their pane.

#include <memory>

#include "orders/TamvoCommentViewController.h"
#include "ui/TamvoNavgationView.h"
#include "ui/TamvoiPadNavView.h"

namespace base {
struct Notification;
}
namespace kit {
class ScrollView;
}

class TamvoCommentViewController_iPhone : public TamvoCommentViewController, public NavgationDelegate {
  public:
    static constexpr double kExtraScroll = 150;

    void viewDidLoad() override;
    ~TamvoCommentViewController_iPhone() override;

    void navBackClick(kit::Button&) override { back(); }
    void navOkClick(kit::Button&) override { send(); }
    void hideWord(kit::Control& sender);
    void keyboardWillChangeFrame(const base::Notification& notification);
    void keyboardWillHide(const base::Notification& notification);

    kit::ScrollView& mainScrollView() const { return *mainScrollView_; }

  protected:
    double addTopBar() override;
    void placeCommentView(double top) override;
    bool sendsEmptyGoodsId() const override { return false; }

  private:
    // The scroll view's height while no keyboard shows.
    double restingHeight();

    std::shared_ptr<kit::ScrollView> mainScrollView_;
};

class TamvoCommentViewController_iPad : public TamvoCommentViewController, public iPadNavDelegate {
  public:
    static constexpr double kAreaLeft = 20;
    static constexpr double kAreaGap = 28;

    void viewDidLoad() override;
    ~TamvoCommentViewController_iPad() override;

    void backClick(kit::Button&) override { back(); }
    void commitClick(kit::Button&) override { send(); }
    void keyboardWillShow(const base::Notification& notification);
    void keyboardWillHide(const base::Notification& notification);

  protected:
    double addTopBar() override;
    void placeCommentView(double top) override;
    bool sendsEmptyGoodsId() const override { return true; }
};
