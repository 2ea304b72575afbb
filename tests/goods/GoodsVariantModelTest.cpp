// The variant rules of the goods detail without views: which variants agree
// with a choice, which values can be tapped, and which entry a hand-off takes.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "goods/GoodsVariantModel.h"

namespace goods_variant_model_test {

namespace {

using base::json::Json;

// 颜色 黑/白 and 容量 64G/128G; white comes in 64G only.
Json phoneReply(const std::string& saleType = "common") {
    // Three variants over two parameters: 101 黑 64G, 102 黑 128G and 103 白 64G. Only the black ones
    // carry a firstPayment, and saleType is passed in by the caller.
    return Json::parse(R"({"ResultStatus":200,"saleType":")" + saleType + R"(","favouriteCount":3,
      "allParams":[
        {"specid":"1","name":"颜色","specificationValueStore":[{"id":"11","name":"黑"},{"id":"12","name":"白"}]},
        {"specid":"2","name":"容量","specificationValueStore":[{"id":"21","name":"64G"},{"id":"22","name":"128G"}]}],
      "prodlist":[
        {"productId":"101","productName":"黑 64G","price":"10.00","firstPayment":"1.00","packs":{"1":"11","2":"21"}},
        {"productId":"102","productName":"黑 128G","price":"20.00","firstPayment":"2.00","packs":{"1":"11","2":"22"}},
        {"productId":"103","productName":"白 64G","price":"30.00","packs":{"1":"12","2":"21"}}]})");
}

// `compatible` lists indexes into prodlist in order, and its first element must be the entry
// currentEntry reports.
struct ChoiceCase {
    const char* name;
    std::vector<std::pair<int, int>> taps;  // (parameter, value), in order
    std::vector<std::size_t> compatible;
    const char* handedOver;  // productId, or empty for none
};

TEST(GoodsVariantModelTest, ChoicesNarrowTheVariantsUntilOneCanBeHandedOver) {
    // Taps use indexes, not ids: (0, 1) is 颜色 白 and (1, 1) is 容量 128G. For example, 白 alone
    // matches only index 2, so 103 is handed over; 白 followed by 128G has the second tap refused,
    // since no white variant has 128G, and index 2 stays.
    const std::vector<ChoiceCase> cases{
        {"nothing chosen", {}, {0, 1, 2}, ""},
        {"black only", {{0, 0}}, {0, 1}, ""},
        {"black 128G", {{0, 0}, {1, 1}}, {1}, "102"},
        {"white alone leaves one", {{0, 1}}, {2}, "103"},
        {"tapping the chosen value un-chooses it", {{0, 0}, {1, 1}, {1, 1}}, {0, 1}, ""},
        {"a value no compatible variant has is refused", {{0, 1}, {1, 1}}, {2}, "103"},
        {"another value of a chosen parameter is refused", {{0, 0}, {0, 1}}, {0, 1}, ""},
        {"an unknown parameter changes nothing", {{7, 0}}, {0, 1, 2}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GoodsVariantModel model;
        model.setReply(phoneReply());
        // Each case starts from a new model so no choice leaks between cases.
        for (auto [parameter, value] : c.taps) model.toggle(parameter, value);
        EXPECT_EQ(model.compatible(), c.compatible);
        // A product id is handed over only when one variant is left; with two or three compatible,
        // none is.
        const auto* entry = model.handOffEntry();
        EXPECT_EQ(entry ? goodsJsonText(*entry, "productId") : "", c.handedOver);
        // In every case currentEntry is the first compatible variant, even when nothing can be
        // handed over.
        ASSERT_NE(model.currentEntry(), nullptr);
        EXPECT_EQ(goodsJsonText(*model.currentEntry(), "productId"),
                  goodsJsonText(phoneReply()["prodlist"][c.compatible.front()], "productId"));
    }
}

TEST(GoodsVariantModelTest, OnlyValuesOfCompatibleVariantsCanBeTapped) {
    GoodsVariantModel model;
    model.setReply(phoneReply());
    // Before any choice 128G is enabled, since black 128G exists.
    EXPECT_TRUE(model.isEnabled(1, 1));
    model.toggle(0, 1);  // white
    EXPECT_TRUE(model.isChosen(0, 1));
    EXPECT_FALSE(model.isEnabled(0, 0));  // black: the colour is chosen
    EXPECT_FALSE(model.isEnabled(1, 1));  // 128G: no white one
    // 64G stays enabled because 白 64G exists.
    EXPECT_TRUE(model.isEnabled(1, 0));
}

// The closed parameter row names what the choice holds, as the title does.
struct SummaryCase {
    const char* name;
    std::vector<std::pair<int, int>> taps;  // (parameter, value), in order
    const char* summary;
};

TEST(GoodsVariantModelTest, TheChoiceSummaryNamesTheValuesChosenAndTheParametersLeft) {
    // A parameter fixed by the single remaining variant counts as chosen: 128G alone leaves only 黑
    // 128G, so the summary names 黑 too.
    const std::vector<SummaryCase> cases{
        {"nothing chosen", {}, "请选择-颜色、容量"},
        {"black only", {{0, 0}}, "已选择-黑，请选择-容量"},
        {"128G only", {{1, 1}}, "已选择-黑、128G"},  // only black 128G is left
        {"black 128G", {{0, 0}, {1, 1}}, "已选择-黑、128G"},
        {"white alone leaves one", {{0, 1}}, "已选择-白、64G"},
        {"un-chosen again", {{0, 0}, {0, 0}}, "请选择-颜色、容量"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GoodsVariantModel model;
        model.setReply(phoneReply());
        for (auto [parameter, value] : c.taps) model.toggle(parameter, value);
        EXPECT_EQ(model.choiceSummary(), c.summary);
    }
    GoodsVariantModel ordered;
    ordered.setReply(phoneReply());
    // chooseProduct selects a variant by product id and gives the same summary as tapping its
    // values.
    ASSERT_TRUE(ordered.chooseProduct("102"));
    EXPECT_EQ(ordered.choiceSummary(), "已选择-黑、128G");

    // No parameters: nothing to choose, and no dangling "-"; before a reply, nothing at all.
    GoodsVariantModel plain;
    EXPECT_EQ(plain.choiceSummary(), "");
    plain.setReply(Json::parse(R"({"saleType":"common","prodlist":[{"productId":"9","price":"5.00"}]})"));
    EXPECT_EQ(plain.choiceSummary(), GoodsVariantModel::kNoParameters);
}

struct ReplyCase {
    const char* name;
    const char* reply;
    std::size_t compatibleCount;
    const char* handedOver;
};

TEST(GoodsVariantModelTest, RepliesThatCannotSellKeepTheHandOffShut) {
    // Compatible counts are taken after a (0, 0) tap. In the two-entry case both entries carry
    // that value, so two stay compatible and neither is handed over.
    const std::vector<ReplyCase> cases{
        {"one variant without parameters sells at once",
         R"({"saleType":"common","prodlist":[{"productId":"9","price":"5.00"}]})", 1, "9"},
        {"one variant whose packs are empty is still its own entry",
         R"({"saleType":"common","prodlist":[{"productId":"9","price":"5.00","packs":{}}]})", 1, "9"},
        {"an entry without a product id never sells",
         R"({"saleType":"common","prodlist":[{"productName":"x","price":"5.00"}]})", 1, ""},
        {"a pre-order without a first payment never sells",
         R"({"saleType":"preOrder","prodlist":[{"productId":"9","price":"5.00"}]})", 1, ""},
        {"two entries with the same packs never leave one",
         R"({"allParams":[{"specid":"1","name":"色","specificationValueStore":[{"id":"11","name":"黑"}]}],
             "prodlist":[{"productId":"1","price":"1","packs":{"1":"11"}},{"productId":"2","price":"1","packs":{"1":"11"}}]})",
         2, ""},
        {"an empty list", R"({"prodlist":[]})", 0, ""},
        {"not an object", R"([1,2])", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GoodsVariantModel model;
        model.setReply(Json::parse(c.reply));
        // The tap runs even where parameter 0 does not exist, so such a tap must leave the count
        // unchanged.
        model.toggle(0, 0);
        EXPECT_EQ(model.compatible().size(), c.compatibleCount);
        const auto* entry = model.handOffEntry();
        EXPECT_EQ(entry ? goodsJsonText(*entry, "productId") : "", c.handedOver);
    }
    GoodsVariantModel empty;
    empty.setReply(Json::parse(R"({"prodlist":[]})"));
    // An empty prodlist leaves no current entry at all.
    EXPECT_EQ(empty.currentEntry(), nullptr);
}

TEST(GoodsVariantModelTest, TheHandOffTakesTheChosenVariantsOwnEntry) {
    // An earlier entry without packs would agree with any selection, yet the customer chose 128G.
    GoodsVariantModel model;
    model.setReply(Json::parse(R"({"saleType":"common",
      "allParams":[{"specid":"2","name":"容量","specificationValueStore":[{"id":"21","name":"64G"},{"id":"22","name":"128G"}]}],
      "prodlist":[{"productId":"50","price":"0.50"},
                  {"productId":"100","price":"1.00","packs":{"2":"21"}},
                  {"productId":"200","price":"2.00","packs":{"2":"22"}}]})"));
    // Tapping (0, 1) chooses 128G, id 22, and only entry 200 names that value in its packs.
    model.toggle(0, 1);
    ASSERT_NE(model.handOffEntry(), nullptr);
    EXPECT_EQ(goodsJsonText(*model.handOffEntry(), "productId"), "200");
    // The price shows the whole entry is 200's own, not entry 50 under another id.
    EXPECT_EQ(goodsJsonText(*model.handOffEntry(), "price"), "2.00");
}

TEST(GoodsVariantModelTest, CountsAndPoolReadAsTheServerSendsThem) {
    GoodsVariantModel model;
    // favouriteCount arrives as a string and poolId as a number, and they read as 4 and "7".
    model.setReply(Json::parse(R"({"favouriteCount":"4","poolId":7})"));
    EXPECT_EQ(model.favouriteCount(), 4);
    EXPECT_EQ(model.poolId(), "7");
    // A negative count reads as 0, and a reply without poolId leaves it unset; each setReply
    // replaces what the previous reply set.
    model.setReply(Json::parse(R"({"favouriteCount":-2})"));
    EXPECT_EQ(model.favouriteCount(), 0);
    EXPECT_FALSE(model.poolId());
}

}  // namespace

}  // namespace goods_variant_model_test
