#include "storage/DiaryLoader.h"

#include "Error.h"
#include "Log.h"
#include "storage/DiaryLoaderRows.h"
#include "storage/DiarySalvage.h"
#include "storage/Sqlite.h"
#include "storage/SummaryRecord.h"

#include <QThread>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <optional>

using namespace DiaryLoading;

namespace {

// What the stored summaries give: the entries and rows they stand for, and the rows that must
// be read in full after all (their summary does not match them, or their day opens first and
// needs its whole entry).
struct SummaryPass {
    Part part;
    // Sorted; with each, whether its summary failed (so it may be given a new one).
    QList<std::pair<qint64, bool>> readInFull;
};

SummaryPass readSummaries(const QString &path, const ReadRules &rules, qint64 first, qint64 last) {
    SummaryPass pass;
    const auto db = openReader(path);
    // The row's own date, read before its body and so without it, must be the summary's.
    auto stmt = db->prepare(
        QStringLiteral("SELECT s.entry_id, s.date, s.created_at, s.summary, s.mac, e.date FROM "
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
        auto range =
            db->prepare(QStringLiteral("SELECT (SELECT min(entry_id) FROM entry_summaries), "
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
        others.append(QtConcurrent::run(
            wipingStackAfter([=] { return readRange(begin, qMin(last, begin + span - 1)); })));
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
                rest.append(
                    QtConcurrent::run(wipingStackAfter([=, part = std::move(parts_[i])]() mutable {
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
