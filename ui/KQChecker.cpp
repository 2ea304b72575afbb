/*
 * Implements the static checks. An identity-card number is first trimmed and upper-cased. Its
 * length, two-digit region prefix, digit form with a real birth date and, for 18 characters, the
 * weighted check character are then tested in that order, and the first failure names the result.
 * The phone and e-mail checks match the whole text against regular expressions built once on first
 * use; the e-mail check first caps the number of dots.
 */
#include "ui/KQChecker.h"

#include <algorithm>
#include <array>
#include <regex>
#include <string>

namespace {

using Result = KQChecker::IDCardResult;

// The allowed first two characters of a number; anything else gives badRegion.
constexpr std::array<std::string_view, 35> kRegionCodes = {
    "11", "12", "13", "14", "15", "21", "22", "23", "31", "32", "33", "34",
    "35", "36", "37", "41", "42", "43", "44", "45", "46", "50", "51", "52",
    "53", "54", "61", "62", "63", "64", "65", "71", "81", "82", "91",
};

// Weights for the first 17 digits. The weighted sum modulo 11 indexes kCheckCharacters: a sum of
// 101 gives 101 % 11 = 2, so the expected last character is X.
constexpr std::array<int, 17> kCheckWeights = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
constexpr std::string_view kCheckCharacters = "10X98765432";

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Strips ASCII blanks at both ends and upper-cases ASCII letters only, so a final lower-case x can
// match the X check character.
std::string trimmedUpper(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return char(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c); });
    return upper;
}

bool allDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Callers pass at most four digits, so the int cannot overflow.
int number(std::string_view digits) {
    int value = 0;
    for (char c : digits) value = value * 10 + (c - '0');
    return value;
}

// 2000 is a leap year; 1900 is not.
bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

bool isBirthDate(int year, int month, int day) {
    static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1) return false;
    // February gets 29 days only in a leap year, so month 2, day 29 of 1900 fails.
    const int last = month == 2 && isLeapYear(year) ? 29 : kDays[size_t(month - 1)];
    return day <= last;
}

// Region digits, birth date at `dateAt` (year of `yearDigits`), then digits.
bool hasNumberForm(std::string_view number18or15, size_t yearDigits) {
    const size_t dateAt = 6;
    // For 18 characters the last one may be X, so only the first 17 must be digits; the
    // 15-character form must be all digits.
    const std::string_view body = number18or15.size() == 18 ? number18or15.substr(0, 17) : number18or15;
    // body is never empty here because the caller has already checked the length.
    if (!allDigits(body) || body.front() == '0') return false;
    if (number18or15.size() == 18) {
        const char last = number18or15.back();
        if (!(last >= '0' && last <= '9') && last != 'X') return false;
    }
    // The date starts at offset 6: four year digits in the long form, two in the short.
    int year = number(body.substr(dateAt, yearDigits));
    if (yearDigits == 4) {
        // People born from 1900 on; the century must read 19 or 20.
        if (year < 1900 || year > 2099) return false;
    } else {
        year += 1900;  // the short number was issued to people born in the 1900s
    }
    // Short-form digits 850230 at offset 6 give year 1985, month 2, day 30, which isBirthDate
    // rejects.
    const int month = number(body.substr(dateAt + yearDigits, 2));
    const int day = number(body.substr(dateAt + yearDigits + 2, 2));
    return isBirthDate(year, month, day);
}

char expectedCheckCharacter(std::string_view first17) {
    int sum = 0;
    // hasNumberForm has already passed, so each of the 17 characters is a digit.
    for (size_t i = 0; i < kCheckWeights.size(); ++i) sum += kCheckWeights[i] * (first17[i] - '0');
    return kCheckCharacters[size_t(sum % 11)];
}

bool matchesAny(std::string_view text, std::initializer_list<const std::regex*> patterns) {
    // regex_match must match the whole text, so the patterns need no anchors.
    const std::string whole(text);
    return std::any_of(patterns.begin(), patterns.end(),
                       [&](const std::regex* pattern) { return std::regex_match(whole, *pattern); });
}

}  // namespace

KQChecker::IDCardResult KQChecker::validateIDCardNumber(std::optional<std::string_view> text) {
    if (!text) return Result::noText;
    const std::string id = trimmedUpper(*text);
    // Length is counted after trimming, so an empty or all-blank text gives badLength.
    if (id.size() != 15 && id.size() != 18) return Result::badLength;
    const std::string_view region = std::string_view(id).substr(0, 2);
    if (std::find(kRegionCodes.begin(), kRegionCodes.end(), region) == kRegionCodes.end())
        return Result::badRegion;
    // The 15-character form has no check character, so a valid form is enough.
    if (id.size() == 15) return hasNumberForm(id, 2) ? Result::valid : Result::badForm;
    if (!hasNumberForm(id, 4)) return Result::badForm;
    // id is upper-cased, so an input x compares equal to the expected X.
    return expectedCheckCharacter(id) == id.back() ? Result::valid : Result::badCheckCharacter;
}

bool KQChecker::isValidMobileNumber(std::string_view text) {
    // Each of the four patterns demands exactly 11 digits starting with 1, and the text passes if
    // any one matches.
    static const std::regex kPrefixes[] = {
        std::regex(R"(^1(3[0-9]|5[0-35-9]|8[025-9])\d{8}$)"),
        std::regex(R"(^1(34[0-8]|(3[5-9]|5[017-9]|8[2478])\d)\d{7}$)"),
        std::regex(R"(^1(3[0-2]|5[256]|8[56])\d{8}$)"),
        std::regex(R"(^1((33|53|8[09])[0-9]|349)\d{7}$)"),
    };
    return matchesAny(text, {&kPrefixes[0], &kPrefixes[1], &kPrefixes[2], &kPrefixes[3]});
}

bool KQChecker::isValidEmail(std::string_view text, int maxDots) {
    if (std::count(text.begin(), text.end(), '.') > maxDots) return false;
    // The text must end in a dot and 2 to 4 letters after the at sign.
    static const std::regex kAddress(R"([A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,4})");
    return matchesAny(text, {&kAddress});
}
