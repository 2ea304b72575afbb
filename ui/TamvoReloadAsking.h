#pragma once
// What a tap on a 重新加载 shows, whichever screen offers it (the shared
// no-network view, a list's own, an address box's button): that it asked, a
// wait over its place until every request the reload made has ended; that a
// tap meanwhile asks nothing more; and, when the reload could not load again
// (what offers it still shows once its requests ended), the cause said anew
// in words over it, as the screen alone would leave the same view in silence:
// why no answer came, or for a refusal the manager's words, and when the
// manager said none, that it could not load.

#include <functional>
#include <memory>

#include "ui/ProgressHUD.h"

namespace kit {
class View;
}

class TamvoReloadAsking {
  public:
    // Said when a reload was refused and nobody told why.
    static constexpr const char* kRefusedWords = "未能加载，请稍后重试";
    // How long after the reload's requests ended a manager's words of a
    // refusal have to show before the reload says its own.
    static constexpr double kRefusalTellingDelay = 0.5;

    // Runs `reload` unless one is under way, the spinner over `place` until
    // its requests ended; `offer` is what shows while the load could not
    // come (the no-network view, or the button itself).
    void ask(const kit::View& place, const kit::View& offer, const std::function<void()>& reload);
    // Whether the requests of the last ask are under way.
    bool isAsking() const { return state_->underWay; }

  private:
    struct State {
        bool underWay = false;
        ProgressHUD::Hold wait;
    };
    // Shared with the end of the requests, which may come after its screen went.
    std::shared_ptr<State> state_ = std::make_shared<State>();
};
