#pragma once
// The tablet products tab: the category list on the left and, beside it, a
// pane with its own navigation (bar hidden) whose first screen is the goods
// list; goods details open in that pane.

#include <memory>

#include "kit/ViewController.h"
#include "ui/TamvoProductPanes.h"

class TamvoCategoryVC_iPad;
class TamvoProductFliterVC_iPad;

class TamvoProductVC_iPad : public kit::ViewController, public TamvoProductPanes {
  public:
    static constexpr const char* kTitle = "产品";
    static constexpr const char* kPageName = "iPad商品";
    // The goods list's two tiles: x 20 and 348, 320 wide, and a margin.
    static constexpr double kRightPaneWidth = 688;
    static constexpr double kMinimumLeftWidth = 220;

    TamvoProductVC_iPad();

    const std::shared_ptr<TamvoCategoryVC_iPad>& leftViewController() const { return leftViewController_; }
    std::shared_ptr<kit::NavigationController> rightViewController() const override {
        return rightViewController_;
    }
    const std::shared_ptr<TamvoProductFliterVC_iPad>& productList() const { return productList_; }

    void loadView() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

  private:
    std::shared_ptr<TamvoCategoryVC_iPad> leftViewController_;
    std::shared_ptr<TamvoProductFliterVC_iPad> productList_;
    std::shared_ptr<kit::NavigationController> rightViewController_;
};
