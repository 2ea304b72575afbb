#pragma once
// The phone and tablet goods comment. The phone shows it presented, with
// room to scroll the form above the keyboard and a tap beside the inputs
// closing the keyboard; it sends no empty goods id. The tablet shows it
// pushed (in the 更多 page's pane), the area at the left under the bar;
// its pane is not lifted for the keyboard: the scroll view under the bar
// ends at the keyboard, as on the phone.

#include <memory>

#include "orders/TamvoCommentViewController.h"
#include "ui/TamvoNavgationView.h"
#include "ui/TamvoiPadNavView.h"

class TamvoCommentViewController_iPhone : public TamvoCommentViewController, public NavgationDelegate {
  public:
    static constexpr double kExtraScroll = 150;

    void navBackClick(kit::Button&) override { back(); }
    void navOkClick(kit::Button&) override { send(); }
    void hideWord(kit::Control& sender);

  protected:
    double addTopBar() override;
    void placeCommentView(kit::ScrollView& scroll) override;
    bool sendsEmptyGoodsId() const override { return false; }
};

class TamvoCommentViewController_iPad : public TamvoCommentViewController, public iPadNavDelegate {
  public:
    static constexpr double kAreaLeft = 20;
    static constexpr double kAreaGap = 28;

    void backClick(kit::Button&) override { back(); }
    void commitClick(kit::Button&) override { send(); }

  protected:
    double addTopBar() override;
    void placeCommentView(kit::ScrollView& scroll) override;
    bool sendsEmptyGoodsId() const override { return true; }
};
