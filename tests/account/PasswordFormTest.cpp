/*
 * Checks that password_form::changeFormProblem gives the message of the first failing check, or
 * std::nullopt when all pass. The rows fix the order: logged in, current password given, then new
 * password given and at least 6 long, then confirmation given and at least 6 long, and finally an
 * exact match. The row with a trailing space in the confirmation shows no trimming.
 */
#include <gtest/gtest.h>

#include "account/TamvoPasswordForm.h"

namespace {

struct ChangeCase {
    bool loggedIn;
    const char* oldPassword;
    const char* newPassword;
    const char* confirmation;
    // A non-null problem is the exact message expected; nullptr expects std::nullopt.
    const char* problem;  // nullptr: sent
};

TEST(PasswordFormTest, ChecksRunInOrderAndTheFirstFailureSpeaks) {
    const ChangeCase cases[] = {
        {false, "old123", "new123", "new123", "请登录"},
        {false, "", "", "", "请登录"},
        {true, "", "", "", "请输入原始密码"},
        {true, "o", "", "", "请输入新密码"},
        {true, "o", "abc12", "", "请输入至少6位新密码"},
        {true, "o", "abc123", "", "请输入确认密码"},
        {true, "o", "abc123", "abc12", "请输入至少6位确认密码"},
        {true, "o", "abc123", "abc124", "新密码必须和确认密码保持一致"},
        {true, "o", "abc123", "abc123 ", "新密码必须和确认密码保持一致"},
        // One character of the current password is enough; no upper bound.
        {true, "o", "abc123", "abc123", nullptr},
        {true, "o", "abcdefghijklmnopqrstu", "abcdefghijklmnopqrstu", nullptr},
        // Lengths are UTF-16 units: three emoji are six.
        {true, "o", "😀😀😀", "😀😀😀", nullptr},
        {true, "o", "一二三四五", "一二三四五", "请输入至少6位新密码"},
    };
    for (const auto& c : cases) {
        const auto problem =
            password_form::changeFormProblem(c.loggedIn, c.oldPassword, c.newPassword, c.confirmation);
        // The streamed passwords name the failing row, since several rows share a message.
        if (c.problem)
            EXPECT_EQ(problem, std::optional<std::string>(c.problem))
                << c.newPassword << "/" << c.confirmation;
        else
            EXPECT_EQ(problem, std::nullopt) << c.newPassword;
    }
}

}  // namespace
