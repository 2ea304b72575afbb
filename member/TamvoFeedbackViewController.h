#pragma once
// What the three feedback screens share: one text view whose text is sent
// as typed to the shop server, a hint over the empty text (where the screen
// has one), and the checks of TamvoFeedbackForm reported one at a time. The
// text view takes the keyboard as the screen first comes (shown again, it
// waits for a tap) and ends where the keyboard's end frame begins. While a text is being sent its spinner
// stands over the screen and further taps on the send button are ignored.
// A refused text keeps the keyboard; a text on its way gives it up; one that
// never reached the server is said so and stays for another try. One whose
// answer did not come may have been stored: that is said, never "not sent";
// nothing can ask the server whether it arrived, so once it answers again
// she is told it may have, and the same text goes again only as she chooses
// (仍要发送 / 取消). The text is the member's: it empties once that member logs
// out or another logs in.

#include <memory>
#include <string>

#include "base/NotificationCenter.h"
#include "kit/Label.h"
#include "kit/TextView.h"
#include "kit/ViewController.h"
#include "ui/TamvoMemberInput.h"
#include "ui/TamvoTapWait.h"

namespace net {
struct Request;
struct Error;
}  // namespace net

class TamvoFeedbackViewController : public kit::ViewController,
                                    public kit::TextViewDelegate,
                                    public TamvoMemberInput {
  public:
    ~TamvoFeedbackViewController() override;

    kit::TextView& mainTextView() const { return *mainTextView_; }
    // The hint over the empty text; null on the screen without one.
    kit::Label* hintLabel() const { return hint_.get(); }
    bool isSending() const { return sending_.isWaiting(); }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void textViewDidChange(kit::TextView& view) override;

    Leaving whenMemberLeaves() const override { return Leaving::empties; }
    // The hint comes back over the emptied text.
    void forgetMemberInput() override { textViewDidChange(*mainTextView_); }

  protected:
    // Builds the bar and the rest; answers the text view's frame.
    virtual gfx::Rect buildFace(kit::View& root) = 0;
    virtual gfx::Font textFont() const = 0;
    // The hint's frame, or none.
    virtual std::optional<gfx::Rect> hintFrame() const { return std::nullopt; }
    virtual bool needsLogin() const { return false; }
    virtual void didSend() = 0;
    void send();

  private:
    void keyboardWillShow(const base::Notification& notification);
    void keyboardWillHide(const base::Notification& notification);
    void followKeyboard(const base::Notification& notification);
    void sent(const net::Request* request);
    void refused(const net::Request* request, const net::Error* error);

    std::shared_ptr<kit::TextView> mainTextView_;
    std::shared_ptr<kit::Label> hint_;
    gfx::Rect builtFrame_;
    // The keyboard came by itself once, as the screen first showed.
    bool keyboardOffered_ = false;
    TamvoTapWait sending_;
};
