#pragma once
// The phone's profile screen: its own top bar ("返回", "个人资料", "保存")
// over a scroll view with the form; the avatar and nick name head the
// table, the region picker rises along the bottom. Pushed by the member hub
// and the more page, it pops itself after a save.

#include "account/TamvoPersonViewController.h"
#include "ui/TamvoNavgationView.h"
#include "ui/TamvoTouchTableView.h"

namespace kit {
class ScrollView;
}

class TamvoPersonViewController_iPhone : public TamvoPersonViewController,
                                         public NavgationDelegate,
                                         public UITableviewTouchDelegate {
  public:
    static constexpr double kWidth = 320;
    static constexpr double kTableWidth = 304;
    static constexpr double kPickerHeight = 180;
    static constexpr const char* kTitle = "个人资料";

    const std::shared_ptr<TamvoNavgationView>& topBar() const { return topBar_; }

    void viewDidLoad() override;

    // NavgationDelegate
    void navBackClick(kit::Button& sender) override;
    void navOkClick(kit::Button& sender) override { save(); }
    // UITableviewTouchDelegate: a touch on the form puts the picker away.
    void touchesBegan(kit::TableView& table, const kit::TouchSet& touches, const kit::Event& event) override;
    // kit::TextFieldDelegate: the nick name and signature limits.
    bool shouldChangeCharactersInRange(kit::TextField& field, kit::TextRange range,
                                       const std::string& replacement) override;

  protected:
    std::string rowPicture(int row, bool pressed) const override;
    gfx::Rect valueFrame(int row) const override;
    kit::View& formView() const override;
    // 保存 shows only with the form: there is nothing to save without it.
    void formShown(bool shown) override;

  private:
    std::shared_ptr<kit::View> makeHeader();

    std::shared_ptr<TamvoNavgationView> topBar_;
    std::shared_ptr<kit::ScrollView> mainScrollView_;
};
