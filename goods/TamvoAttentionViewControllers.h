/*
 * Declares the two favourites screens built on GoodsFavouritesVC: each one supplies its own top
 * bar, background, empty-picture position, table frame and detail screen name, and reacts through
 * favouriteRemoved when an entry goes. The phone class is its own table source and offers deletion
 * on every row. The tablet class also keeps an edit flag, a weak link to its bar and a delete
 * button on each tile. Each delete button is tagged by its side so that one handler can serve both
 * tiles.
 */
#pragma once
// The phone favourites (one goods a row; a swipe offers "删除" and slides
// the row aside for it) and the tablet's (two goods a row, no lines between
// them; "编辑" shows a delete button on every goods and becomes "完成").
// Rows and tiles are the catalogue's goods cells.

#include "goods/GoodsFavouritesVC.h"
#include "ui/TamvoNavgationView.h"
#include "ui/TamvoProductFliterView_iPad.h"
#include "ui/TamvoiPadNavView.h"

// The phone screen answers its bar's back tap by handing it to the base's backBtnTapped.
class TamvoMyAttentionViewController : public GoodsFavouritesVC, public NavgationDelegate {
  public:
    // The cell identifier that cellForRowAtIndexPath dequeues and creates under.
    static constexpr const char* kReuseIdentifier = "attentionCell";

    void navBackClick(kit::Button& sender) override { backBtnTapped(sender); }

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    // Every row can be edited, so the swipe delete is offered for each favourite, and
    // commitEditingStyle carries it out.
    bool canEditRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override {
        return true;
    }
    void commitEditingStyle(kit::TableView& tableView, kit::TableViewCellEditingStyle style,
                            const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

  protected:
    std::shared_ptr<kit::View> makeTopBar() override;
    gfx::Color backgroundColor() const override;
    // The empty-favourites picture's origin on the phone; the tablet uses 270,130.
    gfx::Point emptyImageOrigin() const override { return {60, 120}; }
    gfx::Rect tableFrame(double top) const override;
    // The phone goods detail screen's class, named as a string.
    std::string detailClass() const override { return "TamvoGoodsVC_iPhone"; }
    void favouriteRemoved(std::size_t index) override;
};

class TamvoAttentionViewController_ipad : public GoodsFavouritesVC, public iPadNavDelegate {
  public:
    // Tags that tell the left tile's delete button from the right one's, so that deleteAttention
    // can serve both.
    static constexpr int kLeftDeleteTag = 100;
    static constexpr int kRightDeleteTag = 101;
    static constexpr const char* kDeleteImage = "btn_delpic_01.png";
    static constexpr const char* kEditTitle = "编辑";
    static constexpr const char* kDoneTitle = "完成";

    // Read-only outside the class; the flag itself is private.
    bool isEdit() const { return isEdit_; }
    void backClick(kit::Button& sender) override { backBtnTapped(sender); }
    void viewDidLoad() override;
    void commitClick(kit::Button& sender) override;
    void productSelectedWith(const TamvoTilePath& path);
    void deleteAttention(kit::Control& sender);

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

  protected:
    std::shared_ptr<kit::View> makeTopBar() override;
    gfx::Color backgroundColor() const override;
    gfx::Point emptyImageOrigin() const override { return {270, 130}; }
    // A fixed table area 724 by 548, 20 in from the left and 8 below the bar's bottom `top`.
    gfx::Rect tableFrame(double top) const override { return {20, top + 8, 724, 548}; }
    std::string detailClass() const override { return "TamvoGoodsVC_iPad"; }
    void favouriteRemoved(std::size_t index) override;
    // 编辑 belongs to the rows: it goes with them (and the editing ends).
    void rowsShown(bool shown) override;

  private:
    // Adds a delete button carrying `tag` at x `x` to the cell for the favourite `entry`.
    void addDeleteButton(kit::TableViewCell& cell, int tag, double x, const base::json::Json& entry);
    bool isEdit_ = false;
    // Held weakly so the controller does not keep the bar alive; it must be locked before use.
    std::weak_ptr<TamvoiPadNavView> bar_;
};
