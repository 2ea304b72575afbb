#pragma once
// Runs a search over a screen: while active it dims the screen's content
// below the search bar, and once text is typed it lays a results table over
// that area (filled by the results data source and delegate). Typing asks the
// delegate whether to reload the results; the bar's cancel button or a tap
// on the dimmed area ends the search, which clears the text and puts the
// keyboard away. On the phone the bar shows its cancel button while active.
//
// The screen that owns the search is given as its root view here (the view
// the dimming and the results cover), and holds the controller.

#include <memory>
#include <string>

#include "kit/View.h"

namespace kit {

class SearchBar;
class SearchDisplayController;
class TableView;
class TableViewDataSource;
class TableViewDelegate;

class SearchDisplayDelegate {
  public:
    virtual ~SearchDisplayDelegate() = default;
    virtual void searchDisplayControllerWillBeginSearch(SearchDisplayController& controller) {}
    virtual void searchDisplayControllerDidBeginSearch(SearchDisplayController& controller) {}
    virtual void searchDisplayControllerWillEndSearch(SearchDisplayController& controller) {}
    virtual void searchDisplayControllerDidEndSearch(SearchDisplayController& controller) {}
    // True reloads the results table for the new text.
    virtual bool shouldReloadTableForSearchString(SearchDisplayController& controller,
                                                  const std::string& searchString) {
        return true;
    }
    virtual bool shouldReloadTableForSearchScope(SearchDisplayController& controller, int scope) {
        return true;
    }
};

class SearchDisplayController : public std::enable_shared_from_this<SearchDisplayController> {
  public:
    static std::shared_ptr<SearchDisplayController> make(std::shared_ptr<SearchBar> searchBar,
                                                         std::shared_ptr<View> contentsView);
    ~SearchDisplayController();
    SearchDisplayController(const SearchDisplayController&) = delete;
    SearchDisplayController& operator=(const SearchDisplayController&) = delete;

    const std::shared_ptr<SearchBar>& searchBar() const { return searchBar_; }
    std::shared_ptr<View> searchContentsView() const { return contents_.lock(); }
    // Made on first use.
    TableView& searchResultsTableView();
    void setSearchResultsDataSource(std::weak_ptr<TableViewDataSource> dataSource);
    void setSearchResultsDelegate(std::weak_ptr<TableViewDelegate> delegate);

    std::shared_ptr<SearchDisplayDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<SearchDisplayDelegate> delegate) { delegate_ = std::move(delegate); }

    bool isActive() const { return active_; }
    void setActive(bool active, bool animated);
    // Whether the results table shows (active with text typed).
    bool isShowingResults() const;
    // The dimming over the content while active.
    const std::shared_ptr<View>& dimmingView() const { return dimming_; }

  private:
    friend class SearchBar;
    friend class SearchBarField;
    SearchDisplayController(std::shared_ptr<SearchBar> searchBar, std::shared_ptr<View> contentsView);
    void searchBarBeganEditing();
    void searchTextChanged(const std::string& text);
    gfx::Rect coveredArea(View& contents) const;

    std::shared_ptr<SearchBar> searchBar_;
    std::weak_ptr<View> contents_;
    std::weak_ptr<SearchDisplayDelegate> delegate_;
    std::weak_ptr<TableViewDataSource> resultsDataSource_;
    std::weak_ptr<TableViewDelegate> resultsDelegate_;
    std::shared_ptr<TableView> results_;
    std::shared_ptr<View> dimming_;
    bool active_ = false;
};

}  // namespace kit
