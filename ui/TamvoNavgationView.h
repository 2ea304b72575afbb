#pragma once
// The phone screens' own top bar: a title between a left (back) and a right
// button, 56 points high, below the status bar; the right button keeps to
// the bar's end at any width. Taps go to the delegate.

#include <memory>
#include <optional>
#include <string>

#include "ui/TopBarView.h"

class NavgationDelegate {
  public:
    virtual ~NavgationDelegate() = default;
    virtual void navBackClick(kit::Button& sender) {}
    virtual void navOkClick(kit::Button& sender) {}
};

class TamvoNavgationView : public TopBarView {
  public:
    static constexpr double kHeight = 56;
    static constexpr double kDefaultWidth = 320;
    static constexpr double kTop = 20;  // below the status bar

    // The frame's width is kept (320 when zero); origin x 0, y kTop, height kHeight.
    static std::shared_ptr<TamvoNavgationView> make(const gfx::Rect& frame = {});

    // The title and the normal titles of both buttons; none clears one (the buttons stay).
    void initWithTitle(std::optional<std::string> title, std::optional<std::string> leftButtonString,
                       std::optional<std::string> rightButtonString);

    kit::Button& backButton() const { return leftButton(); }
    std::shared_ptr<NavgationDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<NavgationDelegate> delegate) { delegate_ = std::move(delegate); }

    void backClck(kit::Control& sender);
    void rightClick(kit::Control& sender);

  private:
    struct Passkey {};

  public:
    TamvoNavgationView(Passkey, const gfx::Rect& frame);

  private:
    std::weak_ptr<NavgationDelegate> delegate_;
};
