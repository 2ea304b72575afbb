#pragma once
// What the more pages show and open, without their views: the five rows,
// the four hub buttons, the grouped-row pictures, and on the tablet which of
// the eight panes of the right-hand area shows.

#include <array>
#include <optional>
#include <string>

class TamvoMoreMenu {
  public:
    enum Row { settings, feature, terms, store, about, rowCount };
    // The tablet's panes, in the order the page makes them.
    enum Pane {
        hubPane,
        messagesPane,
        shipmentsPane,
        feedbackPane,
        settingsPane,
        aboutPane,
        profilePane,
        termsPane,
        paneCount
    };
    enum HubButton { hubButton, messagesButton, shipmentsButton, feedbackButton, hubButtonCount };

    static const std::array<const char*, rowCount>& rowTitles();
    static const std::array<const char*, hubButtonCount>& hubCaptions();
    // "VYRK_iPhone_morepage_secmes_icons_wdhj.png" and the like; `prefix` "VYRK_iPhone_" or "VYRK_iPadHD_".
    static std::string hubIcon(const std::string& prefix, int button);

    // The grouped-list piece of row `row` of `count`: top, mid or bottom bar.
    static std::string rowPicture(const std::string& stem, int row, int count, bool pressed);

    // The class that pane `pane` shows (tablet).
    static const char* paneScreen(int pane);
    // The pane a row shows on the tablet; none for the rows that present or leave.
    static std::optional<int> paneOfRow(int row);
};

// The pane the tablet more page shows.
class TamvoMorePanes {
  public:
    int selectedIndex() const { return selectedIndex_; }
    // The pane to change to, or none when `pane` shows already or does not exist.
    std::optional<int> switchTo(int pane);
    // Every pane made anew: the hub shows.
    void rebuilt() { selectedIndex_ = feedbackOpener_ = TamvoMoreMenu::hubPane; }
    // A text sent from the feedback pane returns to the pane that showed
    // before it, as that pane was left.
    int paneAfterFeedback() const { return feedbackOpener_; }
    // After a logout the panes are made anew (nothing of the last member
    // stays); settings keeps showing, anything else gives way to the hub.
    int paneAfterLogout() const;

  private:
    int selectedIndex_ = TamvoMoreMenu::hubPane;
    int feedbackOpener_ = TamvoMoreMenu::hubPane;
};
