/*
 * Keeps one in-memory dictionary of persisted values tied to the preferences file in the documents
 * folder. Each access first calls loadIfNeeded, which rereads when documentsDir() now points
 * elsewhere. Each effective change writes the whole dictionary back through save. dirty_ records a
 * failed write so synchronize can retry it.
 */
#include "base/UserDefaults.h"

#include "base/Folders.h"

namespace base {

UserDefaults& UserDefaults::standard() {
    static UserDefaults defaults;
    return defaults;
}

void UserDefaults::loadIfNeeded() {
    std::filesystem::path path = documentsDir() / kFileName;
    // When the documents folder has changed, the values in memory are dropped, including changes
    // an earlier failed write left unsaved.
    if (path == loadedFrom_) return;
    loadedFrom_ = path;
    dirty_ = false;
    auto stored = plist::readFile(path);
    // A missing, unreadable or non-dictionary file starts as an empty dictionary.
    values_ = stored && stored->isDictionary() ? std::move(*stored) : plist::Value::dictionary();
}

bool UserDefaults::save() {
    dirty_ = !plist::writeFile(loadedFrom_, values_);
    return !dirty_;
}

plist::Value UserDefaults::object(std::string_view key) {
    std::lock_guard lock(mutex_);
    loadIfNeeded();
    return values_[key];
}

void UserDefaults::setObject(std::string_view key, plist::Value value) {
    std::lock_guard lock(mutex_);
    loadIfNeeded();
    // Equal values are skipped, so a repeated set causes no write, and removing a missing key
    // writes nothing.
    if (values_[key] == value) return;
    values_.set(key, std::move(value));
    save();
}

void UserDefaults::removeObject(std::string_view key) {
    setObject(key, plist::Value());
}

bool UserDefaults::boolValue(std::string_view key) {
    return object(key).boolValue();
}
std::int64_t UserDefaults::integerValue(std::string_view key) {
    return object(key).intValue();
}
double UserDefaults::doubleValue(std::string_view key) {
    return object(key).realValue();
}
std::string UserDefaults::stringValue(std::string_view key) {
    return object(key).textValue();
}

bool UserDefaults::synchronize() {
    std::lock_guard lock(mutex_);
    loadIfNeeded();
    // With a clean state, nothing is written.
    return dirty_ ? save() : true;
}

void UserDefaults::reset() {
    std::lock_guard lock(mutex_);
    loadedFrom_.clear();
    values_ = plist::Value::dictionary();
    dirty_ = false;
}

}  // namespace base
