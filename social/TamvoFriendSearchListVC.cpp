/*
 * Shows the search results in a table under the social top bar. The controller is the table's own
 * data source and delegate, and each row reads one entry of searchFriendArr_ by index. A tapped
 * row's entry goes to a composer screen created from the subclass's class name.
 */
#include "social/TamvoFriendSearchListVC.h"

#include "gfx/Image.h"
#include "kit/Label.h"
#include "kit/NavigationController.h"
#include "social/SocialViews.h"
#include "social/TamvoFriendListCell.h"
#include "ui/TamvoMessageComposer.h"
#include "ui/TamvoScreens.h"

// The phone page tiles the social texture; the tablet override is a flat grey.
gfx::Color TamvoFriendSearchListVC_iPhone::pageColor() const {
    return gfx::Color::patternImage(gfx::Image::named(kSocialPageTexture));
}

void TamvoFriendSearchListVC::viewDidLoad() {
    // The table keeps this shared pointer as its data source and delegate, so the controller must
    // already be owned by a shared_ptr when its view loads.
    auto self = std::static_pointer_cast<TamvoFriendSearchListVC>(shared_from_this());
    auto& root = *view();
    // The bar's bottom edge returned here is where the table starts; it takes the rest of the
    // height, e.g. a top of 64 in a 568-high view leaves 504.
    const double top = addSocialTopBar(*this, kTitle);
    root.setBackgroundColor(pageColor());
    searchFriendTB_ = std::make_shared<kit::TableView>(
        gfx::Rect{0, top, root.bounds().size.width, root.bounds().size.height - top});
    searchFriendTB_->setAutoresizingMask(kit::FlexibleWidth | kit::FlexibleHeight);
    searchFriendTB_->setBackgroundColor(gfx::Color::clear());
    searchFriendTB_->setTableFooterView(std::make_shared<kit::View>());
    searchFriendTB_->setSeparatorColor(gfx::Color::rgb255(0xC8, 0xC8, 0xC8));
    searchFriendTB_->setSeparatorInset(7, 7);
    searchFriendTB_->setDataSource(self);
    searchFriendTB_->setDelegate(self);
    searchFriendTB_->registerCellFactory(TamvoFriendListCell::kReuseIdentifier,
                                         [] { return std::make_shared<TamvoFriendListCell>(); });
    root.addSubview(searchFriendTB_);
}

void TamvoFriendSearchListVC::viewWillAppear(bool) {
    // Each appearance shows the first result again rather than where the list was last scrolled.
    searchFriendTB_->setContentOffset({0, 0});
}

void TamvoFriendSearchListVC::backBtnTapped(kit::Control&) {
    popSocialScreen(*this);
}

int TamvoFriendSearchListVC::numberOfRowsInSection(kit::TableView&, int) {
    return int(searchFriendArr_.size());
}

double TamvoFriendSearchListVC::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return TamvoFriendListCell::kRowHeight;
}

std::shared_ptr<kit::TableViewCell> TamvoFriendSearchListVC::cellForRowAtIndexPath(
    kit::TableView& tableView, const kit::IndexPath& indexPath) {
    auto cell = std::static_pointer_cast<TamvoFriendListCell>(
        tableView.dequeueReusableCellWithIdentifier(TamvoFriendListCell::kReuseIdentifier));
    const auto& entry = searchFriendArr_.at(std::size_t(indexPath.row));
    showSocialAvatar(cell->headIconIV(), base::json::stringValue(entry, "headimg"));
    cell->nickNameLabel().setText(base::json::stringValue(entry, "nickName"));
    cell->signLabel().setText(base::json::stringValue(entry, "signed"));
    return cell;
}

void TamvoFriendSearchListVC::didSelectRowAtIndexPath(kit::TableView& tableView,
                                                      const kit::IndexPath& indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    // The composer class comes from the subclass and the screen is titled 发私信. Only a
    // TamvoMessageComposer is given the tapped entry, and without a navigation controller nothing
    // is pushed.
    auto screen = createScreen(composerClass(), "发私信");
    if (auto* composer = dynamic_cast<TamvoMessageComposer*>(screen.get()))
        composer->setUserItem(searchFriendArr_.at(std::size_t(indexPath.row)));
    if (auto* navigation = navigationController()) navigation->pushViewController(screen, true);
}
