/*
 * Lays out the tablet retrieval screen: pad_panel's titled panel supplies the cancel and confirm
 * buttons, the form table sits below it, centred across the view, and the buttons are wired to
 * confirmClick and backClick.
 */
#include "account/TamvoFindWordViewController_iPad.h"

#include "account/TamvoPadPanel.h"
#include "gfx/Font.h"
#include "kit/Button.h"
#include "kit/Label.h"
#include "kit/TableView.h"

void TamvoFindWordViewController_iPad::viewDidLoad() {
    TamvoFindWordViewController::viewDidLoad();
    auto& root = *view();
    auto bar = pad_panel::addTitledPanel(root, kPanelWidth, kPanelTop, kButtonHeight,
                                         {kButtonWidth, kButtonHeight}, kTitle, "确定");
    backButton_ = bar.cancelButton;
    confirmButton_ = bar.confirmButton;

    // The table starts 24 points below the panel's bar: 40 + 36 + 24 = 100.
    const double top = kPanelTop + kButtonHeight + 24;
    // Three rows and their hint slots.
    loadForm({(root.bounds().size.width - kRowWidth) / 2, top, kRowWidth, 6 * kRowHeight}, kRowWidth,
             kButtonLeft);
    // Flexible side margins keep the centred table centred as the view's width changes on
    // rotation.
    tableView()->setAutoresizingMask(kit::FlexibleLeftMargin | kit::FlexibleRightMargin);

    auto self = std::static_pointer_cast<TamvoFindWordViewController_iPad>(shared_from_this());
    confirmButton_->addTarget(self, &TamvoFindWordViewController_iPad::confirmClick,
                              kit::ControlEventTouchUpInside);
    backButton_->addTarget(self, &TamvoFindWordViewController_iPad::backClick,
                           kit::ControlEventTouchUpInside);
}

// Cancel closes the presented screen, animated.
void TamvoFindWordViewController_iPad::backClick(kit::Control&) {
    dismissViewControllerAnimated(true);
}
