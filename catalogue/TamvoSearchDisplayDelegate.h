#pragma once
// Keyword search over a search bar: while the person types, the results
// table lists the history entries that contain the text (case and accents
// ignored); the search button or a listed entry searches. How a search
// starts is the idiom's: the phone opens or reuses a goods list, the tablet
// tells the root and its goods list.

#include <memory>
#include <string>
#include <vector>

#include "kit/SearchBar.h"
#include "kit/SearchDisplayController.h"
#include "kit/TableView.h"

namespace kit {
class ViewController;
}

class TamvoSearchDisplayDelegate : public kit::SearchDisplayDelegate,
                                   public kit::SearchBarDelegate,
                                   public kit::TableViewDataSource,
                                   public kit::TableViewDelegate {
  public:
    static constexpr const char* kCellIdentifier = "cellidentifier";

    std::shared_ptr<kit::ViewController> currentVC() const { return currentVC_.lock(); }
    void setCurrentVC(const std::shared_ptr<kit::ViewController>& screen) { currentVC_ = screen; }
    // The search display this delegate serves, ended after a search.
    void setSearchDisplayController(const std::shared_ptr<kit::SearchDisplayController>& controller) {
        searchDisplayController_ = controller;
    }
    const std::vector<std::string>& searchListArray() const { return searchListArray_; }

    // The history entries containing `text`, in the history's order.
    static std::vector<std::string> historyMatching(const std::vector<std::string>& history,
                                                    const std::string& text);

    bool shouldReloadTableForSearchString(kit::SearchDisplayController& controller,
                                          const std::string& searchString) override;
    void searchBarSearchButtonClicked(kit::SearchBar& searchBar) override;

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    virtual void startSearchProductWithName(const std::string& keyword) = 0;

  private:
    // Ends the search display, leaving `keyword` in the bar.
    void endSearch(const std::string& keyword);

    std::weak_ptr<kit::ViewController> currentVC_;
    std::weak_ptr<kit::SearchDisplayController> searchDisplayController_;
    std::vector<std::string> searchListArray_;
};

// Phone: a goods list on screen takes the keyword; from any other screen a
// keyword list is pushed.
class TamvoSearchDisplayDelegate_iPhone : public TamvoSearchDisplayDelegate {
  public:
    static constexpr const char* kKeywordListTitle = "搜索结果";
    static constexpr double kTopBarReturnDuration = 0.25;
    void startSearchProductWithName(const std::string& keyword) override;
    // Over the home page, its top bar comes back.
    void searchDisplayControllerDidEndSearch(kit::SearchDisplayController& controller) override;
};

// Tablet: "ProductSearchAction" with the keyword under "name"; the root
// selects the products tab and the goods list searches.
class TamvoSearchDisplayDelegate_iPad : public TamvoSearchDisplayDelegate {
  public:
    static constexpr const char* kSearchActionNotification = "ProductSearchAction";
    void searchDisplayControllerWillBeginSearch(kit::SearchDisplayController& controller) override;
    void searchDisplayControllerWillEndSearch(kit::SearchDisplayController& controller) override;
    void startSearchProductWithName(const std::string& keyword) override;
};
