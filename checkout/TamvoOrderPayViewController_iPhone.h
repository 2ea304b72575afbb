#pragma once
// The phone settlement: top bar (返回 / 确定), the delivery address (a tap
// anywhere outside the buttons opens the address change), the lines in one
// table row, and the postage, count and totals below.

#include "checkout/TamvoChangeAddressViewController_iPhone.h"
#include "checkout/TamvoOrderPayViewController.h"
#include "kit/GestureRecognizer.h"
#include "kit/TableView.h"
#include "ui/TamvoNavgationView.h"

namespace kit {
class Label;
class TapGestureRecognizer;
}  // namespace kit

class TamvoOrderPayViewController_iPhone : public TamvoOrderPayViewController,
                                           public NavgationDelegate,
                                           public ChangeAddressDelegate,
                                           public kit::TableViewDataSource,
                                           public kit::TableViewDelegate,
                                           public kit::GestureRecognizerDelegate {
  public:
    static constexpr double kHeaderStrip = 23;
    static constexpr const char* kNoAddressYetText = "收货地址：您还没有收货地址，请点此添加";

    kit::Label& totalLabel() const { return *totalLabel_; }
    kit::Label& summaryLabel() const { return *summaryLabel_; }
    kit::Label& postageLabel() const { return *postageLabel_; }
    kit::Label& addressLabel() const { return *addressLabel_; }

    void navBackClick(kit::Button& sender) override;
    void navOkClick(kit::Button& sender) override;
    void updateAddressInfo(const std::shared_ptr<TamvoAddressItem>& address) override;
    void oneFingerTwoTaps(kit::TapGestureRecognizer& recognizer);
    // The address tap leaves the buttons and the open coupon picker their own touches.
    bool shouldReceiveTouch(kit::GestureRecognizer& recognizer, const kit::Touch& touch) override;

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

  protected:
    void loadFunctionView() override;
    void showOrder() override;
    std::shared_ptr<TamvoCouponPicker> makeCouponPicker(const gfx::Rect& frame) const override;

  private:
    void fitAddressBesideReload();

    std::shared_ptr<kit::TableView> lineTable_;
    std::shared_ptr<kit::Label> nameLabel_;
    std::shared_ptr<kit::Label> phoneLabel_;
    std::shared_ptr<kit::Label> addressLabel_;
    std::shared_ptr<kit::Label> postageLabel_;
    std::shared_ptr<kit::Label> countLabel_;
    std::shared_ptr<kit::Label> totalLabel_;
    std::shared_ptr<kit::Label> summaryLabel_;
};
