#pragma once
// A choice of actions over a dimmed screen, in a window of its own. On the
// phone it rises from the bottom edge with its buttons stacked and the
// cancel button last; on the tablet it shows as a box in the middle of the
// view it is shown in (or next to the control it was opened from), without
// a cancel button: a tap outside the box chooses the cancel index there. A showing sheet is kept alive by the
// platform, so the caller need not hold it.
//
// Button indices follow the order of the buttons: the destructive button
// first when there is one, the other buttons in the order given, the cancel
// button last. Indices added later with addButtonWithTitle come after them.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/View.h"

namespace kit {

class ActionSheet;
class Button;
class Label;
class Window;

class ActionSheetDelegate {
  public:
    virtual ~ActionSheetDelegate() = default;
    // A person chose a button; the sheet closes after this returns.
    virtual void clickedButtonAtIndex(ActionSheet& actionSheet, int buttonIndex) {}
    virtual void willPresentActionSheet(ActionSheet& actionSheet) {}
    virtual void didPresentActionSheet(ActionSheet& actionSheet) {}
    virtual void willDismissWithButtonIndex(ActionSheet& actionSheet, int buttonIndex) {}
    virtual void didDismissWithButtonIndex(ActionSheet& actionSheet, int buttonIndex) {}
};

class ActionSheet : public View {
  public:
    ActionSheet(std::optional<std::string> title, std::weak_ptr<ActionSheetDelegate> delegate,
                std::optional<std::string> cancelButtonTitle,
                std::optional<std::string> destructiveButtonTitle,
                std::vector<std::string> otherButtonTitles = {});
    ~ActionSheet() override;

    const std::optional<std::string>& title() const { return title_; }
    std::shared_ptr<ActionSheetDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ActionSheetDelegate> delegate) { delegate_ = std::move(delegate); }

    int addButtonWithTitle(const std::string& title);
    int numberOfButtons() const { return int(buttonTitles_.size()); }
    std::string buttonTitleAtIndex(int index) const;
    int cancelButtonIndex() const { return cancelIndex_; }
    void setCancelButtonIndex(int index);
    int destructiveButtonIndex() const { return destructiveIndex_; }
    void setDestructiveButtonIndex(int index);
    int firstOtherButtonIndex() const;

    // `view` must be in a window; nothing shows otherwise.
    void showInView(View& view);
    // The same, but the tablet box stands next to `rect` (in `view`'s
    // coordinates: the control that opened it), below it where it fits,
    // else above, inside `view`'s columns; the phone's sheet rises as ever.
    void showFromRect(const gfx::Rect& rect, View& view);
    // The phone shows the sheet over the bar, the same as in the bar's window.
    void showFromTabBar(View& tabBar);
    // Closes it as if `index` had been chosen, without telling the delegate of a click.
    void dismissWithClickedButtonIndex(int index, bool animated);
    bool isVisible() const;

    // The buttons as they show (the tablet leaves the cancel button out).
    std::vector<Button*> buttons() const;
    // Sheets on screen, oldest first.
    static std::vector<std::shared_ptr<ActionSheet>> visibleSheets();
    // Takes every sheet down without telling anyone (a new test, a new host).
    static void resetAll();

    void layoutSubviews() override;
    gfx::Size sizeThatFits(gfx::Size size) const override;

  private:
    void show(View& view, const std::optional<gfx::Rect>& from);
    void buildButtons();
    void buttonPressed(int index);
    void close(int index, bool animated);
    bool showsButton(int index) const;
    bool isTabletStyle() const;

    std::optional<std::string> title_;
    std::weak_ptr<ActionSheetDelegate> delegate_;
    std::vector<std::string> buttonTitles_;
    int cancelIndex_ = -1;
    int destructiveIndex_ = -1;
    std::shared_ptr<Label> titleLabel_;
    std::vector<std::shared_ptr<Button>> buttons_;
    std::shared_ptr<Window> window_;
    // The window that was key before the sheet showed: key again once it closes.
    std::weak_ptr<Window> previousKey_;
    bool tablet_ = false;
    // The tablet box's width: narrower in a view narrower than the box.
    double tabletBoxWidth_ = 0;
    bool closing_ = false;
};

}  // namespace kit
