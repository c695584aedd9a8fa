#include "storage/DiaryLoader.h"

#include "Error.h"
#include "Log.h"
#include "content/DocumentText.h"
#include "models/Day.h"
#include "storage/DiarySalvage.h"
#include "storage/Sqlite.h"
#include "storage/SummaryRecord.h"
#include "crypto/Base64.h"
#include "crypto/DataEncryption.h"
#include "crypto/RowTag.h"
#include "crypto/TextCipher.h"

#include <QThread>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <sodium.h>

namespace {

// The deciphered bytes of one field, in a buffer that is reused from field to field and wiped
// when the reader is done.
class FieldReader {
public:
    explicit FieldReader(const SecureBytes &key) : _key(key.view()) {}
    ~FieldReader() {
        if (!_buffer.isEmpty())
            sodium_memzero(_buffer.data(), size_t(_buffer.size()));
    }

    enum class Outcome { Read, Unreadable };

    // The same reading as the database's deciphering of one stored value: the current form
    // deciphers or the row cannot be read; a value without ":" is the legacy form or plain
    // text; a value with ":" that is not the current form is plain text.
    Outcome read(QByteArrayView stored, QByteArrayView &plain, bool &weak) {
        weak = false;
        if (stored.isEmpty()) {
            plain = {};
            return Outcome::Read;
        }
        // The IV's Base64 is 24 characters, so the current form's colon is at 24; a second
        // colon makes the ciphertext's Base64 invalid, which the decoding below finds.
        if (stored.size() > 24 && stored[24] == ':') {
            char iv[TextCipher::kIvSize + 3];
            const QByteArrayView cipherText = stored.sliced(25);
            if (Base64::decodeTo(stored.first(24), iv) == TextCipher::kIvSize) {
                reserve(cipherText.size() / 4 * 3);
                const qsizetype n = Base64::decodeTo(cipherText, _buffer.data());
                if (n >= 0) {
                    try {
                        const qsizetype size = TextCipher::decryptInPlace(
                            _buffer.data(), n, _key, QByteArrayView(iv, TextCipher::kIvSize));
                        plain = QByteArrayView(_buffer.constData(), size);
                        return Outcome::Read;
                    } catch (const CryptoError &) {
                        return Outcome::Unreadable;
                    }
                }
            }
        }
        // Any other value with a colon is plain text.
        if (stored.contains(':')) {
            weak = true;
            plain = stored;
            return Outcome::Read;
        }
        weak = true;
        reserve(stored.size() / 4 * 3);
        const qsizetype n = Base64::decodeTo(stored, _buffer.data());
        if (n >= 0) {
            try {
                const qsizetype size = TextCipher::decryptInPlace(_buffer.data(), n, _key,
                                                                  DataEncryption::_getLegacyIV());
                plain = QByteArrayView(_buffer.constData(), size);
                return Outcome::Read;
            } catch (const CryptoError &) {
            }
        }
        plain = stored;
        return Outcome::Read;
    }

    // How many bytes from `plain` on may be read: a deciphered value lies in the buffer, which
    // keeps room after it for the body's reader to read ahead without a copy.
    qsizetype readable(QByteArrayView plain) const {
        const char *begin = _buffer.constData();
        return plain.data() == begin ? _buffer.size() : plain.size();
    }

private:
    void reserve(qsizetype size) {
        const qsizetype wanted = size + 16 + DocumentText::kPadding;
        if (_buffer.size() < wanted) {
            if (!_buffer.isEmpty())
                sodium_memzero(_buffer.data(), size_t(_buffer.size()));
            _buffer = QByteArray(wanted, Qt::Uninitialized);
        }
    }

