#pragma once
// An object store over one SQLite file: each entity of the model is a table,
// each object a row. Inserts, changes and deletions are staged in memory and
// written together by save(), in one transaction; until then nothing touches
// the file, and fetches already show the staged state. A file that is not
// there yet is made by the first save that has something to write (a first
// start writes nothing before it draws); until then the store reads as empty.
// A file that cannot be opened, or a folder it cannot be made in, is logged
// once; the store then reads as empty and every save fails.
// Main thread only.

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "store/FetchRequest.h"
#include "store/ManagedObject.h"
#include "store/Model.h"

struct sqlite3;

namespace store {

class ObjectStore {
  public:
    ObjectStore(std::filesystem::path file, Model model);
    ~ObjectStore();
    ObjectStore(const ObjectStore&) = delete;
    ObjectStore& operator=(const ObjectStore&) = delete;

    // The process's one store over `file`: the first call opens it with
    // `model`, later calls for the same file return that store.
    static std::shared_ptr<ObjectStore> shared(const std::filesystem::path& file, const Model& model);

    // Open, or not made yet in a folder where it can be.
    bool isAvailable() const { return db_ != nullptr || !failed_; }
    const std::filesystem::path& file() const { return file_; }
    const Model& model() const { return model_; }

    // Matching objects; empty for an unavailable store or a request that names
    // an unknown entity or attribute (logged). Rows whose keys tie keep their
    // order of insertion.
    std::vector<std::shared_ptr<ManagedObject>> fetch(const FetchRequest& request);
    // A new object of `entity` with every attribute unset, written at the next
    // save; nullptr for an unknown entity.
    std::shared_ptr<ManagedObject> insert(const std::string& entity);
    // Stages the object's deletion (an unsaved insertion is simply dropped).
    void remove(const std::shared_ptr<ManagedObject>& object);

    bool hasChanges() const;
    // Writes every staged change in one transaction. On failure the
    // transaction is rolled back, the file stays as it was, the staged
    // changes are dropped (objects return to their saved values) and the
    // answer is false.
    bool save();
    // Drops every staged change.
    void rollback();

  private:
    // Opens the file; a missing one only when `create` (else false, nothing logged).
    bool ensureOpen(bool create);
    bool openFile();
    void failed(const char* reason);
    bool createTables();
    bool createTable(const Entity& entity);
    // The saved rows a fetch asks for, each object once (in `seen`); false on a failed read (logged).
    bool fetchRows(const std::shared_ptr<const Entity>& entity, const Attribute* whereAttribute,
                   const FetchRequest& request, std::vector<std::shared_ptr<ManagedObject>>& found,
                   std::set<const ManagedObject*>& seen);
    bool writeChanges(std::vector<std::int64_t>& insertedIds);
    std::shared_ptr<ManagedObject> registeredObject(const std::shared_ptr<const Entity>& entity,
                                                    std::int64_t id);

    std::filesystem::path file_;
    Model model_;
    sqlite3* db_ = nullptr;
    bool failed_ = false;
    std::shared_ptr<ChangeSet> changes_;
};

}  // namespace store
