#pragma once
// What a paged list hears from its UITableViewPull: reload from the first
// page, or load the next one. Either way the list ends the load with
// UITableViewPull::doneLoadingTableViewData (also when it failed or there
// is nothing more), or the table stays in its loading state.
// The table asks tableViewHasNextPage as it scrolls, reloads and ends a load:
// once the last page is in, its pull-up view says there is nothing more and a
// pull-up asks for nothing (no spinner for a page that does not exist).

class PullRefreshDelegate {
  public:
    virtual ~PullRefreshDelegate() = default;
    virtual void tableViewNeedLoadNewData() = 0;
    virtual void tableViewNeedLoadNextPageData() = 0;
    // False once the list knows its last page is in (a short page, an empty one).
    virtual bool tableViewHasNextPage() = 0;
};
