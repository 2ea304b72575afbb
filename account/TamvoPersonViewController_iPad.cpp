#include "account/TamvoPersonViewController_iPad.h"

#include <algorithm>

#include "gfx/Font.h"
#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/ImageView.h"
#include "kit/Keyboard.h"
#include "kit/Label.h"
#include "kit/NavigationController.h"
#include "kit/PickerView.h"
#include "kit/RemoteImageView.h"
#include "kit/Screen.h"
#include "ui/TamvoNoNetworkView.h"
#include "ui/TamvoiPadNavView.h"
#include "ui/WeakCalls.h"

namespace {

// Normal and pressed backgrounds come from one stem: "VYRK_iPadHD_morepage_editusermes_wbtn" gives
// "…_wbtn_n.png" and "…_wbtn_p.png", with a 16-point title.
std::shared_ptr<kit::Button> personPadButton(const gfx::Rect& frame, const std::string& title,
                                             const std::string& stem, const gfx::Color& colour) {
    auto button = std::make_shared<kit::Button>(frame);
    button->setBackgroundImage(gfx::Image::named(stem + "_n.png"));
    button->setBackgroundImage(gfx::Image::named(stem + "_p.png"), kit::ControlStateHighlighted);
    button->setTitle(title);
    button->setTitleColor(colour);
    button->titleLabel().setFont(gfx::Font::system(16));
    return button;
}

}  // namespace

TamvoPersonViewController_iPad::~TamvoPersonViewController_iPad() {
    // Drops any default-center observations still naming this controller, so none reaches it once
    // it is gone.
    base::NotificationCenter::defaultCenter().removeObserver(this);
}

void TamvoPersonViewController_iPad::viewDidLoad() {
    TamvoPersonViewController::viewDidLoad();
    auto& root = *view();
    root.setBackgroundColor(gfx::Color::clear());
    // makeWidgets has to come first: the header below dereferences headPicImage_, headButton_ and
    // idTextField_.
    makeWidgets();
    sexLable_->setText(kInitialSex);
    addressLable_->setText(kInitialRegion);

    // 724 wide, the same width as restTableFrame_, so the header spans the table.
    auto header = std::make_shared<kit::View>(gfx::Rect{0, 0, 724, 100});
    header->setBackgroundColor(gfx::Color::clear());
    header->addSubview(headPicImage_);
    header->addSubview(headButton_);
    auto icon = std::make_shared<kit::ImageView>(gfx::Rect{55, 55, 21, 21});
    icon->setImage(gfx::Image::named("VYRK_iPadHD_morepage_replaceuserpic_icon.png"));
    headButton_->addSubview(icon);
    auto bar = std::make_shared<kit::ImageView>(gfx::Rect{110, 45, 245, 35});
    bar->setImage(
        gfx::Image::named("VYRK_iPadHD_morepage_editusermes_wbtn_n.png")->stretchable({10, 10, 10, 10}));
    bar->setUserInteractionEnabled(true);
    auto nickLabel = std::make_shared<kit::Label>(gfx::Rect{5, 7, 55, 20});
    nickLabel->setText("昵称:");
    nickLabel->setFont(gfx::Font::system(15));
    nickLabel->setTextColor(*gfx::Color::fromHex("A0A0A0"));
    nickLabel->setBackgroundColor(gfx::Color::clear());
    bar->addSubview(nickLabel);
    // Sits right of the 55-wide "昵称:" label: 60 + 160 ends at 220 inside the 245-wide bar.
    idTextField_->setFrame({60, 0, 160, 35});
    bar->addSubview(idTextField_);
    header->addSubview(bar);
    cancelButton_ = personPadButton({380, 45, 160, 35}, "取消", "VYRK_iPadHD_morepage_editusermes_wbtn",
                                    gfx::Color::black());
    modifyButton_ = personPadButton({560, 45, 160, 35}, "修改", "VYRK_iPadHD_morepage_editusermes_obtn",
                                    gfx::Color::white());
    header->addSubview(cancelButton_);
    header->addSubview(modifyButton_);

    // Starts at restTableFrame_; both keyboard handlers size the table against this same
    // rectangle.
    personTable_ = std::make_shared<kit::TableView>(restTableFrame_);
    personTable_->setBackgroundColor(gfx::Color::clear());
    personTable_->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
    personTable_->setTableHeaderView(header);
    root.addSubview(personTable_);
    // The picker only gets its frame here, right of the form at x 400; this method does not add it
    // to the view.
    pickerView_ = std::make_shared<kit::PickerView>(gfx::Rect{400, 100, 320, 200});

    // While the form hides (awaited, or out of reach) a bar with the
    // screen's title stands in its place, its 返回 leading back to the hub.
    noFormBar_ = TamvoiPadNavView::make();
    noFormBar_->titleLable().setText(kTitle);
    noFormBar_->setHidden(true);
    root.addSubview(noFormBar_);
    backButton_ = std::static_pointer_cast<kit::Button>(noFormBar_->leftButton().sharedSelf());

    // shared_from_this requires the controller to be owned by a shared_ptr by the time viewDidLoad
    // runs.
    auto self = std::static_pointer_cast<TamvoPersonViewController_iPad>(shared_from_this());
    backButton_->addTarget(self, &TamvoPersonViewController_iPad::backClick, kit::ControlEventTouchUpInside);
    // 取消 and the bar's 返回 share backClick, so both pop when possible and tell the delegate.
    cancelButton_->addTarget(self, &TamvoPersonViewController_iPad::backClick,
                             kit::ControlEventTouchUpInside);
    modifyButton_->addTarget(self, &TamvoPersonViewController_iPad::modifyClick,
                             kit::ControlEventTouchUpInside);
    weak_calls::observe(self, kit::keyboardWillShowNotification,
                        &TamvoPersonViewController_iPad::keyboardWillShow);
    weak_calls::observe(self, kit::keyboardWillHideNotification,
                        &TamvoPersonViewController_iPad::keyboardWillHide);
    // Last, because it works on the table and picker created above.
    startLoading();
}

