/*
 * Builds and runs the show-order composer shared by the phone and tablet twins. viewDidLoad asks
 * the twin for its bar, builds the scrolling form (title field, text view, picture strip), then
 * makes the two picture buttons and hands them to the twin to place. Chosen pictures go into
 * pictures_, and each add or delete redraws the strip from it through updateTableView. 发表 checks
 * the inputs through order_line::baskRequest and uploads through the shop cart manager while
 * sending_ blocks a second send. On an accepted post the screen closes and the delegate hears
 * which order line was shown.
 */
#include "orders/TamvoBaskOrderForm.h"

#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/ImageView.h"
#include "kit/Label.h"
#include "kit/ScrollView.h"
#include "kit/TextField.h"
#include "kit/TextView.h"
#include "orders/AfterSaleParts.h"
#include "services/TamvoShopCartManager.h"
#include "ui/ProgressHUD.h"
#include "ui/TamvoImagePicker.h"
#include "ui/WeakCalls.h"

namespace {

// Gives an input the form's white box (1-point line border, radius 5), adds it to `parent` and
// returns the same view.
std::shared_ptr<kit::View> baskWhiteBox(kit::View& parent, const std::shared_ptr<kit::View>& box) {
    box->setBackgroundColor(gfx::Color::white());
    box->setBorderWidth(1);
    box->setBorderColor(after_sale::kLine);
    box->setCornerRadius(5);
    parent.addSubview(box);
    return box;
}

}  // namespace

void TamvoBaskOrderForm::setGoodsDic(const nlohmann::json& goodsDic) {
    // Anything but an object is replaced by an empty object, so goodsDic_ is always an object.
    goodsDic_ = goodsDic.is_object() ? goodsDic : base::json::Json::object();
}

// The bar comes first because it returns the form's top. The buttons are placed after buildForm
// because the phone's placeButtons resizes formScroll_. The strip is laid last, from the
// still-empty pictures_.
void TamvoBaskOrderForm::viewDidLoad() {
    const double top = addTopBar();
    buildForm(top, view()->bounds().size.width);
    cameraButton_ = makePictureButton(kCameraTag, "拍照");
    libraryButton_ = makePictureButton(kLibraryTag, "相册");
    placeButtons(cameraButton_, libraryButton_);
    updateTableView();
}

// The scroll view's content is exactly its own starting height (400), so it scrolls only once the
// phone shrinks its frame.
void TamvoBaskOrderForm::buildForm(double top, double width) {
    using after_sale::addLabel;
    // The form scrolls where a bar takes part of its height (the phone's picture buttons over the keyboard).
    formScroll_ = std::make_shared<kit::ScrollView>(gfx::Rect{0, top, width, kFormHeight});
    formScroll_->setBackgroundColor(gfx::Color::clear());
    formScroll_->setShowsHorizontalScrollIndicator(false);
    formScroll_->setContentSize({width, kFormHeight});
    // The form itself takes a tap beside the inputs and closes the keyboard:
    // a button behind the inputs would lie under them and the strip.
    auto self = std::static_pointer_cast<TamvoBaskOrderForm>(shared_from_this());
    // shared_from_this needs the screen to be owned by a shared_ptr before its view loads.
    auto form = std::make_shared<kit::Button>(gfx::Rect{0, 0, width, kFormHeight});
    form->setBackgroundColor(gfx::Color::clear());
    form->addTarget(self, &TamvoBaskOrderForm::hideKeybord, kit::ControlEventTouchUpInside);
    mainView_ = form;

    addLabel(*mainView_, {10, 14, 40, 20}, gfx::Font::system(14), after_sale::kText, "标题");
    // From x 50, a width of width − 60 leaves a 10-point margin on the right.
    titleText_ = std::make_shared<kit::TextField>(gfx::Rect{50, 8, width - 60, 32});
    titleText_->setPlaceholder("请输入标题");
    titleText_->setFont(gfx::Font::system(14));
    titleText_->setTextInsets(6, 6);
    baskWhiteBox(*mainView_, titleText_);

    addLabel(*mainView_, {10, 50, 200, 20}, gfx::Font::system(14), after_sale::kText, "晒单内容");
    contentView_ = std::make_shared<kit::TextView>(gfx::Rect{10, 74, width - 20, 118});
    contentView_->setFont(gfx::Font::system(14));
    baskWhiteBox(*mainView_, contentView_);

    // Paging makes the strip stop on whole picture pages.
    baskTable_ = std::make_shared<kit::ScrollView>(gfx::Rect{0, kStripTop, width, order_line::kStripHeight});
    baskTable_->setPagingEnabled(true);
    baskTable_->setShowsHorizontalScrollIndicator(false);
    baskTable_->setShowsVerticalScrollIndicator(false);
    baskTable_->setBackgroundColor(gfx::Color::clear());
    mainView_->addSubview(baskTable_);
    addLabel(*mainView_, {10, kStripTop + order_line::kStripHeight + 4, width - 20, 16},
             gfx::Font::system(12), after_sale::kText, "最多上传3张图片");
    formScroll_->addSubview(mainView_);
    view()->addSubview(formScroll_);
}

std::shared_ptr<kit::Button> TamvoBaskOrderForm::makePictureButton(int tag, const std::string& title) {
    auto button = std::make_shared<kit::Button>();
    button->setTag(tag);
    button->setTitle(title);
    button->setTitleColor(after_sale::kText);
    button->setBackgroundColor(gfx::Color::white());
    button->setBorderWidth(1);
    button->setBorderColor(after_sale::kLine);
    button->setCornerRadius(5);
    auto self = std::static_pointer_cast<TamvoBaskOrderForm>(shared_from_this());
    button->addTarget(self, &TamvoBaskOrderForm::picSelect, kit::ControlEventTouchUpInside);
    return button;
}

