#pragma once
// The drawn keyboard: a key control for each key of the layout the
// keyboard type and the page show. A tap on a key does what the key shows
// to the focused text input (through Keyboard's key actions, the way the
// window host's keys go): types its character, deletes, turns the next
// letter upper case, turns the page, returns, or puts the keyboard away.

#include <memory>
#include <vector>

#include "kit/Control.h"
#include "kit/KeyboardLayout.h"

namespace kit {

// One key: its text or glyph on a rounded face that darkens while pressed.
class KeyboardKeyView : public Control {
  public:
    explicit KeyboardKeyView(KeyboardKey key);

    const KeyboardKey& key() const { return key_; }
    // A shift key shows a letter key's face while the next letter is upper case.
    void setLatched(bool latched);
    std::string displayedText() const override { return key_.title; }

  protected:
    void stateDidChange() override;

  private:
    gfx::Color face() const;

    KeyboardKey key_;
    bool latched_ = false;
};

class KeyboardView : public View {
  public:
    explicit KeyboardView(const gfx::Rect& frame);

    // A text input took the keyboard: the keys of its type on the type's
    // first page, shift released.
    void showKeys(KeyboardType type);
    KeyboardPage page() const { return page_; }
    bool isShifted() const { return shifted_; }

  private:
    void build();
    void press(const KeyboardKey& key);
    void setShifted(bool shifted);

    KeyboardType type_ = KeyboardType::Default;
    KeyboardPage page_ = KeyboardPage::Letters;
    bool shifted_ = false;
    gfx::Size builtSize_;
    bool built_ = false;
    std::vector<std::shared_ptr<KeyboardKeyView>> keys_;
    std::vector<std::shared_ptr<KeyboardKeyView>> retired_;
};

}  // namespace kit
