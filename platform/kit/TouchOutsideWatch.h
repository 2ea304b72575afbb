#pragma once
// Closes a panel that floats over a screen in place (a drop-down list, a
// picker shown beside its field) when a touch begins anywhere outside it,
// as a person expects of such a panel. The touch still goes on to what it
// landed on, so a tap on another field both closes the panel and focuses
// that field. A touch on a pass-through view (the button that opens the
// panel, which toggles it itself) closes nothing.
//
// The watch is the owner's: it watches while it lives and while its panel
// shows (in a window, neither it nor a superview hidden).

#include <functional>
#include <memory>
#include <vector>

namespace kit {

class View;

class TouchOutsideWatch {
  public:
    TouchOutsideWatch(const std::shared_ptr<View>& panel, std::function<void()> outside);
    ~TouchOutsideWatch();
    TouchOutsideWatch(const TouchOutsideWatch&) = delete;
    TouchOutsideWatch& operator=(const TouchOutsideWatch&) = delete;

    void addPassThroughView(const std::shared_ptr<View>& view);

    // The event dispatcher's call for every touch that begins, with the view
    // it landed on (null for none), before the touch is delivered.
    static void touchBegan(View* hit);

  private:
    bool panelShows() const;
    bool takes(const View* hit) const;

    std::weak_ptr<View> panel_;
    std::vector<std::weak_ptr<View>> passThrough_;
    std::function<void()> outside_;
};

}  // namespace kit
