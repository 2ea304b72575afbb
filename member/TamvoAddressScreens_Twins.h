#pragma once
// The phone and tablet faces of the address list, the address detail and
// the address form. The phone's screens are pushed and popped, over the
// whole screen (the tab bar hides while they show); the tablet's
// list closes by a pop when it was pushed (the member hub) and by a dismiss
// as the root of a presented stack (the settlement).

#include "member/TamvoAddressDetailViewController.h"
#include "member/TamvoAddressViewController.h"
#include "member/TamvoNewAddressViewController.h"
#include "ui/TamvoNavgationView.h"
#include "ui/TamvoiPadNavView.h"

class TamvoAddressViewController_iPhone : public TamvoAddressViewController, public NavgationDelegate {
  public:
    TamvoAddressViewController_iPhone() { setHidesBottomBarWhenPushed(true); }
    static constexpr const char* kTitle = "地址管理";
    void navBackClick(kit::Button& sender) override;
    void navOkClick(kit::Button& sender) override { openForm(); }

  protected:
    kit::Idiom idiom() const override { return kit::Idiom::Phone; }
    std::shared_ptr<kit::View> makeTopBar() override;
    std::string textureName() const override { return "VYRK_iPhone4_4S_Greytexture_bg.png"; }
    gfx::Rect tableFrame(double barBottom) const override;
    gfx::Point emptyOrigin() const override { return {60, 120}; }
    std::shared_ptr<kit::ViewController> makeDetail(std::shared_ptr<TamvoAddressItem> address) override;
    std::shared_ptr<kit::ViewController> makeForm() override;
};

class TamvoAddressViewController_iPad : public TamvoAddressViewController, public iPadNavDelegate {
  public:
    static constexpr const char* kTitle = "收货地址管理";
    void backClick(kit::Button& sender) override;
    void commitClick(kit::Button& sender) override { openForm(); }

  protected:
    kit::Idiom idiom() const override { return kit::Idiom::Tablet; }
    std::shared_ptr<kit::View> makeTopBar() override;
    std::string textureName() const override { return "VYRK_iPadHD_Greytexture_bg.png"; }
    gfx::Rect tableFrame(double barBottom) const override;
    gfx::Point emptyOrigin() const override { return {270, 130}; }
    std::shared_ptr<kit::ViewController> makeDetail(std::shared_ptr<TamvoAddressItem> address) override;
    std::shared_ptr<kit::ViewController> makeForm() override;
};

class TamvoDetailAddressViewController_iPhone : public TamvoAddressDetailViewController,
                                                public NavgationDelegate {
  public:
    TamvoDetailAddressViewController_iPhone() { setHidesBottomBarWhenPushed(true); }
    static constexpr const char* kTitle = "收货地址";
    void navBackClick(kit::Button& sender) override { goBack(); }
    void navOkClick(kit::Button& sender) override { modify(); }

  protected:
    kit::Idiom idiom() const override { return kit::Idiom::Phone; }
    std::shared_ptr<kit::View> makeTopBar() override;
    std::string textureName() const override { return "VYRK_iPhone4_4S_Greytexture_bg.png"; }
    gfx::Rect tableFrame(double barBottom) const override;
    std::shared_ptr<TamvoNewAddressViewController> makeForm() override;
    std::string deletePicture(bool pressed) const override;
    std::string defaultPicture(bool pressed) const override;
};

class TamvoAddressInfoViewController_iPad : public TamvoAddressDetailViewController, public iPadNavDelegate {
  public:
    static constexpr const char* kTitle = "收货地址管理";
    void backClick(kit::Button& sender) override { goBack(); }
    void commitClick(kit::Button& sender) override { modify(); }

  protected:
    kit::Idiom idiom() const override { return kit::Idiom::Tablet; }
    std::shared_ptr<kit::View> makeTopBar() override;
    std::string textureName() const override { return "VYRK_iPadHD_Greytexture_bg.png"; }
    gfx::Rect tableFrame(double barBottom) const override;
    std::shared_ptr<TamvoNewAddressViewController> makeForm() override;
    std::string deletePicture(bool pressed) const override;
    std::string defaultPicture(bool pressed) const override;
};

class TamvoNewAddressViewController_iPhone : public TamvoNewAddressViewController, public NavgationDelegate {
  public:
    TamvoNewAddressViewController_iPhone() { setHidesBottomBarWhenPushed(true); }
    void navBackClick(kit::Button& sender) override { goBack(); }
    void navOkClick(kit::Button& sender) override { save(); }

  protected:
    kit::Idiom idiom() const override { return kit::Idiom::Phone; }
    std::shared_ptr<kit::View> makeTopBar() override;
    void setBarTitle(const std::string& title) override;
    std::string textureName() const override { return "VYRK_iPhone4_4S_Greytexture_bg.png"; }
    gfx::Rect scrollFrame(double barBottom) const override;
    gfx::Size scrollContentSize() const override;
    gfx::Rect tableFrame() const override;
    gfx::Rect pickerFrame() const override;
    void rowTapped(int row) override;
    void pickerClosed() override;

  private:
    // Fits the scroll area above the picker, or gives it the whole height.
    gfx::Rect fitScrollArea(bool abovePicker);

    std::shared_ptr<TamvoNavgationView> bar_;
};

class TamvoNewAddressViewController_iPad : public TamvoNewAddressViewController, public iPadNavDelegate {
  public:
    void backClick(kit::Button& sender) override { goBack(); }
    void commitClick(kit::Button& sender) override { save(); }

  protected:
    kit::Idiom idiom() const override { return kit::Idiom::Tablet; }
    std::shared_ptr<kit::View> makeTopBar() override;
    void setBarTitle(const std::string& title) override;
    std::string textureName() const override { return "VYRK_iPadHD_Greytexture_bg.png"; }
    // A narrow margin under the bar and rows a little lower than the phone's:
    // with the drawn keys up, the rows down to 所在地区 stay above them, so
    // the region row takes a tap where it reads without a drag of the form.
    static constexpr double kRowHeight = 45;
    gfx::Rect scrollFrame(double barBottom) const override { return {0, barBottom + 10, 764, 556}; }
    // As tall as its rows: a drag with the keyboard up never carries the last row out of sight.
    gfx::Size scrollContentSize() const override { return {764, tableFrame().maxY()}; }
    gfx::Rect tableFrame() const override { return {20, 0, 724, TamvoAddressForm::kRowCount * kRowHeight}; }
    double rowHeight() const override { return kRowHeight; }
    gfx::Rect pickerFrame() const override { return {400, 120, 320, 160}; }

  private:
    std::shared_ptr<TamvoiPadNavView> bar_;
};
