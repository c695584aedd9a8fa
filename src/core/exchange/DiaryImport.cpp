/*
 * Brings another program's entries into the diary without writing again what it already holds.
 * unitsOf() joins the source's entries by day, and decide() compares each unit with the rows of
 * its day and picks between inserting, appending and leaving alone. preview() counts these
 * decisions, while apply() carries them out inside one transaction. Both keep a Days object for
 * the whole run, which remembers the days that had entries before the import touched them.
 */
#include "exchange/DiaryImport.h"

#include "Log.h"
#include "content/ContentDocument.h"
#include "exchange/DeltaBuilder.h"
#include "models/EntrySummary.h"
#include "storage/DiaryStore.h"
#include "storage/Sqlite.h"
#include "storage/Transaction.h"

#include <QHash>
#include <QSet>
#include <algorithm>

using namespace Exchange;

namespace DiaryImport {

namespace {

// What the import writes for one day: the source's entries of that day joined, or one that
// the source kept as a row of its own.
struct Unit {
    QDate day;
    QString title;
    Content::Delta body;
    QDateTime createdAt;
    QDateTime updatedAt;
    bool ownRow = false;
};

// Adds a divider line, the title as a level 2 heading and then the body. The heading is left out
// when the title is empty or the same as keptTitle, the title the joined entry already bears.
void appendBelowDivider(DeltaBuilder &out, const QString &title, const QString &keptTitle,
                        const Content::Delta &body) {
    out.endLineIfOpen();
    out.text(dividerText());
    out.endLine();
    if (!title.isEmpty() && title != keptTitle) {
        out.text(title);
        LineStyle heading;
        heading.header = 2;
        out.endLine(heading);
    }
    out.append(body);
}

QList<Unit> unitsOf(const ImportSource &source) {
    QList<Unit> units;
    // An index, not a pointer, because appending to the list may move its elements.
    qsizetype joinedAt = -1; // the unit that joins the current day's entries
    for (const ImportedEntry &e : source.entries) {
        // An entry turned down here makes no unit, so it shows in none of the counts of units.
        if (!Content::hasContent(e.title, Content::serialize(e.body)))
            continue;
        // Only the latest joined unit is looked at, so entries to be joined must follow one
        // another by day; rows of their own may stand between them. Days 1, 1, 2 give two units,
        // while 1, 2, 1 give three.
        if (!e.ownRow && joinedAt >= 0 && units[joinedAt].day == e.day) {
            Unit &joined = units[joinedAt];
            DeltaBuilder out;
            out.append(joined.body);
            appendBelowDivider(out, e.title, joined.title, e.body);
            joined.body = out.finish();
            if (joined.title.isEmpty())
                joined.title = e.title;
            // The joined unit keeps the first entry's creation time and takes the latest change
            // time.
            joined.updatedAt = qMax(joined.updatedAt, e.updatedAt);
            continue;
        }
        units.append({e.day, e.title, e.body, e.createdAt, e.updatedAt, e.ownRow});
        if (!e.ownRow)
            joinedAt = units.size() - 1;
    }
    return units;
}

// A document's text and pictures, white space made single spaces, to tell whether one holds
// another.
QString comparable(const Content::Delta &delta) {
    // Formats are ignored, and "a\n\nb" compares equal to "a b". An embed goes in as its JSON
    // between two U+FFFC marks, which keeps it apart from the text around it.
    QString out;
    for (const Content::DeltaOp &op : delta) {
        if (op.isEmbed())
            out += QChar(0xFFFC) + QString::fromStdString(op.embedValue.dump()) + QChar(0xFFFC);
        else
            out += op.text;
    }
    return out.simplified();
}

Content::Delta documentOf(const DiaryEntry &entry) {
    const QString text = entry.contentText();
    if (auto delta = Content::parse(text))
        return *delta;
    // Plain text from before documents: its lines, unformatted.
    DeltaBuilder out;
    out.text(text);
    return out.finish();
}

bool holds(const DiaryEntry &entry, const Unit &unit) {
    const QString wanted = comparable(unit.body);
    // Each string contains the empty one, so a unit without a body would seem to be in any row. It
    // is matched by its title instead; for other units the title plays no part.
    if (wanted.isEmpty())
        return !unit.title.isEmpty() && entry.title() == unit.title;
    return comparable(documentOf(entry)).contains(wanted);
}

enum class Action { Insert, Append, AlreadyThere };

struct Step {
    Action action = Action::Insert;
    std::optional<DiaryEntry> into; // the entry appended to
};

// The days that have rows (readable or not), read once: most days of a large import have
// none, and they need no query of their own.
struct Days {
    explicit Days(DiaryStore &store) {
        // The first ten characters of the stored date are the day, as in 2024-05-01.
        auto stmt = store.database().prepare(QStringLiteral("SELECT DISTINCT substr(date, 1, 10) FROM diary_entries"));
        while (stmt.step())
            withRows.insert(QDate::fromString(stmt.value(0).toString(), Qt::ISODate));
    }
    QSet<QDate> withRows;
    // Whether each day met so far had entries before the import wrote to it.
    QHash<QDate, bool> hadEntries;
};

// A day without rows gets an insert. On a day that has some, the unit is appended to the first
// row, unless it is to be a row of its own and the day was empty before the import. Two such units
// for an empty day therefore become two rows, but on a day that already had an entry both go into
// that day's first row.
Step decide(DiaryStore &store, const Unit &unit, Days &days) {
    const QList<DiaryEntry> rows =
        days.withRows.contains(unit.day) ? store.getEntriesOfDay(unit.day) : QList<DiaryEntry>();
    QHash<QDate, bool> &hadEntries = days.hadEntries;
    // Set only when the day is first met; later the rows would include those the import itself
    // wrote.
    if (!hadEntries.contains(unit.day))
        hadEntries.insert(unit.day, !rows.isEmpty());
    // Comes before the choice between insert and append, so that a text found in any row of the
    // day is not written a second time.
    for (const DiaryEntry &row : rows)
        if (holds(row, unit))
            return {Action::AlreadyThere, std::nullopt};
    if (rows.isEmpty() || (unit.ownRow && !hadEntries.value(unit.day)))
        return {Action::Insert, std::nullopt};
    return {Action::Append, rows.first()};
}

} // namespace

Preview preview(DiaryStore &store, const ImportSource &source) {
    Preview p;
    p.kind = source.kind;
    p.skipped = source.skipped;
    QSet<QDate> appended;
    Days days(store);
    for (const Unit &unit : unitsOf(source)) {
        const Step step = decide(store, unit, days);
        if (step.action == Action::AlreadyThere) {
            ++p.alreadyThere;
            continue;
        }
        ++p.toWrite;
        // The range covers only days that would be written to, and stays invalid when there are
        // none.
        if (!p.first.isValid() || unit.day < p.first)
            p.first = unit.day;
        if (!p.last.isValid() || unit.day > p.last)
            p.last = unit.day;
        if (step.action == Action::Append && days.hadEntries.value(unit.day))
            appended.insert(unit.day);
        // What a preview would have written, a later entry of the day meets.
        if (step.action == Action::Insert && unit.ownRow)
            days.withRows.insert(unit.day);
    }
    p.appendedDays = appended.values();
    // A QSet has no order of its own, so the days are sorted for the caller.
    std::sort(p.appendedDays.begin(), p.appendedDays.end());
    return p;
}

Result apply(DiaryStore &store, const ImportSource &source, const QDateTime &now,
             const Progress &progress) {
    const QList<Unit> units = unitsOf(source);
    Result result;
    // Committed only after the last unit, so an exception on the way leaves the transaction
    // uncommitted.
    Transaction transaction(store.database());
    Days days(store);
    for (qsizetype i = 0; i < units.size(); ++i) {
        const Unit &unit = units[i];
        const Step step = decide(store, unit, days);
        // The set was read before the first write. Without this, decide() would take the day for
        // empty at its next unit and insert again, missing the row just written.
        if (step.action != Action::AlreadyThere)
            days.withRows.insert(unit.day);
        switch (step.action) {
        case Action::AlreadyThere:
            ++result.unchanged;
            break;
        case Action::Insert:
            // A new row keeps the source's times, whereas an entry that is appended to is marked
            // as changed now.
            store.insertEntry(DiaryEntry(std::nullopt, unit.day.startOfDay(), unit.title,
                                         Content::serialize(unit.body), unit.createdAt,
                                         unit.updatedAt));
            ++result.added;
            break;
        case Action::Append: {
            const DiaryEntry &into = *step.into;
            DeltaBuilder out;
            out.append(documentOf(into));
            appendBelowDivider(out, unit.title, into.title(), unit.body);
            // The existing title wins: appending "Lunch" to an entry called "Trip" leaves "Trip"
            // as the title and makes "Lunch" a heading below the divider.
            const QString title = into.title().isEmpty() ? unit.title : into.title();
            const DiaryEntry changed = into.copyWith(
                {.title = title, .content = Content::serialize(out.finish()), .updatedAt = now});
            // An update that changes no row gives up the whole import, not just this unit.
            if (store.updateEntry(changed) > 0)
                ++result.appended;
            else
                throw ImportError(ErrorText(
                    QT_TRANSLATE_NOOP("Errors", "An entry of %1 could not be appended to."),
                    {unit.day.toString(Qt::ISODate)}));
            break;
        }
        }
        // Asked after the last unit as well, so a cancel is still possible just before the commit.
        if (progress && !progress(int(i + 1), int(units.size())))
            throw ImportCancelled();
    }
    transaction.commit();
    PLOG() << "Imported " << result.added << " new entries, appended " << result.appended
           << ", " << result.unchanged << " already there";
    return result;
}

} // namespace DiaryImport
