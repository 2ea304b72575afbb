#pragma once
// The rules behind the form validators: a resident identity-card number
// (18 characters with a check character, or the older 15 digits), a
// mainland mobile-phone number and an e-mail address.

#include <optional>
#include <string_view>

class KQChecker {
  public:
    enum class IDCardResult : unsigned {
        valid = 0,
        noText = 1,
        badLength = 2,
        badRegion = 3,
        badForm = 4,  // not the shape of a number, or no such birth date
        badCheckCharacter = 5,
    };
    // Most dots an address may hold (three or more are refused).
    static constexpr int kEmailMaxDots = 2;

    // Blanks around the number are ignored and a lower-case x reads as X;
    // only a missing text gives noText (an empty one is of bad length).
    static IDCardResult validateIDCardNumber(std::optional<std::string_view> text);
    // The whole text, untrimmed, must be an 11-digit number of a known prefix.
    static bool isValidMobileNumber(std::string_view text);
    // Forms whose rule allows more dots pass their own limit.
    static bool isValidEmail(std::string_view text, int maxDots = kEmailMaxDots);
};
