#pragma once
// One row of the account forms' input-rule tables: an edit of a field's
// text and what the rule answers.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "account/TamvoLoginForm.h"

namespace account_test {

struct FieldEditCase {
    const char* name;
    int tag;
    const char* text;
    kit::TextRange range;
    const char* typed;
    bool accept;
    const char* replacement;  // nullptr: the field keeps its text
};

inline void expectEdit(const login_form::FieldEdit& edit, const FieldEditCase& c) {
    EXPECT_EQ(edit.accept, c.accept);
    if (c.replacement)
        EXPECT_EQ(edit.replacement, std::optional<std::string>(c.replacement));
    else
        EXPECT_EQ(edit.replacement, std::nullopt);
}

}  // namespace account_test
