/*
 * Builds the filter panel, a bar holding clear and done buttons over a table with one single-row
 * section per choice row, and fills it from a FilterChoices object created with the panel.
 * Parameters for the panel's category come from TamvoProductManager, and a reply counts only while
 * that category is still the panel's. A tapped row pushes a value list that writes into the same
 * choices, and the changed callback set in viewDidLoad reloads the rows. Done first hands the tap
 * to the owning list, then posts the chosen indexes and the request parameters. The phone and
 * tablet subclasses differ in value list class, separator colour and when parameters are asked.
 */
#include "catalogue/TamvoProductParaFliter.h"

#include <any>

#include <nlohmann/json.hpp>

#include "base/NotificationCenter.h"
#include "catalogue/FilterChoices.h"
#include "catalogue/TamvoParaDetailFliter.h"
#include "catalogue/TamvoProductFliterVC.h"
#include "gfx/Font.h"
#include "gfx/Image.h"
#include "kit/ImageView.h"
#include "kit/Label.h"
#include "kit/NavigationController.h"
#include "services/TamvoProductManager.h"
#include "ui/WeakCalls.h"

namespace {

constexpr const char* kParaFliterCellIdentifier = "cellidentifier";
constexpr const char* kParaFliterBar = "VYRK_iPhone_Topbar_single.png";
constexpr const char* kParaFliterButton = "VYRK_iPhone_Secpage_s_obtn_n.png";
constexpr const char* kParaFliterButtonPressed = "VYRK_iPhone_Secpage_s_obtn_p.png";
constexpr int kParaFliterValueTag = 12;

// Used for both the clear and the done button, so they share the normal and pressed backgrounds
// and the white bold 14-point title.
std::shared_ptr<kit::Button> paraFliterBarButton(const gfx::Rect& frame, const char* title) {
    auto button = std::make_shared<kit::Button>(frame);
    button->setBackgroundImage(gfx::Image::named(kParaFliterButton));
    button->setBackgroundImage(gfx::Image::named(kParaFliterButtonPressed), kit::ControlStateHighlighted);
    button->setTitle(std::string(title));
    button->setTitleColor(gfx::Color::white());
    button->titleLabel().setFont(gfx::Font::boldSystem(14));
    return button;
}

// Registered as the cell factory in loadView. Each cell carries its own value label, which
// cellForRowAtIndexPath finds again through kParaFliterValueTag.
std::shared_ptr<kit::TableViewCell> makeParaFliterCell() {
    auto cell = std::make_shared<kit::TableViewCell>(kit::TableViewCellStyle::Subtitle);
    cell->setAccessoryType(kit::TableViewCellAccessoryType::DisclosureIndicator);
    cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    cell->setBackgroundColor(gfx::Color::clear());
    cell->textLabel().setTextColor(gfx::Color::darkGrey());
    // Right-aligned a little short of the arrow, within the row above its separator line.
    auto value = std::make_shared<kit::Label>(gfx::Rect{0, 0, 222, TamvoProductParaFliter::kRowHeight - 1});
    value->setBackgroundColor(gfx::Color::clear());
    value->setFont(gfx::Font::system(13));
    value->setTextAlignment(gfx::TextAlignment::right);
    value->setTextColor(gfx::Color::orange());
    // The tag and the lookup in cellForRowAtIndexPath must match: if the lookup finds no label,
    // the dynamic_cast yields null and the row shows its title with no value.
    value->setTag(kParaFliterValueTag);
    cell->contentView()->addSubview(value);
    return cell;
}

}  // namespace

// The choices exist from construction, before any view, so the brand handler, the accessor and the
// value lists always have an object to work on.
TamvoProductParaFliter::TamvoProductParaFliter() : choices_(std::make_shared<FilterChoices>()) {}

TamvoProductParaFliter::~TamvoProductParaFliter() {
    base::NotificationCenter::defaultCenter().removeObserver(this);
}

void TamvoProductParaFliter::loadView() {
    kit::ViewController::loadView();
    auto& root = *view();
    root.setBackgroundColor(gfx::Color::grey(0.96));
    const gfx::Rect bounds = root.bounds();
    auto bar = std::make_shared<kit::ImageView>(gfx::Rect{0, 0, bounds.size.width, kBarHeight});
    bar->setImage(gfx::Image::named(kParaFliterBar));
    bar->setAutoresizingMask(kit::FlexibleWidth);
    bar->setUserInteractionEnabled(true);
    auto title = std::make_shared<kit::Label>(bar->bounds());
    title->setText(kTitle);
    title->setTextAlignment(gfx::TextAlignment::center);
    title->setFont(gfx::Font::boldSystem(18));
    title->setAutoresizingMask(kit::FlexibleWidth);
    bar->addSubview(title);
    clearButton_ = paraFliterBarButton(gfx::Rect{8, 7, 54, 30}, kClearTitle);
    // The button sits 8 points from the right edge, mirroring the clear button's left margin; with
    // the 260-point panel it lands at x 198. The flexible left margin keeps that distance when the
    // width changes.
    doneButton_ = paraFliterBarButton(gfx::Rect{bounds.size.width - 62, 7, 54, 30}, kDoneTitle);
    doneButton_->setAutoresizingMask(kit::FlexibleLeftMargin);
    bar->addSubview(clearButton_);
    bar->addSubview(doneButton_);
    paraFliterTableView_ = std::make_shared<kit::TableView>(
        gfx::Rect{0, kBarHeight, bounds.size.width, bounds.size.height - kBarHeight},
        kit::TableViewStyle::Plain);
    paraFliterTableView_->setAutoresizingMask(kit::FlexibleWidth | kit::FlexibleHeight);
    paraFliterTableView_->registerCellFactory(kParaFliterCellIdentifier, makeParaFliterCell);
    root.addSubview(paraFliterTableView_);
    // The bar is added after the table so it lies above it, while the table itself starts
    // kBarHeight lower.
    root.addSubview(bar);
}

