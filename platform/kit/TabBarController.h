#pragma once
// Shows one of several child controllers above a tab bar. Its view holds
// two subviews, the content view first and the tab bar second, so that a
// container around it can move or stretch them.
//
// A tap on a tab asks the delegate, selects the tab and tells the
// delegate; a tap on the selected tab of a navigation controller returns it
// to its root screen. Selecting in code tells no one.

#include <memory>
#include <vector>

#include "kit/TabBar.h"
#include "kit/ViewController.h"

namespace kit {

class TabBarController;

class TabBarControllerDelegate {
  public:
    virtual ~TabBarControllerDelegate() = default;
    virtual bool shouldSelectViewController(TabBarController& tabs, ViewController& controller) {
        return true;
    }
    virtual void didSelectViewController(TabBarController& tabs, ViewController& controller) {}
};

class TabBarController : public ViewController, public TabBarDelegate {
  public:
    TabBarController() = default;

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return tabs_; }
    // Each controller's tab item goes into the bar; the first one is selected
    // unless the selected controller stays.
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers);
    int selectedIndex() const { return selected_; }
    // An index outside the tabs changes nothing.
    void setSelectedIndex(int index);
    std::shared_ptr<ViewController> selectedViewController() const;
    void setSelectedViewController(const ViewController* controller);

    void setDelegate(std::weak_ptr<TabBarControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    TabBar& tabBar();
    View& contentView();
    bool isTabBarHidden() const { return barHidden_; }
    // Hidden, the content view takes the bar's place as well.
    void setTabBarHidden(bool hidden, bool animated = false);

    void loadView() override;

    bool shouldSelectItem(TabBar& bar, TabBarItem& item) override;
    void didSelectItem(TabBar& bar, TabBarItem& item) override;

  protected:
    std::vector<std::shared_ptr<ViewController>> childrenForAppearance() const override;

  private:
    void show(int index);
    void layoutParts();
    std::shared_ptr<ViewController> controllerForItem(const TabBarItem& item) const;

    std::vector<std::shared_ptr<ViewController>> tabs_;
    int selected_ = -1;
    std::shared_ptr<View> content_;
    std::shared_ptr<TabBar> bar_;
    bool barHidden_ = false;
    std::weak_ptr<TabBarControllerDelegate> delegate_;
};

}  // namespace kit
