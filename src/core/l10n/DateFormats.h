#pragma once

#include <QDate>
#include <QString>
#include <optional>

// Dates in the display language from CLDR patterns chosen by skeleton ("yMd", "yMMMMEEEEd",
// "MMMM", "E"). The language code may carry a country ("zh_TW"); a language other than
// en/ja/ko/zh is formatted as English, as its texts are. Dates are proleptic Gregorian, as QDate's.
// The formatters are cached, so asking for a calendar page's worth of labels stays cheap.
namespace DateFormats {

// Builds the formatters of the four languages.
void loadDateFormattingData();

// Builds the formatters of the language that `languageCode` displays in, ahead of their first
// use (which would otherwise build them). The unlock calls it on its worker, so that the main
// screen's first drawing does not pay for the locale data, and the password screen, which
// shows no date, never loads it.
void prepareLanguage(const QString &languageCode);

// The date in the locale's best pattern for the skeleton; absent when the date is invalid or
// the pattern cannot be made or used.
std::optional<QString> formatSkeleton(const QDate &date, const QString &skeleton,
                                      const QString &languageCode);

// The full stand-alone month name (skeleton "MMMM"), month 1 to 12: "January", "1月", "一月".
QString monthName(int month, const QString &languageCode);

// The abbreviated weekday name (skeleton "E"), Qt's 1 (Monday) to 7 (Sunday): "Mon", "月", "周一".
QString weekdayShort(int dayOfWeek, const QString &languageCode);

// The editor's date heading (skeleton "yMMMMEEEEd"): "Monday, January 6, 2025".
// When the pattern fails, the English heading below.
QString entryHeading(const QDate &date, const QString &languageCode);

// The entry list's card date (skeleton "yMd"): "1/6/2025". When the pattern fails, the
// numeric form below.
QString listDate(const QDate &date, const QString &languageCode);

// Fallbacks that need no locale data: "Monday, January 6, 2025" and "2025-01-06".
QString englishEntryHeading(const QDate &date);
QString numericListDate(const QDate &date);

} // namespace DateFormats
