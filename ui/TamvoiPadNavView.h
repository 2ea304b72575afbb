#pragma once
// The tablet screens' own top bar: 720 × 56 points at (20, 0) whatever frame
// it is given, a "返回" button at the left, a right button hidden until the
// screen shows it, and a title. Taps go to the delegate.

#include <memory>

#include "ui/TopBarView.h"

class iPadNavDelegate {
  public:
    virtual ~iPadNavDelegate() = default;
    virtual void backClick(kit::Button& sender) {}
    virtual void commitClick(kit::Button& sender) {}
};

class TamvoiPadNavView : public TopBarView {
  public:
    static inline const gfx::Rect kFrame{20, 0, 720, 56};
    static constexpr const char* kBackTitle = "返回";

    static std::shared_ptr<TamvoiPadNavView> make(const gfx::Rect& ignored = {});

    std::shared_ptr<iPadNavDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<iPadNavDelegate> delegate) { delegate_ = std::move(delegate); }

    void backClick(kit::Control& sender);
    void okClick(kit::Control& sender);

  private:
    struct Passkey {};

  public:
    explicit TamvoiPadNavView(Passkey);

  private:
    std::weak_ptr<iPadNavDelegate> delegate_;
};
