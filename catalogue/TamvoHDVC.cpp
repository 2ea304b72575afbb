/*
 * Builds the activity page: a scroll view holding the remote poster between the top bar and a
 * centred take-part button, with a no-network view over the same area. loadView makes the
 * subviews. viewDidLoad wires the button, the retry callback and the login observation. Every
 * viewDidAppear fetches the poster from imgPath_, so the path must be set before the page appears.
 * posterArrived either switches to the no-network view or sizes the poster with posterFrame, sets
 * the scroll content to its bottom and fades it in; showUnreached keeps exactly one of the
 * container and the no-network view visible.
 */
#include "catalogue/TamvoHDVC.h"

#include <algorithm>
#include <cmath>

#include "base/NotificationCenter.h"
#include "catalogue/CataloguePageParts.h"
#include "catalogue/TamvoActivityGoodsVC.h"
#include "gfx/Font.h"
#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/NavigationController.h"
#include "kit/RemoteImageView.h"
#include "kit/ScrollView.h"
#include "sys/Analytics.h"
#include "ui/TamvoNoNetworkView.h"
#include "ui/TamvoScreens.h"
#include "ui/WeakCalls.h"

namespace {

constexpr const char* kHDButton = "VYRK_iPhone_Secpage_L_obtn_n.png";
constexpr const char* kHDButtonPressed = "VYRK_iPhone_Secpage_L_obtn_p.png";
constexpr double kHDButtonMaxWidth = 300;

}  // namespace

// Drops any observation registered under this page with the default center.
TamvoHDVC::~TamvoHDVC() {
    base::NotificationCenter::defaultCenter().removeObserver(this);
}

void TamvoHDVC::loadView() {
    kit::ViewController::loadView();
    auto& root = *view();
    const gfx::Rect bounds = root.bounds();
    auto bar = catalogue_parts::makeTopBar(*this, isTablet(), title());
    const double top = bar->frame().maxY();
    const double width = bounds.size.width;
    // Top of the button, one margin above the bottom edge: a height of 480 gives 480 − 10 − 44 =
    // 426.
    const double buttonTop = bounds.size.height - kButtonMargin - kButtonHeight;

    // The container runs from the bar's bottom to one margin above the button, so the poster never
    // lies under the button.
    imgContainer_ =
        std::make_shared<kit::ScrollView>(gfx::Rect{0, top, width, buttonTop - kButtonMargin - top});
    imgContainer_->setAutoresizingMask(kit::FlexibleWidth | kit::FlexibleHeight);
    postImageView_ = std::make_shared<kit::RemoteImageView>(gfx::Rect{0, kPosterTop, width, 0});
    imgContainer_->addSubview(postImageView_);

    // Capped at 300 pt but kept a margin from each side: a width of 320 gives min(300, 300) = 300,
    // centred at x 10.
    const double buttonWidth = std::min(kHDButtonMaxWidth, width - 2 * kButtonMargin);
    participateBtn_ = std::make_shared<kit::Button>(
        gfx::Rect{(width - buttonWidth) / 2, buttonTop, buttonWidth, kButtonHeight});
    participateBtn_->setAutoresizingMask(kit::FlexibleLeftMargin | kit::FlexibleRightMargin |
                                         kit::FlexibleTopMargin);
    participateBtn_->setBackgroundImage(gfx::Image::named(kHDButton));
    participateBtn_->setBackgroundImage(gfx::Image::named(kHDButtonPressed), kit::ControlStateHighlighted);
    participateBtn_->setTitle(std::string(kParticipateTitle));
    participateBtn_->setTitleColor(gfx::Color::white());
    participateBtn_->titleLabel().setFont(gfx::Font::boldSystem(17));

    root.addSubview(imgContainer_);
    root.addSubview(participateBtn_);
    // Added last so the bar lies above the container and the button.
    root.addSubview(bar);
}

void TamvoHDVC::viewDidLoad() {
    kit::ViewController::viewDidLoad();
    initView();
    // shared_from_this needs the page to be owned by a shared_ptr by the time its view loads.
    auto self = std::static_pointer_cast<TamvoHDVC>(shared_from_this());
    participateBtn_->addTarget(self, &TamvoHDVC::participateBtnTapped, kit::ControlEventTouchUpInside);
    noNetworkView_ =
        std::make_shared<TamvoNoNetworkView>(imgContainer_->frame(), [weak = std::weak_ptr(self)] {
            if (auto page = weak.lock()) page->reloadPage();
        });
    noNetworkView_->setAutoresizingMask(kit::FlexibleWidth | kit::FlexibleHeight);
    view()->addSubview(noNetworkView_);
    // Starts with the container shown and the no-network view hidden.
    showUnreached(false);
    weak_calls::observe(self, "userLogin", &TamvoHDVC::loginRenewed);
}

