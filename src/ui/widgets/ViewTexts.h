#pragma once

#include <QString>

class AppLocalizations;

// The texts of the calendar's format switch and of the search view's count, asked of the
// display language's translations as AppLocalizations' own are.
namespace ViewTexts {

QString calendarView(const AppLocalizations &l10n);   // "Calendar view": the format switch
QString monthFormat(const AppLocalizations &l10n);    // "Month"
QString twoWeeksFormat(const AppLocalizations &l10n); // "2 weeks"
QString weekFormat(const AppLocalizations &l10n);     // "Week"
// Over the results of a search: "3 entries found".
QString entriesFound(const AppLocalizations &l10n, int count);

} // namespace ViewTexts
