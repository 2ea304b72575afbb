#pragma once
// A stack of controllers, the top one shown under a navigation bar. Pushing
// slides the new screen in from the right, popping slides it out; a change
// made while an earlier one still slides finishes that one first.
//
// Inside a tab bar controller, the tab bar hides while any controller in the
// stack asks for it (hidesBottomBarWhenPushed), so a screen pushed above one
// that hid it keeps it hidden.

#include <memory>
#include <vector>

#include "kit/ViewController.h"

namespace kit {

class Button;
class Label;
class NavigationController;

// The bar over the top screen: its title, its left and right items, and a
// back button to the screen beneath.
class NavigationBar : public View {
  public:
    static constexpr double height = 44;
    explicit NavigationBar(const gfx::Rect& frame = {});

    // Shows `item`; `back` is the item of the screen beneath (none at the root).
    void showItem(const NavigationItem* item, const NavigationItem* back, std::function<void()> goBack);
    Button* backButton() const { return back_.get(); }
    Button* leftButton() const { return left_.get(); }
    Button* rightButton() const { return right_.get(); }
    const std::string& titleText() const;
    void layoutSubviews() override;

  private:
    std::shared_ptr<Button> makeButton(const BarButtonItem& item);
    std::shared_ptr<Label> title_;
    std::shared_ptr<View> titleView_;
    std::shared_ptr<Button> back_;
    std::shared_ptr<Button> left_;
    std::shared_ptr<Button> right_;
};

class NavigationControllerDelegate {
  public:
    virtual ~NavigationControllerDelegate() = default;
    virtual void willShowViewController(NavigationController& navigation, ViewController& controller,
                                        bool animated) {}
    virtual void didShowViewController(NavigationController& navigation, ViewController& controller,
                                       bool animated) {}
};

class NavigationController : public ViewController {
  public:
    static constexpr double slideDuration = 0.35;

    explicit NavigationController(std::shared_ptr<ViewController> root = nullptr);

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return stack_; }
    std::shared_ptr<ViewController> topViewController() const;
    // The top controller, or what it presents.
    std::shared_ptr<ViewController> visibleViewController() const;

    // Pushing a controller that is already in a stack is refused.
    void pushViewController(const std::shared_ptr<ViewController>& controller, bool animated);
    // The root stays: popping it gives nothing.
    std::shared_ptr<ViewController> popViewControllerAnimated(bool animated);
    std::vector<std::shared_ptr<ViewController>> popToRootViewControllerAnimated(bool animated);
    // Nothing when `controller` is not in the stack.
    std::vector<std::shared_ptr<ViewController>> popToViewController(const ViewController* controller,
                                                                     bool animated);
    // Slides as a push when the new top was not in the stack, else as a pop.
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated);

    bool isNavigationBarHidden() const { return barHidden_; }
    void setNavigationBarHidden(bool hidden, bool animated = false);
    NavigationBar& navigationBar();

    void setDelegate(std::weak_ptr<NavigationControllerDelegate> delegate) {
        delegate_ = std::move(delegate);
    }

    // Where the top screen's view goes.
    gfx::Rect contentFrame();

    void loadView() override;
    void viewWillLayoutSubviews() override;

  protected:
    std::vector<std::shared_ptr<ViewController>> childrenForAppearance() const override;
    // The bar the stack shows, made as the view loads; a subclass may give a
    // bar of its own kind that lays out its buttons its own way.
    virtual std::shared_ptr<NavigationBar> makeNavigationBar(const gfx::Rect& frame) const {
        return std::make_shared<NavigationBar>(frame);
    }

  private:
    enum class Slide { Push, Pop };
    struct Pending {
        std::shared_ptr<ViewController> from;
        std::shared_ptr<ViewController> to;
        bool animated = false;
        bool appearance = false;
        int id = 0;
    };
    void replaceStack(std::vector<std::shared_ptr<ViewController>> controllers, Slide slide, bool animated);
    void finishPending();
    void refreshBar();
    void updateBottomBar(bool animated);

    std::vector<std::shared_ptr<ViewController>> stack_;
    std::shared_ptr<NavigationBar> bar_;
    bool barHidden_ = false;
    std::optional<Pending> pending_;
    int nextPendingId_ = 0;
    std::weak_ptr<NavigationControllerDelegate> delegate_;
};

}  // namespace kit
