#pragma once
// The phone's delivery-address change, opened from the settlement: the
// buyer's addresses (loaded on every appearance, so addresses added in the
// address management show on return), one marked; 确认 hands the marked one
// to the delegate, 返回 changes nothing. The mark is the device's only. A
// load that could not reach the server empties the list and shows the
// no-network picture with 重新加载; "userLogin" (a renewed login) loads again.
// A buyer the server knows no address for is told so, and where to add one.

#include <memory>
#include <vector>

#include "base/NotificationCenter.h"
#include "kit/Label.h"
#include "kit/TableView.h"
#include "kit/ViewController.h"
#include "ui/TamvoLoadWait.h"
#include "ui/TamvoNavgationView.h"
#include "ui/TamvoNoNetworkView.h"

namespace net {
struct Request;
struct Error;
}  // namespace net
class TamvoAddressItem;

class ChangeAddressDelegate {
  public:
    virtual ~ChangeAddressDelegate() = default;
    virtual void updateAddressInfo(const std::shared_ptr<TamvoAddressItem>& address) = 0;
};

class TamvoChangeAddressViewController_iPhone : public kit::ViewController,
                                                public NavgationDelegate,
                                                public kit::TableViewDataSource,
                                                public kit::TableViewDelegate {
  public:
    ~TamvoChangeAddressViewController_iPhone() override;

    static constexpr const char* kTitle = "地址变更";
    static constexpr const char* kManageTitle = "地址管理";
    static constexpr const char* kNoAddressYetText = "您还没有收货地址，请点击下方“地址管理”添加";

    void setDelegate(std::weak_ptr<ChangeAddressDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::vector<std::shared_ptr<TamvoAddressItem>>& addrArray() const { return addrArray_; }
    kit::TableView& addressTable() const { return *table_; }
    TamvoNoNetworkView& noNetworkView() const { return *noNetworkView_; }
    // Shown while the server has answered that she has no address.
    kit::Label& noAddressNote() const { return *noAddressNote_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void loadAddressList();
    void managerAddress(kit::Control& sender);
    void navBackClick(kit::Button& sender) override;
    void navOkClick(kit::Button& sender) override;

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

  private:
    void addressesLoaded(const net::Request* request,
                         const std::vector<std::shared_ptr<TamvoAddressItem>>& list);
    void addressesFailed(const net::Request* request, const net::Error* error);
    void closeNavigation();
    void loginRenewed(const base::Notification& notification);

    std::weak_ptr<ChangeAddressDelegate> delegate_;
    std::vector<std::shared_ptr<TamvoAddressItem>> addrArray_;
    // The list being asked, its spinner over this screen.
    TamvoLoadWait loading_;
    std::shared_ptr<kit::TableView> table_;
    std::shared_ptr<TamvoNoNetworkView> noNetworkView_;
    std::shared_ptr<kit::Label> noAddressNote_;
};
