#pragma once
// A panel (a picker or similar) over a dimmed screen, in a window of its
// own. The caller adds its panel, tagged kPanelTag to pop in with a small
// bounce, to maskWindow() and shows it; a tap on the dimmed area or
// endMaskWindow() closes it, running the dismiss handler first. The
// handler stays set from one showing to the next.

#include <functional>
#include <memory>

namespace kit {
class View;
class GestureRecognizer;
class TapGestureRecognizer;
class Window;
}  // namespace kit

class TamvoActionMaskWindow : public std::enable_shared_from_this<TamvoActionMaskWindow> {
  public:
    static constexpr int kPanelTag = 2;
    static constexpr double kShowDuration = 0.5;
    static constexpr double kDismissDuration = 0.3;
    static constexpr double kClearDelay = 0.24;

    static std::shared_ptr<TamvoActionMaskWindow> sharedView();
    // Drops the instance and its window at once (tests only).
    static void resetForTesting();

    static void showMaskWindow();
    // Closes the mask as a tap would, also when nothing shows.
    static void endMaskWindow();

    // The window, made when none is there (also while the previous one is
    // still closing, which then goes at once).
    kit::Window& maskWindow();
    // The window while there is one (showing or closing); never makes one.
    kit::Window* currentMaskWindow() const { return maskWindow_.get(); }
    void setDismissHandler(std::function<void()> handler) { dismissHandler_ = std::move(handler); }

    void dismissMaskWindow();
    void showAnimation();

    // What every pop-up window of this kind shares (the daily sign-in card
    // too): `panel` pops in with a small bounce over kShowDuration ...
    static void popIn(kit::View& panel);
    // ... the window fades and shrinks away over kDismissDuration ...
    static void fadeAway(kit::Window& window);
    // ... and, once gone, is hidden and the front normal-level window is key again.
    static void dropWindow(const std::shared_ptr<kit::Window>& closing);

    void dismissAnimation();
    // Empties and drops the window; the front normal-level window becomes key again.
    void clearMaskWindow();

    ~TamvoActionMaskWindow();

  private:
    struct Passkey {};

  public:
    explicit TamvoActionMaskWindow(Passkey) {}

  private:
    void maskTapped(kit::TapGestureRecognizer& recognizer);
    void cancelPendingClear();

    std::shared_ptr<kit::Window> maskWindow_;
    std::function<void()> dismissHandler_;
    bool clearPending_ = false;
};
