/*
 * Drives a form table whose section headers are the row views a subclass supplies, each section's
 * rows ending in a hint slot. The data source asks shownHeaders, rowsUnder and extraCell for the
 * layout. sectionOpened and sectionClosed track openSectionIndex_ and refresh hints. They either
 * refill the slot cell or, when hintsBeside is true, move one shared label beside the open header.
 * makeTable has to run before any table callback, since it makes this object the table's source
 * and delegate and every helper uses tableView_.
 */
#include "account/TamvoSectionFormViewController.h"

#include "account/TamvoRegistForm.h"
#include "gfx/Font.h"
#include "gfx/Image.h"
#include "kit/ImageView.h"
#include "kit/Label.h"

void TamvoSectionFormViewController::makeTable(const gfx::Rect& frame) {
    tableView_ = std::make_shared<kit::TableView>(frame, kit::TableViewStyle::Plain);
    tableView_->setBackgroundColor(gfx::Color::clear());
    tableView_->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
    tableView_->setScrollEnabled(false);
    auto self = std::static_pointer_cast<TamvoSectionFormViewController>(shared_from_this());
    tableView_->setDataSource(self);
    tableView_->setDelegate(self);
}

int TamvoSectionFormViewController::numberOfSectionsInTableView(kit::TableView&) {
    return int(shownHeaders().size());
}

int TamvoSectionFormViewController::numberOfRowsInSection(kit::TableView&, int section) {
    const auto headers = shownHeaders();
    // A section out of range has no rows. A beside-hint form drops the hint slot, so with the
    // default rowsUnder of 1 its sections show no rows at all.
    if (section < 0 || section >= int(headers.size())) return 0;
    return tableRowsUnder(section);
}

std::shared_ptr<kit::TableViewCell> TamvoSectionFormViewController::cellForRowAtIndexPath(
    kit::TableView&, const kit::IndexPath& indexPath) {
    // Rows before the last go to extraCell; a null answer, or the last row, falls back to the hint
    // cell. Example: with rowsUnder 3, rows 0 and 1 go to extraCell and row 2 becomes the hint
    // slot.
    if (indexPath.row < rowsUnder(indexPath.section) - 1)
        if (auto cell = extraCell(indexPath.section, indexPath.row)) return cell;
    return hintCell(indexPath.section);
}

std::shared_ptr<kit::TableViewCell> TamvoSectionFormViewController::hintCell(int section) {
    // Cells are reused by identifier; only a newly made cell gets the stretchable grey background
    // and the small two-line grey subtitle style.
    auto cell = tableView_->dequeueReusableCellWithIdentifier(kHintCellIdentifier);
    if (!cell) {
        cell = std::make_shared<kit::TableViewCell>(kit::TableViewCellStyle::Subtitle, kHintCellIdentifier);
        auto background = std::make_shared<kit::ImageView>();
        background->setImage(
            gfx::Image::named("VYRK_iPhone_morepage_loginbox_mid_tsbar.png")->stretchable({10, 10, 10, 10}));
        cell->setBackgroundView(background);
        cell->setBackgroundColor(gfx::Color::clear());
        cell->textLabel().setBackgroundColor(gfx::Color::clear());
        cell->detailTextLabel()->setBackgroundColor(gfx::Color::clear());
        cell->detailTextLabel()->setTextColor(*gfx::Color::fromHex("A0A0A0"));
        cell->detailTextLabel()->setFont(gfx::Font::system(11));
        cell->detailTextLabel()->setNumberOfLines(2);
        cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    }
    // A reused cell is refilled each time, so its text and background follow the section's current
    // open state.
    fillHint(*cell, shownHint(section));
    return cell;
}

std::string TamvoSectionFormViewController::shownHint(int section) const {
    const auto headers = shownHeaders();
    // A section out of range counts as closed and shows no hint.
    const bool open = section >= 0 && section < int(headers.size()) && headers[section]->viewOpen();
    return open ? hintOf(section) : std::string();
}

void TamvoSectionFormViewController::showHint(int section) {
    // Beside-hint forms have no slot cells, so the shared label is placed for whichever row is
    // open now, not for the section passed in.
    if (hintsBeside()) {
        placeBesideHint();
        return;
    }
    // When the table hands back no cell for the slot, nothing is updated here; hintCell fills the
    // slot when the table asks for it.
    if (auto cell = tableView_->cellForRowAtIndexPath({section, rowsUnder(section) - 1}))
        fillHint(*cell, shownHint(section));
}

