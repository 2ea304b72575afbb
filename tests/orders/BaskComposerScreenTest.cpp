// The show-order composer in the headless host against the scripted
// server, on both idioms: the title and text checks, pictures from the
// photo library into the strip (at most three, deleted by position), what
// the upload carries, an accepted and a refused post, and a second 发表
// while one is under way.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "AfterSaleSteps.h"
#include "base/Settings.h"
#include "gfx/Image.h"
#include "kit/ClassRegistry.h"
#include "kit/Keyboard.h"
#include "kit/NavigationController.h"
#include "kit/ScrollView.h"
#include "kit/TextField.h"
#include "kit/TextView.h"
#include "orders/OrdersScreens.h"
#include "orders/TamvoBaskOrderForm.h"
#include "orders/TamvoBaskOrderForm_Twins.h"
#include "support/ScreenTest.h"
#include "ui/TamvoImagePicker.h"
#include "ui/TamvoScreens.h"

namespace bask_composer_screen_test {

namespace {

using after_sale_test::tapBarButton;
// The save action's path: replyShopStatus, replyShop and hold script its answer, and posts()
// counts the recorded POSTs to it.
constexpr const char* kSaveAction = "show_order!save.action";
// The sample pictures by name: coffee.jpg, flower.png, id-card-back.jpg, id-card-front.jpg,
// landscape-2000x1500.jpg.
constexpr std::size_t kCoffee = 0;
// Indices follow the list above, so kFlower is the second file and kLandscape the fifth; the
// thumbnail tags in pick() are counted in that same order.
constexpr std::size_t kFlower = 1;
// The 2000x1500 landscape picture is the wide one that the upload test expects to arrive at half
// size, 1000x750.
constexpr std::size_t kLandscape = 4;

// Each test opens a fresh composer through open() and drives it only through host taps and the
// scripted server, so the recorded requests and the probe are the evidence.
class BaskComposerScreenTest : public testing_support::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The shared registry is emptied before registerOrdersScreens so createScreen resolves
        // only the names registered here; TearDown empties it again.
        kit::ClassRegistry::shared().clear();
        registerOrdersScreens();
        // With TAMVO_SOURCE_DIR unset the folder falls back to ./resources/sample, relative to the
        // working directory.
        const char* source = std::getenv("TAMVO_SOURCE_DIR");
        pictures_ = (std::filesystem::path(source ? source : ".") / "resources" / "sample").string();
        // The shop host points at the scripted server, and PicturesFolder points at the sample
        // pictures that the library picker lists.
        base::Settings::shared().setFlags(
            {{base::setting::kShopHost, server().url()}, {"PicturesFolder", pictures_}});
    }
    void TearDown() override {
        kit::ClassRegistry::shared().clear();
        ScreenTest::TearDown();
    }
    // As the order list opens it: presented.
    std::shared_ptr<TamvoBaskOrderForm> open(const std::string& orderId = "7") {
        // The class name depends on the idiom, and the cast yields null if the created screen is
        // not a TamvoBaskOrderForm; the EXPECT records that, and returning nullptr lets each
        // test's ASSERT_TRUE(screen) stop it.
        auto screen = std::dynamic_pointer_cast<TamvoBaskOrderForm>(
            createScreen(idiom() == kit::Idiom::Tablet ? "TamvoBaskViewController_iPad"
                                                       : "TamvoBaskOrderViewController_iPhone",
                         "x"));
        EXPECT_TRUE(screen);
        if (!screen) return nullptr;
        // Goods id 31 and the default order id "7" come back in the upload's showOrder.goods.id
        // and order.id parts and in the probe's ("7", "31") pair.
        screen->setGoodsDic({{"goodsid", "31"}, {"goodsname", "原装手机壳"}});
        screen->setOrderId(orderId);
        screen->setDelegate(probe_);
        // The form is presented without animation over a plain root controller, and half a second
        // of host time lets the presentation settle before the test touches it.
        show(std::make_shared<kit::ViewController>(), true);
        navigation()->presentViewController(screen, false);
        host().advance(0.5);
        return screen;
    }
    // The library picture at `index`, as the member picks it.
    void pick(TamvoBaskOrderForm& screen, std::size_t index) {
        // The count taken before the tap is what the wait below compares against, because a picked
        // picture is added only some time after its thumbnail is tapped.
        const auto before = screen.pictures().size();
        ASSERT_TRUE(host().tap(screen.pictureButton(TamvoBaskOrderForm::kLibraryTag)));
        host().advance(1);
        // Thumbnail tags start at kFirstThumbnailTag, so index 4 selects the fifth sample picture.
        auto* thumbnail = host().findByTag(TamvoImagePicker::kFirstThumbnailTag + int(index));
        ASSERT_TRUE(thumbnail);
        ASSERT_TRUE(host().tap(*thumbnail));
        // Host time is advanced in 0.1 s steps until the strip holds one more picture; the extra
        // second afterwards lets the picker's dismissal finish.
        ASSERT_TRUE(runUntil([&] {
            host().advance(0.1);
            return screen.pictures().size() > before;
        }));
        host().advance(1);
    }
    // The delete button of the strip's picture `index`.
    kit::Button* deleteButton(TamvoBaskOrderForm& screen, int index) {
        // A delete button is matched by its superview being the strip and by its tag equal to the
        // picture's position; null means no such button, which the deletion test relies on.
        return host().find<kit::Button>(
            [&](kit::Button& b) { return b.superview() == &screen.baskStrip() && b.tag() == index; });
    }
    bool isShown(TamvoBaskOrderForm& screen) {
        // False for a view that was never loaded; otherwise the host decides whether the form's
        // view is on screen.
        return screen.isViewLoaded() && host::HeadlessHost::isVisible(*screen.view());
    }
    std::size_t posts() { return shopRequests("POST", kSaveAction).size(); }
    // Polls until any alert shows, then gives one more second so whatever follows the answer, such
    // as closing the form, has happened.
    void waitForAnswer() {
        ASSERT_TRUE(runUntil([&] {
            host().advance(0.1);
            return visibleAlert().has_value();
        }));
        host().advance(1);
    }

