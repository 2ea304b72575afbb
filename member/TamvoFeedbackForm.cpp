/*
 * Returns the first failed check, so a missing login is reported before an empty text; no value
 * means the text may go.
 */
#include "member/TamvoFeedbackForm.h"

std::optional<std::string> TamvoFeedbackForm::problem(const std::string& text, bool needsLogin,
                                                      bool loggedIn) {
    if (needsLogin && !loggedIn) return std::string(kNeedLogin);
    if (text.empty()) return std::string(kEmpty);
    return std::nullopt;
}
