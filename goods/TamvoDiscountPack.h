#pragma once
// The shop's discount packages, ten a page (the same list whichever goods it
// was opened from): picture, name, description, both prices and a button
// that opens the goods detail in this list's place on the stack. The phone
// shows one goods per row, the tablet two. Exactly one of the list, the
// empty view and the bad-network view shows; a tap on the bad-network view
// asks page 1 again. A failure with goods on screen keeps them.

#include <memory>
#include <vector>

#include "base/Json.h"
#include "goods/GoodsPagedListVC.h"

namespace kit {
class Button;
class Control;
}  // namespace kit

class TamvoDiscountPack : public GoodsPagedListVC {
  public:
    static constexpr const char* kTitle = "优惠套餐";
    static constexpr double kRowHeight = 145;
    static constexpr double kRowGap = 5;
    static constexpr int kFirstButtonTag = 20;

    const std::vector<base::json::Json>& productArray() const { return productArray_; }
    bool isShowingBadNetwork() const;
    bool isShowingEmpty() const;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void showProductView();
    void showEmptyProductView();
    void showBadNetworkView();
    void backBtnTapped(kit::Control& sender);

    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override { return kRowGap; }
    double heightForFooterInSection(kit::TableView& tableView, int section) override { return kRowGap; }
    std::shared_ptr<kit::View> viewForHeaderInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::View> viewForFooterInSection(kit::TableView& tableView, int section) override;
    int numberOfRowsInSection(kit::TableView& tableView, int section) override { return 1; }

  protected:
    virtual std::shared_ptr<kit::View> makeTopBar() = 0;
    virtual gfx::Color backgroundColor() const = 0;
    virtual void willGoBack() {}
    // Opens the goods detail of entry `index` in this list's place.
    void openGoods(std::size_t index);
    virtual void willOpenGoods(kit::ViewController& detail) {}
    virtual std::string detailClass() const = 0;

    void requestPage(const Request& request) override;
    const char* listKey() const override { return "goodsList"; }
    void showPage(ListPaging::Outcome outcome, const base::json::Json& reply,
                  const base::json::Json& entries) override;
    void pageFailed(bool transport) override;

  private:
    void badNetworkTapped(kit::Control& sender);
    void showOnly(kit::View* shown);

    std::vector<base::json::Json> productArray_;
    std::shared_ptr<kit::View> emptyProductView_;
    std::shared_ptr<kit::View> badNetworkView_;
};
