// The texts of the backups: the settings' backup dialog and the password screen's offer.

#include "l10n/AppLocalizations.h"
#include "l10n/DateFormats.h"

#include <climits>

// clang-format off
QString AppLocalizations::backupDay(const QDate &day) const {
    // The skeleton asks for the year, the full month name and the day, and the locale settles
    // their order and punctuation. When it yields no text, the numeric date is shown instead. The
    // argument of value_or is evaluated first, so the numeric form is built on every call, even
    // when it is not used. The texts below that name a day get it from this method, so a change
    // here shows in all of them.
    return DateFormats::formatSkeleton(day, QStringLiteral("yMMMMd"), _localeName)
        .value_or(DateFormats::numericListDate(day));
}
QString AppLocalizations::backupsTitle() const { return translate("Backups", "Backups"); }
QString AppLocalizations::lastBackupOn(const QDate &day) const { return translate("Backups", "Last backup: %1").arg(backupDay(day)); }
QString AppLocalizations::noBackupYet() const { return translate("Backups", "No backup yet"); }
QString AppLocalizations::backupsExplanation(int daily, int weekly, int monthly) const {
    // Each arg call fills the lowest-numbered marker left in the text, so daily goes to %1, weekly
    // to %2 and monthly to %3: 7, 4 and 12 give "the last 7 days, 4 weeks and 12 months". Swapping
    // two calls would still compile and would swap the numbers. A translation may move the markers
    // about, but has to keep their numbers.
    return translate("Backups", "After the first unlock of each day, Pennory writes a checked copy of the diary into the backup folder. It keeps the copies of the last %1 days, %2 weeks and %3 months. Each copy opens with the password the diary had when it was made.")
        .arg(daily).arg(weekly).arg(monthly);
}
QString AppLocalizations::backupFolderLabel() const { return translate("Backups", "Backup folder"); }
QString AppLocalizations::changeBackupFolderButton() const { return translate("Backups", "Change…"); }
QString AppLocalizations::defaultBackupFolderButton() const { return translate("Backups", "Use the default folder"); }
QString AppLocalizations::keepCountsLabel() const { return translate("Backups", "Copies to keep"); }
QString AppLocalizations::keepDailyLabel() const { return translate("Backups", "Daily"); }
QString AppLocalizations::keepWeeklyLabel() const { return translate("Backups", "Weekly"); }
QString AppLocalizations::keepMonthlyLabel() const { return translate("Backups", "Monthly"); }
QString AppLocalizations::backupDayColumn() const { return translate("Backups", "Day"); }
QString AppLocalizations::backupEntriesColumn() const { return translate("Backups", "Entries"); }
QString AppLocalizations::backupSizeColumn() const { return translate("Backups", "Size"); }
QString AppLocalizations::noBackupsInFolder() const { return translate("Backups", "There are no backups in this folder yet."); }
QString AppLocalizations::readingBackups() const { return translate("Backups", "Reading the backups…"); }
QString AppLocalizations::unreadableBackup() const { return translate("Backups", "unreadable"); }
QString AppLocalizations::backUpNowButton() const { return translate("Backups", "Back up now…"); }
QString AppLocalizations::chooseBackupDestination() const { return translate("Backups", "Choose where to put the copy"); }
// The path goes in last, so a percent sign in a folder name stays as it is. A further arg call
// after this one would search the path for markers too.
QString AppLocalizations::backedUpTo(const QString &path) const { return translate("Backups", "The diary was copied to %1").arg(path); }
QString AppLocalizations::restoreButton() const { return translate("Backups", "Restore…"); }
QString AppLocalizations::restoreQuestionTitle() const { return translate("Backups", "Restore this backup?"); }
QString AppLocalizations::restoreQuestionText(const QDate &day) const {
    // The second sentence is a promise to the user: the restoring code has to keep a copy of the
    // present diary before it replaces the file.
    return translate("Backups", "The diary will be replaced by its copy of %1. The diary as it is now is first kept in the backup folder, so nothing is lost.").arg(backupDay(day));
}
QString AppLocalizations::restoreConfirmButton() const { return translate("Backups", "Restore"); }
QString AppLocalizations::restoredBackup(const QDate &day) const { return translate("Backups", "The backup of %1 was restored").arg(backupDay(day)); }
QString AppLocalizations::errorBackingUp(const QString &error) const { return translate("Backups", "Could not back up the diary: %1").arg(error); }
QString AppLocalizations::errorRestoring(const QString &error) const { return translate("Backups", "Could not restore the backup: %1").arg(error); }
QString AppLocalizations::restoreOfferText(const QDate &day, qint64 entries) const {
    // The plural argument of translate is an int while the entries are counted in 64 bits. With a
    // 32-bit int, 3,000,000,000 entries are held at 2,147,483,647, where a bare cast would turn
    // them into a negative number.
    const int count = entries > INT_MAX ? INT_MAX : static_cast<int>(entries);
    // The count goes in through translate and its %n, which lets a translation choose a plural
    // form; only the day is left for arg.
    return translate("Backups", "A sound backup of the diary from %1 is there, with %n entries. Restoring it keeps the damaged file beside it.", nullptr, count).arg(backupDay(day));
}
QString AppLocalizations::restoreOfferButton() const { return translate("Backups", "Restore the backup"); }
QString AppLocalizations::restoredEnterPassword(const QDate &day) const {
    return translate("Backups", "The backup of %1 is now the diary. Enter the password it was made with to open it.").arg(backupDay(day));
}
QString AppLocalizations::restoreNeedsItsPassword(const QDate &day) const {
    return translate("Backups", "The copy of %1 was made under an earlier password. Type the password the diary had then to restore it; from then on that password opens the diary.").arg(backupDay(day));
}
QString AppLocalizations::backupPasswordHint() const { return translate("Backups", "The password of that copy"); }
QString AppLocalizations::beforeRestoreCopy(const QDate &day, const QTime &time) const {
    // Both values go in with one arg call, so the text of the day is not searched for the marker
    // of the time. HH:mm is a 24-hour clock with leading zeros: five past nine in the evening
    // reads 21:05. An invalid time gives an empty string and leaves nothing after the comma.
    return translate("Backups", "%1, %2 (before a restore)").arg(backupDay(day), time.toString(QStringLiteral("HH:mm")));
}
// From here on the context is "Settings", not "Backups". Qt looks a translation up by context and
// source text together, so changing either one loses the existing translation.
QString AppLocalizations::openOtherDiaryTitle() const { return translate("Settings", "Open Another Diary"); }
QString AppLocalizations::openOtherDiaryNotice() const {
    return translate("Settings", "This folder holds another diary, with a password of its own. Type that password to open it in place of this one. This diary stays in its folder with its own password: choose its folder again to come back to it.");
}
QString AppLocalizations::otherDiaryOpened(const QString &folder) const { return translate("Settings", "The diary in %1 is open").arg(folder); }
// clang-format on
