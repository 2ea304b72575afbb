/*
 * Runs the settings screen as a plain table whose shape, titles, switch keys and background pieces
 * come from TamvoSettingsModel. The table is worked out afresh on every call from the current
 * login state. systemTable_ must exist (via makeTable) before viewDidLoad, because viewDidLoad
 * loads the switches and makes this controller the table's data source and delegate. The switch
 * rows write straight to the model. Tapping the other rows clears the cache, opens the password
 * screen or, in section 1, logs out.
 */
#include "member/TamvoSystemViewController.h"

#include <optional>
#include <vector>

#include "base/NotificationCenter.h"
#include "gfx/Font.h"
#include "gfx/Image.h"
#include "kit/ImageView.h"
#include "kit/Switch.h"
#include "member/MemberRowArrow.h"
#include "services/TamvoCaches.h"
#include "services/TamvoLoginManager.h"
#include "ui/WeakCalls.h"

namespace {

bool settingsLoggedIn() {
    return TamvoLoginManager::shareManager()->isLogin();
}

void settingsAlert(const std::string& message) {
    // The alert has one button and no delegate, so dismissing it triggers nothing.
    auto alert = std::make_shared<kit::AlertView>(
        std::string("提示"), message, std::weak_ptr<kit::AlertViewDelegate>(), std::string("确定"));
    alert->show();
}

kit::Switch* settingsSwitchIn(const kit::TableViewCell& cell) {
    // Looks only at the content view's direct subviews and returns the first switch among them, or
    // null; a switch nested deeper is not found.
    for (const auto& view : cell.contentView()->subviews())
        if (auto* control = dynamic_cast<kit::Switch*>(view.get())) return control;
    return nullptr;
}

}  // namespace

void TamvoSystemViewController::makeTable(const gfx::Rect& frame) {
    systemTable_ = std::make_shared<kit::TableView>(frame, kit::TableViewStyle::Plain);
    systemTable_->setBackgroundColor(gfx::Color::clear());
    systemTable_->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
    view()->addSubview(systemTable_);
}

void TamvoSystemViewController::viewDidLoad() {
    kit::ViewController::viewDidLoad();
    // The switch states are read once, here. Later changes go through setFlag, which also updates
    // the model, so cells filled afterwards still show the stored value.
    settings_.load();
    auto self = std::static_pointer_cast<TamvoSystemViewController>(shared_from_this());
    systemTable_->setDataSource(std::static_pointer_cast<kit::TableViewDataSource>(self));
    systemTable_->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
}

kit::Switch* TamvoSystemViewController::switchOfRow(int tag) const {
    auto cell = systemTable_->cellForRowAtIndexPath({0, tag});
    return cell ? settingsSwitchIn(*cell) : nullptr;
}

int TamvoSystemViewController::numberOfSectionsInTableView(kit::TableView&) {
    return TamvoSettingsModel::sections(settingsLoggedIn());
}

int TamvoSystemViewController::numberOfRowsInSection(kit::TableView&, int section) {
    const int rows = TamvoSettingsModel::rows(section, settingsLoggedIn());
    // Keeps section 0's row count for piece(), which needs it to pick the bottom piece. This
    // relies on the table asking for row counts before it asks for cells.
    if (section == 0) totalIndex_ = rows;
    return rows;
}

std::shared_ptr<kit::View> TamvoSystemViewController::viewForHeaderInSection(kit::TableView&, int) {
    auto header = std::make_shared<kit::View>();
    header->setBackgroundColor(gfx::Color::clear());
    return header;
}