    QByteArrayView _key;
    QByteArray _buffer;
};

int digits(const char *p, int n) {
    int v = 0;
    for (int i = 0; i < n; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return -1;
        v = v * 10 + (p[i] - '0');
    }
    return v;
}

// The stored date: the form the program writes, read without a regular expression; anything
// else the general reader takes.
bool readDate(QByteArrayView text, QDate &day, QTime &time) {
    const char *p = text.data();
    if (text.size() == 23 && p[4] == '-' && p[7] == '-' && p[10] == 'T' && p[13] == ':' &&
        p[16] == ':' && p[19] == '.') {
        day = QDate(digits(p, 4), digits(p + 5, 2), digits(p + 8, 2));
        time = QTime(digits(p + 11, 2), digits(p + 14, 2), digits(p + 17, 2), digits(p + 20, 3));
        if (day.isValid() && time.isValid())
            return true;
    }
    const QDateTime parsed = Day::parseIso(QString::fromUtf8(text));
    if (!parsed.isValid())
        return false;
    day = parsed.date();
    time = parsed.time();
    return true;
}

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
std::unique_ptr<SqliteDatabase> openReader(const QString &path) {
    auto db = std::make_unique<SqliteDatabase>(path, SqliteDatabase::Mode::ReadOnly);
    db->exec(QStringLiteral("PRAGMA cell_size_check = ON"));
    return db;
}

// A file from before tags (read without being upgraded, as a folder's diary is before it is
// taken) has no tag column.
QString columns(bool hasTagColumn) {
    return QStringLiteral("SELECT id, date, title, content, created_at, updated_at, %1 FROM "
                          "diary_entries")
        .arg(hasTagColumn ? QStringLiteral("mac") : QStringLiteral("NULL"));
}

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

class RowReader {
public:
    explicit RowReader(const ReadRules &rules)
        : _openDay(rules.openDay), _tags(rules.tags), _titleReader(rules.key),
          _contentReader(rules.key), _tagger(RowTag::deriveKey(rules.key)) {}

