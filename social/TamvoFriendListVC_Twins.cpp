/*
 * Gives the phone and tablet screens their own measures and friend-tap behaviour. Each layout is a
 * function-local static built on first use. A tapped friend either pushes the message composer
 * onto the navigation stack or is posted as "addSubMessage" for the forum pane to open.
 */
#include "social/TamvoFriendListVC_Twins.h"

#include "base/NotificationCenter.h"
#include "kit/NavigationController.h"
#include "ui/TamvoMessageComposer.h"
#include "ui/TamvoScreens.h"

const TamvoFriendListVC::Layout& TamvoFriendListVC_iPhone::layout() const {
    // The add button (247 + 66) and the save button (273 + 40) both end at x 313, so the save
    // button takes the add button's right edge.
    static const Layout phone{270, 250, 280, 250, 272, {247, 10, 66, 32}, {273, 10, 40, 32}};
    return phone;
}

void TamvoFriendListVC_iPhone::openFriend(const base::json::Json& friendEntry) {
    auto screen = createScreen("TamvoSendMsg_iPhone", "发私信");
    if (auto* composer = dynamic_cast<TamvoMessageComposer*>(screen.get()))
        composer->setUserItem(friendEntry);
    if (auto* navigation = navigationController()) navigation->pushViewController(screen, true);
}

const TamvoFriendListVC::Layout& TamvoFriendListVC_iPad::layout() const {
    // Here both buttons end at 257: 191 + 66 and 217 + 40.
    static const Layout tablet{200, 220, 220, 210, 215, {191, 10, 66, 32}, {217, 10, 40, 32}};
    return tablet;
}

void TamvoFriendListVC_iPad::openFriend(const base::json::Json& friendEntry) {
    // The forum pane opens the composer; it reads each key as JSON.
    base::UserInfo info;
    // An entry that is not an object posts an empty info.
    if (friendEntry.is_object())
        for (const auto& [key, value] : friendEntry.items()) info[key] = nlohmann::json(value);
    base::NotificationCenter::defaultCenter().post("addSubMessage", {}, std::move(info));
}
