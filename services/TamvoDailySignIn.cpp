#include "services/TamvoDailySignIn.h"

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/Json.h"
#include "base/NotificationCenter.h"
#include "kit/AlertView.h"
#include "services/TamvoHomeManager.h"
#include "services/TamvoLoginManager.h"
#include "ui/ProgressHUD.h"

void TamvoDailySignIn::signIn(const kit::View& over, std::weak_ptr<kit::AlertViewDelegate> delegate,
                              ShowWindow showWindow) {
    if (!TamvoLoginManager::shareManager()->isLogin()) {
        auto alert = std::make_shared<kit::AlertView>(std::nullopt, std::string(kSignLoginQuestion),
                                                      std::move(delegate), std::string("取消"),
                                                      std::vector<std::string>{"确定"});
        alert->setTag(kSignAlertTag);
        alert->show();
        return;
    }
    if (!wait_->begin(over)) return;
    std::weak_ptr<TamvoTapWait> weak = wait_;
    TamvoHomeManager::shareManager()->getSignEveryDayInfo(
        [weak, showWindow = std::move(showWindow)](const nlohmann::json& reply) {
            // The reward pops up for whoever still waits for this answer; one
            // a later look-up found done was told so where she is now.
            auto wait = weak.lock();
            const bool awaited = wait && wait->isWaiting();
            if (awaited) wait->end();
            answered(reply, awaited ? showWindow : ShowWindow{});
        },
        // A refusal the manager showed; what got no answer, the wait tells.
        wait_->whenFailed(TamvoTapWait::send(kDeed), [](const net::Request*, const net::Error*) {}));
}

void TamvoDailySignIn::answered(const nlohmann::json& reply, const ShowWindow& showWindow) {
    const int status = base::json::intValue(reply, "ResultStatus");
    // A reply a look-up found: she was told what it found.
    const bool found = base::json::boolValue(reply, TamvoHomeManager::kFoundKey);
    if (status == TamvoHomeManager::kAlreadySignedIn && !found) {
        const auto words = base::json::stringValue(reply, "message");
        ProgressHUD::stopWithSuccess(words.empty() ? std::string(kAlreadySignedText) : words);
        return;
    }
    if (status != 200 && status != TamvoHomeManager::kAlreadySignedIn) return;
    // The reward changed the member's points, or may have (the sign-in a
    // look-up found done already may have earned it): read them anew, so
    // every panel that shows them follows.
    TamvoLoginManager::shareManager()->getGradeInfo([] {}, [](const net::Request*, const net::Error*) {});
    // The reward pops up for the sign-in that earned it now: answered, or
    // found done with no sign-in of this login before it.
    const bool earned =
        status == 200 || (found && !base::json::boolValue(reply, TamvoHomeManager::kSignedInBeforeKey));
    if (earned && showWindow) showWindow();
}

bool TamvoDailySignIn::clickedButtonAtIndex(const kit::AlertView& alertView, int buttonIndex) {
    if (alertView.tag() != kSignAlertTag) return false;
    if (buttonIndex == 1) base::NotificationCenter::defaultCenter().post("pushToLogin");
    return true;
}