void TamvoPersonViewController_iPad::keyboardWillShow(const base::Notification& notification) {
    base::NotificationCenter::defaultCenter().post("changeFrame", true);
    // The more page lifted the pane as far as the field needs; the form then
    // ends where the keyboard begins, and scrolls what it still covers.
    if (const auto* end = notification.info<gfx::Rect>(kit::keyboardFrameEndUserInfoKey)) {
        auto frame = restTableFrame_;
        // The keyboard frame is converted from window coordinates into this view. With y 10 and
        // rest height 548: a top at 400 gives 390, a top at 700 clamps to 548, and a top above 10
        // clamps to 0.
        const double keyboardTop = view()->convertRectFrom(*end, nullptr).minY();
        frame.size.height = std::clamp(keyboardTop - frame.minY(), 0.0, restTableFrame_.size.height);
        personTable_->setFrame(frame);
    }
}

void TamvoPersonViewController_iPad::keyboardWillHide(const base::Notification&) {
    base::NotificationCenter::defaultCenter().post("changeFrame", false);
    personTable_->setFrame(restTableFrame_);
}

void TamvoPersonViewController_iPad::backClick(kit::Control&) {
    // Pops only when something lies beneath. As a pane with no navigation controller, or alone on
    // the stack, nothing pops.
    if (auto* navigation = navigationController(); navigation && navigation->viewControllers().size() > 1)
        navigation->popViewControllerAnimated(true);
    // The delegate is held weakly; if it is gone, nothing is switched.
    if (auto delegate = delegate_.lock()) delegate->switchTag();
}

void TamvoPersonViewController_iPad::formShown(bool shown) {
    // The bar shows exactly while the form does not.
    noFormBar_->setHidden(shown);
    // What stands for the form (the no-network view) lies under the bar.
    gfx::Rect below = restTableFrame_;
    // It is placed 10 below the bar and ends where the form's rest frame ends (maxY 558). A bar
    // ending at 44 gives y 54 and height 504.
    below.origin.y = noFormBar_->frame().maxY() + 10;
    below.size.height = restTableFrame_.maxY() - below.origin.y;
    noNetworkView().setFrame(below);
}

std::function<void()> TamvoPersonViewController_iPad::savedAnnouncement() const {
    // Only an avatar the server stored reaches the more page.
    if (!titleImage_) return {};
    return [picture = titleImage_] { base::NotificationCenter::defaultCenter().post("changePic", picture); };
}

std::string TamvoPersonViewController_iPad::rowPicture(int row, bool pressed) const {
    // Row 0 is "top", row 3 is "bottom", and rows 1–2 are "mid". For example, row 3 pressed gives
    // "VYRK_iPadHD_morepage_editusermes_bottom_bar_p.png".
    const char* piece = row == 0 ? "top" : row == 3 ? "bottom" : "mid";
    return std::string("VYRK_iPadHD_morepage_editusermes_") + piece + "_bar" + (pressed ? "_p" : "") + ".png";
}

gfx::Rect TamvoPersonViewController_iPad::valueFrame(int row) const {
    // Row 0's value is 240 wide; the other rows get 400.
    return row == 0 ? gfx::Rect{100, 12, 240, 20} : gfx::Rect{100, 12, 400, 20};
}
