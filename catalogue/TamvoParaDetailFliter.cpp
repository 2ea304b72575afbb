/*
 * Implements the value picker that is pushed over a filter panel. In loadView,
 * TamvoParaDetailFliter builds a top bar with a back button and a plain table. viewDidLoad then
 * calls initView, which chooses one of two table delegates by isBrand_ and copies the items, panel
 * choices and attribute index into it, so every setter must run before the view loads. Both
 * delegates show one value per section with a single row, share paraDetailValueCell for the look,
 * and pop the controller after a tap. The attribute delegate toggles the value in the shared
 * FilterChoices, while the brand delegate posts its section index as brandNum.
 */
#include "catalogue/TamvoParaDetailFliter.h"

#include <any>
#include <string>

#include <nlohmann/json.hpp>

#include "base/NotificationCenter.h"
#include "catalogue/FilterChoices.h"
#include "gfx/Font.h"
#include "gfx/Image.h"
#include "kit/ImageView.h"
#include "kit/Label.h"
#include "kit/NavigationController.h"

namespace {

constexpr const char* kParaDetailCellIdentifier = "cellidentifier";
constexpr const char* kParaDetailBar = "VYRK_iPhone_Topbar_single.png";
constexpr const char* kParaDetailBackButton = "VYRK_iPhone_Secpage_L_wbtn_n.png";
constexpr const char* kParaDetailBackButtonPressed = "VYRK_iPhone_Secpage_L_wbtn_p.png";

gfx::Color paraDetailSeparatorGrey() {
    return gfx::Color::grey(0.9);
}

std::string paraDetailValueText(const base::json::Json& value) {
    // Only strings and numbers produce text; objects, arrays, null and booleans show as an empty
    // row.
    return value.is_string() || value.is_number() ? base::json::toString(value) : std::string();
}

}  // namespace

std::shared_ptr<kit::TableViewCell> paraDetailValueCell(kit::TableView& tableView, const std::string& text,
                                                        bool chosen) {
    // Relies on the factory that loadView registers under the same identifier. Cells are reused,
    // so the accessory must be set on every call, or a reused cell would keep an old tick.
    auto cell = tableView.dequeueReusableCellWithIdentifier(kParaDetailCellIdentifier);
    cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    cell->setBackgroundColor(gfx::Color::clear());
    cell->textLabel().setTextColor(gfx::Color::darkGrey());
    cell->textLabel().setText(text);
    cell->setAccessoryType(chosen ? kit::TableViewCellAccessoryType::Checkmark
                                  : kit::TableViewCellAccessoryType::None);
    return cell;
}

int nTBDelegate::numberOfSectionsInTableView(kit::TableView&) {
    return int(itemArray.size());
}

int nTBDelegate::numberOfRowsInSection(kit::TableView&, int) {
    return 1;
}

std::shared_ptr<kit::TableViewCell> nTBDelegate::cellForRowAtIndexPath(kit::TableView& tableView,
                                                                       const kit::IndexPath& indexPath) {
    // The choices are held weakly; once they are gone, no value is ticked. chosenValue(aIndex)
    // gives the chosen section for this attribute, if there is one.
    const auto choices = selectIndexDict.lock();
    const auto chosen = choices ? choices->chosenValue(aIndex) : std::nullopt;
    return paraDetailValueCell(tableView,
                               paraDetailValueText(base::json::element(itemArray, size_t(indexPath.section))),
                               chosen && *chosen == indexPath.section);
}

double nTBDelegate::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return kRowHeight;
}

void nTBDelegate::didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath) {
    // Toggling the same section twice undoes the choice. The controller pops even when the choices
    // no longer exist.
    if (auto choices = selectIndexDict.lock()) choices->toggleValue(aIndex, indexPath.section);
    if (auto master = masterVC.lock()) master->popSelf();
}

int bTBDelegate::numberOfSectionsInTableView(kit::TableView&) {
    return int(itemArray.size());
}

int bTBDelegate::numberOfRowsInSection(kit::TableView&, int) {
    return 1;
}

std::shared_ptr<kit::TableViewCell> bTBDelegate::cellForRowAtIndexPath(kit::TableView& tableView,
                                                                       const kit::IndexPath& indexPath) {
    const auto master = masterVC.lock();
    // The brand tick comes from the controller's brandIdxNum, which the caller sets before
    // pushing.
    const auto chosen = master ? master->brandIdxNum() : std::nullopt;
    return paraDetailValueCell(
        tableView,
        base::json::stringValue(base::json::element(itemArray, size_t(indexPath.section)), "brand_name"),
        chosen && *chosen == indexPath.section);
}

