#pragma once
// One delivery address: its five labelled values, then the two actions
// 删除收货地址 and 设置成默认收货地址, each a request at the first tap after
// which the screen returns to the list (which loads afresh). 修改 opens the
// form in modify mode; a saved change returns past this screen to the list.
// While a request is under way its spinner stands over the screen, further
// taps on the actions and 修改 are ignored, and 返回 stays live; a change
// whose answer did not come is looked up in the book once the server
// answers (TamvoUnsettledSends), and what it found is told.

#include <memory>
#include <string>

#include "kit/TableView.h"
#include "kit/ViewController.h"
#include "member/TamvoAddressListModel.h"
#include "ui/TamvoTapWait.h"

namespace net {
struct Request;
struct Error;
}  // namespace net
class TamvoAddressItem;
class TamvoNewAddressViewController;

class TamvoAddressDetailViewController : public kit::ViewController,
                                         public kit::TableViewDataSource,
                                         public kit::TableViewDelegate {
  public:
    static constexpr const char* kDeleteTitle = "删除收货地址";
    static constexpr const char* kDefaultTitle = "设置成默认收货地址";
    static constexpr int kValuesSection = 0;
    static constexpr int kDeleteSection = 1;
    static constexpr int kDefaultSection = 2;

    const std::shared_ptr<TamvoAddressItem>& addressItem() const { return addressItem_; }
    void setAddressItem(std::shared_ptr<TamvoAddressItem> address) { addressItem_ = std::move(address); }
    kit::TableView& addressTable() const { return *addressTable_; }
    bool isBusy() const { return changing_.isWaiting(); }
    ~TamvoAddressDetailViewController() override;

    void viewDidLoad() override;

    int numberOfSectionsInTableView(kit::TableView& tableView) override { return 3; }
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override { return 20; }
    std::shared_ptr<kit::View> viewForHeaderInSection(kit::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

  protected:
    virtual kit::Idiom idiom() const = 0;
    virtual std::shared_ptr<kit::View> makeTopBar() = 0;
    virtual std::string textureName() const = 0;
    virtual gfx::Rect tableFrame(double barBottom) const = 0;
    virtual std::shared_ptr<TamvoNewAddressViewController> makeForm() = 0;
    // The action rows' button pictures, normal or pressed.
    virtual std::string deletePicture(bool pressed) const = 0;
    virtual std::string defaultPicture(bool pressed) const = 0;
    // 修改.
    void modify();
    void goBack();
    void memberLeft();

  private:
    void deleteAddress();
    void setDefault();
    void changed(const net::Request* request);
    void refused(const net::Request* request, const net::Error* error);

    std::shared_ptr<TamvoAddressItem> addressItem_;
    std::array<std::string, TamvoAddressListModel::kDetailRowCount> addressArray_;
    std::shared_ptr<kit::TableView> addressTable_;
    TamvoTapWait changing_;
};
