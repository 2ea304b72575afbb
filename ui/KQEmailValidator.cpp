/*
 * Checks the field's text under this validator's dot limit; a failure writes the fixed message and
 * code into error.
 */
#include "ui/KQEmailValidator.h"

#include "kit/TextField.h"

bool KQEmailValidator::validateInput(const kit::TextField& field,
                                     std::optional<ValidationError>* error) const {
    if (KQChecker::isValidEmail(field.text(), maxDots_)) return true;
    if (error) *error = ValidationError{kMessage, kCode};
    return false;
}
