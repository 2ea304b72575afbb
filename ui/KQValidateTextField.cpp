/*
 * validateWithError forwards this field to its validator; with none set it returns false and
 * leaves error untouched.
 */
#include "ui/KQValidateTextField.h"

bool KQValidateTextField::validateWithError(std::optional<ValidationError>* error) const {
    if (!inputValidator_) return false;
    return inputValidator_->validateInput(*this, error);
}

bool KQValidateTextField::validateInput(const kit::TextField&, std::optional<ValidationError>* error) const {
    if (error) error->reset();
    return false;
}
