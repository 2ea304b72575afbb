// The models of the address, store and feedback screens, without views: the
// address rows as the manager hands them over from the scripted server, the
// form's input rules and the order of its checks, the one store request and
// the pins, and the feedback checks.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Settings.h"
#include "member/TamvoAddressForm.h"
#include "member/TamvoAddressListModel.h"
#include "member/TamvoAnnotation.h"
#include "member/TamvoFeedbackForm.h"
#include "member/TamvoStoreMapModel.h"
#include "services/TamvoAddressItem.h"
#include "services/TamvoMapItem.h"
#include "services/TamvoShopCartManager.h"
#include "support/ServicesTest.h"

namespace member_models_test {

namespace {

// Scripts the shop per case and drives the cart manager's real requests into the models under
// test.
class MemberModelsTest : public testing_support::ServicesTest {
  protected:
    // The list model after one load of receiver!list.action.
    TamvoAddressListModel loadList() {
        // A fresh model per load, so nothing from an earlier case carries over. A success feeds
        // `loaded` and a failure feeds `failed`; the model is returned whichever callback ran.
        TamvoAddressListModel model;
        bool ended = false;
        TamvoShopCartManager::shopCartManager()->getAddressList(
            [&](const net::Request*, const TamvoShopCartManager::Addresses& rows) {
                model.loaded(rows);
                ended = true;
            },
            [&](const net::Request*, const net::Error* error) {
                model.failed(error);
                ended = true;
            });
        runUntil([&] { return ended; });
        return model;
    }
};

// Each case replays one reply through the manager. The empty picture name is the same for every
// outcome. The empty state shows only for an answered empty list, and only a refusal marks the
// list unreachable.
TEST_F(MemberModelsTest, AddressRowsFollowTheLatestAnswer) {
    logIn();
    struct Case {
        const char* name;
        std::string reply;
        std::size_t rows;
        bool emptyShown;
        const char* picture;
        // Defaults to false, so only the refused case has to state it.
        bool unreachable = false;
    };
    // The "odd types" reply still yields one row despite a numeric id, a null name and a string
    // default mark.
    const std::vector<Case> cases = {
        {"two, the second the default",
         R"({"ResultStatus":200,"list":[
            {"id":"7","name":"张明","address":"建国路88号","addressinfo":"北京市北京市朝阳区","isdefual":false},
            {"id":"9","name":"李静","address":"张杨路500号","addressinfo":"上海市上海市浦东新区","isdefual":true}]})",
         2, false, TamvoAddressListModel::kEmptyPicture},
        {"none", R"({"ResultStatus":200,"list":[]})", 0, true, TamvoAddressListModel::kEmptyPicture},
        {"odd types", R"({"ResultStatus":200,"list":[{"id":7,"name":null,"isdefual":"1"}]})", 1, false,
         TamvoAddressListModel::kEmptyPicture},
        // The manager says why; the list is not known, and offers to ask again.
        {"refused", R"({"ResultStatus":999})", 0, false, TamvoAddressListModel::kEmptyPicture, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        replyShop("GET", "receiver!list.action", c.reply);
        const auto model = loadList();
        EXPECT_EQ(model.rows().size(), c.rows);
        EXPECT_EQ(model.emptyShown(), c.emptyShown);
        EXPECT_EQ(model.emptyPicture(), c.picture);
        EXPECT_EQ(model.unreachable(), c.unreachable);
    }
}

// Port 9 of the local machine is used so the request fails to connect. The failure empties the
// rows and marks the list unreachable instead of showing it as empty.
TEST_F(MemberModelsTest, AnUnreachableServerEmptiesTheRowsAndSaysSoInPlaceOfTheEmptyPicture) {
    logIn();
    // Nothing listens on the discard port of this machine.
    base::Settings::shared().setFlags({{base::setting::kShopHost, std::string("http://127.0.0.1:9")}});
    auto model = loadList();
    EXPECT_TRUE(model.rows().empty());
    EXPECT_TRUE(model.unreachable());
    EXPECT_FALSE(model.emptyShown()) << "the list must not read as empty";
    // A later empty answer replaces the fault: the list now reads as empty and no longer
    // unreachable.
    model.loaded({});
    EXPECT_FALSE(model.unreachable());
    EXPECT_TRUE(model.emptyShown());
}

