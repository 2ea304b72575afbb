#pragma once
// The tablet settlement: the buyer's addresses beside the order (a tap
// chooses one, 地址管理 opens the member centre's list and the addresses
// load again when it closes; a buyer with none is told in the box to add one
// there, the one way shown), one line a row, and the summary strip with
// postage, count, total and the pay button.

#include "checkout/TamvoOrderPayViewController.h"
#include "kit/TableView.h"
#include "ui/TamvoiPadNavView.h"

namespace kit {
class Button;
class Label;
}  // namespace kit

class TamvoOrderPayViewController_iPad : public TamvoOrderPayViewController,
                                         public iPadNavDelegate,
                                         public kit::TableViewDataSource,
                                         public kit::TableViewDelegate {
  public:
    static constexpr const char* kPayTitle = "去支付";
    static constexpr const char* kManageTitle = "地址管理";
    static constexpr const char* kNoAddressYetText = "您还没有收货地址，请点击“地址管理”添加";

    kit::Label& totalLabel() const { return *totalLabel_; }
    kit::Label& postageLabel() const { return *postageLabel_; }
    kit::Label& summaryLabel() const { return *summaryLabel_; }
    kit::Button& payButton() const { return *payButton_; }
    kit::TableView& addressTable() const { return *addressTable_; }

    void viewWillAppear(bool animated) override;
    void backClick(kit::Button& sender) override;
    void backButtonClick(kit::Control& sender);
    void goToPayClick(kit::Control& sender);
    void managerAddress(kit::Control& sender);
    void refreshPrice();

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

  protected:
    void loadFunctionView() override;
    void showOrder() override;
    std::shared_ptr<TamvoCouponPicker> makeCouponPicker(const gfx::Rect& frame) const override;
    const kit::View* confirmControl() const override;

  private:
    std::shared_ptr<kit::TableView> addressTable_;
    std::shared_ptr<kit::TableView> lineTable_;
    std::shared_ptr<kit::Label> nameLabel_;
    std::shared_ptr<kit::Label> phoneLabel_;
    std::shared_ptr<kit::Label> addressLabel_;
    std::shared_ptr<kit::Label> postageLabel_;
    std::shared_ptr<kit::Label> countLabel_;
    std::shared_ptr<kit::Label> totalLabel_;
    std::shared_ptr<kit::Label> summaryLabel_;
    std::shared_ptr<kit::Button> payButton_;
    // Set while the member centre's address list is up, so its closing reloads the addresses.
    bool managingAddresses_ = false;
};
