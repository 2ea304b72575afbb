#pragma once
// The settings 系统设置: three switches kept in systemConfig.plist (快捷支付,
// 新消息声音提示, 总是显示高清图片), 清除缓存, and while logged in 修改密码 and the
// logout button. A switch is stored the moment it changes; 清除缓存 deletes
// the kept lists and pictures (TamvoCaches) and says so. The logout ends the
// login on this device at once, whatever the server does (it is told in
// the background, under the session it knew her by), and posts
// "orderNumChange" (0) and "userLogout".

#include <memory>

#include "kit/AlertView.h"
#include "kit/TableView.h"
#include "kit/ViewController.h"
#include "member/TamvoSettingsModel.h"

namespace kit {
class Switch;
}

class TamvoSystemViewController : public kit::ViewController,
                                  public kit::TableViewDataSource,
                                  public kit::TableViewDelegate {
  public:
    static constexpr const char* kTitle = "系统设置";
    static constexpr const char* kReuse = "personCell";
    static constexpr const char* kCacheNotClearedText = "部分缓存未能清除，请稍后再试";
    static constexpr double kRowHeight = 45;
    static constexpr double kHeaderHeight = 20;

    kit::TableView& systemTable() const { return *systemTable_; }
    const TamvoSettingsModel& settings() const { return settings_; }
    // The switch of row `tag` while its cell shows, else null.
    kit::Switch* switchOfRow(int tag) const;

    void viewDidLoad() override;

    void messageRemindChange(kit::Control& sender);
    void clearCache();
    void logout();

    int numberOfSectionsInTableView(kit::TableView& tableView) override;
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override { return kRowHeight; }
    double heightForHeaderInSection(kit::TableView&, int) override { return kHeaderHeight; }
    std::shared_ptr<kit::View> viewForHeaderInSection(kit::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

  protected:
    void makeTable(const gfx::Rect& frame);
    // "VYRK_iPhone_morepage_editlist_" and the like; the logout button's picture stem.
    virtual std::string rowPictureStem() const = 0;
    virtual std::string logoutPictureStem() const = 0;
    virtual double switchX() const = 0;
    virtual void openPassword() = 0;
    virtual void loggedOut() = 0;

    std::shared_ptr<kit::TableView> systemTable_;

  private:
    TamvoSettingsModel settings_;
    int totalIndex_ = 0;
};
