#pragma once
// Runs the views without a display: a manual clock, PNG rendering of the
// screen or one window at scale 2, and a driver that finds views and acts
// on them as a person would (every touch goes through hit-testing, so a
// hidden or covered view cannot be tapped).

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/RunLoop.h"
#include "gfx/Geometry.h"
#include "kit/Screen.h"
#include "kit/SwipeGestureRecognizer.h"

namespace kit {
class View;
class Window;
class TextField;
}  // namespace kit

namespace host {

class HeadlessHost {
  public:
    // Uses the run loop's manual clock when one is installed (as the test
    // fixture does), or installs one. Starts from a clean platform state.
    explicit HeadlessHost(kit::Idiom idiom = kit::Idiom::Phone);
    ~HeadlessHost();
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    kit::Idiom idiom() const { return kit::Screen::main().idiom(); }
    base::ManualClock& clock() { return *clock_; }

    // Moves the manual clock (firing timers and animation ends on the way),
    // then runs queued tasks and pending layout.
    void advance(double seconds);
    // Runs what is queued and lays out, without moving time.
    void settle() { advance(0); }
    // Turns the run loop (network completions arrive) until `condition`
    // holds or the real-time limit passes.
    bool runUntil(const std::function<bool()>& condition, double realTimeLimit = 5.0);

    bool renderScreen(const std::filesystem::path& png);
    bool renderWindow(kit::Window& window, const std::filesystem::path& png);

    // Every view of every window, windows back to front, each tree depth first.
    std::vector<kit::View*> allViews() const;
    template <class T>
    std::vector<T*> findAll(const std::function<bool(T&)>& match = {}) const {
        std::vector<T*> found;
        for (auto* view : allViews()) {
            if (auto* t = dynamic_cast<T*>(view); t && (!match || match(*t))) found.push_back(t);
        }
        return found;
    }
    template <class T>
    T* find(const std::function<bool(T&)>& match = {}) const {
        auto all = findAll<T>(match);
        return all.empty() ? nullptr : all.front();
    }
    kit::View* findByTag(int tag) const;
    // A view that shows exactly this text (labels, button titles, fields).
    kit::View* findByText(std::string_view text) const;
    kit::TextField* findByPlaceholder(std::string_view placeholder) const;

    // Shown on screen: in a visible window, neither it nor a superview hidden or transparent.
    static bool isVisible(const kit::View& view);
    static gfx::Point screenPoint(const kit::View& view, gfx::Point local);
    static gfx::Point screenCenter(const kit::View& view);

    // Taps the middle of the view; false (and no touch) when the view does not
    // show or a view outside it (another view, or its superview because it
    // takes no touches) would take the touch there.
    bool tap(const kit::View& view);
    // A raw touch at a screen point, also inside the status bar's strip.
    bool tapAt(gfx::Point screen);
    // A tap on the status bar: the key window's one showing scroll view that
    // scrolls to top heads there (animated). False when the bar is hidden or
    // covered, or no scroll view moves.
    bool tapStatusBar();
    bool longPress(const kit::View& view, double seconds = 0.8);
    // One finger from `from` to `to` (screen points) in `steps` moves over `seconds`.
    void drag(gfx::Point from, gfx::Point to, double seconds = 0.3, int steps = 10);
    bool swipe(const kit::View& view, kit::SwipeDirection direction, double distance = 120);
    // Two fingers about `center` going from `fromDistance` apart to `toDistance`.
    void pinch(gfx::Point center, double fromDistance, double toDistance, double seconds = 0.3,
               int steps = 10);

    // Typing goes to the first responder one character at a time, the way
    // the keyboard's keys go; false when no text input is first responder
    // or an alert takes the keys.
    bool typeText(std::string_view text);
    bool pressReturn();
    bool deleteBackward(int count = 1);
    // Taps the button of the showing alert that has this title.
    bool tapAlertButton(std::string_view title);

  private:
    int nextTouchId() { return ++touchIds_; }
    std::shared_ptr<base::ManualClock> ownClock_;
    base::ManualClock* clock_ = nullptr;
    base::RunLoop::ObserverId layoutObserver_ = 0;
    int touchIds_ = 0;
};

}  // namespace host
