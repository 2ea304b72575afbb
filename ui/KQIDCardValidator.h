/*
 * Declares a validator with a fixed user message and code 100. inputValidator() returns a new
 * shared instance on each call, for a field to hold.
 */
#pragma once
// Accepts a field that holds an identity-card number.

#include <memory>

#include "ui/InputValidator.h"

class KQIDCardValidator : public InputValidator {
  public:
    static constexpr const char* kMessage = "请输入正确的身份证号";
    static constexpr int kCode = 100;

    static std::shared_ptr<KQIDCardValidator> inputValidator() {
        return std::make_shared<KQIDCardValidator>();
    }
    bool validateInput(const kit::TextField& field, std::optional<ValidationError>* error) const override;
};
