#pragma once
// The spinner of a screen's own request (its list, its counts): over the
// screen while the screen is in sight, never over whatever else shows. A
// request made out of sight (a pane not shown, a screen another was pushed
// over) shows its spinner once the screen comes into sight, as long as the
// answer is awaited (ProgressHUD::Hold). The screen calls appearing() from
// viewWillAppear and disappearing() as it goes, so a wait it saw and left is
// known.
//
// A request whose wait the person saw and then left (返回, another tab)
// that gets no answer is told where the person now is, as a tap's fetch is
// (TamvoTapWait): pass the failure block through whenFailed().

#include <memory>
#include <utility>

#include "kit/View.h"
#include "ui/ProgressHUD.h"
#include "ui/TamvoTapWait.h"

namespace net {
struct Error;
struct Request;
}  // namespace net

class TamvoLoadWait {
  public:
    TamvoLoadWait() = default;
    TamvoLoadWait(const TamvoLoadWait&) = delete;
    TamvoLoadWait& operator=(const TamvoLoadWait&) = delete;
    // Gone with its screen: a request it saw waiting was left.
    ~TamvoLoadWait() { leave(); }

    // A request went out.
    void began(const kit::View& screen) {
        state_->waiting = true;
        state_->seen = false;
        state_->left = false;
        show(screen);
    }
    // Its answer came (or the screen gave it up).
    void ended() {
        state_->waiting = false;
        hold_.stop();
    }
    void appearing(const kit::View& screen) {
        inSight_ = true;
        show(screen);
    }
    void disappearing() {
        inSight_ = false;
        leave();
    }
    bool isWaiting() const { return state_->waiting; }
    // Whether the HUD shows its spinner.
    bool isShowing() const { return hold_.isHolding(); }

    // `block` as the request's failure block (it calls ended()); before it,
    // a request the person saw waiting and left that got no answer is told.
    template <class Block>
    auto whenFailed(Block block) {
        return
            [state = state_, block = std::move(block)](const net::Request* request, const net::Error* error) {
                if (state->left && state->waiting) TamvoTapWait::tell(TamvoTapWait::fetch(), error);
                // The screen's block ends the wait (an answer to an older request may not).
                block(request, error);
            };
    }

  private:
    struct State {
        bool waiting = false;
        // Its spinner showed while the screen was in sight.
        bool seen = false;
        // The screen went while it waited.
        bool left = false;
    };
    void show(const kit::View& screen) {
        if (!state_->waiting) return;
        // The hold shows it whenever the screen is in sight; appearing, it is the latest.
        hold_.startLoadOver(screen);
        if (inSight_) state_->seen = true;
    }
    void leave() {
        if (state_->waiting && state_->seen) state_->left = true;
    }

    std::shared_ptr<State> state_ = std::make_shared<State>();
    ProgressHUD::Hold hold_;
    bool inSight_ = false;
};
