#pragma once
// What the new-thread composers decide without views: the boards a member
// may post in (an administrator also in 聚焦, nobody in the vote board), the
// picker's two modes (one column of boards; three columns of the server's
// board menu for the tips board), what a selection changes, the order in
// which a missing choice or text is reported, and the form fields and the
// "reloadData" user info of a saved thread.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/NotificationCenter.h"
#include "net/Params.h"

class TamvoNewPostModel {
  public:
    static constexpr int kNoChoice = -1;
    static constexpr int kCategory = 100;
    static constexpr int kTipsBoard = 8;
    static constexpr double kBoardColumnWidth = 300;
    static constexpr double kMenuColumnWidth = 100;
    static constexpr double kRowHeight = 44;

    struct Board {
        std::string name;
        int board = 0;
    };

    explicit TamvoNewPostModel(bool isAdmin);

    // The picker's boards, in order; the second-to-last is the tips board.
    const std::vector<Board>& boards() const { return boards_; }
    // The board number of a picker row (the numbering of the forum's lists); kNoChoice outside.
    int boardOfRow(int row) const;

    // ---- The picker ------------------------------------------------------
    bool isNextPick() const { return isNextPick_; }
    // Board mode (one column of boards) or sub-board mode (three columns of the menu).
    void setNextPick(bool nextPick) { isNextPick_ = nextPick; }
    // The server's board menu ("forums" of menu.action), kept as it came.
    void setMenuArray(nlohmann::json forums);
    int numberOfComponents() const { return isNextPick_ ? 3 : 1; }
    int numberOfRows(int component) const;
    std::string title(int row, int component) const;
    double width(int component) const { return isNextPick_ ? kMenuColumnWidth : kBoardColumnWidth; }

    // What a selection asks of the screen.
    struct Selection {
        bool showsNextButton = false;          // the sub-board button and its label
        std::optional<std::string> plateName;  // board mode: the chosen board's name
        std::optional<int> resetColumn;        // a column to move to its first row
        bool updatesArea = false;              // sub-board mode: call updateArea next
    };
    Selection didSelect(int row, int component);
    // Reads the rows selected in the three columns; the name of the most specific level found.
    std::string updateArea(const std::array<int, 3>& selectedRows);

    // ---- Sending -----------------------------------------------------------
    // The first fault, in the order a person reads the form; none when it may be sent.
    std::optional<std::string> fault(const std::string& title, const std::string& content) const;
    net::Params formFields(const std::string& title, const std::string& content) const;
    // The object of "reloadData": the board of the picker (also in sub-board mode) and the type.
    base::UserInfo reloadInfo() const;

    int forumId() const { return forumId_; }
    int nextForumId() const { return nextForumId_; }
    int tempForumId() const { return tempForumId_; }
    const nlohmann::json& secondMenu() const { return secondMemuArray_; }
    const nlohmann::json& thirdMenu() const { return thirdMenuArray_; }

  private:
    const nlohmann::json& column(int component) const;

    std::vector<Board> boards_;
    int forumId_ = kNoChoice;
    bool isNextPick_ = false;
    nlohmann::json menuArray_ = nlohmann::json::array();
    nlohmann::json secondMemuArray_ = nlohmann::json::array();
    nlohmann::json thirdMenuArray_ = nlohmann::json::array();
    int nextForumId_ = kNoChoice;
    int tempForumId_ = kNoChoice;
};
