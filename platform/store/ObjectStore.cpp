/*
 * Keeps the model's entities as tables in an SQLite file and hands rows out as ManagedObjects.
 * Inserts, changes and deletes are staged in a shared ChangeSet until save writes them in one
 * transaction. The file opens lazily: a missing file is made only at the first save, and a failure
 * to open marks the store failed, so it reads as empty and its saves roll back. A fetch merges
 * rows from the file with staged objects, reusing the registered object for each row so that every
 * holder sees one instance, then filters and sorts them.
 */
#include "store/ObjectStore.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <set>

#include <unistd.h>

#include "base/Log.h"
#include "store/ChangeSet.h"
#include "store/SqliteStatement.h"

namespace store {
namespace {

// Every table's own key column; attribute names cannot start with "_".
const std::string keyColumn = "\"_pk\"";

// Maps each attribute type to the column type declared for it; the empty string is reached only
// for a value outside the enum.
const char* columnType(AttributeType type) {
    switch (type) {
        case AttributeType::text:
            return "TEXT";
        case AttributeType::integer:
            return "INTEGER";
        case AttributeType::real:
            return "REAL";
        case AttributeType::data:
            return "BLOB";
    }
    return "";
}

// True only when every statement in sql ran; the error text is left for sqlite3_errmsg.
bool execute(sqlite3* db, const std::string& sql) {
    return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Drops every entry that points at object, matched by address.
void eraseObject(std::vector<std::shared_ptr<ManagedObject>>& list, const ManagedObject* object) {
    std::erase_if(list, [&](const auto& entry) { return entry.get() == object; });
}

}  // namespace

ObjectStore::ObjectStore(std::filesystem::path file, Model model)
    : file_(std::move(file)), model_(std::move(model)), changes_(std::make_shared<ChangeSet>()) {
    std::error_code error;
    const auto status = std::filesystem::symlink_status(file_, error);
    // Any existing path, including a folder or a dangling link (symlink_status does not follow
    // it), is opened now, so a file that cannot be used is reported at once rather than at the
    // first save.
    if (status.type() != std::filesystem::file_type::not_found) {
        ensureOpen(false);
        return;
    }
    // Not there yet: made at the first save, in a folder that must take it.
    const auto folder = file_.has_parent_path() ? file_.parent_path() : std::filesystem::path(".");
    // The folder must exist and be writable and searchable, since SQLite creates the file and its
    // log there; otherwise the store fails now.
    if (!std::filesystem::is_directory(folder, error) || ::access(folder.c_str(), W_OK | X_OK) != 0)
        failed("its folder cannot take it");
}

// Once failed_ is set, ensureOpen never tries again and fetch returns nothing.
void ObjectStore::failed(const char* reason) {
    base::log("Object store {} cannot be opened ({}); it reads as empty and saves fail", file_.string(),
              reason);
    failed_ = true;
}

// With create false, a missing file returns false without failing the store, so fetch treats it as
// empty and a later call may still open it.
bool ObjectStore::ensureOpen(bool create) {
    if (db_) return true;
    if (failed_) return false;
    std::error_code error;
    if (!create &&
        std::filesystem::symlink_status(file_, error).type() == std::filesystem::file_type::not_found)
        return false;  // another copy of the program may make it later
    if (openFile()) return true;
    // sqlite3_open_v2 can return a handle even when it fails; that handle carries the message and
    // must be closed. A null handle means allocation failed.
    failed(db_ ? sqlite3_errmsg(db_) : "out of memory");
    sqlite3_close_v2(db_);
    db_ = nullptr;
    return false;
}

ObjectStore::~ObjectStore() {
    // Unsaved changes die with the store, as they would with the process.
    sqlite3_close_v2(db_);
}

// One store per resolved path for the whole process: "./a.db" and "a.db" get the same object, and
// the model given first is the one used afterwards.
std::shared_ptr<ObjectStore> ObjectStore::shared(const std::filesystem::path& file, const Model& model) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<ObjectStore>> stores;
    std::error_code error;
    auto key = std::filesystem::weakly_canonical(std::filesystem::absolute(file, error), error).string();
    // When the path cannot be resolved, the path as given is the key.
    if (key.empty()) key = file.string();
    std::lock_guard lock(mutex);
    auto& store = stores[key];
    if (!store) store = std::make_shared<ObjectStore>(file, model);
    return store;
}

bool ObjectStore::openFile() {
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    // db_ may be set even when this fails; ensureOpen closes it.
    if (sqlite3_open_v2(file_.c_str(), &db_, flags, nullptr) != SQLITE_OK) return false;
    sqlite3_extended_result_codes(db_, 1);
    // Another process holding the file (a second copy of the program) gets a
    // moment before a save gives up.
    sqlite3_busy_timeout(db_, 1000);
    // The write-ahead log keeps every committed save when the process dies in
    // the middle of the next one: a commit is in the log (the system's file
    // cache) when save() returns, so a killed program loses nothing; NORMAL
    // syncs the log at checkpoints rather than at every commit. Both read the
    // file, so a folder or a foreign file fails here.
    // Closing leaves the log for the next open to read instead of copying it
    // into the file on the way out (the log checkpoints itself as it grows).
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    return execute(db_, "PRAGMA synchronous=NORMAL") && execute(db_, "PRAGMA journal_mode=WAL") &&
           createTables();
}

bool ObjectStore::createTables() {
    // BEGIN IMMEDIATE takes the write lock first, so every table is made or none is, waiting up to
    // the busy timeout while another process writes.
    if (!execute(db_, "BEGIN IMMEDIATE")) return false;
    for (const auto& entity : model_.entities()) {
        if (!createTable(*entity)) {
            execute(db_, "ROLLBACK");
            return false;
        }
    }
    return execute(db_, "COMMIT");
}

// CREATE TABLE IF NOT EXISTS leaves an existing table as it is; the columns it lacks are added
// below.
bool ObjectStore::createTable(const Entity& entity) {
    std::string sql =
        "CREATE TABLE IF NOT EXISTS " + quoted(entity.name()) + " (" + keyColumn + " INTEGER PRIMARY KEY";
    for (const auto& attribute : entity.attributes()) {
        sql += ", " + quoted(attribute.name) + " " + columnType(attribute.type);
    }
    if (!execute(db_, sql + ")")) return false;

    // A file written with an older model gains the attributes added since.
    std::set<std::string> columns;
    // Column 1 of each table_info row is the column's name.
    SqliteStatement info(db_, "PRAGMA table_info(" + quoted(entity.name()) + ")");
    if (!info.isValid()) return false;
    while (info.step() == SQLITE_ROW) columns.insert(info.textColumn(1));
    for (const auto& attribute : entity.attributes()) {
        // Columns the model no longer declares stay in the file; they are never dropped, and
        // fetchRows does not read them.
        if (columns.count(attribute.name)) continue;
        if (!execute(db_, "ALTER TABLE " + quoted(entity.name()) + " ADD COLUMN " + quoted(attribute.name) +
                              " " + columnType(attribute.type))) {
            return false;
        }
    }
    return true;
}

// Returns the live object for a row, or null; an entry whose object has been released is erased
// here.
std::shared_ptr<ManagedObject> ObjectStore::registeredObject(const std::shared_ptr<const Entity>& entity,
                                                             std::int64_t id) {
    auto found = changes_->registered.find({entity->name(), id});
    if (found == changes_->registered.end()) return nullptr;
    auto object = found->second.lock();
    if (!object) changes_->registered.erase(found);
    return object;
}

bool ObjectStore::fetchRows(const std::shared_ptr<const Entity>& entity, const Attribute* whereAttribute,
                            const FetchRequest& request, std::vector<std::shared_ptr<ManagedObject>>& found,
                            std::set<const ManagedObject*>& seen) {
    // The columns come back as the key first, then the attributes in entity order, so result
    // column i+1 holds attribute i.
    std::string sql = "SELECT " + keyColumn;
    for (const auto& attribute : entity->attributes()) sql += ", " + quoted(attribute.name);
    sql += " FROM " + quoted(entity->name());
    if (whereAttribute)
        sql +=
            " WHERE " + quoted(whereAttribute->name) + (isNull(request.where->value) ? " IS NULL" : " = ?");
    SqliteStatement select(db_, sql);
    if (!select.isValid() ||
        (whereAttribute && !isNull(request.where->value) && !select.bind(1, request.where->value))) {
        base::log("Object store: fetch of {} failed: {}", entity->name(), sqlite3_errmsg(db_));
        return false;
    }

    int result;
    while ((result = select.step()) == SQLITE_ROW) {
        std::int64_t id = select.integerColumn(0);
        // A row that already has a live object yields that object, so staged values count instead
        // of the file's; the in-memory filter below then judges it by those values.
        auto object = registeredObject(entity, id);
        if (!object) {
            // A row read afresh; an object already out there keeps its own, possibly changed, values.
            object = std::make_shared<ManagedObject>(ManagedObject::Key(), entity, changes_);
            object->id_ = id;
            object->state_ = ManagedObject::State::saved;
            for (size_t i = 0; i < entity->attributes().size(); ++i) {
                object->values_[i] = select.column(static_cast<int>(i + 1), entity->attributes()[i].type);
            }
            object->savedValues_ = object->values_;
            changes_->registered[{entity->name(), id}] = object;
        }
        // seen stops staged objects that came from the file from being added a second time below.
        seen.insert(object.get());
        found.push_back(std::move(object));
    }
    // A step that ends with anything but SQLITE_DONE, such as a busy file, fails the whole fetch.
    if (result != SQLITE_DONE) {
        base::log("Object store: fetch of {} failed: {}", entity->name(), sqlite3_errmsg(db_));
        return false;
    }
    return true;
}

std::vector<std::shared_ptr<ManagedObject>> ObjectStore::fetch(const FetchRequest& request) {
    // A file not made yet holds nothing: what is staged is all there is.
    if (!ensureOpen(false) && failed_) return {};
    auto entity = model_.entity(request.entity);
    if (!entity) {
        base::log("Object store: no entity {}", request.entity);
        return {};
    }
    const Attribute* whereAttribute = nullptr;
    if (request.where) {
        whereAttribute = entity->attribute(request.where->attribute);
        // The compared value must fit the attribute's type before it is bound or compared.
        if (!whereAttribute || !fits(request.where->value, whereAttribute->type)) {
            base::log("Object store: cannot compare {}.{} with that value", entity->name(),
                      request.where->attribute);
            return {};
        }
    }
    if (request.sortBy && !entity->attribute(request.sortBy->attribute)) {
        base::log("Object store: cannot sort {} by {}", entity->name(), request.sortBy->attribute);
        return {};
    }

    std::vector<std::shared_ptr<ManagedObject>> found;
    std::set<const ManagedObject*> seen;
    // Without an open file, only staged objects are considered.
    if (db_ && !fetchRows(entity, whereAttribute, request, found, seen)) return {};

    // Staged changes: changed objects whose new values may now match, and
    // insertions; deletions leave.
    for (const auto* staged : {&changes_->updated, &changes_->inserted}) {
        for (const auto& object : *staged) {
            // Entities are matched by pointer identity, as every object shares its Entity with the
            // model.
            if (&object->entity() == entity.get() && !seen.count(object.get())) found.push_back(object);
        }
    }
    // Deleted and gone objects drop out. Every remaining object, whether from the file or staged,
    // is checked against the where value in memory, so a row whose new value no longer matches
    // leaves too.
    std::erase_if(found, [&](const auto& object) {
        if (object->state_ != ManagedObject::State::saved &&
            object->state_ != ManagedObject::State::inserted) {
            return true;
        }
        return whereAttribute &&
               compareValues(object->value(whereAttribute->name), request.where->value) != 0;
    });

    auto tieOrder = [](const ManagedObject& object) {
        // Saved rows by key, then unsaved insertions in the order they were made.
        bool unsaved = object.state_ == ManagedObject::State::inserted;
        // For example, saved keys 7 and 3 with insertions 2 and 1 sort as (false,3), (false,7),
        // (true,1), (true,2).
        return std::make_pair(unsaved,
                              unsaved ? static_cast<std::int64_t>(object.insertionOrder_) : object.id_);
    };
    // Objects with equal sort values fall back to the tie order, so repeated fetches return them
    // in the same order.
    std::sort(found.begin(), found.end(), [&](const auto& a, const auto& b) {
        if (request.sortBy) {
            int order =
                compareValues(a->value(request.sortBy->attribute), b->value(request.sortBy->attribute));
            // Descending reverses only the attribute comparison, not the tie order.
            if (order != 0) return request.sortBy->ascending ? order < 0 : order > 0;
        }
        return tieOrder(*a) < tieOrder(*b);
    });
    return found;
}

std::shared_ptr<ManagedObject> ObjectStore::insert(const std::string& entityName) {
    auto entity = model_.entity(entityName);
    if (!entity) {
        base::log("Object store: no entity {}", entityName);
        return nullptr;
    }
    // A new object starts as inserted, with absent values and id 0; it is registered only once
    // saved, when it has a key.
    auto object = std::make_shared<ManagedObject>(ManagedObject::Key(), entity, changes_);
    // The counter only grows over the store's life; save does not reset it.
    object->insertionOrder_ = ++changes_->insertions;
    changes_->inserted.push_back(object);
    return object;
}

void ObjectStore::remove(const std::shared_ptr<ManagedObject>& object) {
    // Null and objects of another store are ignored.
    if (!object || object->changes_.lock() != changes_) return;
    switch (object->state_) {
        case ManagedObject::State::inserted:
            // An unsaved insertion is simply dropped; nothing reaches the file.
            eraseObject(changes_->inserted, object.get());
            object->state_ = ManagedObject::State::gone;
            break;
        case ManagedObject::State::saved:
            // A changed saved object also stays in updated; writeChanges skips it there because
            // its state is no longer saved.
            object->state_ = ManagedObject::State::deleted;
            changes_->deleted.push_back(object);
            break;
        case ManagedObject::State::deleted:
        // Removing an object twice changes nothing.
        case ManagedObject::State::gone:
            break;
    }
}

bool ObjectStore::hasChanges() const {
    return !changes_->empty();
}

bool ObjectStore::save() {
    if (failed_) {
        // Already logged when the store failed to open.
        rollback();
        return false;
    }
    // With nothing staged, save succeeds without making the file.
    if (changes_->empty()) return true;
    // On the first save of a missing file, the file is created here.
    if (!ensureOpen(true)) {
        rollback();
        return false;
    }

    // Filled in insertion order, one key per inserted object.
    std::vector<std::int64_t> insertedIds;
    if (!execute(db_, "BEGIN IMMEDIATE")) {
        base::log("Object store save failed: {}", sqlite3_errmsg(db_));
        rollback();
        return false;
    }
    // A failed write or COMMIT undoes both the SQL transaction and the staged changes, so memory
    // again matches the file.
    if (!writeChanges(insertedIds) || !execute(db_, "COMMIT")) {
        base::log("Object store save failed: {}", sqlite3_errmsg(db_));
        execute(db_, "ROLLBACK");
        rollback();
        return false;
    }

    // Object states change only after the commit has succeeded.
    for (const auto& object : changes_->deleted) {
        object->state_ = ManagedObject::State::gone;
        // Unregistering means a later row with the same key is read as a new object.
        changes_->registered.erase({object->entity().name(), object->id_});
    }
    for (const auto& object : changes_->updated) {
        // A changed object that was deleted afterwards is gone by now, and its values are left as
        // they are.
        if (object->state_ == ManagedObject::State::gone) continue;
        object->savedValues_ = object->values_;
        object->changed_ = false;
    }
    for (size_t i = 0; i < changes_->inserted.size(); ++i) {
        const auto& object = changes_->inserted[i];
        // insertedIds[i] pairs with inserted[i], because writeChanges pushes one key per insertion
        // in the same order.
        object->id_ = insertedIds[i];
        object->state_ = ManagedObject::State::saved;
        object->savedValues_ = object->values_;
        changes_->registered[{object->entity().name(), object->id_}] = object;
    }
    changes_->inserted.clear();
    changes_->updated.clear();
    changes_->deleted.clear();
    return true;
}

bool ObjectStore::writeChanges(std::vector<std::int64_t>& insertedIds) {
    // Deletes run first, then updates, then inserts, all inside save's transaction.
    for (const auto& object : changes_->deleted) {
        SqliteStatement statement(
            db_, "DELETE FROM " + quoted(object->entity().name()) + " WHERE " + keyColumn + " = ?");
        if (!statement.isValid() || !statement.bind(1, object->id_) || !statement.run()) return false;
    }
    for (const auto& object : changes_->updated) {
        if (object->state_ != ManagedObject::State::saved) continue;  // deleted above
        const auto& attributes = object->entity().attributes();
        // An entity without attributes has no columns to update.
        if (attributes.empty()) continue;
        std::string sql = "UPDATE " + quoted(object->entity().name()) + " SET ";
        for (size_t i = 0; i < attributes.size(); ++i)
            sql += (i ? ", " : "") + quoted(attributes[i].name) + " = ?";
        sql += " WHERE " + keyColumn + " = ?";
        SqliteStatement statement(db_, sql);
        if (!statement.isValid()) return false;
        int index = 1;
        for (const auto& value : object->values_) {
            if (!statement.bind(index++, value)) return false;
        }
        if (!statement.bind(index, object->id_) || !statement.run()) return false;
    }
    for (const auto& object : changes_->inserted) {
        const auto& attributes = object->entity().attributes();
        std::string sql = "INSERT INTO " + quoted(object->entity().name());
        if (attributes.empty()) {
            // DEFAULT VALUES makes a row with only a fresh key.
            sql += " DEFAULT VALUES";
        } else {
            std::string names, places;
            for (size_t i = 0; i < attributes.size(); ++i) {
                names += (i ? ", " : "") + quoted(attributes[i].name);
                places += i ? ", ?" : "?";
            }
            sql += " (" + names + ") VALUES (" + places + ")";
        }
        SqliteStatement statement(db_, sql);
        if (!statement.isValid()) return false;
        int index = 1;
        for (const auto& value : object->values_) {
            if (!statement.bind(index++, value)) return false;
        }
        if (!statement.run()) return false;
        // The key SQLite gave the row just inserted on this connection.
        insertedIds.push_back(sqlite3_last_insert_rowid(db_));
    }
    return true;
}

// Returns memory to what the file holds: changed values revert, deletions come back as saved, and
// insertions become gone.
void ObjectStore::rollback() {
    for (const auto& object : changes_->updated) {
        object->values_ = object->savedValues_;
        object->changed_ = false;
    }
    for (const auto& object : changes_->deleted) {
        object->state_ = ManagedObject::State::saved;
        // A deleted object may have been changed first; it returns to its saved values too.
        object->values_ = object->savedValues_;
        object->changed_ = false;
    }
    // Dropped insertions keep their values, but their state is gone and they are no longer staged.
    for (const auto& object : changes_->inserted) object->state_ = ManagedObject::State::gone;
    changes_->inserted.clear();
    changes_->updated.clear();
    changes_->deleted.clear();
}

}  // namespace store
