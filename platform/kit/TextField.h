#pragma once
// A one-line text field. A tap makes it first responder (the keyboard
// rises); typed text goes through the delegate's should-change check;
// return asks the delegate and, when someone listens for
// did-end-on-exit, ends editing.

#include <memory>
#include <string>

#include "gfx/TextLayout.h"
#include "kit/Control.h"
#include "kit/TextInput.h"
#include "kit/Utf16.h"

namespace kit {

class TextField;

inline constexpr const char* textFieldTextDidBeginEditingNotification =
    "TextFieldTextDidBeginEditingNotification";
inline constexpr const char* textFieldTextDidChangeNotification = "TextFieldTextDidChangeNotification";
inline constexpr const char* textFieldTextDidEndEditingNotification =
    "TextFieldTextDidEndEditingNotification";

class TextFieldDelegate {
  public:
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(TextField& field) { return true; }
    virtual void textFieldDidBeginEditing(TextField& field) {}
    virtual bool textFieldShouldEndEditing(TextField& field) { return true; }
    virtual void textFieldDidEndEditing(TextField& field) {}
    // `range` in UTF-16 units of the current text; false keeps the text as it is.
    virtual bool shouldChangeCharactersInRange(TextField& field, TextRange range,
                                               const std::string& replacement) {
        return true;
    }
    virtual bool textFieldShouldReturn(TextField& field) { return true; }
};

enum class TextBorderStyle { None, Line, Bezel, RoundedRect };

class TextField : public Control, public TextInput {
  public:
    explicit TextField(const gfx::Rect& frame = {});
    ~TextField() override;

    const std::string& text() const { return text_; }
    // Changes the text without asking the delegate (as code does).
    void setText(std::string text);
    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(std::string placeholder);
    const gfx::Font& font() const { return font_; }
    void setFont(const gfx::Font& font);
    const gfx::Color& textColor() const { return textColor_; }
    void setTextColor(const gfx::Color& color);
    gfx::TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(gfx::TextAlignment alignment);
    bool isSecureTextEntry() const { return secure_; }
    void setSecureTextEntry(bool secure);
    KeyboardType keyboardType() const override { return keyboardType_; }
    void setKeyboardType(KeyboardType type) { keyboardType_ = type; }
    ReturnKeyType returnKeyType() const { return returnKeyType_; }
    void setReturnKeyType(ReturnKeyType type) { returnKeyType_ = type; }
    TextBorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(TextBorderStyle style);
    bool clearsOnBeginEditing() const { return clearsOnBegin_; }
    void setClearsOnBeginEditing(bool clears) { clearsOnBegin_ = clears; }
    // Space kept free left and right of the text (a padding view's width).
    void setTextInsets(double left, double right);
    // Where the text, or the placeholder, is drawn: the bounds less the
    // border's padding and the insets.
    gfx::Rect textRect() const;
    bool isEditing() const { return editing_; }

    void setDelegate(std::weak_ptr<TextFieldDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<TextFieldDelegate> delegate() const { return delegate_.lock(); }

    // Responder and text input.
    bool canBecomeFirstResponder() const override { return isEnabled(); }
    bool wantsKeyboard() const override { return true; }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    void insertText(const std::string& text) override;
    void deleteBackward() override;
    bool hasText() const override { return !text_.empty(); }

    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void draw(gfx::Context& context) override;
    std::string displayedText() const override;

  protected:
    void didBecomeFirstResponder() override;
    void didResignFirstResponder() override;

  private:
    void replace(const TextEdit& edit, const std::string& replacement);

    std::string text_;
    std::string placeholder_;
    gfx::Font font_ = gfx::Font::system(17);
    gfx::Color textColor_ = gfx::Color::black();
    gfx::TextAlignment alignment_ = gfx::TextAlignment::left;
    bool secure_ = false;
    KeyboardType keyboardType_ = KeyboardType::Default;
    ReturnKeyType returnKeyType_ = ReturnKeyType::Default;
    TextBorderStyle borderStyle_ = TextBorderStyle::None;
    bool clearsOnBegin_ = false;
    double insetLeft_ = 0;
    double insetRight_ = 0;
    bool editing_ = false;
    std::weak_ptr<TextFieldDelegate> delegate_;
    gfx::TextLayout layout_;
};

}  // namespace kit
