#pragma once
// The attribute and brand filter panel of a category's goods list: one row
// for the brand, one per attribute, each showing its chosen value. A row
// opens its values; clear forgets every choice; done closes the panel and
// posts "ProductFliterAction" with the request parameters for the list.
//
// The phone panel loads its category's parameters once, when its view
// loads; the tablet panel loads them whenever the tablet category list
// posts "categorySelect" (choices made for another category are dropped).

#include <memory>
#include <optional>
#include <string>

#include "base/Json.h"
#include "kit/Button.h"
#include "kit/TableView.h"
#include "kit/ViewController.h"
#include "ui/ProgressHUD.h"

namespace base {
struct Notification;
}
class FilterChoices;
class TamvoParaDetailFliter;
class TamvoProductFliterVC;

class TamvoProductParaFliter : public kit::ViewController,
                               public kit::TableViewDataSource,
                               public kit::TableViewDelegate {
  public:
    static constexpr double kBarHeight = 44;
    static constexpr double kRowHeight = 50;
    static constexpr const char* kTitle = "筛选";
    static constexpr const char* kClearTitle = "清除";
    static constexpr const char* kDoneTitle = "完成";
    static constexpr const char* kFilterNotification = "ProductFliterAction";
    static constexpr const char* kSearchParamNotification = "SearchGoodsWithParam";
    static constexpr const char* kCategoryNotification = "categorySelect";

    TamvoProductParaFliter();
    ~TamvoProductParaFliter() override;

    void setTopViewController(const std::shared_ptr<TamvoProductFliterVC>& list) {
        topViewController_ = list;
    }
    void setCategory_id(const std::string& id) { category_id_ = id; }
    const std::string& category_id() const { return category_id_; }
    const std::shared_ptr<FilterChoices>& choices() const { return choices_; }
    const std::shared_ptr<kit::TableView>& paraFliterTableView() const { return paraFliterTableView_; }
    kit::Button& clearButton() const { return *clearButton_; }
    kit::Button& doneButton() const { return *doneButton_; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    void getProductFlitePara();
    // The list slid the panel into sight: rows still on their way show their spinner over it.
    void showWaitIfAsking();
    void clearAllFliter(kit::Control& sender);
    void finishParaFlite(kit::Control& sender);

    int numberOfSectionsInTableView(kit::TableView& tableView) override;
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

  protected:
    virtual void initNotifi();
    // The value list class of this idiom.
    virtual std::shared_ptr<TamvoParaDetailFliter> makeValueList() const = 0;
    virtual bool loadsOnViewLoad() const = 0;
    virtual gfx::Color separatorColor() const = 0;

  private:
    void initView();
    void brandDidSelect(const base::Notification& notification);
    void parametersArrived(const std::string& categoryId, const base::json::Json& reply);

    std::weak_ptr<TamvoProductFliterVC> topViewController_;
    std::string category_id_;
    std::shared_ptr<FilterChoices> choices_;
    std::shared_ptr<kit::TableView> paraFliterTableView_;
    std::shared_ptr<kit::Button> clearButton_;
    std::shared_ptr<kit::Button> doneButton_;
    // The category whose rows are on their way, and their spinner.
    std::optional<std::string> askingFor_;
    ProgressHUD::Hold hud_;
};

class TamvoProductParaFliter_iPhone : public TamvoProductParaFliter {
  protected:
    std::shared_ptr<TamvoParaDetailFliter> makeValueList() const override;
    bool loadsOnViewLoad() const override { return true; }
    gfx::Color separatorColor() const override { return gfx::Color::grey(0.9); }
};

class TamvoProductParaFliter_iPad : public TamvoProductParaFliter {
  public:
    // "categorySelect": that category becomes the panel's and its parameters are asked.
    void getProductFlitePara(const base::Notification& notification);

  protected:
    void initNotifi() override;
    std::shared_ptr<TamvoParaDetailFliter> makeValueList() const override;
    bool loadsOnViewLoad() const override { return false; }
    gfx::Color separatorColor() const override { return gfx::Color::white(); }
};
