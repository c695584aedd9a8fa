#pragma once

// What the diary loader's files share: how one row is read, and what reading a range of rows
// gives. For the loader's own files only.

#include "crypto/RowTag.h"
#include "storage/DiaryLoader.h"

#include <QByteArrayView>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

class SqliteDatabase;
class SqliteStatement;

namespace DiaryLoading {

struct Part {
    QList<EntrySummary> entries;
    QList<std::pair<QDate, DiaryLoader::Row>> rows;
    QHash<qint64, DiaryEntry> openDayEntries;
    QList<qint64> weakRows;
    QList<qint64> untaggedRows;
    QList<DiaryLoader::Result::Unsummarized> unsummarized;
    int unreadable = 0;
    // Every id the file gave a row for, readable or not: what a rebuild carries over.
    QList<qint64> ids;
    // The scan met a damaged page: the rest of the range, from this id on, is read row by row.
    std::optional<qint64> resumeFrom;
    qint64 last = 0;
    // No upper bound is known (the ids' end and the sequence are both damaged): row by row
    // until a long run of ids that give nothing.
    bool openEnded = false;
    int lost = 0;
    bool lostUncounted = false;
    qint64 highestSeen = 0;
};

// A long run of ids without a row ends a search past the damage: far longer than the gaps
// that deleted entries leave.
constexpr qint64 kMissRun = 4096;
constexpr qint64 kNoEnd = std::numeric_limits<qint64>::max() - kMissRun - 1;

// A connection that reads only, and checks each cell's size against its page as it goes, so
// that a damaged page is refused rather than read past.
std::unique_ptr<SqliteDatabase> openReader(const QString &path);

// The columns a row is read with, as a SELECT over the whole table. A file from before tags
// (read without being upgraded, as a folder's diary is before it is taken) has no tag column.
QString columns(bool hasTagColumn);

// The stored date: the form the program writes, read without a regular expression; anything
// else the general reader takes.
bool readDate(QByteArrayView text, QDate &day, QTime &time);

// How the rows are read: with which key, for which day in full, and what a missing tag means.
struct ReadRules {
    SecureBytes key;
    QDate openDay;
    DiaryLoader::Tags tags = DiaryLoader::Tags::Optional;
    bool hasTagColumn = false;
    // The rows with a stored summary are read from it, and left out of the scans.
    bool useSummaries = false;
};

// A damaged page met while the stored summaries were in use: the load starts again without
// them, so that the salvage sees every row.
struct SummariesUnusable {};

// The deciphered bytes of one field, in a buffer that is reused from field to field and wiped
// when the reader is done.
class FieldReader {
public:
    explicit FieldReader(const SecureBytes &key) : _key(key.view()) {}
    ~FieldReader();
    FieldReader(const FieldReader &) = delete;
    FieldReader &operator=(const FieldReader &) = delete;

    enum class Outcome { Read, Unreadable };

    // The same reading as the database's deciphering of one stored value: the current form
    // deciphers or the row cannot be read; a value without ":" is the legacy form or plain
    // text; a value with ":" that is not the current form is plain text.
    Outcome read(QByteArrayView stored, QByteArrayView &plain, bool &weak);

    // How many bytes from `plain` on may be read: a deciphered value lies in the buffer, which
    // keeps room after it for the body's reader to read ahead without a copy.
    qsizetype readable(QByteArrayView plain) const {
        const char *begin = _buffer.constData();
        return plain.data() == begin ? _buffer.size() : plain.size();
    }

private:
    void reserve(qsizetype size);

    QByteArrayView _key;
    QByteArray _buffer;
};

// Reads rows into a Part: checks each row's tag, deciphers its fields and works out its
// summary (and, for the day that opens first, its whole entry).
class RowReader {
public:
    explicit RowReader(const ReadRules &rules)
        : _openDay(rules.openDay), _tags(rules.tags), _titleReader(rules.key),
          _contentReader(rules.key), _tagger(RowTag::deriveKey(rules.key)) {}

    // `summarize`: a row read in full that can be given a stored summary goes to unsummarized.
    void read(const SqliteStatement &stmt, Part &part, bool summarize = true);

private:
    QDate _openDay;
    DiaryLoader::Tags _tags;
    FieldReader _titleReader, _contentReader;
    RowTag _tagger;
};

// The rows of ids first..last in one scan over a connection of its own. With `salvage`, a
// damaged page ends the scan and the part says where to go on from (resumeFrom); without, it
// throws DatabaseDamaged.
Part loadRange(const QString &path, const ReadRules &rules, qint64 first, qint64 last,
               bool salvage);

// The rows of the given ids, each read in full by itself; with each id, whether the row may be
// given a stored summary.
Part readEach(const QString &path, const ReadRules &rules,
              const QList<std::pair<qint64, bool>> &ids);

// The rest of a range that a damaged page stopped (part.resumeFrom to part.last), read one id
// at a time past the damage.
Part readRowByRow(const QString &path, const ReadRules &rules, Part part);

// The ids' first and last when asking for both at once met a damaged page: each alone, then
// the id sequence (never below the last id). Absent last when none of them reads.
std::pair<qint64, std::optional<qint64>> boundsPastDamage(const QString &path);

} // namespace DiaryLoading