    // `summarize`: a row read in full that can be given a stored summary goes to unsummarized.
    void read(const SqliteStatement &stmt, Part &part, bool summarize = true) {
        const qint64 id = stmt.int64(0);
        part.ids.append(id);
        part.highestSeen = qMax(part.highestSeen, id);
        QDate day;
        QTime time;
        if (!readDate(stmt.bytes(1), day, time)) {
            PWARN() << "Skipping unreadable entry " << id << ": its date cannot be read";
            ++part.unreadable;
            return;
        }
        DiaryLoader::Row row{id, stmt.bytes(4).toByteArray(), false};
        const bool tagged = !stmt.isNull(6);
        if (tagged ? !_tagger.matches(
                         {id, stmt.bytes(1), stmt.bytes(4), stmt.bytes(2), stmt.bytes(3)},
                         stmt.bytes(6))
                   : _tags == DiaryLoader::Tags::Required) {
            PWARN() << "Entry " << id
                   << (tagged ? " failed its integrity check" : " has no integrity tag")
                   << "; it is taken as damaged";
            ++part.unreadable;
            part.rows.append({day, row});
            return;
        }
        QByteArrayView title, content;
        bool titleWeak = false, contentWeak = false;
        if (_titleReader.read(stmt.bytes(2), title, titleWeak) ==
                FieldReader::Outcome::Unreadable ||
            _contentReader.read(stmt.bytes(3), content, contentWeak) ==
                FieldReader::Outcome::Unreadable) {
            PWARN() << "Failed to decrypt entry " << id;
            ++part.unreadable;
            part.rows.append({day, row});
            return;
        }
        row.readable = true;
        part.rows.append({day, row});
        if (titleWeak || contentWeak)
            part.weakRows.append(id);
        if (!tagged)
            part.untaggedRows.append(id);

        QString titleText = QString::fromUtf8(title);
        if (day == _openDay) {
            QVariantMap map;
            map.insert(QStringLiteral("id"), id);
            map.insert(QStringLiteral("date"), stmt.value(1));
            map.insert(QStringLiteral("title"), titleText);
            map.insert(QStringLiteral("content"), QString::fromUtf8(content));
            map.insert(QStringLiteral("created_at"), stmt.value(4));
            map.insert(QStringLiteral("updated_at"), stmt.value(5));
            try {
                part.openDayEntries.insert(id, DiaryEntry::fromMap(map));
            } catch (const FormatError &e) {
                PWARN() << "Skipping unreadable entry " << id << ": " << e.message();
                ++part.unreadable;
                part.rows.last().second.readable = false;
                return;
            }
        }
        DocumentText::Texts texts =
            DocumentText::fromUtf8(content, _contentReader.readable(content));
        part.entries.append(EntrySummary(id, day, time, std::move(titleText),
                                         std::move(texts.preview), std::move(texts.search)));
        // A row in an older form or without its tag is rewritten first; its summary waits.
        if (summarize && !titleWeak && !contentWeak && tagged)
            part.unsummarized.append(
                {id, stmt.bytes(1).toByteArray(), row.createdAt, part.entries.last()});
    }

private:
    QDate _openDay;
    DiaryLoader::Tags _tags;
    FieldReader _titleReader, _contentReader;
    RowTag _tagger;
};

Part loadRange(const QString &path, const ReadRules &rules, qint64 first, qint64 last,
               bool salvage) {
    Part part;
    part.last = last;
    const auto db = openReader(path);
    // No ORDER BY: the list is sorted once in memory, and a sort here would make SQLite spill
    // every body into temporary files first.
    auto stmt = db->prepare(
        columns(rules.hasTagColumn) + QStringLiteral(" WHERE id BETWEEN ? AND ?") +
        (rules.useSummaries
             ? QStringLiteral(" AND id NOT IN (SELECT entry_id FROM entry_summaries)")
             : QString()));
    stmt.bind(1, first).bind(2, last);
    RowReader reader(rules);
    try {
        while (stmt.step())
            reader.read(stmt, part);
    } catch (const DatabaseDamaged &e) {
        if (!salvage)
            throw;
        // The scan goes in id order: what it gave before the damaged page stands.
        PLOG() << "A damaged page stopped the reading of entries: " << e.message();
        part.resumeFrom = part.ids.isEmpty() ? first : part.ids.last() + 1;
    }
    return part;
}

// The rest of a damaged range, one id at a time: a lookup reads only the pages on its own path
// down the tree, so it reaches every row whose page is sound. An id whose path is damaged is a
// row lost (or an id that was never used: the two cannot be told apart there).
Part readRowByRow(const QString &path, const ReadRules &rules, Part part) {
    const auto db = openReader(path);
    auto stmt = db->prepare(columns(rules.hasTagColumn) + QStringLiteral(" WHERE id = ?"));
    RowReader reader(rules);
    qint64 sinceLastRow = 0;
    int failedSinceLastRow = 0;
    for (qint64 id = *part.resumeFrom; id <= part.last; ++id) {
        stmt.reset();
        stmt.bind(1, id);
        try {
            if (stmt.step()) {
                reader.read(stmt, part);
                part.lost += failedSinceLastRow;
                failedSinceLastRow = 0;
                sinceLastRow = 0;
                continue;
            }
        } catch (const DatabaseDamaged &) {
            ++failedSinceLastRow;
            part.highestSeen = qMax(part.highestSeen, id);
        }
        if (part.openEnded && ++sinceLastRow >= kMissRun)
            break;
    }
    // Without a known end, failures after the last row are past the end of the diary as
    // often as not: the sequence goes beyond them, but they are not counted.
    if (!part.openEnded)
        part.lost += failedSinceLastRow;
    part.lostUncounted = part.openEnded && failedSinceLastRow > 0;
    return part;
}

// The ids' first and last when asking for both at once met a damaged page: each alone, then
// the id sequence (never below the last id). Absent last when none of them reads.
std::pair<qint64, std::optional<qint64>> boundsPastDamage(const QString &path) {
    const auto db = openReader(path);
    const auto ask = [&db](const QString &sql) -> std::optional<qint64> {
        try {
            auto stmt = db->prepare(sql);
            if (stmt.step() && !stmt.isNull(0))
                return stmt.int64(0);
        } catch (const DatabaseDamaged &) {
        }
        return std::nullopt;
    };
    const std::optional<qint64> first = ask(QStringLiteral("SELECT min(id) FROM diary_entries"));
    const std::optional<qint64> highest = ask(QStringLiteral("SELECT max(id) FROM diary_entries"));
    const std::optional<qint64> sequence = ask(QStringLiteral(
        "SELECT seq FROM sqlite_sequence WHERE name = 'diary_entries'"));
    std::optional<qint64> last;
    if (highest || sequence)
        last = qMax(highest.value_or(0), sequence.value_or(0));
    return {first.value_or(1), last};
}


// What the stored summaries give: the entries and rows they stand for, and the rows that must
// be read in full after all (their summary does not match them, or their day opens first and
// needs its whole entry).
struct SummaryPass {
    Part part;
    // Sorted; with each, whether its summary failed (so it may be given a new one).
    QList<std::pair<qint64, bool>> readInFull;
};

SummaryPass readSummaries(const QString &path, const ReadRules &rules, qint64 first,
                          qint64 last) {
    SummaryPass pass;
    const auto db = openReader(path);
    // The row's own date, read before its body and so without it, must be the summary's.
    auto stmt = db->prepare(QStringLiteral(
        "SELECT s.entry_id, s.date, s.created_at, s.summary, s.mac, e.date FROM "
        "entry_summaries s LEFT JOIN diary_entries e ON e.id = s.entry_id "
        "WHERE s.entry_id BETWEEN ? AND ?"));
    stmt.bind(1, first).bind(2, last);
    SummaryRecord records(rules.key);
    while (stmt.step()) {
        // A summary whose row is gone stands for nothing.
        if (stmt.isNull(5))
            continue;
        const qint64 id = stmt.int64(0);
        QDate day;
        QTime time;
        std::optional<EntrySummary> summary;
        if (stmt.bytes(5) == stmt.bytes(1) && readDate(stmt.bytes(1), day, time))
            summary = records.read(id, stmt.bytes(1), stmt.bytes(2), stmt.bytes(3), stmt.bytes(4),
                                   day, time);
        if (!summary) {
            PWARN() << "The stored summary of entry " << id << " does not match it; the entry "
                    << "is read in full";
            pass.readInFull.append({id, true});
            continue;
        }
        if (day == rules.openDay) {
            pass.readInFull.append({id, false});
            continue;
        }
        pass.part.rows.append({day, DiaryLoader::Row{id, stmt.bytes(2).toByteArray(), true}});
        pass.part.entries.append(std::move(*summary));
    }
    std::sort(pass.readInFull.begin(), pass.readInFull.end());
    return pass;
}

// Every stored summary, split by id into one range per core as the rows are. A damaged page
// throws DatabaseDamaged on the calling thread.
SummaryPass readAllSummaries(const QString &path, const ReadRules &rules, int threads) {
    qint64 first = 0, last = -1;
    {
        const auto db = openReader(path);
        auto range = db->prepare(QStringLiteral("SELECT (SELECT min(entry_id) FROM entry_summaries), "
                                                "(SELECT max(entry_id) FROM entry_summaries)"));
        if (range.step() && !range.isNull(0)) {
            first = range.int64(0);
            last = range.int64(1);
        }
    }
    SummaryPass all;
    if (last < first)
        return all;
    struct Read {
        SummaryPass pass;
        std::optional<DatabaseDamaged> damage;
    };
    const auto readRange = [path, rules](qint64 from, qint64 to) {
        Read read;
        try {
            read.pass = readSummaries(path, rules, from, to);
        } catch (const DatabaseDamaged &e) {
            read.damage = e;
        }
        return read;
    };
    const qint64 wanted = threads > 0 ? threads : QThread::idealThreadCount();
    const int parts = int(std::clamp<qint64>(wanted, 1, last - first + 1));
    const qint64 span = (last - first + 1 + parts - 1) / parts;
    QList<QFuture<Read>> others;
    for (qint64 begin = first + span; begin <= last; begin += span)
        others.append(QtConcurrent::run(wipingStackAfter([=] {
            return readRange(begin, qMin(last, begin + span - 1));
        })));
    QList<Read> reads{readRange(first, qMin(last, first + span - 1))};
    for (QFuture<Read> &f : others)
        reads.append(f.result());
    for (Read &read : reads) {
        if (read.damage)
            throw *read.damage;
        all.part.entries.append(std::move(read.pass.part.entries));
        all.part.rows.append(std::move(read.pass.part.rows));
        all.readInFull.append(std::move(read.pass.readInFull));
    }
    std::sort(all.readInFull.begin(), all.readInFull.end());
    return all;
}

// The rows of the given ids, each read in full by itself.
Part readEach(const QString &path, const ReadRules &rules,
              const QList<std::pair<qint64, bool>> &ids) {
    Part part;
    if (ids.isEmpty())
        return part;
    const auto db = openReader(path);
    auto stmt = db->prepare(columns(rules.hasTagColumn) + QStringLiteral(" WHERE id = ?"));
    RowReader reader(rules);
    for (const auto &[id, summarize] : ids) {
        stmt.reset();
        stmt.bind(1, id);
        if (stmt.step())
            reader.read(stmt, part, summarize);
    }
    return part;
}

// Takes the part's entries, rows and lists into the result; its counts of damage stay with it.
void append(DiaryLoader::Result &result, Part &part) {
    result.entries.append(std::move(part.entries));
    for (auto &[day, row] : part.rows)
        result.rowsByDay[day].append(std::move(row));
    result.openDayEntries.insert(part.openDayEntries);
    result.weakRows.append(part.weakRows);
    result.untaggedRows.append(part.untaggedRows);
    result.unsummarized.append(std::move(part.unsummarized));
    result.unreadable += part.unreadable;
}

// Every row the scans reach (with rules.useSummaries, the rows without a stored summary),
// read in full. The entries come unsorted.
DiaryLoader::Result loadRows(const QString &path, const ReadRules &rules, int threads,
                             bool salvage) {
    qint64 first = 0, last = -1;
    bool openEnded = false;
    bool damaged = false;
    {
        const auto db = openReader(path);
        // Each on its own, so that each is one step down the primary key: asked together,
        // SQLite reads every row of the table to answer them.
        auto range = db->prepare(QStringLiteral("SELECT (SELECT min(id) FROM diary_entries), "
                                                "(SELECT max(id) FROM diary_entries)"));
        try {
            if (range.step() && !range.isNull(0)) {
                first = range.value(0).toLongLong();
                last = range.value(1).toLongLong();
            }
        } catch (const DatabaseDamaged &e) {
            if (!salvage)
                throw;
            if (rules.useSummaries)
                throw SummariesUnusable{};
            PLOG() << "A damaged page hides where the entries' ids end: " << e.message();
            damaged = true;
        }
    }
    if (damaged) {
        const auto [from, to] = boundsPastDamage(path);
        first = from;
        last = to.value_or(kNoEnd);
        openEnded = !to;
    }
    DiaryLoader::Result result;
    if (last < first)
        return result;

    QList<Part> parts_;
    if (openEnded) {
        Part part;
        part.resumeFrom = first;
        part.last = last;
        part.openEnded = true;
        parts_.append(std::move(part));
    } else {
        // The rows are split by id into one range per core; each range is read over its own
        // connection.
        const qint64 wanted = threads > 0 ? threads : QThread::idealThreadCount();
        const int parts = int(std::clamp<qint64>(wanted, 1, last - first + 1));
        QList<QFuture<Part>> others;
        qint64 begin = first;
        const qint64 span = (last - first + 1 + parts - 1) / parts;
        QList<std::pair<qint64, qint64>> ranges;
        for (int i = 0; i < parts && begin <= last; ++i, begin += span)
            ranges.append({begin, qMin(last, begin + span - 1)});
        for (qsizetype i = 1; i < ranges.size(); ++i)
            others.append(QtConcurrent::run(wipingStackAfter([=, range = ranges[i]] {
                return loadRange(path, rules, range.first, range.second, salvage);
            })));
        parts_.append(loadRange(path, rules, ranges[0].first, ranges[0].second, salvage));
        for (QFuture<Part> &f : others)
            parts_.append(f.result()); // rethrows a failure of that range
    }

    for (const Part &part : std::as_const(parts_))
        damaged = damaged || part.resumeFrom.has_value();
    if (damaged && rules.useSummaries)
        throw SummariesUnusable{};
    if (damaged) {
        // Before anything else touches it, the file as it was is kept: whatever the rebuild
        // below leaves out stays there.
        result.damagedCopy = DiarySalvage::keepCopy(path);
        QList<QFuture<Part>> rest;
        for (qsizetype i = 0; i < parts_.size(); ++i)
            if (parts_[i].resumeFrom)
                rest.append(QtConcurrent::run(
                    wipingStackAfter([=, part = std::move(parts_[i])]() mutable {
                        return readRowByRow(path, rules, std::move(part));
                    })));
        qsizetype next = 0;
        for (qsizetype i = 0; i < parts_.size(); ++i)
            if (parts_[i].resumeFrom)
                parts_[i] = rest[next++].result();
    }

    QList<qint64> ids;
    qint64 highestSeen = openEnded ? 0 : last;
    for (Part &part : parts_) {
        append(result, part);
        result.unreadable += part.lost;
        result.lostToDamage += part.lost;
        result.lostUncounted = result.lostUncounted || part.lostUncounted;
        if (damaged)
            ids.append(part.ids);
        highestSeen = qMax(highestSeen, part.highestSeen);
    }
    if (damaged) {
        PWARN() << result.lostToDamage << " entries were lost to damaged pages";
        // What read goes into a new file in the damaged one's place, so that saving works
        // again. Should that fail, the entries that read are still shown, and the kept copy
        // holds everything the damaged file did.
        try {
            DiarySalvage::rebuild(path, ids, highestSeen);
        } catch (const StorageError &e) {
            PWARN() << "The damaged diary file could not be rebuilt: " << e.message();
        }
    }
    return result;
}

} // namespace

