#pragma once
// The contacts picker over sys::Contacts: the address book's people under
// "通讯录" with "取消", each row the name over the first phone number.
// Presented full screen by its owner on both idioms.
//
//   TamvoContactsPicker::show(screen,
//       [](TamvoContactsPicker& picker, const std::optional<sys::Contact>& person) { ... });
//
// The completion hears the chosen person (who may have no phone number), or
// nullopt when the person cancelled; see TamvoPickerController for who
// closes the picker.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "sys/Contacts.h"
#include "ui/TamvoPickerController.h"

class TamvoContactsPicker : public TamvoPickerController {
  public:
    using Completion =
        std::function<void(TamvoContactsPicker& picker, const std::optional<sys::Contact>& person)>;

    static std::shared_ptr<TamvoContactsPicker> show(const std::shared_ptr<kit::ViewController>& owner,
                                                     Completion completion);

    // The book as it was read when the picker opened.
    const std::vector<sys::Contact>& contacts() const { return contacts_; }
    // Chooses the person at `index`; nothing for an index outside the book.
    void choose(std::size_t index);

  private:
    struct Passkey {};

  public:
    TamvoContactsPicker(Passkey, std::shared_ptr<kit::ViewController> page, std::weak_ptr<void> owner,
                        std::vector<sys::Contact> contacts, Completion completion);

  private:
    void cancelled() override;

    std::vector<sys::Contact> contacts_;
    Completion completion_;
};
