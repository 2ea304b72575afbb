#pragma once
// The pop-up that confirms an accepted daily sign-in: a card over a dimmed
// window covering the screen. Any tap on it closes it (fading and shrinking
// over 0.3 s, the window dropped 0.24 s later), and the front normal-level
// window is key again. It sends and stores nothing; the callers sign in and
// show it through TamvoSignWindowHook.

#include <memory>

namespace kit {
class Control;
class TapGestureRecognizer;
class Window;
}  // namespace kit

class TamvoSignView : public std::enable_shared_from_this<TamvoSignView> {
  public:
    static constexpr int kCardTag = 2;
    static constexpr double kCardWidth = 216;
    static constexpr double kCardHeight = 234;
    static constexpr double kShowDuration = 0.5;
    static constexpr double kDismissDuration = 0.3;
    static constexpr double kClearDelay = 0.24;
    static constexpr const char* kTitle = "每日签到可获得6积分";
    static constexpr const char* kMessage = "  您今天已经签到过了并赢得6积分，请明天再来!";

    static std::shared_ptr<TamvoSignView> sharedView();
    // Drops the instance and its window at once (tests only).
    static void resetForTesting();
    // Installs showSignWindow as the callers' TamvoSignWindowHook.
    static void installHook();

    // Shows the pop-up at once; while it shows, the same window comes to the
    // front again. A show while the last one is closing drops that one and
    // shows a whole new card.
    static void showSignWindow();
    // Nothing calls it; it does nothing.
    static void signInEveryday() {}

    // The window while there is one (showing or closing).
    kit::Window* maskWindow() const { return maskWindow_.get(); }

    void initEveryDayWindow();
    void endShowSignEveryDay();
    void dismissAnimation();
    // Drops the window; the front normal-level window becomes key again.
    void clearMaskWindow();
    // The card's pop-in, which nothing runs: it fades in and grows past its
    // size and back.
    void showAnimation();

    ~TamvoSignView();

  private:
    struct Passkey {};

  public:
    explicit TamvoSignView(Passkey) {}

  private:
    void windowTapped(kit::TapGestureRecognizer& recognizer);
    void closeTapped(kit::Control& sender);
    void cancelPendingClear();

    std::shared_ptr<kit::Window> maskWindow_;
    bool clearPending_ = false;
};
