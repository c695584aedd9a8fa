/*
 * Makes, checks, lists, prunes and restores copies of the diary file, keeping no state between
 * calls: what a folder holds is read from its file names each time. A new copy is built under a
 * ".partial" name and renamed as the last step, so an interrupted run leaves nothing that a
 * listing takes for a backup. write() checks the copy before that rename; keepBeforeRestore() does
 * not, because a damaged diary is worth keeping too. Daily copies and copies kept before a restore
 * differ only in their names, and list(), latestGood() and prune() see the daily ones alone.
 */
#include "storage/DiaryBackup.h"

#include "Error.h"
#include "Log.h"
#include "crypto/RowTag.h"
#include "storage/BackupFiles.h"
#include "storage/DiaryStoreRows.h"
#include "storage/Sqlite.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace {

// Follows ".db", so neither the "diary-*.db" filter nor dayOfFileName() matches an unfinished
// copy. removeAll() spells the suffix out in its own pattern; change both together.
const QString kPartial = QStringLiteral(".partial");

DatabaseDamaged failsCheck(const QString &path) {
    return DatabaseDamaged(ErrorText(
        QT_TRANSLATE_NOOP("Errors",
                          "The backup %1 did not pass its check: it is damaged or is not a copy "
                          "of this diary."),
        {QFileInfo(path).fileName()}));
}

// O_EXCL makes this fail when the name is taken, so an existing file is never reused. The mode is
// given at creation, which leaves no moment when others could open the file.
void createEmpty(const QString &path) {
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        throw StorageError(ErrorText(QT_TRANSLATE_NOOP("Errors", "Cannot write %1: %2"),
                                     {path, qt_error_string(errno)}));
    ::close(fd);
}

void onlineBackup(SqliteDatabase &source, const QString &to) {
    SqliteDatabase target(to);
    // Nobody else opens the copy while it is written, so its lock is taken once and kept:
    // measured about a third faster on the 10,000-day diary.
    target.exec(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
    // With no journal and no syncing, a copy cut off midway cannot be recovered. That costs
    // nothing here: the callers delete the file on failure, and copyDatabase() flushes it once it
    // is whole.
    target.exec(QStringLiteral("PRAGMA journal_mode = OFF"));
    target.exec(QStringLiteral("PRAGMA synchronous = OFF"));
    // SQLite records a failure of this call in the destination connection, hence the message is
    // taken from the target.
    sqlite3_backup *backup = sqlite3_backup_init(target.handle(), "main", source.handle(), "main");
    if (!backup)
        throw StorageError(ErrorText(QT_TRANSLATE_NOOP("Errors", "Cannot write %1: %2"),
                                     {to, QString::fromUtf8(sqlite3_errmsg(target.handle()))}));
    // In one step: the read transaction spans the whole copy, so the copy is one state of the
    // diary. A write by the diary's own connection meanwhile waits (busy timeout) rather than
    // making the backup start over page by page.
    int rc = SQLITE_OK;
    // Up to 400 tries with 5 ms of sleep after each, so about 2 seconds of sleeping besides any
    // waiting inside SQLite itself.
    for (int busy = 0; busy < 400; ++busy) {
        rc = sqlite3_backup_step(backup, -1);
        // Success leaves the loop here too, as SQLITE_DONE; only a busy or locked database is
        // worth another try.
        if (rc != SQLITE_OK && rc != SQLITE_BUSY && rc != SQLITE_LOCKED)
            break;
        if (rc != SQLITE_OK)
            sqlite3_sleep(5);
    }
    // Needed on success and failure alike, while both connections are still open. Its own result
    // can be ignored because rc already holds the outcome of the last step.
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) {
        const QString why = QString::fromUtf8(sqlite3_errstr(rc));
        // The low byte is the primary code, so extended codes count as damage as well:
        // SQLITE_CORRUPT_INDEX is 779, and 779 & 0xff is 11, SQLITE_CORRUPT. Damage is reported
        // against the source, any other failure against the file being written.
        if ((rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB)
            throw DatabaseDamaged(
                ErrorText(QT_TRANSLATE_NOOP("Errors", "Cannot read %1: %2"), {source.path(), why}));
        throw StorageError(
            ErrorText(QT_TRANSLATE_NOOP("Errors", "Cannot write %1: %2"), {to, why}));
    }
}

// Used inside catch blocks, where a second StorageError would replace the one being passed on; it
// is logged instead.
void removeQuietly(const QString &path) {
    try {
        BackupFiles::removeWithJournals(path);
    } catch (const StorageError &e) {
        PWARN() << "Could not remove a partial backup: " << errorText(e);
    }
}

// A copy that does not open gives -1 rather than an error, so one bad file does not stop a whole
// listing.
qint64 rowCount(const QString &path) {
    try {
        SqliteDatabase db(path, SqliteDatabase::Mode::ReadOnly);
        auto stmt = db.prepare(QStringLiteral("SELECT COUNT(*) FROM diary_entries"));
        return stmt.step() ? stmt.int64(0) : -1;
    } catch (const StorageError &) {
        return -1;
    }
}

} // namespace