    std::string pictures_;
    // The form's delegate; after a successful post, showOrders holds one (order id, goods id)
    // pair.
    std::shared_ptr<after_sale_test::OrderListProbe> probe_ =
        std::make_shared<after_sale_test::OrderListProbe>();
};

// With neither field filled, only the title alert appears (no second alert is waiting); the text
// alert appears only once a title is set, and neither tap posts anything.
TEST_P(BaskComposerScreenTest, TheTitleIsAskedForFirstThenTheText) {
    replyShopStatus("POST", kSaveAction, 200);
    auto screen = open();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(tapBarButton(host(), true));
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message, "请输入标题");
    EXPECT_EQ(waitingAlertCount(), 0u);
    pressAlertButton(0);
    screen->titleText().setText("到货了");
    ASSERT_TRUE(tapBarButton(host(), true));
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message, "请输入晒单内容");
    pressAlertButton(0);
    host().advance(1);
    EXPECT_EQ(posts(), 0u);
    EXPECT_EQ(screen->titleText().text(), "到货了");
}

// Two pictures make the strip 200 wide (100 each), and the second picture's delete button carries
// tag 1.
TEST_P(BaskComposerScreenTest, TwoPicturesAreUploadedAsFilesPartsAndAWidePictureIsHalved) {
    replyShopStatus("POST", kSaveAction, 200);
    auto screen = open();
    ASSERT_TRUE(screen);
    pick(*screen, kCoffee);
    pick(*screen, kLandscape);
    auto& strip = screen->baskStrip();
    EXPECT_DOUBLE_EQ(strip.contentSize().width, 200);
    EXPECT_TRUE(strip.isPagingEnabled());
    EXPECT_NE(deleteButton(*screen, 1), nullptr);
    screen->titleText().setText("颜色很正");
    // Two spaces count as text: the post goes out and the content part holds the two spaces
    // unchanged.
    screen->contentView().setText("  ");  // sent as typed
    ASSERT_TRUE(tapBarButton(host(), true));
    waitForAnswer();
    EXPECT_EQ(visibleAlert()->message, "晒单成功");
    // On success the form closes, the probe hears once, and the spinner is gone.
    EXPECT_FALSE(isShown(*screen));
    ASSERT_EQ(probe_->showOrders.size(), 1u);
    EXPECT_EQ(probe_->showOrders[0], std::make_pair(std::string("7"), std::string("31")));
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::hidden);

    const auto sent = shopRequests("POST", kSaveAction).at(0);
    // A missing part reads as "(none)", so a failed check shows that the field was absent rather
    // than empty.
    auto text = [&](const char* name) {
        const auto* part = sent.part(name);
        return part ? part->content : std::string("(none)");
    };
    EXPECT_EQ(text("showOrder.goods.id"), "31");
    EXPECT_EQ(text("order.id"), "7");
    EXPECT_EQ(text("showOrder.title"), "颜色很正");
    EXPECT_EQ(text("showOrder.content"), "  ");
    std::vector<const testing_support::RecordedPart*> files;
    // Only parts named "files" that carry a file name are pictures; they are named image1.jpg and
    // image2.jpg in pick order.
    for (const auto& part : sent.parts)
        if (part.name == "files" && !part.fileName.empty()) files.push_back(&part);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0]->fileName, "image1.jpg");
    EXPECT_EQ(files[1]->fileName, "image2.jpg");
    // The landscape picture went in second, so the second file part is decoded and expected at
    // 2000/2 by 1500/2 pixels.
    const auto wide = gfx::Image::fromBytes(files[1]->content);
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->pixelWidth(), 1000);
    EXPECT_EQ(wide->pixelHeight(), 750);
    bool statedTwo = false;
    // A further "files" part without a file name is expected to hold "files,files", one entry for
    // each uploaded picture.
    for (const auto& part : sent.parts)
        statedTwo |= part.name == "files" && part.fileName.empty() && part.content == "files,files";
    EXPECT_TRUE(statedTwo);
}