void TamvoSectionFormViewController::placeBesideHint() {
    // kNoSection means no row is open, so the hint is empty and the label, if it exists, is
    // hidden.
    const std::string hint = openSectionIndex_ == kNoSection ? std::string() : shownHint(openSectionIndex_);
    if (!besideHint_) {
        // The label is made lazily, and only once there is a hint and the table sits in a
        // superview that can hold it.
        if (hint.empty() || !tableView_->superview()) return;
        besideHint_ = std::make_shared<kit::Label>();
        besideHint_->setBackgroundColor(gfx::Color::clear());
        besideHint_->setTextColor(*gfx::Color::fromHex("A0A0A0"));
        besideHint_->setFont(gfx::Font::system(12));
        besideHint_->setNumberOfLines(2);
        // The label takes the table's autoresizing, so it keeps its place beside the rows when the
        // superview resizes.
        besideHint_->setAutoresizingMask(tableView_->autoresizingMask());
        tableView_->superview()->addSubview(besideHint_);
    }
    besideHint_->setText(hint);
    besideHint_->setHidden(hint.empty());
    if (hint.empty()) return;
    // Right of the row, its lines centred on it.
    const gfx::Rect row = tableView_->convertRect(tableView_->rectForHeaderInSection(openSectionIndex_),
                                                  tableView_->superview());
    besideHint_->setFrame({row.maxX() + kHintGap, row.minY(), kBesideHintWidth, row.size.height});
}

void TamvoSectionFormViewController::fillHint(kit::TableViewCell& cell, const std::string& hint) {
    cell.detailTextLabel()->setText(hint);
    // A closed row's slot keeps its room but shows no empty grey bar.
    if (cell.backgroundView()) cell.backgroundView()->setHidden(hint.empty());
}

double TamvoSectionFormViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return kRowHeight;
}

double TamvoSectionFormViewController::heightForHeaderInSection(kit::TableView&, int) {
    return kRowHeight;
}

std::shared_ptr<kit::View> TamvoSectionFormViewController::viewForHeaderInSection(kit::TableView&,
                                                                                  int section) {
    const auto headers = shownHeaders();
    if (section < 0 || section >= int(headers.size())) return nullptr;
    return headers[section];
}

void TamvoSectionFormViewController::didSelectRowAtIndexPath(kit::TableView& tableView,
                                                             const kit::IndexPath& indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
}

void TamvoSectionFormViewController::sectionOpened(SectionHeaderView&, int section) {
    const auto headers = shownHeaders();
    const int previous = openSectionIndex_;
    openSectionIndex_ = section;
    // The previous row is closed only when one was open, it differs from the new one and it is
    // still within the headers; reopening the same section skips this. Its text colour changes
    // only when leavingColour returns one.
    if (previous != kNoSection && previous != section && previous < int(headers.size())) {
        auto& left = *headers[previous];
        auto& field = left.titleField();
        if (auto colour = regist_form::leavingColour(field.tag(), field.text())) field.setTextColor(*colour);
        left.setViewOpen(false);
        // openSectionIndex_ already names the new section here, so on a beside-hint form both
        // showHint calls place the label by the new row.
        showHint(previous);
    }
    showHint(section);
}

void TamvoSectionFormViewController::sectionClosed(SectionHeaderView& header, int section) {
    header.setViewOpen(false);
    // The open index is cleared before showHint, so the slot or the beside label empties.
    openSectionIndex_ = kNoSection;
    showHint(section);
}

void TamvoSectionFormViewController::closeOpenSection() {
    const auto headers = shownHeaders();
    // The bounds check skips an index that no longer names a shown header.
    if (openSectionIndex_ != kNoSection && openSectionIndex_ < int(headers.size()))
        headers[openSectionIndex_]->setViewOpen(false);
    openSectionIndex_ = kNoSection;
    if (hintsBeside()) placeBesideHint();
}

void TamvoSectionFormViewController::refreshRowPictures() {
    const auto headers = shownHeaders();
    const std::string prefix = piecePrefix();
    // The last row's hint slot lies under it, so no row wears the bottom piece.
    for (int section = 0; section < int(headers.size()); ++section) {
        // Section 0 gets the top piece and every other section the middle piece, each joined to
        // piecePrefix, for example VYRK_iPhone_morepage_loginbox_top_bar.png.
        const char* piece =
            section == 0 ? "_morepage_loginbox_top_bar.png" : "_morepage_loginbox_mid_bar.png";
        headers[section]->setRowPicture(prefix + piece);
    }
}
