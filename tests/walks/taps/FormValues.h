#pragma once
// Values a screen's form accepts, typed as a person types them, so that its
// send really leaves: a field is read by what it asks for (its placeholder,
// the labels beside it, its keyboard) and given a value of that kind.

#include <functional>
#include <string>
#include <vector>

#include "host/HeadlessHost.h"
#include "kit/Label.h"
#include "kit/TextField.h"
#include "kit/TextView.h"
#include "kit/View.h"
#include "kit/ViewController.h"
#include "support/FormSight.h"

namespace form_values {

// What a field asks for: its placeholder and the labels beside it.
inline std::string hintOf(const kit::View& field) {
    std::string hint;
    if (auto* line = dynamic_cast<const kit::TextField*>(&field)) hint = line->placeholder();
    // The labels in the same row (up to two holders up: a cell's content view).
    const kit::View* holder = field.superview();
    for (int up = 0; holder && up < 2 && hint.size() < 4; ++up, holder = holder->superview())
        for (const auto& sibling : holder->subviews())
            if (auto* label = dynamic_cast<const kit::Label*>(sibling.get());
                label && !label->isHidden() && label->frame().maxY() > field.frame().minY() - 4 &&
                label->frame().minY() < field.frame().maxY() + 4)
                hint += label->text();
    return hint;
}

inline bool mentions(const std::string& hint, std::initializer_list<const char*> words) {
    for (const char* word : words)
        if (hint.find(word) != std::string::npos) return true;
    return false;
}

// A value of the kind the field asks for.
inline std::string valueFor(const kit::View& field) {
    const auto hint = hintOf(field);
    auto* line = dynamic_cast<const kit::TextField*>(&field);
    const bool digits = line && (line->keyboardType() == kit::KeyboardType::NumberPad ||
                                 line->keyboardType() == kit::KeyboardType::PhonePad ||
                                 line->keyboardType() == kit::KeyboardType::DecimalPad);
    if (mentions(hint, {"搜索", "查找", "关键字"})) return "星河";
    if (mentions(hint, {"邮编", "邮政"})) return "100020";
    if (mentions(hint, {"验证码"})) return "123456";
    if (mentions(hint, {"身份证"})) return "110101199003074514";
    if (mentions(hint, {"邮箱", "Email", "email"})) return "walker@example.com";
    if (line && (line->isSecureTextEntry() || mentions(hint, {"密码"}))) return "walk2468";
    if (mentions(hint, {"手机", "电话", "号码", "帐号", "账号", "用户名"})) return "13012468091";
    if (mentions(hint, {"金额", "数量"})) return "1";
    if (digits) return "13012468091";
    if (mentions(hint, {"姓名", "收货人", "联系人", "昵称", "名字", "名称"})) return "王刚";
    if (mentions(hint, {"地址", "街道"})) return "朝阳路1号";
    if (mentions(hint, {"标题", "主题"})) return "轻点之行的标题";
    return "轻点之行留下的一段话，写得足够长，好让表单接受它";
}

// Types a value into each field of `screen` a person reaches that is still
// empty, as a person types: a tap on it, the keys. A field whose tap offers
// choices instead (a sheet, a wheel) is given one by `choose`. Answers how
// many fields were typed into.
inline int fill(host::HeadlessHost& host, kit::ViewController& screen, const std::function<void()>& choose) {
    int filled = 0;
    for (auto* field : testing_support::editableFields(screen, true)) {
        std::string held;
        if (auto* line = dynamic_cast<kit::TextField*>(field)) held = line->text();
        if (auto* text = dynamic_cast<kit::TextView*>(field)) held = text->text();
        if (!held.empty()) continue;
        testing_support::dragIntoSight(host, *field);
        if (!host::HeadlessHost::isVisible(*field) || !host.tap(*field)) continue;
        host.advance(0.3);
        if (!field->isFirstResponder()) {
            // A field that offers choices instead: the first of a sheet's, or
            // the wheel as it stands.
            choose();
            continue;
        }
        host.typeText(valueFor(*field));
        ++filled;
    }
    screen.view()->endEditing(true);
    host.advance(0.3);
    return filled;
}

}  // namespace form_values
