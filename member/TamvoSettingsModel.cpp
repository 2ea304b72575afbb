/*
 * Holds the settings model's static layout rules and its three switches. Each switch is read and
 * written through TamvoCommon under its own key.
 */
#include "member/TamvoSettingsModel.h"

#include "services/TamvoCommon.h"

const std::array<const char*, 5>& TamvoSettingsModel::titles() {
    static const std::array<const char*, 5> titles{"快捷支付", "新消息声音提示", "总是显示高清图片",
                                                   "清除缓存", "修改密码"};
    return titles;
}

std::string TamvoSettingsModel::flagKey(int tag) {
    static const char* const keys[kSwitchCount] = {"needFastFlag", "needVoiceFlag", "needpictureFlag"};
    return hasSwitch(tag) ? keys[tag] : std::string();
}

int TamvoSettingsModel::rows(int section, bool loggedIn) {
    if (section == 0) return loggedIn ? 5 : 4;
    // Section 1, the logout row, has one row only while logged in, and any other section has none.
    return section == 1 && loggedIn ? 1 : 0;
}

std::string TamvoSettingsModel::piece(int row, int count) {
    // Row 0 is always the top piece, even when there is only one row. With a count of 4, rows 1
    // and 2 are middle pieces and row 3 is the bottom.
    if (row <= 0) return "top_bar";
    return row >= count - 1 ? "bottom_bar" : "mid_bar";
}

void TamvoSettingsModel::load() {
    for (int tag = 0; tag < kSwitchCount; ++tag)
        flags_[size_t(tag)] = TamvoCommon::needFastPayment(flagKey(tag));
}

bool TamvoSettingsModel::flag(int tag) const {
    return hasSwitch(tag) && flags_[size_t(tag)];
}

void TamvoSettingsModel::setFlag(int tag, bool on) {
    if (!hasSwitch(tag)) return;
    TamvoCommon::saveFastPayment(on, flagKey(tag));
    flags_[size_t(tag)] = on;
}
