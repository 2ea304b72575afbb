/*
 * Accepts the field only when its text reads as a valid identity-card number.
 */
#include "ui/KQIDCardValidator.h"

#include "kit/TextField.h"
#include "ui/KQChecker.h"

bool KQIDCardValidator::validateInput(const kit::TextField& field,
                                      std::optional<ValidationError>* error) const {
    // Any other result, noText included, yields the same message and code.
    if (KQChecker::validateIDCardNumber(field.text()) == KQChecker::IDCardResult::valid) return true;
    if (error) *error = ValidationError{kMessage, kCode};
    return false;
}
