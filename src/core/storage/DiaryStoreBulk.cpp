#include "storage/DiaryStore.h"

#include "Error.h"
#include "Log.h"
#include "crypto/DataEncryption.h"
#include "storage/DiaryKeys.h"
#include "storage/DiaryStoreRows.h"
#include "storage/Sqlite.h"
#include "storage/SummaryRecord.h"
#include "storage/Transaction.h"
#include "models/Day.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <tuple>

// The operations on many rows at once: clearing, sealing, re-keying, storing summaries.

using namespace StoredRow;

void DiaryStore::clearEntries(SqliteDatabase &db) {
    Transaction transaction(db);
    db.exec(QStringLiteral("DELETE FROM attachments"));
    db.exec(QStringLiteral("DELETE FROM diary_entries"));
    db.exec(QStringLiteral("DELETE FROM sqlite_sequence"));
    // The password record and the wrapped key go with the rows: left behind, the record would
    // still be there to guess the password against.
    DiaryKeys::write(db, {});
    transaction.commit();
    // Reclaim the pages so deleted (enciphered) text does not linger in the file.
    db.exec(QStringLiteral("VACUUM"));
}

namespace {

// The sound stored summary of a row (one that matches its date and creation time), if any.
std::optional<EntrySummary> storedSummary(SqliteDatabase &db, SummaryRecord &records, qint64 id,
                                          QByteArrayView date, QByteArrayView created) {
    auto stmt = db.prepare(QStringLiteral(
        "SELECT summary, mac FROM entry_summaries WHERE entry_id = ? AND date = ? AND "
        "created_at = ?"));
    stmt.bind(1, id).bind(2, QString::fromUtf8(date)).bind(3, QString::fromUtf8(created));
    if (!stmt.step())
        return std::nullopt;
    return records.read(id, date, created, stmt.bytes(0), stmt.bytes(1), {}, {});
}

// The keys a row is read with and written under, and their summary records (none where the
// file has no summaries).
struct RewriteKeys {
    const SecureBytes &from;
    RowTag &fromTags;
    SummaryRecord *fromSummaries;
    const SecureBytes &to;
    RowTag &toTags;
    SummaryRecord *toSummaries;
};

// Reads one row by id and, when it is the person's own and opens with `from`, writes it back
// enciphered under `to` (when `reencipher`, or when a field is in an older form) and tagged
// with `toTags`; a sound summary goes with it under `to`. False when the row was left as it
// was.
bool rewriteRow(SqliteDatabase &db, SqliteStatement &read, qint64 id, const RewriteKeys &keys,
                bool tagsRequired, bool reencipher) {
    const SecureBytes &from = keys.from;
    const SecureBytes &to = keys.to;
    RowTag &fromTags = keys.fromTags;
    RowTag &toTags = keys.toTags;
    read.reset();
    read.bind(1, id);
    if (!read.step() || !rowIsTrusted(read, fromTags, tagsRequired))
        return false;
    QString title = textOf(read.value(kTitle));
    QString content = textOf(read.value(kContent));
    const QByteArray date = read.bytes(kDate).toByteArray();
    const QByteArray created = read.bytes(kCreatedAt).toByteArray();
    read.reset();
    const auto weak = [](const QString &v) {
        return !v.isEmpty() && !DataEncryption::isCurrentForm(v);
    };
    if (reencipher || weak(title) || weak(content)) {
        try {
            QString plainTitle = decryptField(title, from);
            QString plainContent = decryptField(content, from);
            title = DataEncryption::encryptData(plainTitle, to);
            content = DataEncryption::encryptData(plainContent, to);
            secureWipe(plainTitle);
            secureWipe(plainContent);
        } catch (const CryptoError &) {
            PLOG() << "Entry " << id << " does not open with the key; it is left as it is";
            return false;
        }
    }
    const QByteArray tag = toTags.compute({id, date, created, title.toUtf8(), content.toUtf8()});
    // Read before the row is written: the write drops it.
    const std::optional<EntrySummary> summary =
        keys.fromSummaries ? storedSummary(db, *keys.fromSummaries, id, date, created)
                           : std::nullopt;
    auto write = db.prepare(
        QStringLiteral("UPDATE diary_entries SET title = ?, content = ?, mac = ? WHERE id = ?"));
    write.bind(1, title).bind(2, content).bind(3, tag).bind(4, id);
    write.step();
    if (summary && keys.toSummaries)
        keys.toSummaries->write(db, id, date, created, *summary);
    return true;
}

// Summary records for the key, when the file keeps summaries.
std::unique_ptr<SummaryRecord> summariesOf(SqliteDatabase &db, const SecureBytes &key) {
    return SummaryRecord::hasTable(db) ? std::make_unique<SummaryRecord>(key) : nullptr;
}

QList<qint64> allRowIds(SqliteDatabase &db) {
    QList<qint64> ids;
    auto stmt = db.prepare(QStringLiteral("SELECT id FROM diary_entries ORDER BY id"));
    while (stmt.step())
        ids.append(stmt.int64(0));
    return ids;
}

} // namespace

void DiaryStore::sealRows(SqliteDatabase &db, const SecureBytes &key, const QList<qint64> &ids,
                          bool tagsRequired) {
    if (ids.isEmpty())
        return;
    RowTag tags(RowTag::deriveKey(key));
    const std::unique_ptr<SummaryRecord> summaries = summariesOf(db, key);
    const RewriteKeys keys{key, tags, summaries.get(), key, tags, summaries.get()};
    int rewritten = 0;
    {
        Transaction transaction(db);
        auto read = db.prepare(kSelectAll + QStringLiteral(" WHERE id = ?"));
        for (const qint64 id : ids)
            rewritten += rewriteRow(db, read, id, keys, tagsRequired, false);
        transaction.commit();
    }
    // Older forms that were rewritten must not linger in free pages of the file.
    db.exec(QStringLiteral("VACUUM"));
    PLOG() << "Tagged " << rewritten << " entries stored before tags or in older forms";
}

