// tamvo-shop with every kind of overlay up: once the program has launched it
// shows an alert, an action sheet, the HUD and a popover, then says so on
// standard output. The exit test runs it as it runs the program, to see it
// end cleanly with all of them on screen.

#include <cstdio>
#include <memory>

#include "app/TamvoCommandLine.h"
#include "app/TamvoShopProgram.h"
#include "base/RunLoop.h"
#include "kit/ActionSheet.h"
#include "kit/AlertView.h"
#include "kit/PopoverController.h"
#include "kit/ViewController.h"
#include "kit/Window.h"
#include "ui/ProgressHUD.h"

namespace {

// Held as a screen would hold it, here for the life of the process.
std::shared_ptr<kit::PopoverController>& probePopover() {
    static std::shared_ptr<kit::PopoverController> popover;
    return popover;
}

void showOverlays() {
    const auto window = kit::Window::keyWindow();
    if (!window) {
        std::puts("no window");
        std::fflush(stdout);
        return;
    }
    auto popover = std::make_shared<kit::PopoverController>(std::make_shared<kit::ViewController>());
    popover->setPopoverContentSize({200, 120});
    popover->presentPopoverFromRect({100, 200, 40, 40}, *window, kit::PopoverArrowDirectionUp, false);
    probePopover() = popover;
    const std::weak_ptr<kit::ActionSheetDelegate> noSheetDelegate;
    std::make_shared<kit::ActionSheet>("分享", noSheetDelegate, "取消", std::nullopt,
                                       std::vector<std::string>{"微信", "微博"})
        ->showInView(*window);
    ProgressHUD::startWithStatus("加载中", false);
    const std::weak_ptr<kit::AlertViewDelegate> noAlertDelegate;
    std::make_shared<kit::AlertView>("提示", "订单支付失败", noAlertDelegate, "确定")->show();
    // The HUD comes up on the next turn; say so after it.
    base::mainQueue().async([] {
        std::puts(ProgressHUD::sharedView()->window() && kit::AlertView::visibleAlert() &&
                          !kit::ActionSheet::visibleSheets().empty() && probePopover()->isPopoverVisible()
                      ? "overlays up"
                      : "overlays missing");
        std::fflush(stdout);
    });
}

}  // namespace

int main(int argc, char** argv) {
    TamvoShopProgram program(TamvoCommandLine::parse(argc, argv));
    base::mainQueue().async(showOverlays);
    return program.run();
}
