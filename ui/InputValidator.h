#pragma once
// What a form needs of an input check: the text field it reads and, when
// the check fails, an error whose domain is the message shown to the user.

#include <optional>
#include <string>

namespace kit {
class TextField;
}

struct ValidationError {
    std::string domain;  // the user message itself
    int code = 0;
};

class InputValidator {
  public:
    virtual ~InputValidator() = default;
    // False puts the failure into `error` (callers always pass one); true leaves it alone.
    virtual bool validateInput(const kit::TextField& field, std::optional<ValidationError>* error) const = 0;
};
