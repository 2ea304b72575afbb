/*
 * Tests an SQLite-backed object store that stages inserts, edits and deletions in memory and
 * writes them to the file in one save. Objects come from insert and fetch, and fetch merges staged
 * changes with saved rows, so reads show unsaved work while a second store on the same file sees
 * only what was saved. The tests cover sorting and equality filters, typed values, failed and
 * interrupted saves, unopenable paths, stores shared per file and files written with an older
 * model. A log sink counts what the store reports.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/Log.h"
#include "store/ObjectStore.h"
#include "support/TestFixture.h"

namespace object_store_test {

using namespace store;

namespace {

// One entity with one attribute of each type: text, integer, real and data.
const Model lineModel{Entity("Line", {{"key", AttributeType::text},
                                      {"count", AttributeType::integer},
                                      {"price", AttributeType::real},
                                      {"picture", AttributeType::data}})};

// Routes log lines into this object for as long as it lives; it must be made before the store call
// whose logging is counted.
class LogCapture {
  public:
    LogCapture() {
        // The sink is a plain function taking a context pointer, so the object passes itself and
        // the lambda casts it back.
        base::setLogSink([](std::string_view line,
                            void* self) { static_cast<LogCapture*>(self)->lines.emplace_back(line); },
                         this);
    }
    // Clearing the sink keeps the store from writing through a destroyed capture after the test's
    // scope ends.
    ~LogCapture() { base::setLogSink(nullptr, nullptr); }
    std::vector<std::string> lines;
};

class ObjectStoreTest : public testing_support::TamvoTest {
  protected:
    std::filesystem::path file() const { return tempDir() / "Lines.sqlite"; }

    std::unique_ptr<ObjectStore> open() { return std::make_unique<ObjectStore>(file(), lineModel); }

    // Inserts a staged Line and fails the test if either typed set is refused; the count must be
    // std::int64_t to match the integer attribute.
    static std::shared_ptr<ManagedObject> add(ObjectStore& store, const std::string& key,
                                              std::int64_t count) {
        auto line = store.insert("Line");
        EXPECT_TRUE(line->setValue("key", key));
        EXPECT_TRUE(line->setValue("count", count));
        return line;
    }

    static std::vector<std::string> keys(const std::vector<std::shared_ptr<ManagedObject>>& objects) {
        std::vector<std::string> result;
        for (const auto& object : objects) result.push_back(object->text("key"));
        return result;
    }

    // key=count pairs of every row, in key order, as a fresh store reads the file.
    std::vector<std::string> onDisk() {
        // A separate store on the same file, so staged changes held by the test's own store are
        // never part of what it reads.
        ObjectStore reader(file(), lineModel);
        std::vector<std::string> rows;
        for (const auto& row : reader.fetch({"Line", {}, SortOrder{"key"}})) {
            rows.push_back(row->text("key") + "=" + std::to_string(row->integer("count")));
        }
        return rows;
    }

    using Rows = std::vector<std::string>;
};

}  // namespace

TEST_F(ObjectStoreTest, RowsSurviveClosingAndReopening) {
    {
        auto store = open();
        ASSERT_TRUE(store->isAvailable());
        auto line = add(*store, "购物车", 2);
        EXPECT_TRUE(line->setValue("price", 12.5));
        EXPECT_TRUE(line->setValue("picture", Data{0, 1, 255}));
        add(*store, "2", 1);  // price and picture stay unset
        // An inserted object has id 0 until a save writes its row and gives it one.
        EXPECT_EQ(line->objectId(), 0);
        ASSERT_TRUE(store->save());
        EXPECT_NE(line->objectId(), 0);
        EXPECT_FALSE(store->hasChanges());
    }
    auto store = open();
    auto rows = store->fetch({"Line", {}, SortOrder{"key"}});
    ASSERT_EQ(keys(rows), (Rows{"2", "购物车"}));
    EXPECT_EQ(rows[1]->integer("count"), 2);
    EXPECT_EQ(rows[1]->real("price"), 12.5);
    EXPECT_EQ(rows[1]->value("picture"), Value(Data{0, 1, 255}));
    // Attributes never set read back as null, not as zero or empty.
    EXPECT_TRUE(isNull(rows[0]->value("price")));
    EXPECT_TRUE(isNull(rows[0]->value("picture")));
}

TEST_F(ObjectStoreTest, SortsByOneAttributeTextAsText) {
    auto store = open();
    add(*store, "9", 9);
    add(*store, "10", 10);
    ASSERT_TRUE(store->save());
    add(*store, "1", 1);  // staged only: fetches sort it in with the saved rows

    // Text sorts by character, so 10 comes before 9, while the integer count sorts by value.
    // Without a sort order, saved rows come first in insertion order, followed by staged ones.
    struct Case {
        std::optional<SortOrder> sort;
        Rows expected;
    } cases[] = {
        {SortOrder{"key", true}, {"1", "10", "9"}},
        {SortOrder{"key", false}, {"9", "10", "1"}},
        {SortOrder{"count", true}, {"1", "9", "10"}},
        {SortOrder{"count", false}, {"10", "9", "1"}},
        {std::nullopt, {"9", "10", "1"}},  // saved rows first, in the order they were made
    };
    for (const auto& c : cases) {
        EXPECT_EQ(keys(store->fetch({"Line", {}, c.sort})), c.expected)
            << (c.sort ? c.sort->attribute + (c.sort->ascending ? " up" : " down") : "unsorted");
    }
    ASSERT_TRUE(store->save());
    // The staged row is written by this save alongside the two saved earlier.
    EXPECT_EQ(onDisk(), (Rows{"1=1", "10=10", "9=9"}));
}

TEST_F(ObjectStoreTest, FetchesRowsWhoseAttributeEqualsAValue) {
    // The filter value is matched as data, so a string with SQL syntax finds only its own row and
    // leaves the table intact.
    const std::string hostile = "x'); DROP TABLE \"Line\"; --";
    auto store = open();
    add(*store, "a", 1);
    add(*store, "b", 2);
    add(*store, "b", 3);
    add(*store, hostile, 4);
    store->insert("Line");  // no key at all
    ASSERT_TRUE(store->save());

    // Matching is by type and case-sensitive. A null Value finds the row with no key, whose unset
    // count reads as 0. An integer never equals text, and an unknown attribute matches nothing.
    struct Case {
        Equality where;
        std::vector<std::int64_t> counts;
    } cases[] = {
        {{"key", "a"}, {1}},     {{"key", "b"}, {2, 3}}, {{"key", hostile}, {4}},
        {{"key", Value()}, {0}}, {{"key", "A"}, {}},     {{"count", std::int64_t{3}}, {3}},
        {{"count", "3"}, {}},    // wrong type: no match, not a conversion
        {{"missing", "a"}, {}},  // unknown attribute
    };
    for (const auto& c : cases) {
        std::vector<std::int64_t> counts;
        for (const auto& row : store->fetch({"Line", c.where, SortOrder{"count"}}))
            counts.push_back(row->integer("count"));
        EXPECT_EQ(counts, c.counts) << c.where.attribute;
    }
    // With no filter, every row including the keyless one comes back; an entity outside the model
    // gives an empty list.
    EXPECT_EQ(store->fetch({"Line"}).size(), 5u);
    EXPECT_TRUE(store->fetch({"Nothing"}).empty());
}

TEST_F(ObjectStoreTest, OneObjectPerRowAndTypedValuesOnly) {
    auto store = open();
    add(*store, "a", 1);
    ASSERT_TRUE(store->save());
    auto first = store->fetch({"Line"}).at(0);
    auto again = store->fetch({"Line", Equality{"key", "a"}}).at(0);
    // Two fetches of the same row return the same shared object, so a change made through one is
    // seen through the other.
    EXPECT_EQ(first, again);

    // A real value for an integer attribute, text for an integer and an unknown attribute are all
    // refused and stage nothing.
    EXPECT_FALSE(first->setValue("count", 2.5));
    EXPECT_FALSE(first->setValue("count", "2"));
    EXPECT_FALSE(first->setValue("colour", "red"));
    EXPECT_FALSE(store->hasChanges());
    EXPECT_EQ(first->integer("count"), 1);
    // Reading an integer attribute as text gives an empty string rather than a converted number.
    EXPECT_EQ(first->text("count"), "");  // typed readers do not convert
}

TEST_F(ObjectStoreTest, UnsavedChangesShowInFetchesButNotOnDisk) {
    auto store = open();
    add(*store, "a", 1);
    add(*store, "b", 2);
    ASSERT_TRUE(store->save());

    auto rows = store->fetch({"Line", {}, SortOrder{"key"}});
    // Removing, editing and inserting are only staged here; the file still holds a and b.
    store->remove(rows[0]);
    rows[1]->setValue("key", "c");
    add(*store, "d", 4);
    EXPECT_TRUE(store->hasChanges());
    // Fetch merges the staged work: the removed row is gone, the renamed one sorts as c and the
    // new row appears.
    EXPECT_EQ(keys(store->fetch({"Line", {}, SortOrder{"key"}})), (Rows{"c", "d"}));
    EXPECT_EQ(keys(store->fetch({"Line", Equality{"key", "c"}})), (Rows{"c"}));
    EXPECT_TRUE(store->fetch({"Line", Equality{"key", "b"}}).empty());

    EXPECT_EQ(onDisk(), (Rows{"a=1", "b=2"}));
    store.reset();  // closed without saving
    EXPECT_EQ(onDisk(), (Rows{"a=1", "b=2"}));
}

// Checks that saving a removal deletes only that row and moves the object from deleted to gone.
TEST_F(ObjectStoreTest, DeleteThenSaveRemovesExactlyThatRow) {
    auto store = open();
    for (auto key : {"1", "2", "3"}) add(*store, key, 1);
    ASSERT_TRUE(store->save());
    auto row = store->fetch({"Line", Equality{"key", "2"}}).at(0);
    store->remove(row);
    EXPECT_EQ(row->state(), ManagedObject::State::deleted);
    ASSERT_TRUE(store->save());
    EXPECT_EQ(row->state(), ManagedObject::State::gone);
    EXPECT_EQ(onDisk(), (Rows{"1=1", "3=1"}));

    // An insertion removed before any save never reaches the file.
    store->remove(add(*store, "4", 1));
    // Removing an insertion that was never saved cancels it out, leaving nothing staged.
    EXPECT_FALSE(store->hasChanges());
    ASSERT_TRUE(store->save());
    EXPECT_EQ(onDisk(), (Rows{"1=1", "3=1"}));
}

// Checks that a save failing partway is rolled back as a whole: the file keeps its old rows and
// the store drops every staged change.
TEST_F(ObjectStoreTest, FailedSaveLeavesTheFileAndEarlierRowsAsTheyWere) {
    auto store = open();
    add(*store, "a", 1);
    add(*store, "b", 2);
    ASSERT_TRUE(store->save());

    // Another writer makes the table refuse one key, so the save fails after
    // its deletion and change have already been written inside the transaction.
    sqlite3* db = nullptr;
    // A second connection adds the trigger straight to the file, outside the store.
    ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TRIGGER refuse BEFORE INSERT ON Line WHEN NEW.key = 'bad' "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    auto rows = store->fetch({"Line", {}, SortOrder{"key"}});
    store->remove(rows[0]);
    rows[1]->setValue("count", std::int64_t{20});
    auto bad = add(*store, "bad", 3);
    LogCapture log;
    // The removal and the count change are written before the bad insert is refused, so only a
    // rolled-back transaction keeps them off disk.
    EXPECT_FALSE(store->save());
    EXPECT_FALSE(log.lines.empty());

    EXPECT_EQ(onDisk(), (Rows{"a=1", "b=2"}));
    // The staged changes are dropped: memory matches the file again.
    EXPECT_FALSE(store->hasChanges());
    // The refused insert becomes gone and the edited row's count returns to its saved value, so
    // memory agrees with the file.
    EXPECT_EQ(bad->state(), ManagedObject::State::gone);
    EXPECT_EQ(rows[1]->integer("count"), 2);
    EXPECT_EQ(keys(store->fetch({"Line", {}, SortOrder{"key"}})), (Rows{"a", "b"}));

    // The store keeps working after the failure, and the next save succeeds.
    add(*store, "c", 3);
    EXPECT_TRUE(store->save());
    EXPECT_EQ(onDisk(), (Rows{"a=1", "b=2", "c=3"}));
}

// A folder, a file that is not a database and a path in a folder that does not exist must all
// leave the store unavailable without changing anything on disk.
TEST_F(ObjectStoreTest, UnopenableFileReadsEmptyAndEverySaveFails) {
    auto folder = tempDir() / "folder.sqlite";
    std::filesystem::create_directories(folder);
    auto foreign = tempDir() / "foreign.sqlite";
    const std::string foreignText(4096, 'x');
    std::ofstream(foreign) << foreignText;

    for (const auto& path : {folder, foreign, tempDir() / "missing" / "Lines.sqlite"}) {
        LogCapture log;
        ObjectStore store(path, lineModel);
        EXPECT_FALSE(store.isAvailable()) << path;
        EXPECT_TRUE(store.fetch({"Line"}).empty());
        add(store, "a", 1);
        // Unlike a store whose file is just missing, an unavailable store shows no staged rows in
        // fetches.
        EXPECT_TRUE(store.fetch({"Line"}).empty());
        EXPECT_FALSE(store.save());
        EXPECT_FALSE(store.save());
        // The failure is logged once, when the store opens, with the path in the line; the failed
        // saves add no further lines.
        ASSERT_EQ(log.lines.size(), 1u) << path;  // reported once, at opening
        EXPECT_NE(log.lines[0].find(path.string()), std::string::npos);
    }
    // The foreign file is left as it was.
    std::stringstream kept;
    kept << std::ifstream(foreign).rdbuf();
    // Opening the foreign file did not overwrite or reformat its bytes.
    EXPECT_EQ(kept.str(), foreignText);
}

// A store over a path whose folder exists but whose file does not is available, reads empty, and
// creates the file only when a save has rows to write.
TEST_F(ObjectStoreTest, AMissingFileIsMadeOnlyByASaveWithSomethingToWrite) {
    auto store = open();
    EXPECT_TRUE(store->isAvailable());
    EXPECT_TRUE(store->fetch({"Line"}).empty());
    // A save with nothing staged succeeds without creating the file.
    EXPECT_TRUE(store->save());  // nothing staged: nothing written
    EXPECT_FALSE(std::filesystem::exists(file()));

    // Staged rows show before the file exists, as they do over an open one.
    add(*store, "b", 2);
    add(*store, "a", 1);
    EXPECT_EQ(keys(store->fetch({"Line", {}, SortOrder{"key"}})), (Rows{"a", "b"}));
    EXPECT_FALSE(std::filesystem::exists(file()));
    // This save is what creates the file, with both staged rows.
    ASSERT_TRUE(store->save());
    EXPECT_TRUE(std::filesystem::exists(file()));
    EXPECT_EQ(onDisk(), (Rows{"a=1", "b=2"}));
}

// Checks that a row is on disk once save has returned, even when the process is killed at once
// with no close or cleanup.
TEST_F(ObjectStoreTest, ASaveThatReturnedSurvivesTheProgramBeingKilledRightAfter) {
    // Once on a file the save itself makes, once on one that was there.
    for (const char* key : {"first", "second"}) {
        SCOPED_TRACE(key);
        // Each save runs in a forked child so it can be killed without ending the test process.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child signals its result by how it dies: SIGKILL after a successful save, SIGTERM
        // after a failed one; _exit runs only if the signal did not end it.
        if (child == 0) {
            ObjectStore store(file(), lineModel);
            add(store, key, 1);
            // Killed at once: no close, no checkpoint, nothing flushed on the way out.
            ::kill(::getpid(), store.save() ? SIGKILL : SIGTERM);
            ::_exit(1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        // Any signal other than SIGKILL means the child's save returned false.
        ASSERT_EQ(WTERMSIG(status), SIGKILL) << "the save failed";
    }
    // Both rows are read back, so both the save that created the file and the save into the
    // existing file were durable.
    EXPECT_EQ(onDisk(), (Rows{"first=1", "second=1"}));
}

TEST_F(ObjectStoreTest, SharedStoreIsOnePerFile) {
    auto store = ObjectStore::shared(file(), lineModel);
    // Paths are compared after normalizing, so a "." step in the path still gives the same store,
    // while another file gets its own.
    EXPECT_EQ(ObjectStore::shared(tempDir() / "." / "Lines.sqlite", lineModel), store);
    EXPECT_NE(ObjectStore::shared(tempDir() / "Other.sqlite", lineModel), store);

    // Changes staged through one holder are what every holder sees and saves.
    add(*store, "a", 1);
    // Saving through a second handle to the same store writes the row staged through the first.
    EXPECT_TRUE(ObjectStore::shared(file(), lineModel)->save());
    EXPECT_EQ(onDisk(), (Rows{"a=1"}));
}

// Checks that a file saved with an older model, lacking some attributes, opens under the full
// model with the new attributes readable and writable.
TEST_F(ObjectStoreTest, OlderFileGainsAttributesAddedToTheModel) {
    {
        // This model has only the key attribute, so the file it saves has no count, price or
        // picture.
        ObjectStore old(file(), Model{Entity("Line", {{"key", AttributeType::text}})});
        old.insert("Line")->setValue("key", "a");
        ASSERT_TRUE(old.save());
    }
    auto store = open();
    ASSERT_TRUE(store->isAvailable());
    auto row = store->fetch({"Line"}).at(0);
    EXPECT_EQ(row->text("key"), "a");
    // The added attribute reads as null on the old row until it is set and saved.
    EXPECT_TRUE(isNull(row->value("count")));
    row->setValue("count", std::int64_t{5});
    ASSERT_TRUE(store->save());
    EXPECT_EQ(onDisk(), (Rows{"a=5"}));
}

}  // namespace object_store_test
