/*
 * Declares the phone hub: as NavgationDelegate it takes the bar's back tap, fills rows with
 * TamvoMyPhoneCell and names a phone screen per row; kTableTop (74) is where the list begins under
 * the bar.
 */
#pragma once
// The phone member hub: its own top bar ("返回", 我的话机) over the six rows.

#include <memory>

#include "member/TamvoMyPhoneViewController.h"
#include "ui/TamvoNavgationView.h"

class TamvoMyPhoneViewController_iPhone : public TamvoMyPhoneViewController, public NavgationDelegate {
  public:
    static constexpr double kTableTop = 74;

    TamvoMyPhoneViewController_iPhone();

    const std::shared_ptr<TamvoNavgationView>& topBar() const { return topBar_; }

    void loadView() override;

    void navBackClick(kit::Button& sender) override;

    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;

  protected:
    const char* rowScreen(int row) const override;

  private:
    // Made in loadView; null before it.
    std::shared_ptr<TamvoNavgationView> topBar_;
};
