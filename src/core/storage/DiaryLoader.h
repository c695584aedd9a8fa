#pragma once

#include "models/DiaryEntry.h"
#include "models/EntrySummary.h"
#include "crypto/SecureBytes.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

// Reads a whole diary file at unlock, on worker threads with connections of their own, and
// keeps only what the screens need of each entry (its summary). A row with a sound stored
// summary is known from that alone, its body (and its pictures) left unread; any other row is
// read in full. Every field is deciphered straight from the row's bytes into one reused buffer;
// a body is never turned into a string unless its day is the one that opens first. Touches no
// shared state; writes only when asked to salvage a damaged file.
class DiaryLoader {
public:
    // One row as far as opening a day needs it. created_at is kept as stored: the stored text
    // orders like the times it names.
    struct Row {
        qint64 id = 0;
        QByteArray createdAt;
        bool readable = true;
    };

    struct Result {
        // The rows that could be read, newest day first.
        QList<EntrySummary> entries;
        // Every row whose date could be read, by day.
        QHash<QDate, QList<Row>> rowsByDay;
        // The complete entries of the readable rows of `openDay`, so that the first day shown
        // after unlocking needs no database read.
        QHash<qint64, DiaryEntry> openDayEntries;
        // Readable rows still stored in plain text or the legacy form.
        QList<qint64> weakRows;
        // Readable rows without an integrity tag, from before tags (only with Tags::Optional).
        QList<qint64> untaggedRows;
        // Rows that were read in full for want of a sound stored summary, and can be given
        // one (SummaryRecord); rows in weakRows or untaggedRows are not among them.
        struct Unsummarized {
            qint64 id = 0;
            QByteArray date;
            QByteArray createdAt;
            EntrySummary summary;
        };
        QList<Unsummarized> unsummarized;
        // Entries that are in the file but cannot be shown: not deciphered, a date that does
        // not read, a tag that does not match (or none where tags are required), or lost to a
        // damaged page (lostToDamage of them).
        int unreadable = 0;
        int lostToDamage = 0;
        // Rows past the end of what could be read were lost too, and how many cannot be told
        // (the end of the ids and their sequence were both damaged).
        bool lostUncounted = false;
        // Where a damaged file was kept before it was rebuilt; empty when the file was sound.
        QString damagedCopy;
    };

    // Whether a row without a tag is an older row of the person's (before every row was
    // tagged) or damaged (after: SettingsService::rowsTagged()).
    enum class Tags { Optional, Required };

    // What a damaged file (pages SQLite calls corrupt) makes of the load.
    enum class OnDamage {
        // Fail as for a file that is not a diary; nothing is written.
        Fail,
        // Keep a byte copy of the file beside it, read what still reads (row by row past the
        // damage), then rebuild the file from those rows and put it in place of the damaged
        // one. Throws StorageError, having written nothing, when the copy cannot be made.
        Salvage,
    };

    // threads 0 means as many as the machine has cores. Throws StorageError when the file
    // cannot be read as a diary.
    static Result load(const QString &path, const SecureBytes &key, const QDate &openDay, Tags tags,
                       int threads = 0, OnDamage onDamage = OnDamage::Fail);

    // The row that stands for a day: the newest by created_at (the highest id among equals).
    static const Row *newestOf(const QList<Row> &rows);
};