std::shared_ptr<kit::TableViewCell> TamvoSystemViewController::cellForRowAtIndexPath(
    kit::TableView& tableView, const kit::IndexPath& indexPath) {
    // Every kind of cell shares one reuse identifier, so each branch below resets every field it
    // uses.
    auto cell = tableView.dequeueReusableCellWithIdentifier(kReuse);
    if (!cell) cell = std::make_shared<kit::TableViewCell>(kit::TableViewCellStyle::Default, kReuse);
    cell->setBackgroundColor(gfx::Color::clear());
    auto& text = cell->textLabel();
    text.setFont(gfx::Font::boldSystem(16));
    text.setBackgroundColor(gfx::Color::clear());
    // A switch an earlier filling put in goes first: each of rows 0 to 2 carries exactly one.
    while (auto* old = settingsSwitchIn(*cell)) old->removeFromSuperview();
    const int row = indexPath.row;
    // Section 1 holds only the logout row, drawn centred in white over its own normal and pressed
    // pictures.
    if (indexPath.section == 1) {
        text.setText(TamvoSettingsModel::kLogoutTitle);
        text.setTextColor(gfx::Color::white());
        text.setTextAlignment(gfx::TextAlignment::center);
        cell->setAccessoryType(kit::TableViewCellAccessoryType::None);
        cell->setAccessoryView(nullptr);
        cell->setSelectionStyle(kit::TableViewCellSelectionStyle::Blue);
        cell->setBackgroundView(
            std::make_shared<kit::ImageView>(gfx::Image::named(logoutPictureStem() + "_n.png")));
        cell->setSelectedBackgroundView(
            std::make_shared<kit::ImageView>(gfx::Image::named(logoutPictureStem() + "_p.png")));
        return cell;
    }
    // The row indexes titles directly. Section 0 never has more than five rows, which is the
    // array's size.
    text.setText(TamvoSettingsModel::titles()[size_t(row)]);
    text.setTextColor(*gfx::Color::fromHex("#5F5F5F"));
    text.setTextAlignment(gfx::TextAlignment::left);
    // For example, logged in (5 rows), row 2 gives stem + "mid_bar" and row 4 gives stem +
    // "bottom_bar". Logged out, the password row is gone, so row 3 becomes the bottom piece.
    const std::string piece = rowPictureStem() + TamvoSettingsModel::piece(row, totalIndex_);
    cell->setBackgroundView(std::make_shared<kit::ImageView>(gfx::Image::named(piece + ".png")));
    cell->setSelectedBackgroundView(std::make_shared<kit::ImageView>(gfx::Image::named(piece + "_p.png")));
    // Rows 3 and 4 are actions: they are selectable and show the disclosure arrow.
    if (!TamvoSettingsModel::hasSwitch(row)) {
        cell->setSelectionStyle(kit::TableViewCellSelectionStyle::Blue);
        cell->setAccessoryType(kit::TableViewCellAccessoryType::DisclosureIndicator);
        cell->setAccessoryView(member_rows::disclosureArrow());
        return cell;
    }
    cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    cell->setAccessoryType(kit::TableViewCellAccessoryType::None);
    cell->setAccessoryView(nullptr);
    auto control = std::make_shared<kit::Switch>(gfx::Point{switchX() + 12, 7});
    control->setOn(settings_.flag(row));
    // The tag carries the row, so messageRemindChange knows which flag to store.
    control->setTag(row);
    control->addTarget(std::static_pointer_cast<TamvoSystemViewController>(shared_from_this()),
                       &TamvoSystemViewController::messageRemindChange, kit::ControlEventValueChanged);
    cell->contentView()->addSubview(control);
    return cell;
}

void TamvoSystemViewController::messageRemindChange(kit::Control& sender) {
    auto* control = dynamic_cast<kit::Switch*>(&sender);
    // Each flip is saved at once, and a sender that is not a switch is ignored.
    if (control) settings_.setFlag(control->tag(), control->isOn());
}

void TamvoSystemViewController::didSelectRowAtIndexPath(kit::TableView& tableView,
                                                        const kit::IndexPath& indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (indexPath.section == 1) return logout();
    if (indexPath.row == TamvoSettingsModel::clearCacheRow) return clearCache();
    if (indexPath.row == TamvoSettingsModel::passwordRow && settingsLoggedIn()) openPassword();
}

void TamvoSystemViewController::clearCache() {
    // Reports the result either way: the model's text when the cache was cleared, and this
    // screen's own text when it was not.
    settingsAlert(TamvoCaches::clearAll() ? TamvoSettingsModel::kCacheClearedText : kCacheNotClearedText);
}

// ---- Logout -------------------------------------------------------------------------

void TamvoSystemViewController::logout() {
    if (!settingsLoggedIn()) return;
    // The login ends here at once; the server is told in the background and
    // nobody waits for its answer, so no spinner holds the screen.
    auto self = std::static_pointer_cast<TamvoSystemViewController>(shared_from_this());
    TamvoLoginManager::shareManager()->logout([weak = std::weak_ptr(self)](bool endedHere) {
        // If the login did not end here, nothing is posted and the screen stays as it is.
        if (!endedHere) return;
        auto& center = base::NotificationCenter::defaultCenter();
        // The order count is reset to 0 and userLogout is posted before the screen reacts. Both
        // are posted even if the screen no longer exists.
        center.post("orderNumChange", 0);
        center.post("userLogout");
        if (auto screen = weak.lock()) screen->loggedOut();
    });
}
