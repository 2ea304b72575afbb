#pragma once
// The member's delivery addresses as the server keeps them, loaded afresh
// each time the list comes on screen (so a return from the detail or the
// form shows the change), the default one marked. A row opens its detail;
// 添加 opens the form in new mode. Nothing is kept on the device. A load that
// could not reach the server shows the no-network picture with 重新加载;
// "userLogin" (a renewed login) loads again.

#include <memory>

#include "base/NotificationCenter.h"
#include "kit/ImageView.h"
#include "kit/TableView.h"
#include "kit/ViewController.h"
#include "member/TamvoAddressListModel.h"
#include "ui/ProgressHUD.h"
#include "ui/TamvoNoNetworkView.h"

namespace net {
struct Request;
struct Error;
}  // namespace net

class TamvoAddressViewController : public kit::ViewController,
                                   public kit::TableViewDataSource,
                                   public kit::TableViewDelegate {
  public:
    ~TamvoAddressViewController() override;

    const TamvoAddressListModel& model() const { return model_; }
    kit::TableView& tableView() const { return *tableView_; }
    kit::ImageView& backImageView() const { return *backImageView_; }
    TamvoNoNetworkView& noNetworkView() const { return *noNetworkView_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void loadAddressList();

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

  protected:
    virtual kit::Idiom idiom() const = 0;
    virtual std::shared_ptr<kit::View> makeTopBar() = 0;
    virtual std::string textureName() const = 0;
    virtual gfx::Rect tableFrame(double barBottom) const = 0;
    virtual gfx::Point emptyOrigin() const = 0;
    virtual std::shared_ptr<kit::ViewController> makeDetail(std::shared_ptr<TamvoAddressItem> address) = 0;
    virtual std::shared_ptr<kit::ViewController> makeForm() = 0;
    // 添加.
    void openForm();

  private:
    void addressesLoaded(const net::Request* request, const TamvoAddressListModel::Addresses& list);
    void addressesFailed(const net::Request* request, const net::Error* error);
    void showEmptyState();
    void loginRenewed(const base::Notification& notification);
    // An add that got no answer was found saved: the book shown asks again.
    void addressBookChanged(const base::Notification& notification);
    void memberLeft();

    TamvoAddressListModel model_;
    ProgressHUD::Hold hud_;
    std::shared_ptr<kit::TableView> tableView_;
    std::shared_ptr<kit::ImageView> backImageView_;
    std::shared_ptr<TamvoNoNetworkView> noNetworkView_;
};
