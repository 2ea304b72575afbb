#pragma once
// The kit's process-wide state, in one owner so that it ends in one known
// order whatever order the program's static objects go in: first the layers
// that show above the content (alerts, action sheets, the keyboard, and the
// layers outside the kit that registered, such as a HUD), then the roots the
// windows hold, last the list of windows itself. The program ends it before
// it returns (tearDown); what is left at exit ends with the owner, and a
// window that outlives the owner finds no list to leave.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace kit {

class ActionSheet;
class AlertQueue;
class View;
class ViewController;
class Window;

class PlatformState {
  public:
    static PlatformState& shared();
    // True once the owner has gone with the program's static objects; from
    // then on nothing may use shared().
    static bool hasEnded();

    // Takes down, in order: the registered layers (the latest first), the
    // alerts, the action sheets, the keyboard, the touches and the first
    // responder, then the windows' roots and the key window. The windows
    // themselves go with their owners. Safe to call more than once; what
    // shows afterwards starts afresh.
    void tearDown();

    using LayerId = std::uint64_t;
    // A layer outside the kit that keeps windows of its own says how to take
    // them down at tearDown().
    LayerId addLayer(std::function<void()> takeDown);
    void removeLayer(LayerId id);

    // For the kit's own classes.
    using WindowRoots = std::vector<std::pair<std::weak_ptr<View>, std::shared_ptr<ViewController>>>;
    std::vector<std::weak_ptr<Window>>& windows() { return windows_; }
    std::weak_ptr<Window>& keyWindow() { return keyWindow_; }
    WindowRoots& windowRoots() { return windowRoots_; }
    AlertQueue& alerts() { return *alerts_; }
    std::vector<std::shared_ptr<ActionSheet>>& actionSheets() { return actionSheets_; }

  private:
    PlatformState();
    ~PlatformState();
    PlatformState(const PlatformState&) = delete;
    PlatformState& operator=(const PlatformState&) = delete;

    void dropOverlaysAndRoots();

    // Members end in reverse order: the list of windows last.
    std::vector<std::weak_ptr<Window>> windows_;
    std::weak_ptr<Window> keyWindow_;
    WindowRoots windowRoots_;
    std::vector<std::shared_ptr<ActionSheet>> actionSheets_;
    std::unique_ptr<AlertQueue> alerts_;
    std::vector<std::pair<LayerId, std::function<void()>>> layers_;
    LayerId nextLayer_ = 1;
};

}  // namespace kit
