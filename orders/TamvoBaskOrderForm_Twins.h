#pragma once
// The phone and tablet show-order composers. The phone builds its bar
// ("取消", "商品晒单", "发表"), keeps the picture buttons in a bottom bar that
// rides on the keyboard's top edge while one shows, presents the picker and
// shows each picture as the JPEG that will be sent. The tablet comes as a
// form sheet with the picture buttons under the strip, shows the picker in a
// popover pointing at the button tapped for it, shows pictures as taken, and
// checks the count again when a picture arrives.

#include <memory>

#include "orders/TamvoBaskOrderForm.h"
#include "ui/TamvoNavgationView.h"
#include "ui/TamvoiPadNavView.h"

namespace base {
struct Notification;
}

class TamvoBaskOrderViewController_iPhone : public TamvoBaskOrderForm, public NavgationDelegate {
  public:
    static constexpr double kButtomHeight = 48;

    ~TamvoBaskOrderViewController_iPhone() override;
    void loadView() override;

    void navBackClick(kit::Button&) override { TamvoBaskOrderForm::navBackClick(); }
    void navOkClick(kit::Button&) override { TamvoBaskOrderForm::navOkClick(); }
    void KeyboardWillChangeFrame(const base::Notification& notification);
    void KeyboardWillHideFrame(const base::Notification& notification);

    kit::View& butomView() const { return *butomView_; }

  protected:
    double addTopBar() override;
    void placeButtons(const std::shared_ptr<kit::Button>& camera,
                      const std::shared_ptr<kit::Button>& library) override;
    bool showsTakenPicture() const override { return false; }
    bool checksArrivingPicture() const override { return false; }

  private:
    void moveButtomView(double bottom);
    // The form ends where the bar begins.
    void fitFormAbove(double barTop);

    std::shared_ptr<kit::View> butomView_;
};

class TamvoBaskViewController_iPad : public TamvoBaskOrderForm, public iPadNavDelegate {
  public:
    static constexpr gfx::Size kSheetSize{540, 620};

    TamvoBaskViewController_iPad();
    void loadView() override;

    void backClick(kit::Button&) override { navBackClick(); }
    void commitClick(kit::Button&) override { navOkClick(); }

  protected:
    double addTopBar() override;
    void placeButtons(const std::shared_ptr<kit::Button>& camera,
                      const std::shared_ptr<kit::Button>& library) override;
    bool showsTakenPicture() const override { return true; }
    bool checksArrivingPicture() const override { return true; }
};
