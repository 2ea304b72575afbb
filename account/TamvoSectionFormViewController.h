#pragma once
// What the registration and password-retrieval screens share: a plain table
// whose section headers are the form's rows. One row is open at a time; the
// open row shows its hint in the slot under it. Every row keeps its slot
// (and the screen its extra rows) whether open or not, so opening a row
// never moves the rows below it: a tap aimed at the next field lands there.
// A form with room beside it (the tablet's) shows the open row's hint
// there instead, with no slots between the rows, so more of its rows stay
// in sight above the keyboard. When another row opens, the one that was
// open closes and its text is coloured by its rule. The first row wears the
// top piece, the others the middle piece; the last hint slot ends the form.

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "account/SectionHeaderView.h"
#include "kit/TableView.h"
#include "kit/ViewController.h"
#include "ui/TamvoMemberInput.h"

namespace kit {
class Label;
}

class TamvoSectionFormViewController : public kit::ViewController,
                                       public TamvoMemberInput,
                                       public kit::TableViewDataSource,
                                       public kit::TableViewDelegate,
                                       public SectionHeaderViewDelegate {
  public:
    // A registration or a retrieval is nobody's until it ends in a login.
    Leaving whenMemberLeaves() const override { return Leaving::keeps; }
    static constexpr int kNoSection = INT_MAX;
    static constexpr double kRowHeight = 40;
    static constexpr const char* kHintCellIdentifier = "QuoteCellIdentifier";
    // A hint beside its row: the gap from the row and the width of its two lines.
    static constexpr double kHintGap = 10;
    static constexpr double kBesideHintWidth = 260;

    int openSectionIndex() const { return openSectionIndex_; }
    const std::shared_ptr<kit::TableView>& tableView() const { return tableView_; }
    // The row header of a section as it shows now.
    SectionHeaderView& header(int section) const { return *shownHeaders().at(section); }
    // Whether the open row's hint stands beside it, in the table's
    // superview, instead of in a slot under it.
    virtual bool hintsBeside() const { return false; }
    // The hint beside the open row; null until a row opened (or on a form
    // whose hints stand in slots).
    kit::Label* besideHint() const { return besideHint_.get(); }

    // kit::TableViewDataSource
    int numberOfSectionsInTableView(kit::TableView& tableView) override;
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    // kit::TableViewDelegate
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    double heightForFooterInSection(kit::TableView& tableView, int section) override { return 0; }
    std::shared_ptr<kit::View> viewForHeaderInSection(kit::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    // SectionHeaderViewDelegate
    void sectionOpened(SectionHeaderView& header, int section) override;
    void sectionClosed(SectionHeaderView& header, int section) override;

  protected:
    // A plain, clear table without separators, filled by this screen.
    void makeTable(const gfx::Rect& frame);
    // Closes the open row at once (before the rows change places).
    void closeOpenSection();
    // Gives every shown row its piece.
    void refreshRowPictures();

    // The row headers in section order.
    virtual std::vector<std::shared_ptr<SectionHeaderView>> shownHeaders() const = 0;
    virtual std::string hintOf(int section) const = 0;
    // "VYRK_iPhone" or "VYRK_iPadHD".
    virtual std::string piecePrefix() const { return "VYRK_iPhone"; }
    // Rows under a header, open or not; the hint slot is the last of them.
    virtual int rowsUnder(int section) const { return 1; }
    // A row under a header other than the hint slot.
    virtual std::shared_ptr<kit::TableViewCell> extraCell(int section, int row) { return nullptr; }

  private:
    // Rows of a section that the table shows: without the hint slot where hints stand beside.
    int tableRowsUnder(int section) const { return rowsUnder(section) - (hintsBeside() ? 1 : 0); }
    std::shared_ptr<kit::TableViewCell> hintCell(int section);
    // Shows the open row's hint beside it, or nothing while no row is open.
    void placeBesideHint();
    // The hint of an open row; empty for a closed one.
    std::string shownHint(int section) const;
    // Shows or empties the hint slot of a section as its row opens or closes.
    void showHint(int section);
    static void fillHint(kit::TableViewCell& cell, const std::string& hint);

    std::shared_ptr<kit::TableView> tableView_;
    std::shared_ptr<kit::Label> besideHint_;
    int openSectionIndex_ = kNoSection;
};
