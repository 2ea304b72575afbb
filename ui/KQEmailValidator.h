#pragma once
// Accepts a field that holds an e-mail address.

#include <memory>

#include "ui/InputValidator.h"
#include "ui/KQChecker.h"

class KQEmailValidator : public InputValidator {
  public:
    static constexpr const char* kMessage = "请输入正确邮箱地址";
    static constexpr int kCode = 101;

    // A form whose rule allows more dots in an address passes its limit.
    static std::shared_ptr<KQEmailValidator> inputValidator(int maxDots = KQChecker::kEmailMaxDots) {
        return std::make_shared<KQEmailValidator>(maxDots);
    }
    explicit KQEmailValidator(int maxDots = KQChecker::kEmailMaxDots) : maxDots_(maxDots) {}
    bool validateInput(const kit::TextField& field, std::optional<ValidationError>* error) const override;

  private:
    int maxDots_;
};
