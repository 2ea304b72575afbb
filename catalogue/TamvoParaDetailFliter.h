#pragma once
// The values of one filter row, pushed over the filter panel: the brands
// (bTBDelegate) or one attribute's values (nTBDelegate), the chosen one
// ticked. A tap chooses (a second tap on an attribute value undoes it) and
// goes back to the panel.

#include <memory>
#include <optional>

#include "base/Json.h"
#include "kit/Button.h"
#include "kit/TableView.h"
#include "kit/ViewController.h"

class FilterChoices;
class TamvoParaDetailFliter;

// Shared look of the value rows: dark grey text, no highlight, a tick on the chosen one.
std::shared_ptr<kit::TableViewCell> paraDetailValueCell(kit::TableView& tableView, const std::string& text,
                                                        bool chosen);

// One attribute's values; a choice lands in the panel's choices directly.
class nTBDelegate : public kit::TableViewDataSource, public kit::TableViewDelegate {
  public:
    static constexpr double kRowHeight = 50;

    std::weak_ptr<TamvoParaDetailFliter> masterVC;
    int aIndex = 0;
    base::json::Json itemArray = base::json::Json::array();
    std::weak_ptr<FilterChoices> selectIndexDict;

    int numberOfSectionsInTableView(kit::TableView& tableView) override;
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
};

// The brands; a choice is posted as "brandDidSelect" for the panels.
class bTBDelegate : public kit::TableViewDataSource, public kit::TableViewDelegate {
  public:
    static constexpr const char* kBrandNotification = "brandDidSelect";

    std::weak_ptr<TamvoParaDetailFliter> masterVC;
    base::json::Json itemArray = base::json::Json::array();

    int numberOfSectionsInTableView(kit::TableView& tableView) override;
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
};

class TamvoParaDetailFliter : public kit::ViewController {
  public:
    static constexpr double kBarHeight = 44;
    static constexpr const char* kBackTitle = "返回";

    void setItemArray(const base::json::Json& items) { itemArray_ = items; }
    void setIsBrand(bool isBrand) { isBrand_ = isBrand; }
    bool isBrand() const { return isBrand_; }
    void setBrandIdxNum(std::optional<int> index) { brandIdxNum_ = index; }
    std::optional<int> brandIdxNum() const { return brandIdxNum_; }
    void setAIndex(int index) { aIndex_ = index; }
    void setSelectIndexDict(const std::shared_ptr<FilterChoices>& choices) { selectIndexDict_ = choices; }

    const std::shared_ptr<kit::TableView>& paraTableView() const { return paraTableView_; }
    kit::Button& backButton() const { return *backButton_; }

    void loadView() override;
    void viewDidLoad() override;
    void backBtnTapped(kit::Control& sender);
    // Back to the panel once a value is chosen.
    void popSelf();

  private:
    void initView();

    std::shared_ptr<kit::TableView> paraTableView_;
    std::shared_ptr<kit::Button> backButton_;
    base::json::Json itemArray_ = base::json::Json::array();
    bool isBrand_ = false;
    std::optional<int> brandIdxNum_;
    int aIndex_ = 0;
    std::weak_ptr<FilterChoices> selectIndexDict_;
    std::shared_ptr<bTBDelegate> bTBDele_;
    std::shared_ptr<nTBDelegate> nTBdele_;
};

// The twins share everything; the tablet's is pushed in its list's panel.
class TamvoParaDetailFliter_iPhone : public TamvoParaDetailFliter {};
class TamvoParaDetailFliter_iPad : public TamvoParaDetailFliter {};
