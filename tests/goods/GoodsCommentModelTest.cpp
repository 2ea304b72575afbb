// The comment list's display values: shares, counts, the filter's request
// value, and rows measured as their cells lay them out.

#include <gtest/gtest.h>

#include "goods/GoodsCommentModel.h"

namespace goods_comment_model_test {

namespace {

using base::json::Json;

// Each case holds a reply's counts, the good share it should give as a fraction, and the good and
// bad shares as the whole-percent text shown.
struct CommentShareCase {
    const char* reply;
    double goodFraction;
    const char* goodPercent;
    const char* badPercent;
};

// Shares divide by allcommentnum, not by the parts' sum: 3 good of 12 is 0.25, "25%", and 9 bad of
// 12 is "75%"; 2 of 3 rounds to "67%" and 1 of 3 to "33%". Counts sent as strings ("25") read as
// numbers, and a missing worsecommentnum gives "0%".
TEST(GoodsCommentModelTest, SharesAreCountsOfAllInWholePercent) {
    const CommentShareCase cases[] = {
        {R"({"allcommentnum":12,"goodcommentnum":3,"middlecommentnum":0,"worsecommentnum":9})", 0.25, "25%",
         "75%"},
        {R"({"allcommentnum":3,"goodcommentnum":2,"worsecommentnum":1})", 2.0 / 3, "67%", "33%"},
        {R"({"allcommentnum":"25","goodcommentnum":"25"})", 1.0, "100%", "0%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        const auto rates = goodsCommentRates(Json::parse(c.reply));
        ASSERT_TRUE(rates);
        EXPECT_DOUBLE_EQ(rates->good.fraction, c.goodFraction);
        EXPECT_EQ(rates->good.percent, c.goodPercent);
        EXPECT_EQ(rates->bad.percent, c.badPercent);
    }
    // Without comments (or counts) there is nothing to share out.
    EXPECT_FALSE(goodsCommentRates(Json::parse(R"({"allcommentnum":0,"goodcommentnum":0})")));
    // A reply with no counts at all, such as a refused one, gives no rates either.
    EXPECT_FALSE(goodsCommentRates(Json::parse(R"({"ResultStatus":500})")));
    // The tally reads an absent count as zero: goodcommentnum is missing here, so good is 0.
    const auto tally = goodsCommentTally(Json::parse(R"({"allcommentnum":4,"worsecommentnum":1})"));
    EXPECT_EQ(tally.all, 4);
    EXPECT_EQ(tally.good, 0);
    EXPECT_EQ(tally.bad, 1);
}

// Filter 0 is the whole list and sends no comment kind; 1 to 3 name a kind; any index past 3 has
// none.
TEST(GoodsCommentModelTest, FiltersAskTheirKindAndAllAsksNone) {
    EXPECT_FALSE(goodsCommentType(0));
    EXPECT_EQ(goodsCommentType(1), "positive");
    EXPECT_EQ(goodsCommentType(2), "moderate");
    EXPECT_EQ(goodsCommentType(3), "negative");
    EXPECT_FALSE(goodsCommentType(4));
}

TEST(GoodsCommentModelTest, ARowCarriesItsTextsAndItsMeasuredHeights) {
    // The first number is the label width the text wraps in; the tablet case below passes 710.
    const GoodsCommentTextBox phone{270, 10};
    const auto plain =
        goodsCommentRow(Json::parse(R"({"level":"5","username":"买家","content":"好","buydate":"2026-11-02",
                        "specinfo":[{"specname":"颜色","specvalue":"黑"},{"specname":"容量","specvalue":"64G"}]})"),
                        phone);
    EXPECT_EQ(plain.level, 5);
    // Each spec entry becomes "name:value " with its trailing space, kept after the last entry
    // too.
    EXPECT_EQ(plain.specLine, "颜色:黑 容量:64G ");
    EXPECT_TRUE(plain.replyText.empty());
    // A row without a reply is its content height plus a fixed 70.
    EXPECT_DOUBLE_EQ(plain.rowHeight(), plain.contentHeight + 70);

    const std::string longText(600, 'a');
    const auto answered =
        goodsCommentRow(Json{{"content", longText},
                             {"reply", Json::array({Json{{"replyContent", "第一行\n第二行"}}, Json{}})}},
                        phone);
    // The empty second entry of the reply list adds nothing to the prefixed reply text.
    EXPECT_EQ(answered.replyText, "客服回复：第一行\n第二行");
    EXPECT_TRUE(answered.specLine.empty());
    EXPECT_GT(answered.contentHeight, plain.contentHeight);  // long text wraps at the cell's width
    // A reply adds its own measured height and a further fixed 20 for the bubble.
    EXPECT_DOUBLE_EQ(answered.rowHeight(), answered.contentHeight + 70 + answered.replyHeight + 20);
    // The tablet's wider labels take fewer lines.
    EXPECT_LT(goodsCommentRow(Json{{"content", longText}}, {710, 10}).contentHeight, answered.contentHeight);
    // A reply list that is empty draws no bubble.
    EXPECT_TRUE(goodsCommentRow(Json{{"reply", Json::array()}}, phone).replyText.empty());
}

}  // namespace

}  // namespace goods_comment_model_test
