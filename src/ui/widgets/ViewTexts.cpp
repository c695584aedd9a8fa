/*
 * Each function asks the translations for a fixed English text under a context name; the
 * calendar's texts share one context and the search count has another.
 */
#include "widgets/ViewTexts.h"

#include "l10n/AppLocalizations.h"

// clang-format off
QString ViewTexts::calendarView(const AppLocalizations &l10n) { return l10n.translate("Calendar", "Calendar view"); }
QString ViewTexts::monthFormat(const AppLocalizations &l10n) { return l10n.translate("Calendar", "Month"); }
QString ViewTexts::twoWeeksFormat(const AppLocalizations &l10n) { return l10n.translate("Calendar", "2 weeks"); }
QString ViewTexts::weekFormat(const AppLocalizations &l10n) { return l10n.translate("Calendar", "Week"); }
// The count is passed separately to fill %n.
QString ViewTexts::entriesFound(const AppLocalizations &l10n, int count) { return l10n.translate("EntryList", "%n entries found", nullptr, count); }
// clang-format on
