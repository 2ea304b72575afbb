/*
 * Owns a dimming view and a lazily built results table; both are added to a weakly held contents
 * view and sized to the area below the search bar. setActive starts and ends the search between
 * will and did delegate calls, while the bar's editing start and its text changes arrive through
 * searchBarBeganEditing and searchTextChanged. The bar keeps a weak pointer back to the
 * controller, set in make, because that link needs the shared_ptr a plain constructor could not
 * supply. Text changes count only while the search is active, and ending a search takes both
 * covers away, fading them first when animated.
 */
#include "kit/SearchDisplayController.h"

#include "kit/Screen.h"
#include "kit/SearchBar.h"
#include "kit/TableView.h"
#include "kit/TapGestureRecognizer.h"

namespace kit {

namespace {

constexpr double dimFadeDuration = 0.25;

}  // namespace

std::shared_ptr<SearchDisplayController> SearchDisplayController::make(std::shared_ptr<SearchBar> searchBar,
                                                                       std::shared_ptr<View> contentsView) {
    std::shared_ptr<SearchDisplayController> controller(
        new SearchDisplayController(std::move(searchBar), std::move(contentsView)));
    // The bar's link back is weak, so whoever holds the returned pointer decides how long the
    // controller lives.
    if (controller->searchBar_) controller->searchBar_->displayController_ = controller;
    return controller;
}

SearchDisplayController::SearchDisplayController(std::shared_ptr<SearchBar> searchBar,
                                                 std::shared_ptr<View> contentsView)
    : searchBar_(std::move(searchBar)), contents_(contentsView) {}

SearchDisplayController::~SearchDisplayController() {
    // Covers still in the contents view are taken out when the controller goes away.
    if (dimming_) dimming_->removeFromSuperview();
    if (results_) results_->removeFromSuperview();
}

TableView& SearchDisplayController::searchResultsTableView() {
    // Built on first call with whatever data source and delegate were set before; the setters
    // below pass later changes to an existing table.
    if (!results_) {
        results_ = std::make_shared<TableView>();
        results_->setDataSource(resultsDataSource_);
        results_->setDelegate(resultsDelegate_);
    }
    return *results_;
}

void SearchDisplayController::setSearchResultsDataSource(std::weak_ptr<TableViewDataSource> dataSource) {
    resultsDataSource_ = dataSource;
    if (results_) results_->setDataSource(std::move(dataSource));
}

void SearchDisplayController::setSearchResultsDelegate(std::weak_ptr<TableViewDelegate> delegate) {
    resultsDelegate_ = delegate;
    if (results_) results_->setDelegate(std::move(delegate));
}

bool SearchDisplayController::isShowingResults() const {
    // Counts as showing only while active and with the table built, in a superview and not hidden;
    // searchTextChanged takes it out when the text empties.
    return active_ && results_ && results_->superview() && !results_->isHidden();
}

// The area starts at the top of contents and moves down to the bar's bottom edge when the bar is
// in the same window and that edge falls strictly inside the contents. For example, contents 568
// tall with the bar's bottom at 64 give {0, 64, width, 504}. An edge at or above the top, or at or
// below the bottom, leaves the whole bounds.
gfx::Rect SearchDisplayController::coveredArea(View& contents) const {
    const gfx::Rect area = contents.bounds();
    double top = area.minY();
    if (searchBar_ && searchBar_->window() && searchBar_->window() == contents.window()) {
        const gfx::Rect bar = searchBar_->convertRect(searchBar_->bounds(), &contents);
        if (bar.maxY() > top && bar.maxY() < area.maxY()) top = bar.maxY();
    }
    return {area.minX(), top, area.size.width, area.maxY() - top};
}

void SearchDisplayController::setActive(bool active, bool animated) {
    // A repeat call with the current state does nothing, so a tap on the dimming and the cancel
    // button cannot end one search twice.
    if (active == active_) return;
    // keep holds a strong reference until the method returns.
    auto keep = shared_from_this();
    auto d = delegate();
    auto contents = contents_.lock();
    const bool phone = Screen::main().idiom() == Idiom::Phone;
    if (active) {
        // Set before the will-begin call, so isActive already reads true there.
        active_ = true;
        if (d) d->searchDisplayControllerWillBeginSearch(*this);
        if (contents) {
            dimming_ = std::make_shared<View>(coveredArea(*contents));
            dimming_->setBackgroundColor(gfx::Color::black().withAlpha(0.8));
            auto tap = std::make_shared<TapGestureRecognizer>();
            std::weak_ptr<SearchDisplayController> weakSelf = weak_from_this();
            // Captured weakly, so the dimming's tap does not keep the controller alive.
            tap->addAction([weakSelf](GestureRecognizer&) {
                if (auto self = weakSelf.lock()) self->setActive(false, true);
            });
            dimming_->addGestureRecognizer(tap);
            contents->addSubview(dimming_);
            if (animated) {
                dimming_->setAlpha(0);
                // The animation block gets a raw pointer; dimming_ keeps the view alive while the
                // fade starts.
                auto* dim = dimming_.get();
                View::animate(dimFadeDuration, [dim] { dim->setAlpha(1); });
            }
        }
        if (searchBar_) {
            if (phone) searchBar_->setShowsCancelButton(true, animated);
            // Beginning editing calls back into setActive(true) through the bar; active_ is
            // already true, so that call returns at once.
            if (!searchBar_->isEditing()) searchBar_->becomeFirstResponder();
        }
        if (d) d->searchDisplayControllerDidBeginSearch(*this);
        // Text already in the bar shows results at once, without waiting for the next keystroke.
        if (searchBar_ && !searchBar_->text().empty()) searchTextChanged(searchBar_->text());
        return;
    }
    // Cleared first so that the text reset below and the fade completions see the search as ended.
    active_ = false;
    if (d) d->searchDisplayControllerWillEndSearch(*this);
    if (searchBar_) {
        searchBar_->setText("");
        if (phone) searchBar_->setShowsCancelButton(false, animated);
        searchBar_->resignFirstResponder();
    }
    // The dimming and the results are handled alike: each is skipped if absent or already out of a
    // superview, removed at once when not animated, or faded out and removed in the completion.
    const std::shared_ptr<View> covers[] = {dimming_, results_};
    for (const auto& view : covers) {
        if (!view || !view->superview()) continue;
        if (!animated) {
            view->removeFromSuperview();
            continue;
        }
        std::weak_ptr<View> weakView = view;
        View* raw = view.get();
        View::animate(
            dimFadeDuration, [raw] { raw->setAlpha(0); },
            [weakView, weakSelf = weak_from_this()](bool) {
                // A search begun again meanwhile keeps its covers.
                auto v = weakView.lock();
                auto self = weakSelf.lock();
                if (v && !(self && self->active_)) v->removeFromSuperview();
                // Alpha goes back to 1 in every case, so a view kept by a new search is fully
                // visible.
                if (v) v->setAlpha(1);
            });
    }
    // Only the dimming reference is dropped (a fading one lives on in its animation); the results
    // table is kept for the next search.
    dimming_.reset();
    if (d) d->searchDisplayControllerDidEndSearch(*this);
}

void SearchDisplayController::searchBarBeganEditing() {
    setActive(true, true);
}

// Empty text takes the table out but leaves the dimming. The first non-empty text adds the table,
// framed over the covered area, and reloads it whatever the delegate answers; after that it
// reloads only when the delegate agrees or there is no delegate.
void SearchDisplayController::searchTextChanged(const std::string& text) {
    if (!active_) return;
    auto keep = shared_from_this();
    auto contents = contents_.lock();
    auto& table = searchResultsTableView();
    if (text.empty()) {
        table.removeFromSuperview();
        return;
    }
    auto d = delegate();
    const bool reload = !d || d->shouldReloadTableForSearchString(*this, text);
    if (contents && table.superview() != contents.get()) {
        table.setFrame(coveredArea(*contents));
        // Reset because ending a search fades the table down to 0.
        table.setAlpha(1);
        contents->addSubview(results_);
        table.reloadData();
    } else if (reload) {
        table.reloadData();
    }
}

}  // namespace kit
