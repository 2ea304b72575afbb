#pragma once
// The forum side of the forum API: boards with sections and types, thread
// lists and banners, threads with floors and pictures, new threads and
// replies (multipart, with pictures), votes, collections, my threads and
// replies, and the member profile that the forum shows and edits.
//
// Tables (all ids INTEGER):
//   forum_sections(id, name); forum_boards(id, name, section_id, parent_id,
//           open_for_threads): the nine boards have ids 1 to 9 and parent 0;
//           the tips board's sub-boards have parent 8 and ids of their own.
//   forum_types(id, board_id, parent_id, name): the types of a sub-board.
//   forum_threads(id, board_id 1..9, sub_board_id, type_id, title, member_id,
//           created_at, views); forum_floors(id, thread_id, member_id,
//           content HTML, is_first, created_at); forum_floor_pictures(floor_id,
//           sort, path); forum_vote_items(id, thread_id, item, sort);
//           forum_votes(thread_id, member_id, item_id); forum_collections.
// The forum user id is the member id.

#include "server/core/ServerContext.h"

namespace server {

class ForumModule : public Module {
  public:
    void createTables(Database& db) override;
    // Seeds the whole forum side: boards, threads, floors, votes, and the
    // friends and messages of the Friend and Message modules.
    void seed(Database& db, const SeedContext& seed) override;
    void registerRoutes(httplib::Server& http, ServerContext& context) override;
};

}  // namespace server
