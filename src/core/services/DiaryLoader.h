#pragma once

#include "models/DiaryEntry.h"
#include "models/EntrySummary.h"
#include "utils/SecureBytes.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

// Reads a whole diary file at unlock, on worker threads with connections of their own, and
// keeps only what the screens need of each entry (its summary). Every field is deciphered
// straight from the row's bytes into one reused buffer; a body is never turned into a string
// unless its day is the one that opens first. Touches no shared state.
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
        // Rows that cannot be read, damaged ones included: a row whose tag does not match, or
        // one without a tag where tags are required.
        int unreadable = 0;
    };

    // Whether a row without a tag is an older row of the person's (before every row was
    // tagged) or damaged (after: SettingsService::rowsTagged()).
    enum class Tags { Optional, Required };

    // threads 0 means as many as the machine has cores. Throws StorageError when the file
    // cannot be read as a diary.
    static Result load(const QString &path, const SecureBytes &key, const QDate &openDay, Tags tags,
                       int threads = 0);

    // The row that stands for a day: the newest by created_at (the highest id among equals).
    static const Row *newestOf(const QList<Row> &rows);
};
