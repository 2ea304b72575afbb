#pragma once
// The tablet goods list, the right pane of the products tab: two goods a
// row, the category list beside it handing it each chosen category, the
// root's search bar handing it keywords ("ProductSearchAction"), and a goods
// detail pushed over it in its pane. It lives as long as the products tab.

#include <memory>

#include "catalogue/TamvoProductFliterVC.h"

class TamvoCategoryVC_iPad;
class TamvoProductParaFliter_iPad;
namespace kit {
class NavigationController;
}

class TamvoProductFliterVC_iPad : public TamvoProductFliterVC {
  public:
    static constexpr const char* kPageName = "iPad商品列表";
    static constexpr const char* kSearchActionNotification = "ProductSearchAction";
    static constexpr const char* kFilterNotification = "ProductFliterAction";
    static constexpr const char* kAddedToCartNotification = "AddNewItemToShopCartSuc";
    static constexpr double kAllLoadedEndDelay = 0.5;
    static constexpr double kAllLoadedReloadDelay = 1.0;
    // The head keeps its controls at the left: the root's search bar lies
    // over the right of every tab's screen.
    static constexpr double kSortBarX = 10;
    static constexpr double kSortBarY = 12;
    static constexpr double kSortBarWidth = 310;
    static constexpr double kPanelWidth = 260;
    static constexpr double kPanelSlideDuration = 0.5;

    std::shared_ptr<TamvoCategoryVC_iPad> leftViewController() const { return leftViewController_.lock(); }
    void setLeftViewController(const std::shared_ptr<TamvoCategoryVC_iPad>& categories);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // The filter button and the panel's done button: the pane moves left to
    // uncover the panel, or back over it.
    void paraFliterBtnTapped(kit::Control& sender) override;
    bool isParaFliterOpen() const;
    const std::shared_ptr<TamvoProductParaFliter_iPad>& paraFliter() const { return paraFliter_; }
    void viewWillDisappear(bool animated) override;

    // A keyword from the root's search bar: keyword mode from page 1, no filter button.
    void receiveSearchNotification(const base::Notification& notification);
    // Hears the root's searches from now on, before its view is loaded too:
    // the first search may come before the products tab was ever shown.
    void listenForSearches();
    // The filter panel's parameters as posted (the category alone included).
    void getProductItemDataWithParam(const base::Notification* notification);
    // The goods detail put a goods in the cart: the pane returns to the list.
    void addNewItemToShopCart(const base::Notification& notification);
    // The category list's selected row changed.
    void lastSelectedRowChanged();

  protected:
    void initNotifi() override;
    const char* pageName() const override { return kPageName; }
    const char* goodsDetailClass() const override { return "TamvoGoodsVC_iPad"; }
    int goodsIndexOf(const TamvoTilePath& path) const override { return path.goodsIndex(); }
    std::shared_ptr<KQPRDTBDelegate> makeTableSource() const override;
    bool hasTopBar() const override { return false; }
    gfx::Rect sortBarFrame(double width) const override;
    gfx::Rect filterButtonFrame(double width) const override;
    void stopHudAfterReply() override;
    void endLoadingAfterAllLoaded() override;

  private:
    void filterNotified(const base::Notification& notification);

    std::weak_ptr<TamvoCategoryVC_iPad> leftViewController_;
    std::shared_ptr<TamvoProductParaFliter_iPad> paraFliter_;
    std::shared_ptr<kit::NavigationController> paraFliterNav_;
    bool listeningForSearches_ = false;
};
