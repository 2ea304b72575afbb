#pragma once
// Keyword search over a search bar: while the person types, the results
// table lists the history entries that contain the text (case and accents
// ignored); the search button or a listed entry searches. How a search
// starts is the idiom's: the phone opens or reuses a goods list, the tablet
// tells the root and its goods list. The words of a search stay in the bar
// only while its goods show beside it (the tablet): leaving them empties
// the bar, and so does a logout ("userLogout", "userlogout").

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

    ~TamvoSearchDisplayDelegate() override;

    std::shared_ptr<kit::ViewController> currentVC() const { return currentVC_.lock(); }
    void setCurrentVC(const std::shared_ptr<kit::ViewController>& screen) { currentVC_ = screen; }
    // The search display this delegate serves, ended after a search; its bar
    // is emptied from now on at a logout and as its results are left.
    void setSearchDisplayController(const std::shared_ptr<kit::SearchDisplayController>& controller);
    // The goods the last search found no longer show: its words leave the
    // bar, unless a new search is being typed there.
    void resultsLeft();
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

  protected:
    // Whether the goods found show beside the bar, so that its words stay over them.
    virtual bool keepsWordsOverResults() const = 0;
    // What else, posted, means the goods found are no longer shown.
    virtual std::vector<const char*> resultsLeavingNotifications() const { return {}; }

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

  protected:
    // The goods come on a screen of their own, pushed over the bar under their own words.
    bool keepsWordsOverResults() const override { return false; }
};

// Tablet: "ProductSearchAction" with the keyword under "name"; the root
// selects the products tab and the goods list searches.
class TamvoSearchDisplayDelegate_iPad : public TamvoSearchDisplayDelegate {
  public:
    static constexpr const char* kSearchActionNotification = "ProductSearchAction";
    void searchDisplayControllerWillBeginSearch(kit::SearchDisplayController& controller) override;
    void searchDisplayControllerWillEndSearch(kit::SearchDisplayController& controller) override;
    void startSearchProductWithName(const std::string& keyword) override;

  protected:
    bool keepsWordsOverResults() const override { return true; }
    // Another category chosen, the filter applied, or the recharge screen
    // laid over the list replaces the goods found.
    std::vector<const char*> resultsLeavingNotifications() const override {
        return {"categorySelect", "ProductFliterAction", "rechargeCoversGoods"};
    }
};
