#pragma once
// Windows: the roots of view trees, stacked by level on the screen. A window
// starts hidden; showing it puts it in the application's window list, in
// front of the windows of its level.

#include <memory>
#include <vector>

#include "kit/View.h"

namespace kit {

inline constexpr double windowLevelNormal = 0;
inline constexpr double windowLevelStatusBar = 1000;
// The keyboard covers the screens but never what asks a person to choose:
// action sheets (just under alerts) and alerts lie in front of it.
inline constexpr double windowLevelKeyboard = 1900;
inline constexpr double windowLevelActionSheet = 1999;
inline constexpr double windowLevelAlert = 2000;

inline constexpr const char* windowDidBecomeKeyNotification = "WindowDidBecomeKeyNotification";
inline constexpr const char* windowDidResignKeyNotification = "WindowDidResignKeyNotification";

class Window : public View {
  public:
    // A zero frame means the screen's bounds.
    explicit Window(const gfx::Rect& frame = {});
    ~Window() override;

    double windowLevel() const { return level_; }
    void setWindowLevel(double level);

    void makeKeyAndVisible();
    void makeKeyWindow();
    bool isKeyWindow() const;

    // A window that passes touches through takes only the touches that land
    // on one of its subviews; the rest go to the windows below.
    bool passesTouchesThrough() const { return passesThrough_; }
    void setPassesTouchesThrough(bool passes) { passesThrough_ = passes; }
    // A window that holds a person's attention (an alert, a sheet, a
    // popover, a mask over the screen) takes every touch while it shows:
    // what lies behind it is out of reach until it goes.
    bool isModal() const { return modal_; }
    void setModal(bool modal) { modal_ = modal; }
    View* hitTest(gfx::Point point) override;

    // The application's windows, back to front (by level, then by the order
    // they were last shown in).
    static std::vector<std::shared_ptr<Window>> windows();
    static std::shared_ptr<Window> keyWindow();
    // The windows that show, front first: the order touches try them in.
    static std::vector<std::shared_ptr<Window>> visibleWindowsFrontToBack();
    // Runs pending layout in every window (the hosts call it each turn).
    static void layoutAllIfNeeded();

  protected:
    virtual void becomeKeyWindow() {}
    virtual void resignKeyWindow() {}
    void hiddenDidChange() override;

  private:
    void orderFront();
    double level_ = windowLevelNormal;
    bool passesThrough_ = false;
    bool modal_ = false;
    std::uint64_t order_ = 0;
};

}  // namespace kit
