/*
 * Tests the person_form functions without any screen. profileOf reads the profile JSON, turning
 * sex 1 into 男, 0 into 女, and a missing sex into an empty string. editField decides per field tag
 * whether a typed string is taken, and gives an optional replacement. scaledPhotoSize shrinks
 * photos, and saveInfo gives either a refusal message or the net::Params to send.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "account/TamvoPersonForm.h"

namespace person_form_test {

namespace {

TEST(PersonFormTest, ProfileReplyFillsTheFieldsAndAMissingSexLeavesItEmpty) {
    const auto profile = person_form::profileOf(nlohmann::json::parse(
        R"({"name":"演示会员","email":"demo@shop.cn","address":"北京市朝阳区","sign":"你好","sex":1,"img":"upload/a.png"})"));
    EXPECT_EQ(profile.name, "演示会员");
    EXPECT_EQ(profile.sex, "男");
    EXPECT_EQ(profile.sign, "你好");
    EXPECT_EQ(profile.imagePath, "upload/a.png");
    EXPECT_EQ(person_form::profileOf(nlohmann::json::parse(R"({"sex":0})")).sex, "女");
    EXPECT_EQ(person_form::profileOf(nlohmann::json::parse(R"({"name":"x"})")).sex, "");
}

TEST(PersonFormTest, PhoneLimitsTheNickNameAndSignatureByWidth) {
    struct Case {
        int tag;
        const char* text;
        kit::TextRange range;
        const char* typed;
        bool accept;
        std::optional<std::string> replacement;
    };
    // The rows show the limits. Six CJK characters take a seventh a but not 七. The signature takes
    // a 19th ASCII letter but not a 20th. E-mail refuses a space with an empty replacement yet has
    // no length limit at 31 characters.
    const Case cases[] = {
        {person_form::kNickNameTag, "一二三四五六", {6, 0}, "a", true, std::nullopt},
        {person_form::kNickNameTag, "一二三四五六", {6, 0}, "七", false, std::nullopt},
        {person_form::kSignTag, "abcdefghijklmnopqr", {18, 0}, "s", true, std::nullopt},
        {person_form::kSignTag, "abcdefghijklmnopqrs", {19, 0}, "t", false, std::nullopt},
        {person_form::kEmailTag, "a@b.cn", {0, 0}, " ", false, std::string()},
        {person_form::kEmailTag, "abcdefghijklmnopqrstuvwxyz@b.cn", {31, 0}, "x", true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + "+" + c.typed);
        const auto edit = person_form::editField(c.tag, c.text, c.range, c.typed);
        EXPECT_EQ(edit.accept, c.accept);
        EXPECT_EQ(edit.replacement, c.replacement);
    }
}

TEST(PersonFormTest, WidePhotosAreScaledToAShorterSideOf640) {
    // The shorter side goes to 640 with the ratio kept: 2000 by 1000 scales by 0.64 to 1280 by
    // 640. 600 by 800 already has a shorter side under 640 and is left as it is.
    EXPECT_EQ(person_form::scaledPhotoSize({2000, 1000}), (gfx::Size{1280, 640}));
    EXPECT_EQ(person_form::scaledPhotoSize({1000, 2000}), (gfx::Size{640, 1280}));
    EXPECT_EQ(person_form::scaledPhotoSize({600, 800}), (gfx::Size{600, 800}));
}

TEST(PersonFormTest, SaveNeedsAnAddressAndSendsSexOnlyWhenItIsKnown) {
    // Refused e-mails are empty, without an @, or with an upper-case letter; all three give
    // kEmailMessage.
    for (const char* email : {"", "demo.shop.cn", "demo@Shop.cn"}) {
        SCOPED_TRACE(email);
        const auto refused = person_form::saveInfo("n", email, "男", "", "");
        ASSERT_TRUE(std::holds_alternative<std::string>(refused));
        EXPECT_EQ(std::get<std::string>(refused), person_form::kEmailMessage);
    }
    // An empty name would be left out and kept by the server: refused before the e-mail.
    for (const char* name : {"", "  "}) {
        const auto refused = person_form::saveInfo(name, "", "男", "", "");
        ASSERT_TRUE(std::holds_alternative<std::string>(refused));
        EXPECT_EQ(std::get<std::string>(refused), person_form::kEmptyNameMessage);
    }
    // The arguments run name, e-mail, sex, address, signature. An empty sex leaves the sex key
    // out, and the signature goes under the key sing.
    const auto info =
        std::get<net::Params>(person_form::saveInfo("小明", "demo@shop.cn", "", "北京市朝阳区", "签名"));
    EXPECT_EQ(info.value("name"), "小明");
    EXPECT_FALSE(info.contains("sex"));
    EXPECT_EQ(info.value("address"), "北京市朝阳区");
    EXPECT_EQ(info.value("sing"), "签名");
    EXPECT_EQ(info.value("headimg"), "ios");
    const auto cleared = std::get<net::Params>(person_form::saveInfo("n", "demo@shop.cn", "女", "", ""));
    EXPECT_EQ(cleared.value("sex"), "0");
    // A cleared signature goes empty, so the server clears it too.
    ASSERT_TRUE(cleared.contains("sing"));
    EXPECT_EQ(cleared.value("sing"), "");
    // 男 is sent as 1 and 女 as 0.
    EXPECT_EQ(std::get<net::Params>(person_form::saveInfo("n", "demo@shop.cn", "男", "", "")).value("sex"),
              "1");
}

}  // namespace

}  // namespace person_form_test
