/*
 * Builds the tablet change-password layout inside a titled panel and wires its save and cancel
 * buttons to save and close; close chooses between dismissing and popping by how the screen was
 * shown.
 */
#include "account/TamvoPasswordViewController_iPad.h"

#include "account/TamvoPadPanel.h"

#include "gfx/Font.h"
#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/Label.h"
#include "kit/NavigationController.h"

void TamvoPasswordViewController_iPad::viewDidLoad() {
    TamvoPasswordViewController::viewDidLoad();
    auto& root = *view();
    auto bar = pad_panel::addTitledPanel(root, kPanelWidth, kPanelTop, 220, {kButtonWidth, kButtonHeight},
                                         kTitle, "保存");
    auto panel = bar.panel;
    backButton_ = bar.cancelButton;
    saveButton_ = bar.confirmButton;
    // The fields start below the buttons at 36 + 24 = 60, so the three 45-point rows end at 195,
    // inside the 220-point panel.
    makeFields(*panel, {0, kButtonHeight + 24}, kPanelWidth);

    auto self = std::static_pointer_cast<TamvoPasswordViewController_iPad>(shared_from_this());
    saveButton_->addTarget(self, &TamvoPasswordViewController_iPad::navOkClick,
                           kit::ControlEventTouchUpInside);
    backButton_->addTarget(self, &TamvoPasswordViewController_iPad::navBackClick,
                           kit::ControlEventTouchUpInside);
}

void TamvoPasswordViewController_iPad::close() {
    // Presented alone or as the root of a navigation of its own; pushed
    // into a pane's navigation, it is popped.
    auto* navigation = navigationController();
    // A presented navigation is dismissed whole, one holding more than this screen is popped, and
    // otherwise this controller dismisses itself.
    if (navigation && navigation->presentingViewController())
        navigation->dismissViewControllerAnimated(true);
    else if (navigation && navigation->viewControllers().size() > 1)
        navigation->popViewControllerAnimated(true);
    else
        dismissViewControllerAnimated(true);
}
