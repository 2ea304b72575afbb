/*
 * Lays out the phone reply form and keeps it above the keyboard. layoutForm puts a scrolling area
 * between the top bar and a bottom bar, fills it with the title, the reply's box and the picture
 * strip, and records the box's resting height. keyboardWillShow and keyboardWillHide then move the
 * bottom bar, make the scrolling area end at the bar, and refit the box through fitReplyBox.
 */
#include "forum/TamvoReplayPostViewController.h"

#include <algorithm>

#include "forum/TamvoPictureStrip.h"
#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/KeyboardLift.h"
#include "kit/NavigationController.h"
#include "kit/Screen.h"
#include "kit/ScrollView.h"

gfx::Rect TamvoReplayPostViewController::bottomBarFrame() {
    return {0, view()->bounds().size.height - kBottomBarHeight, kWidth, kBottomBarHeight};
}

void TamvoReplayPostViewController::layoutForm(kit::View& root) {
    auto self = std::static_pointer_cast<TamvoReplayPostViewController>(shared_from_this());
    root.setBackgroundColor(
        gfx::Color::patternImage(gfx::Image::named("VYRK_iPhone4_4S_Greytexture_bg.png")));
    const double top = TamvoNavgationView::kTop + TamvoNavgationView::kHeight;
    const double height = root.bounds().size.height - top - kBottomBarHeight;
    mainScrollView_ = std::make_shared<kit::ScrollView>(gfx::Rect{0, top, kWidth, height});
    mainScrollView_->setBackgroundColor(gfx::Color::clear());
    // The content is 200 points taller than the application frame, so the area can always scroll.
    mainScrollView_->setContentSize({kWidth, kit::Screen::main().applicationFrame().size.height + 200});
    root.addSubview(mainScrollView_);
    // The picture strip takes the bottom of the area; the text rect runs from y 44 with height
    // formHeight − 52, so it ends 8 points above the strip.
    const double formHeight = height - TamvoPictureStrip::kHeight;
    makeTextView(*mainScrollView_, {10, 8, 300, 30}, {10, 44, 300, formHeight - 52});
    // Read before any keyboard change: this is the box's full height and the upper bound that
    // fitReplyBox keeps.
    restingBoxHeight_ = mainTextView_->superview()->frame().size.height;
    mainTextView_->setAutoresizingMask(kit::FlexibleHeight);
    makeStrip({0, formHeight, kWidth, TamvoPictureStrip::kHeight});
    mainScrollView_->addSubview(pictureStrip().sharedSelf());

    butomView_ = std::make_shared<kit::View>(bottomBarFrame());
    butomView_->setBackgroundColor(gfx::Color::white());
    auto line = std::make_shared<kit::View>(gfx::Rect{0, 0, kWidth, 1});
    line->setBackgroundColor(gfx::Color::rgb255(0xC8, 0xC8, 0xC8));
    butomView_->addSubview(line);
    addPictureButtons(*butomView_, {12, 6});
    addKeyboardButton(*butomView_, {kWidth - 12 - kPictureButtonSide, 6});
    root.addSubview(butomView_);

    topBar_ = TamvoNavgationView::make({0, 0, kWidth, 0});
    topBar_->initWithTitle(std::string(kTitle), std::string("取消"), std::string("确定"));
    topBar_->setDelegate(std::weak_ptr<NavgationDelegate>(self));
    root.addSubview(topBar_);
    // Keyboard tracking starts only after every view it moves exists.
    observeKeyboard();
}

void TamvoReplayPostViewController::keyboardWillShow(const gfx::Rect& keyboard) {
    auto bar = bottomBarFrame();
    // The bar sits directly on the keyboard's top edge; a keyboard at y 264 puts the bar at 264 −
    // kBottomBarHeight.
    bar.origin.y = keyboard.origin.y - kBottomBarHeight;
    butomView_->setFrame(bar);
    // The reply scrolls above the bar, whatever the keyboard's height.
    auto frame = mainScrollView_->frame();
    frame.size.height = std::max(0.0, bar.origin.y - frame.origin.y);
    mainScrollView_->setFrame(frame);
    fitReplyBox();
}

void TamvoReplayPostViewController::fitReplyBox() {
    // The reply's box ends above the bar: the keyboard then has nothing of it
    // to scroll into sight, and the thread's title stays under the top bar.
    auto* box = mainTextView_->superview();
    auto frame = box->frame();
    const double room = mainScrollView_->bounds().maxY() - kit::KeyboardLift::margin - frame.origin.y;
    // With a resting height of 300: room 150 gives 150, room 20 gives kShortestReplyBox (40), room
    // 400 gives 300. A resting height under 40 also serves as the lower bound, which keeps the
    // bounds in order.
    frame.size.height = std::clamp(room, std::min(kShortestReplyBox, restingBoxHeight_), restingBoxHeight_);
    box->setFrame(frame);
}

void TamvoReplayPostViewController::keyboardWillHide() {
    butomView_->setFrame(bottomBarFrame());
    auto frame = mainScrollView_->frame();
    // The scrolling area ends again at the restored bar, back to its laid-out height.
    frame.size.height = butomView_->frame().origin.y - frame.origin.y;
    mainScrollView_->setFrame(frame);
    fitReplyBox();
}

void TamvoReplayPostViewController::closeComposer() {
    // Pushed by the thread view; presented by name it is dismissed.
    popOrDismiss();
}
