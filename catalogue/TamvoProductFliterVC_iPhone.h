#pragma once
// The phone category list: a category's goods, and from the filter panel's
// "ProductFliterAction" the goods matching its attributes and brand. A
// filter of the category alone (the panel cleared) returns to the category.
//
// The panel waits under the whole tab interface on the right; the filter
// button slides the tab interface 260 points to the left to uncover it, and
// a transparent cover over the list's visible strip closes it on a tap. The
// panel is closed whenever the list leaves the screen, so the tabs never
// stay shifted.

#include <memory>

#include "catalogue/TamvoProductFliterVC.h"

namespace kit {
class NavigationController;
class Window;
}  // namespace kit
class TamvoProductParaFliter_iPhone;

class TamvoProductFliterVC_iPhone : public TamvoProductFliterVC {
  public:
    static constexpr const char* kFilterNotification = "ProductFliterAction";
    static constexpr double kPanelWidth = 260;
    static constexpr double kPanelSlideDuration = 0.2;

    ~TamvoProductFliterVC_iPhone() override;

    // Filter mode with the notification's parameters (text values), or
    // without one the filter already held.
    void getProductItemDataWithParam(const base::Notification* notification);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // The filter button, the panel's done button and a tap on the cover: open or close.
    void paraFliterBtnTapped(kit::Control& sender) override;

    bool isParaFliterOpen() const { return panelOpen_; }
    const std::shared_ptr<TamvoProductParaFliter_iPhone>& paraFliter() const { return paraFliter_; }
    const std::shared_ptr<kit::Window>& coverWindow() const { return coverWindow_; }

  protected:
    void initNotifi() override;
    // Builds the filter panel of the list's category, once; a list that has
    // no category yet (it learns it later) or shows a keyword gets none.
    void loadParaFliter();

  private:
    void filterNotified(const base::Notification& notification);
    void loadBottomView();
    void unloadBottomView();
    void initCoverWindow();
    void closeParaFliter(bool animated);
    // What slides: the tab interface, or the navigation when the list stands alone.
    kit::View* slidingView();

    std::shared_ptr<TamvoProductParaFliter_iPhone> paraFliter_;
    std::shared_ptr<kit::NavigationController> paraFliterNav_;
    std::shared_ptr<kit::Window> coverWindow_;
    std::weak_ptr<kit::View> slidView_;
    bool panelOpen_ = false;
};
