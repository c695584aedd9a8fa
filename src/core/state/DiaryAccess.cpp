/*
 * Gathers the diary's path and the stored copies of its key, then tries a password on those
 * copies. What read() returns is all that open() works from, so open() asks neither the settings
 * nor the preferences. One damaged copy does not end the attempt while another may still give the
 * key.
 */
#include "state/DiaryAccess.h"

#include "Error.h"
#include "Log.h"
#include "crypto/PasswordVault.h"
#include "services/SettingsService.h"
#include "state/Preferences.h"
#include "storage/DiaryKeys.h"
#include "storage/DiaryStore.h"

#include <QFileInfo>
#include <exception>

namespace DiaryAccess {

Copies read() {
    Copies copies;
    copies.path = DiaryStore::pathFor(SettingsService::getSettings().dataDirectory);
    copies.exists = QFileInfo::exists(copies.path);
    if (!copies.exists)
        return copies;
    copies.preferences = PasswordVault::readSecrets();
    try {
        // On a StorageError the file's copy stays empty, and the preferences' copy can still open
        // the diary.
        copies.file = DiaryKeys::readFile(copies.path);
    } catch (const StorageError &e) {
        PWARN() << "Could not read the key the diary carries: " << e.message();
    }
    copies.tags = Preferences::storedTags();
    return copies;
}

std::optional<Opened> open(const Copies &found, const QString &password) {
    if (!found.exists)
        return std::nullopt;
    const PasswordVault::Secrets &preferences = found.preferences;
    const PasswordVault::Secrets &file = found.file;
    QList<const PasswordVault::Secrets *> copies;
    if (preferences.passwordRecord)
        copies.append(&preferences);
    // An identical second copy is left out, since trying it would repeat the same work for the
    // same answer.
    if (DiaryKeys::opensWithPassword(file) && !(file == preferences))
        copies.append(&file);

    std::exception_ptr failure;
    for (const PasswordVault::Secrets *copy : copies) {
        try {
            auto unlocked = PasswordVault::unlock(*copy, password, PasswordVault::defaultParams());
            // A key made just now is not the one the rows are under.
            if (unlocked && !unlocked->keyIsNew)
                return Opened{found.path, std::move(unlocked->masterKey), found.tags};
        } catch (const PennoryError &e) {
            PWARN() << "A stored copy of the key does not open: " << e.message();
            if (!failure)
                failure = std::current_exception();
        }
    }
    // An error outranks a plain mismatch: if the first copy throws and the second gives nothing,
    // the caller gets the first error, not an empty answer.
    if (failure)
        std::rethrow_exception(failure);
    return std::nullopt;
}

} // namespace DiaryAccess
