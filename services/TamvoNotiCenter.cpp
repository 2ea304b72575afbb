/*
 * Loads the status-code property list once, on the first shareCenter call, and maps integer codes
 * to its text entries. Each message is shown either as an alert or as an error HUD posted to the
 * main queue. A missing or non-dictionary table is logged and reported with an error HUD. After
 * that, every lookup returns nothing.
 */
#include "services/TamvoNotiCenter.h"

#include <string>

#include "base/Log.h"
#include "base/PropertyList.h"
#include "base/Resources.h"
#include "base/RunLoop.h"
#include "kit/AlertView.h"
#include "services/TamvoSingletonRegistry.h"
#include "ui/ProgressHUD.h"

namespace {

std::shared_ptr<TamvoNotiCenter>& notiCenterInstance() {
    static std::shared_ptr<TamvoNotiCenter> center;
    return center;
}

[[maybe_unused]] const bool notiCenterRegistered =
    TamvoSingletonRegistry::add(&TamvoNotiCenter::resetForTesting);

}  // namespace

std::shared_ptr<TamvoNotiCenter> TamvoNotiCenter::shareCenter() {
    auto& center = notiCenterInstance();
    if (!center) {
        center = std::make_shared<TamvoNotiCenter>(Passkey{});
        center->initCenter();
    }
    return center;
}

void TamvoNotiCenter::resetForTesting() {
    notiCenterInstance().reset();
}

void TamvoNotiCenter::initCenter() {
    std::optional<base::plist::Value> table;
    if (auto path = base::resourcePath("errorcode", "plist")) table = base::plist::readFile(*path);
    if (!table || !table->isDictionary()) {
        base::log("The status-code table errorcode.plist is missing or unreadable");
        ProgressHUD::stopWithError(kMissingTableMessage);
        return;
    }
    table_ = std::make_shared<const base::plist::Value>(std::move(*table));
}

std::optional<std::string> TamvoNotiCenter::messageForStatusCode(int code) const {
    if (!table_) return std::nullopt;
    // Codes are looked up by their decimal text, so 404 reads the key "404"; an absent key yields
    // a none value and no message.
    const auto& message = (*table_)[std::to_string(code)];
    if (message.isNone()) return std::nullopt;
    return message.textValue();
}

void TamvoNotiCenter::showAlertWithStatusCode(int code, bool withAlertView) {
    // A 401 is logged even when the table holds no message for it.
    if (code == 401) base::log("Status 401: not logged in, or the login timed out");
    auto message = messageForStatusCode(code);
    if (!message) return;
    if (withAlertView) {
        std::make_shared<kit::AlertView>("提示", *message, std::weak_ptr<kit::AlertViewDelegate>(), "确定")
            ->show();
    } else {
        // The message text is copied into the task because the local optional ends when this
        // method returns.
        base::mainQueue().async([text = *message] { ProgressHUD::stopWithError(text); });
    }
}
