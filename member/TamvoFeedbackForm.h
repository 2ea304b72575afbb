#pragma once
// The feedback text's checks and request, without views: the tablet's
// screen asks for a login first; an empty text is refused (spaces alone are
// a text); the text goes out exactly as typed, as "msg.content".

#include <optional>
#include <string>

#include "net/Params.h"

struct TamvoFeedbackForm {
    static constexpr const char* kHint = "留下您宝贵的意见：";
    static constexpr const char* kNeedLogin = "请登录";
    static constexpr const char* kEmpty = "请输入您的反馈！";

    static std::optional<std::string> problem(const std::string& text, bool needsLogin, bool loggedIn);
    static net::Params params(const std::string& text) { return {{"msg.content", text}}; }
};
