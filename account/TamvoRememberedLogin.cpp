/*
 * Keeps the remembered login split between a property-list file that holds the account and the
 * credential store that holds the password. load reads the file, then either moves a legacy
 * password it finds or fetches the password from the store. save writes the file first and then
 * the store. replace saves and then posts the new pair.
 */
#include "account/TamvoRememberedLogin.h"

#include "base/Folders.h"
#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "base/PropertyList.h"
#include "sys/CredentialStore.h"

TamvoRememberedLogin::TamvoRememberedLogin(sys::CredentialStore& store) : store_(store) {}

TamvoRememberedLogin::TamvoRememberedLogin() : TamvoRememberedLogin(sys::CredentialStore::shared()) {}

std::filesystem::path TamvoRememberedLogin::filePath() {
    return base::documentsDir() / kFileName;
}

TamvoRememberedLogin::Login TamvoRememberedLogin::load() {
    auto file = base::plist::readFile(filePath());
    // A missing, unreadable, non-dictionary or empty file yields an empty Login.
    if (!file || !file->isDictionary() || file->size() == 0) return {};
    Login login{(*file)[kAccountKey].textValue(), {}};
    if (file->contains(kLegacyPasswordKey)) {
        login.password = (*file)[kLegacyPasswordKey].textValue();
        // The file is rewritten without the password only once the store has
        // it, so a failing store loses nothing.
        if (!login.account.empty() && store_.save(kCredentialService, login.account, login.password)) {
            file->erase(kLegacyPasswordKey);
            base::plist::writeFile(filePath(), *file);
        }
        // The legacy password is returned even when the account is empty or the store refused it;
        // in those cases the file keeps it.
        return login;
    }
    // A store with nothing for the account leaves the password empty.
    if (!login.account.empty()) login.password = store_.load(kCredentialService, login.account).value_or("");
    return login;
}

bool TamvoRememberedLogin::save(const std::string& account, const std::string& password) {
    auto file = base::plist::Value::dictionary();
    file.set(kAccountKey, account);
    if (!base::plist::writeFile(filePath(), file)) return false;
    // A store failure is only logged: the account stays remembered and save still reports true.
    if (!store_.save(kCredentialService, account, password))
        base::log("login: the credential store kept no password for the remembered account");
    return true;
}

bool TamvoRememberedLogin::replace(const std::string& account, const std::string& password) {
    const bool saved = save(account, password);
    // Posts whether or not the save succeeded.
    base::NotificationCenter::defaultCenter().post(kReplacedNotification, {},
                                                   {{"account", account}, {"password", password}});
    return saved;
}