// The null entry in the middle is dropped, so three items give two rows, and the marked copy comes
// second.
TEST(AddressListModelTest, RowsAndDetailValuesOfOneAddress) {
    TamvoAddressListModel model;
    auto plain = std::make_shared<TamvoAddressItem>();
    plain->setName("张明");
    plain->setAddressInfo("北京市北京市朝阳区");
    plain->setAddressDetail("建国路88号");
    // Copies `plain`, so both rows share its name and region and differ only in the default mark.
    auto marked = std::make_shared<TamvoAddressItem>(*plain);
    marked->setIsdefual(true);
    model.loaded({plain, nullptr, marked});
    ASSERT_EQ(model.rows().size(), 2u);
    EXPECT_FALSE(model.rowAt(0).marked);
    EXPECT_TRUE(model.rowAt(1).marked);
    EXPECT_EQ(model.rowAt(1).region, "北京市北京市朝阳区");
    // An index past the rows gives an empty row instead of failing.
    EXPECT_EQ(model.rowAt(5).name, "");

    // A refusal without an error is no empty list either; an empty mobile keeps its place.
    model.failed(nullptr);
    EXPECT_TRUE(model.rows().empty());
    EXPECT_FALSE(model.emptyShown());
    EXPECT_TRUE(model.unreachable());
    plain->setZipcode("100020");
    // The detail values keep an unset mobile as an empty string at index 1, so the postcode stays
    // at index 2.
    const auto values = TamvoAddressListModel::detailValues(*plain);
    EXPECT_EQ(values[1], "");
    EXPECT_EQ(values[2], "100020");
}

// Tags 100 to 104 are the name, mobile, postcode, region and detail fields, and the range gives
// where the typing lands. A space is refused at position 0 but accepted after text. The mobile
// stops at 11 digits. Pasting "001380001234" into "138" on the tablet is cut to the first 11
// characters, "13800138000". The postcode stops at 6 digits: the phone gets the kept text back as
// a replacement, the tablet just refuses.
TEST(AddressFormTest, InputRules) {
    struct Case {
        int tag;
        const char* text;
        kit::TextRange range;
        const char* typed;
        bool tablet;
        bool accept;
        std::optional<std::string> replacement;
    };
    const std::vector<Case> cases = {
        {100, "", {0, 0}, " ", false, false, std::nullopt},
        // A space typed before a filled field is refused alone: the text stays.
        {100, "张明", {0, 0}, " ", false, false, std::nullopt},
        {104, "建国路", {0, 0}, " ", true, false, std::nullopt},
        {100, "张", {1, 0}, " ", false, true, std::nullopt},
        {100, "张明", {2, 0}, "华", false, true, std::nullopt},
        {101, "1380013800", {10, 0}, "0", false, true, std::nullopt},
        {101, "13800138000", {11, 0}, "1", false, false, std::string("13800138000")},
        {101, "138", {3, 0}, "001380001234", true, false, std::string("13800138000")},
        {102, "10002", {5, 0}, "0", false, true, std::nullopt},
        {102, "100020", {6, 0}, "1", false, false, std::string("100020")},
        {102, "100020", {6, 0}, "1", true, false, std::nullopt},
        {104, "北京市朝阳区建国路八十八号现代城", {16, 0}, "二", false, true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.tag) + " '" + c.text + "' + '" + c.typed + "'");
        // An `accept` of false with a replacement means the field is to be set to that text
        // instead of the typed text.
        const auto edit = TamvoAddressForm::editField(c.tag, c.text, c.range, c.typed, c.tablet);
        EXPECT_EQ(edit.accept, c.accept);
        EXPECT_EQ(edit.replacement, c.replacement);
    }
}

