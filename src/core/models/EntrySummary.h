#pragma once

#include "models/DiaryEntry.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <memory>
#include <optional>

// What the calendar, the entry list and the search need of one stored entry, and nothing
// more: its row, day, title, a one-line preview and its searchable text. The body itself
// (often megabytes of pasted pictures) stays in the database until the day is opened. A value
// type whose copies share their data, so lists of thousands copy cheaply.
class EntrySummary {
public:
    EntrySummary() = default;
    // time is the time of day the row's date carries (midnight for everything the program
    // writes); it orders rows of one day.
    EntrySummary(qint64 id, QDate day, QTime time, QString title, QString preview,
                 QByteArray searchText);
    // From a complete entry (after a save); works the body's texts out at once.
    static EntrySummary fromEntry(const DiaryEntry &entry);

    std::optional<qint64> id() const { return d ? std::optional<qint64>(d->id) : std::nullopt; }
    const QDate &day() const { return d->day; }
    // The entry's date as a local date-time (the day's first instant unless the row says
    // otherwise).
    QDateTime date() const;
    // The time of day the row's date names, as stored.
    QTime time() const { return QTime::fromMSecsSinceStartOfDay(d->msecsOfDay); }
    const QString &title() const { return d->title; }
    const QString &preview() const { return d->preview; }
    // No operation adds attachments; kept so the list can ask as the card design does.
    bool hasAttachments() const { return false; }

    // Newest day first; on one day the later time first.
    static bool newerFirst(const EntrySummary &a, const EntrySummary &b) {
        return a.d->day != b.d->day ? a.d->day > b.d->day : a.d->msecsOfDay > b.d->msecsOfDay;
    }

    // Lower case UTF-8, for the search.
    const QByteArray &searchTitle() const { return d->searchTitle; }
    const QByteArray &searchText() const { return d->searchText; }

private:
    struct Data {
        qint64 id = 0;
        QDate day;
        int msecsOfDay = 0;
        QString title;
        QString preview;
        QByteArray searchTitle;
        QByteArray searchText;
    };
    std::shared_ptr<const Data> d;
};
