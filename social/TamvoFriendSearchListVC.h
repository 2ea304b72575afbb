/*
 * Declares the search-result list as one controller that is both data source and delegate of its
 * own table. Its two idiom subclasses supply only the page colour and the composer class name.
 * Found entries come in only through setSearchFriendArr. navBackClick from the navigation bar
 * forwards to backBtnTapped, which pops the screen.
 */
#pragma once
// The friends a nick-name search found, as they were at the search, in the
// order found (a friend in two groups stands twice). A row opens the
// device's private-message composer on this screen's stack. Sends nothing.

#include <memory>
#include <vector>

#include "base/Json.h"
#include "kit/TableView.h"
#include "kit/ViewController.h"
#include "ui/TamvoNavgationView.h"

class TamvoFriendSearchListVC : public kit::ViewController,
                                public kit::TableViewDataSource,
                                public kit::TableViewDelegate,
                                public NavgationDelegate {
  public:
    static constexpr const char* kTitle = "搜索结果";

    void setSearchFriendArr(std::vector<base::json::Json> found) { searchFriendArr_ = std::move(found); }
    const std::vector<base::json::Json>& searchFriendArr() const { return searchFriendArr_; }
    // Dereferences the table that viewDidLoad creates; call it only after the view has loaded.
    kit::TableView& searchFriendTB() const { return *searchFriendTB_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void backBtnTapped(kit::Control& sender);
    void navBackClick(kit::Button& sender) override { backBtnTapped(sender); }

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

  protected:
    // Pure hooks each subclass must give: the view's background, and the class name createScreen
    // builds on a row tap.
    virtual gfx::Color pageColor() const = 0;
    virtual const char* composerClass() const = 0;

  private:
    // One row per entry, in this order; each entry is a JSON object read by its headimg, nickName
    // and signed keys.
    std::vector<base::json::Json> searchFriendArr_;
    std::shared_ptr<kit::TableView> searchFriendTB_;
};

class TamvoFriendSearchListVC_iPhone final : public TamvoFriendSearchListVC {
  protected:
    gfx::Color pageColor() const override;
    const char* composerClass() const override { return "TamvoSendMsg_iPhone"; }
};

class TamvoFriendSearchListVC_iPad final : public TamvoFriendSearchListVC {
  protected:
    gfx::Color pageColor() const override { return gfx::Color::rgb(0.9, 0.9, 0.9); }
    const char* composerClass() const override { return "TamvoSendMsg_iPad"; }
};