// Rebuilds the whole strip. The subviews are copied first, because removing views changes the list
// being walked. Picture i is inset by kSquareBorder inside stripSquare(i), and its delete button
// carries tag i. Since the strip is rebuilt after every add and delete, tags always match
// positions in pictures_.
void TamvoBaskOrderForm::updateTableView() {
    for (const auto& page : std::vector<std::shared_ptr<kit::View>>(baskTable_->subviews()))
        page->removeFromSuperview();
    auto self = std::static_pointer_cast<TamvoBaskOrderForm>(shared_from_this());
    const auto& images = pictures_.images();
    for (std::size_t i = 0; i < images.size(); ++i) {
        auto square = order_line::stripSquare(i);
        const double border = order_line::kSquareBorder;
        auto picture = std::make_shared<kit::ImageView>(
            gfx::Rect{square.origin.x + border, square.origin.y + border, square.size.width - 2 * border,
                      square.size.height - 2 * border});
        picture->setContentMode(kit::ContentMode::AspectFill);
        picture->setClipsToBounds(true);
        picture->setImage(images[i]);
        baskTable_->addSubview(picture);
        auto remove = std::make_shared<kit::Button>(order_line::stripDeleteButton(i));
        remove->setImage(gfx::Image::named(kDeleteImage));
        remove->setTag(int(i));
        remove->addTarget(self, &TamvoBaskOrderForm::deletePicHandler, kit::ControlEventTouchUpInside);
        baskTable_->addSubview(remove);
    }
    // The content is one strip page per picture; with none it is 0 wide.
    baskTable_->setContentSize({order_line::kStripPage * double(images.size()), order_line::kStripHeight});
}

// A full set is refused before the tag is read, and tags other than the two buttons' do nothing.
// The keyboard is closed before the picker opens.
void TamvoBaskOrderForm::picSelect(kit::Control& sender) {
    if (pictures_.isFull()) {
        after_sale::alert(order_line::kTooManyPicturesMessage);
        return;
    }
    if (sender.tag() != kCameraTag && sender.tag() != kLibraryTag) return;
    const auto source = sender.tag() == kCameraTag ? TamvoImagePicker::Source::camera
                                                   : TamvoImagePicker::Source::photoLibrary;
    view()->endEditing(true);
    auto self = std::static_pointer_cast<TamvoBaskOrderForm>(shared_from_this());
    TamvoImagePicker::show(self, source, weak_calls::call(self, &TamvoBaskOrderForm::picked), sender);
}

// The picker closes in every case, also when nothing usable was chosen.
void TamvoBaskOrderForm::picked(TamvoImagePicker& picker, const std::optional<TamvoPickedImage>& chosen) {
    picker.close(true);
    if (!chosen || !chosen->image) return;
    if (pictures_.isFull()) {
        // Only the tablet can reach here with three: its picker stays open beside the form.
        if (checksArrivingPicture()) after_sale::alert(order_line::kTooManyPicturesMessage);
        return;
    }
    // The twin decides whether the strip shows the picture as taken or as the JPEG to be sent. A
    // false from add means the picture could not be used, and nothing is redrawn.
    if (!pictures_.add(chosen->image, showsTakenPicture())) {
        after_sale::alert("图片无法读取，请换一张");
        return;
    }
    updateTableView();
}

void TamvoBaskOrderForm::deletePicHandler(kit::Control& sender) {
    // The strip is redrawn only when pictures_.remove reports a removal.
    if (pictures_.remove(std::size_t(sender.tag()))) updateTableView();
}

void TamvoBaskOrderForm::hideKeybord() {
    view()->endEditing(true);
}

void TamvoBaskOrderForm::navBackClick() {
    after_sale::close(*this);
}

// baskRequest returns either a Refusal to show or the parameters to send; after a refusal nothing
// is sent and the inputs stay.
void TamvoBaskOrderForm::navOkClick() {
    // The spinner lets touches through: a second 发表 must not post the show-order twice.
    if (sending_.isWaiting()) return;
    auto checked = order_line::baskRequest(goodsDic_, orderId_, titleText_->text(), contentView_->text(),
                                           pictures_.size());
    if (const auto* refusal = std::get_if<order_line::Refusal>(&checked)) {
        after_sale::alert(refusal->message);
        return;
    }
    view()->endEditing(true);
    sending_.begin(*view());
    auto self = std::static_pointer_cast<TamvoBaskOrderForm>(shared_from_this());
    // The delegate, order id and goods id are copied into the callback when the post is sent. The
    // screen is held only weakly, so a composer already closed is not closed again, but the list
    // is still told.
    std::weak_ptr<TamvoBaskOrderForm> weak = self;
    // The list hears of an accepted post even when the member left the
    // composer meanwhile (also when one that got no answer is found later).
    TamvoShopCartManager::shopCartManager()->baskOrder(
        std::get<net::Params>(checked), pictures_.jpegs(),
        sending_.whenDone([weak, delegate = delegate_, orderId = orderId_,
                           goodsId = base::json::stringValue(goodsDic_, "goodsid")](const net::Request*) {
            if (auto screen = weak.lock()) screen->posted();
            if (auto list = delegate.lock()) list->updataBaskInfo(orderId, goodsId);
        }),
        // Told already (the manager's refusal, or the wait); title, text and pictures stay.
        sending_.whenFailed(TamvoTapWait::send(kSendDeed), [](const net::Request*, const net::Error*) {}));
}

// Closes the same way as 取消.
void TamvoBaskOrderForm::posted() {
    after_sale::close(*this);
}
