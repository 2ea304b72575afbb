/*
 * Declares a validator with a fixed user message and code 101. inputValidator() returns a new
 * shared instance on each call, ready to hand to a field.
 */
#pragma once
// Accepts a field that holds a mainland mobile-phone number.

#include <memory>

#include "ui/InputValidator.h"

class KQMobilePhoneValidator : public InputValidator {
  public:
    static constexpr const char* kMessage = "请输入正确手机号码";
    static constexpr int kCode = 101;

    static std::shared_ptr<KQMobilePhoneValidator> inputValidator() {
        return std::make_shared<KQMobilePhoneValidator>();
    }
    bool validateInput(const kit::TextField& field, std::optional<ValidationError>* error) const override;
};