void bTBDelegate::didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath) {
    // Listeners learn of the brand choice only through this notification; brandIdxNum_ on the
    // controller is not updated here.
    base::NotificationCenter::defaultCenter().post(kBrandNotification, {},
                                                   base::UserInfo{{"brandNum", indexPath.section}});
    if (auto master = masterVC.lock()) master->popSelf();
}

void TamvoParaDetailFliter::loadView() {
    kit::ViewController::loadView();
    auto& root = *view();
    root.setBackgroundColor(gfx::Color::white());
    const gfx::Rect bounds = root.bounds();
    auto bar = std::make_shared<kit::ImageView>(gfx::Rect{0, 0, bounds.size.width, kBarHeight});
    bar->setImage(gfx::Image::named(kParaDetailBar));
    bar->setAutoresizingMask(kit::FlexibleWidth);
    // Interaction is enabled on the image bar because the back button is one of its subviews.
    bar->setUserInteractionEnabled(true);
    backButton_ = std::make_shared<kit::Button>(gfx::Rect{5, 7, 50, 30});
    backButton_->setBackgroundImage(gfx::Image::named(kParaDetailBackButton));
    backButton_->setBackgroundImage(gfx::Image::named(kParaDetailBackButtonPressed),
                                    kit::ControlStateHighlighted);
    backButton_->setTitle(std::string(kBackTitle));
    backButton_->setTitleColor(gfx::Color::darkGrey());
    backButton_->titleLabel().setFont(gfx::Font::system(14));
    bar->addSubview(backButton_);
    // The table starts under the 44-point bar and takes the remaining height.
    paraTableView_ = std::make_shared<kit::TableView>(
        gfx::Rect{0, kBarHeight, bounds.size.width, bounds.size.height - kBarHeight},
        kit::TableViewStyle::Plain);
    paraTableView_->setAutoresizingMask(kit::FlexibleWidth | kit::FlexibleHeight);
    paraTableView_->registerCellFactory(kParaDetailCellIdentifier,
                                        [] { return std::make_shared<kit::TableViewCell>(); });
    root.addSubview(paraTableView_);
    // The bar is added after the table so it is drawn above it.
    root.addSubview(bar);
}

void TamvoParaDetailFliter::viewDidLoad() {
    kit::ViewController::viewDidLoad();
    auto self = std::static_pointer_cast<TamvoParaDetailFliter>(shared_from_this());
    backButton_->addTarget(self, &TamvoParaDetailFliter::backBtnTapped, kit::ControlEventTouchUpInside);
    // initView needs paraTableView_, which loadView created, and the values that were set before
    // the view loaded.
    initView();
}

void TamvoParaDetailFliter::initView() {
    auto self = std::static_pointer_cast<TamvoParaDetailFliter>(shared_from_this());
    paraTableView_->setBackgroundColor(gfx::Color::clear());
    paraTableView_->setSeparatorColor(paraDetailSeparatorGrey());
    if (isBrand_) {
        bTBDele_ = std::make_shared<bTBDelegate>();
        // The items are copied here, so a later setItemArray does not reach the delegate.
        bTBDele_->itemArray = itemArray_;
        bTBDele_->masterVC = self;
        paraTableView_->setDataSource(bTBDele_);
        paraTableView_->setDelegate(bTBDele_);
    } else {
        nTBdele_ = std::make_shared<nTBDelegate>();
        nTBdele_->itemArray = itemArray_;
        nTBdele_->masterVC = self;
        nTBdele_->selectIndexDict = selectIndexDict_;
        nTBdele_->aIndex = aIndex_;
        paraTableView_->setDataSource(nTBdele_);
        paraTableView_->setDelegate(nTBdele_);
    }
    // Reloaded once the data source is in place, because the table could not draw these rows
    // before.
    paraTableView_->reloadData();
}

void TamvoParaDetailFliter::backBtnTapped(kit::Control&) {
    popSelf();
}

void TamvoParaDetailFliter::popSelf() {
    // Without a navigation controller, nothing happens.
    if (auto* navigation = navigationController()) navigation->popViewControllerAnimated(true);
}
