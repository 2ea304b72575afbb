/*
 * Maps the more page's menu rows, hub buttons and panes to their names and pictures. It also
 * tracks which pane is selected and which pane opened feedback. Out-of-range indexes give an empty
 * name or no pane.
 */
#include "member/TamvoMoreMenu.h"

namespace {

// Indexed by the piece rowPicture picks: top, middle or bottom.
const char* const kMoreRowStems[] = {"top_bar", "mid_bar", "bottom_bar"};

}  // namespace

const std::array<const char*, TamvoMoreMenu::rowCount>& TamvoMoreMenu::rowTitles() {
    static const std::array<const char*, rowCount> titles{"系统设置", "功能介绍", "服务条款",
                                                          "去appstore打分", "关于"};
    return titles;
}

const std::array<const char*, TamvoMoreMenu::hubButtonCount>& TamvoMoreMenu::hubCaptions() {
    static const std::array<const char*, hubButtonCount> captions{"我的话机", "消息中心", "物流查询",
                                                                  "用户反馈"};
    return captions;
}

std::string TamvoMoreMenu::hubIcon(const std::string& prefix, int button) {
    static const char* const suffixes[] = {"wdhj", "xxzx", "wlcx", "yhfk"};
    if (button < 0 || button >= hubButtonCount) return {};
    // For example, button 3 gives prefix + morepage_secmes_icons_yhfk.png.
    return prefix + "morepage_secmes_icons_" + suffixes[button] + ".png";
}

std::string TamvoMoreMenu::rowPicture(const std::string& stem, int row, int count, bool pressed) {
    // The first row takes the top piece and the last row the bottom piece; every other row takes
    // the middle piece. For example, with five rows, row 2 gives stem + mid_bar.png, or stem +
    // mid_bar_p.png when pressed. With one row, row 0 takes the top piece, because that test comes
    // first.
    const int piece = row <= 0 ? 0 : (row >= count - 1 ? 2 : 1);
    return stem + kMoreRowStems[piece] + (pressed ? "_p.png" : ".png");
}

const char* TamvoMoreMenu::paneScreen(int pane) {
    static const char* const screens[paneCount] = {
        "TamvoMyPhoneViewController_iPad", "TamvoMessageViewController_iPad",
        "TamvoExpressViewController_iPad", "TamvoFeeBackViewController_iPad",
        "TamvoSystemViewController_iPad",  "TamvoAboutViewController_iPad",
        "TamvoPersonViewController_iPad",  "TamvoServiceViewController_iPad"};
    return pane >= 0 && pane < paneCount ? screens[pane] : "";
}

std::optional<int> TamvoMoreMenu::paneOfRow(int row) {
    switch (row) {
        // Only settings, terms and about open a pane. The other rows give no pane.
        case settings:
            return settingsPane;
        case terms:
            return termsPane;
        case about:
            return aboutPane;
        default:
            return std::nullopt;
    }
}

std::optional<int> TamvoMorePanes::switchTo(int pane) {
    // Switching to the pane already shown is refused, so the caller does nothing.
    if (pane < 0 || pane >= TamvoMoreMenu::paneCount || pane == selectedIndex_) return std::nullopt;
    // Remembers the pane that opened feedback, before selectedIndex_ moves on.
    if (pane == TamvoMoreMenu::feedbackPane) feedbackOpener_ = selectedIndex_;
    selectedIndex_ = pane;
    return pane;
}

int TamvoMorePanes::paneAfterLogout() const {
    // Settings stays after a logout, and any other pane falls back to the hub.
    return selectedIndex_ == TamvoMoreMenu::settingsPane ? TamvoMoreMenu::settingsPane
                                                         : TamvoMoreMenu::hubPane;
}
