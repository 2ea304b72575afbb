#pragma once
// An alert: title, message and buttons in a box over a dimmed screen, in a
// window of its own above the others. Alerts shown while one is up wait
// their turn and come up, in order, after it closes. A showing or waiting
// alert is kept alive by the queue, so the caller need not hold it.
//
// Button indices: the cancel button is 0 when there is one, the other
// buttons follow in the order given.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/View.h"

namespace kit {

class AlertView;
class Button;
class Label;

class AlertViewDelegate {
  public:
    virtual ~AlertViewDelegate() = default;
    // A person pressed a button; the alert closes after this returns.
    virtual void clickedButtonAtIndex(AlertView& alertView, int buttonIndex) {}
    virtual void willPresentAlertView(AlertView& alertView) {}
    virtual void didPresentAlertView(AlertView& alertView) {}
    virtual void willDismissWithButtonIndex(AlertView& alertView, int buttonIndex) {}
    virtual void didDismissWithButtonIndex(AlertView& alertView, int buttonIndex) {}
};

class AlertView : public View {
  public:
    AlertView(std::optional<std::string> title, std::optional<std::string> message,
              std::weak_ptr<AlertViewDelegate> delegate, std::optional<std::string> cancelButtonTitle,
              std::vector<std::string> otherButtonTitles = {});
    ~AlertView() override;

    const std::optional<std::string>& title() const { return title_; }
    const std::optional<std::string>& message() const { return message_; }
    void setMessage(std::optional<std::string> message);
    // Phrases of the message kept on one line where they fit (a label with
    // its value), so the message never breaks inside them.
    void keepTogetherInMessage(std::vector<std::string> phrases);
    std::shared_ptr<AlertViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<AlertViewDelegate> delegate) { delegate_ = std::move(delegate); }

    int addButtonWithTitle(const std::string& title);
    int numberOfButtons() const { return int(buttonTitles_.size()); }
    std::string buttonTitleAtIndex(int index) const;
    int cancelButtonIndex() const { return cancelIndex_; }
    int firstOtherButtonIndex() const;

    // Shows it now, or after the alerts before it have closed.
    void show();
    // Closes it as if `index` had been chosen, without telling the delegate
    // of a click (a waiting alert just leaves the queue).
    void dismissWithClickedButtonIndex(int index, bool animated);
    bool isVisible() const;

    // The alert on screen, if any.
    static std::shared_ptr<AlertView> visibleAlert();
    // Alerts waiting behind the visible one.
    static size_t waitingCount();
    // Drops every alert without telling anyone (a new test, a new host).
    static void resetQueue();

    void layoutSubviews() override;
    gfx::Size sizeThatFits(gfx::Size size) const override;
    void draw(gfx::Context& context) override;

  private:
    friend class AlertQueue;
    void buildButtons();
    void buttonPressed(int index);
    void present();
    void close(int index, bool animated);

    std::optional<std::string> title_;
    std::optional<std::string> message_;
    std::weak_ptr<AlertViewDelegate> delegate_;
    std::vector<std::string> buttonTitles_;
    int cancelIndex_ = -1;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<Label> messageLabel_;
    std::vector<std::shared_ptr<Button>> buttons_;
    bool closing_ = false;
};

}  // namespace kit
