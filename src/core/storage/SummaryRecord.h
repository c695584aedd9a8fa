#pragma once

#include "crypto/RowTag.h"
#include "crypto/SecureBytes.h"
#include "models/EntrySummary.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QTime>
#include <optional>

class SqliteDatabase;

// What the entry list and the search need of a row (its title, preview and search text), kept
// enciphered beside the row in "entry_summaries", so that unlocking reads a few bytes per entry
// instead of every body with its pictures.
//
// A summary is a cache, never the record: the file's triggers drop it whenever its row is
// inserted, changed or deleted by anyone, and a row without one is read in full (and given one
// again). Its tag binds it to its row's id, date and creation time, so that it cannot be moved
// to another row or altered unseen.
//
// Stored form: summary = IV (16 bytes) then AES-CTR of
//     1, then title, preview and search text, each as a 4-byte big-endian length and its bytes
// (padded as every stored value is); mac = HMAC-SHA-256 under the summary tag key over the
// entry id, date, created_at and the summary (as RowTag lays out a row, with an empty title).
//
// One per thread: it keeps a buffer it reuses, wiped when it goes.
class SummaryRecord {
public:
    explicit SummaryRecord(const SecureBytes &masterKey);
    ~SummaryRecord();
    SummaryRecord(const SummaryRecord &) = delete;
    SummaryRecord &operator=(const SummaryRecord &) = delete;

    // The table and the triggers that keep it from outliving a change of its row. Idempotent.
    static void createSchema(SqliteDatabase &db);
    // Whether the file has the table (a file from before it is read without it).
    static bool hasTable(SqliteDatabase &db);

    // Enciphers, tags and stores the summary of row `id` in place of any it had. Throws
    // StorageError or CryptoError.
    void write(SqliteDatabase &db, qint64 id, QByteArrayView date, QByteArrayView createdAt,
               const EntrySummary &summary);
    // The summary of row `id` (read from its columns), or none when its tag does not match or
    // it does not read: the row must then be read in full.
    std::optional<EntrySummary> read(qint64 id, QByteArrayView date, QByteArrayView createdAt,
                                     QByteArrayView blob, QByteArrayView tag, QDate day,
                                     QTime time);

private:
    SecureBytes _key;
    RowTag _tagger;
    QByteArray _buffer;
};
