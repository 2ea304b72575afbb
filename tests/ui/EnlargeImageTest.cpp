#include <gtest/gtest.h>

#include <memory>

#include "WindowTest.h"
#include "gfx/Image.h"
#include "host/HeadlessHost.h"
#include "kit/Window.h"
#include "ui/EnlargeImageDoubleTap.h"

namespace enlarge_image_test {

namespace {

class EnlargeImageTest : public testing_support::WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        screen_ = std::make_shared<kit::View>(window_->bounds());
        window_->addSubview(screen_);
    }
    void TearDown() override {
        screen_.reset();
        WindowTest::TearDown();
    }
    // As a post cell does: a throw-away view with the picture, in the host.
    std::shared_ptr<EnlargeImageDoubleTap> placePicture() {
        auto picture = std::make_shared<EnlargeImageDoubleTap>(gfx::Image::named("sample_box.png"));
        picture->setFrame({40, 120, 80, 80});
        picture->setDoubleTap(screen_);
        screen_->addSubview(picture);
        host_->settle();
        return picture;
    }
    bool inWindow(const kit::View* view) const { return view && view->window() == window_.get(); }

    std::shared_ptr<kit::View> screen_;
};

TEST_F(EnlargeImageTest, ATapOpensThePictureOverADarkeningMaskAndATapClosesIt) {
    auto picture = placePicture();
    ASSERT_TRUE(host_->tap(*picture));
    auto* mask = picture->maskView();
    auto* holder = picture->holderView();
    ASSERT_TRUE(inWindow(mask));
    ASSERT_TRUE(inWindow(holder));
    EXPECT_EQ(holder->frame(), window_->bounds());
    EXPECT_EQ(mask->backgroundColor(), gfx::Color::rgb255(65, 65, 65, 0.85));
    EXPECT_LT(mask->presentationState().alpha, 0.1);
    host_->advance(EnlargeImageDoubleTap::kFadeInDuration);
    EXPECT_EQ(mask->presentationState().alpha, 1);
    EXPECT_EQ(mask->presentationState().transform, gfx::AffineTransform::identity());

    ASSERT_TRUE(host_->tap(*holder));
    host_->advance(EnlargeImageDoubleTap::kFadeOutDuration - 0.05);
    EXPECT_TRUE(picture->maskView());
    host_->advance(0.06);
    EXPECT_FALSE(picture->maskView());
    EXPECT_FALSE(picture->holderView());
    EXPECT_FALSE(picture->superview());  // the throw-away view is gone from its host
    EXPECT_EQ(window_->subviews().size(), 1u);
}

TEST_F(EnlargeImageTest, TwoFingersZoomTheOpenPicture) {
    auto picture = placePicture();
    picture->showLagerImage();
    host_->advance(EnlargeImageDoubleTap::kFadeInDuration);
    auto* holder = picture->holderView();
    ASSERT_TRUE(holder);
    const gfx::Point middle = window_->bounds().center();

    host_->pinch(middle, 100, 200);
    const double zoomed = holder->transform().a;
    EXPECT_GT(zoomed, 1.8);
    EXPECT_EQ(picture->lastScale(), 1);  // the next pinch starts afresh

    host_->pinch(middle, 200, 100);
    EXPECT_LT(holder->transform().a, zoomed * 0.7);
    EXPECT_EQ(holder->transform().b, 0);
    EXPECT_TRUE(picture->maskView());  // a pinch does not close it

    // A landscape presentation asks for the mask to be turned: the picture stays upright.
    const auto before = holder->transform();
    picture->changeMaskView();
    EXPECT_EQ(holder->transform(), before);
}

TEST_F(EnlargeImageTest, ABackViewKeepsThePictureShut) {
    auto picture = placePicture();
    picture->setImageBackView(std::make_shared<kit::View>());
    ASSERT_TRUE(host_->tap(*picture));
    EXPECT_FALSE(picture->maskView());
    EXPECT_EQ(window_->subviews().size(), 1u);
}

// The open picture, for people to look at; kept when $TAMVO_SCREENSHOT_DIR is set.
TEST_F(EnlargeImageTest, RendersTheOpenPicture) {
    auto picture = placePicture();
    picture->showLagerImage();
    host_->advance(EnlargeImageDoubleTap::kFadeInDuration);
    const auto path = tempDir() / "enlarger.png";
    ASSERT_TRUE(host_->renderScreen(path));
    testing_support::keepScreenshot(path);
    auto shot = gfx::Image::fromFile(path);
    ASSERT_TRUE(shot);
    // A corner shows the dark mask over the white screen.
    const gfx::Color corner = shot->pixel(10, shot->pixelHeight() - 10);
    EXPECT_NEAR(corner.r, 0.85 * 65 / 255 + 0.15, 0.03);
}

}  // namespace

}  // namespace enlarge_image_test
