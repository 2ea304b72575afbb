/*
 * Checks the forum text helpers: postHtml escapes HTML and turns only paired [quote] tags into
 * blockquotes, summary strips tags, folds blanks and cuts by whole characters, characterCount and
 * trimmed work on UTF-8 text, and timeText writes zero-padded times.
 */
#include <gtest/gtest.h>

#include "server/modules/ForumText.h"

namespace server_test {
namespace forum_text_test {

namespace text = server::forum_text;

TEST(ForumText, TypedPostsBecomeSafeHtmlWithQuotes) {
    struct Case {
        const char* typed;
        const char* html;
    };
    // Double quotes pass through unescaped while <, > and & are escaped. Text inside a quote is
    // escaped too. An unmatched opening or closing tag stays literal, and back-to-back quotes each
    // become a separate blockquote.
    const Case cases[] = {
        {"plain 文字", "plain 文字"},
        {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
        {"a & b \"q\"", "a &amp; b \"q\""},
        {"[quote]abc[/quote]def", "<blockquote>abc</blockquote>def"},
        {"[quote]<b>x</b>[/quote]y", "<blockquote>&lt;b&gt;x&lt;/b&gt;</blockquote>y"},
        {"[quote]unclosed", "[quote]unclosed"},
        {"[/quote]closing only", "[/quote]closing only"},
        {"[quote]a[/quote][quote]b[/quote]c", "<blockquote>a</blockquote><blockquote>b</blockquote>c"},
    };
    for (const auto& c : cases) EXPECT_EQ(text::postHtml(c.typed), c.html) << c.typed;
}

TEST(ForumText, SummariesDropTagsFoldBlanksAndCutWholeCharacters) {
    struct Case {
        const char* html;
        std::size_t length;
        const char* summary;
    };
    // A removed tag leaves one space, as in "你好，<b>世界" giving "你好， 世界". The length counts
    // characters, so six CJK characters cut at 4 keep four. Cutting "ab cd" at 3 gives "ab " with
    // the trailing blank dropped. An unclosed tag removes everything after "<".
    const Case cases[] = {
        {"<p>你好，<b>世界</b></p>", 100, "你好， 世界"},
        {"  a \n\n b  ", 100, "a b"},
        {"<blockquote>引文</blockquote>回复", 100, "引文 回复"},
        {"一二三四五六", 4, "一二三四"},
        {"ab cd", 3, "ab"},
        {"abc", 0, ""},
        {"<unclosed tag", 10, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(text::summary(c.html, c.length), c.summary) << c.html;
    // "一a二" is seven UTF-8 bytes but three characters.
    EXPECT_EQ(text::characterCount("一a二"), 3u);
    EXPECT_EQ(text::trimmed(" \t组名 \n"), "组名");
}

TEST(ForumText, TimesAreWrittenWithSecondsAndLeadingZeros) {
    using namespace std::chrono;
    EXPECT_EQ(text::timeText(sys_days(year(2014) / 6 / 3) + hours(7) + minutes(5) + seconds(9)),
              "2014-06-03 07:05:09");
    // Nineteen characters is the length of the "YYYY-MM-DD HH:MM:SS" form shown above.
    EXPECT_EQ(text::nowText().size(), 19u);
}

}  // namespace forum_text_test
}  // namespace server_test
