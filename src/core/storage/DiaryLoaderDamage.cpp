#include "storage/DiaryLoaderRows.h"

#include "storage/Sqlite.h"

// Reading what a damaged page leaves readable.
namespace DiaryLoading {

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
    const std::optional<qint64> sequence =
        ask(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = 'diary_entries'"));
    std::optional<qint64> last;
    if (highest || sequence)
        last = qMax(highest.value_or(0), sequence.value_or(0));
    return {first.value_or(1), last};
}

} // namespace DiaryLoading