namespace DiaryBackup {

QString defaultFolderFor(const QString &diaryPath) {
    return QFileInfo(diaryPath).absolutePath() + QStringLiteral("/backups");
}

QString fileNameFor(const QDate &day) {
    return QStringLiteral("diary-%1.db").arg(day.toString(Qt::ISODate));
}

// The pattern checks only the shape, the date parser the value: "diary-2024-02-30.db" matches but
// is no date, so it is absent. A name with "-before-restore-" does not match at all.
std::optional<QDate> dayOfFileName(const QString &fileName) {
    static const QRegularExpression name(QStringLiteral("^diary-(\\d{4}-\\d{2}-\\d{2})\\.db$"));
    const QRegularExpressionMatch m = name.match(fileName);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate day = QDate::fromString(m.captured(1), Qt::ISODate);
    return day.isValid() ? std::optional<QDate>(day) : std::nullopt;
}

void copyDatabase(const QString &diaryPath, const QString &to, CopyMethod method) {
    SqliteDatabase source(diaryPath, SqliteDatabase::Mode::ReadOnly);
    if (method == CopyMethod::VacuumInto) {
        // VACUUM INTO takes an empty file as a new one: made here, it is owner-only.
        createEmpty(to);
        auto stmt = source.prepare(QStringLiteral("VACUUM INTO ?"));
        stmt.bind(1, to);
        stmt.step();
    } else {
        onlineBackup(source, to);
    }
    // The later rename must not give a backup's name to data that is not yet on disk.
    BackupFiles::syncFile(to);
}

QString write(const QString &diaryPath, const QString &folder, const QString &fileName,
              const SecureBytes &key) {
    BackupFiles::makeFolders(folder);
    QString path = QDir(folder).absoluteFilePath(fileName);
    const QString partial = path + kPartial;
    // Left by a write that was cut off: never a backup.
    removeQuietly(partial);
    try {
        copyDatabase(diaryPath, partial);
        // Checked before the rename: if the new copy fails, an older one of the same name is still
        // there untouched.
        check(partial, key);
        BackupFiles::rename(partial, path);
    } catch (...) {
        removeQuietly(partial);
        throw;
    }
    return path;
}

void checkSound(const QString &path) {
    try {
        SqliteDatabase db(path, SqliteDatabase::Mode::ReadOnly);
        {
            auto stmt = db.prepare(QStringLiteral("PRAGMA integrity_check"));
            // A sound file gives exactly one row, "ok"; a damaged one gives a row for each problem
            // found. The last step() makes sure that nothing follows the "ok".
            if (!stmt.step() || stmt.value(0).toString() != QLatin1String("ok") || stmt.step())
                throw failsCheck(path);
        }
        auto stmt = db.prepare(QStringLiteral(
            "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ?"));
        stmt.bind(1, QStringLiteral("diary_entries"));
        if (!stmt.step() || stmt.int64(0) != 1)
            throw failsCheck(path);
    } catch (const StorageError &) {
        // A file that cannot be opened or queried ends in the same error as one that fails the
        // check, so callers have one case to handle.
        throw failsCheck(path);
    }
}

bool keyOpens(const QString &path, const SecureBytes &key) {
    try {
        SqliteDatabase db(path, SqliteDatabase::Mode::ReadOnly);
        // One row that verifies is enough to know the key; every row is checked again when
        // the diary is read.
        RowTag tagger(RowTag::deriveKey(key));
        // A few rows: a key that fits none of them is not this diary's.
        auto stmt = db.prepare(StoredRow::kSelectAll +
                               QStringLiteral(" WHERE mac IS NOT NULL ORDER BY id LIMIT 16"));
        bool anyTagged = false;
        while (stmt.step()) {
            anyTagged = true;
            if (StoredRow::rowIsTrusted(stmt, tagger, true))
                return true;
        }
        // Reached when no row verified. Without tagged rows nothing speaks against the key, so any
        // key is accepted; with tagged rows, none of those tried fitted it.
        return !anyTagged;
    } catch (const StorageError &) {
        return false;
    }
}

// Soundness comes first and applies with an empty key too; only the test of the key is skipped
// then.
void check(const QString &path, const SecureBytes &key) {
    checkSound(path);
    if (!key.isEmpty() && !keyOpens(path, key))
        throw failsCheck(path);
}

bool passesCheck(const QString &path, const SecureBytes &key) {
    try {
        check(path, key);
        return true;
    } catch (const StorageError &e) {
        PWARN() << "A backup did not pass its check: " << errorText(e);
        return false;
    }
}

QList<Info> list(const QString &folder) {
    QList<Info> found;
    const QFileInfoList files = QDir(folder).entryInfoList(
        {QStringLiteral("diary-*.db")}, QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo &file : files) {
        // The filter above also lets through names such as
        // "diary-2024-03-09-before-restore-101500.db"; this drops them.
        const std::optional<QDate> day = dayOfFileName(file.fileName());
        if (!day)
            continue;
        found.append({file.absoluteFilePath(), *day, rowCount(file.absoluteFilePath()),
                      file.size(), std::nullopt});
    }
    std::sort(found.begin(), found.end(),
              [](const Info &a, const Info &b) { return a.day > b.day; });
    return found;
}

QString keptBeforeRestoreName(const QDateTime &at) {
    return QStringLiteral("diary-%1-before-restore-%2.db")
        .arg(at.date().toString(Qt::ISODate), at.toString(QStringLiteral("HHmmss")));
}

QList<Info> listWithKeptCopies(const QString &folder) {
    QList<Info> found = list(folder);
    // The optional "-2" part is the number keepBeforeRestore() adds when a name is taken.
    static const QRegularExpression kept(QStringLiteral(
        "^diary-(\\d{4}-\\d{2}-\\d{2})-before-restore-(\\d{6})(-\\d+)?\\.db$"));
    const QFileInfoList files =
        QDir(folder).entryInfoList({QStringLiteral("diary-*-before-restore-*.db")},
                                   QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo &file : files) {
        const QRegularExpressionMatch m = kept.match(file.fileName());
        const QDate day =
            m.hasMatch() ? QDate::fromString(m.captured(1), Qt::ISODate) : QDate();
        const QTime time = m.hasMatch() ? QTime::fromString(m.captured(2), QStringLiteral("HHmmss"))
                                        : QTime();
        if (!day.isValid() || !time.isValid())
            continue;
        found.append({file.absoluteFilePath(), day, rowCount(file.absoluteFilePath()),
                      file.size(), time});
    }
    // A copy kept before a restore that day is newer than the day's own copy, which the
    // first unlock made.
    std::stable_sort(found.begin(), found.end(), [](const Info &a, const Info &b) {
        // A daily copy counts as midnight. For one day with copies kept at 18:00 and 09:00, the
        // order is 18:00, 09:00, daily copy. Equal times keep the order in which they were found.
        if (a.day != b.day)
            return a.day > b.day;
        return a.keptBeforeRestore.value_or(QTime(0, 0)) >
               b.keptBeforeRestore.value_or(QTime(0, 0));
    });
    return found;
}

// Each check reads the whole file, so the search stops at the first copy that passes; older ones
// are opened only when newer ones fail.
std::optional<Info> latestGood(const QString &folder, const SecureBytes &key) {
    for (const Info &info : list(folder)) {
        if (passesCheck(info.path, key))
            return info;
    }
    return std::nullopt;
}

// The policy decides on days alone, and the days are matched back to files here. Copies kept
// before a restore are not offered to it, so pruning leaves them in place.
QStringList prune(const QString &folder, const BackupPolicy &policy) {
    const QList<Info> existing = list(folder);
    QList<QDate> days;
    for (const Info &info : existing)
        days.append(info.day);
    const QList<QDate> gone = policy.prune(days);
    QStringList removed;
    for (const Info &info : existing) {
        if (!gone.contains(info.day))
            continue;
        BackupFiles::removeWithJournals(info.path);
        removed.append(info.path);
    }
    return removed;
}

void removeAll(const QString &folder) {
    const QDir dir(folder);
    if (!dir.exists())
        return;
    // Also matches partial files and journals whose database is gone. "[0-9-]+" covers a time with
    // a number after it, such as "101500-2".
    static const QRegularExpression ours(
        QStringLiteral("^diary-\\d{4}-\\d{2}-\\d{2}(-before-restore-[0-9-]+)?\\.db"
                       "(\\.partial)?(-journal|-wal|-shm)?$"));
    const QStringList names =
        dir.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks | QDir::System);
    for (const QString &name : names) {
        if (ours.match(name).hasMatch())
            BackupFiles::removeWithJournals(dir.absoluteFilePath(name));
    }
    // Only when nothing of the person's is left in it.
    QDir().rmdir(dir.absolutePath());
}

