// The texts of looking back and counting: "On this day", the editor's counts and the year at a
// glance.

#include "l10n/AppLocalizations.h"
#include "l10n/DateFormats.h"

#include <climits>

namespace {
// Narrows a count to the int that translate is given. Only the upper end is limited; negative
// values pass through unchanged.
int clampedCount(qsizetype n) {
    return int(std::min<qsizetype>(n, INT_MAX));
}
} // namespace

// clang-format off
QString AppLocalizations::onThisDayTitle() const { return translate("Review", "On this day"); }
QString AppLocalizations::onThisDayRow(int year, const QString &title, const QString &preview) const {
    // A title of nothing but spaces counts as missing, which avoids a row such as "2020:  . Sea".
    if (title.trimmed().isEmpty())
        return translate("Review", "%1: %2", "a year and an entry's text").arg(year).arg(preview);
    // Title and preview are filled in one pass, so a "%3" typed in a title is not replaced by the
    // preview. 2020, Trip and Sea give "2020: Trip. Sea".
    return translate("Review", "%1: %2. %3", "a year, an entry's title and its text").arg(year).arg(title, preview);
}
QString AppLocalizations::wordCount(qsizetype words) const { return translate("Review", "%n words", nullptr, clampedCount(words)); }
QString AppLocalizations::characterCount(qsizetype characters) const { return translate("Review", "%n characters", nullptr, clampedCount(characters)); }
QString AppLocalizations::textCounts(qsizetype words, qsizetype characters) const {
    // Both halves arrive already worded for their own count.
    return translate("Review", "%1 · %2", "word count and character count").arg(wordCount(words), characterCount(characters));
}
QString AppLocalizations::yearAtAGlanceTitle() const { return translate("Review", "Year at a glance"); }
QString AppLocalizations::currentStreak(int days) const { return translate("Review", "Current streak: %n days", nullptr, days); }
QString AppLocalizations::longestStreak(int days) const { return translate("Review", "Longest streak: %n days", nullptr, days); }
QString AppLocalizations::yearDayDescription(const QDate &day, qsizetype characters) const {
    // The numeric date is the fallback when formatSkeleton yields no value; value_or has it built
    // either way.
    const QString date = DateFormats::formatSkeleton(day, QStringLiteral("yMMMMd"), _localeName)
                             .value_or(DateFormats::numericListDate(day));
    // Negative means no entry, whereas 0 still reports a count of characters.
    if (characters < 0)
        return translate("Review", "%1: nothing written").arg(date);
    return translate("Review", "%1: %n characters", nullptr, clampedCount(characters)).arg(date);
}
// clang-format on
