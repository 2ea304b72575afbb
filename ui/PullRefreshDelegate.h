#pragma once
// What a paged list hears from its UITableViewPull: reload from the first
// page, or load the next one. Either way the list ends the load with
// UITableViewPull::doneLoadingTableViewData (also when it failed or there
// is nothing more), or the table stays in its loading state.

class PullRefreshDelegate {
  public:
    virtual ~PullRefreshDelegate() = default;
    virtual void tableViewNeedLoadNewData() = 0;
    virtual void tableViewNeedLoadNextPageData() = 0;
};
