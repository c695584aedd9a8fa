// The texts that only assistive technology reads: names of controls that show an icon or
// nothing, and the parts of a calendar day that its drawing shows by colour and marks.

#include "l10n/AppLocalizations.h"
#include "l10n/DateFormats.h"

// clang-format off
QString AppLocalizations::showPasswordAction() const { return translate("Accessibility", "Show password"); }
QString AppLocalizations::hidePasswordAction() const { return translate("Accessibility", "Hide password"); }
QString AppLocalizations::clearSearchAction() const { return translate("Accessibility", "Clear search"); }
QString AppLocalizations::entryTextName() const { return translate("Accessibility", "Entry text"); }
QString AppLocalizations::calendarDaysName() const { return translate("Accessibility", "Days"); }
QString AppLocalizations::entriesListName() const { return translate("Accessibility", "Entries"); }
QString AppLocalizations::dayHasEntry() const { return translate("Accessibility", "has an entry"); }
QString AppLocalizations::dayIsToday() const { return translate("Accessibility", "today"); }
// clang-format on

QString AppLocalizations::calendarDayName(const QDate &day) const {
    return DateFormats::entryHeading(day, _localeName);
}