void TamvoHDVC::showUnreached(bool unreached) {
    noNetworkView_->setHidden(!unreached);
    imgContainer_->setHidden(unreached);
}

bool TamvoHDVC::isUnreached() const {
    // False before viewDidLoad has created the no-network view.
    return noNetworkView_ && !noNetworkView_->isHidden();
}

void TamvoHDVC::loginRenewed(const base::Notification&) {
    if (isUnreached()) reloadPage();
}

void TamvoHDVC::initView() {
    view()->setBackgroundColor(gfx::Color::patternImage(gfx::Image::named(catalogue_parts::kListBackground)));
    postImageView_->setHidden(true);
    postImageView_->setAlpha(0);
}

void TamvoHDVC::viewDidAppear(bool animated) {
    kit::ViewController::viewDidAppear(animated);
    imgContainer_->setContentInset({});
    // Fetched on every appearance, so a page shown again retries a poster that failed.
    loadPostImageView();
    sys::Analytics::shared().beginPage(pageName());
}

void TamvoHDVC::viewWillDisappear(bool animated) {
    kit::ViewController::viewWillDisappear(animated);
    sys::Analytics::shared().endPage(pageName());
}

void TamvoHDVC::loadPostImageView() {
    auto self = std::static_pointer_cast<TamvoHDVC>(shared_from_this());
    postImageView_->setImageURL(imgPath_, kit::ImageDownloader::Priority::Normal,
                                weak_calls::call(self, &TamvoHDVC::posterArrived));
}

void TamvoHDVC::posterArrived(const std::shared_ptr<const gfx::Image>& picture) {
    // A poster named but not fetched is said; without one named the page
    // keeps its background and the button.
    if (!picture || picture->size().width <= 0 || picture->size().height <= 0) {
        if (!imgPath_.empty()) showUnreached(true);
        return;
    }
    showUnreached(false);
    const gfx::Size room = imgContainer_->bounds().size;
    const gfx::Rect frame = posterFrame(picture->size(), room);
    postImageView_->setFrame(frame);
    // The content height reaches the poster's bottom, so a poster taller than the room scrolls.
    imgContainer_->setContentSize({room.width, frame.maxY()});
    postImageView_->setHidden(false);
    std::weak_ptr<kit::RemoteImageView> weak = postImageView_;
    // Fades from the alpha 0 set in initView; the weak pointer means the animation does not keep
    // the poster view alive.
    kit::View::animate(kFadeDuration, [weak] {
        if (auto poster = weak.lock()) poster->setAlpha(1);
    });
}

gfx::Rect TamvoHDVC::posterFrame(const gfx::Size& picture, const gfx::Size& room) {
    // As wide as the page, unless that makes the poster taller than the room
    // above the take-part button: then as high as that room, centred, so its
    // text shows whole. A poster too tall to read at half the page's width
    // keeps that width and scrolls.
    const double aspect = picture.width / picture.height;
    // A 600×900 picture in a 320×400 room: height is 395, and 395 × 0.667 ≈ 263 lies within [160,
    // 320], so the frame is x 28, width 263, height 395. A 1000×500 picture clamps to width 320
    // and height 160. Callers pass positive sizes, as posterArrived checks.
    const double height = room.height - kPosterTop;
    const double width = std::clamp(height * aspect, room.width / 2, room.width);
    return {std::round((room.width - width) / 2), kPosterTop, width, width / aspect};
}

void TamvoHDVC::participateBtnTapped(kit::Control&) {
    auto screen = createScreen(goodsListClass(), TamvoActivityGoodsVC::kActivityGoodsTitle);
    // Only a goods-list screen gets the action id; a screen of any other class is pushed without
    // it.
    if (auto* list = dynamic_cast<TamvoActivityGoodsVC*>(screen.get())) list->setActionId(actionId_);
    screen->setHidesBottomBarWhenPushed(true);
    // Without a navigation controller nothing is pushed.
    if (auto* navigation = navigationController()) navigation->pushViewController(screen, true);
}

void TamvoHDVC::backBtnTapped() {
    if (isTablet()) {
        // On the tablet the page posts the home-back notification and does not pop itself.
        base::NotificationCenter::defaultCenter().post(kHomeBackNotification);
        return;
    }
    if (auto* navigation = navigationController()) navigation->popViewControllerAnimated(true);
}