// Coffee is picked twice, so the strip's third entry is a separate copy; after the three picks the
// camera button is refused with an alert.
TEST_P(BaskComposerScreenTest, AFourthPictureIsRefusedUntilOneIsDeleted) {
    auto screen = open();
    ASSERT_TRUE(screen);
    pick(*screen, kCoffee);
    pick(*screen, kFlower);
    pick(*screen, kCoffee);
    ASSERT_TRUE(host().tap(screen->pictureButton(TamvoBaskOrderForm::kCameraTag)));
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message, "晒单最多上传3张图片");
    pressAlertButton(0);
    const auto flower = screen->pictures().jpegs()[1];
    const auto third = screen->pictures().jpegs()[2];

    // Deleting position 0 should shift flower and the third picture to positions 0 and 1 and retag
    // their delete buttons, so no button keeps tag 2.
    auto* removeFirst = deleteButton(*screen, 0);
    ASSERT_NE(removeFirst, nullptr);
    ASSERT_TRUE(host().tap(*removeFirst));
    ASSERT_EQ(screen->pictures().size(), 2u);
    EXPECT_TRUE(screen->pictures().jpegs()[0] == flower);  // the later ones move up
    EXPECT_TRUE(screen->pictures().jpegs()[1] == third);
    EXPECT_EQ(deleteButton(*screen, 2), nullptr);  // the delete buttons carry their new places
    EXPECT_NE(deleteButton(*screen, 1), nullptr);
    pick(*screen, kLandscape);
    ASSERT_EQ(screen->pictures().size(), 3u);
    EXPECT_TRUE(screen->pictures().jpegs()[2] != third);  // the new one takes the last place
    // The fresh landscape pick is appended at position 2, making the strip 3 × 100 = 300 wide
    // again.
    EXPECT_DOUBLE_EQ(screen->baskStrip().contentSize().width, 300);
}

TEST_P(BaskComposerScreenTest, ARefusedPostStopsTheSpinnerAndKeepsTheForm) {
    // The HTTP reply succeeds, but a ResultStatus of 999 in the body counts as a refusal.
    replyShop("POST", kSaveAction, R"({"ResultStatus":999})");
    auto screen = open();
    ASSERT_TRUE(screen);
    pick(*screen, kFlower);
    screen->titleText().setText("标题");
    screen->contentView().setText("内容");
    ASSERT_TRUE(tapBarButton(host(), true));
    waitForAnswer();
    pressAlertButton(0);
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::hidden);
    // The refused form stays on screen with its picture and title, and the probe is not told.
    EXPECT_TRUE(isShown(*screen));
    EXPECT_EQ(screen->pictures().size(), 1u);
    EXPECT_EQ(screen->titleText().text(), "标题");
    EXPECT_TRUE(probe_->showOrders.empty());
}