const DiaryLoader::Row *DiaryLoader::newestOf(const QList<Row> &rows) {
    const Row *newest = nullptr;
    for (const Row &row : rows)
        if (!newest || row.createdAt > newest->createdAt ||
            (row.createdAt == newest->createdAt && row.id > newest->id))
            newest = &row;
    return newest;
}

DiaryLoader::Result DiaryLoader::load(const QString &path, const SecureBytes &key,
                                      const QDate &openDay, Tags tags, int threads,
                                      OnDamage onDamage) {
    const bool salvage = onDamage == OnDamage::Salvage;
    ReadRules rules{key, openDay, tags, false, false};
    {
        const auto db = openReader(path);
        auto column = db->prepare(QStringLiteral(
            "SELECT COUNT(*) FROM pragma_table_info('diary_entries') WHERE name = 'mac'"));
        rules.hasTagColumn = column.step() && column.int64(0) > 0;
        rules.useSummaries = SummaryRecord::hasTable(*db);
    }
    Result result;
    if (rules.useSummaries) {
        try {
            SummaryPass pass = readAllSummaries(path, rules, threads);
            result = loadRows(path, rules, threads, salvage);
            append(result, pass.part);
            Part rest = readEach(path, rules, pass.readInFull);
            append(result, rest);
        } catch (const DatabaseDamaged &e) {
            if (!salvage)
                throw;
            PLOG() << "A damaged page stopped the reading of summaries: " << e.message();
            rules.useSummaries = false;
        } catch (const SummariesUnusable &) {
            rules.useSummaries = false;
        }
    }
    if (!rules.useSummaries)
        result = loadRows(path, rules, threads, salvage);
    std::stable_sort(result.entries.begin(), result.entries.end(), EntrySummary::newerFirst);
    PLOG() << "Loaded " << result.entries.size() << " entries; " << result.unreadable
           << " could not be read; " << result.unsummarized.size() << " were read in full";
    return result;
}
