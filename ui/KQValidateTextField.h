#pragma once
// A text field that carries the check of its own input: a form asks it to
// validate itself and shows the error's message when it fails.

#include <memory>

#include "kit/TextField.h"
#include "ui/InputValidator.h"

class KQValidateTextField : public kit::TextField, public InputValidator {
  public:
    explicit KQValidateTextField(const gfx::Rect& frame = {}) : kit::TextField(frame) {}

    const std::shared_ptr<InputValidator>& inputValidator() const { return inputValidator_; }
    void setInputValidator(std::shared_ptr<InputValidator> validator) {
        inputValidator_ = std::move(validator);
    }
    // Kept for the owning form; the field never reads it.
    int validateType() const { return validateType_; }
    void setValidateType(int type) { validateType_ = type; }

    // The validator's answer for this field; without one, false and `error` untouched.
    bool validateWithError(std::optional<ValidationError>* error) const;
    // As a validator of its own the plain field accepts nothing and reports no error.
    bool validateInput(const kit::TextField& field, std::optional<ValidationError>* error) const override;

  private:
    std::shared_ptr<InputValidator> inputValidator_;
    int validateType_ = 0;
};