QString keepBeforeRestore(const QString &diaryPath, const QString &folder,
                          const QString &fileName) {
    if (!QFileInfo::exists(diaryPath))
        return {};
    BackupFiles::makeFolders(folder);
    QString path = QDir(folder).absoluteFilePath(fileName);
    // Two restores within a second (or a copy kept before being restored itself): the copy
    // kept first stays, and may be the very one being restored.
    const QString stem = path.chopped(3);
    // The stem is the path without "db" and its dot: "x-101500.db" becomes "x-101500", then
    // "x-101500-2.db", "x-101500-3.db" and so on until a name is free. The rename below therefore
    // replaces no earlier copy.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = QStringLiteral("%1-%2.db").arg(stem).arg(n);
    const QString partial = path + kPartial;
    removeQuietly(partial);
    try {
        try {
            copyDatabase(diaryPath, partial);
        } catch (const StorageError &e) {
            // It does not open as a database: kept as it is, for whatever can be read of it.
            PWARN() << "The diary could not be copied through SQLite; kept byte for byte: "
                    << errorText(e);
            // Clears what the failed attempt wrote before the bytes are copied to the same name.
            removeQuietly(partial);
            BackupFiles::copyBytes(diaryPath, partial);
        }
        BackupFiles::rename(partial, path);
    } catch (...) {
        removeQuietly(partial);
        throw;
    }
    return path;
}

void replaceDiary(const QString &backupPath, const QString &diaryPath) {
    const QString incoming = diaryPath + QStringLiteral(".restoring");
    removeQuietly(incoming);
    try {
        // The whole backup is copied before anything of the old diary is touched, so a full disk
        // or an unreadable backup leaves the diary and its journals as they were.
        BackupFiles::copyBytes(backupPath, incoming);
        // A journal beside the old file would be played into the new one at its next open.
        for (const char *suffix : {"-journal", "-wal", "-shm"}) {
            const QString journal = diaryPath + QLatin1String(suffix);
            if (QFileInfo::exists(journal) && !QFile::remove(journal))
                throw StorageError(
                    ErrorText(QT_TRANSLATE_NOOP("Errors", "Cannot remove %1"), {journal}));
        }
        // The temporary file lies beside the diary, so the rename stays within one file system and
        // can replace the old file in a single step.
        BackupFiles::rename(incoming, diaryPath);
    } catch (...) {
        removeQuietly(incoming);
        throw;
    }
}

} // namespace DiaryBackup
