#pragma once

#include "Error.h"
#include "crypto/DataEncryption.h"
#include "crypto/MasterKeyManager.h"
#include "crypto/PasswordVault.h"
#include "models/DiaryEntry.h"
#include "services/SettingsService.h"
#include "storage/DiaryStore.h"
#include "storage/Sqlite.h"

#include <QFileInfo>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

// What a diary holds on disk, looked at the way a person with the file and the password could:
// with connections of the test's own, never through the state under test or its store.

// The diary file of the data folder in the stored settings.
inline QString diaryFile() {
    return DiaryStore::pathFor(SettingsService::getSettings().dataDirectory);
}

inline std::unique_ptr<SqliteDatabase> &rawDiaryConnection() {
    static std::unique_ptr<SqliteDatabase> db;
    return db;
}

// The test's own connection to diaryFile(), past the state and its store, for looking at rows
// or planting them. Kept open until closeRawDiary() or until another file is asked for; a
// missing file is made with its schema first.
inline SqliteDatabase &rawDiary() {
    const QString path = diaryFile();
    std::unique_ptr<SqliteDatabase> &db = rawDiaryConnection();
    if (db && db->path() == path)
        return *db;
    db.reset();
    if (!QFileInfo::exists(path))
        DiaryStore::prepare(path);
    db = std::make_unique<SqliteDatabase>(path);
    return *db;
}

inline void closeRawDiary() {
    rawDiaryConnection().reset();
}

// The master key the stored wrapped key opens with the password.
inline SecureBytes storedMasterKey(const QString &password = QStringLiteral("secret1")) {
    return MasterKeyManager::unwrapMasterKey(PasswordVault::readSecrets().wrappedKey.value(),
                                             password);
}

// The entries the file holds, deciphered with the stored key, newest first by creation: read
// past the state and its store, with a connection of the test's own.
inline QList<DiaryEntry> storedEntries(const QString &password = QStringLiteral("secret1")) {
    const SecureBytes key = storedMasterKey(password);
    QList<DiaryEntry> entries;
    auto stmt = rawDiary().prepare("SELECT id, date, title, content, created_at, updated_at "
                                   "FROM diary_entries ORDER BY created_at DESC, id DESC");
    while (stmt.step()) {
        QVariantMap row;
        for (int c = 0; c < stmt.columnCount(); ++c)
            row.insert(stmt.columnName(c), stmt.value(c));
        try {
            for (const char *field : {"title", "content"})
                row[field] = DataEncryption::decryptData(row.value(field).toString(), key);
        } catch (const CryptoError &) {
            continue; // not the person's: the program would not show it either
        }
        entries.append(DiaryEntry::fromMap(row));
    }
    return entries;
}

// The newest stored entry of the day, as storedEntries() reads it.
inline std::optional<DiaryEntry> storedEntryOf(const QDateTime &date,
                                               const QString &password = QStringLiteral("secret1")) {
    for (const DiaryEntry &e : storedEntries(password))
        if (e.date().date() == date.date())
            return e;
    return std::nullopt;
}

// Rows in the diary file of the current data directory.
inline int rowCount() {
    auto stmt = rawDiary().prepare("SELECT COUNT(*) FROM diary_entries");
    stmt.step();
    return stmt.value(0).toInt();
}

