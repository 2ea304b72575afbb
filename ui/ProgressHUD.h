#pragma once
// The one overlay through which the program shows that it is busy and how an
// operation ended: a spinner while a request runs, then a success or error
// picture with a short text that hides by itself, or a text-only toast.
//
// Callers use the class operations on the main thread; the view work itself
// is always queued to the main queue, in call order, so a start stays ahead
// of the result that follows it. Only the two flags change at once.
//
// Touches: only a spinner started with `enabled` false holds the window (it
// dims it and takes its touches); a message never does, so the next tap goes
// where it lands while the words still show. The overlay follows the latest
// show.
//
// Waits: a screen's wait (a Hold) shows as long as its request is under way
// and its screen is in sight, wherever that screen shows again (back from
// another tab, a pushed screen or a sheet gone). Several under way: the HUD
// shows the one started last that is in sight, and each other one in sight
// a spinner box of its own over its place (the other pane's wait keeps its
// spinner); a message reads to its end and then gives the place back to
// the waits still under way.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/View.h"

namespace base {
class Timer;
}
namespace kit {
class ActivityIndicator;
class ImageView;
class Label;
class Window;
}  // namespace kit

class ProgressHUD : public kit::View {
  public:
    static constexpr double kDefaultDuration = 1.0;
    static constexpr double kAnimationDuration = 0.15;
    static constexpr const char* kSuccessImage = "hud_success.png";
    static constexpr const char* kErrorImage = "hud_error.png";

    static std::shared_ptr<ProgressHUD> sharedView();
    // Drops the instance, its overlay and its timer at once (a new test, and
    // the platform state's teardown when the program ends).
    static void resetForTesting();

    // The spinner without text; `enabled` lets touches through and does not dim.
    static void startIsEnabled(bool enabled);
    static void startWithStatus(const std::string& status, bool enabled);
    // The spinner without text over `where` (a screen's view): the box stands
    // at its middle, above the keyboard, and touches pass to everything, so
    // the rest of the window (a bar's 返回, the tabs, another pane) stays
    // live. A message that follows before the HUD hides stands there too,
    // unless `where` left its window meanwhile.
    static void startOver(const kit::View& where);
    // The text alone, letting touches through, hidden after `duration` seconds.
    static void startWithoutActivityIndicatorViewWithStatus(const std::string& status, double duration);
    static void stop();
    // The success or error picture with the text, hidden after `duration`;
    // shown even when nothing was showing. Touches pass through. Asked for
    // as a wait ends, it stands where that wait's spinner stood.
    static void stopWithSuccess(const std::string& status, double duration = kDefaultDuration);
    static void stopWithError(const std::string& status, double duration = kDefaultDuration);
    // Start (letting touches through, without dimming), then the result.
    static void stopSuccessWithStatus(const std::string& status, double duration);
    static void stopErrorWithStatus(const std::string& status, double duration);
    // The result alone, over whatever is showing.
    static void stopWithSuccessAfterDelay(const std::string& status, double delay);
    static void stopWithErrorAfterDelay(const std::string& status, double delay);

    // A screen's wait: from `start` to `stop` (or the hold's end with its
    // screen) its request is under way. Its spinner shows while its place is
    // in sight (`startOver`: the view it stands over; `start`: the whole
    // window) and nothing started later that is in sight waits too; it goes
    // while the place is out of sight and comes back with it. `stop` hides
    // it only while what shows is still this wait: a spinner another screen
    // started since, or a message a manager showed since, stays.
    class Hold {
      public:
        Hold() = default;
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

        // The spinner without text; `enabled` as startIsEnabled.
        void start(bool enabled);
        // The spinner over `where`, as startOver.
        void startOver(const kit::View& where);
        // The spinner of a screen's own load over `where`, unless a message
        // is on show: what a send came to is read first, and the load goes
        // on under it unseen.
        void startLoadOver(const kit::View& where);
        void stop();
        // Whether the HUD shows this hold's spinner now.
        bool isHolding() const;
        // Whether it was started and not stopped (shown or not).
        bool isWaiting() const;
        // Whether, waiting, its spinner showed at some time: a wait the person
        // never saw is not one she left.
        bool wasSeen() const;
    };

    // Whether `view` is shown to the person: in a shown window, with nothing
    // hidden on the way up, and no presented sheet or other filled view laid
    // over its middle.
    static bool isInSight(const kit::View& view);

    // Instance operations, run on the main queue by the class operations.
    void showWithStatus(const std::optional<std::string>& status, bool networkIndicator = false);
    void setStatus(const std::optional<std::string>& status);
    void stopWithStatus(const std::string& status, bool error, double delay);
    // The hide: a 0.15 s fade, then the clean-up unless a show came in between.
    void dismiss();
    // Puts the box at 45 % of the height above the keyboard (the status bar
    // counted twice while a keyboard shows), moving it over `animationDuration`.
    void positionHUD(double keyboardHeight, double animationDuration = 0);
    // The height of the keyboard on screen; 0 when none shows.
    static double visibleKeyboardHeight();

    bool isUserEnabled() const { return isUserEnabled_; }
    bool isWithoutActivityIndicatorView() const { return isWithoutActivityIndicatorView_; }

    // What shows, for tests and screenshots.
    enum class Kind { hidden, spinner, success, error, text };
    struct Display {
        Kind kind = Kind::hidden;
        std::string text;
        bool dims = false;           // the screen below is darkened
        bool blocksTouches = false;  // the overlay takes the touches
    };
    Display display() const;

    // Where every spinner on the screen stands: the HUD's while it spins and
    // the boxes of the other waits in sight (screen coordinates).
    static std::vector<gfx::Rect> spinnerBoxes();
    // Where the HUD's box stands, or will stand once its queued show runs.
    gfx::Rect mainBoxFrame() const;

    kit::Window* overlayWindow() const { return overlayWindow_.get(); }
    kit::View* hudView() const { return hudView_.get(); }
    kit::View* stringLabel() const;
    kit::View* imageView() const;
    kit::View* spinnerView() const;
    bool hasFadeOutTimer() const;

    void draw(gfx::Context& context) override;

    ~ProgressHUD() override;

  private:
    struct Passkey {};

  public:
    explicit ProgressHUD(Passkey);

  private:
    // A message asked for right after a wait in sight ended stands where
    // that wait's spinner stood.
    void standWhereAWaitEnded();
    kit::Window& ensureOverlayWindow();
    kit::View& ensureHudView();
    void setFadeOutTimer(std::shared_ptr<base::Timer> timer);
    void registerNotifications();
    void removeNotifications();
    void finishDismiss();

    std::shared_ptr<kit::Window> overlayWindow_;
    std::shared_ptr<kit::View> hudView_;
    std::shared_ptr<kit::Label> stringLabel_;
    std::shared_ptr<kit::ImageView> imageView_;
    std::shared_ptr<kit::ActivityIndicator> spinnerView_;
    std::shared_ptr<base::Timer> fadeOutTimer_;
    bool isUserEnabled_ = false;
    bool isWithoutActivityIndicatorView_ = false;
    bool showsError_ = false;
    // What the box stands over; none: the middle of the screen.
    std::weak_ptr<const kit::View> anchor_;
    // The middle of the anchor on the screen while it shows in a window.
    std::optional<gfx::Point> anchorCenter() const;
};
