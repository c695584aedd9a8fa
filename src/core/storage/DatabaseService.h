#pragma once

#include "models/DiaryEntry.h"
#include "crypto/SecureBytes.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

class SqliteDatabase;

// The entries in "diary.db" inside the settings' data directory (or the "diary" folder of the
// documents folder). Owns the one connection and the master key of the running program, and
// enciphers title and content of every row with it. Storage failures throw StorageError.
class DatabaseService {
public:
    static void initialize();

    // The open connection for the current data directory; opened (and created) lazily,
    // reopened when the data directory or the password changed.
    static SqliteDatabase &database();

    // Hands over the password the user typed and the master key it opened. The key work
    // itself (Argon2id) is done by the caller, off the UI thread.
    static void setPassword(const QString &password, const SecureBytes &masterKey);

    static qint64 insertEntry(const DiaryEntry &entry);
    // Rows changed: 0 when the entry's id is not in this file (the caller inserts it then).
    static int updateEntry(const DiaryEntry &entry);
    static void deleteEntry(qint64 id);
    static std::optional<DiaryEntry> getEntryByDate(const QDateTime &date);
    // Newest first by creation; rows that cannot be read are left out with a diagnostic line,
    // and so are damaged rows: a row whose integrity tag does not match, or one without a tag
    // once SettingsService::rowsTagged().
    static QList<DiaryEntry> getAllEntries();
    // One row by its id, deciphered; absent when there is none or it cannot be read.
    static std::optional<DiaryEntry> getEntryById(qint64 id);
    // Tags those rows, enciphering again in the current form any field stored in an older
    // form, in one transaction; then reclaims the free pages so the old forms do not linger in
    // the file. A row that is damaged (see getAllEntries) is left as it is.
    static void sealRows(SqliteDatabase &db, const SecureBytes &key, const QList<qint64> &ids,
                         bool tagsRequired);
    // Enciphers and tags every row that opens with oldKey under newKey instead, inside an
    // exclusive transaction that is left open: the caller commits it once the new key is
    // stored, or rolls it back. progress(done, total) is called after each row, on the calling
    // thread. Gives the number of rows left as they were (damaged or unreadable). On failure
    // the transaction is rolled back and the error passed on.
    static int rekeyRows(SqliteDatabase &db, const SecureBytes &oldKey, const SecureBytes &newKey,
                         bool tagsRequired, const std::function<void(int, int)> &progress);
    // Whether the folder's diary.db holds entries enciphered under some key. Reads only; a
    // missing file, or one that is not a diary, holds none.
    static bool folderHoldsEncipheredDiary(const QString &folder);
    // Makes sure the file exists with its schema and gives its path, for such a reader.
    static QString preparedDatabasePath();

    static void closeDatabase();

    // Deletes every row of both tables, removes the stored settings, password record, first-run
    // flag and wrapped key and the copies kept of damaged preferences and diary files, forgets
    // the connection and wipes the master key.
    static void clearAllData();

    static bool hasMasterKey();
    // A copy of the open master key, for re-wrapping it under a new password.
    static std::optional<SecureBytes> currentMasterKey();
    // Wipes the master key from memory (shutdown).
    static void forgetMasterKey();

    static QString _getDatabasePath();

    // Drops all process-wide state without touching files (tests).
    static void resetForTesting();
};
