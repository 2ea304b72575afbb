#pragma once
// The tablet board menu, the left pane's first screen: a chosen section is
// posted as "switchPlate" (the row as an int), the feedback row as
// "pushFeeBook"; the forum pane beside it answers both.

#include "forum/TamvoBoardMenu.h"

class TamvoForumOptionVC_iPad : public TamvoBoardMenu {
  public:
    static constexpr double kRowHeight = 80;
    static constexpr double kPaneWidth = 262;

  protected:
    MenuLayout menuLayout() const override { return {kPaneWidth, kRowHeight, 0}; }
    void paintBackground(kit::View& root) override;
    void sectionChosen(int row) override;
    void openFeedback() override;
    void placeCell(LeftForumCell& cell) override;
};
