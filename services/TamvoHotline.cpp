#include "services/TamvoHotline.h"

#include <optional>
#include <vector>

#include "base/Settings.h"
#include "kit/AlertView.h"
#include "sys/Application.h"

namespace {

std::string shownNumber() {
    return base::Settings::shared().string(base::setting::kHotlineDisplay);
}

}  // namespace

std::string TamvoHotline::question() {
    return "致电" + shownNumber() + "?";
}

void TamvoHotline::ask(std::weak_ptr<kit::AlertViewDelegate> delegate) {
    auto alert = std::make_shared<kit::AlertView>(std::nullopt, question(), std::move(delegate),
                                                  std::string("取消"), std::vector<std::string>{"好"});
    alert->setTag(kAlertTag);
    alert->show();
}

bool TamvoHotline::answered(const kit::AlertView& alertView, int buttonIndex) {
    if (alertView.tag() != kAlertTag) return false;
    if (buttonIndex == 1) call();
    return true;
}

void TamvoHotline::call() {
    auto& application = sys::Application::shared();
    const std::string url = "tel:" + base::Settings::shared().string(base::setting::kHotline);
    const bool dials = application.hasURLHandler(sys::urlScheme(url));
    application.openURL(url);
    if (dials) return;
    // Closing the question must not be all that happens: the person still
    // needs the number to call from another phone, read at one glance with
    // what it is ("热线：" never parted from it where the line can hold both).
    const std::string number = shownNumber();
    auto alert = std::make_shared<kit::AlertView>(
        std::string(kCannotCallTitle), std::string(kCannotCallMessage) + number,
        std::weak_ptr<kit::AlertViewDelegate>(), std::string("确定"));
    alert->keepTogetherInMessage({std::string(kNumberCaption) + number});
    alert->show();
}
