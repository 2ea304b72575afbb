/*
 * Models the new-thread picker and form. Board mode offers a fixed board list, trimmed for
 * non-administrators. Sub-board mode offers three linked columns taken from the server's menu.
 * Each pick rebuilds the columns after it, and updateArea records the board and type numbers.
 * fault then checks the picks and texts, and formFields and reloadInfo turn them into the upload
 * fields and the refresh notice.
 */
#include "forum/TamvoNewPostModel.h"

#include "base/Json.h"

namespace {

namespace js = base::json;

// Names and board numbers of the picker: 聚焦 only for administrators, the
// vote board (6) for nobody.
const std::vector<TamvoNewPostModel::Board>& newPostAllBoards() {
    // The numbers are the server's board numbers; 6 is absent from the list.
    static const std::vector<TamvoNewPostModel::Board> boards{
        {"聚焦", 1}, {"热贴", 2},     {"新帖", 3},     {"图片", 4},
        {"活动", 5}, {"热门评测", 7}, {"使用技巧", 8}, {"玩家分享", 9},
    };
    return boards;
}

const nlohmann::json& newPostEntry(const nlohmann::json& list, int row) {
    // An empty JSON value stands in for any missing row, so callers read default strings and
    // numbers.
    static const nlohmann::json none;
    if (!list.is_array() || row < 0 || row >= static_cast<int>(list.size())) return none;
    return list[static_cast<std::size_t>(row)];
}

// A list of the menu as it came; anything else is an empty list.
nlohmann::json newPostList(const nlohmann::json& entry, const char* key) {
    return js::arrayValue(entry, key);
}

}  // namespace

TamvoNewPostModel::TamvoNewPostModel(bool isAdmin) {
    // A non-administrator loses board 1 and gets 7 rows; an administrator gets all 8.
    for (const auto& board : newPostAllBoards())
        if (isAdmin || board.board != 1) boards_.push_back(board);
}

int TamvoNewPostModel::boardOfRow(int row) const {
    if (row < 0 || row >= static_cast<int>(boards_.size())) return kNoChoice;
    return boards_[static_cast<std::size_t>(row)].board;
}

void TamvoNewPostModel::setMenuArray(nlohmann::json forums) {
    // Anything but an array becomes an empty array, so size and empty checks on the menu stay
    // valid.
    menuArray_ = forums.is_array() ? std::move(forums) : nlohmann::json::array();
}

const nlohmann::json& TamvoNewPostModel::column(int component) const {
    // Component 1 is the types, 2 the sub-types; any other number reads the board menu.
    if (component == 1) return secondMemuArray_;
    if (component == 2) return thirdMenuArray_;
    return menuArray_;
}

int TamvoNewPostModel::numberOfRows(int component) const {
    // In board mode the component is ignored, and at least one row is reported.
    if (!isNextPick_) return std::max<int>(1, static_cast<int>(boards_.size()));
    return static_cast<int>(column(component).size());
}

std::string TamvoNewPostModel::title(int row, int component) const {
    if (!isNextPick_) {
        if (row < 0 || row >= static_cast<int>(boards_.size())) return {};
        return boards_[static_cast<std::size_t>(row)].name;
    }
    const auto& entry = newPostEntry(column(component), row);
    return js::stringValue(entry, component == 0 ? "forumName" : "typeNmae");
}

// The button shows for 使用技巧. For a non-administrator, 7 boards put it at row 5, and 7 == 5 + 2.
// For an administrator, 8 boards put it at row 6, and 8 == 6 + 2.
TamvoNewPostModel::Selection TamvoNewPostModel::didSelect(int row, int component) {
    Selection selection;
    // The tips board is the second-to-last row; in sub-board mode the button stays.
    selection.showsNextButton = isNextPick_ || static_cast<int>(boards_.size()) == row + 2;
    if (!isNextPick_) {
        if (boards_.empty()) return selection;
        selection.plateName = title(row, 0);
        forumId_ = boardOfRow(row);
        return selection;
    }
    if (component == 0) {
        if (menuArray_.empty()) {
            secondMemuArray_ = nlohmann::json::array();
            thirdMenuArray_ = nlohmann::json::array();
            return selection;
        }
        // A new board rebuilds its types from "oneType" and the sub-types from the first type's
        // "twoType". Column 1 is reset to row 0 to match.
        secondMemuArray_ = newPostList(newPostEntry(menuArray_, row), "oneType");
        if (!secondMemuArray_.empty()) {
            thirdMenuArray_ = newPostList(secondMemuArray_[0], "twoType");
            selection.resetColumn = 1;
        } else {
            thirdMenuArray_ = nlohmann::json::array();
        }
    } else if (component == 1) {
        if (secondMemuArray_.empty()) {
            thirdMenuArray_ = nlohmann::json::array();
            return selection;
        }
        thirdMenuArray_ = newPostList(newPostEntry(secondMemuArray_, row), "twoType");
        if (!thirdMenuArray_.empty()) selection.resetColumn = 2;
    }
    // Only sub-board picks that reach here update the area. Empty columns return earlier without
    // it.
    selection.updatesArea = true;
    return selection;
}

// Each column overwrites the name in turn, so the deepest valid pick names the area. A sub-type's
// typeId replaces its type's. Rows outside a list, such as -1, leave the values already stored.
std::string TamvoNewPostModel::updateArea(const std::array<int, 3>& selectedRows) {
    std::string name;
    const auto inside = [](const nlohmann::json& list, int row) {
        return row >= 0 && row < static_cast<int>(list.size());
    };
    if (inside(menuArray_, selectedRows[0])) {
        const auto& board = newPostEntry(menuArray_, selectedRows[0]);
        nextForumId_ = js::intValue(board, "forumId");
        name = js::stringValue(board, "forumName");
    }
    if (inside(secondMemuArray_, selectedRows[1])) {
        const auto& type = newPostEntry(secondMemuArray_, selectedRows[1]);
        tempForumId_ = js::intValue(type, "typeId");
        name = js::stringValue(type, "typeNmae");
    }
    if (inside(thirdMenuArray_, selectedRows[2])) {
        const auto& type = newPostEntry(thirdMenuArray_, selectedRows[2]);
        tempForumId_ = js::intValue(type, "typeId");
        name = js::stringValue(type, "typeNmae");
    }
    return name;
}

std::optional<std::string> TamvoNewPostModel::fault(const std::string& title,
                                                    const std::string& content) const {
    // The checks run in order, and the first failure is the only one reported.
    if (forumId_ == kNoChoice) return std::string("请选择板块");
    if (isNextPick_ && nextForumId_ == kNoChoice) return std::string("请选择子板块");
    // Only an empty text is missing: blanks are text the server judges.
    if (title.empty()) return std::string("请输入标题");
    if (content.empty()) return std::string("请输入帖子内容");
    return std::nullopt;
}

net::Params TamvoNewPostModel::formFields(const std::string& title, const std::string& content) const {
    net::Params fields;
    // In sub-board mode the menu's board is sent; otherwise the fixed board is sent.
    fields.add("forumId", isNextPick_ ? nextForumId_ : forumId_);
    fields.add("category", kCategory);
    fields.add("title", title);
    fields.add("content", content);
    fields.add("typeId", tempForumId_);
    fields.add("pic", "pic");
    return fields;
}

base::UserInfo TamvoNewPostModel::reloadInfo() const {
    // The notice always carries the fixed board's number, even when a menu board was sent.
    return {{"typeId", tempForumId_}, {"forumId", forumId_}};
}