// `problem` reports only the first fault, checking the region first. After that the order is name,
// mobile present, mobile format, postcode present, postcode format, detail. Ten digits or a letter
// make the mobile's format wrong, and five digits or a letter make the postcode's format wrong.
TEST(AddressFormTest, FaultsComeOneAtATimeTheRegionFirst) {
    struct Case {
        std::array<const char*, 5> values;  // the region row's value is its names
        const char* areaId;
        std::optional<std::string> problem;
    };
    const std::vector<Case> cases = {
        {{"", "", "", "", ""}, "", std::string(TamvoAddressForm::kNoRegion)},
        {{"张明", "13800138000", "100020", "", "建国路88号"}, "", std::string(TamvoAddressForm::kNoRegion)},
        {{"", "", "", "北京市北京市朝阳区", ""}, "105", std::string("添加地址必须填写收货人姓名")},
        {{"张明", "", "", "", ""}, "105", std::string("添加地址必须填写手机号码")},
        {{"张明", "1380013800", "", "", ""}, "105", std::string("请输入正确格式的手机号码")},
        {{"张明", "1380013800a", "", "", ""}, "105", std::string("请输入正确格式的手机号码")},
        {{"张明", "13800138000", "", "", ""}, "105", std::string("添加地址必须填写邮编")},
        {{"张明", "13800138000", "10002", "", ""}, "105", std::string("请输入正确格式的邮编")},
        {{"张明", "13800138000", "10002a", "", ""}, "105", std::string("请输入正确格式的邮编")},
        {{"张明", "13800138000", "100020", "", ""}, "105", std::string("添加地址必须填写详细地址")},
        {{"张明", "13800138000", "100020", "", "建国路88号"}, "105", std::nullopt},
    };
    for (const auto& c : cases) {
        TamvoAddressForm form;
        // Every row, including the region, goes through `fieldEnded`. The region only counts once
        // `chooseRegion` has given it an area id, so an empty `areaId` leaves it unset.
        for (int row = 0; row < TamvoAddressForm::kRowCount; ++row)
            form.fieldEnded(TamvoAddressForm::kFirstTag + row, c.values[std::size_t(row)]);
        if (*c.areaId) form.chooseRegion(c.values[3], c.areaId);
        SCOPED_TRACE(c.problem.value_or("none"));
        EXPECT_EQ(form.problem(), c.problem);
    }
}

// Text ended on the region tag 103 and on the unknown tag 99 are both ignored. The region's value
// is the chosen names, and the request sends the area id "105" as "address".
TEST(AddressFormTest, SendsTheRegionIdAndModifiesKeepTheMark) {
    TamvoAddressForm form;
    form.fieldEnded(100, "张明");
    form.fieldEnded(101, "13800138000");
    form.fieldEnded(102, "100020");
    form.fieldEnded(103, "typed over the picker");  // the region row takes no typing
    form.fieldEnded(104, "建国路88号");
    form.fieldEnded(99, "ignored");
    form.chooseRegion("北京市北京市朝阳区", "105");
    EXPECT_EQ(form.value(3), "北京市北京市朝阳区");
    const auto params = form.params();
    EXPECT_EQ(params.value("userNmae"), "张明");
    EXPECT_EQ(params.value("address"), "105");
    EXPECT_EQ(params.value("addressDetail"), "建国路88号");

    // Filling from an existing address keeps its area id, so a modify that leaves the region alone
    // sends "206". `applyTo` changes only what was edited and leaves the id, the region names and
    // the default mark as they were.
    TamvoAddressItem address;
    address.setOpertionId("7");
    address.setAreaid("206");
    address.setAddressInfo("上海市上海市浦东新区");
    address.setIsdefual(true);
    TamvoAddressForm modify;
    modify.fill(address);
    EXPECT_EQ(modify.areaId(), "206");  // saved untouched, the address's own region goes out
    modify.fieldEnded(100, "李静");
    modify.applyTo(address);
    EXPECT_EQ(address.name(), "李静");
    EXPECT_EQ(address.areaid(), "206");
    EXPECT_TRUE(address.isdefual());
    EXPECT_EQ(address.addressInfo(), "上海市上海市浦东新区");
}

