/*
 * Drives the image picker, the contacts picker and the image cropper through a headless window
 * host, and checks what they show and what their completions receive. PickerTest opens a fresh
 * window for a phone or tablet idiom and makes a root view controller that owns every picker. It
 * clears the shared system image picker before and after each test, so a camera picture handed in
 * by one test never reaches another. Pictures and a contacts book are written to the test's temp
 * folder and passed to the code as command-line style settings flags. Each test shows a picker,
 * runs the host's clock past the present or fade animation, taps, and then reads what the
 * completion recorded.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <vector>

#include "WindowTest.h"
#include "base/Settings.h"
#include "gfx/Bitmap.h"
#include "kit/AlertView.h"
#include "kit/Button.h"
#include "kit/ImageView.h"
#include "kit/Label.h"
#include "kit/TableViewCell.h"
#include "kit/ViewController.h"
#include "support/PickerPopover.h"
#include "sys/ImagePicker.h"
#include "ui/TamvoContactsPicker.h"
#include "ui/TamvoImageCropper.h"
#include "ui/TamvoImagePicker.h"

namespace pickers_test {

namespace {

namespace fs = std::filesystem;

// A picture of `size` pixels: its left half `left`, its right half `right`.
std::string twoColourPng(gfx::Size size, gfx::Color left, gfx::Color right) {
    gfx::Bitmap bitmap(size, 1);
    bitmap.context().fillRect({0, 0, size.width / 2, size.height}, left);
    // Each fill covers width / 2 columns, so a 400 x 300 picture is left colour in x 0 to 199 and
    // right colour in x 200 to 399; the cropper's pixel checks depend on this split.
    bitmap.context().fillRect({size.width / 2, 0, size.width / 2, size.height}, right);
    // The first library test compares these bytes with what the picker hands back, so the same
    // arguments have to give the same bytes.
    return bitmap.pngData();
}

bool near(const gfx::Color& a, const gfx::Color& b) {
    // A tolerance of 0.05 per channel allows for rounding from PNG encoding and from the cropper's
    // scaling; alpha is not compared.
    return std::abs(a.r - b.r) < 0.05 && std::abs(a.g - b.g) < 0.05 && std::abs(a.b - b.b) < 0.05;
}

// The three colours tell the halves of each test picture apart, so a crop can be checked by which
// colour lies on which side.
const gfx::Color kRed = gfx::Color::rgb(1, 0, 0);
const gfx::Color kBlue = gfx::Color::rgb(0, 0, 1);
const gfx::Color kGreen = gfx::Color::rgb(0, 0.6, 0);

// A screen as the pickers' owners are: the window's root controller.
class PickerTest : public testing_support::WindowTest {
  protected:
    // Clearing the shared system picker first means no camera picture is waiting, so the camera
    // reports unavailable until a test hands one in. Phone is the default idiom; tablet tests call
    // useIdiom again.
    void SetUp() override {
        WindowTest::SetUp();
        sys::ImagePicker::shared().reset();
        useIdiom(kit::Idiom::Phone);
    }
    void TearDown() override {
        // The owner is dropped before the window goes, and the shared picker is cleared again for
        // the next test.
        owner_.reset();
        sys::ImagePicker::shared().reset();
        WindowTest::TearDown();
    }
    void useIdiom(kit::Idiom idiom) {
        // The old owner is dropped before the new window opens. The new controller becomes the
        // window's root, and settling the host finishes layout before any picker is shown.
        owner_.reset();
        openWindow(idiom);
        owner_ = std::make_shared<kit::ViewController>();
        kit::ViewController::setRootViewController(*window_, owner_);
        owner_->view()->setBackgroundColor(gfx::Color::rgb255(0xE6, 0xE6, 0xE6));
        host_->settle();
    }
    void setFlag(const char* key, const std::string& value) {
        // A three-element argv (program name, key, value) so parseFlags reads it as a single flag;
        // value.c_str() belongs to the caller's string, so it is only valid during this call.
        const char* argv[] = {"tamvo", key, value.c_str()};
        base::Settings::shared().setFlags(base::Settings::parseFlags(3, argv));
    }
    // Three pictures and a file that only looks like one, in a pictures folder of the test.
    void fillPicturesFolder() {
        const auto folder = tempDir() / "pictures";
        fs::create_directories(folder);
        // The pictures have different sizes so a picked one can be told apart by size: a is 400 x
        // 300, b is 300 x 600, c is 200 x 200.
        std::ofstream(folder / "a.png") << twoColourPng({400, 300}, kRed, kBlue);
        std::ofstream(folder / "b.png") << twoColourPng({300, 600}, kGreen, kRed);
        std::ofstream(folder / "c.png") << twoColourPng({200, 200}, kBlue, kGreen);
        // d.png holds plain text, so it gets a tile but never a thumbnail, and tapping it is
        // refused.
        std::ofstream(folder / "d.png") << "not a picture";
        // Points the photo library at this folder through the settings.
        setFlag("--PicturesFolder", folder.string());
    }
    kit::View* tagged(int tag) { return host_->findByTag(tag); }
    std::vector<kit::ImageView*> thumbnails() {
        // A tile is found by its square kThumbnailSide frame, so the count includes the tile for
        // d.png, which never gets an image.
        return host_->findAll<kit::ImageView>([](kit::ImageView& view) {
            return view.frame().size ==
                   gfx::Size{TamvoImagePicker::kThumbnailSide, TamvoImagePicker::kThumbnailSide};
        });
    }
    // The worker's thumbnails arrive over a few turns.
    bool waitForThumbnails(int count) {
        // Each turn settles the host so images from the worker reach their views. Returns true
        // only when exactly count tiles have an image, and false if runUntil gives up first.
        return runUntil([&] {
            host_->settle();
            int shown = 0;
            for (auto* tile : thumbnails()) shown += tile->image() != nullptr;
            return shown == count;
        });
    }
    bool showsAlert(std::string_view message) {
        // Reads the alert currently on screen, if there is one, and compares its whole message.
        auto alert = kit::AlertView::visibleAlert();
        return alert && alert->message() == std::string(message);
    }

    // The current window's root controller. useIdiom replaces it, and it presents or owns every
    // picker in these tests.
    std::shared_ptr<kit::ViewController> owner_;
};

// What a completion did: how many times it ran, and the last value it got, which is empty on a
// cancel.
struct PickedLog {
    int calls = 0;
    std::optional<TamvoPickedImage> picked;
};

TamvoImagePicker::Completion recordInto(PickedLog& log) {
    // The completion captures log by reference, so the log must outlive every call the picker can
    // make.
    return [&log](TamvoImagePicker&, const std::optional<TamvoPickedImage>& picked) {
        ++log.calls;
        log.picked = picked;
    };
}

TEST_F(PickerTest, ThePhoneLibraryShowsThumbnailsFullScreenAndHandsBackTheChosenPicture) {
    fillPicturesFolder();
    PickedLog log;
    auto picker = TamvoImagePicker::show(owner_, TamvoImagePicker::Source::photoLibrary, recordInto(log));
    ASSERT_TRUE(picker);
    // Running the clock for one modal duration ends the present animation before the checks.
    host_->advance(kit::ViewController::modalDuration);
    EXPECT_EQ(owner_->presentedViewController(), picker);
    EXPECT_EQ(picker->view()->frame(), kit::Screen::main().applicationFrame());  // under the status bar
    // On the phone idiom there is no popover; the owner presents the picker full screen.
    EXPECT_FALSE(picker->popover());
    ASSERT_TRUE(host_->findByText("相册"));

    // Four tiles; the three pictures get thumbnails from the worker, the fake file none.
    ASSERT_TRUE(waitForThumbnails(3));
    ASSERT_EQ(thumbnails().size(), 4u);
    // The fourth tile, d.png, is the one with no image. The taps below rely on the tile order a,
    // b, c, d.
    EXPECT_FALSE(thumbnails()[3]->image());
    // Four to a row on a phone.
    EXPECT_EQ(tagged(TamvoImagePicker::kFirstThumbnailTag + 3)->convertRect({}, nullptr).origin.y,
              tagged(TamvoImagePicker::kFirstThumbnailTag)->convertRect({}, nullptr).origin.y);

    // The fake file is refused; the picker stays for another choice.
    ASSERT_TRUE(host_->tap(*tagged(TamvoImagePicker::kFirstThumbnailTag + 3)));
    // The refusal shows as an alert. The completion is not run, so log.calls stays 0 and the
    // picker stays open.
    ASSERT_TRUE(runUntil([&] {
        host_->settle();
        return showsAlert("无法读取这张照片");
    }));
    EXPECT_EQ(log.calls, 0);
    // Half a second lets the alert finish appearing before its button is tapped, and another half
    // lets it leave before the next tap.
    host_->advance(0.5);
    ASSERT_TRUE(host_->tapAlertButton("确定"));
    host_->advance(0.5);

    // Tile +1 is b.png. The picture is read over later turns, so the test waits until the
    // completion has run.
    ASSERT_TRUE(host_->tap(*tagged(TamvoImagePicker::kFirstThumbnailTag + 1)));
    ASSERT_TRUE(runUntil([&] {
        host_->settle();
        return log.calls == 1;
    }));
    ASSERT_TRUE(log.picked);
    EXPECT_EQ(log.picked->name, "b.png");
    EXPECT_EQ(log.picked->image->size(), (gfx::Size{300, 600}));
    // Besides the decoded image, the completion gets the file's bytes exactly as written.
    EXPECT_EQ(log.picked->bytes, twoColourPng({300, 600}, kGreen, kRed));
    // The completion left it open: it closes itself.
    host_->advance(kit::ViewController::modalDuration);
    EXPECT_FALSE(owner_->presentedViewController());
}

TEST_F(PickerTest, CancelOrAGoneOwnerEndsThePickerAndOnlyALiveOwnerHearsIt) {
    fillPicturesFolder();
    PickedLog log;
    TamvoImagePicker::show(owner_, TamvoImagePicker::Source::photoLibrary, recordInto(log));
    host_->advance(kit::ViewController::modalDuration);
    // Cancel runs the completion at once, with an empty value, before the dismiss animation has
    // run.
    ASSERT_TRUE(host_->tap(*host_->findByText("取消")));
    EXPECT_EQ(log.calls, 1);
    EXPECT_FALSE(log.picked);
    host_->advance(kit::ViewController::modalDuration);
    EXPECT_FALSE(owner_->presentedViewController());

    // A pane that opened a picker goes away while it is open: the picker
    // closes without a word to it.
    auto pane = std::make_shared<kit::ViewController>();
    // The pane is a child of the owner and its view sits in the owner's view, so the picker it
    // asks for is presented by the root.
    owner_->addChildViewController(pane);
    owner_->view()->addSubview(pane->view());
    PickedLog orphan;
    auto picker = TamvoImagePicker::show(pane, TamvoImagePicker::Source::photoLibrary, recordInto(orphan));
    host_->advance(kit::ViewController::modalDuration);
    EXPECT_EQ(owner_->presentedViewController(), picker);  // the root presents for the pane
    // After the pane's view and parent are detached and the test's pointer is dropped, nothing
    // here keeps the pane. A cancel after that must not run the orphan's completion, yet the
    // picker still has to dismiss.
    pane->view()->removeFromSuperview();
    pane->removeFromParentViewController();
    pane.reset();
    picker->cancel();
    host_->advance(kit::ViewController::modalDuration);
    EXPECT_EQ(orphan.calls, 0);
    EXPECT_FALSE(owner_->presentedViewController());
}

TEST_F(PickerTest, AnEmptyLibrarySaysSo) {
    // A folder path that was never created gives an empty library.
    setFlag("--PicturesFolder", (tempDir() / "none").string());
    PickedLog log;
    ASSERT_TRUE(TamvoImagePicker::show(owner_, TamvoImagePicker::Source::photoLibrary, recordInto(log)));
    host_->advance(kit::ViewController::modalDuration);
    auto* empty = host_->findByText("相册中没有照片");
    ASSERT_TRUE(empty);
    // The empty-library message has to be actually visible, not just in the view tree, and there
    // are no tiles at all.
    EXPECT_TRUE(host::HeadlessHost::isVisible(*empty));
    EXPECT_TRUE(thumbnails().empty());
}

TEST_F(PickerTest, TheCameraTakesTheHandedInPictureOnceAndIsRefusedWithoutOne) {
    PickedLog log;
    // No picture has been handed in yet, so the camera is unavailable: show returns null and an
    // alert appears instead.
    EXPECT_FALSE(TamvoImagePicker::isSourceAvailable(TamvoImagePicker::Source::camera));
    EXPECT_FALSE(TamvoImagePicker::show(owner_, TamvoImagePicker::Source::camera, recordInto(log)));
    host_->settle();
    EXPECT_TRUE(showsAlert("此设备没有可用的相机"));
    host_->advance(0.5);
    ASSERT_TRUE(host_->tapAlertButton("确定"));
    host_->advance(0.5);

    const std::string shot = twoColourPng({640, 480}, kBlue, kRed);
    // The handed-in picture is what the shutter captures; it can be taken once.
    sys::ImagePicker::shared().handInCameraImage({"shot.png", {shot.begin(), shot.end()}});
    auto picker = TamvoImagePicker::show(owner_, TamvoImagePicker::Source::camera, recordInto(log));
    ASSERT_TRUE(picker);
    host_->advance(kit::ViewController::modalDuration);
    // The camera screen hides the picker's navigation bar.
    EXPECT_TRUE(picker->isNavigationBarHidden());
    ASSERT_TRUE(keepScreenshot("pickers-camera-phone.png"));
    ASSERT_TRUE(host_->tap(*tagged(TamvoImagePicker::kShutterTag)));
    // The completion can run on a later turn than the tap, so the test waits for it.
    ASSERT_TRUE(runUntil([&] { return log.calls == 1; }));
    ASSERT_TRUE(log.picked);
    EXPECT_EQ(log.picked->image->size(), (gfx::Size{640, 480}));
    EXPECT_FALSE(TamvoImagePicker::isSourceAvailable(TamvoImagePicker::Source::camera));  // taken
    host_->advance(kit::ViewController::modalDuration);
    EXPECT_FALSE(owner_->presentedViewController());
}

TEST_F(PickerTest, TheTabletPickerShowsInAPopoverThatAnOutsideTapCancels) {
    // Switching idiom rebuilds the window and its owner, which is why every tablet test calls this
    // first.
    useIdiom(kit::Idiom::Tablet);
    fillPicturesFolder();
    PickedLog log;
    // Passing a source rect and an arrow direction makes the picker show in a popover from the
    // owner instead of being presented modally.
    auto picker = TamvoImagePicker::show(owner_, TamvoImagePicker::Source::photoLibrary, recordInto(log),
                                         {0, 0, 480, 320}, kit::PopoverArrowDirectionLeft);
    ASSERT_TRUE(picker);
    ASSERT_TRUE(picker->popover());
    // On the tablet the owner presents nothing; the popover holds the picker.
    EXPECT_FALSE(owner_->presentedViewController());
    host_->advance(kit::PopoverController::fadeDuration);
    EXPECT_TRUE(picker->popover()->isPopoverVisible());
    EXPECT_EQ(picker->popover()->popoverArrowDirection(), kit::PopoverArrowDirectionLeft);
    ASSERT_TRUE(waitForThumbnails(3));
    ASSERT_TRUE(keepScreenshot("pickers-library-tablet.png"));

    ASSERT_TRUE(host_->tapAt({1000, 740}));  // outside the card
    host_->advance(kit::PopoverController::fadeDuration);
    // An outside tap counts as a cancel: one call with an empty value. After the fade the popover
    // is gone and so is the picker's title.
    EXPECT_EQ(log.calls, 1);
    EXPECT_FALSE(log.picked);
    EXPECT_FALSE(picker->popover());
    EXPECT_FALSE(host_->findByText("相册"));
}

// Wherever the control that opened it lies, the card stands beside it and
// its arrow touches it.
TEST_F(PickerTest, TheTabletPopoverPointsAtTheControlThatOpenedIt) {
    useIdiom(kit::Idiom::Tablet);
    fillPicturesFolder();
    const gfx::Rect openers[] = {
        {20, 40, 40, 40},     // top left: the card below
        {600, 700, 60, 40},   // bottom: the card above
        {960, 360, 44, 44},   // right edge, half-way down: the card to its left
        {400, 300, 120, 90},  // a photo box in the middle
    };
    for (const auto& frame : openers) {
        // Labels any failure with the opener's origin, so it is clear which position went wrong.
        SCOPED_TRACE(testing::Message() << frame.minX() << ", " << frame.minY());
        auto opener = std::make_shared<kit::Button>(frame);
        owner_->view()->addSubview(opener);
        PickedLog log;
        auto picker =
            TamvoImagePicker::show(owner_, TamvoImagePicker::Source::photoLibrary, recordInto(log), *opener);
        ASSERT_TRUE(picker && picker->popover());
        host_->advance(kit::PopoverController::fadeDuration);
        EXPECT_TRUE(testing_support::popoverPointsAt(*picker->popover(), *opener));
        EXPECT_EQ(testing_support::shownPicker(*host_), picker.get());
        // Closing without animation and running out the fade leaves no popover for the next
        // opener; removing the opener keeps the openers from piling up.
        picker->close(false);
        host_->advance(kit::PopoverController::fadeDuration);
        opener->removeFromSuperview();
    }
}

TEST_F(PickerTest, ATabletChoiceClosesThePopover) {
    useIdiom(kit::Idiom::Tablet);
    fillPicturesFolder();
    PickedLog log;
    // Only a source rect is given here, with no arrow direction.
    auto picker = TamvoImagePicker::show(owner_, TamvoImagePicker::Source::photoLibrary, recordInto(log),
                                         {0, 0, 300, 300});
    host_->advance(kit::PopoverController::fadeDuration);
    // The first tile is a.png, the 400 x 300 picture.
    ASSERT_TRUE(host_->tap(*tagged(TamvoImagePicker::kFirstThumbnailTag)));
    ASSERT_TRUE(runUntil([&] { return log.calls == 1; }));
    ASSERT_TRUE(log.picked);
    EXPECT_EQ(log.picked->name, "a.png");
    host_->advance(kit::PopoverController::fadeDuration);
    EXPECT_FALSE(picker->popover());
    // The thumbnails left together with the popover.
    EXPECT_FALSE(tagged(TamvoImagePicker::kFirstThumbnailTag));
}

TEST_F(PickerTest, RendersThePhoneLibrary) {
    fillPicturesFolder();
    PickedLog log;
    TamvoImagePicker::show(owner_, TamvoImagePicker::Source::photoLibrary, recordInto(log));
    host_->advance(kit::ViewController::modalDuration);
    ASSERT_TRUE(waitForThumbnails(3));
    // Keeps a picture of the phone library once all three thumbnails show.
    ASSERT_TRUE(keepScreenshot("pickers-library-phone.png"));
}

// Contacts.

class ContactsPickerTest : public PickerTest {
  protected:
    void writeBook(const std::string& vcard) {
        // The vCard text goes into a file in the temp folder, and the contacts flag points at it;
        // an empty string gives an empty book.
        const auto file = tempDir() / "contacts.vcf";
        std::ofstream(file) << vcard;
        setFlag("--ContactsFile", file.string());
    }
};

// Three people: one with two numbers, one with one number, and one with none. Numbers are expected
// back in the order of their TEL lines.
constexpr const char* kBook =
    "BEGIN:VCARD\nVERSION:3.0\nFN:王移动\nTEL;TYPE=CELL:138 0013 8000\nTEL:010-1234\nEND:VCARD\n"
    "BEGIN:VCARD\nVERSION:3.0\nFN:李联通\nTEL:+86 186-1234-5678\nEND:VCARD\n"
    "BEGIN:VCARD\nVERSION:3.0\nFN:赵无号\nEND:VCARD\n";

TEST_F(ContactsPickerTest, ListsTheBookAndHandsBackTheChosenPersonOrACancel) {
    writeBook(kBook);
    struct Case {
        const char* tap;
        std::optional<std::string> name;
        std::vector<std::string> numbers;
    };
    // Each case taps a person's row or the cancel button; an empty name means the test expects a
    // cancel.
    const Case cases[] = {
        {"王移动", "王移动", {"138 0013 8000", "010-1234"}},
        {"赵无号", "赵无号", {}},  // a person without a number is still chosen
        {"取消", std::nullopt, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tap);
        int calls = 0;
        std::optional<sys::Contact> chosen;
        // Each loop shows a new picker, and its completion writes into that case's own calls and
        // chosen.
        auto picker = TamvoContactsPicker::show(owner_, [&](TamvoContactsPicker&, const auto& person) {
            ++calls;
            chosen = person;
        });
        ASSERT_TRUE(picker);
        host_->advance(kit::ViewController::modalDuration);
        EXPECT_EQ(owner_->presentedViewController(), picker);
        ASSERT_TRUE(host_->findByText("通讯录"));
        // The second person's number shows even though that row is never tapped; the third person
        // shows the no-number line.
        EXPECT_TRUE(host_->findByText("+86 186-1234-5678"));
        EXPECT_TRUE(host_->findByText("无电话号码"));
        // A row is tapped where its cell shows (the table takes the touch), "取消" on the bar.
        auto* cell = host_->find<kit::TableViewCell>(
            [&](kit::TableViewCell& cell) { return cell.textLabel().displayedText() == c.tap; });
        // A person is tapped at the screen centre of their cell. A text with no matching cell is
        // the bar's cancel button, found and tapped by its text.
        if (cell) {
            ASSERT_TRUE(host_->tapAt(host::HeadlessHost::screenCenter(*cell)));
        } else {
            ASSERT_TRUE(host_->findByText(c.tap));
            ASSERT_TRUE(host_->tap(*host_->findByText(c.tap)));
        }
        host_->settle();
        // Each tap gives exactly one call, with a value for a person and none for a cancel.
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(chosen.has_value(), c.name.has_value());
        if (chosen) {
            EXPECT_EQ(chosen->name, *c.name);
            EXPECT_EQ(chosen->phoneNumbers, c.numbers);
        }
        host_->advance(kit::ViewController::modalDuration);
        // Each case ends with the picker dismissed, so the next show starts with nothing
        // presented.
        EXPECT_FALSE(owner_->presentedViewController());
    }
}

TEST_F(ContactsPickerTest, AnEmptyBookSaysSo) {
    writeBook("");
    // The completion is left empty; the picker is still shown.
    auto picker = TamvoContactsPicker::show(owner_, {});
    host_->advance(kit::ViewController::modalDuration);
    EXPECT_TRUE(picker->contacts().empty());
    EXPECT_TRUE(host_->findByText("通讯录中没有联系人"));
    // Choosing index 0 in an empty list is ignored and does not start the picker closing.
    picker->choose(0);  // nothing there: nothing happens
    EXPECT_FALSE(picker->isClosing());
}

TEST_F(ContactsPickerTest, RendersTheBook) {
    writeBook(kBook);
    TamvoContactsPicker::show(owner_, {});
    host_->advance(kit::ViewController::modalDuration);
    ASSERT_TRUE(keepScreenshot("pickers-contacts-phone.png"));
}

// Cropper.

class CropperTest : public PickerTest {
  protected:
    // The crop square: 320 x 320, starting 100 points down. A 200-high picture fills its height at
    // zoom 1 with a scale of 320 / 200 = 1.6.
    static inline const gfx::Rect kSquare{0, 100, 320, 320};

    // A 400 x 200 picture, red on the left, blue on the right, in a cropper
    // the owner presents.
    std::shared_ptr<TamvoImageCropper> presentCropper() {
        auto picture = gfx::Image::fromBytes(twoColourPng({400, 200}, kRed, kBlue));
        // The owner is passed as the cropper's owner. The completion counts calls and keeps the
        // square it gets, which is null on a cancel.
        auto cropper =
            TamvoImageCropper::make(picture, kSquare, TamvoImageCropper::kDefaultMaxZoom, owner_,
                                    [this](TamvoImageCropper&, std::shared_ptr<const gfx::Image> square) {
                                        ++calls_;
                                        cropped_ = std::move(square);
                                    });
        // The test presents the cropper itself, then runs out the modal animation before returning
        // it.
        owner_->presentViewController(cropper, true);
        host_->advance(kit::ViewController::modalDuration);
        return cropper;
    }

    // How many times the completion ran, and the last square it got.
    int calls_ = 0;
    std::shared_ptr<const gfx::Image> cropped_;
};

TEST_F(CropperTest, StartsFillingTheSquareCentredAndSavesWhatIsUnderIt) {
    auto cropper = presentCropper();
    // The shorter side spans the square: 640 x 320, centred on it.
    EXPECT_EQ(cropper->imageFrame(), (gfx::Rect{-160, 100, 640, 320}));
    EXPECT_EQ(cropper->zoom(), 1);
    ASSERT_TRUE(host_->findByText("图片剪切"));
    ASSERT_TRUE(keepScreenshot("pickers-cropper-phone.png"));

    // Save runs the completion at once, before the dismiss animation.
    ASSERT_TRUE(host_->tap(*host_->findByText("保存")));
    EXPECT_EQ(calls_, 1);
    ASSERT_TRUE(cropped_);
    // The middle 200 x 200 of the picture: red on the left, blue on the right.
    EXPECT_EQ(cropped_->size(), (gfx::Size{200, 200}));
    EXPECT_TRUE(near(cropped_->pixel(5, 100), kRed));
    EXPECT_TRUE(near(cropped_->pixel(195, 100), kBlue));
    host_->advance(kit::ViewController::modalDuration);
    EXPECT_FALSE(owner_->presentedViewController());
}

TEST_F(CropperTest, OneFingerMovesThePictureButNeverUncoversTheSquare) {
    auto cropper = presentCropper();
    const gfx::Point middle = kSquare.center();
    host_->drag(middle, {middle.x + 100, middle.y + 50});
    // Dragging by (+100, +50) moves x from −160 to −60. y stays, because the picture's 320 height
    // already equals the square's.
    EXPECT_NEAR(cropper->imageFrame().origin.x, -60, 1);
    EXPECT_EQ(cropper->imageFrame().origin.y, 100);  // no room to move up or down at zoom 1

    host_->drag(middle, {middle.x + 150, middle.y});
    // Another +150 would put x at 90, past the square's left edge at 0, so it is held at 0.
    EXPECT_EQ(cropper->imageFrame().origin.x, 0);  // held at the square's left edge
    cropper->save();
    ASSERT_TRUE(cropped_);
    EXPECT_TRUE(near(cropped_->pixel(5, 100), kRed));
    // The square now covers picture columns 0 to 199, which are all red.
    EXPECT_TRUE(near(cropped_->pixel(195, 100), kRed));  // only the red half now

    cropper->moveBy({-1000, -1000});
    // A large move the other way is held where the picture's right edge meets the square's: 320 −
    // 640 = −320.
    EXPECT_EQ(cropper->imageFrame().origin.x, 320 - 640);
    host_->advance(kit::ViewController::modalDuration);  // the save closed it
    EXPECT_FALSE(owner_->presentedViewController());
}

TEST_F(CropperTest, TwoFingersZoomUpToTheLargestZoomAndBackToFilling) {
    auto cropper = presentCropper();
    const gfx::Point middle = kSquare.center();
    host_->pinch(middle, 60, 120);
    // Spans going from 60 to 120 double the zoom, to about 2.
    EXPECT_NEAR(cropper->zoom(), 2, 0.15);
    host_->pinch(middle, 50, 200);
    // A further fourfold pinch would pass the largest zoom, 3, so it stops there: 640 x 320 times
    // 3 is 1920 x 960.
    EXPECT_EQ(cropper->zoom(), 3);
    const gfx::Rect frame = cropper->imageFrame();
    EXPECT_NEAR(frame.size.width, 1920, 0.01);
    EXPECT_NEAR(frame.size.height, 960, 0.01);
    EXPECT_TRUE(frame.contains(kSquare));
    host_->pinch(middle, 200, 20);
    // A tenfold shrink would go below 1, so it stops at the filling zoom and the square stays
    // covered.
    EXPECT_EQ(cropper->zoom(), 1);
    EXPECT_TRUE(cropper->imageFrame().contains(kSquare));

    cropper->zoomTo(3, middle);
    // 1.6 × 3 = 4.8 points per pixel, and 320 / 4.8 ≈ 66.7, so the crop is 67 pixels square.
    EXPECT_EQ(cropper->croppedImage()->size(), (gfx::Size{67, 67}));  // 320 / (1.6 x 3) points of the picture
}

TEST_F(CropperTest, CancelHandsBackNothingAndAGoneOwnerHearsNothing) {
    auto cropper = presentCropper();
    ASSERT_TRUE(host_->tap(*host_->findByText("取消")));
    // Cancel runs the completion once with a null image.
    EXPECT_EQ(calls_, 1);
    EXPECT_FALSE(cropped_);
    host_->advance(kit::ViewController::modalDuration);
    EXPECT_FALSE(owner_->presentedViewController());

    // The owner (here a token of it) goes away while the cropper shows.
    calls_ = 0;
    // Any shared_ptr can act as the owner. Once it is gone, save runs no completion but still
    // closes the cropper.
    auto token = std::make_shared<int>(0);
    auto second = TamvoImageCropper::make(gfx::Image::fromBytes(twoColourPng({50, 50}, kRed, kRed)), kSquare,
                                          3, token, [this](TamvoImageCropper&, auto) { ++calls_; });
    owner_->presentViewController(second, true);
    host_->advance(kit::ViewController::modalDuration);
    token.reset();
    second->save();
    EXPECT_EQ(calls_, 0);
    host_->advance(kit::ViewController::modalDuration);
    EXPECT_FALSE(owner_->presentedViewController());  // closed all the same
}

// The avatar road on the tablet: the cropper pushed inside the popover's picker.
TEST_F(CropperTest, OnTheTabletTheCropperIsPushedIntoThePickerAndSavingClosesThePopover) {
    useIdiom(kit::Idiom::Tablet);
    fillPicturesFolder();
    std::shared_ptr<const gfx::Image> avatar;
    std::shared_ptr<TamvoImageCropper> cropper;
    auto picker = TamvoImagePicker::show(
        owner_, TamvoImagePicker::Source::photoLibrary,
        [&](TamvoImagePicker& picker, const std::optional<TamvoPickedImage>& picked) {
            ASSERT_TRUE(picked);
            cropper =
                TamvoImageCropper::make(picked->image, {0, 100, 320, 320}, 3, owner_,
                                        [&](TamvoImageCropper&, std::shared_ptr<const gfx::Image> square) {
                                            avatar = std::move(square);
                                        });
            picker.pushViewController(cropper, true);
        },
        {0, 0, 480, 320}, kit::PopoverArrowDirectionLeft);
    host_->advance(kit::PopoverController::fadeDuration);
    // Tile +2 is c.png, 200 x 200. At scale 1.6 it fills the 320 square exactly, so the whole
    // picture is saved.
    ASSERT_TRUE(host_->tap(*tagged(TamvoImagePicker::kFirstThumbnailTag + 2)));
    // The completion runs only after the picture has been read, so the test waits for the cropper,
    // then runs out the push slide.
    ASSERT_TRUE(runUntil([&] { return cropper != nullptr; }));
    host_->advance(kit::NavigationController::slideDuration);
    EXPECT_EQ(picker->topViewController(), cropper);
    EXPECT_TRUE(picker->isNavigationBarHidden());
    // With the picker's bar hidden, the cropper's own bar sits at the very top.
    EXPECT_EQ(cropper->topBar()->frame().origin.y, 0);
    ASSERT_TRUE(picker->popover());
    ASSERT_TRUE(keepScreenshot("pickers-cropper-tablet.png"));

    // Saving in the cropper also closes the popover; after the fade the cropper's title is gone.
    ASSERT_TRUE(host_->tap(*host_->findByText("保存")));
    ASSERT_TRUE(avatar);
    EXPECT_EQ(avatar->size(), (gfx::Size{200, 200}));  // the whole 200 x 200 picture
    host_->advance(kit::PopoverController::fadeDuration);
    EXPECT_FALSE(picker->popover());
    EXPECT_FALSE(host_->findByText("图片剪切"));
}

}  // namespace

}  // namespace pickers_test
