// The texts of the export: the settings' export dialog, the command line and the exported files.

#include "l10n/AppLocalizations.h"
#include "l10n/DateFormats.h"

// clang-format off
QString AppLocalizations::exportDocumentTitle() const { return translate("Export", "Diary"); }
// The call passes just the context and the English text, so that pair is what a translation is
// found by: rewording a literal or the "Export" context cuts it off from its existing
// translations.
QString AppLocalizations::exportContents() const { return translate("Export", "Contents"); }
// The skeleton asks for the year and the full month name and leaves their order to the locale.
// When formatting yields no value, a numeric form steps in: 5 March 2024 becomes 2024-03.
QString AppLocalizations::exportMonth(const QDate &day) const {
    return DateFormats::formatSkeleton(day, QStringLiteral("yMMMM"), _localeName)
        .value_or(day.toString(QStringLiteral("yyyy-MM")));
}
QString AppLocalizations::exportDay(const QDate &day) const {
    // The month's skeleton plus weekday and day number; without a result, numericListDate supplies
    // the text, so the day is still named.
    return DateFormats::formatSkeleton(day, QStringLiteral("yMMMMEEEEd"), _localeName)
        .value_or(DateFormats::numericListDate(day));
}
QString AppLocalizations::exportRowTitle() const { return translate("Export", "Export…"); }
QString AppLocalizations::exportRowSubtitle() const { return translate("Export", "Write the diary out as Markdown, HTML or PDF"); }
QString AppLocalizations::exportDialogTitle() const { return translate("Export", "Export the diary"); }
QString AppLocalizations::exportFormatLabel() const { return translate("Export", "Format"); }
QString AppLocalizations::exportFormatMarkdown() const { return translate("Export", "Markdown (a folder of files)"); }
QString AppLocalizations::exportFormatHtml() const { return translate("Export", "HTML (one file)"); }
QString AppLocalizations::exportFormatPdf() const { return translate("Export", "PDF (one file)"); }
QString AppLocalizations::exportWholeDiary() const { return translate("Export", "The whole diary"); }
QString AppLocalizations::exportDateRange() const { return translate("Export", "Only these days"); }
QString AppLocalizations::exportFromLabel() const { return translate("Export", "From"); }
QString AppLocalizations::exportUntilLabel() const { return translate("Export", "Until"); }
QString AppLocalizations::exportTargetLabel() const { return translate("Export", "New folder"); }
QString AppLocalizations::exportChooseTarget() const { return translate("Export", "Choose…"); }
QString AppLocalizations::exportWarning() const {
    // The closing sentence asks for the password, so this text belongs beside a password field.
    return translate("Export", "The exported files are not encrypted: anyone who can open them can read your diary. Keep them somewhere only you can reach. To go on, enter your password again.");
}
QString AppLocalizations::exportButton() const { return translate("Export", "Export"); }
QString AppLocalizations::exportProgress(int done, int total) const { return translate("Export", "Exporting… %1 of %2").arg(done).arg(total); }
QString AppLocalizations::exportDone(int entries, const QString &path) const {
    // arg() does not fill %n, so the count has to go in through translate(), which can then also
    // pick a plural form; path takes %1 afterwards.
    return translate("Export", "Exported %n entries to %1.", nullptr, entries).arg(path);
}
// Promises that nothing is left behind, so it suits a stop that leaves no partial output.
QString AppLocalizations::exportCancelled() const { return translate("Export", "The export was stopped; nothing was written."); }
QString AppLocalizations::exportFailedPrefix() const { return translate("Export", "Export failed: "); }
QString AppLocalizations::exportWrongPassword() const { return translate("Export", "The password does not open the diary."); }
QString AppLocalizations::exportPasswordPrompt() const { return translate("Export", "Password: "); }
QString AppLocalizations::exportNoTerminal() const {
    // The option name is part of the sentence and has to follow the command line's own spelling,
    // as does --to in exportNoTarget().
    return translate("Export", "There is no terminal to ask for the password on; give it on standard input with --password-stdin.");
}
QString AppLocalizations::exportUnknownFormat(const QString &format) const {
    // Repeats the list of formats in words to be typed. A new format has to be added here, in
    // exportRowSubtitle() and as a label of its own.
    return translate("Export", "Unknown format \"%1\": choose markdown, html or pdf.").arg(format);
}
QString AppLocalizations::exportNotADate(const QString &text) const {
    return translate("Export", "\"%1\" is not a day: write it as YYYY-MM-DD.").arg(text);
}
QString AppLocalizations::exportNoTarget() const { return translate("Export", "Say where to write the export with --to DIR."); }
// Fits a start later than the end; the same day twice is a range of one day, not a reversed one.
QString AppLocalizations::exportRangeReversed() const { return translate("Export", "The first day comes after the last."); }
QString AppLocalizations::exportUnexpectedArgument(const QString &argument) const {
    return translate("Export", "Unexpected argument \"%1\".").arg(argument);
}
// clang-format on
