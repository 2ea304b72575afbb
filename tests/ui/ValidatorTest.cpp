/*
 * Runs KQChecker's identity-card, mobile-number and email checks over tables of texts with the
 * verdict each must get, then checks that a KQValidateTextField holding one of the three
 * validators accepts a good text and rejects a bad one with that validator's message and code.
 * Each table row runs under SCOPED_TRACE, so a failing row names its text. A field with no
 * validator is shown to refuse every text.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ui/KQChecker.h"
#include "ui/KQEmailValidator.h"
#include "ui/KQIDCardValidator.h"
#include "ui/KQMobilePhoneValidator.h"
#include "ui/KQValidateTextField.h"

namespace validator_test {

namespace {

using Result = KQChecker::IDCardResult;

// Each case pairs a text with the one IDCardResult it must get. The cases cover the 18- and
// 15-digit forms, leap days, blanks around the number and a lower-case check character.
TEST(ValidatorTest, IdentityCardNumbers) {
    struct Case {
        const char* text;
        Result expected;
    };
    // Check characters worked out by hand from the weights 7 9 10 5 8 4 2 1 6 3 7 9 10 5 8 4 2.
    const Case cases[] = {
        {"110105194912310021", Result::badCheckCharacter},
        {"11010519491231002X", Result::valid},
        {"11010519491231002x", Result::valid},      // lower-case x reads as X
        {"  11010519491231002X\n", Result::valid},  // blanks around are ignored
        {"110105194912310020", Result::badCheckCharacter},
        {"440304198002291236", Result::valid},    // 29 February of a leap year
        {"110105198102291232", Result::badForm},  // 1981 had no 29 February
        {"110105190002290017", Result::badForm},  // nor had 1900
        {"330102199901010018", Result::valid},
        {"110105200503151230", Result::valid},  // born in 2005
        {"110105200503151231", Result::badCheckCharacter},
        {"110105200002294567", Result::valid},  // 2000 was a leap year
        {"110105200102294564", Result::badForm},
        {"110105210001011234", Result::badForm},  // century neither 19 nor 20
        {"110105198013011238", Result::badForm},  // month 13
        {"110105198004311238", Result::badForm},  // 31 April
        {"1101051980010112A8", Result::badForm},
        {"100105198001011236", Result::badRegion},
        {"AB0105198001011238", Result::badRegion},
        {"9101051980010112", Result::badLength},
        {"", Result::badLength},
        {"   ", Result::badLength},
        {"110105800101123", Result::valid},  // the older 15-digit number
        {"110105800229123", Result::valid},
        {"110105810229123", Result::badForm},
        {"110105000229123", Result::badForm},  // 1900, not a leap year
        {"11010580010112X", Result::badForm},  // no check character on 15 digits
        {"720105800101123", Result::badRegion},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The text goes in as a string_view. An absent text is its own case, passed as nullopt
        // below: it gets noText, while the empty string gets badLength.
        EXPECT_EQ(KQChecker::validateIDCardNumber(std::string_view(c.text)), c.expected);
    }
    EXPECT_EQ(KQChecker::validateIDCardNumber(std::nullopt), Result::noText);
}

// Only a bare eleven-digit number can pass. The cases refuse a country prefix, inner or leading
// blanks, and ten or twelve digits. They also refuse the 129, 154 and 181 prefixes while passing
// the other 13, 15 and 18 prefixes listed.
TEST(ValidatorTest, MobileNumbers) {
    struct Case {
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {"13912345678", true},     {"13412345678", true},    {"15012345678", true},
        {"18912345678", true},     {"18212345678", true},    {"15312345678", true},
        {"12912345678", false},    {"15412345678", false},   {"18112345678", false},
        {"+8613912345678", false}, {"139 1234 5678", false}, {" 13912345678", false},
        {"1391234567", false},     {"139123456789", false},  {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(KQChecker::isValidMobileNumber(c.text), c.valid);
    }
}

// With one argument, isValidEmail refuses the three-dot case, a single letter after the last dot,
// and five letters there. A second argument sets how many dots the address may hold.
TEST(ValidatorTest, EmailAddresses) {
    struct Case {
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {"li.lei@example.com", true},
        {"han.mei+shop@mail.example.cn", false},  // three dots in all
        {"han_mei+shop@mail.example.cn", true},
        {"user@example.cn", true},
        {"user@example.museum", false},  // five letters after the last dot
        {"user@example.c", false},
        {"user@@example.com", false},
        {"user example@example.com", false},
        {"@example.com", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(KQChecker::isValidEmail(c.text), c.valid);
    }
    // A form that allows three dots passes its own limit.
    EXPECT_TRUE(KQChecker::isValidEmail("a.b@mail.example.cn", 3));
    // Four dots in all, one over the limit passed.
    EXPECT_FALSE(KQChecker::isValidEmail("a.b.c@mail.example.cn", 3));
}

// Each case gives a validator, a text it accepts, a text it refuses, and the domain and code the
// error must carry after the refusal.
TEST(ValidatorTest, FieldsReportTheirValidatorsMessage) {
    struct Case {
        std::shared_ptr<InputValidator> validator;
        const char* good;
        const char* bad;
        const char* message;
        int code;
    };
    const Case cases[] = {
        {KQIDCardValidator::inputValidator(), "11010519491231002x", "110105198102291232",
         "请输入正确的身份证号", 100},
        {KQMobilePhoneValidator::inputValidator(), "13912345678", "+8613912345678", "请输入正确手机号码",
         101},
        {KQEmailValidator::inputValidator(), "li.lei@example.com", "", "请输入正确邮箱地址", 101},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        auto field = std::make_shared<KQValidateTextField>();
        EXPECT_EQ(field->validateType(), 0);
        field->setInputValidator(c.validator);

        // The error is seeded with a known domain and code, so a write on success would show.
        std::optional<ValidationError> error = ValidationError{"earlier", 7};
        field->setText(c.good);
        EXPECT_TRUE(field->validateWithError(&error));
        EXPECT_EQ(error->domain, "earlier");  // left alone on success

        // The same field and error are reused, so the failing call must overwrite the seeded value
        // with the validator's own message and code.
        field->setText(c.bad);
        EXPECT_FALSE(field->validateWithError(&error));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->domain, c.message);
        EXPECT_EQ(error->code, c.code);
    }
}

// Without a validator, validateWithError refuses even a number the mobile check accepts and keeps
// the seeded error. validateInput, with the field as its own input, empties it instead.
TEST(ValidatorTest, AFieldWithoutValidatorAcceptsNothing) {
    auto field = std::make_shared<KQValidateTextField>();
    field->setText("13912345678");
    std::optional<ValidationError> error = ValidationError{"earlier", 7};
    EXPECT_FALSE(field->validateWithError(&error));
    EXPECT_EQ(error->domain, "earlier");
    // Asked as a validator itself, it clears the error place.
    EXPECT_FALSE(field->validateInput(*field, &error));
    EXPECT_FALSE(error);
}

}  // namespace

}  // namespace validator_test