// The wiring below needs shared_from_this, so it cannot run in the constructor, and the panel must
// already be owned by a shared_ptr when its view loads.
void TamvoProductParaFliter::viewDidLoad() {
    kit::ViewController::viewDidLoad();
    auto self = std::static_pointer_cast<TamvoProductParaFliter>(shared_from_this());
    paraFliterTableView_->setDataSource(std::static_pointer_cast<kit::TableViewDataSource>(self));
    paraFliterTableView_->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    clearButton_->addTarget(self, &TamvoProductParaFliter::clearAllFliter, kit::ControlEventTouchUpInside);
    doneButton_->addTarget(self, &TamvoProductParaFliter::finishParaFlite, kit::ControlEventTouchUpInside);
    initView();
    initNotifi();
    // A value list changes a choice while it covers the panel: the rows show it on return.
    std::weak_ptr<kit::TableView> rows = paraFliterTableView_;
    // The callback holds the table weakly, so the choices object never keeps the table alive.
    choices_->setChanged([rows] {
        if (auto table = rows.lock()) table->reloadData();
    });
}

void TamvoProductParaFliter::initView() {
    paraFliterTableView_->setBackgroundColor(gfx::Color::clear());
    paraFliterTableView_->setSeparatorColor(separatorColor());
    paraFliterTableView_->setTableFooterView(std::make_shared<kit::View>());
    // The phone panel asks for its category's parameters here; the tablet panel waits for a
    // "categorySelect" notification instead.
    if (loadsOnViewLoad()) getProductFlitePara();
}

void TamvoProductParaFliter::initNotifi() {
    auto self = std::static_pointer_cast<TamvoProductParaFliter>(shared_from_this());
    // Subclasses extend this: the tablet panel also listens for category selections.
    weak_calls::observe(self, bTBDelegate::kBrandNotification, &TamvoProductParaFliter::brandDidSelect);
}

void TamvoProductParaFliter::viewWillAppear(bool animated) {
    kit::ViewController::viewWillAppear(animated);
    // This reload runs on every appearance, so coming back from a value list shows the values
    // chosen there.
    paraFliterTableView_->reloadData();
    showWaitIfAsking();
}

void TamvoProductParaFliter::showWaitIfAsking() {
    // Over the panel alone while its rows are asked, once it shows: a panel
    // out of sight (the tablet's, the phone's under the tabs) asks unseen.
    if (!askingFor_ || !isViewLoaded() || !view()->window()) return;
    // Walks up the superview chain: any hidden ancestor means the panel cannot be seen, so no
    // spinner starts. The phone list unhides the panel before calling this.
    for (const kit::View* shown = view().get(); shown; shown = shown->superview())
        if (shown->isHidden()) return;
    hud_.startOver(*view());
}

void TamvoProductParaFliter::viewDidAppear(bool animated) {
    kit::ViewController::viewDidAppear(animated);
    // The panel draws its own bar, so the navigation bar is hidden again on every appearance.
    if (auto* navigation = navigationController()) navigation->setNavigationBarHidden(true);
}

// With no category nothing is asked, and any pending askingFor_ stays as it was.
void TamvoProductParaFliter::getProductFlitePara() {
    if (category_id_.empty()) return;
    auto self = std::static_pointer_cast<TamvoProductParaFliter>(shared_from_this());
    std::weak_ptr<TamvoProductParaFliter> weak = self;
    // The id is copied so the reply is checked against the category that was asked for, not the
    // one current when the reply arrives. The weak pointer lets a panel freed in the meantime drop
    // the reply.
    const std::string categoryId = category_id_;
    askingFor_ = categoryId;
    showWaitIfAsking();
    // The manager shows a failure itself; Finish brings the stored parameters then.
    TamvoProductManager::shareManager()->getProductFliterParaWithID(
        categoryId,
        [weak, categoryId](const nlohmann::json& reply) {
            if (auto panel = weak.lock()) panel->parametersArrived(categoryId, reply);
        },
        [](const net::Request*, const net::Error*) {});
}

