// The region picker's three columns over the region tree, and the text cuts
// the forms share.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "kit/PickerView.h"
#include "support/TestFixture.h"
#include "ui/TamvoRegionPickerModel.h"
#include "ui/TamvoTextEdits.h"

namespace region_picker_model_test {

namespace {

// Owns a picker and a region model; each call to the owner's callback stores the names and id it
// was given and increments `heard_`.
class RegionPickerModelTest : public testing_support::TamvoTest {
  protected:
    void SetUp() override {
        TamvoTest::SetUp();
        picker_.setDataSource(model_);
        picker_.setDelegate(model_);
    }
    // Selects a row without animation, then calls the model's `didSelectRow` itself, the way a
    // member's move would reach it.
    void choose(int row, int component) {
        picker_.selectRow(row, component, false);
        model_->didSelectRow(picker_, row, component);
    }
    std::string names_;
    std::string id_;
    int heard_ = 0;
    std::shared_ptr<TamvoRegionPickerModel> model_ =
        std::make_shared<TamvoRegionPickerModel>([this](const std::string& names, const std::string& id) {
            names_ = names;
            id_ = id;
            ++heard_;
        });
    kit::PickerView picker_;
};

TEST_F(RegionPickerModelTest, AChoiceFillsTheLevelsBelowWithTheirFirstEntries) {
    model_->setProvinces(nlohmann::json::parse(R"([
        {"id":"32","name":"江苏省","children":[
            {"id":"3201","name":"南京市","children":[{"id":"320115","name":"江宁区","children":[]},
                                                    {"id":"320102","name":"玄武区","children":[]}]},
            {"id":"3202","name":"无锡市","children":[]}]},
        {"id":"11","name":"北京市","children":[]}])"),
                         picker_);
    // Choosing the first province fills the city and district columns with their first entries.
    // The names are joined with no separator.
    choose(0, 0);
    EXPECT_EQ(names_, "江苏省南京市江宁区");
    EXPECT_EQ(id_, "320115");
    choose(1, 2);
    EXPECT_EQ(names_, "江苏省南京市玄武区");
    // A city with no districts empties the district column, and the chosen id is the city's own.
    choose(1, 1);
    EXPECT_TRUE(model_->districts().empty());
    EXPECT_EQ(names_, "江苏省无锡市");
    EXPECT_EQ(id_, "3202");
    choose(1, 0);
    EXPECT_EQ(names_, "北京市");
    // A level with nothing in it still shows one empty row.
    EXPECT_EQ(picker_.numberOfRowsInComponent(1), 1);  // the one empty row
}

TEST_F(RegionPickerModelTest, AFailedTreeShowsEmptyRowsAndAPickSetsNothing) {
    // No tree was set, so each column shows only its single empty row, and picking it reports
    // nothing.
    picker_.reloadAllComponents();
    for (int component = 0; component < 3; ++component) {
        EXPECT_EQ(picker_.numberOfRowsInComponent(component), 1);
        choose(0, component);
    }
    EXPECT_EQ(heard_, 0);
    EXPECT_TRUE(model_->areaId().empty());
}

// The picker opens on the region the form holds (by its id, else by its
// names) and hands nothing to the owner until the member moves it; a
// region the tree lacks leaves it where it stands. With nothing held, what
// it shows is chosen: its first rows, once the tree has come.
TEST_F(RegionPickerModelTest, ThePickerOpensOnTheHeldRegionAndChoosesOnlyWhenNoneIsHeld) {
    const auto tree = nlohmann::json::parse(R"([
        {"id":"32","name":"江苏省","children":[
            {"id":"3201","name":"南京市","children":[{"id":"320115","name":"江宁区","children":[]},
                                                    {"id":"320102","name":"玄武区","children":[]}]}]},
        {"id":"44","name":"广东省","children":[
            {"id":"4401","name":"广州市","children":[{"id":"440106","name":"天河区","children":[]}]},
            {"id":"4403","name":"深圳市","children":[{"id":"440304","name":"福田区","children":[]},
                                                    {"id":"440305","name":"南山区","children":[]}]}]},
        {"id":"31","name":"上海市","children":[
            {"id":"3101","name":"上海市","children":[{"id":"310101","name":"黄浦区","children":[]},
                                                    {"id":"310115","name":"浦东新区","children":[]}]}]}])");
    struct Case {
        TamvoRegionPickerModel::Held held;
        std::vector<int> rows;
        const char* chosen;  // what reached the owner; null when nothing did
    };
    // Held by id: 440305 is province 1, city 1, district 1, so rows {1, 1, 1}. Held by names when
    // the id is empty or unknown, as in the stale-id case. An unknown id with no names, or names
    // the tree lacks, leaves {0, 0, 0} and reports nothing. Only an empty held region makes the
    // first rows a choice.
    for (const auto& c :
         {Case{{}, {0, 0, 0}, "江苏省南京市江宁区"}, Case{{"no-such-id", ""}, {0, 0, 0}, nullptr},
          Case{{"", "火星市"}, {0, 0, 0}, nullptr}, Case{{"440305", ""}, {1, 1, 1}, nullptr},
          Case{{"4401", "广东省广州市"}, {1, 0, 0}, nullptr},
          Case{{"", "广东省深圳市南山区"}, {1, 1, 1}, nullptr},
          Case{{"", "上海市浦东新区"}, {2, 0, 1}, nullptr},
          Case{{"stale-id", "上海市上海市黄浦区"}, {2, 0, 0}, nullptr}}) {
        SCOPED_TRACE(c.held.areaId + "/" + c.held.names);
        // A fresh model each case, so no selection carries over from the one before.
        model_ =
            std::make_shared<TamvoRegionPickerModel>([this](const std::string& names, const std::string& id) {
                names_ = names;
                id_ = id;
                ++heard_;
            });
        picker_.setDataSource(model_);
        picker_.setDelegate(model_);
        // Hidden first, so that the check below shows that `show` reveals the picker.
        picker_.setHidden(true);
        heard_ = 0;
        model_->show(picker_, c.held);
        EXPECT_FALSE(picker_.isHidden());
        EXPECT_EQ(heard_, 0) << "no tree, no choice";
        // The tree comes while the picker shows.
        model_->setProvinces(tree, picker_);
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(picker_.selectedRowInComponent(column), c.rows[std::size_t(column)]) << column;
        EXPECT_EQ(heard_, c.chosen ? 1 : 0);
        if (c.chosen) {
            EXPECT_EQ(names_, c.chosen);
        }
        // Showing again must not report the same region a second time.
        model_->show(picker_, c.held);
        EXPECT_EQ(heard_, c.chosen ? 1 : 0) << "shown again, nothing more is chosen";
        // Her own move is a choice.
        choose(0, 0);
        EXPECT_EQ(heard_, c.chosen ? 2 : 1);
        EXPECT_EQ(names_, "江苏省南京市江宁区");
    }
}

// `firstCharacters` counts whole characters, so an emoji counts as one and is never split.
// `replacing` takes UTF-16 positions: {1, 0} inserts after the first character and removes
// nothing.
TEST(TextEditsTest, CutsAtWholeCharactersAndReplacesByUtf16Positions) {
    EXPECT_EQ(text_edits::firstCharacters("北京市朝阳区", 2), "北京");
    EXPECT_EQ(text_edits::firstCharacters("a😀bc", 2), "a😀");
    EXPECT_EQ(text_edits::firstCharacters("ab", 5), "ab");
    EXPECT_EQ(text_edits::replacing("北京", {1, 0}, "x"), "北x京");
}

}  // namespace

}  // namespace region_picker_model_test