// Only the first position heard produces request parameters; any later position gives nothing, so
// the stores are asked for once. The distance sent is "10000". "x_position" carries the longitude
// (116.42) and "y_position" the latitude (39.93).
TEST_F(MemberModelsTest, TheStoresAreAskedForOnceAndThePinsFollowTheChoice) {
    replyShop("POST", "store_manager!list.action", R"({"ResultStatus":200,"storeList":[
        {"name":"西单店","address":"西单北大街120号","phone":"010-66001234","x_position":116.374,"y_position":39.913},
        {"name":"朝阳大悦城店","address":"朝阳北路101号","phone":"010-85551234","x_position":"116.518","y_position":"39.924"},
        {"name":"望京店","address":"望京街9号","phone":"010-64701234","x_position":116.47,"y_position":39.99}]})");
    TamvoStoreMapModel model;
    auto first = model.positionHeard(39.93, 116.42);
    EXPECT_FALSE(model.positionHeard(39.94, 116.43));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->value("distance"), "10000");
    EXPECT_NEAR(std::stod(first->value("x_position")), 116.42, 1e-4);
    EXPECT_NEAR(std::stod(first->value("y_position")), 39.93, 1e-4);

    bool ended = false;
    TamvoShopCartManager::shopCartManager()->searchPhone(
        *first,
        [&](const net::Request*, const TamvoShopCartManager::Stores& stores) {
            model.storesArrived(stores);
            ended = true;
        },
        [&](const net::Request*, const net::Error*) { ended = true; });
    ASSERT_TRUE(runUntil([&] { return ended; }));
    // One POST reaches the server even though two positions were heard.
    EXPECT_EQ(shopRequests("POST", "store_manager!list.action").size(), 1u);
    ASSERT_EQ(model.annotations().size(), 3u);
    // Pins are tagged 100 + index. Coordinates given as strings are parsed like numbers, with y as
    // latitude and x as longitude. The first store is chosen at arrival, and a pin's number is its
    // tag minus 99.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(model.annotations()[std::size_t(i)]->tag(), 100 + i);
    EXPECT_DOUBLE_EQ(model.annotations()[1]->coordinate().latitude, 39.924);
    EXPECT_DOUBLE_EQ(model.annotations()[1]->coordinate().longitude, 116.518);
    EXPECT_STREQ(model.pinPicture(100), TamvoStoreMapModel::kChosenPin);
    EXPECT_EQ(model.chosenStore()->mapName(), "西单店");
    EXPECT_EQ(TamvoStoreMapModel::pinNumber(100), "1");
    EXPECT_EQ(TamvoStoreMapModel::pinNumber(102), "3");

    model.choose(102);
    EXPECT_STREQ(model.pinPicture(102), TamvoStoreMapModel::kChosenPin);
    EXPECT_STREQ(model.pinPicture(100), TamvoStoreMapModel::kOtherPin);
    EXPECT_EQ(model.chosenStore()->mapName(), "望京店");
    // Tag 103 has no store, so the choice stays on 102.
    model.choose(103);
    EXPECT_EQ(model.selectIndex(), 102);

    // An empty arrival leaves no store chosen.
    model.storesArrived({});
    EXPECT_FALSE(model.chosenStore());
}

// When login is needed, the login check comes before the empty check, so an empty text logged out
// reports the need to log in. Whitespace alone is not treated as empty. The params carry the text
// under "msg.content" exactly as typed, without trimming.
TEST(FeedbackFormTest, ChecksAndTheOneField) {
    struct Case {
        const char* text;
        bool needsLogin;
        bool loggedIn;
        std::optional<std::string> problem;
    };
    const std::vector<Case> cases = {
        {"", false, false, std::string(TamvoFeedbackForm::kEmpty)},
        {"", true, false, std::string(TamvoFeedbackForm::kNeedLogin)},
        {"很好", true, false, std::string(TamvoFeedbackForm::kNeedLogin)},
        {"", true, true, std::string(TamvoFeedbackForm::kEmpty)},
        {"   ", false, false, std::nullopt},
        {"很好", true, true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "' " + std::to_string(c.needsLogin) +
                     std::to_string(c.loggedIn));
        EXPECT_EQ(TamvoFeedbackForm::problem(c.text, c.needsLogin, c.loggedIn), c.problem);
    }
    const auto params = TamvoFeedbackForm::params(" 送货快\n ");
    ASSERT_EQ(params.size(), 1u);
    EXPECT_EQ(params.value("msg.content"), " 送货快\n ");
}

}  // namespace

}  // namespace member_models_test
