/*
 * Accepts the field only when its whole, untrimmed text is a known mobile number; otherwise it
 * fills error if one is given.
 */
#include "ui/KQMobilePhoneValidator.h"

#include "kit/TextField.h"
#include "ui/KQChecker.h"

bool KQMobilePhoneValidator::validateInput(const kit::TextField& field,
                                           std::optional<ValidationError>* error) const {
    if (KQChecker::isValidMobileNumber(field.text())) return true;
    if (error) *error = ValidationError{kMessage, kCode};
    return false;
}
