#pragma once

#include "crypto/SecureBytes.h"
#include "models/DiaryEntry.h"
#include "storage/DiaryLoader.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class DiaryLock;
class SqliteDatabase;
class SummaryRecord;

// One diary file ("diary.db") opened under its master key: the connection, the file's lock and
// the key that enciphers the title and content of every row and tags each row. The state owns
// one while the diary is unlocked; dropping it closes the file, lets go of the lock and wipes
// the key. Storage failures throw StorageError.
class DiaryStore {
public:
    // The diary file of a data folder; an empty folder means "diary" in the documents folder.
    static QString pathFor(const QString &dataDirectory);

    // Makes the file ready for a reader on another connection before any key is known: creates
    // missing folders (owner-only) and the file with its schema, or brings an older schema up
    // to date, under the diary's lock, which the result holds. Throws StorageError when
    // another process holds the diary or the folder cannot hold it.
    static std::shared_ptr<DiaryLock> prepare(const QString &path);

    // Opens the file as prepare() does (taking over `lock` when it is this file's) and keeps
    // the connection. The key must be a 32-byte master key. `tags` says whether a row without
    // a tag is damaged (every row has been tagged) or an older row of the person's.
    DiaryStore(const QString &path, SecureBytes masterKey, DiaryLoader::Tags tags,
               std::shared_ptr<DiaryLock> lock = {});
    ~DiaryStore();
    DiaryStore(const DiaryStore &) = delete;
    DiaryStore &operator=(const DiaryStore &) = delete;

    const QString &path() const { return _path; }
    const SecureBytes &masterKey() const { return _masterKey; }
    DiaryLoader::Tags tags() const { return _tags; }
    const std::shared_ptr<DiaryLock> &lock() const { return _lock; }
    SqliteDatabase &database() { return *_db; }

    // The rows are under another key from now on (a re-key committed them).
    void useKey(SecureBytes masterKey);

    // Each write stores the row's summary with it; the caller that has worked it out already
    // (EntrySummary::fromEntry) passes it in.
    qint64 insertEntry(const DiaryEntry &entry);
    qint64 insertEntry(const DiaryEntry &entry, const EntrySummary &summary);
    // Rows changed: 0 when the entry's id is not in this file or its row is damaged (the
    // caller inserts it then).
    int updateEntry(const DiaryEntry &entry);
    int updateEntry(const DiaryEntry &entry, const EntrySummary &summary);
    void deleteEntry(qint64 id);
    // The newest row of the entry's day; absent when there is none or it cannot be read.
    std::optional<DiaryEntry> getEntryByDate(const QDateTime &date);
    // Every readable row of the date's day, newest first by creation.
    QList<DiaryEntry> getEntriesOfDay(const QDate &day);
    // One row by its id, deciphered; absent when there is none or it cannot be read.
    std::optional<DiaryEntry> getEntryById(qint64 id);
    // Newest first by creation; rows that cannot be read are left out with a diagnostic line,
    // and so are damaged rows: a row whose integrity tag does not match, or one without a tag
    // once tags are required.
    QList<DiaryEntry> getAllEntries();

    // Deletes every row of both tables and reclaims the pages, so that no deleted text lingers
    // in the file. Needs no key: it runs on a locked diary too.
    static void clearEntries(SqliteDatabase &db);

    // Tags those rows, enciphering again in the current form any field stored in an older
    // form, in one transaction; then reclaims the free pages so the old forms do not linger in
    // the file. A row that is damaged (see getAllEntries) is left as it is. Runs on a
    // connection of its own (a worker's).
    static void sealRows(SqliteDatabase &db, const SecureBytes &key, const QList<qint64> &ids,
                         bool tagsRequired);
    // Enciphers and tags every row that opens with oldKey under newKey instead, inside the
    // exclusive Transaction the caller holds on `db`: it commits once the new key is stored, or
    // lets it roll back. progress(done, total) is called after each row, on the calling
    // thread. Gives the number of rows left as they were (damaged or unreadable).
    static int rekeyRows(SqliteDatabase &db, const SecureBytes &oldKey, const SecureBytes &newKey,
                         bool tagsRequired, const std::function<void(int, int)> &progress);
    // Stores the summaries of rows the loader read in full, in one transaction. Each goes in
    // only while its row still has the date and creation time it was read with.
    static void storeSummaries(SqliteDatabase &db, const SecureBytes &key,
                               const QList<DiaryLoader::Result::Unsummarized> &rows);
    // Whether the folder's diary.db holds entries enciphered under some key. Reads only; a
    // missing file, or one that is not a diary, holds none.
    static bool folderHoldsEncipheredDiary(const QString &folder);

private:
    bool tagsRequired() const { return _tags == DiaryLoader::Tags::Required; }
    std::pair<QString, QString> fieldsToStore(const DiaryEntry &entry) const;
    std::optional<DiaryEntry> readRow(const class SqliteStatement &stmt) const;

    QString _path;
    SecureBytes _masterKey;
    // Derived from the master key.
    SecureBytes _tagKey;
    std::unique_ptr<SummaryRecord> _summaries;
    DiaryLoader::Tags _tags;
    // Held while the connection is open: two processes never write one diary.
    std::shared_ptr<DiaryLock> _lock;
    std::unique_ptr<SqliteDatabase> _db;
};
