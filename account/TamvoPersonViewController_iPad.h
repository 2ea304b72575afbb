#pragma once
// The tablet's profile screen: a pane of the more page (or pushed by the
// member hub) with the avatar, the nick name and the cancel and save buttons
// above the form. While the keyboard shows it tells the more page to lift
// the pane ("changeFrame" YES, then NO) and ends the form at the keyboard. Cancelling tells the more page to
// show the member hub again; a saved new avatar is announced ("changePic")
// once the server stored it.

#include "account/TamvoPersonViewController.h"
#include "base/NotificationCenter.h"
#include "ui/TamvoPersonPane.h"
#include "ui/TopBarView.h"

class TamvoPersonViewController_iPad : public TamvoPersonViewController, public TamvoPersonPane {
  public:
    static constexpr const char* kInitialSex = "男";
    static constexpr const char* kInitialRegion = "江苏南京江宁区";
    static constexpr const char* kTitle = "个人资料";

    ~TamvoPersonViewController_iPad() override;

    kit::Button& cancelButton() const { return *cancelButton_; }
    kit::Button& modifyButton() const { return *modifyButton_; }
    // Leads back to the member hub while the form does not show: the 返回
    // of the bar that stands, titled, in the form's place.
    kit::Button& backButton() const { return *backButton_; }
    TopBarView& noFormBar() const { return *noFormBar_; }

    void setPersonDelegate(std::weak_ptr<PersonDelegate> delegate) override {
        delegate_ = std::move(delegate);
    }

    void viewDidLoad() override;
    bool shouldAutorotateToInterfaceOrientation(kit::InterfaceOrientation) const override { return true; }

    void modifyClick(kit::Control& sender) { save(); }
    void backClick(kit::Control& sender);

  protected:
    std::string rowPicture(int row, bool pressed) const override;
    double rowTitleFontSize() const override { return 15; }
    gfx::Rect valueFrame(int row) const override;
    std::function<void()> savedAnnouncement() const override;
    // With the form (and its header's 取消) hidden, a bar with the title and
    // 返回 stands over what shows in its place.
    void formShown(bool shown) override;

  private:
    void keyboardWillShow(const base::Notification& notification);
    void keyboardWillHide(const base::Notification& notification);

    // Where the form rests while the keyboard is down.
    const gfx::Rect restTableFrame_{20, 10, 724, 548};
    std::weak_ptr<PersonDelegate> delegate_;
    std::shared_ptr<kit::Button> cancelButton_;
    std::shared_ptr<kit::Button> modifyButton_;
    std::shared_ptr<TopBarView> noFormBar_;
    std::shared_ptr<kit::Button> backButton_;
};