// Suppose the panel asked for category A, then for B: A's reply finds category_id_ equal to B and
// is ignored. askingFor_ stays B and the spinner keeps running until B's reply comes.
void TamvoProductParaFliter::parametersArrived(const std::string& categoryId, const base::json::Json& reply) {
    // A reply for a category no longer shown would put its rows under another's goods.
    if (categoryId != category_id_) return;
    askingFor_.reset();
    hud_.stop();
    choices_->setParameters(reply);
    paraFliterTableView_->reloadData();
}

void TamvoProductParaFliter::brandDidSelect(const base::Notification& notification) {
    auto found = notification.userInfo.find("brandNum");
    if (found == notification.userInfo.end()) return;
    // Only an int stored under "brandNum" is taken; a value of any other type is ignored.
    if (const auto* index = std::any_cast<int>(&found->second)) choices_->setBrandIdxNum(*index);
}

void TamvoProductParaFliter::clearAllFliter(kit::Control&) {
    choices_->clear();
    paraFliterTableView_->reloadData();
}

// The list toggles the panel before anything is posted, so the panel is closing when the lists
// react.
void TamvoProductParaFliter::finishParaFlite(kit::Control& sender) {
    if (auto list = topViewController_.lock()) list->paraFliterBtnTapped(sender);
    auto& centre = base::NotificationCenter::defaultCenter();
    base::UserInfo chosen;
    // Each key is the row number as text: a choice in row 2 is posted under "2".
    for (const auto& [row, index] : choices_->selectedIndexDict()) chosen[std::to_string(row)] = index;
    centre.post(kSearchParamNotification, {}, chosen);
    const auto filter = choices_->params(category_id_);
    base::UserInfo params;
    // Every JSON value is turned into text, so listeners receive strings whatever the type in the
    // parameters.
    for (const auto& entry : filter.items()) params[entry.key()] = base::json::toString(entry.value());
    // The sender is stored as exactly const TamvoProductParaFliter*, the type the phone list
    // any_casts to when it checks that the filter comes from its own panel. A derived pointer type
    // would make that cast fail.
    centre.post(kFilterNotification, std::any(static_cast<const TamvoProductParaFliter*>(this)), params);
}

// Each choice row is its own section holding one row, so indexPath.section is the choice index
// everywhere in this file.
int TamvoProductParaFliter::numberOfSectionsInTableView(kit::TableView&) {
    return choices_->rowCount();
}

int TamvoProductParaFliter::numberOfRowsInSection(kit::TableView&, int) {
    return 1;
}

std::shared_ptr<kit::TableViewCell> TamvoProductParaFliter::cellForRowAtIndexPath(
    kit::TableView& tableView, const kit::IndexPath& indexPath) {
    auto cell = tableView.dequeueReusableCellWithIdentifier(kParaFliterCellIdentifier);
    cell->textLabel().setText(choices_->rowTitle(indexPath.section));
    if (auto* value = dynamic_cast<kit::Label*>(cell->contentView()->viewWithTag(kParaFliterValueTag)))
        value->setText(choices_->chosenText(indexPath.section));
    return cell;
}

double TamvoProductParaFliter::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return kRowHeight;
}

void TamvoProductParaFliter::didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath) {
    const int row = indexPath.section;
    // A section outside the choices, for example one left over from before a reply changed the row
    // count, opens nothing.
    if (row < 0 || row >= choices_->rowCount()) return;
    auto valueList = makeValueList();
    valueList->setTitle(choices_->rowTitle(row));
    valueList->setItemArray(choices_->valuesOf(row));
    valueList->setAIndex(row);
    // Row 0 is the brand: its list gets only the single brand index. Every other row gets the
    // whole shared choices object and writes its selection there directly.
    if (row == 0) {
        valueList->setIsBrand(true);
        valueList->setBrandIdxNum(choices_->brandIdxNum());
    } else {
        valueList->setIsBrand(false);
        valueList->setSelectIndexDict(choices_);
    }
    // A panel outside a navigation controller pushes nothing; both lists wrap their panel in one.
    if (auto* navigation = navigationController()) navigation->pushViewController(valueList, true);
}

std::shared_ptr<TamvoParaDetailFliter> TamvoProductParaFliter_iPhone::makeValueList() const {
    return std::make_shared<TamvoParaDetailFliter_iPhone>();
}

void TamvoProductParaFliter_iPad::initNotifi() {
    TamvoProductParaFliter::initNotifi();
    auto self = std::static_pointer_cast<TamvoProductParaFliter_iPad>(shared_from_this());
    weak_calls::observe(self, kCategoryNotification, &TamvoProductParaFliter_iPad::getProductFlitePara);
}

// Only a std::string object is taken as a category id; anything else is ignored.
void TamvoProductParaFliter_iPad::getProductFlitePara(const base::Notification& notification) {
    const auto* id = std::any_cast<std::string>(&notification.object);
    if (!id) return;
    setCategory_id(*id);
    // The qualified call is needed because this one-argument overload hides the base version
    // without arguments.
    TamvoProductParaFliter::getProductFlitePara();
}

std::shared_ptr<TamvoParaDetailFliter> TamvoProductParaFliter_iPad::makeValueList() const {
    return std::make_shared<TamvoParaDetailFliter_iPad>();
}
