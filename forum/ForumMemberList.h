#pragma once
// The rows of the member's own lists (my posts, my replies, collections),
// without views: ten rows a page through ListPaging (page 1 first, then 2,
// 3, ...; a page of fewer than ten rows is the last), an answer taken only
// with status 200 and only for the pull it answers; a refused, undecodable
// or lost page changes no rows. Also what a row says about its thread.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/NotificationCenter.h"
#include "net/Params.h"
#include "ui/ListPaging.h"

class ForumMemberList {
  public:
    static constexpr int kPageSize = 10;
    using Request = ListPaging::Request;
    enum class Result { replaced, appended, refused, stale };

    ForumMemberList() : paging_(kPageSize) {}

    Request first() { return paging_.first(); }
    std::optional<Request> next() { return paging_.next(); }
    // {pageSize, pageNo} of a request.
    net::Params params(const Request& request) const;

    // The decoded reply (nullptr: not JSON) of `request`.
    Result take(const Request& request, const nlohmann::json* reply);
    // No answer: false when the request was already answered in vain.
    bool lose(const Request& request) { return paging_.fail(request); }

    const std::vector<nlohmann::json>& rows() const { return rows_; }
    const ListPaging& paging() const { return paging_; }

  private:
    ListPaging paging_;
    std::vector<nlohmann::json> rows_;
};

// What a row of these lists says about its thread; ids and boards read from
// a number or numeric text.
struct ForumThreadOfRow {
    std::int64_t postId = 0;
    std::string title;
    int forumId = 0;
    std::string sectionName;
    // Vote threads live in board 6 only.
    bool isVote = false;
};
ForumThreadOfRow forumThreadOfRow(const nlohmann::json& row);
// The row as "OpenPostContent" hands it on: each key with its JSON value.
base::UserInfo forumRowUserInfo(const nlohmann::json& row);
