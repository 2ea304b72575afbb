// The region picker's three columns over the region tree, and the text cuts
// the forms share.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "kit/PickerView.h"
#include "support/TestFixture.h"
#include "ui/TamvoRegionPickerModel.h"
#include "ui/TamvoTextEdits.h"

namespace region_picker_model_test {

namespace {

class RegionPickerModelTest : public testing_support::TamvoTest {
  protected:
    void SetUp() override {
        TamvoTest::SetUp();
        picker_.setDataSource(model_);
        picker_.setDelegate(model_);
    }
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
    choose(0, 0);
    EXPECT_EQ(names_, "江苏省南京市江宁区");
    EXPECT_EQ(id_, "320115");
    choose(1, 2);
    EXPECT_EQ(names_, "江苏省南京市玄武区");
    choose(1, 1);
    EXPECT_TRUE(model_->districts().empty());
    EXPECT_EQ(names_, "江苏省无锡市");
    EXPECT_EQ(id_, "3202");
    choose(1, 0);
    EXPECT_EQ(names_, "北京市");
    EXPECT_EQ(picker_.numberOfRowsInComponent(1), 1);  // the one empty row
}

TEST_F(RegionPickerModelTest, AFailedTreeShowsEmptyRowsAndAPickSetsNothing) {
    picker_.reloadAllComponents();
    for (int component = 0; component < 3; ++component) {
        EXPECT_EQ(picker_.numberOfRowsInComponent(component), 1);
        choose(0, component);
    }
    EXPECT_EQ(heard_, 0);
    EXPECT_TRUE(model_->areaId().empty());
}

TEST(TextEditsTest, CutsAtWholeCharactersAndReplacesByUtf16Positions) {
    EXPECT_EQ(text_edits::firstCharacters("北京市朝阳区", 2), "北京");
    EXPECT_EQ(text_edits::firstCharacters("a😀bc", 2), "a😀");
    EXPECT_EQ(text_edits::firstCharacters("ab", 5), "ab");
    EXPECT_EQ(text_edits::replacing("北京", {1, 0}, "x"), "北x京");
}

}  // namespace

}  // namespace region_picker_model_test