TEST_P(BaskComposerScreenTest, ASecondSendWhileTheFirstIsUnderWayIsIgnored) {
    // hold keeps the reply back until release(), so the post stays under way while the bar button
    // is tapped again.
    server().hold("POST", shopPath(kSaveAction), testing_support::FakeReply::json(R"({"ResultStatus":200})"));
    auto screen = open();
    ASSERT_TRUE(screen);
    screen->titleText().setText("标题");
    screen->contentView().setText("内容");
    ASSERT_TRUE(tapBarButton(host(), true));
    ASSERT_TRUE(runUntil([&] {
        host().advance(0.05);
        return hud().kind == ProgressHUD::Kind::spinner;
    }));
    // The spinner does not block touches, so the next two taps do reach the bar button; only one
    // POST may be recorded for all three taps.
    EXPECT_FALSE(hud().blocksTouches);
    ASSERT_TRUE(tapBarButton(host(), true));
    ASSERT_TRUE(tapBarButton(host(), true));
    host().advance(0.5);
    ASSERT_TRUE(server().waitForRequests("POST", shopPath(kSaveAction), 1));
    server().release();
    waitForAnswer();
    host().advance(1);
    EXPECT_EQ(posts(), 1u);
    EXPECT_EQ(probe_->showOrders.size(), 1u);
}

// The phone's picture buttons ride on the keyboard's top edge, wherever its end frame puts it.
TEST_P(BaskComposerScreenTest, ThePhonesButtonBarFollowsTheKeyboard) {
    // The keyboard test runs only on the phone idiom; on a tablet it is skipped.
    if (idiom() != kit::Idiom::Phone) GTEST_SKIP() << "the tablet keeps its buttons under the strip";
    auto screen = std::dynamic_pointer_cast<TamvoBaskOrderViewController_iPhone>(open());
    ASSERT_TRUE(screen);
    // At rest the bar's bottom edge sits on the bottom of the form's view.
    const auto resting = screen->butomView().frame();
    EXPECT_DOUBLE_EQ(resting.origin.y + resting.size.height, screen->view()->bounds().size.height);
    ASSERT_TRUE(host().tap(screen->titleText()));
    host().advance(1);
    ASSERT_TRUE(kit::Keyboard::shared().isVisible());
    // Converting to nullptr gives window coordinates, the same space as the keyboard's frame.
    const auto bar = screen->butomView().convertRect(screen->butomView().bounds(), nullptr);
    EXPECT_DOUBLE_EQ(bar.origin.y + bar.size.height, kit::Keyboard::shared().frame().origin.y);
    // The form ends at the bar, so the strip's delete buttons scroll into sight instead of lying under it.
    const auto form = screen->formScroll().convertRect(screen->formScroll().bounds(), nullptr);
    EXPECT_DOUBLE_EQ(form.origin.y + form.size.height, bar.origin.y);
    EXPECT_GT(screen->formScroll().contentSize().height, form.size.height);
    screen->view()->endEditing(true);
    host().advance(1);
    // Ending the editing should bring the bar back to exactly its resting frame.
    EXPECT_EQ(screen->butomView().frame(), resting);
}

// A tap beside the inputs, or on the strip's empty stretch in the form's middle, puts the keyboard away.
TEST_P(BaskComposerScreenTest, ATapBesideTheInputsPutsTheKeyboardAway) {
    auto screen = std::dynamic_pointer_cast<TamvoBaskOrderForm>(open());
    ASSERT_TRUE(screen);
    auto& form = screen->mainView();
    // The first point is near the form's left edge and 44 down; the second is the middle of
    // mainView. Each pass brings the keyboard up again by tapping the content view, and the
    // failure message prints the point.
    for (gfx::Point beside : {gfx::Point{5, 44}, gfx::Point{form.bounds().midX(), form.bounds().midY()}}) {
        ASSERT_TRUE(host().tap(screen->contentView()));
        host().advance(1);
        ASSERT_TRUE(kit::Keyboard::shared().isVisible());
        ASSERT_TRUE(host().tapAt(host::HeadlessHost::screenPoint(form, beside)));
        host().advance(1);
        EXPECT_FALSE(kit::Keyboard::shared().isVisible()) << beside.x << ", " << beside.y;
    }
}

// The TEST_P cases above run through this instantiation, and idiom() reports which idiom each run
// has.
TAMVO_BOTH_IDIOMS(BaskComposerScreenTest);

}  // namespace

}  // namespace bask_composer_screen_test
