/*
 * Implements keyword search for both idioms. Typing filters the product manager's search history
 * into searchListArray_. The search button or a tapped history row starts the idiom's search and
 * then calls endSearch, which deactivates the display and, on the tablet only, puts the keyword
 * back in the bar. setSearchDisplayController registers observers keyed by this object that empty
 * the bar at logout or when results are left, and the destructor removes them. The phone searches
 * in the goods list on screen or pushes a keyword list; the tablet posts a notification.
 */
#include "catalogue/TamvoSearchDisplayDelegate.h"

#include "base/NotificationCenter.h"
#include "base/Text.h"
#include "catalogue/TamvoHomeVC_iPhone.h"
#include "catalogue/TamvoProductFliterVC.h"
#include "gfx/Font.h"
#include "kit/Label.h"
#include "kit/NavigationController.h"
#include "kit/TableViewCell.h"
#include "services/TamvoProductManager.h"
#include "ui/TamvoScreens.h"

std::vector<std::string> TamvoSearchDisplayDelegate::historyMatching(const std::vector<std::string>& history,
                                                                     const std::string& text) {
    std::vector<std::string> matching;
    // Empty text lists no history at all, rather than all of it.
    if (text.empty()) return matching;
    for (const auto& entry : history)
        if (base::text::containsIgnoringCaseAndDiacritics(entry, text)) matching.push_back(entry);
    return matching;
}

TamvoSearchDisplayDelegate::~TamvoSearchDisplayDelegate() {
    // Removing every observer keyed by this object stops their closures from running after it is
    // gone.
    base::NotificationCenter::defaultCenter().removeObserver(this);
}

namespace {

void emptyBar(const std::shared_ptr<kit::SearchDisplayController>& controller, bool evenWhileTyping) {
    if (!controller || !controller->searchBar()) return;
    // While the display is active, a new search is being typed, so the bar is kept unless
    // evenWhileTyping is true, as it is for logout.
    if (controller->isActive() && !evenWhileTyping) return;
    controller->searchBar()->setText("");
}

}  // namespace

void TamvoSearchDisplayDelegate::setSearchDisplayController(
    const std::shared_ptr<kit::SearchDisplayController>& controller) {
    searchDisplayController_ = controller;
    auto& centre = base::NotificationCenter::defaultCenter();
    // Earlier registrations are dropped first, so setting a controller twice leaves one set of
    // observers.
    centre.removeObserver(this);
    std::weak_ptr<kit::SearchDisplayController> weak = controller;
    // What the last member searched is theirs: it goes with them.
    for (const char* name : {"userLogout", "userlogout"})
        centre.addObserver(this, name, [weak](const base::Notification&) { emptyBar(weak.lock(), true); });
    // The base class adds none here; the tablet adds three names.
    for (const char* name : resultsLeavingNotifications())
        centre.addObserver(this, name, [weak](const base::Notification&) { emptyBar(weak.lock(), false); });
}

void TamvoSearchDisplayDelegate::resultsLeft() {
    emptyBar(searchDisplayController_.lock(), false);
}

bool TamvoSearchDisplayDelegate::shouldReloadTableForSearchString(kit::SearchDisplayController&,
                                                                  const std::string& searchString) {
    // The history is refiltered on each change of text, and returning true reloads the results
    // table.
    searchListArray_ = historyMatching(TamvoProductManager::shareManager()->searchHisArray(), searchString);
    return true;
}

void TamvoSearchDisplayDelegate::searchBarSearchButtonClicked(kit::SearchBar& searchBar) {
    const std::string keyword = searchBar.text();
    // An empty keyword starts no search, but it is still passed to the history and still ends the
    // display.
    TamvoProductManager::shareManager()->addItemToSearchHisArray(keyword);
    if (!keyword.empty()) startSearchProductWithName(keyword);
    endSearch(keyword);
}

int TamvoSearchDisplayDelegate::numberOfRowsInSection(kit::TableView&, int) {
    return int(searchListArray_.size());
}

std::shared_ptr<kit::TableViewCell> TamvoSearchDisplayDelegate::cellForRowAtIndexPath(
    kit::TableView& tableView, const kit::IndexPath& indexPath) {
    auto cell = tableView.dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell) {
        cell = std::make_shared<kit::TableViewCell>(kit::TableViewCellStyle::Default, kCellIdentifier);
        cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
        cell->textLabel().setFont(gfx::Font::system(12));
        cell->textLabel().setTextColor(gfx::Color::darkGrey());
    }
    // A row beyond the list is returned without setting its text.
    if (size_t(indexPath.row) < searchListArray_.size())
        cell->textLabel().setText(searchListArray_[size_t(indexPath.row)]);
    return cell;
}

void TamvoSearchDisplayDelegate::didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath) {
    if (size_t(indexPath.row) >= searchListArray_.size()) return;
    const std::string keyword = searchListArray_[size_t(indexPath.row)];
    startSearchProductWithName(keyword);
    endSearch(keyword);
}

void TamvoSearchDisplayDelegate::endSearch(const std::string& keyword) {
    auto controller = searchDisplayController_.lock();
    if (!controller) return;
    // The display is deactivated with animation before the keyword, if kept, is written back.
    controller->setActive(false, true);
    // Ending a search empties its bar; results shown beside it show under the words that found them.
    if (!keepsWordsOverResults()) return;
    if (auto& bar = controller->searchBar()) bar->setText(keyword);
}

void TamvoSearchDisplayDelegate_iPhone::startSearchProductWithName(const std::string& keyword) {
    auto screen = currentVC();
    if (!screen) return;
    // A goods list already on screen searches in place from page 1; its keyword and page are set
    // before loading starts.
    if (auto* list = dynamic_cast<TamvoProductFliterVC*>(screen.get())) {
        list->setKeyWords(keyword);
        list->setCurrentPage(1);
        list->startLoadDataWithType();
        return;
    }
    // From any other screen, a keyword list is pushed, but only if there is a navigation
    // controller.
    auto* navigation = screen->navigationController();
    if (!navigation) return;
    auto keywordList = createScreen("TamvoProductFliterVC", kKeywordListTitle);
    // If the created screen is not a goods list, it is pushed without a keyword.
    if (auto* list = dynamic_cast<TamvoProductFliterVC*>(keywordList.get())) list->setKeyWords(keyword);
    keywordList->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(keywordList, true);
}

void TamvoSearchDisplayDelegate_iPhone::searchDisplayControllerDidEndSearch(kit::SearchDisplayController&) {
    auto* home = dynamic_cast<TamvoHomeVC_iPhone*>(currentVC().get());
    // Only the home screen is told, so its top bar comes back.
    if (home) home->coverSearchBar();
}

void TamvoSearchDisplayDelegate_iPad::searchDisplayControllerWillBeginSearch(
    kit::SearchDisplayController& controller) {
    // The cancel button is shown while searching and hidden as the search ends, both animated.
    controller.searchBar()->setShowsCancelButton(true, true);
}

void TamvoSearchDisplayDelegate_iPad::searchDisplayControllerWillEndSearch(
    kit::SearchDisplayController& controller) {
    controller.searchBar()->setShowsCancelButton(false, true);
}

void TamvoSearchDisplayDelegate_iPad::startSearchProductWithName(const std::string& keyword) {
    // The keyword is passed under "name" in the notification's info.
    base::NotificationCenter::defaultCenter().post(kSearchActionNotification, {}, {{"name", keyword}});
}