int DiaryStore::rekeyRows(SqliteDatabase &db, const SecureBytes &oldKey, const SecureBytes &newKey,
                          bool tagsRequired, const std::function<void(int, int)> &progress) {
    RowTag oldTags(RowTag::deriveKey(oldKey));
    RowTag newTags(RowTag::deriveKey(newKey));
    const std::unique_ptr<SummaryRecord> oldSummaries = summariesOf(db, oldKey);
    const std::unique_ptr<SummaryRecord> newSummaries = summariesOf(db, newKey);
    const RewriteKeys keys{oldKey, oldTags, oldSummaries.get(),
                           newKey, newTags, newSummaries.get()};
    const QList<qint64> ids = allRowIds(db);
    auto read = db.prepare(kSelectAll + QStringLiteral(" WHERE id = ?"));
    int left = 0;
    for (qsizetype i = 0; i < ids.size(); ++i) {
        if (!rewriteRow(db, read, ids[i], keys, tagsRequired, true))
            ++left;
        if (progress)
            progress(int(i + 1), int(ids.size()));
    }
    if (left)
        PWARN() << left << " damaged or unreadable entries were left under the old key";
    return left;
}

void DiaryStore::storeSummaries(SqliteDatabase &db, const SecureBytes &key,
                                const QList<DiaryLoader::Result::Unsummarized> &rows) {
    if (rows.isEmpty() || !SummaryRecord::hasTable(db))
        return;
    // The diary's lock is held from the reading of these rows to here: they are as read.
    SummaryRecord records(key);
    Transaction transaction(db);
    for (const auto &row : rows)
        records.write(db, row.id, row.date, row.createdAt, row.summary);
    transaction.commit();
    PLOG() << "Stored the summaries of " << rows.size() << " entries";
}

bool DiaryStore::folderHoldsEncipheredDiary(const QString &folder) {
    const QString path = QDir(folder).absoluteFilePath(QStringLiteral("diary.db"));
    if (folder.isEmpty() || !QFile::exists(path))
        return false;
    try {
        SqliteDatabase db(path, SqliteDatabase::Mode::ReadOnly);
        auto stmt = db.prepare(QStringLiteral("SELECT title, content FROM diary_entries"));
        while (stmt.step()) {
            if (DataEncryption::isEncrypted(textOf(stmt.value(0))) ||
                DataEncryption::isEncrypted(textOf(stmt.value(1))))
                return true;
        }
    } catch (const StorageError &e) {
        // Not a diary (or no table yet): nothing here that a new key would lock away.
        PWARN() << "The chosen folder's diary.db could not be read: " << e.message();
    }
    return false;
}

int DiaryStore::readRange(SqliteDatabase &db, const SecureBytes &key, DiaryLoader::Tags tags,
                          const QDate &from, const QDate &until,
                          const std::function<void(int)> &count,
                          const std::function<bool(const DiaryEntry &)> &each) {
    // The order is worked out from the short columns first: sorting whole rows would have the
    // database spill every body (pictures and all) into a sorter.
    struct Key {
        QDate day;
        QByteArray created;
        qint64 id;
    };
    QList<Key> keys;
    {
        auto stmt = db.prepare(QStringLiteral("SELECT id, date, created_at FROM diary_entries"));
        while (stmt.step()) {
            const QDate day =
                Day::normalize(Day::parseIso(QString::fromUtf8(stmt.bytes(1)))).date();
            if (!day.isValid() || (from.isValid() && day < from) ||
                (until.isValid() && day > until))
                continue;
            keys.append({day, stmt.bytes(2).toByteArray(), stmt.int64(0)});
        }
    }
    std::sort(keys.begin(), keys.end(), [](const Key &a, const Key &b) {
        return std::tie(a.day, a.created, a.id) < std::tie(b.day, b.created, b.id);
    });
    if (count)
        count(int(keys.size()));

    RowTag tagger(RowTag::deriveKey(key));
    const bool required = tags == DiaryLoader::Tags::Required;
    auto stmt = db.prepare(kSelectAll + QStringLiteral(" WHERE id = ?"));
    int left = 0;
    for (const Key &k : keys) {
        stmt.reset();
        stmt.bind(1, k.id);
        if (!stmt.step() || !rowIsTrusted(stmt, tagger, required)) {
            ++left;
            continue;
        }
        std::optional<DiaryEntry> entry;
        try {
            const QVariantMap row{
                {QStringLiteral("id"), stmt.value(kId)},
                {QStringLiteral("date"), stmt.value(kDate)},
                {QStringLiteral("title"), decryptField(textOf(stmt.value(kTitle)), key)},
                {QStringLiteral("content"), decryptField(textOf(stmt.value(kContent)), key)},
                {QStringLiteral("created_at"), stmt.value(kCreatedAt)},
                {QStringLiteral("updated_at"), stmt.value(kUpdatedAt)},
            };
            entry = DiaryEntry::fromMap(row);
        } catch (const PennoryError &e) {
            PWARN() << "Leaving out entry " << k.id << ": " << e.message();
        }
        if (!entry) {
            ++left;
            continue;
        }
        if (!each(*entry))
            break;
    }
    return left;
}
