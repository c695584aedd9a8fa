#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// Every day the program opens, compares or stores goes through these rules.
namespace Day {

// Local midnight of the date-time's own calendar date: a UTC value keeps its UTC date.
QDateTime normalize(const QDateTime &dt);

// Same year, month and day components; the time of day and the zone are ignored.
bool isSameDay(const QDateTime &a, const QDateTime &b);

// ISO 8601 local date-time without zone, milliseconds always present: 2024-03-05T00:00:00.000
QString toIso(const QDateTime &dt);

// Parses ISO 8601 (with or without fraction and zone); a value without zone is local time.
// Returns an invalid QDateTime when the text is not a date-time.
QDateTime parseIso(const QString &text);

// Standard text form: 2024-03-05 00:00:00.000 (microseconds are never kept by QDateTime),
// with a trailing "Z" for a UTC value.
QString toText(const QDateTime &dt);

} // namespace Day
