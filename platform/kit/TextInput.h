#pragma once
// What a first responder that takes typed text offers the hosts: the
// keyboard's keys arrive as inserted text ("\n" for the return key) and
// backspaces.

#include <string>

namespace kit {

enum class KeyboardType {
    Default,
    ASCIICapable,
    NumbersAndPunctuation,
    URL,
    NumberPad,
    PhonePad,
    EmailAddress,
    DecimalPad
};
enum class ReturnKeyType { Default, Go, Next, Search, Send, Done };

class TextInput {
  public:
    virtual ~TextInput() = default;
    virtual void insertText(const std::string& text) = 0;
    virtual void deleteBackward() = 0;
    virtual bool hasText() const = 0;
    virtual KeyboardType keyboardType() const { return KeyboardType::Default; }
};

}  // namespace kit
