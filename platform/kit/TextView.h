#pragma once
// Editable multi-line text. A tap makes it first responder when it is
// editable (a superview's plain tap recognizer does not take it, as with a
// control); return types a line break (through the should-change check,
// where screens catch it). Text taller than the view scrolls: a vertical
// drag moves it (and edits nothing), and typing keeps the end in sight.

#include <memory>
#include <string>

#include "gfx/TextLayout.h"
#include "kit/TextInput.h"
#include "kit/Utf16.h"
#include "kit/View.h"

namespace kit {

class TextView;

inline constexpr const char* textViewTextDidChangeNotification = "TextViewTextDidChangeNotification";

class TextViewDelegate {
  public:
    virtual ~TextViewDelegate() = default;
    virtual bool textViewShouldBeginEditing(TextView& view) { return true; }
    virtual void textViewDidBeginEditing(TextView& view) {}
    virtual bool textViewShouldEndEditing(TextView& view) { return true; }
    virtual void textViewDidEndEditing(TextView& view) {}
    virtual bool shouldChangeTextInRange(TextView& view, TextRange range, const std::string& replacement) {
        return true;
    }
    virtual void textViewDidChange(TextView& view) {}
};

class TextView : public View, public TextInput {
  public:
    explicit TextView(const gfx::Rect& frame = {});
    ~TextView() override;

    const std::string& text() const { return text_; }
    void setText(std::string text);
    const gfx::Font& font() const { return font_; }
    void setFont(const gfx::Font& font);
    const gfx::Color& textColor() const { return textColor_; }
    void setTextColor(const gfx::Color& color);
    gfx::TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(gfx::TextAlignment alignment);
    bool isEditable() const { return editable_; }
    void setEditable(bool editable);
    KeyboardType keyboardType() const override { return keyboardType_; }
    void setKeyboardType(KeyboardType type) { keyboardType_ = type; }
    bool isEditing() const { return isFirstResponder(); }

    void setDelegate(std::weak_ptr<TextViewDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<TextViewDelegate> delegate() const { return delegate_.lock(); }

    bool canBecomeFirstResponder() const override { return editable_; }
    bool wantsKeyboard() const override { return true; }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    void insertText(const std::string& text) override;
    void deleteBackward() override;
    bool hasText() const override { return !text_.empty(); }

    // The height of the laid-out text with the inset above and below it.
    double contentHeight() const;
    double contentOffsetY() const { return offsetY_; }
    // Kept within 0 ..< contentHeight - the view's height.
    void setContentOffsetY(double y);
    void scrollToEnd() { setContentOffsetY(contentHeight()); }

    // Its touches stay with it: a tap edits, a drag scrolls.
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) override;
    void draw(gfx::Context& context) override;
    std::string displayedText() const override { return text_; }

    static constexpr double inset = 8;
    // A finger that moves this far is scrolling, not tapping.
    static constexpr double dragSlop = 6;

  protected:
    void didBecomeFirstResponder() override;
    void didResignFirstResponder() override;

  private:
    void replace(const TextEdit& edit, const std::string& replacement);
    void configureLayout(gfx::TextLayout& layout) const;
    double maxOffsetY() const;

    std::string text_;
    gfx::Font font_ = gfx::Font::system(17);
    gfx::Color textColor_ = gfx::Color::black();
    gfx::TextAlignment alignment_ = gfx::TextAlignment::left;
    bool editable_ = true;
    KeyboardType keyboardType_ = KeyboardType::Default;
    std::weak_ptr<TextViewDelegate> delegate_;
    gfx::TextLayout layout_;
    double offsetY_ = 0;
    double dragStartY_ = 0;
    double dragStartOffset_ = 0;
    bool scrolling_ = false;
};

}  // namespace kit
