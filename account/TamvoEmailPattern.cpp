#include "account/TamvoEmailPattern.h"

#include <regex>
#include <string>

namespace email_pattern {

namespace {

// The expression with its letter classes spelled out: `local` for the
// unquoted local part, `labelInner` for the first and inner characters of a
// domain label before the last, `labelLast` for its last character, `top`
// for the last label.
std::regex emailPatternBuild(const std::string& local, const std::string& labelInner,
                             const std::string& labelLast, const std::string& top) {
    const std::string atom = "[" + local + "0-9!#$%&'*+/=?^_`{|}~-]+";
    const std::string quoted =
        R"("(?:[\x01-\x08\x0b\x0c\x0e-\x1f\x21\x23-\x5b\x5d-\x7f]|\\[\x01-\x09\x0b\x0c\x0e-\x7f])*")";
    const std::string label = "[" + labelInner + "0-9](?:[" + labelInner + "0-9-]*[" + labelLast + "0-9])?";
    const std::string lastLabel = "[" + top + "0-9](?:[" + top + "0-9-]*[" + top + "0-9])?";
    const std::string octet = "(?:25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)";
    const std::string literal =
        R"(\[(?:)" + octet + R"(\.){3}(?:)" + octet + "|[" + labelInner + "0-9-]*[" + labelInner +
        R"(0-9]:(?:[\x01-\x08\x0b\x0c\x0e-\x1f\x21-\x5a\x53-\x7f]|\\[\x01-\x09\x0b\x0c\x0e-\x7f])+)\])";
    return std::regex("^(?:" + atom + R"((?:\.)" + atom + ")*|" + quoted + ")@(?:(?:" + label + R"(\.)+)" +
                      lastLabel + "|" + literal + ")$");
}

const std::regex& emailPatternMixed() {
    static const std::regex pattern = emailPatternBuild("A-Za-z", "a-z", "A-Za-z", "A-Za-z");
    return pattern;
}

const std::regex& emailPatternLower() {
    static const std::regex pattern = emailPatternBuild("a-z", "a-z", "a-z", "a-z");
    return pattern;
}

}  // namespace

bool isAddress(std::string_view text) {
    return std::regex_match(text.begin(), text.end(), emailPatternMixed());
}

bool isLowerCaseAddress(std::string_view text) {
    return std::regex_match(text.begin(), text.end(), emailPatternLower());
}

}  // namespace email_pattern
